/*
 * Checks Table3Chain, which computes the table 3 lines of the current owner row of a TdmTaxreturn
 * and writes each line to the row, to its sum field and to a declaration total. Each test builds
 * rows with DeclarationFixture, rebuilds the working copy, moves to a 1-based row and shows it in
 * a chain made on d.dm before typing. Inputs go through setInput as "letter:text" pairs, and
 * expectations are compared with chain.text, which groups digits with commas. Several tests also
 * read the Update a call returns: its changed lines, cursor, estate fields and flags.
 */
#include "DeclarationFixture.h"

#include "data/DeclarationLayouts.h"
#include "entry/Table3Chain.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using L = Table3Line;

// Inputs and expectations are written "letter:text" with the letters of the paper form.
class tst_Table3Chain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineTableMatchesLayouts();
    void singleRow_data();
    void singleRow();
    void nothingTypedLeavesEverythingEmpty();
    void storesRowAmountsAndTotals();
    void showingRowKeepsStoredAmounts();
    void updateReportsChangedLines();
    void refusedInputKeepsText();
    void relicLimit_data();
    void relicLimit();
    void questionsOfTheRow();
    void duplicateRowKeepsOnlyDeposit();
    void over3UnitClearedRecomputesAreaExemption();
    void areaExemptionFollowsOtherRows();
    void savedRowTakesShownChoices_data();
    void savedRowTakesShownChoices();
    void rowChosenElsewhereIsShownFirst_data();
    void rowChosenElsewhereIsShownFirst();
};

namespace {

// An unknown letter stops the whole run with qFatal, so a mistyped letter in the data cannot pass
// unnoticed.
Table3Line lineOf(const QString &letter)
{
    const auto line = table3LineByLetter(letter);
    if (!line)
        qFatal("unknown line %s", qPrintable(letter));
    return *line;
}

// Splits each input at its first colon into letter and text and types them in the given order, so
// later inputs see what earlier ones computed; an empty text, as in "z1:", empties the line.
void typeInto(Table3Chain &chain, const QStringList &inputs)
{
    for (const QString &input : inputs) {
        const qsizetype colon = input.indexOf(u':');
        chain.setInput(lineOf(input.left(colon)), input.mid(colon + 1));
    }
}

// All lines in table order as letter=text, for failure messages.
QString describe(const Table3Chain &chain)
{
    QStringList parts;
    for (int i = 0; i < Table3LineCount; ++i)
        parts << table3LineInfo(table3LineAt(i)).letter.toString() + u'=' + chain.text(table3LineAt(i));
    return parts.join(u' ');
}

} // namespace

// Cross-checks the line table with the data layouts: index round trip, row field, and for every
// line but the increase percent a sum field, an estate total and an aggregate over that sum field,
// plus lookup back from the edit name and the field.
void tst_Table3Chain::lineTableMatchesLayouts()
{
    TdmTaxreturn dm;
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
        QCOMPARE(table3Index(info.line), i);
        QVERIFY2(dm.qOwnerInfo.fieldIndex(info.field) >= 0, qPrintable(info.field.toString()));
        if (info.line == L::IInCreasePercent) {
            QVERIFY(info.totalField.isEmpty());
            continue;
        }
        QVERIFY2(dm.qOwnerInfo.fieldIndex(info.sumField) >= 0, qPrintable(info.sumField.toString()));
        QVERIFY2(dm.qEstate.fieldIndex(info.totalField) >= 0, qPrintable(info.totalField.toString()));
        bool found = false;
        // Every aggregate carrying the line's name must sum the line's sum field, and at least one
        // must exist.
        for (int a = 0; a < dm.qOwnerInfo.aggregateCount(); ++a) {
            if (dm.qOwnerInfo.aggregateDef(a).name == info.aggregate) {
                QCOMPARE(dm.qOwnerInfo.aggregateDef(a).field, info.sumField.toString());
                found = true;
            }
        }
        QVERIFY2(found, qPrintable(info.aggregate.toString()));
        QCOMPARE(*table3LineByEdit(info.editName), info.line);
        QCOMPARE(*table3LineByField(info.field), info.line);
    }
}

