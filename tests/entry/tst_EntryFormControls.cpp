// Control states of the entry form: the row's choices, the preparer, table 4's combos and
// section A.
#include "EntryFormFixture.h"

#include "entry/ui/SectionAPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Writes a declaration with exactly one owner row on the iranian estate setup and gives that row a
// fixed post number. The caller's lambda then sets further fields on the same row. The row index
// that writeDeclaration passes is ignored because only one row is written.
void rowWith(EntryFormFixture &f, const std::function<void(TClientDataSet &)> &row)
{
    f.writeDeclaration(EntryFormFixture::iranian, 1, [&](TClientDataSet &o, int) {
        o.setValue(u"OwnerPostNumber", u"1316784951"_s);
        // The caller's setter runs after the post number is written, so a test can still overwrite
        // OwnerPostNumber.
        row(o);
    });
}

// Requires both a disabled widget and the inactive background colour. A field that is disabled but
// still painted white fails, so tests check the painting as well as the enabled state.
bool inactive(QWidget *w)
{
    return !w->isEnabled() && editColor(w) == InactiveColor;
}

// The mirror of inactive: the widget must be enabled and painted plain white. A field that is
// enabled but left in the inactive colour fails.
bool active(QWidget *w)
{
    return w->isEnabled() && editColor(w) == QColor(Qt::white);
}

} // namespace

// Each private slot is one test. A slot ending in _data builds the rows that the slot of the same
// name reads through QFETCH. Every test builds its own EntryFormFixture, so no state carries
// between tests.
class tst_EntryFormControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void contractTypeControlsTable3_data();
    void contractTypeControlsTable3();
    void rentTypeControlsTable3();
    void newRowStartsWithNothingChosen();
    void mannerOfReceivingRent_data();
    void mannerOfReceivingRent();
    void refusedUseCombination();
    void nonResidentialUseClearsPriority();
    void shareTypeLimits_data();
    void shareTypeLimits();
    void over3UnitsByArea_data();
    void over3UnitsByArea();
    void over3UnitsAfterAChoice_data();
    void over3UnitsAfterAChoice();
    void heritageQuestion();
    void heritageAnswerBelongsToItsRow();
    void rowChosenInTable2KeepsItsAmounts();
    void choiceOnARowChosenInTable2KeepsItsAmounts();
    void deleteKeyInHelpCombos_data();
    void deleteKeyInHelpCombos();
    void deleteKeyInAuditorCombo();
    void preparer();
    void sectionAOpensTable1Rows();
    void sectionAConflictingAnswers();
    void helpQuestionClearsTable4();
    void helpTypeFixesPercent();
};

// Each row gives a contract index and the table 3 state expected after it. renet is the index of
// cmb_GetRenetType, where -1 means nothing is shown. The full deposit row forces index 3, locks
// that combo and leaves rent in period empty. The free row shows "0" in rent in period but
// disables it, together with the deposit and cost fields.
void tst_EntryFormControls::contractTypeControlsTable3_data()
{
    QTest::addColumn<int>("contract");
    QTest::addColumn<int>("renet");
    QTest::addColumn<bool>("renetEnabled");
    QTest::addColumn<QString>("rentInPeriod");
    QTest::addColumn<bool>("rentInPeriodEnabled");
    QTest::addColumn<bool>("depositEnabled");
    QTest::addColumn<bool>("costsEnabled");
    QTest::newRow("full deposit") << 0 << 3 << false << QString() << false << true << true;
    // The stored rent of 5000 comes back grouped as "5,000". A pure rent contract switches off
    // both deposit fields but keeps the costs paid by the renter open.
    QTest::newRow("rent") << 1 << 0 << true << u"5,000"_s << true << false << true;
    QTest::newRow("deposit and rent") << 2 << 0 << true << u"5,000"_s << true << true << true;
    QTest::newRow("free") << 3 << -1 << true << u"0"_s << false << false << false;
}

// The stored row already has rent type 0, residential use, 5000 rent and manner 0. The contract is
// then chosen on Page5 and the state is checked on Page6.
void tst_EntryFormControls::contractTypeControlsTable3()
{
    QFETCH(int, contract);
    QFETCH(int, renet);
    QFETCH(bool, renetEnabled);
    QFETCH(QString, rentInPeriod);
    QFETCH(bool, rentInPeriodEnabled);
    QFETCH(bool, depositEnabled);
    QFETCH(bool, costsEnabled);
    EntryFormFixture f;
    rowWith(f, [](TClientDataSet &o) {
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerStateUseType", 0);
        o.setValue(u"IRentPriceInPeriod", u"5000"_s);
        o.setValue(u"IPeriodOfPayRent", 0);
    });
    f.open();
    f.showTab(u"Page5"_s);
    // The choice is made before table 3 is shown, so the checks below see the state that Page6
    // sets up when it is entered after the change.
    f.choose(u"cm_GharadadType1"_s, contract);
    f.showTab(u"Page6"_s);
    QCOMPARE(f.combo(u"cmb_GetRenetType"_s)->currentIndex(), renet);
    QCOMPARE(f.combo(u"cmb_GetRenetType"_s)->isEnabled(), renetEnabled);
    QLineEdit *c = f.edit(u"edt_IRentPriceInPeriod1"_s);
    QCOMPARE(c->text(), rentInPeriod);
    QCOMPARE(c->isEnabled(), rentInPeriodEnabled);
    // Only a disabled rent field is also checked for the inactive colour. An enabled one is
    // checked through isEnabled alone.
    if (!rentInPeriodEnabled)
        QVERIFY(inactive(c));
    QCOMPARE(f.edit(u"edt_IMortgagePrice1"_s)->isEnabled(), depositEnabled);
    QCOMPARE(f.edit(u"edt_IncomeOfMortgage1"_s)->isEnabled(), depositEnabled);
    QCOMPARE(f.edit(u"edt_IPaidCostByRenter1"_s)->isEnabled(), costsEnabled);
    // The choice and the forced manner of receiving rent are in the row.
    QCOMPARE(f.dm.qOwnerInfo.asInteger(u"OwnerContractType"), contract);
    // The description field must hold the combo's item text for the chosen index, which keeps the
    // code and its text in step.
    QCOMPARE(f.dm.qOwnerInfo.asString(u"OwnerContractTypeDes"), f.combo(u"cm_GharadadType1"_s)->itemText(contract));
    // Only full deposit writes manner 3 into the row, replacing the 0 that was stored. The other
    // rows keep whatever the form chose.
    if (renet == 3)
        QCOMPARE(f.dm.qOwnerInfo.asInteger(u"IPeriodOfPayRent"), 3);
    // Checking the file as well as qOwnerInfo shows that the choice was saved, not only held in
    // the in-memory data set.
    QCOMPARE(f.readOwnerFile()->asInteger(u"OwnerContractType"), contract);
}

