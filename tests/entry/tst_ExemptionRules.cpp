/*
 * Data-driven tests of the screen-free exemption and tax-figure helpers. Each _data slot builds a
 * table of inputs and expected results, and QtTest runs the slot of the same name once per row,
 * fetching the row and comparing the helper's output. The helpers take amounts either as long
 * doubles or as comma-grouped text. Some return an outcome enum, compared as an int, or an
 * optional, checked through has_value or value_or. The slots share no state, so rows and slots may
 * run in any order.
 */
#include "entry/ExemptionRules.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Action = ExemptionTotalOutcome::Action;

class tst_ExemptionRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exemptionTotal_data();
    void exemptionTotal();
    void helpAccepted_data();
    void helpAccepted();
    void declaredIncomeRatio_data();
    void declaredIncomeRatio();
    void formatDecimals_data();
    void formatDecimals();
    void rateDiscountText_data();
    void rateDiscountText();
    void relicLimit_data();
    void relicLimit();
    void exemptionShare_data();
    void exemptionShare();
};

void tst_ExemptionRules::exemptionTotal_data()
{
    QTest::addColumn<QList<double>>("rows");
    QTest::addColumn<QString>("toDate");
    // The outcome enum is stored as an int so the table needs no registered metatype; the slot
    // casts the result to int before comparing.
    QTest::addColumn<int>("action");
    QTest::addColumn<double>("total");
    // Rows 1 to 7 of the exemption table. The two lists differ only in row 4. The expected totals
    // fit row 1 + row 2 + (row 3 − row 4, never below zero) + rows 5 to 7: below gives 10,000,000
    // + (216,000,000 − 16,000,000) = 210,000,000.
    const QList<double> below = {10000000, 0, 216000000, 16000000, 0, 0, 0};
    const QList<double> above = {10000000, 0, 216000000, 250000000, 0, 0, 0};
    QTest::newRow("row 4 below row 3") << below << u"1397/12/29"_s << int(Action::SetTotal) << 210000000.0;
    // Row 4 exceeds row 3 here, so the difference adds nothing and only row 1's 10,000,000
    // remains.
    QTest::newRow("row 4 above row 3") << above << u"1397/12/29"_s << int(Action::SetTotal) << 10000000.0;
    // With rows 3 and 4 at zero the other rows are summed as they are: 1 + 2 + 5 + 6 + 7 = 21.
    QTest::newRow("rows 1, 2, 5, 6, 7 add up")
        << QList<double> {1, 2, 0, 0, 5, 6, 7} << u"1398/06/31"_s << int(Action::SetTotal) << 21.0;
    QTest::newRow("row 3 at the ceiling")
        << QList<double> {0, 0, 216000000, 0, 0, 0, 0} << u"1397/12/29"_s << int(Action::SetTotal) << 216000000.0;
    // One unit above the 216,000,000 that the previous row still accepts: the rule asks to empty
    // row 3 instead of setting a total.
    QTest::newRow("row 3 above the ceiling")
        << QList<double> {0, 0, 216000001, 0, 0, 0, 0} << u"1397/12/29"_s << int(Action::EmptyRow3) << 0.0;
    // A missing period end, a date mask nobody typed into, or a year before the accepted ones all
    // empty both row 3 and the total.
    QTest::newRow("empty period end") << below << QString() << int(Action::EmptyRow3AndTotal) << 0.0;
    QTest::newRow("untouched date mask") << below << u"13  /  /"_s << int(Action::EmptyRow3AndTotal) << 0.0;
    QTest::newRow("year before the accepted ones") << below << u"1396/12/29"_s << int(Action::EmptyRow3AndTotal) << 0.0;
    // A later year leaves the total as it is; the total column is not checked for this action.
    QTest::newRow("year after the accepted ones") << below << u"1399/01/31"_s << int(Action::KeepTotal) << 0.0;
}

void tst_ExemptionRules::exemptionTotal()
{
    QFETCH(QList<double>, rows);
    QFETCH(QString, toDate);
    QFETCH(int, action);
    QFETCH(double, total);
    // The rule takes a fixed array of seven long doubles, so each data row must list at least
    // seven values.
    std::array<long double, 7> r {};
    for (int i = 0; i < 7; ++i)
        r[size_t(i)] = rows[i];
    const ExemptionTotalOutcome out = ExemptionTotalRule(r, toDate);
    QCOMPARE(int(out.action), action);
    // A total is only produced for SetTotal, so the other actions compare the action alone.
    if (out.action == Action::SetTotal)
        QCOMPARE(out.total, static_cast<long double>(total));
}