// rentType 0 is first-hand, 1 second-hand, -1 none; use feeds both user and use type. Only the
// listed lines are checked, and "letter:" expects an empty text. On first-hand rows q is a quarter
// of p rounded half to even (10 gives 2, 30 gives 8), u is p - q + r - t (1,200,000,000 -
// 300,000,000 = 900,000,000), z1 is v - x - y and z3 is z1 - z2.
void tst_Table3Chain::singleRow_data()
{
    QTest::addColumn<int>("rentType");
    QTest::addColumn<int>("use");
    QTest::addColumn<qint64>("city");
    QTest::addColumn<double>("area");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("expected");

    const int firstHand = 0, secondHand = 1, residential = 0, commercial = 1;
    QTest::newRow("first-hand commercial, rent 1,200,000,000")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"c:1200000000"_s}
        << QStringList {u"c:1,200,000,000"_s, u"f:1,200,000,000"_s, u"j:"_s, u"k:"_s, u"m:"_s, u"n:1,200,000,000"_s,
               u"p:1,200,000,000"_s, u"q:300,000,000"_s, u"t:"_s, u"u:900,000,000"_s, u"v:155,000,000"_s, u"w3:0"_s,
               u"x:0"_s, u"z1:155,000,000"_s, u"z3:155,000,000"_s, u"h:"_s};
    // An o above n leaves p at 0 rather than negative, and every later line follows from that 0.
    QTest::newRow("same row with article 55 rent above the income")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"c:1200000000"_s, u"o:1300000000"_s}
        << QStringList {u"n:1,200,000,000"_s, u"o:1,300,000,000"_s, u"p:0"_s, u"q:0"_s, u"u:0"_s, u"v:0"_s, u"x:0"_s,
               u"z1:0"_s, u"z3:0"_s};
    // Second-hand rows take h = f - g (500,000,000 - 200,000,000) as u and leave m to q empty; h
    // never goes below 0.
    QTest::newRow("second-hand row") << secondHand << commercial << qint64(82) << 100.0
                                     << QStringList {u"c:500000000"_s, u"g:200000000"_s}
                                     << QStringList {u"f:500,000,000"_s, u"h:300,000,000"_s, u"m:"_s, u"n:"_s, u"p:"_s,
                                            u"q:"_s, u"u:300,000,000"_s, u"v:45,000,000"_s};
    QTest::newRow("second-hand paying more than it receives")
        << secondHand << commercial << qint64(82) << 100.0 << QStringList {u"c:500000000"_s, u"g:600000000"_s}
        << QStringList {u"h:0"_s, u"u:0"_s, u"v:0"_s};
    QTest::newRow("allowance of 10 rials rounds 2.5 to even")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"c:10"_s}
        << QStringList {u"p:10"_s, u"q:2"_s, u"u:8"_s, u"v:1"_s};
    QTest::newRow("allowance of 30 rials rounds 7.5 to even")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"c:30"_s}
        << QStringList {u"p:30"_s, u"q:8"_s, u"u:22"_s, u"v:3"_s};
    QTest::newRow("all rent kinds add up")
        << firstHand << commercial << qint64(82) << 100.0
        << QStringList {u"b:1000"_s, u"c:2000"_s, u"d:3000"_s, u"e:4000"_s} << QStringList {u"f:10,000"_s};
    QTest::newRow("tenant's improvements are added")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"c:1000000"_s, u"r:500000"_s}
        << QStringList {u"q:250,000"_s, u"u:1,250,000"_s};
    QTest::newRow("remaining payable tax negative")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"z1:100000"_s, u"z2:150000"_s}
        << QStringList {u"z3:-50,000"_s};
    QTest::newRow("remaining payable tax empty when both are empty")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"z1:100000"_s, u"z1:"_s}
        << QStringList {u"z1:"_s, u"z2:"_s, u"z3:"_s};
    // t is s1 plus what s3 exceeds s4 by: 10,000,000 + 216,000,000 - 16,000,000 = 210,000,000;
    // with s4 above s3 only s1 counts, and an s3 above 216,000,000 is emptied.
    QTest::newRow("shares total with row 4 below row 3")
        << firstHand << commercial << qint64(82) << 100.0
        << QStringList {u"s1:10000000"_s, u"s3:216000000"_s, u"s4:16000000"_s} << QStringList {u"t:210,000,000"_s};
    QTest::newRow("shares total with row 4 above row 3")
        << firstHand << commercial << qint64(82) << 100.0
        << QStringList {u"s1:10000000"_s, u"s3:216000000"_s, u"s4:250000000"_s} << QStringList {u"t:10,000,000"_s};
    QTest::newRow("share of row 3 above 216 million is emptied")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"s1:10000000"_s, u"s3:216000001"_s}
        << QStringList {u"s3:"_s, u"t:10,000,000"_s};
    QTest::newRow("exemptions lower the taxable income")
        << firstHand << commercial << qint64(82) << 100.0 << QStringList {u"c:1200000000"_s, u"s1:100000000"_s}
        << QStringList {u"t:100,000,000"_s, u"u:800,000,000"_s, u"v:135,000,000"_s};
    // 66,666,667 less its rounded quarter gives u 50,000,000; w2 10 percent above w1 gives x
    // 500,000 and z1 = 7,500,000 - 500,000, while 9.99 percent gives no discount.
    QTest::newRow("increase of 10 percent gives the discount")
        << firstHand << commercial << qint64(82) << 100.0
        << QStringList {u"c:66666667"_s, u"w1:100000000"_s, u"w2:110000000"_s}
        << QStringList {u"u:50,000,000"_s, u"w3:10"_s, u"v:7,500,000"_s, u"x:500,000"_s, u"z1:7,000,000"_s};
    QTest::newRow("increase of 9.99 percent gives none")
        << firstHand << commercial << qint64(82) << 100.0
        << QStringList {u"c:66666667"_s, u"w1:100000000"_s, u"w2:109990000"_s}
        << QStringList {u"u:50,000,000"_s, u"w3:9.99"_s, u"x:0"_s, u"z1:7,500,000"_s};
    QTest::newRow("heritage exemption lowers the tax due")
        << firstHand << commercial << qint64(82) << 100.0
        << QStringList {u"c:1200000000"_s, u"y:50000000"_s, u"z2:100000000"_s}
        << QStringList {u"z1:105,000,000"_s, u"z3:5,000,000"_s};
    // In Tehran (city 82) a 100 m2 residential row puts its whole rent into j, so m equals it and
    // n is 0; outside Tehran k is used instead, and l replaces both, giving n = 100,000,000 -
    // 5,000,000.
    QTest::newRow("Tehran residential row of 100 m2 is exempt")
        << firstHand << residential << qint64(82) << 100.0 << QStringList {u"c:100000000"_s}
        << QStringList {u"j:100,000,000"_s, u"k:"_s, u"m:100,000,000"_s, u"n:0"_s, u"u:0"_s, u"v:0"_s};
    QTest::newRow("residential row of 250 m2 outside Tehran")
        << firstHand << residential << qint64(6) << 250.0 << QStringList {u"c:100000000"_s}
        << QStringList {
               u"j:"_s, u"k:80,000,000"_s, u"m:80,000,000"_s, u"n:20,000,000"_s, u"q:5,000,000"_s, u"u:15,000,000"_s};
    QTest::newRow("residential row of 180 m2 outside Tehran")
        << firstHand << residential << qint64(6) << 180.0 << QStringList {u"c:100000000"_s}
        << QStringList {u"k:100,000,000"_s, u"n:0"_s};
    QTest::newRow("over-three-units exemption replaces the area exemption")
        << firstHand << residential << qint64(82) << 60.0 << QStringList {u"c:100000000"_s, u"l:5000000"_s}
        << QStringList {u"j:"_s, u"k:"_s, u"l:5,000,000"_s, u"m:5,000,000"_s, u"n:95,000,000"_s};
    // With no rent type only the rent total f is computed.
    QTest::newRow("no rent type leaves the rent-type lines alone")
        << -1 << commercial << qint64(82) << 100.0 << QStringList {u"c:1000"_s}
        << QStringList {u"f:1,000"_s, u"h:"_s, u"m:"_s, u"n:"_s, u"p:"_s, u"q:"_s, u"u:"_s};
}