// The row has contract 2 and a leased land amount of 700. This tests how each rent type opens and
// closes the amount fields and their labels.
void tst_EntryFormControls::rentTypeControlsTable3()
{
    EntryFormFixture f;
    rowWith(f, [](TClientDataSet &o) {
        o.setValue(u"OwnerContractType", 2);
        o.setValue(u"OwnerStateUseType", 0);
        o.setValue(u"ILeasedLandT7M53", u"700"_s);
    });
    f.open();
    f.showTab(u"Page6"_s);
    // No rent type yet: nothing of the row can be typed.
    QVERIFY(!f.edit(u"edt_IRentPriceInPeriod1"_s)->isEnabled());

    // Sublease opens only the payments field. Leased land is closed and its stored 700 is no
    // longer shown, and construction by renter and paid rent are closed too. Each label is enabled
    // together with its field.
    f.choose(u"cmb_NoeEjare1"_s, 1); // sublease
    QVERIFY(active(f.edit(u"edt_IPaymentsForLeasedM53_1"_s)));
    QVERIFY(inactive(f.edit(u"edt_ILeasedLandT7M53_1"_s)));
    QCOMPARE(f.edit(u"edt_ILeasedLandT7M53_1"_s)->text(), QString());
    QVERIFY(inactive(f.edit(u"edt_IConstructionByRenterT5M53_1"_s)));
    QVERIFY(inactive(f.edit(u"edt_IPaidRentM55_1"_s)));
    QVERIFY(f.w<QLabel>(u"lbl_IPaymentsForLeasedM53"_s)->isEnabled());
    QVERIFY(!f.w<QLabel>(u"lbl_ILeasedLandT7M53"_s)->isEnabled());

    // Going back to first-hand reverses the sublease state. The test does not check whether the
    // 700 that sublease emptied comes back.
    f.choose(u"cmb_NoeEjare1"_s, 0); // first-hand
    QVERIFY(active(f.edit(u"edt_ILeasedLandT7M53_1"_s)));
    QVERIFY(active(f.edit(u"edt_IPaidRentM55_1"_s)));
    QVERIFY(inactive(f.edit(u"edt_IPaymentsForLeasedM53_1"_s)));
    QVERIFY(!f.w<QLabel>(u"lbl_IPaymentsForLeasedM53"_s)->isEnabled());
    QVERIFY(f.w<QLabel>(u"lbl_ILeasedLandT7M53"_s)->isEnabled());
    // The form's session row is checked alongside qOwnerInfo. Both copies of the row must agree
    // after a choice.
    QCOMPARE(f.form->session().row().rentType, 0);
    QCOMPARE(f.dm.qOwnerInfo.asString(u"IRentTypeDes"), u"دست اول"_s);
}

// The first row has full deposit (contract 0), manner 3 and heritage answer 1, and section A fixes
// the rent type to 0. The test shows which of these a newly added row inherits.
void tst_EntryFormControls::newRowStartsWithNothingChosen()
{
    EntryFormFixture f;
    f.writeDeclaration(
        [](TClientDataSet &e) {
            EntryFormFixture::iranian(e);
            e.setValue(u"TaxReturnRentType", 0); // first-hand only
        },
        1,
        [](TClientDataSet &o, int) {
            o.setValue(u"OwnerPostNumber", u"1316784951"_s);
            o.setValue(u"IRentType", 0);
            o.setValue(u"OwnerContractType", 0);
            o.setValue(u"IPeriodOfPayRent", 3);
            o.setValue(u"OwnerStateUseType", 0);
            o.setValue(u"FieldTempInt3", 1);
        });
    f.open();
    f.showTab(u"Page5"_s);
    // BitBtn9 starts a new row. A different post number is then typed and confirmed, which creates
    // the second row and makes it current.
    f.w<QPushButton>(u"BitBtn9"_s)->click();
    f.edit(u"edt_PostNumber"_s)->setText(u"1316784961"_s);
    f.w<QPushButton>(u"btn_ConfirmPostalCode"_s)->click();
    // Two records, with the current one at 2, show that confirming appended a row rather than
    // overwriting the first.
    QCOMPARE(f.dm.qOwnerInfo.recordCount(), 2);
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);
    // Only the rent type answered in section A carries over; the first row's full deposit and
    // heritage answer do not.
    QCOMPARE(f.form->session().row().rentType, 0);
    QCOMPARE(f.form->session().row().contractType, -1);
    QCOMPARE(f.form->session().row().relicAnswer, -1);
    // The new row has no contract, so the manner combo stays empty and enabled instead of locked
    // at 3 as it would be under full deposit.
    QComboBox *renet = f.combo(u"cmb_GetRenetType"_s);
    QCOMPARE(renet->currentIndex(), -1);
    QVERIFY(renet->isEnabled());
    QVERIFY(f.edit(u"edt_IRentPriceInPeriod1"_s)->isEnabled());
    // Without a heritage answer, the heritage exemption field stays inactive.
    QVERIFY(inactive(f.edit(u"edt_IExemptionNationalRelic1"_s)));
    // In the saved file the second row has rent type 0 and a null contract, and its manner is not
    // 3. The first row still holds 3, so the new row was not a copy of it.
    TClientDataSet *file = f.readOwnerFile();
    file->setRecNo(2);
    QCOMPARE(file->asInteger(u"IRentType"), 0);
    QVERIFY(file->isNull(u"OwnerContractType"));
    QVERIFY(file->asInteger(u"IPeriodOfPayRent") != 3);
    file->setRecNo(1);
    QCOMPARE(file->asInteger(u"IPeriodOfPayRent"), 3);
}

