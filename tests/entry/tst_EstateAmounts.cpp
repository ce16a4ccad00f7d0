/*
 * Checks `EstateAmounts`, which writes typed amounts into the fixture's estate record and keeps
 * the dependent totals in step. It also checks `Table3Chain`'s section-B sums of remaining tax
 * across owner rows. Each test builds a fresh `DeclarationFixture` and `EntryComputationState`.
 * `setAmount` formats and stores a value and returns the fields it changed. `helpTypeChanged` and
 * `setHelpPercent` drive the table 4 aid rows, whose accepted total becomes table 1 row 2 and so
 * feeds ExemptSum and CExemption. Values are read back as formatted text, where empty means no
 * value.
 */
#include "DeclarationFixture.h"

#include "entry/EstateAmounts.h"
#include "entry/Table3Chain.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_EstateAmounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void table1Total_data();
    void table1Total();
    void table1TypingIsFormatted();
    void table4AcceptedAmounts();
    void clearingTable4();
    void leavingPercent_data();
    void leavingPercent();
    void sectionB_data();
    void sectionB();
};

void tst_EstateAmounts::table1Total_data()
{
    QTest::addColumn<QString>("toDate");
    QTest::addColumn<QString>("row4");
    QTest::addColumn<QString>("row3After");
    QTest::addColumn<QString>("total");
    // Rows 1 and 3 are 10,000,000 and 216,000,000, and row 4 is taken from row 3, clamped at zero.
    // So 216,000,000 − 16,000,000 + 10,000,000 = 210,000,000. When row 4 is 250,000,000, row 3
    // adds nothing and the total is row 1's 10,000,000. Row 3 itself keeps 216,000,000 in both
    // cases.
    QTest::newRow("row 4 below row 3") << u"1397/12/29"_s << u"16000000"_s << u"216,000,000"_s << u"210,000,000"_s;
    QTest::newRow("row 4 above row 3") << u"1397/12/29"_s << u"250000000"_s << u"216,000,000"_s << u"10,000,000"_s;
    QTest::newRow("1398") << u"1398/06/31"_s << u"16000000"_s << u"216,000,000"_s << u"210,000,000"_s;
    // With no period end, or with the untouched date mask, row 3 is emptied and no total is
    // written.
    QTest::newRow("empty period end") << QString() << u"16000000"_s << QString() << QString();
    QTest::newRow("untouched date mask") << u"13  /  /"_s << u"16000000"_s << QString() << QString();
}

void tst_EstateAmounts::table1Total()
{
    QFETCH(QString, toDate);
    QFETCH(QString, row4);
    QFETCH(QString, row3After);
    QFETCH(QString, total);
    DeclarationFixture d(toDate);
    EntryComputationState state;
    EstateAmounts e(d.dm.qEstate, state);
    e.setAmount(u"Exempt_M137", u"10000000"_s);
    e.setAmount(u"Exempt_EWageM84_M57", u"216000000"_s);
    // The returned list of changed fields only has to include the edited one.
    const QStringList changed = e.setAmount(u"Exempt_ETC_T2M57", row4);
    QCOMPARE(d.estate(u"Exempt_EWageM84_M57"), row3After);
    QCOMPARE(d.estate(u"ExemptSum"), total);
    // Section B holds the same total, regrouped by its edit.
    QCOMPARE(d.estate(u"CExemption"), total);
    QVERIFY(changed.contains(u"Exempt_ETC_T2M57"_s));
}

void tst_EstateAmounts::table1TypingIsFormatted()
{
    DeclarationFixture d;
    EntryComputationState state;
    EstateAmounts e(d.dm.qEstate, state);
    e.setAmount(u"Exempt_M137", u"1234567"_s);
    QCOMPARE(d.estate(u"Exempt_M137"), u"1,234,567"_s);
    // AmountTyped is set once any amount has been entered.
    QVERIFY(state.AmountTyped);
    // Row 3 above 216,000,000 is emptied without a message; the total keeps row 1.
    e.setAmount(u"Exempt_EWageM84_M57", u"216000001"_s);
    QCOMPARE(d.estate(u"Exempt_EWageM84_M57"), QString());
    QCOMPARE(d.estate(u"ExemptSum"), u"1,234,567"_s);
    // Emptying the last amount clears AmountTyped: the total of nothing is empty, not "0".
    e.setAmount(u"Exempt_M137", QString());
    QVERIFY(!state.AmountTyped);
    QCOMPARE(d.estate(u"ExemptSum"), QString());
    QCOMPARE(d.estate(u"CExemption"), QString());
    // A lone minus stays while typing and goes when the edit is left.
    e.setAmount(u"Exempt_ETC", u"-"_s);
    QCOMPARE(d.estate(u"Exempt_ETC"), u"-"_s);
    e.leaveAmount(u"Exempt_ETC");
    QCOMPARE(d.estate(u"Exempt_ETC"), QString());
}

