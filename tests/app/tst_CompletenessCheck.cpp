/*
 * Exercises CompletenessCheck::procControl on declarations that CompleteDeclaration::fill builds
 * complete, each then spoiled in one place. The data-driven cases each hold a row count, a Spoil
 * function, a flag that asks for the totals to be recomputed after spoiling, and the exact
 * numbered lines expected. Expected texts are assembled from the same CompletenessTexts pieces the
 * check uses, so the tests pin down the wording's structure and not its letters. Other cases check
 * the located items (page, row, field) behind each line, the share limits, and that every text can
 * be encoded in code page 1256.
 */
#include "app/CompletenessCheck.h"
#include "app/CompletenessTexts.h"
#include "common/Cp1256.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/TestEnvironment.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
namespace T = CompletenessTexts;
namespace CD = CompleteDeclaration;

using Spoil = std::function<void(TdmTaxreturn &)>;
// Registering the std::function type lets QTest data columns carry a spoiling step per case.
Q_DECLARE_METATYPE(Spoil)

namespace {

// Joins views into one string without building temporary QStrings for each piece.
QString cat(std::initializer_list<QStringView> pieces)
{
    QString s;
    for (QStringView p : pieces)
        s.append(p);
    return s;
}

// The key a property row is reported under: its postal code, the separator, then its tenant code,
// as CompleteDeclaration generated them for that row.
QString key(int row)
{
    return cat({CD::postalCode(row), T::RowKeySeparator, CD::tenantCode(row)});
}
QString forRow(QStringView text, int row = 0)
{
    return cat({text, T::RowFor, key(row)});
}
// Message for a column total that does not match its rows; position indexes TotalColumns directly.
QString column(int position)
{
    return cat({T::ColumnPrefix, T::TotalColumns[position].name, T::ColumnMiddle, T::ColumnSuffix});
}
// Linear search by the row field a total sums; -1 when no total column uses that field.
int columnOf(QStringView rowField)
{
    for (int i = 0; i < int(std::size(T::TotalColumns)); ++i) {
        if (T::TotalColumns[i].rowField == rowField)
            return i;
    }
    return -1;
}
QString columnFor(QStringView rowField)
{
    return column(columnOf(rowField));
}
// "1 - a", "2 - b", ...
QStringList numbered(const QStringList &texts)
{
    QStringList lines;
    for (const QString &t : texts)
        lines.append(QString::number(lines.size() + 1) + u" - "_s + t);
    return lines;
}

// Record numbers are 1-based, hence row + 1 for a 0-based row; after posting, the row is put back
// into editing so further setRow calls can write again.
void setRow(TdmTaxreturn &dm, int row, QStringView field, const QVariant &value)
{
    dm.qOwnerInfo.setRecNo(row + 1);
    dm.qOwnerInfo.edit();
    dm.qOwnerInfo.setValue(field, value);
    dm.qOwnerInfo.post();
    dm.qOwnerInfo.edit();
}
// Writes on the declaration record, which is expected to be in editing already; post stores the
// value and edit reopens the record for the next call.
void setRecord(TdmTaxreturn &dm, QStringView field, const QVariant &value)
{
    dm.qEstate.setValue(field, value);
    dm.qEstate.post();
    dm.qEstate.edit();
}

} // namespace

class tst_CompletenessCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void complete();
    void lines_data();
    void lines();
    void noRows();
    void inactiveRowsShareOneNumber();
    void shareLimits_data();
    void shareLimits();
    void shareOfEarlierRowDoesNotLeak();
    void textsKeepTheirLetters();
    void locations_data();
    void locations();

private:
    // The check reads the declaration record and all property rows from the data module's two
    // datasets.
    CompletenessResult check(TdmTaxreturn &dm) { return CompletenessCheck::procControl(dm.qEstate, dm.qOwnerInfo); }
    TestEnvironment m_env;
};

void tst_CompletenessCheck::complete()
{
    TdmTaxreturn dm;
    // Three filled rows must pass untouched; afterwards the row dataset is left at its end, since
    // the check walks every row.
    CD::fill(dm, 3);
    const CompletenessResult r = check(dm);
    QCOMPARE(r.lines, QStringList());
    QVERIFY(r.complete());
    QVERIFY(dm.qOwnerInfo.eof());
}

