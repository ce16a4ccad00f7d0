#pragma once

// A declaration on disk and the entry form opened on it, as the main window opens it: a
// session on the three files, qEstate and qOwnerInfo loaded, the form shown.

#include "app/ui/UnfocusedWheelFilter.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TfrmEstate.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

class EntryFormFixture
{
public:
    using Filler = std::function<void(TClientDataSet &)>;

    EntryFormFixture()
    {
        using namespace Qt::StringLiterals;
        // As the program does: the wheel leaves unfocused choice boxes alone.
        UnfocusedWheelFilter::install(*qApp);
        env.makeDataDir();
        const QString folder = env.dataDir() + u"0012345678/"_s;
        QDir().mkpath(folder);
        estateFile = folder + u"11234.TST"_s;
        ownerFile = folder + u"MK11234.TST"_s;
        tempFile = folder + u"TM11234.TST"_s;
    }

    // A declaration as a new one is created (the after-insert defaults), then `fill`; and
    // `rows` rows, each filled by `fillRow(row, index)`.
    void writeDeclaration(
        const Filler &fill, int rows = 0, const std::function<void(TClientDataSet &, int)> &fillRow = {})
    {
        TdmTaxreturn scratch;
        scratch.qEstate.open();
        scratch.qEstate.edit();
        if (fill)
            fill(scratch.qEstate);
        scratch.qEstate.post();
        QVERIFY(client.SaveDataSetToFile(scratch.qEstate, estateFile));
        scratch.qOwnerInfo.open();
        for (int i = 0; i < rows; ++i) {
            scratch.qOwnerInfo.append();
            if (i == 0)
                scratch.qOwnerInfo.setValue(u"FId", 1);
            if (fillRow)
                fillRow(scratch.qOwnerInfo, i);
            scratch.qOwnerInfo.post();
        }
        QVERIFY(client.SaveDataSetToFile(scratch.qOwnerInfo, ownerFile));
    }

    // An Iranian taxpayer's declaration with a name, as authentication leaves it.
    static void iranian(TClientDataSet &e)
    {
        using namespace Qt::StringLiterals;
        e.setValue(u"TaxPayerFirstName", u"علي"_s);
        e.setValue(u"TaxPayerLastName", u"کريمي"_s);
        e.setValue(u"NationalCode", u"0012345679"_s);
        e.setValue(u"FromDate", u"1397/01/01"_s);
        e.setValue(u"ToDate", u"1397/12/29"_s);
    }

    TfrmEstate *open()
    {
        dm.qEstate.close();
        dm.qOwnerInfo.close();
        client.LoadDataSetFromFile(estateFile, dm.qEstate);
        dm.qEstate.edit();
        client.LoadDataSetFromFile(ownerFile, dm.qOwnerInfo);
        dm.qOwnerInfo.first();
        makeForm();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the entry form did not become active");
        return form.get();
    }

    // A new form on a new session over the datasets as they are, not yet shown.
    TfrmEstate *makeForm()
    {
        form.reset();
        session = std::make_unique<EntrySession>(dm, client, DeclarationPaths {estateFile, ownerFile, tempFile});
        form = std::make_unique<TfrmEstate>(*session);
        return form.get();
    }

    template <class T = QWidget> T *w(const QString &name) const
    {
        T *found = form->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit *edit(const QString &name) const { return w<QLineEdit>(name); }
    QComboBox *combo(const QString &name) const { return w<QComboBox>(name); }

    // The user's choice in a combo (the form reacts to activation, not to code).
    void choose(const QString &name, int index) const
    {
        QComboBox *c = combo(name);
        c->setCurrentIndex(index);
        Q_EMIT c->activated(index);
    }

    // Types text one key event per character (QTest::keyClicks cannot send Persian text).
    static void type(QWidget *target, const QString &text)
    {
        for (QChar c : text) {
            const int key = c.isDigit() && c.unicode() < 128 ? Qt::Key_0 + c.digitValue()
                : c == u'-'                                  ? int(Qt::Key_Minus)
                : c == u'.'                                  ? int(Qt::Key_Period)
                                                             : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }
    static void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(target, k, mods);
    }

    // Moves the focus into a field and out again, as the user leaving it does.
    void leave(QWidget *field, QWidget *next) const
    {
        field->setFocus(Qt::MouseFocusReason);
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    void showTab(const QString &pageName) const
    {
        w<QTabWidget>(QStringLiteral("pgCtrl_Taxreturn"))->setCurrentWidget(w(pageName));
    }

    // What the files hold now.
    TClientDataSet *readEstateFile()
    {
        fileCopy = std::make_unique<TdmTaxreturn>();
        if (!client.LoadDataSetFromFile(estateFile, fileCopy->qEstate))
            return nullptr;
        fileCopy->qEstate.first();
        return &fileCopy->qEstate;
    }
    TClientDataSet *readOwnerFile()
    {
        ownerCopy = std::make_unique<TdmTaxreturn>();
        if (!client.LoadDataSetFromFile(ownerFile, ownerCopy->qOwnerInfo))
            return nullptr;
        ownerCopy->qOwnerInfo.first();
        return &ownerCopy->qOwnerInfo;
    }

    TClientDataSet *readTempFile()
    {
        tempCopy = std::make_unique<TdmTaxreturn>();
        if (!client.LoadDataSetFromFile(tempFile, tempCopy->qTempOwnerInfo))
            return nullptr;
        tempCopy->qTempOwnerInfo.first();
        return &tempCopy->qTempOwnerInfo;
    }

    TestEnvironment env;
    ScriptedPrompter prompter;
    TClientEncryptDecrypt client;
    TdmTaxreturn dm;
    QString estateFile, ownerFile, tempFile;
    std::unique_ptr<EntrySession> session;
    std::unique_ptr<TfrmEstate> form;
    std::unique_ptr<TdmTaxreturn> fileCopy, ownerCopy, tempCopy;
};
