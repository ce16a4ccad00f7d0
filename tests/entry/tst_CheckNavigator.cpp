// The check navigator of the entry form: from a line of the completeness check to its page,
// property row and field, and the list following the user's corrections.
#include "EntryFormFixture.h"

#include "app/CompletenessCheck.h"
#include "app/ui/ApplicationSetup.h"
#include "entry/ui/DeclarationCheckPanel.h"
#include "support/CompleteDeclaration.h"

#include "entry/FieldCaptions.h"
#include "entry/ui/TCheckNavigator.h"

#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

using Spoil = std::function<void(TdmTaxreturn &)>;
Q_DECLARE_METATYPE(Spoil)

namespace {

void setRow(TdmTaxreturn &dm, int row, QStringView field, const QVariant &value)
{
    dm.qOwnerInfo.setRecNo(row + 1);
    dm.qOwnerInfo.edit();
    dm.qOwnerInfo.setValue(field, value);
    dm.qOwnerInfo.post();
}

// The row of the list whose line points at field; -1 when none does.
int lineFor(const TfrmEstate &form, const QString &field)
{
    const QList<CheckLine> &items = form.checkPanel().result().items;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].where.field == field)
            return i;
    }
    return -1;
}

} // namespace

class tst_CheckNavigator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensPageRowAndField_data();
    void opensPageRowAndField();
    void lineLeavesWhenCorrected();
    void screenshot();
    void captionsAgreeWithTheForm();

private:
    // A complete declaration of three rows, spoilt, opened in the form.
    TfrmEstate *openSpoilt(EntryFormFixture &f, const Spoil &spoil)
    {
        TdmTaxreturn scratch;
        CD::fill(scratch, 3);
        spoil(scratch);
        scratch.qEstate.post();
        scratch.qOwnerInfo.first();
        if (!f.client.SaveDataSetToFile(scratch.qEstate, f.estateFile)
            || !f.client.SaveDataSetToFile(scratch.qOwnerInfo, f.ownerFile))
            return nullptr;
        return f.open();
    }
};

void tst_CheckNavigator::opensPageRowAndField_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<QString>("field"); // the line's field
    QTest::addColumn<QString>("page"); // the tab's number
    QTest::addColumn<int>("row"); // 1-based; 0: the declaration record
    QTest::addColumn<QString>("control");

    QTest::newRow("declaration record: identity")
        << Spoil([](TdmTaxreturn &dm) { dm.qEstate.setValue(u"TaxPayerFatherName", u""_s); }) << u"TaxPayerFatherName"_s
        << u"1"_s << 0 << u"Edt_TaxPayerFatherName"_s;
    QTest::newRow("declaration record: preparer")
        << Spoil([](TdmTaxreturn &dm) { dm.qEstate.setValue(u"AgentFirstName", u""_s); }) << u"AgentFirstName"_s
        << u"7"_s << 0 << u"edt_AgentFirstName"_s;
    QTest::newRow("property row: starred item of table 2")
        << Spoil([](TdmTaxreturn &dm) { setRow(dm, 1, u"OwnerLastName", u""_s); }) << u"OwnerLastName"_s << u"4"_s << 2
        << u"edt_OwnerLastName"_s;
    QTest::newRow("property row: choice of table 3")
        << Spoil([](TdmTaxreturn &dm) { setRow(dm, 2, u"IPeriodOfPayRent", 4); }) << u"IPeriodOfPayRent"_s << u"5"_s
        << 3 << u"cmb_GetRenetType"_s;
    QTest::newRow("across the rows: the row of the other kind")
        << Spoil([](TdmTaxreturn &dm) { dm.qEstate.setValue(u"TaxReturnRentType", 1); }) << u"IRentType"_s << u"5"_s
        << 1 << u"cmb_NoeEjare1"_s;
    QTest::newRow("column totals: table 1 against table 3")
        << Spoil([](TdmTaxreturn &dm) { dm.qEstate.setValue(u"ExemptSum", u"5"_s); }) << u"ExemptSum"_s << u"3"_s << 0
        << u"edt_ExemptSum"_s;
}

void tst_CheckNavigator::opensPageRowAndField()
{
    QFETCH(Spoil, spoil);
    QFETCH(QString, field);
    QFETCH(QString, page);
    QFETCH(int, row);
    QFETCH(QString, control);

    EntryFormFixture f;
    TfrmEstate *form = openSpoilt(f, spoil);
    QVERIFY(form);
    QTest::mouseClick(f.w<QPushButton>(u"btn_CheckDeclaration"_s), Qt::LeftButton);
    QVERIFY(form->checkPanel().shown());
    const int line = lineFor(*form, field);
    QVERIFY2(line >= 0, qPrintable(form->checkPanel().result().lines.join(u'\n')));

    // Enter on the line, as the user chooses it from the list.
    auto *list = f.w<QListWidget>(u"lst_CheckLines"_s);
    list->setCurrentRow(line);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);

    auto *tabs = f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), page);
    if (row > 0)
        QCOMPARE(f.dm.qOwnerInfo.recNo(), row);
    QWidget *target = f.w(control);
    QCOMPARE(form->checkPanel().markedField(), target);
    QVERIFY(tabs->currentWidget()->isAncestorOf(target));
    if (target->isEnabled())
        QTRY_COMPARE(QApplication::focusWidget(), target);
}