void tst_CompletenessCheck::lines_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<bool>("syncTotals");
    QTest::addColumn<QStringList>("expected");

    // The field pointers are string literals with static lifetime, so the captured pointer stays
    // valid until the case runs.
    const auto rec = [](const char16_t *field, QVariant value) -> Spoil {
        return [field, value](TdmTaxreturn &dm) { setRecord(dm, field, value); };
    };
    const auto row0 = [](const char16_t *field, QVariant value) -> Spoil {
        return [field, value](TdmTaxreturn &dm) { setRow(dm, 0, field, value); };
    };

    // An empty string is reported but a null value is not (next case), so the check tells empty
    // and null apart.
    QTest::newRow("empty first name") << 1 << rec(u"TaxPayerFirstName", u""_s) << false << QStringList {u"1 - نام"_s};
    QTest::newRow("null first name is not missing")
        << 1 << rec(u"TaxPayerFirstName", QVariant()) << false << QStringList();
    QTest::newRow("gender not chosen") << 1 << rec(u"MaleOrFemaleFlag", 2) << false << numbered({T::Gender.toString()});
    QTest::newRow("blank birth date") << 1 << rec(u"TaxPayerBirthDate", T::BlankDate.toString()) << false
                                      << numbered({T::BirthDate.toString()});
    QTest::newRow("invalid character in birth place") << 1 << rec(u"TaxPayerBirthPlace", u"تهران$"_s) << false
                                                      << numbered({cat({T::BirthPlaceField, T::InvalidCharacters})});
    QTest::newRow("Iranian without id serial")
        << 1 << rec(u"TaxPayerSerial", u""_s) << false << numbered({T::IdSerial.toString()});
    // Nationality 1 lifts the id-serial rule, so an empty serial is no longer reported.
    QTest::newRow("foreigner needs no id serial") << 1 << Spoil([](TdmTaxreturn &dm) {
        setRecord(dm, u"TaxPayerNationality", 1);
        setRecord(dm, u"TaxPayerSerial", u""_s);
    }) << false << QStringList();
    QTest::newRow("province not chosen") << 1 << rec(u"WorkPlaceProvince1", 32) << false
                                         << numbered({T::Province.toString()});
    QTest::newRow("blank period start") << 1 << rec(u"FromDate", T::BlankDate.toString()) << false
                                        << numbered({T::PeriodOfActivity.toString(), T::PeriodInOneYear.toString()});
    QTest::newRow("period start before the tax years")
        << 1 << rec(u"FromDate", u"1396/12/01"_s) << false
        << numbered({T::PeriodOfActivity.toString(), T::PeriodInOneYear.toString()});
    QTest::newRow("impossible period end")
        << 1 << rec(u"ToDate", u"1397/13/01"_s) << false << numbered({T::DateIncomplete.toString()});
    QTest::newRow("empty period end") << 1 << rec(u"ToDate", u""_s) << false
                                      << numbered({T::PeriodOfActivity.toString()});
    QTest::newRow("period over two years")
        << 1 << rec(u"ToDate", u"1398/01/31"_s) << false << numbered({T::PeriodInOneYear.toString()});
    QTest::newRow("only-income question null")
        << 1 << rec(u"QJustIncomeFlag", QVariant()) << false << numbered({T::QuestionOnlyIncome.toString()});
    QTest::newRow("rent kind not answered")
        << 1 << rec(u"TaxReturnRentType", -1) << false << numbered({T::QuestionRentKind.toString()});
    QTest::newRow("only income yet other income")
        << 1 << rec(u"QJustIncomeFlag", 1) << false << numbered({T::OnlyIncomeAnswers.toString()});
    QTest::newRow("wage exemption left empty") << 1 << Spoil([](TdmTaxreturn &dm) {
        setRecord(dm, u"QMinorChild", 0);
        setRecord(dm, u"QJustIncomeFlagTbl1", 1);
    }) << false << numbered({T::WageExemptionEmpty.toString()});
    // An empty total for table 1 counts as zero and matches a sum of zero; a total of 5 is
    // reported on two lines.
    QTest::newRow("empty table-1 total against 0") << 1 << rec(u"ExemptSum", u""_s) << false << QStringList();
    QTest::newRow("exemption totals differ")
        << 1 << rec(u"ExemptSum", u"5"_s) << false
        << numbered({T::ExemptionTotalsDiffer.toString(), cat({T::ColumnPrefix, T::ColumnExemptSum})});
    QTest::newRow("donations without their table")
        << 1 << rec(u"QHelpM172", 1) << false << numbered({T::DonationsTable.toString()});
    QTest::newRow("preparer missing") << 1 << rec(u"AgentLastName", u""_s) << false
                                      << numbered({T::Preparer.toString()});

    // Property rows.
    QTest::newRow("two bad rows") << 2 << Spoil([](TdmTaxreturn &dm) {
        setRow(dm, 0, u"IRentType", QVariant());
        setRow(dm, 1, u"IPeriodOfPayRent", 4);
    }) << false
                                  << numbered({cat({T::RowRentKind, T::RowFor, key(0), T::MustBeCompleted}),
                                         cat({T::RowRentCollection, T::RowFor, key(1), T::MustBeCompleted})});
    QTest::newRow("starred item missing, once per row") << 1 << Spoil([](TdmTaxreturn &dm) {
        setRow(dm, 0, u"OwnerAddress", u""_s);
        setRow(dm, 0, u"OwnerEdareKol", -1);
    }) << false << numbered({cat({T::RowStarred, key(0), T::MustBeCompleted})});
    QTest::newRow("row key without postal code")
        << 1 << row0(u"OwnerPostNumber", u""_s) << false
        << numbered({cat({T::RowStarred, T::RowKeySeparator, CD::tenantCode(0), T::MustBeCompleted})});
    QTest::newRow("residential use without priority")
        << 1 << row0(u"Priority", -1) << false << numbered({cat({T::RowPriority, key(0), T::MustBeCompleted})});
    QTest::newRow("heritage amount missing")
        << 1 << row0(u"FieldTempInt3", 1) << false << numbered({forRow(T::RowHeritageAmount)});
    // Half of 9,000,001 is 4,500,000.5, which goes to the even 4,500,000.
    QTest::newRow("heritage above half of the tax, tie to even") << 1 << Spoil([](TdmTaxreturn &dm) {
        setRow(dm, 0, u"ITax", u"9000001"_s);
        setRow(dm, 0, u"IExemptionNationalRelic", u"4500001"_s);
        setRow(dm, 0, u"IPayableTax", u"4500000"_s);
        setRow(dm, 0, u"IRemainingPayableTax", u"4500000"_s);
    }) << true << numbered({forRow(T::RowHeritageOverHalf)});
    QTest::newRow("heritage at half of the tax") << 1 << Spoil([](TdmTaxreturn &dm) {
        setRow(dm, 0, u"ITax", u"9000003"_s);
        setRow(dm, 0, u"IExemptionNationalRelic", u"4500002"_s);
        setRow(dm, 0, u"IPayableTax", u"4500001"_s);
        setRow(dm, 0, u"IRemainingPayableTax", u"4500001"_s);
    }) << true << QStringList();
    QTest::newRow("commercial land with residential use")
        << 1 << row0(u"OwnerStateUserType", 1) << false << numbered({forRow(T::RowUseNotResidential)});
    // syncTotals recomputes the column totals after the row edit, so only the row rule under test
    // fires and no total mismatch is added.
    QTest::newRow("first hand with sublease payment")
        << 1 << row0(u"IPaymentsForLeasedM53", u"5"_s) << true << numbered({forRow(T::RowFirstHandHasSublease)});
    QTest::newRow("consistent sublease row under a first-hand answer")
        << 1 << Spoil([](TdmTaxreturn &dm) { CD::makeSublease(dm.qOwnerInfo); }) << true
        << numbered({T::AllRowsFirstHand.toString()});
    QTest::newRow("sublease row with first-hand amounts") << 1 << Spoil([](TdmTaxreturn &dm) {
        CD::makeSublease(dm.qOwnerInfo);
        setRow(dm, 0, u"IRentExemption150m", u"10"_s);
        setRecord(dm, u"TaxReturnRentType", 1);
    }) << true << numbered({forRow(T::RowSubleaseHasFirstHand)});
    QTest::newRow("first-hand row under a sublease answer")
        << 1 << rec(u"TaxReturnRentType", 1) << false << numbered({T::AllRowsSublease.toString()});
    QTest::newRow("total rent does not add up")
        << 1 << row0(u"IRentFurniturePrice", u"1"_s) << true << numbered({forRow(T::RowRentTotal)});
    // One wrong gross income also makes the net income disagree, giving two lines for the same
    // row.
    QTest::newRow("gross income wrong") << 1 << row0(u"IIncomeRentNpure", u"119999999"_s) << true
                                        << numbered({forRow(T::RowGrossIncome), forRow(T::RowNetIncome)});
    QTest::newRow("taxable income wrong")
        << 1 << row0(u"ITaxableIncome", u"1"_s) << true << numbered({forRow(T::RowTaxableIncome)});
    QTest::newRow("remaining tax payable may be negative") << 1 << Spoil([](TdmTaxreturn &dm) {
        setRow(dm, 0, u"IPaidTax", u"10000000"_s);
        setRow(dm, 0, u"IRemainingPayableTax", u"-1000000"_s);
    }) << true << QStringList();
    QTest::newRow("remaining tax payable wrong")
        << 1 << row0(u"IRemainingPayableTax", u"0"_s) << true << numbered({forRow(T::RowRemainingTaxPayable)});

    // Column totals.
    QTest::newRow("total differs from its column")
        << 2 << rec(u"ITaxS", u"18,000,001"_s) << false << numbered({columnFor(u"ITax")});
    QTest::newRow("total with separators matches") << 2 << rec(u"ITaxS", u"18,000,000"_s) << false << QStringList();

    // Amounts that are no number never stop the check.
    QTest::newRow("row amount no number")
        << 1 << row0(u"IRentPriceInPeriod", u"12O000000"_s) << false
        << numbered({forRow(cat(
               {T::NotANumberPrefix, T::TotalColumns[columnOf(u"IRentPriceInPeriod")].name, T::NotANumberSuffix}))});
    QTest::newRow("total no number") << 1 << rec(u"ITaxS", u"abc"_s) << false
                                     << numbered({cat({T::NotANumberPrefix, T::TotalOf,
                                            T::TotalColumns[columnOf(u"ITax")].name, T::NotANumberSuffix})});
}