void tst_EstateAmounts::table4AcceptedAmounts()
{
    DeclarationFixture d;
    EntryComputationState state;
    EstateAmounts e(d.dm.qEstate, state);
    // `helpTypeChanged(row, type)` reports which edits are enabled. Type 0 enables the amount only
    // and fills the percent with 20, so 1,000,000 is accepted as 200,000.
    const auto type1 = e.helpTypeChanged(1, 0);
    QVERIFY(type1.amountEnabled);
    QVERIFY(!type1.percentEnabled);
    QCOMPARE(d.estate(u"HelpTaxableIncomePercent1"), u"20"_s);
    e.setAmount(u"HelpPrice1", u"1000000"_s);
    QCOMPARE(d.estate(u"HelpAcceptable1"), u"200,000"_s);
    // Type 2 lets the percent be typed. 555 at 50% is 277.5, stored as 278, and the sums become
    // 1,000,555 and 200,278.
    const auto type3 = e.helpTypeChanged(2, 2);
    QVERIFY(type3.percentEnabled);
    e.setAmount(u"HelpPrice2", u"555"_s);
    const QStringList changed = e.setHelpPercent(2, u"50"_s);
    QCOMPARE(d.estate(u"HelpAcceptable2"), u"278"_s);
    QCOMPARE(d.estate(u"HelpPriceS"), u"1,000,555"_s);
    QCOMPARE(d.estate(u"HelpAcceptableS"), u"200,278"_s);
    // The accepted total is table 1 row 2, and so part of the table 1 total.
    QCOMPARE(d.estate(u"Exempt_Helps"), u"200,278"_s);
    QCOMPARE(d.estate(u"ExemptSum"), u"200,278"_s);
    QVERIFY(changed.contains(u"Exempt_Helps"_s));
    QVERIFY(changed.contains(u"ExemptSum"_s));
    // The attachment row counts too.
    e.setAmount(u"HelpPriceN", u"1000"_s);
    // Index 5 is the attachment row N: 1000 at 10% gives 100, which raises the accepted total to
    // 200,378.
    e.setHelpPercent(5, u"10"_s);
    QCOMPARE(d.estate(u"HelpAcceptableN"), u"100"_s);
    QCOMPARE(d.estate(u"HelpAcceptableS"), u"200,378"_s);
    // A percentage being typed: "05" becomes "0", ".5" is emptied and so is the accepted amount.
    e.setHelpPercent(2, u"05"_s);
    QCOMPARE(d.estate(u"HelpTaxableIncomePercent2"), u"0"_s);
    QCOMPARE(d.estate(u"HelpAcceptable2"), u"0"_s);
    e.setHelpPercent(2, u".5"_s);
    QCOMPARE(d.estate(u"HelpTaxableIncomePercent2"), QString());
    QCOMPARE(d.estate(u"HelpAcceptable2"), QString());
    // Type -1 disables both the amount and the percent.
    const auto none = e.helpTypeChanged(3, -1);
    QVERIFY(!none.amountEnabled);
    QVERIFY(!none.percentEnabled);
}

void tst_EstateAmounts::clearingTable4()
{
    DeclarationFixture d;
    EntryComputationState state;
    EstateAmounts e(d.dm.qEstate, state);
    // Row 1 gives 200,000 accepted and table 1 row 1 adds 5,000, so ExemptSum is 205,000 before
    // clearing.
    e.helpTypeChanged(1, 0);
    e.setAmount(u"HelpPrice1", u"1000000"_s);
    d.dm.qEstate.setValue(u"HelpDesc1", u"شرح"_s);
    d.dm.qEstate.setValue(u"HelpType2", 1);
    d.dm.qEstate.setValue(u"HelpFlag2", 0);
    e.setAmount(u"Exempt_M137", u"5000"_s);
    QCOMPARE(d.estate(u"ExemptSum"), u"205,000"_s);
    // Afterwards row 1's description, amount, percent and accepted value are empty, and so are
    // both totals. All four rows read type 3 and flag 2, including row 2, which was set directly
    // to type 1 and flag 0.
    e.EmptyControlHelpM172();
    for (QStringView f : {u"HelpDesc1", u"HelpPrice1", u"HelpTaxableIncomePercent1", u"HelpAcceptable1", u"HelpPriceS",
             u"HelpAcceptableS"})
        QVERIFY2(d.estate(f).isEmpty(), qPrintable(f.toString()));
    for (int r = 1; r <= 4; ++r) {
        QCOMPARE(d.dm.qEstate.asInteger(QString(u"HelpType"_s + QString::number(r))), 3);
        QCOMPARE(d.dm.qEstate.asInteger(QString(u"HelpFlag"_s + QString::number(r))), 2);
    }
    // The aid taken back is no longer claimed in table 1.
    QCOMPARE(d.estate(u"Exempt_Helps"), QString());
    QCOMPARE(d.estate(u"ExemptSum"), u"5,000"_s);
}