// Each row gives the manner and contract stored in the file, an optional combo change and the
// manner expected afterwards, with -1 meaning none. For example, stored manner 2 under contract 1,
// then contract 0, yields 3. Stored 3 under contract 0, then contract 1, yields -1. A stored 3
// under contract 1 is dropped just by opening the form.
void tst_EntryFormControls::mannerOfReceivingRent_data()
{
    QTest::addColumn<int>("storedManner");
    QTest::addColumn<int>("storedContract");
    QTest::addColumn<QString>("combo"); // the user's choice, empty: only entering table 3
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("manner");
    QTest::newRow("kept on entering table 3") << 2 << 1 << QString() << -1 << 2;
    QTest::newRow("kept when the rent type changes") << 0 << 2 << u"cmb_NoeEjare1"_s << 1 << 0;
    QTest::newRow("kept when the contract stays a rent") << 1 << 1 << u"cm_GharadadType1"_s << 2 << 1;
    QTest::newRow("full deposit forces its manner") << 2 << 1 << u"cm_GharadadType1"_s << 0 << 3;
    QTest::newRow("full deposit manner goes with the contract") << 3 << 0 << u"cm_GharadadType1"_s << 1 << -1;
    QTest::newRow("free clears it") << 2 << 1 << u"cm_GharadadType1"_s << 3 << -1;
    QTest::newRow("full deposit manner left on a rent contract") << 3 << 1 << QString() << -1 << -1;
}

void tst_EntryFormControls::mannerOfReceivingRent()
{
    QFETCH(int, storedManner);
    QFETCH(int, storedContract);
    QFETCH(QString, combo);
    QFETCH(int, choice);
    QFETCH(int, manner);
    EntryFormFixture f;
    rowWith(f, [&](TClientDataSet &o) {
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", storedContract);
        o.setValue(u"IPeriodOfPayRent", storedManner);
    });
    f.open();
    QComboBox *renet = f.combo(u"cmb_GetRenetType"_s);
    // An empty combo name means only table 3 is entered. The rent type combo sits on Page6 and the
    // contract combo on Page5, so the matching tab is shown before the choice is made.
    if (!combo.isEmpty()) {
        f.showTab(combo == u"cmb_NoeEjare1"_s ? u"Page6"_s : u"Page5"_s);
        f.choose(combo, choice);
    }
    f.showTab(u"Page6"_s);
    // What the combo shows is what the row holds, in memory and in the file.
    QCOMPARE(renet->currentIndex(), manner);
    // The manner combo is locked only when manner 3 is shown, which only full deposit forces.
    QCOMPARE(renet->isEnabled(), manner != 3);
    // A manner of -1 has no item, so the expected description is empty.
    const QString text = manner >= 0 ? renet->itemText(manner) : QString();
    QCOMPARE(f.dm.qOwnerInfo.asInteger(u"IPeriodOfPayRent"), manner);
    TClientDataSet *file = f.readOwnerFile();
    QCOMPARE(file->asInteger(u"IPeriodOfPayRent"), manner);
    // This test writes no description into the row. The description is therefore compared only
    // when the form wrote a new manner, which also writes its text.
    if (manner != storedManner)
        QCOMPARE(file->asString(u"IPeriodOfPayRentDes"), text);
}

// The use by the documents is set to 1 and the actual use to 0. The form refuses this pair with
// one message whose title is checked. It undoes the second choice: the use combo goes back to -1
// and qOwnerInfo's field to null, while the session row holds 15.
void tst_EntryFormControls::refusedUseCombination()
{
    EntryFormFixture f;
    rowWith(f, [](TClientDataSet &o) { o.setValue(u"IRentType", 0); });
    f.open();
    f.showTab(u"Page5"_s);
    f.choose(u"cmb_OwnerStateUserType1"_s, 1); // commercial by the documents
    f.choose(u"cmb_OwnerStateUseType1"_s, 0); // residential in use
    QCOMPARE(
        f.prompter.texts(), QStringList {u"اگر نوع کاربري مسکوني نباشد، مورد استفاده نيز نمي تواند مسکوني باشد."_s});
    QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
    QCOMPARE(f.combo(u"cmb_OwnerStateUseType1"_s)->currentIndex(), -1);
    QCOMPARE(f.form->session().row().useType, 15);
    QCOMPARE(f.dm.qOwnerInfo.asInteger(u"OwnerStateUserType"), 1);
    QVERIFY(f.dm.qOwnerInfo.isNull(u"OwnerStateUseType"));

    // The other way round: residential use first, then a non-residential document type.
    f.prompter.messages.clear();
    // Resetting the document type to -1 first lets residential use 0 be accepted. Choosing
    // document type 2 then brings one message and resets the document combo, not the use combo. In
    // both orders, the combo changed second is the one undone.
    f.choose(u"cmb_OwnerStateUserType1"_s, -1);
    f.choose(u"cmb_OwnerStateUseType1"_s, 0);
    f.choose(u"cmb_OwnerStateUserType1"_s, 2);
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.combo(u"cmb_OwnerStateUserType1"_s)->currentIndex(), -1);
    QCOMPARE(f.combo(u"cmb_OwnerStateUseType1"_s)->currentIndex(), 0);
}