void tst_CompletenessCheck::lines()
{
    QFETCH(int, rows);
    QFETCH(Spoil, spoil);
    QFETCH(bool, syncTotals);
    QFETCH(QStringList, expected);

    TdmTaxreturn dm;
    CD::fill(dm, rows);
    // The spoil runs after fill and before any resync, so syncTotals can pull the totals back in
    // line with the spoiled rows.
    spoil(dm);
    if (syncTotals)
        CD::syncTotals(dm);
    const CompletenessResult r = check(dm);
    QCOMPARE(r.lines, expected);
    // complete() must agree with the lines: true exactly when none were produced.
    QCOMPARE(r.complete(), expected.isEmpty());
    // The located lines are the same lines.
    QStringList located;
    // Rebuilding "number - text" from the items must give the lines back, so in these cases each
    // line has exactly one located item.
    for (const CheckLine &line : r.items)
        located.append(QString::number(line.number) + u" - "_s + line.text);
    QCOMPARE(located, expected);
}

void tst_CompletenessCheck::noRows()
{
    TdmTaxreturn dm;
    CD::fill(dm, 1);
    // Closing and reopening drops every row while the declaration record keeps the totals fill
    // wrote.
    dm.qOwnerInfo.close();
    dm.qOwnerInfo.open();

    // Expected: the no-rows line, then one mismatch line per total whose rows are gone, each with
    // its own number.
    QStringList texts {T::NoRows.toString()};
    // Every total that the rows no longer carry.
    for (const char16_t *field : {u"IRentPriceInPeriod", u"IRentPriceSum", u"IIncomeRentNpure", u"IPureIncome",
             u"ICostReceiptRentM53", u"ITaxableIncome", u"ITax", u"IPayableTax", u"IRemainingPayableTax"})
        texts.append(columnFor(field));
    const CompletenessResult r = check(dm);
    QCOMPARE(r.lines, numbered(texts));
    // count is the number of numbered findings; here it equals the number of lines.
    QCOMPARE(r.count, texts.size());
}