// After checking the listed lines, checks that every non-empty line except the increase percent is
// stored: plain in its row field (not compared for the two area exemptions), as a number in its
// sum field, and grouped in the declaration total, which with one row is that row's own line.
void tst_Table3Chain::singleRow()
{
    QFETCH(int, rentType);
    QFETCH(int, use);
    QFETCH(qint64, city);
    QFETCH(double, area);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, expected);

    DeclarationFixture d;
    RowSetup setup;
    setup.rentType = rentType;
    setup.userType = use;
    setup.useType = use;
    setup.city = city;
    setup.area = area;
    d.addRow(setup);
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    typeInto(chain, inputs);

    for (const QString &e : expected) {
        const qsizetype colon = e.indexOf(u':');
        const Table3Line line = lineOf(e.left(colon));
        QVERIFY2(chain.text(line) == e.mid(colon + 1),
            qPrintable(e.left(colon) + u" is \""_s + chain.text(line) + u"\"; "_s + describe(chain)));
    }
    // Every line's text is in its row field (plain) and in the declaration total (one row).
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
        const QString shownText = chain.text(info.line);
        if (info.line == L::IInCreasePercent || shownText.isEmpty())
            continue;
        const QString plain = QString(shownText).remove(u',');
        if (info.line != L::IRentExemption150m && info.line != L::IRentExemption300m)
            QCOMPARE(d.row(info.field), plain);
        QCOMPARE(d.dm.qOwnerInfo.asFloat(info.sumField), plain.toDouble());
        QCOMPARE(d.estate(info.totalField), shownText);
    }
}