// A priority of 2 is stored for residential use. Switching the use to 2 clears the priority from
// the combo and the data set. It also closes the paid rent field in table 3.
void tst_EntryFormControls::nonResidentialUseClearsPriority()
{
    EntryFormFixture f;
    rowWith(f, [](TClientDataSet &o) {
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerStateUseType", 0);
        o.setValue(u"Priority", 2);
    });
    f.open();
    f.showTab(u"Page5"_s);
    QCOMPARE(f.combo(u"cmb_Priority"_s)->currentText(), u"2"_s);
    f.choose(u"cmb_OwnerStateUseType1"_s, 2);
    QCOMPARE(f.combo(u"cmb_Priority"_s)->currentIndex(), -1);
    QVERIFY(f.dm.qOwnerInfo.isNull(u"Priority"));
    QCOMPARE(f.form->session().row().useType, 2);
    f.showTab(u"Page6"_s);
    QVERIFY(inactive(f.edit(u"edt_IPaidRentM55_1"_s)));
}

// Share type 0 accepts amounts up to 6, including fractions such as 2.5. It refuses 7 and 0. Share
// type 1 accepts 100 but refuses 100.5 and 0. With no share type, a different message is shown
// even for an amount like 3 that is valid for both types.
void tst_EntryFormControls::shareTypeLimits_data()
{
    QTest::addColumn<int>("shareType");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("dang 7") << 0 << u"7"_s << u"لطفا سهم مالکيت موجر را صحيح وارد نماييد!"_s;
    QTest::newRow("dang 6") << 0 << u"6"_s << QString();
    QTest::newRow("dang 0") << 0 << u"0"_s << u"لطفا سهم مالکيت موجر را صحيح وارد نماييد!"_s;
    QTest::newRow("dang 2.5") << 0 << u"2.5"_s << QString();
    QTest::newRow("percent 100") << 1 << u"100"_s << QString();
    QTest::newRow("percent 100.5") << 1 << u"100.5"_s << u"لطفا سهم مالکيت موجر را صحيح وارد نماييد!"_s;
    QTest::newRow("percent 0") << 1 << u"0"_s << u"لطفا سهم مالکيت موجر را صحيح وارد نماييد!"_s;
    QTest::newRow("no share type") << -1 << u"3"_s << u"لطفا نوع سهم مالکيت را انتخاب نماييد!"_s;
}

void tst_EntryFormControls::shareTypeLimits()
{
    QFETCH(int, shareType);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    EntryFormFixture f;
    rowWith(f, [](TClientDataSet &) {});
    f.open();
    f.showTab(u"Page5"_s);
    if (shareType >= 0)
        f.choose(u"cm_ShareType1"_s, shareType);
    // Messages are cleared after the share type is chosen, so only the ones raised on leaving the
    // amount field are compared.
    f.prompter.messages.clear();
    QLineEdit *share = f.edit(u"edt_OwnerShareAmount"_s);
    share->setFocus();
    share->clear();
    // The amount is typed into the emptied field, and focus then moves to edt_OwnerTIN. Leaving
    // the field is what triggers the check.
    EntryFormFixture::type(share, amount);
    f.leave(share, f.edit(u"edt_OwnerTIN"_s));
    // An accepted amount stays as typed and reaches the file as the same number. For example,
    // "2.5" is read back as 2.5.
    if (message.isEmpty()) {
        QVERIFY(f.prompter.messages.isEmpty());
        QCOMPARE(share->text(), amount);
        QCOMPARE(f.readOwnerFile()->asFloat(u"OwnerShareAmount"), amount.toDouble());
        return;
    }
    QCOMPARE(f.prompter.texts(), QStringList {message});
    QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
    // With a share type chosen, a refused amount is erased and focus returns to the amount field.
    // Without one, focus moves to the share type combo instead.
    if (shareType >= 0) {
        QCOMPARE(share->text(), QString());
        QCOMPARE(QApplication::focusWidget(), share);
    } else {
        QCOMPARE(QApplication::focusWidget(), f.w(u"cm_ShareType1"_s));
    }
}

// Each row gives a city code, a typed area and whether the over-3-units exemption stays open. For
// city 82, 75 is allowed and 80 refused, and 75.4 counts as 75. City 6 refuses 76. City 300 allows
// 80 and 100 but refuses 101.
void tst_EntryFormControls::over3UnitsByArea_data()
{
    QTest::addColumn<int>("city");
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("tehran 75") << 82 << u"75"_s << true;
    QTest::newRow("tehran 80") << 82 << u"80"_s << false;
    QTest::newRow("large city 76") << 6 << u"76"_s << false;
    QTest::newRow("elsewhere 80") << 300 << u"80"_s << true;
    QTest::newRow("elsewhere 100") << 300 << u"100"_s << true;
    QTest::newRow("elsewhere 101") << 300 << u"101"_s << false;
    QTest::newRow("tehran 75.4 rounds to 75") << 82 << u"75.4"_s << true;
}