void tst_CheckNavigator::lineLeavesWhenCorrected()
{
    EntryFormFixture f;
    TfrmEstate *form = openSpoilt(f, [](TdmTaxreturn &dm) {
        dm.qEstate.setValue(u"AgentFirstName", u""_s);
        setRow(dm, 1, u"OwnerLastName", u""_s);
    });
    QVERIFY(form);
    QTest::mouseClick(f.w<QPushButton>(u"btn_CheckDeclaration"_s), Qt::LeftButton);
    QVERIFY(lineFor(*form, u"AgentFirstName"_s) >= 0);
    QVERIFY(lineFor(*form, u"OwnerLastName"_s) >= 0);

    // Double-click on the preparer's name line, then type the name.
    auto *list = f.w<QListWidget>(u"lst_CheckLines"_s);
    const QRect rect = list->visualItemRect(list->item(lineFor(*form, u"AgentFirstName"_s)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QLineEdit *name = f.edit(u"edt_AgentFirstName"_s);
    QCOMPARE(form->checkPanel().markedField(), name);
    EntryFormFixture::type(name, u"رضا"_s);

    QTRY_COMPARE(lineFor(*form, u"AgentFirstName"_s), -1);
    QCOMPARE(form->checkPanel().markedField(), nullptr);
    // The other line stays, and still leads to its row.
    const int other = lineFor(*form, u"OwnerLastName"_s);
    QVERIFY(other >= 0);
    QCOMPARE(form->checkPanel().result().items[other].where.rowNumber, 2);
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 1);
}

// A picture of the panel after a line has led to its field, for looking at the layout. Runs
// only when KELVORA_SCREENSHOT_DIR names a folder (under Xvfb, see CONTRIBUTING.md).
void tst_CheckNavigator::screenshot()
{
    const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KELVORA_SCREENSHOT_DIR is not set");
    ApplicationSetup::applyLookAndFeel(*qApp);
    EntryFormFixture f;
    TfrmEstate *form = openSpoilt(f, [](TdmTaxreturn &dm) {
        dm.qEstate.setValue(u"AgentFirstName", u""_s);
        setRow(dm, 1, u"IPeriodOfPayRent", 4);
        setRow(dm, 2, u"OwnerLastName", u""_s);
    });
    QVERIFY(form);
    form->resize(1300, 1000);
    QTest::mouseClick(f.w<QPushButton>(u"btn_CheckDeclaration"_s), Qt::LeftButton);
    auto *list = f.w<QListWidget>(u"lst_CheckLines"_s);
    list->setCurrentRow(lineFor(*form, u"IPeriodOfPayRent"_s));
    QTest::keyClick(list, Qt::Key_Return);
    QTest::qWait(50);
    QVERIFY(form->grab().save(dir + u"/entry-check-navigator.png"_s));
}

// The captions the main window's list names the fields by (no form there) agree with the
// labels the entry form shows beside them, for every field of the record and of a row.
void tst_CheckNavigator::captionsAgreeWithTheForm()
{
    EntryFormFixture f;
    TfrmEstate *form = openSpoilt(f, [](TdmTaxreturn &) {});
    QVERIFY(form);
    const auto *onForm = form->findChild<TCheckNavigator *>();
    int labelled = 0;
    for (const bool inRow : {false, true}) {
        const TClientDataSet &ds = inRow ? f.dm.qOwnerInfo : f.dm.qEstate;
        for (const FieldDef &def : ds.fieldDefs()) {
            CheckLocation where;
            where.field = def.name;
            where.rowNumber = inRow ? 1 : 0;
            const QString place = onForm->placeText(where);
            const QString shown = place.mid(place.indexOf(u"فيلد "_s) + 5);
            if (shown == def.name)
                continue; // neither the form nor the table names it
            const QString caption = FieldCaption(def.name, inRow);
            QVERIFY2(caption.contains(shown), qPrintable(def.name + u": "_s + caption + u" / form: "_s + shown));
            ++labelled;
        }
    }
    QVERIFY(labelled > 80);
    // Fields the form shows without a label of their own are named too.
    QCOMPARE(FieldCaption(u"IIncomeRentNpure", true), u"سطر n جدول 3"_s);
    QCOMPARE(FieldCaption(u"IRentPriceSumS", false), u"جمع f"_s);
    QCOMPARE(FieldCaption(u"Priority", true), u"الويت(ترتيب) استفاده از معافيت"_s);
}

QTEST_MAIN(tst_CheckNavigator)
#include "tst_CheckNavigator.moc"
