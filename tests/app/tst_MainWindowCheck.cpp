// The check navigator of the main window: "بررسي اظهارنامه" lists what is missing, a line
// opens the entry form at its page, row and field, and the list follows what was corrected.
#include "MainWindowFixture.h"
#include "OnEntryForm.h"

#include "app/CompletenessCheck.h"
#include "data/TdmTaxreturn.h"
#include "entry/ui/DeclarationCheckPanel.h"
#include "support/CompleteDeclaration.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

class tst_MainWindowCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsAndLeadsToTheField();
};

namespace {

// The items of the list, without the place lines.
QStringList listedLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text().section(u'\n', 0, 0));
    return lines;
}

int lineContaining(const QListWidget *list, const QString &place)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().contains(place))
            return i;
    }
    return -1;
}

} // namespace

void tst_MainWindowCheck::listsAndLeadsToTheField()
{
    MainFixture f;
    TdmTaxreturn dm;
    CD::fill(dm, 2);
    dm.qEstate.setValue(u"AgentFirstName", u""_s);
    dm.qOwnerInfo.setRecNo(2);
    dm.qOwnerInfo.edit();
    dm.qOwnerInfo.setValue(u"IPeriodOfPayRent", 4);
    dm.qOwnerInfo.post();
    CD::writeFiles(dm, f.env);
    f.search(CD::nationalCode(), CD::residencePostalCode());
    QVERIFY(f.enabled(u"lbCheck"_s));

    QTest::mouseClick(f.get<TCommandLabel>(u"lbCheck"_s), Qt::LeftButton);
    QVERIFY(f.get<QGroupBox>(u"Pn_ControlFields"_s)->isVisible());
    auto *list = f.get<QListWidget>(u"lst_CheckLines"_s);
    QCOMPARE(list->count(), 2);
    const int rowLine = lineContaining(list, u"رديف 2، کدپستي "_s + CD::postalCode(1));
    QVERIFY2(rowLine >= 0, qPrintable(listedLines(list).join(u'\n')));
    QVERIFY(list->item(rowLine)->text().contains(u"صفحه 5"_s));
    // The field by the caption the form labels it with, not by its name in the data.
    QVERIFY2(
        list->item(rowLine)->text().contains(u"فيلد نحوه دريافت اجاره"_s), qPrintable(list->item(rowLine)->text()));
    const int agentLine = lineContaining(list, u"صفحه 7"_s);
    QVERIFY(agentLine >= 0);
    QVERIFY2(list->item(agentLine)->text().endsWith(u"فيلد نام"_s), qPrintable(list->item(agentLine)->text()));
    // A picture of the panel, for looking at the layout (under Xvfb, see CONTRIBUTING.md).
    if (const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR"); !dir.isEmpty())
        QVERIFY(f.window.grab().save(dir + u"/main-window-check.png"_s));

    // Enter on the row's line: the form opens on table 3, at the second row, on its choice.
    QString page;
    int row = 0;
    QWidget *marked = nullptr;
    QString markedName;
    OnEntryForm form([&](TfrmEstate &estate) {
        auto *tabs = estate.findChild<QTabWidget *>(u"pgCtrl_Taxreturn"_s);
        page = tabs->tabText(tabs->currentIndex());
        row = TdmTaxreturn::instance().qOwnerInfo.recNo();
        marked = estate.checkPanel().markedField();
        markedName = marked ? marked->objectName() : QString();
    });
    list->setCurrentRow(rowLine);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(form.came());
    QCOMPARE(page, u"5"_s);
    QCOMPARE(row, 2);
    QCOMPARE(markedName, u"cmb_GetRenetType"_s);

    // The preparer's line: the user types the name and closes the form; the line is gone.
    const int preparerLine = lineContaining(list, u"صفحه 7"_s);
    QVERIFY(preparerLine >= 0);
    OnEntryForm correct([&](TfrmEstate &estate) {
        markedName = estate.checkPanel().markedField() ? estate.checkPanel().markedField()->objectName() : QString();
        auto *name = estate.findChild<QLineEdit *>(u"edt_AgentFirstName"_s);
        name->setText(u"رضا"_s);
    });
    list->setCurrentRow(preparerLine);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(correct.came());
    QCOMPARE(markedName, u"edt_AgentFirstName"_s);
    QVERIFY(f.get<QGroupBox>(u"Pn_ControlFields"_s)->isVisible());
    QCOMPARE(lineContaining(list, u"صفحه 7"_s), -1);
    QVERIFY2(
        lineContaining(list, u"رديف 2، کدپستي "_s + CD::postalCode(1)) >= 0, qPrintable(listedLines(list).join(u'\n')));
}

QTEST_MAIN(tst_MainWindowCheck)
#include "tst_MainWindowCheck.moc"