// The row is a residential rent with a stored exemption of 1000. The area is typed on Page5 and
// left, and the exemption field is checked without showing Page6. So leaving the area field alone
// sets the table 3 state.
void tst_EntryFormControls::over3UnitsByArea()
{
    QFETCH(int, city);
    QFETCH(QString, area);
    QFETCH(bool, allowed);
    EntryFormFixture f;
    rowWith(f, [&](TClientDataSet &o) {
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
        o.setValue(u"OwnerStateUseType", 0);
        o.setValue(u"OwnerCityCode", city);
        o.setValue(u"IRentExemptionOver3Unit", u"1000"_s);
    });
    f.open();
    f.showTab(u"Page5"_s);
    QLineEdit *edit = f.edit(u"edt_OwnerStateArea"_s);
    edit->setFocus();
    edit->clear();
    EntryFormFixture::type(edit, area);
    f.leave(edit, f.edit(u"edt_OwnerTIN"_s));
    QLineEdit *over3 = f.edit(u"edt_IRentExemptionOver3Unit_1"_s);
    if (allowed) {
        QVERIFY(active(over3));
        // An allowed area keeps the stored 1000, shown grouped as "1,000". A refused area empties
        // the field.
        QCOMPARE(over3->text(), u"1,000"_s);
    } else {
        QVERIFY(inactive(over3));
        QCOMPARE(over3->text(), QString());
    }
    // The city code comes only from the stored row, so this shows the session row was loaded from
    // it.
    QCOMPARE(f.form->session().row().cityCode, city);
}

// Everything is fixed at city 300 with a stored area, and then one choice is made. From the rows:
// contract 2 keeps the exemption at 70 m2 but not at 120. The free contract, sublease and
// commercial use each close it even at 70.
void tst_EntryFormControls::over3UnitsAfterAChoice_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("contract changed, 70 m2") << u"70"_s << u"cm_GharadadType1"_s << 2 << true;
    QTest::newRow("contract changed, 120 m2") << u"120"_s << u"cm_GharadadType1"_s << 2 << false;
    QTest::newRow("free contract") << u"70"_s << u"cm_GharadadType1"_s << 3 << false;
    QTest::newRow("sublease") << u"70"_s << u"cmb_NoeEjare1"_s << 1 << false;
    QTest::newRow("commercial use") << u"70"_s << u"cmb_OwnerStateUseType1"_s << 1 << false;
}

void tst_EntryFormControls::over3UnitsAfterAChoice()
{
    QFETCH(QString, area);
    QFETCH(QString, combo);
    QFETCH(int, choice);
    QFETCH(bool, allowed);
    EntryFormFixture f;
    rowWith(f, [&](TClientDataSet &o) {
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
        o.setValue(u"OwnerStateUserType", 0);
        o.setValue(u"OwnerStateUseType", 0);
        o.setValue(u"OwnerCityCode", 300);
        o.setValue(u"OwnerStateArea", area.toDouble());
        o.setValue(u"IRentExemptionOver3Unit", u"1000"_s);
    });
    f.open();
    // The same tab rule as in mannerOfReceivingRent: the rent type combo is on Page6, the other
    // combos are on Page5.
    f.showTab(combo == u"cmb_NoeEjare1"_s ? u"Page6"_s : u"Page5"_s);
    f.choose(combo, choice);
    f.showTab(u"Page6"_s);
    QLineEdit *over3 = f.edit(u"edt_IRentExemptionOver3Unit_1"_s);
    if (allowed) {
        QVERIFY(active(over3));
        QCOMPARE(over3->text(), u"1,000"_s);
    } else {
        QVERIFY(inactive(over3));
        QCOMPARE(over3->text(), QString());
        // A refusal also empties the stored exemption in the file, not only the text of the edit.
        QCOMPARE(f.readOwnerFile()->asString(u"IRentExemptionOver3Unit"), QString());
    }
}

// With no answer, the heritage exemption field is inactive. Answer 1 opens it and writes the
// answer's text into IMortgagePriceTemp, and answer 0 closes it again. The session row follows
// each answer.
void tst_EntryFormControls::heritageQuestion()
{
    EntryFormFixture f;
    rowWith(f, [](TClientDataSet &o) {
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
    });
    f.open();
    f.showTab(u"Page6"_s);
    QLineEdit *relic = f.edit(u"edt_IExemptionNationalRelic1"_s);
    QVERIFY(inactive(relic));
    f.choose(u"cmb_QRelic"_s, 1);
    QVERIFY(active(relic));
    QCOMPARE(f.dm.qOwnerInfo.asString(u"IMortgagePriceTemp"), u"بلي"_s);
    f.choose(u"cmb_QRelic"_s, 0);
    QVERIFY(inactive(relic));
    QCOMPARE(f.form->session().row().relicAnswer, 0);
}

// Only the first of the two rows has answer 1 (FieldTempInt3) and a heritage exemption of 1000.
// The test shows that the answer is kept per row and is not carried to the row chosen next.
void tst_EntryFormControls::heritageAnswerBelongsToItsRow()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 2, [](TClientDataSet &o, int i) {
        o.setValue(u"OwnerPostNumber", i == 0 ? u"1316784951"_s : u"1316784952"_s);
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
        if (i == 0) {
            o.setValue(u"FieldTempInt3", 1);
            o.setValue(u"IMortgagePriceTemp", u"بلي"_s);
            o.setValue(u"IExemptionNationalRelic", u"1000"_s);
        }
    });
    f.open();
    // Entering table 3 keeps the first row's heritage exemption: its answer is yes.
    f.showTab(u"Page6"_s);
    QLineEdit *relic = f.edit(u"edt_IExemptionNationalRelic1"_s);
    QCOMPARE(f.combo(u"cmb_QRelic"_s)->currentIndex(), 1);
    QCOMPARE(f.form->session().row().relicAnswer, 1);
    QVERIFY(relic->isEnabled());
    QCOMPARE(relic->text(), u"1,000"_s);
    QCOMPARE(f.readOwnerFile()->asString(u"IExemptionNationalRelic"), u"1000"_s);

    // The second row never answered: it shows no answer and does not take the first row's.
    auto *grid = f.w<QTableView>(u"grdOwnerIdn2"_s);
    // Clicking the second line of grdOwnerIdn2 moves the current record to 2. The heritage combo,
    // the session row and the field then all show the second row's missing answer.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);
    QCOMPARE(f.combo(u"cmb_QRelic"_s)->currentIndex(), -1);
    QCOMPARE(f.form->session().row().relicAnswer, -1);
    QVERIFY(inactive(relic));
    // Leaving and re-entering table 3 before reading the file shows that the round trip writes
    // nothing of the first row's answer into the second.
    f.showTab(u"Page5"_s);
    f.showTab(u"Page6"_s);
    TClientDataSet *file = f.readOwnerFile();
    file->setRecNo(2);
    // In the file, the second row's answer stays null with empty text. The first row keeps answer
    // 1 and its exemption of 1000.
    QVERIFY(file->isNull(u"FieldTempInt3"));
    QCOMPARE(file->asString(u"IMortgagePriceTemp"), QString());
    file->setRecNo(1);
    QCOMPARE(file->asInteger(u"FieldTempInt3"), 1);
    QCOMPARE(file->asString(u"IExemptionNationalRelic"), u"1000"_s);
}

