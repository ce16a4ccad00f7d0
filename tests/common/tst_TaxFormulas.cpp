/*
 * Checks the tax arithmetic on long double values: half-even rounding, the bracketed rent tax and
 * the stepped discount chosen by a ratio. Some rows are ones where the binary value of a decimal
 * factor decides the rounding. The last slot reads the percentage from text, as an edit field
 * would supply it, before passing the ratio on.
 */
#include "common/AmountText.h"
#include "common/TaxFormulas.h"

#include <QtTest>

class tst_TaxFormulas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundHalfEven_data();
    void roundHalfEven();
    void progressiveRentTax_data();
    void progressiveRentTax();
    void rateDiscountByRatio_data();
    void rateDiscountByRatio();
    void discountFromPercentText_data();
    void discountFromPercentText();
};

// Exact halves go to the even neighbour, for negative values too, and other fractions go to the
// nearest integer.
void tst_TaxFormulas::roundHalfEven_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<long double>("rounded");
    QTest::newRow("2.5") << 2.5L << 2.0L;
    QTest::newRow("3.5") << 3.5L << 4.0L;
    QTest::newRow("-2.5") << -2.5L << -2.0L;
    QTest::newRow("-3.5") << -3.5L << -4.0L;
    QTest::newRow("7.5") << 7.5L << 8.0L;
    QTest::newRow("277.5") << 277.5L << 278.0L;
    // Half-even also holds for large values: 500000.5 goes down to the even 500000.
    QTest::newRow("500000.5") << 500000.5L << 500000.0L;
    QTest::newRow("2.4") << 2.4L << 2.0L;
    QTest::newRow("2.6") << 2.6L << 3.0L;
    QTest::newRow("0.5") << 0.5L << 0.0L;
}

void tst_TaxFormulas::roundHalfEven()
{
    QFETCH(long double, value);
    QFETCH(long double, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

// The rows imply 15 percent up to 500 million, 20 percent from there to 1 billion and 25 percent
// above that; for 1.2 billion the tax is 75 million + 100 million + 200 million x 0.25 = 225
// million.
void tst_TaxFormulas::progressiveRentTax_data()
{
    QTest::addColumn<long double>("income");
    QTest::addColumn<long double>("tax");
    // Zero and negative income give no tax.
    QTest::newRow("negative") << -1000.0L << 0.0L;
    QTest::newRow("zero") << 0.0L << 0.0L;
    // 10 x 0.15 (as a double) lies just below 1.5, so the tax is 1, not 2.
    QTest::newRow("ten rials") << 10.0L << 1.0L;
    QTest::newRow("thirty rials") << 30.0L << 4.0L;
    QTest::newRow("first border") << 500000000.0L << 75000000.0L;
    // One rial above the border adds 0.2 of tax, which rounds to zero.
    QTest::newRow("just above first border") << 500000001.0L << 75000000.0L;
    QTest::newRow("second bracket") << 600000000.0L << 95000000.0L;
    QTest::newRow("second border") << 1000000000.0L << 175000000.0L;
    QTest::newRow("third bracket") << 1200000000.0L << 225000000.0L;
    QTest::newRow("900 million") << 900000000.0L << 155000000.0L;
    QTest::newRow("300 million") << 300000000.0L << 45000000.0L;
}

void tst_TaxFormulas::progressiveRentTax()
{
    QFETCH(long double, income);
    QFETCH(long double, tax);
    QCOMPARE(ProgressiveRentTax(income), tax);
}

// The rows imply one percent of the amount for each full tenth of the ratio, capped at five
// percent; for example, 0.4999 counts 4 tenths, and 4 percent of 50 million is 2,000,000.
void tst_TaxFormulas::rateDiscountByRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<long double>("amount");
    QTest::addColumn<long double>("discount");
    QTest::newRow("below 0.1") << 0.0999 << 50000000.0L << 0.0L;
    QTest::newRow("exactly 0.1") << 0.1 << 50000000.0L << 500000.0L;
    QTest::newRow("0.2") << 0.2 << 50000000.0L << 1000000.0L;
    QTest::newRow("0.3") << 0.3 << 50000000.0L << 1500000.0L;
    QTest::newRow("0.4") << 0.4 << 50000000.0L << 2000000.0L;
    QTest::newRow("just below 0.5") << 0.4999 << 50000000.0L << 2000000.0L;
    QTest::newRow("exactly 0.5") << 0.5 << 50000000.0L << 2500000.0L;
    QTest::newRow("above 0.5") << 3.0 << 50000000.0L << 2500000.0L;
    // A negative ratio earns no discount.
    QTest::newRow("negative ratio") << -0.5 << 50000000.0L << 0.0L;
    // 150 x 0.01 lies just above 1.5 (0.01 as a double is above 0.01): rounds to 2.
    QTest::newRow("small amount") << 0.1 << 150.0L << 2.0L;
    // 50 x 0.03 (as a double) lies just below 1.5: rounds to 1.
    QTest::newRow("product below a half") << 0.3 << 50.0L << 1.0L;
}

void tst_TaxFormulas::rateDiscountByRatio()
{
    QFETCH(double, ratio);
    QFETCH(long double, amount);
    QFETCH(long double, discount);
    QCOMPARE(RateDiscountByRatio(ratio, amount), discount);
}

void tst_TaxFormulas::discountFromPercentText_data()
{
    QTest::addColumn<QString>("percent");
    QTest::addColumn<long double>("discount");
    QTest::newRow("10 percent") << QStringLiteral("10") << 500000.0L;
    // Text 9.99 gives a ratio of 0.0999, below the first step, so no discount is given.
    QTest::newRow("9.99 percent") << QStringLiteral("9.99") << 0.0L;
    QTest::newRow("20 percent") << QStringLiteral("20") << 1000000.0L;
    QTest::newRow("50 percent") << QStringLiteral("50") << 2500000.0L;
}

// The percentage is read from its edit text and turned into a double ratio.
void tst_TaxFormulas::discountFromPercentText()
{
    QFETCH(QString, percent);
    QFETCH(long double, discount);
    // CalUnSeparate turns the text into a number; multiplying by 0.01 turns the percent into a
    // ratio, which is narrowed to the double that RateDiscountByRatio takes.
    const double ratio = static_cast<double>(CalUnSeparate(percent) * 0.01L);
    QCOMPARE(RateDiscountByRatio(ratio, 50000000.0L), discount);
}

QTEST_GUILESS_MAIN(tst_TaxFormulas)
#include "tst_TaxFormulas.moc"