void tst_ExemptionRules::helpAccepted_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("accepted");
    // Amount times percent: 1,000,000 × 20 ÷ 100 = 200,000, read from comma-grouped text.
    QTest::newRow("20 percent of a million") << u"1,000,000"_s << u"20"_s << true << 200000.0;
    // 555 × 50% = 277.5 and 553 × 50% = 276.5; the expected 278 and 276 show halves rounding to
    // the even whole number.
    QTest::newRow("277.5 rounds to even 278") << u"555"_s << u"50"_s << true << 278.0;
    QTest::newRow("276.5 rounds to even 276") << u"553"_s << u"50"_s << true << 276.0;
    QTest::newRow("decimal percent") << u"1,000"_s << u"12.5"_s << true << 125.0;
    // A missing amount, a missing percent, or a percent that is only a point gives no value at all
    // rather than zero.
    QTest::newRow("no amount") << QString() << u"20"_s << false << 0.0;
    QTest::newRow("no percent") << u"1,000"_s << QString() << false << 0.0;
    QTest::newRow("lone point") << u"1,000"_s << u"."_s << false << 0.0;
}

void tst_ExemptionRules::helpAccepted()
{
    QFETCH(QString, amount);
    QFETCH(QString, percent);
    QFETCH(bool, present);
    QFETCH(double, accepted);
    const auto a = HelpAcceptedAmount(amount, percent);
    QCOMPARE(a.has_value(), present);
    // The accepted amount is only read when the helper returned one.
    if (present)
        QCOMPARE(*a, static_cast<long double>(accepted));
}

void tst_ExemptionRules::declaredIncomeRatio_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("ratio"); // "(keep)" when w3 keeps its text
    // The ratio is the percentage rise from last year to this one: (110,000,000 − 100,000,000) ÷
    // 100,000,000 × 100 = 10, written without decimals when it is whole.
    QTest::newRow("10 percent") << u"100,000,000"_s << u"110,000,000"_s << u"10"_s;
    QTest::newRow("9.99 percent") << u"100,000,000"_s << u"109,990,000"_s << u"9.99"_s;
    // (4 − 3) ÷ 3 × 100 = 33.333… shows as 33.33, and (5 − 3) ÷ 3 × 100 = 66.666… rounds up to
    // 66.67.
    QTest::newRow("a third") << u"3"_s << u"4"_s << u"33.33"_s;
    QTest::newRow("two thirds rounds up") << u"3"_s << u"5"_s << u"66.67"_s;
    // (20,001 − 20,000) ÷ 20,000 × 100 = 0.005, exactly half a hundredth, which rounds away from
    // zero to 0.01.
    QTest::newRow("half a hundredth away from zero") << u"20000"_s << u"20001"_s << u"0.01"_s;
    QTest::newRow("one decimal") << u"8"_s << u"9"_s << u"12.5"_s;
    // No rise, a fall, and a zero last-year income all give "0" rather than a negative or
    // undefined ratio.
    QTest::newRow("no increase") << u"100"_s << u"100"_s << u"0"_s;
    QTest::newRow("decrease") << u"100"_s << u"90"_s << u"0"_s;
    QTest::newRow("no last year income") << u"0"_s << u"90"_s << u"0"_s;
    // When either year's text is empty the helper returns no value, which value_or turns into the
    // "(keep)" marker.
    QTest::newRow("last year empty") << QString() << u"90"_s << u"(keep)"_s;
    QTest::newRow("current year empty") << u"90"_s << QString() << u"(keep)"_s;
}

void tst_ExemptionRules::declaredIncomeRatio()
{
    QFETCH(QString, last);
    QFETCH(QString, current);
    QFETCH(QString, ratio);
    bool typed = false;
    const auto r = CalculateDeclaredIncomeRatio(last, current, &typed);
    QCOMPARE(r.value_or(u"(keep)"_s), ratio);
}

void tst_ExemptionRules::formatDecimals_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");
    // Two decimals at most, with trailing zeros and a bare point dropped, so 10 shows as "10" and
    // 12.5 as "12.5".
    QTest::newRow("whole") << 10.0L << u"10"_s;
    QTest::newRow("zero") << 0.0L << u"0"_s;
    QTest::newRow("one decimal") << 12.5L << u"12.5"_s;
    // Halves round up: 0.125 becomes 0.13 and 0.005 becomes 0.01, while 0.004 falls to 0.
    QTest::newRow("half up") << 0.125L << u"0.13"_s;
    QTest::newRow("small") << 0.004L << u"0"_s;
    QTest::newRow("just half of a hundredth") << 0.005L << u"0.01"_s;
    // Rounding 9.999 to two decimals carries into the whole part and gives "10".
    QTest::newRow("carry") << 9.999L << u"10"_s;
    // A negative half rounds away from zero: −1.255 becomes −1.26.
    QTest::newRow("negative") << -1.255L << u"-1.26"_s;
    QTest::newRow("large") << 123456789.126L << u"123456789.13"_s;
}