// Both rows are at city 300. The first has answer 0, area 120 and rent 9000. The second has answer
// 1, area 70, rent 5000 and exemptions of 1000 and 2000. The test shows that table 3 takes
// everything from the row chosen in table 2.
void tst_EntryFormControls::rowChosenInTable2KeepsItsAmounts()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 2, [](TClientDataSet &o, int i) {
        o.setValue(u"OwnerPostNumber", i == 0 ? u"1316784951"_s : u"1316784952"_s);
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
        o.setValue(u"OwnerStateUserType", 0);
        o.setValue(u"OwnerStateUseType", 0);
        o.setValue(u"OwnerCityCode", 300);
        o.setValue(u"FieldTempInt3", i);
        o.setValue(u"OwnerStateArea", i == 0 ? 120.0 : 70.0);
        o.setValue(u"IRentPriceInPeriod", i == 0 ? u"9000"_s : u"5000"_s);
        if (i == 1) {
            o.setValue(u"IExemptionNationalRelic", u"1000"_s);
            o.setValue(u"IRentExemptionOver3Unit", u"2000"_s);
        }
    });
    f.open();
    // The first row is seen in table 3: no heritage answer, too large for the exemption.
    f.showTab(u"Page6"_s);
    // The first row has answer 0 and an area of 120, above the 100 that over3UnitsByArea allows at
    // city 300. So both exemption fields are inactive.
    QVERIFY(inactive(f.edit(u"edt_IExemptionNationalRelic1"_s)));
    QVERIFY(inactive(f.edit(u"edt_IRentExemptionOver3Unit_1"_s)));
    // The second row, chosen in table 2, enters table 3 with its own amounts, answers and area.
    f.showTab(u"Page5"_s);
    // grdOwnerIdn is the grid on Page5, which makes this a choice made in table 2, unlike the
    // Page6 grid used above.
    auto *grid = f.w<QTableView>(u"grdOwnerIdn"_s);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);
    // Its heritage answer and area already decide table 3's state.
    QCOMPARE(f.form->session().row().relicAnswer, 1);
    QCOMPARE(f.form->session().row().area, 70);
    QVERIFY(f.edit(u"edt_IRentExemptionOver3Unit_1"_s)->isEnabled());
    f.showTab(u"Page6"_s);
    QVERIFY(f.edit(u"edt_IExemptionNationalRelic1"_s)->isEnabled());
    QCOMPARE(f.edit(u"edt_IExemptionNationalRelic1"_s)->text(), u"1,000"_s);
    QVERIFY(active(f.edit(u"edt_IRentExemptionOver3Unit_1"_s)));
    QCOMPARE(f.edit(u"edt_IRentExemptionOver3Unit_1"_s)->text(), u"2,000"_s);
    // Rent in period and the rent sum show the second row's 5000, not the first row's 9000. The
    // sum is also saved as "5000" in the file.
    QCOMPARE(f.edit(u"edt_IRentPriceInPeriod1"_s)->text(), u"5,000"_s);
    QCOMPARE(f.edit(u"edt_IRentPriceSum1"_s)->text(), u"5,000"_s);
    TClientDataSet *file = f.readOwnerFile();
    file->setRecNo(2);
    QCOMPARE(file->asString(u"IRentPriceSum"), u"5000"_s);
    QCOMPARE(file->asString(u"IExemptionNationalRelic"), u"1000"_s);
    QCOMPARE(file->asString(u"IRentExemptionOver3Unit"), u"2000"_s);
}

// Table 3 is built once for the first row. The second row is then chosen and its contract changed
// on Page5 without returning to Page6.
void tst_EntryFormControls::choiceOnARowChosenInTable2KeepsItsAmounts()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 2, [](TClientDataSet &o, int i) {
        o.setValue(u"OwnerPostNumber", i == 0 ? u"1316784951"_s : u"1316784952"_s);
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
        o.setValue(u"FieldTempInt3", i);
        o.setValue(u"IRentPriceInPeriod", i == 0 ? u"9000"_s : u"5000"_s);
        if (i == 1)
            o.setValue(u"IExemptionNationalRelic", u"1000"_s);
    });
    f.open();
    // Showing Page6 and then Page5 loads table 3 with the first row's amounts before the second
    // row is picked.
    f.showTab(u"Page6"_s);
    f.showTab(u"Page5"_s);
    // The second row is chosen in table 2 and its contract changed there, table 3 unseen.
    auto *grid = f.w<QTableView>(u"grdOwnerIdn"_s);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);
    f.choose(u"cm_GharadadType1"_s, 2);
    // The changed row keeps its own rent of 5000, its sum and its heritage exemption. The first
    // row's sum stays 9000, so the change did not carry table 3's old values over to the other
    // row.
    TClientDataSet *file = f.readOwnerFile();
    file->setRecNo(2);
    QCOMPARE(file->asInteger(u"OwnerContractType"), 2);
    QCOMPARE(file->asString(u"IRentPriceInPeriod"), u"5000"_s);
    QCOMPARE(file->asString(u"IRentPriceSum"), u"5000"_s);
    QCOMPARE(file->asString(u"IExemptionNationalRelic"), u"1000"_s);
    file->setRecNo(1);
    QCOMPARE(file->asString(u"IRentPriceSum"), u"9000"_s);
}

