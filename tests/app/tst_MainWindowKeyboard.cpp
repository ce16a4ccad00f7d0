// The main window used with the keyboard alone and read by a screen reader: Tab reaches every
// command, Enter and Space run it, Enter presses a panel's focused button, the help buttons stay
// out of the Tab order, fields are named by their captions, Qt's own texts are Persian and the
// trace code is whole in the grid and can be copied.
#include "app/DeclarationFixture.h"
#include "app/MainWindowFixture.h"
#include "app/ui/ApplicationSetup.h"
#include "app/ui/TfrmMainTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kCode = u"0012345679"_s;
const QString kPostal = u"1111111111"_s;

const QStringList kCommandTabOrder {u"lbNewAssertion"_s, u"lbSearch"_s, u"lbEntry"_s, u"lbPrint"_s, u"lbHelp"_s,
    u"lbTranferUnSign"_s, u"lbTranferSign"_s, u"lb_repair"_s, u"lb_Eslahi"_s, u"lbGetInfo"_s};

} // namespace

class tst_MainWindowKeyboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tabReachesEveryCommand();
    void commandRunsByKey_data();
    void commandRunsByKey();
    void enterPressesPanelButton();
    void helpButtonsOutOfTabOrder();
    void fieldsNamedByCaptions();
    void qtTextsArePersian();
    void traceCodeWholeAndCopied();
};

void tst_MainWindowKeyboard::tabReachesEveryCommand()
{
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    f.grid()->setFocus(Qt::OtherFocusReason);
    // From the grid, Tab leaves it (instead of walking its cells) and visits the commands in
    // the order they stand; disabled commands are passed over.
    QStringList visited;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget *w = QApplication::focusWidget();
        if (w == f.grid())
            break;
        visited << w->objectName();
    }
    QStringList enabled;
    for (const QString &name : kCommandTabOrder) {
        if (f.enabled(name))
            enabled << name;
    }
    QVERIFY(enabled.contains(u"lbNewAssertion"_s));
    QCOMPARE(visited, enabled);
}

void tst_MainWindowKeyboard::commandRunsByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    QTest::newRow("space") << int(Qt::Key_Space);
}

void tst_MainWindowKeyboard::commandRunsByKey()
{
    QFETCH(int, key);
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    auto *search = f.get<TCommandLabel>(u"lbSearch"_s);
    search->setFocus(Qt::TabFocusReason);
    QTest::keyClick(search, Qt::Key(key));
    QVERIFY(f.get<QWidget>(u"Grp_Search"_s)->isVisible());
}

void tst_MainWindowKeyboard::enterPressesPanelButton()
{
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    QVERIFY(writeDeclaration(f.folder(kCode), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    QTest::mouseClick(f.get<QLabel>(u"lbSearch"_s), Qt::LeftButton);
    f.get<QLineEdit>(u"Edt_NationalCode"_s)->setText(kCode);
    f.get<QLineEdit>(u"Edt_codePosti1"_s)->setText(kPostal.left(5));
    f.get<QLineEdit>(u"Edt_codePosti2"_s)->setText(kPostal.mid(5));
    auto *button = f.get<QPushButton>(u"btn_infoTaxreturn"_s);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    QVERIFY(!f.get<QWidget>(u"Grp_Search"_s)->isVisible());
    QCOMPARE(f.grid()->rowCount(), 2);
}

void tst_MainWindowKeyboard::helpButtonsOutOfTabOrder()
{
    MainFixture f;
    for (const QToolButton *b : f.window.findChildren<QToolButton *>()) {
        if (!b->icon().isNull())
            QVERIFY2(!(b->focusPolicy() & Qt::TabFocus), qPrintable(b->objectName()));
    }
}

void tst_MainWindowKeyboard::fieldsNamedByCaptions()
{
    MainFixture f;
    // The name a screen reader reads comes from the caption tied to the field.
    const QList<std::pair<QString, const char16_t *>> fields {
        {u"Edt_NationalCode"_s, MainTexts::kNationalCodeLabel}, {u"Edt_codePosti1"_s, MainTexts::kPostalLabel},
        {u"Edt_username"_s, MainTexts::kUserName}, {u"edt_PswIns"_s, MainTexts::kPassword}};
    for (const auto &[name, caption] : fields) {
        const QLabel *label = nullptr;
        for (const QLabel *l : f.window.findChildren<QLabel *>()) {
            if (l->buddy() == f.get<QWidget>(name))
                label = l;
        }
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), QString::fromUtf16(caption));
    }
    QVERIFY(f.get<QLineEdit>(u"Edt_codePosti2"_s)->accessibleName().contains(u"بخش 2"_s));
    QCOMPARE(f.get<TCommandLabel>(u"lbSearch"_s)->accessibleName(), QString::fromUtf16(MainTexts::kCmdSearch));
}

void tst_MainWindowKeyboard::qtTextsArePersian()
{
    QVERIFY2(ApplicationSetup::installQtTranslations(*qApp), "qtbase_fa.qm is not installed");
    // The copy entry of an edit's context menu, as Qt names it.
    const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
    QVERIFY2(copy != u"&Copy"_s, qPrintable(copy));
    QVERIFY(copy.contains(QChar(u'\u06A9')) || copy.contains(QChar(u'\u0643'))); // kaf of "کپی"
}

void tst_MainWindowKeyboard::traceCodeWholeAndCopied()
{
    MainFixture f;
    QApplication::setActiveWindow(&f.window);
    const QString trace = u"4978902492"_s;
    QVERIFY(writeDeclaration(f.folder(kCode), {u"1.TST"_s, taxpayerFields(kCode, kPostal, trace), trace}));
    f.search(kCode, kPostal);
    QCOMPARE(f.cell(1, 5), trace);
    // The column is as wide as the view itself asks for the text, so nothing is elided.
    const QAbstractItemView *view = f.grid();
    QVERIFY(f.grid()->columnWidth(5) >= view->sizeHintForColumn(5));
    QVERIFY(f.textsFitGrid());
    f.grid()->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(f.grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), trace);
}

QTEST_MAIN(tst_MainWindowKeyboard)
#include "tst_MainWindowKeyboard.moc"