// A default row with nothing typed, run through the rent total and a full recompute, leaves every
// line, every total and section B empty; only the increase percent shows 0, and AmountTyped stays
// false.
void tst_Table3Chain::nothingTypedLeavesEverythingEmpty()
{
    DeclarationFixture d;
    d.addRow({});
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    // The control state of a row ends by running the rent total, which reaches every line.
    chain.rerun(L::IRentPriceSum);
    chain.recomputeRow();
    QVERIFY(!chain.state().AmountTyped);
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
        if (info.line == L::IInCreasePercent) {
            QCOMPARE(chain.text(info.line), u"0"_s);
            continue;
        }
        QVERIFY2(chain.text(info.line).isEmpty(), qPrintable(describe(chain)));
        QVERIFY2(d.estate(info.totalField).isEmpty(), qPrintable(info.totalField.toString()));
    }
    for (QStringView f : {u"CTaxableIncome", u"CTax", u"CPaidTax"})
        QVERIFY(d.estate(f).isEmpty());
}

// Two commercial rows with rents of 1,200,000,000 and 400,000,000: each stores plain amounts, the
// totals add them (u 900,000,000 + 300,000,000, v 155,000,000 + 45,000,000), and z2's 1,000 comes
// off the remaining tax as 199,999,000. CPaidTax stays empty until z2 is typed.
void tst_Table3Chain::storesRowAmountsAndTotals()
{
    DeclarationFixture d;
    RowSetup commercial;
    commercial.userType = commercial.useType = 1;
    d.addRow(commercial);
    d.addRow(commercial);
    d.rebuildWorkingCopy();
    Table3Chain chain(d.dm);

    d.goToRow(1);
    chain.showRow();
    chain.setInput(L::IRentPriceInPeriod, u"1200000000"_s);
    QCOMPARE(d.row(u"IRentPriceInPeriod"), u"1200000000"_s);
    QCOMPARE(d.dm.qOwnerInfo.asFloat(u"SumIRentPriceInPeriod"), 1200000000.0);
    QCOMPARE(d.row(u"ITax"), u"155000000"_s);

    d.goToRow(2);
    // Row 2 starts with no text, so nothing of row 1 is left on the lines.
    chain.showRow();
    QCOMPARE(chain.text(L::IRentPriceInPeriod), QString());
    chain.setInput(L::IRentPriceInPeriod, u"400000000"_s);
    QCOMPARE(chain.text(L::ITaxableIncome), u"300,000,000"_s);
    QCOMPARE(d.estate(u"CPaidTax"), QString());
    chain.setInput(L::IPaidTax, u"1000"_s);

    QCOMPARE(d.estate(u"IRentPriceInPeriodS"), u"1,600,000,000"_s);
    QCOMPARE(d.estate(u"ITaxableIncomeS"), u"1,200,000,000"_s);
    QCOMPARE(d.estate(u"ITaxS"), u"200,000,000"_s);
    QCOMPARE(d.estate(u"IRemainingPayableTaxS"), u"199,999,000"_s);
    // Section B holds the totals of u, v and z2.
    QCOMPARE(d.estate(u"CTaxableIncome"), u"1,200,000,000"_s);
    QCOMPARE(d.estate(u"CTax"), u"200,000,000"_s);
    QCOMPARE(d.estate(u"CPaidTax"), u"1,000"_s);
    // The working copy follows the rent of each row.
    const int rent = d.dm.qTempOwnerInfo.field(u"SumIRentPriceSum");
    QCOMPARE(d.dm.qTempOwnerInfo.records()[0][rent].toDouble(), 1200000000.0);
    QCOMPARE(d.dm.qTempOwnerInfo.records()[1][rent].toDouble(), 400000000.0);
    QVERIFY(chain.workingCopyDirty());
}