void tst_EstateAmounts::leavingPercent_data()
{
    QTest::addColumn<QString>("percent");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("after");
    // `leaveHelpPercent` accepts 100 or less and an empty value. Anything above 100, such as
    // 100.5, is refused, and both the percent and the accepted amount are emptied.
    QTest::newRow("100") << u"100"_s << true << u"100"_s;
    QTest::newRow("above 100") << u"150"_s << false << QString();
    QTest::newRow("decimal above 100") << u"100.5"_s << false << QString();
    QTest::newRow("empty") << QString() << true << QString();
}

void tst_EstateAmounts::leavingPercent()
{
    QFETCH(QString, percent);
    QFETCH(bool, accepted);
    QFETCH(QString, after);
    DeclarationFixture d;
    EntryComputationState state;
    EstateAmounts e(d.dm.qEstate, state);
    e.setAmount(u"HelpPrice2", u"1000"_s);
    e.setHelpPercent(2, percent);
    QCOMPARE(e.leaveHelpPercent(2), accepted);
    QCOMPARE(d.estate(u"HelpTaxableIncomePercent2"), after);
    if (!accepted)
        QCOMPARE(d.estate(u"HelpAcceptable2"), QString());
}

void tst_EstateAmounts::sectionB_data()
{
    // Each entry is split at the colon into rent type and remaining tax. "1:" gives an empty
    // remaining tax and "-1:999" gives rent type -1.
    QTest::addColumn<QStringList>("rows"); // "rentType:remaining"
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("secondNull");
    // Type 0 rows add up under first-hand and type 1 rows under second-hand, with the total taken
    // over both. Without a type 1 row the second-hand field stays null rather than "0", while a
    // type 1 row holding 0 gives "0". Rows with no remaining tax or with type -1 are skipped.
    QTest::newRow("first- and second-hand") << QStringList {u"0:40000000"_s, u"1:10000000"_s} << u"40,000,000"_s
                                            << u"10,000,000"_s << u"50,000,000"_s << false;
    QTest::newRow("only first-hand") << QStringList {u"0:40000000"_s, u"0:-5000000"_s} << u"35,000,000"_s << QString()
                                     << u"35,000,000"_s << true;
    QTest::newRow("rows without remaining tax or rent type are skipped") << QStringList {u"0:40000000"_s, u"1:"_s,
        u"-1:999"_s} << u"40,000,000"_s << QString() << u"40,000,000"_s << true;
    QTest::newRow("a zero remaining tax counts") << QStringList {u"1:0"_s} << QString() << u"0"_s << u"0"_s << false;
}

void tst_EstateAmounts::sectionB()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, total);
    QFETCH(bool, secondNull);
    DeclarationFixture d;
    for (const QString &r : rows) {
        RowSetup setup;
        setup.rentType = r.section(u':', 0, 0).toInt();
        d.addRow(setup);
        // The remaining tax is stored as text and posted row by row.
        d.dm.qOwnerInfo.setValue(u"IRemainingPayableTax", r.section(u':', 1));
        d.dm.qOwnerInfo.post();
    }
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    // The returned Update lists the estate fields written, which must include the total.
    const Table3Chain::Update u = chain.SumRemainingByRentType();
    QCOMPARE(d.estate(u"CRemainingPayableTaxFirstHand"), first);
    QCOMPARE(d.estate(u"CRemainingPayableTaxSecondHand"), second);
    QCOMPARE(d.dm.qEstate.isNull(u"CRemainingPayableTaxSecondHand"), secondNull);
    QCOMPARE(d.estate(u"CRemainingPayableTax"), total);
    QVERIFY(u.estateFields.contains(u"CRemainingPayableTax"_s));
}

QTEST_GUILESS_MAIN(tst_EstateAmounts)
#include "tst_EstateAmounts.moc"