void tst_CompletenessCheck::inactiveRowsShareOneNumber()
{
    TdmTaxreturn dm;
    CD::fill(dm, 2);
    // The second row of the same postal code, kept inactive, still holds amounts.
    setRow(dm, 1, u"OwnerPostNumber", CD::postalCode(0));
    setRow(dm, 1, u"FlagPostNumber", true);
    CD::syncTotals(dm);
    // Set after syncing, so this total alone disagrees with its column and becomes the second
    // finding.
    setRecord(dm, u"IMortgagePriceS", u"5"_s);

    const CompletenessResult r = check(dm);
    // The inactive-rows text and its advice share number 1, and an empty line separates them from
    // finding 2; so lines has four entries while count is 2.
    const QStringList expected {
        u"1 - "_s + T::InactiveRows.toString(),
        u"1 - "_s + T::InactiveRowsAdvice.toString(),
        QString(),
        u"2 - "_s + column(0),
    };
    QCOMPARE(r.lines, expected);
    QCOMPARE(r.count, 2);

    // An inactive row without amounts of its own is fine.
    for (const char16_t *field : {u"IRentPriceInPeriod", u"IRentPriceSum", u"IIncomeRentNpure", u"IPureIncome",
             u"ICostReceiptRentM53", u"ITaxableIncome", u"ITax", u"IPayableTax", u"IRemainingPayableTax"})
        setRow(dm, 1, field, u"0"_s);
    CD::syncTotals(dm);
    // With its amounts zeroed and the totals resynced, the inactive row raises nothing.
    QCOMPARE(check(dm).lines, QStringList());
}