// Both combos belong to the second line of the help table on Page7: its manner combo and its type
// combo.
void tst_EntryFormControls::deleteKeyInHelpCombos_data()
{
    QTest::addColumn<QString>("combo");
    QTest::newRow("manner combo") << u"cmb_HelpFlag2"_s;
    QTest::newRow("type combo of the row") << u"cmb_HelpType2"_s;
}

// A Delete key press in either combo clears the second line's manner, leaving the combo at -1 and
// HelpFlag2 stored as 2. The third line keeps its 0. Showing Page8 then saves, and the file still
// holds 2.
void tst_EntryFormControls::deleteKeyInHelpCombos()
{
    QFETCH(QString, combo);
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"HelpFlag2", 1);
        e.setValue(u"HelpType2", 1);
        e.setValue(u"HelpFlag3", 0);
    });
    f.open();
    f.showTab(u"Page7"_s);
    QCOMPARE(f.combo(u"cmb_HelpFlag2"_s)->currentIndex(), 1);
    QComboBox *c = f.combo(combo);
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Delete);
    QCOMPARE(f.combo(u"cmb_HelpFlag2"_s)->currentIndex(), -1);
    QCOMPARE(f.dm.qEstate.asInteger(u"HelpFlag2"), 2);
    // The other rows keep their choice.
    QCOMPARE(f.combo(u"cmb_HelpFlag3"_s)->currentIndex(), 0);
    QCOMPARE(f.dm.qEstate.asInteger(u"HelpFlag3"), 0);
    // Saving keeps "not chosen".
    f.showTab(u"Page8"_s);
    QCOMPARE(f.readEstateFile()->asInteger(u"HelpFlag2"), 2);
}

// The stored auditor choice is 1. grp_Auditor is shown before focusing so that the Delete key
// reaches the combo. The key clears the combo and stores 3.
void tst_EntryFormControls::deleteKeyInAuditorCombo()
{
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"AuditorFlag", 1);
    });
    f.open();
    f.showTab(u"Page8"_s);
    QComboBox *c = f.combo(u"cmb_AuditorFlag"_s);
    QCOMPARE(c->currentIndex(), 1);
    f.w(u"grp_Auditor"_s)->show();
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Delete);
    QCOMPARE(c->currentIndex(), -1);
    QCOMPARE(f.dm.qEstate.asInteger(u"AuditorFlag"), 3);
}

// Issuer type 0 copies the taxpayer's names, father's name, ID number and national code into the
// agent fields. It disables the licence number, licence date and TIN, and it empties the stored
// licence number and TIN even though the file had them.
void tst_EntryFormControls::preparer()
{
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"TaxPayerFatherName", u"حسن"_s);
        e.setValue(u"TaxPayerIDNO", u"1234"_s);
        e.setValue(u"AgentLicenseNo", u"55"_s);
        e.setValue(u"AgentTIN", u"411111111111"_s);
    });
    f.open();
    f.showTab(u"Page8"_s);
    f.choose(u"cmb_IssuerType"_s, 0);
    QCOMPARE(f.edit(u"edt_AgentFirstName"_s)->text(), u"علي"_s);
    QCOMPARE(f.edit(u"edt_AgentLastName"_s)->text(), u"کريمي"_s);
    QCOMPARE(f.edit(u"edt_AgentFatherName"_s)->text(), u"حسن"_s);
    QCOMPARE(f.edit(u"edt_AgentIdNo"_s)->text(), u"1234"_s);
    QCOMPARE(f.edit(u"edt_AgentNationalCode"_s)->text(), u"0012345679"_s);
    for (const QString &name : {u"edt_AgentLicenseNo"_s, u"edt_AgentLicenseDate"_s, u"edt_AgentTIN"_s})
        QVERIFY(!f.edit(name)->isEnabled());
    QCOMPARE(f.dm.qEstate.asString(u"AgentLicenseNo"), QString());
    QCOMPARE(f.dm.qEstate.asString(u"AgentTIN"), QString());

    // Issuer type 1 empties the copied fields, including the stored national code, and reopens the
    // licence fields. Showing Page1 then saves the type.
    f.choose(u"cmb_IssuerType"_s, 1);
    QCOMPARE(f.edit(u"edt_AgentFirstName"_s)->text(), QString());
    QCOMPARE(f.dm.qEstate.asString(u"AgentNationalCode"), QString());
    for (const QString &name : {u"edt_AgentLicenseNo"_s, u"edt_AgentLicenseDate"_s, u"edt_AgentTIN"_s})
        QVERIFY(f.edit(name)->isEnabled());
    f.showTab(u"Page1"_s);
    QCOMPARE(f.readEstateFile()->asInteger(u"IssuerType"), 1);
}