void tst_ExemptionRules::formatDecimals()
{
    QFETCH(long double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatDecimals(value, 2), text);
}

void tst_ExemptionRules::rateDiscountText_data()
{
    QTest::addColumn<QString>("taxable");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("discount");
    // An empty taxable income or an empty percent gives empty text; a zero income still gives "0".
    QTest::newRow("no taxable income") << QString() << u"10"_s << QString();
    QTest::newRow("zero taxable income") << u"0"_s << u"10"_s << u"0"_s;
    QTest::newRow("no percent") << u"50,000,000"_s << QString() << QString();
    // The expected figures fit one percent of the taxable income for each whole ten percent: 10
    // gives 1% = 500,000, 50 gives 5% = 2,500,000, 49.99 only 4% = 2,000,000 and 9.99 nothing.
    QTest::newRow("10 percent") << u"50,000,000"_s << u"10"_s << u"500,000"_s;
    QTest::newRow("9.99 percent") << u"50,000,000"_s << u"9.99"_s << u"0"_s;
    QTest::newRow("50 percent") << u"50,000,000"_s << u"50"_s << u"2,500,000"_s;
    QTest::newRow("49.99 percent") << u"50,000,000"_s << u"49.99"_s << u"2,000,000"_s;
}

void tst_ExemptionRules::rateDiscountText()
{
    QFETCH(QString, taxable);
    QFETCH(QString, percent);
    QFETCH(QString, discount);
    QCOMPARE(RateDiscountText(taxable, percent), discount);
}

void tst_ExemptionRules::relicLimit_data()
{
    QTest::addColumn<long double>("tax");
    QTest::addColumn<long double>("relic");
    QTest::addColumn<bool>("exceeds");
    // The limit is half the tax: 1,000,001 ÷ 2 = 500,000.5, so 500,000 is within it and 500,001
    // exceeds it.
    QTest::newRow("500,000 of 1,000,001") << 1000001.0L << 500000.0L << false;
    QTest::newRow("500,001 of 1,000,001") << 1000001.0L << 500001.0L << true;
    // Half of 3 is 1.5, which rounds to the even 2, so a relic exemption of 2 does not exceed it.
    QTest::newRow("half of an odd tax rounds to even") << 3.0L << 2.0L << false;
    // With no tax any positive relic exemption exceeds the limit.
    QTest::newRow("no tax") << 0.0L << 1.0L << true;
}

void tst_ExemptionRules::relicLimit()
{
    QFETCH(long double, tax);
    QFETCH(long double, relic);
    QFETCH(bool, exceeds);
    QCOMPARE(RelicExemptionExceeds(tax, relic), exceeds);
}

void tst_ExemptionRules::exemptionShare_data()
{
    QTest::addColumn<QString>("table1Row");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("shareTotal");
    QTest::addColumn<int>("check");
    using C = ExemptionShareCheck;
    // A share on a row whose table 1 figure is empty is refused even when the share is zero; only
    // an empty share is allowed there.
    QTest::newRow("share without its table 1 row") << QString() << u"1,000"_s << u"1,000"_s << int(C::Table1RowEmpty);
    QTest::newRow("share zero without its table 1 row") << QString() << u"0"_s << u"0"_s << int(C::Table1RowEmpty);
    QTest::newRow("empty share, empty row") << QString() << QString() << QString() << int(C::Ok);
    // The share of this row is empty, but other rows' shares already exceed table 1.
    QTest::newRow("empty share, others exceed") << QString() << QString() << u"5"_s << int(C::ExceedsTable1);
    // Equal totals pass; 10,000,001 against 10,000,000 is over by one and fails.
    QTest::newRow("total equals table 1") << u"10,000,000"_s << u"4,000,000"_s << u"10,000,000"_s << int(C::Ok);
    QTest::newRow("total one rial above")
        << u"10,000,000"_s << u"4,000,001"_s << u"10,000,001"_s << int(C::ExceedsTable1);
    // A table 1 row of zero is not empty, so any positive total exceeds it.
    QTest::newRow("table 1 row zero") << u"0"_s << u"1"_s << u"1"_s << int(C::ExceedsTable1);
    // A negative total stays below the table 1 row and passes.
    QTest::newRow("negative share") << u"10"_s << u"-5"_s << u"-5"_s << int(C::Ok);
}

void tst_ExemptionRules::exemptionShare()
{
    QFETCH(QString, table1Row);
    QFETCH(QString, share);
    QFETCH(QString, shareTotal);
    QFETCH(int, check);
    QCOMPARE(int(CheckExemptionShare(table1Row, share, shareTotal)), check);
}

// GUI-less main: these helpers need no widgets, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(tst_ExemptionRules)
#include "tst_ExemptionRules.moc"