void tst_CompletenessCheck::shareLimits_data()
{
    QTest::addColumn<int>("shareType");
    QTest::addColumn<double>("share");
    QTest::addColumn<QStringList>("expected");

    const QStringList fine;
    const QStringList wrong = numbered({forRow(T::RowShare)});
    // Share type 0 counts in sixths, up to 6, and type 1 in percent, up to 100; values above the
    // top or below zero are reported for the row.
    QTest::newRow("sixths: 6") << 0 << 6.0 << fine;
    QTest::newRow("sixths: 0.5") << 0 << 0.5 << fine;
    QTest::newRow("sixths: 6.5") << 0 << 6.5 << wrong;
    QTest::newRow("sixths: -1") << 0 << -1.0 << wrong;
    QTest::newRow("percent: 100") << 1 << 100.0 << fine;
    QTest::newRow("percent: 7") << 1 << 7.0 << fine;
    QTest::newRow("percent: 100.5") << 1 << 100.5 << wrong;
    // A share of zero is reported twice, as a missing starred item and as out of range.
    QTest::newRow("share 0: missing and out of range")
        << 1 << 0.0 << numbered({cat({T::RowStarred, key(0), T::MustBeCompleted}), forRow(T::RowShare)});
}

void tst_CompletenessCheck::shareLimits()
{
    QFETCH(int, shareType);
    QFETCH(double, share);
    QFETCH(QStringList, expected);

    TdmTaxreturn dm;
    CD::fill(dm, 1);
    setRow(dm, 0, u"OwnerShareType", shareType);
    setRow(dm, 0, u"OwnerShareAmount", share);
    QCOMPARE(check(dm).lines, expected);
}

void tst_CompletenessCheck::shareOfEarlierRowDoesNotLeak()
{
    TdmTaxreturn dm;
    CD::fill(dm, 2);
    // Only the first row gets the bad share; the expected single line shows the second row is
    // judged on its own share.
    setRow(dm, 0, u"OwnerShareAmount", 7.0);
    QCOMPARE(check(dm).lines, numbered({forRow(T::RowShare, 0)}));
}