// With amounts typed into both rows, showing a row, leaving for the other and coming back keeps
// its record and the tax totals as they were.
void tst_Table3Chain::showingRowKeepsStoredAmounts()
{
    DeclarationFixture d;
    d.addRow({});
    RowSetup second;
    second.rentType = 1;
    d.addRow(second);
    d.rebuildWorkingCopy();
    Table3Chain chain(d.dm);
    d.goToRow(1);
    chain.showRow();
    typeInto(chain, {u"a:5000000"_s, u"c:90000000"_s, u"i:1000000"_s, u"s1:2000000"_s, u"w1:10"_s, u"z2:7"_s});
    d.goToRow(2);
    chain.showRow();
    typeInto(chain, {u"c:50000000"_s, u"g:10000000"_s});

    for (int recNo : {1, 2}) {
        d.goToRow(recNo);
        chain.showRow();
        // records() is 0-based while row numbers start at 1.
        const RecordValues before = d.dm.qOwnerInfo.records()[size_t(recNo - 1)];
        const QString totals = d.estate(u"ITaxS") + d.estate(u"IRemainingPayableTaxS");
        // 3 - recNo is the other of the two rows.
        d.goToRow(3 - recNo);
        chain.showRow();
        d.goToRow(recNo);
        chain.showRow();
        QCOMPARE(d.dm.qOwnerInfo.records()[size_t(recNo - 1)], before);
        QCOMPARE(d.estate(u"ITaxS") + d.estate(u"IRemainingPayableTaxS"), totals);
    }
}

// Typing into c reports c itself, every line that follows from it down to the remaining tax, the
// affected estate totals and the relic check, but not the deposit line.
void tst_Table3Chain::updateReportsChangedLines()
{
    DeclarationFixture d;
    RowSetup commercial;
    commercial.userType = commercial.useType = 1;
    d.addRow(commercial);
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    const Table3Chain::Update u = chain.setInput(L::IRentPriceInPeriod, u"1234"_s);
    // The edited line is reported because it now shows "1,234" rather than what was typed.
    QVERIFY(u.contains(L::IRentPriceInPeriod));
    // 5 is the end of "1,234": four digits and one comma.
    QCOMPARE(u.cursor, 5);
    for (L line : {L::IRentPriceSum, L::IIncomeRentNpure, L::IPureIncome, L::ICostReceiptRentM53, L::ITaxableIncome,
             L::ITax, L::IPayableTax, L::IRemainingPayableTax})
        QVERIFY2(u.contains(line), qPrintable(table3LineInfo(line).letter.toString()));
    QVERIFY(!u.contains(L::IMortgagePrice));
    QVERIFY(u.estateFields.contains(u"IRentPriceInPeriodS"_s));
    QVERIFY(u.estateFields.contains(u"ITaxS"_s));
    QVERIFY(u.relicChecked);

    // Typing the same text again is no change; typing a digit is one.
    QVERIFY(chain.setInput(L::IRentPriceInPeriod, u"1,234"_s).changed.isEmpty());
    // The grouped text with one more digit is read as 12345 and shown regrouped.
    const Table3Chain::Update plain = chain.setInput(L::IRentPriceInPeriod, u"1,2345"_s);
    QVERIFY(plain.contains(L::IRentPriceInPeriod));
    QCOMPARE(chain.text(L::IRentPriceInPeriod), u"12,345"_s);
}