// A yes to question 3 while question 2 is unanswered changes nothing and raises no message. A no
// to question 2 opens rows 3 and 4 and fills row 3 with 216,000,000. It shows one message and
// jumps to Page4, where the exemption total equals that row.
void tst_EntryFormControls::sectionAOpensTable1Rows()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page2"_s);
    // Question 3 yes with question 2 unanswered keeps rows 3 and 4 closed.
    QTest::mouseClick(f.w(u"chYes3"_s), Qt::LeftButton);
    QVERIFY(inactive(f.edit(u"edt_Exempt3"_s)));
    QVERIFY(f.prompter.messages.isEmpty());
    // Question 2 no opens them and fills row 3 once, with a message and a jump to table 1.
    QTest::mouseClick(f.w(u"chNo2"_s), Qt::LeftButton);
    QVERIFY(active(f.edit(u"edt_Exempt3"_s)));
    QVERIFY(active(f.edit(u"edt_Exempt4"_s)));
    QCOMPARE(f.edit(u"edt_Exempt3"_s)->text(), u"216,000,000"_s);
    QCOMPARE(f.dm.qEstate.asString(u"Exempt_EWageM84_M57"), u"216,000,000"_s);
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
    QCOMPARE(f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->currentWidget(), f.w(u"Page4"_s));
    QCOMPARE(f.edit(u"edt_ExemptSum"_s)->text(), u"216,000,000"_s);
    // Question 2 yes closes and empties them.
    f.showTab(u"Page2"_s);
    // A yes to question 2 closes row 3 and clears its stored amount. Showing Page4 afterwards
    // saves, and the two stored answer flags are read back from the file.
    QTest::mouseClick(f.w(u"chYes2"_s), Qt::LeftButton);
    QVERIFY(inactive(f.edit(u"edt_Exempt3"_s)));
    QCOMPARE(f.dm.qEstate.asString(u"Exempt_EWageM84_M57"), QString());
    f.showTab(u"Page4"_s);
    TClientDataSet *file = f.readEstateFile();
    QCOMPARE(file->asInteger(u"QMinorChild"), 1);
    QCOMPARE(file->asInteger(u"QJustIncomeFlagTbl1"), 1);
}

// A yes to question 1 after a no to question 3 conflicts. The form shows one message starting with
// the compared text, switches question 1 back to no and stores 0 as the section A page's
// OnlyIncomeAnswer.
void tst_EntryFormControls::sectionAConflictingAnswers()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page2"_s);
    QTest::mouseClick(f.w(u"chNo3"_s), Qt::LeftButton);
    QTest::mouseClick(f.w(u"chYes1"_s), Qt::LeftButton);
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(f.prompter.lastText().startsWith(u"با توجه به اينکه پاسخ سوال 1 بلي مي باشد"_s));
    QVERIFY(f.w<QRadioButton>(u"chNo1"_s)->isChecked());
    QCOMPARE(f.form->sectionAPage().OnlyIncomeAnswer, 0);
}

// The stored declaration answers 1 to the help question and fills the first line of table 4. Each
// click on chNo5 asks a question, which prompter.answers answers in turn.
void tst_EntryFormControls::helpQuestionClearsTable4()
{
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"QHelpM172", 1);
        e.setValue(u"HelpDesc1", u"کمک"_s);
        e.setValue(u"HelpFlag1", 0);
        e.setValue(u"HelpType1", 1);
    });
    f.open();
    f.showTab(u"Page2"_s);
    // No: the table stays.
    f.prompter.answers = {mrNo};
    QTest::mouseClick(f.w(u"chNo5"_s), Qt::LeftButton);
    QVERIFY(f.w<QRadioButton>(u"chYes5"_s)->isChecked());
    QVERIFY(f.w(u"grp_Help"_s)->isEnabled());
    QCOMPARE(f.dm.qEstate.asString(u"HelpDesc1"), u"کمک"_s);
    // Yes: the table is cleared and closed.
    f.prompter.answers = {mrYes};
    QTest::mouseClick(f.w(u"chNo5"_s), Qt::LeftButton);
    QVERIFY(!f.w(u"grp_Help"_s)->isEnabled());
    QCOMPARE(f.dm.qEstate.asString(u"HelpDesc1"), QString());
    QCOMPARE(f.edit(u"edt_HelpDesc1"_s)->text(), QString());
    QCOMPARE(f.dm.qEstate.asInteger(u"HelpFlag1"), 2);
    QCOMPARE(f.dm.qEstate.asInteger(u"HelpType1"), 3);
    QCOMPARE(f.combo(u"cmb_HelpFlag1"_s)->currentIndex(), -1);
}

// Help type 0 fixes the percent at 20 and locks it. A price of 1,000,000 therefore gives an
// accepted 200,000, which also appears as the accepted total and as table 1's row 2. Type 2
// unlocks the percent field.
void tst_EntryFormControls::helpTypeFixesPercent()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page7"_s);
    f.choose(u"cmb_HelpType1"_s, 0);
    QCOMPARE(f.edit(u"edt_HelpIncomePercent1"_s)->text(), u"20"_s);
    QVERIFY(!f.edit(u"edt_HelpIncomePercent1"_s)->isEnabled());
    QLineEdit *price = f.edit(u"edt_HelpPrice1"_s);
    QVERIFY(price->isEnabled());
    price->setFocus();
    EntryFormFixture::type(price, u"1000000"_s);
    QCOMPARE(f.edit(u"edt_HelpAcceptable1"_s)->text(), u"200,000"_s);
    QCOMPARE(f.edit(u"edt_HelpAcceptableS"_s)->text(), u"200,000"_s);
    // The accepted total is table 1's row 2.
    QCOMPARE(f.edit(u"edt_Exempt2"_s)->text(), u"200,000"_s);
    f.choose(u"cmb_HelpType1"_s, 2);
    QVERIFY(f.edit(u"edt_HelpIncomePercent1"_s)->isEnabled());
}

// The test class is declared in this .cpp with Q_OBJECT, so the moc output included below is
// needed for its slots to be found and run.
QTEST_MAIN(tst_EntryFormControls)
#include "tst_EntryFormControls.moc"