void tst_CompletenessCheck::textsKeepTheirLetters()
{
    // The period's two spellings differ in their kaf.
    QVERIFY(T::PeriodOfActivity.contains(QChar(0x0643)));
    QVERIFY(!T::PeriodOfActivity.contains(QChar(0x06A9)));
    QVERIFY(T::PeriodInOneYear.contains(QChar(0x06A9)));
    // The zero-width non-joiner inside the phrase must survive as well.
    QVERIFY(T::ExemptionTotalsDiffer.contains(u"معافيت\u200Cهاي"));
    QCOMPARE(T::ExemptionTotalsDiffer.count(u'"'), 4);
    QCOMPARE(T::RowHeritageOverHalf.count(u'"'), 4);
    // Ten characters, the length of a date such as 1397/12/29.
    QCOMPARE(T::BlankDate.size(), 10);
    // Everything the check writes must survive the code page of the files and the service.
    const QStringView all[] = {T::ControlFieldsCaption, T::BlankDate, T::LineSeparator, T::RowKeySeparator, T::RowFor,
        T::MustBeCompleted, T::FirstName, T::LastName, T::FatherName, T::Gender, T::BirthDate, T::BirthPlace,
        T::BirthPlaceField, T::InvalidCharacters, T::IdSerial, T::Province, T::County, T::Address, T::Telephone,
        T::Mobile, T::PeriodOfActivity, T::DateIncomplete, T::PeriodInOneYear, T::QuestionOnlyIncome,
        T::QuestionMinorChild, T::QuestionOtherIncome, T::QuestionDonations, T::QuestionRentKind, T::OnlyIncomeAnswers,
        T::WageExemptionEmpty, T::ExemptionTotalsDiffer, T::DonationsTable, T::Preparer, T::NoRows, T::RowStarred,
        T::RowPriority, T::RowRentKind, T::RowRentCollection, T::RowHeritageAmount, T::RowHeritageOverHalf,
        T::RowUseNotResidential, T::RowShare, T::RowFirstHandHasSublease, T::RowSubleaseHasFirstHand, T::RowRentTotal,
        T::RowSubleaseDifference, T::RowGrossIncome, T::RowNetIncome, T::RowTaxableIncome, T::RowRemainingTaxDue,
        T::RowRemainingTaxPayable, T::InactiveRows, T::InactiveRowsAdvice, T::AllRowsFirstHand, T::AllRowsSublease,
        T::ColumnPrefix, T::ColumnMiddle, T::ColumnSuffix, T::ColumnExemptSum, T::NotANumberPrefix, T::NotANumberSuffix,
        T::TotalOf, T::ExemptSumName};
    // Each text is checked against Windows-1256; a failure names the text that cannot be encoded.
    for (QStringView t : all)
        QVERIFY2(Cp1256::canEncode(t), qPrintable(t.toString()));
    for (const auto &c : T::TotalColumns)
        QVERIFY2(Cp1256::canEncode(c.name), qPrintable(c.name.toString()));
}