// An 18-digit amount is taken and shown grouped; one digit more is refused, the Update still names
// the line so the edit can be reset, and both the text and the row field keep the 18-digit value.
void tst_Table3Chain::refusedInputKeepsText()
{
    DeclarationFixture d;
    d.addRow({});
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    chain.setInput(L::IRentPriceInPeriod, u"999,999,999,999,999,999"_s);
    QCOMPARE(chain.text(L::IRentPriceInPeriod), u"999,999,999,999,999,999"_s);
    const Table3Chain::Update u = chain.setInput(L::IRentPriceInPeriod, u"999,999,999,999,999,9990"_s);
    QVERIFY(u.refused);
    QVERIFY(u.contains(L::IRentPriceInPeriod)); // the edit must go back to the kept text
    QCOMPARE(chain.text(L::IRentPriceInPeriod), u"999,999,999,999,999,999"_s);
    QCOMPARE(d.row(u"IRentPriceInPeriod"), u"999999999999999999"_s);
}

// The relic exemption may be at most half the tax: half of 1,000,001 is 500,000.5, and 500,000
// passes while 500,001 is an error; an empty relic is never one.
void tst_Table3Chain::relicLimit_data()
{
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("relic");
    QTest::addColumn<bool>("error");
    QTest::newRow("half of 1,000,001 rounds to 500,000") << u"1000001"_s << u"500000"_s << false;
    QTest::newRow("one rial above the limit") << u"1000001"_s << u"500001"_s << true;
    QTest::newRow("exactly half") << u"1000000"_s << u"500000"_s << false;
    QTest::newRow("none") << u"1000000"_s << QString() << false;
}

// An oversized relic typed before any tax sets the error; typing the tax and then the relic both
// rerun the check, and the flag ends as the data says, so a passing check clears it.
void tst_Table3Chain::relicLimit()
{
    QFETCH(QString, tax);
    QFETCH(QString, relic);
    QFETCH(bool, error);
    DeclarationFixture d;
    d.addRow({});
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    chain.setInput(L::IExemptionNationalRelic, u"999999999"_s);
    QVERIFY(chain.state().RelicExemptionError);
    const Table3Chain::Update v = chain.setInput(L::ITax, tax);
    QVERIFY(v.relicChecked);
    const Table3Chain::Update y = chain.setInput(L::IExemptionNationalRelic, relic);
    QVERIFY(y.relicChecked);
    QCOMPARE(chain.state().RelicExemptionError, error);
}

// c of 66,666,667 gives u 50,000,000, and incomes of 100,000,000 and 110,000,000 give 10 percent
// and a discount of 500,000; after the answers change, 100,000,000 and 150,000,000 give 50 percent
// and 2,500,000.
void tst_Table3Chain::questionsOfTheRow()
{
    DeclarationFixture d;
    RowSetup commercial;
    commercial.userType = commercial.useType = 1;
    d.addRow(commercial);
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    typeInto(chain, {u"c:66666667"_s, u"w1:100000000"_s, u"w2:110000000"_s});
    QCOMPARE(chain.text(L::IDiscountInTaxM131), u"500,000"_s);
    QCOMPARE(d.row(u"IInCreasePercent"), u"10"_s);

    // One question answered "no": the incomes go, the ratio is 0, so is the discount.
    chain.Controlcmb(1, 0, false);
    QCOMPARE(chain.text(L::ILastYearIncome), QString());
    QCOMPARE(chain.text(L::ICurrentYearIncome), QString());
    QCOMPARE(chain.text(L::IInCreasePercent), u"0"_s);
    QCOMPARE(chain.text(L::IDiscountInTaxM131), u"0"_s);
    QCOMPARE(d.estate(u"LastYearIncome"), u"0"_s);

    // Both "yes" again: the incomes are typed anew and the ratio follows them.
    chain.Controlcmb(1, 1, true);
    QCOMPARE(chain.text(L::IInCreasePercent), u"0"_s);
    typeInto(chain, {u"w1:100000000"_s, u"w2:150000000"_s});
    QCOMPARE(chain.text(L::IInCreasePercent), u"50"_s);
    QCOMPARE(chain.text(L::IDiscountInTaxM131), u"2,500,000"_s);
}