void tst_CompletenessCheck::locations_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<QString>("page");
    // A row of 0 means the finding belongs to the declaration record, not to a property row.
    QTest::addColumn<int>("row"); // 1-based; 0: the declaration record
    QTest::addColumn<QString>("field");

    const auto rec = [](const char16_t *field, QVariant value) -> Spoil {
        return [field, value](TdmTaxreturn &dm) { setRecord(dm, field, value); };
    };
    const auto row = [](int r, const char16_t *field, QVariant value) -> Spoil {
        return [r, field, value](TdmTaxreturn &dm) { setRow(dm, r, field, value); };
    };

    // The declaration record, page by page.
    QTest::newRow("identity") << 1 << rec(u"TaxPayerFirstName", u""_s) << u"1"_s << 0 << u"TaxPayerFirstName"_s;
    QTest::newRow("period") << 1 << rec(u"ToDate", u"1397/13/01"_s) << u"1"_s << 0 << u"ToDate"_s;
    QTest::newRow("section A question") << 1 << rec(u"QMinorChild", 2) << u"2"_s << 0 << u"QMinorChild"_s;
    QTest::newRow("table 1") << 1 << Spoil([](TdmTaxreturn &dm) {
        setRecord(dm, u"QMinorChild", 0);
        setRecord(dm, u"QJustIncomeFlagTbl1", 1);
    }) << u"3"_s << 0 << u"Exempt_EWageM84_M57"_s;
    QTest::newRow("table 4") << 1 << rec(u"QHelpM172", 1) << u"6"_s << 0 << u"HelpAcceptableS"_s;
    QTest::newRow("preparer, the empty name") << 1 << rec(u"AgentLastName", u""_s) << u"7"_s << 0 << u"AgentLastName"_s;
    // An empty Spoil marks the no-rows case; locations() clears the rows instead of calling it.
    QTest::newRow("no rows") << 0 << Spoil() << u"4"_s << 0 << QString();

    // Property rows: the row and the first field that fails.
    QTest::newRow("starred item of the second row") << 2 << Spoil([](TdmTaxreturn &dm) {
        setRow(dm, 1, u"OwnerEdareKol", -1);
        setRow(dm, 1, u"OwnerAddress", u""_s);
    }) << u"4"_s << 2 << u"OwnerAddress"_s;
    QTest::newRow("priority") << 1 << row(0, u"Priority", -1) << u"4"_s << 1 << u"Priority"_s;
    QTest::newRow("share") << 1 << row(0, u"OwnerShareAmount", 7) << u"4"_s << 1 << u"OwnerShareAmount"_s;
    QTest::newRow("rent kind") << 2 << row(1, u"IRentType", QVariant()) << u"5"_s << 2 << u"IRentType"_s;
    // The flag field is spoiled, yet the location points at the exemption amount, the field that
    // has to be filled.
    QTest::newRow("heritage amount") << 1 << row(0, u"FieldTempInt3", 1) << u"5"_s << 1 << u"IExemptionNationalRelic"_s;
    QTest::newRow("first-hand row with a sublease difference")
        << 1 << row(0, u"IRentMinusPayment", u"5"_s) << u"5"_s << 1 << u"IRentMinusPayment"_s;
    QTest::newRow("total rent") << 1 << row(0, u"IRentFurniturePrice", u"1"_s) << u"5"_s << 1 << u"IRentPriceSum"_s;
    QTest::newRow("amount no number") << 1 << row(0, u"IPaidTax", u"x"_s) << u"5"_s << 1 << u"IPaidTax"_s;

    // Across the rows: the row that breaks the rule.
    QTest::newRow("first-hand row under a sublease answer")
        << 2 << rec(u"TaxReturnRentType", 1) << u"5"_s << 1 << u"IRentType"_s;
    QTest::newRow("inactive row with amounts") << 3 << Spoil([](TdmTaxreturn &dm) {
        setRow(dm, 2, u"OwnerPostNumber", CD::postalCode(0));
        setRow(dm, 2, u"FlagPostNumber", true);
    }) << u"4"_s << 3 << u"OwnerPostNumber"_s;

    // Column totals: the total on the page of table 3.
    QTest::newRow("column total") << 2 << rec(u"ITaxS", u"1"_s) << u"5"_s << 0 << u"ITaxS"_s;
    QTest::newRow("exemption totals") << 1 << rec(u"ExemptSum", u"5"_s) << u"3"_s << 0 << u"ExemptSum"_s;
}

void tst_CompletenessCheck::locations()
{
    QFETCH(int, rows);
    QFETCH(Spoil, spoil);
    QFETCH(QString, page);
    QFETCH(int, row);
    QFETCH(QString, field);

    TdmTaxreturn dm;
    // Fill gets at least one row; the no-rows case then empties the row dataset.
    CD::fill(dm, std::max(rows, 1));
    if (rows == 0) {
        dm.qOwnerInfo.close();
        dm.qOwnerInfo.open();
    }
    if (spoil)
        spoil(dm);
    const CompletenessResult r = check(dm);
    QVERIFY(!r.items.isEmpty());
    // Only the first item is checked; the cases are built so that it is the intended finding.
    const CheckLocation &where = r.items.first().where;
    QCOMPARE(where.page, page);
    QCOMPARE(where.field, field);
    QCOMPARE(where.rowNumber, row);
    QCOMPARE(where.inRow(), row > 0);
    if (row > 0) {
        // The expected row is already 1-based, so it is used as the record number directly, to
        // compare the row id and postal code the location carries.
        dm.qOwnerInfo.setRecNo(row);
        QCOMPARE(where.rowId, dm.qOwnerInfo.value(u"RowIdns"));
        QVERIFY(where.rowId.isValid());
        QCOMPARE(where.postalCode, dm.qOwnerInfo.value(u"OwnerPostNumber").toString());
    }
}

// Runs without a GUI application object, since the check only reads datasets.
QTEST_GUILESS_MAIN(tst_CompletenessCheck)
#include "tst_CompletenessCheck.moc"