// emptyDuplicateRowAmounts keeps the deposit and brings every line from IIncomeOfMortgage on to
// empty or 0, the increase percent to 0 and the estate's rent total to 0, while the deposit total
// stays; the area exemption lines are left out of the check.
void tst_Table3Chain::duplicateRowKeepsOnlyDeposit()
{
    DeclarationFixture d;
    d.addRow({});
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    typeInto(chain, {u"a:5000000"_s, u"c:90000000"_s, u"z2:1000"_s});
    chain.emptyDuplicateRowAmounts();
    QCOMPARE(chain.text(L::IMortgagePrice), u"5,000,000"_s);
    for (int i = table3Index(L::IIncomeOfMortgage); i < Table3LineCount; ++i) {
        const Table3Line line = table3LineAt(i);
        if (line == L::IInCreasePercent)
            QCOMPARE(chain.text(line), u"0"_s);
        else if (line != L::IRentExemption150m && line != L::IRentExemption300m)
            QVERIFY2(chain.text(line).isEmpty() || chain.text(line) == u"0"_s, qPrintable(describe(chain)));
    }
    QCOMPARE(d.estate(u"IRentPriceInPeriodS"), u"0"_s);
    QCOMPARE(d.estate(u"IMortgagePriceS"), u"5,000,000"_s);
}

// A 60 m2 Tehran row with l typed has no j; clearing l sets rowRulesDue and brings j back as the
// whole rent of 100,000,000, with m following, both reported as changed.
void tst_Table3Chain::over3UnitClearedRecomputesAreaExemption()
{
    DeclarationFixture d;
    RowSetup small;
    small.area = 60;
    d.addRow(small);
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    typeInto(chain, {u"c:100000000"_s, u"l:5000000"_s});
    QCOMPARE(chain.text(L::IRentExemption150m), QString());
    const Table3Chain::Update u = chain.setInput(L::IRentExemptionOver3Unit, QString());
    // The row's own rules are the form's: the update says they are due again.
    QVERIFY(u.rowRulesDue);
    QCOMPARE(chain.text(L::IRentExemption150m), u"100,000,000"_s);
    QCOMPARE(chain.text(L::IDiscountSum), u"100,000,000"_s);
    QVERIFY(u.contains(L::IRentExemption150m));
    QVERIFY(u.contains(L::IDiscountSum));
}

// Two Tehran residential rows share the 150 m2: row 1 with 100 m2 at priority 1, row 2 with 80 m2
// at priority 2.
void tst_Table3Chain::areaExemptionFollowsOtherRows()
{
    DeclarationFixture d;
    RowSetup a;
    a.area = 100;
    a.priority = 1;
    RowSetup b;
    b.area = 80;
    b.priority = 2;
    d.addRow(a);
    d.addRow(b);
    d.rebuildWorkingCopy();
    Table3Chain chain(d.dm);
    d.goToRow(2);
    chain.showRow();
    // Row 2's 80 m2 get only the 50 m2 row 1 leaves, so 50,000,000 of its 80,000,000 is exempt.
    chain.setInput(L::IRentPriceInPeriod, u"80000000"_s);
    // The first row has no rent yet but its 100 m2 still come first.
    QCOMPARE(chain.text(L::IRentExemption150m), u"50,000,000"_s);
    d.goToRow(1);
    chain.showRow();
    chain.setInput(L::IRentPriceInPeriod, u"30000000"_s);
    // Row 1's 100 m2 are fully covered, so all of its 30,000,000 is exempt.
    QCOMPARE(chain.text(L::IRentExemption150m), u"30,000,000"_s);
    // A higher priority row that leaves the allocation gives its metres back.
    chain.setRentType(1);
    d.dm.qOwnerInfo.edit();
    d.dm.qOwnerInfo.setValue(u"IRentType", 1);
    // The new rent type is saved into the working copy before MoafiatM53Calculate shares the
    // metres again; row 2 then gets all its 80 m2 and its whole 80,000,000.
    procSaveTempFile(d.dm.qOwnerInfo, d.dm.qTempOwnerInfo);
    chain.MoafiatM53Calculate();
    d.goToRow(2);
    chain.showRow();
    QCOMPARE(chain.text(L::IRentExemption150m), u"80,000,000"_s);
}

void tst_Table3Chain::savedRowTakesShownChoices_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("declaration open for changes") << true;
    QTest::newRow("sent or not read") << false;
}

// A choice the screen shows but the row does not hold yet goes with the row whenever the chain
// saves it, into the row and its working copy; a declaration that is not to be written keeps
// its row as it was.
void tst_Table3Chain::savedRowTakesShownChoices()
{
    QFETCH(bool, writable);
    DeclarationFixture d;
    d.addRow(RowSetup {});
    d.rebuildWorkingCopy();
    d.goToRow(1);
    Table3Chain chain(d.dm);
    chain.showRow();
    // The shown city 83 differs from the row's 82; the flag says whether the declaration may be
    // written.
    chain.setShownRow({writable, {{u"OwnerCityCode"_s, 83}}});
    // The rent total shares out the area exemptions, which saves the row.
    chain.setInput(L::IRentPriceInPeriod, u"80000000"_s);
    // Without writing, the row keeps 82, the city it was built with.
    const int expected = writable ? 83 : 82;
    QCOMPARE(d.dm.qOwnerInfo.asInteger(u"OwnerCityCode"), expected);
    d.dm.qTempOwnerInfo.first();
    QCOMPARE(d.dm.qTempOwnerInfo.asInteger(u"OwnerCityCode"), expected);
}

void tst_Table3Chain::rowChosenElsewhereIsShownFirst_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("rent total run again") << u"rerun f"_s;
    QTest::newRow("line typed") << u"z2"_s;
    QTest::newRow("area exemptions") << u"area"_s;
    QTest::newRow("questions") << u"questions"_s;
}

// The cursor of the rows moved without table 3 showing the row (a row chosen in table 2):
// whatever runs next works on that row's own amounts, never on the lines of the row before.
void tst_Table3Chain::rowChosenElsewhereIsShownFirst()
{
    QFETCH(QString, operation);
    DeclarationFixture d;
    RowSetup commercial;
    commercial.userType = commercial.useType = 1;
    d.addRow(commercial);
    d.addRow(commercial);
    d.rebuildWorkingCopy();
    Table3Chain chain(d.dm);
    // Row 2 gets 40,000,000 and row 1 gets 100,000,000; row 1 is shown last, so the chain's lines
    // hold row 1 when the cursor moves.
    d.goToRow(2);
    chain.showRow();
    typeInto(chain, {u"c:40000000"_s});
    d.goToRow(1);
    chain.showRow();
    typeInto(chain, {u"c:100000000"_s});
    const RecordValues second = d.dm.qOwnerInfo.records()[1];

    // Only the cursor moves, with no showRow, so each operation must show row 2 itself first.
    d.goToRow(2);
    Table3Chain::Update u;
    if (operation == u"rerun f"_s)
        u = chain.rerun(L::IRentPriceSum);
    else if (operation == u"z2"_s)
        u = chain.setInput(L::IPaidTax, u"1000"_s);
    else if (operation == u"area"_s)
        u = chain.MoafiatM53Calculate();
    else
        u = chain.Controlcmb(-1, -1, false);
    QCOMPARE(chain.text(L::IRentPriceInPeriod), u"40,000,000"_s);
    QCOMPARE(chain.text(L::IRentPriceSum), u"40,000,000"_s);
    // c is reported because its shown text changed from row 1's to row 2's.
    QVERIFY(u.contains(L::IRentPriceInPeriod));
    QCOMPARE(chain.rowNumber(), 2);
    QCOMPARE(d.row(u"IRentPriceSum"), u"40000000"_s);
    // Only typing z2 writes into row 2; the other operations leave its record as it was.
    if (operation != u"z2"_s)
        QCOMPARE(d.dm.qOwnerInfo.records()[1], second);
    d.goToRow(1);
    QCOMPARE(d.row(u"IRentPriceSum"), u"100000000"_s);
    // Row 1 keeps its own rent, and the total still adds both rows.
    QCOMPARE(d.estate(u"IRentPriceSumS"), u"140,000,000"_s);
}

QTEST_GUILESS_MAIN(tst_Table3Chain)
#include "tst_Table3Chain.moc"
