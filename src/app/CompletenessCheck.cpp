/*
 * Runs the completeness tests of a declaration over the current record of the declaration data set
 * and every property row, and returns numbered lines, each with the place it points to. One Check
 * object holds all the state of one run. It tests the declaration record, then walks the rows
 * once, testing each row, working out its arithmetic again and adding its amounts to per-column
 * sums. It then compares those sums with the record's column totals. The counters and first
 * locations gathered during the walk feed the across-row lines, so every row must pass through
 * tableRow before tableAcrossRows and tableTotals run.
 */
#include "app/CompletenessCheck.h"

#include "app/CompletenessTexts.h"
#include "common/AmountText.h"
#include "common/Identifiers.h"
#include "common/Settings.h"
#include "common/SolarDate.h"
#include "data/TClientDataSet.h"
#include "entry/CarriedOverRows.h"
#include "entry/FormPages.h"

#include <QSet>

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

using namespace Qt::StringLiterals;
namespace T = CompletenessTexts;

namespace {

// Number of total columns, one for each entry of T::TotalColumns; the Column enum below indexes
// that table, m_columnField, m_sums and m_sumUnknown.
constexpr int kColumns = int(std::size(T::TotalColumns));

// Positions in T::TotalColumns of the row amounts the row tests use.
enum Column : int {
    // Each enumerator's value is its index in T::TotalColumns, so an enumerator added here without
    // a table entry at the same place shifts every later column.
    MortgagePrice,
    IncomeOfMortgage,
    RentPriceInPeriod,
    RentFurniturePrice,
    PaidCostByRenter,
    RentPriceSum,
    PaymentsForLeased,
    RentMinusPayment,
    LeasedLand,
    Exemption150m,
    Exemption300m,
    ExemptionOver3Unit,
    DiscountSum,
    IncomeRentNpure,
    PaidRentM55,
    PureIncome,
    CostReceiptRent,
    ConstructionByRenter,
    Exemption,
    ExemptSumLine, // no row column: the two exemption totals of the declaration record
    TaxableIncome,
    Tax,
    DiscountInTax,
    ExemptionNationalRelic,
    PayableTax,
    PaidTax,
    RemainingPayableTax,
};
// Catches an enum and a table of different lengths, though not two entries swapped within them.
static_assert(RemainingPayableTax + 1 == kColumns);

using Amount = std::optional<long double>;

// Null here means an invalid QVariant; an empty string is valid and so is not null.
bool isNull(const QVariant &v)
{
    return !v.isValid();
}
// "Empty" is the empty text; a null value is not empty.
bool isEmptyText(const QVariant &v)
{
    return v.isValid() && v.toString().isEmpty();
}
bool isEmptyOrNull(const QVariant &v)
{
    return !v.isValid() || v.toString().isEmpty();
}
// A comparison with a null value is false.
bool equals(const QVariant &v, qint64 n)
{
    // toLongLong turns a text that is no number into 0, so such a text equals 0.
    return v.isValid() && v.toLongLong() == n;
}
// A null value gives orNull instead of a set test; every caller passes true, so an unanswered item
// counts like the listed codes. Example: inSet(null, {2, -1}, true) is true, inSet(5, {2, -1},
// true) is false.
bool inSet(const QVariant &v, std::initializer_list<qint64> set, bool orNull)
{
    if (!v.isValid())
        return orNull;
    const qint64 n = v.toLongLong();
    for (qint64 m : set) {
        if (n == m)
            return true;
    }
    return false;
}
// A null value becomes an empty text before CalUnSeparateMain; a nullopt result marks a text that
// is no number.
Amount amountOf(const QVariant &v)
{
    return CalUnSeparateMain(v.isValid() ? v.toString() : QString());
}
// A text that holds something other than "0".
bool holdsAmount(const QVariant &v)
{
    // Compares the text, so "00" or "0.0" counts as holding an amount; only the exact text "0",
    // empty and null do not.
    return !isEmptyOrNull(v) && v.toString() != u"0"_s;
}
// The pieces of a line, joined with nothing between them.
QString cat(std::initializer_list<QStringView> pieces)
{
    QString s;
    for (QStringView p : pieces)
        s.append(p);
    return s;
}

// The first four characters without blanks: for the blank date "13  /  /  " this gives "13".
QString yearOf(const QString &date)
{
    return date.left(4).trimmed();
}

// One run of the check; run() moves the result out, so an object serves a single run.
class Check
{
public:
    // Keeps references only, so both data sets must outlive the object; rows is not const because
    // the walk moves its cursor.
    Check(const TClientDataSet &estate, TClientDataSet &rows)
        : m_estate(estate)
        , m_rows(rows)
    {
    }

    CompletenessResult run()
    {
        tableDeclaration();
        // With no rows, prepareRowFields never runs and the field indices stay -1; tableTotals
        // still runs and compares every total with a sum of 0.
        if (m_rows.isEmpty()) {
            add(T::NoRows, {FormPages::tabTitle(FormPages::Page::Rows), {}, 0, {}, {}});
        } else {
            prepareRowFields();
            // row() and rowAt() read the record under the cursor, so every per-row test happens
            // inside tableRow, while the cursor is on that row.
            for (m_rows.first(); !m_rows.eof(); m_rows.next())
                tableRow();
        }
        tableAcrossRows();
        tableTotals();
        return std::move(m_result);
    }

private:
    QVariant est(QStringView name) const { return m_estate.value(name); }
    QVariant row(int field) const { return m_rows.value(field); }

    // Increments count first so a line carries its own number: the third line added is written as
    // "3 - text".
    void add(QStringView text, const CheckLocation &where)
    {
        ++m_result.count;
        addUnnumbered(text, where);
    }
    // The same number once more, without counting (an advice that belongs to the line before).
    void addUnnumbered(QStringView text, const CheckLocation &where)
    {
        m_result.lines.append(cat({QString::number(m_result.count), T::LineSeparator, text}));
        m_result.items.append({m_result.count, text.toString(), where});
    }

    // A field of the declaration record.
    static CheckLocation at(QStringView field)
    {
        // Only page and field are set; rowNumber stays 0, so inRow() is false.
        CheckLocation where;
        where.page = FormPages::tabTitle(FormPages::pageOfRecordField(field));
        where.field = field.toString();
        return where;
    }
    // A field of the current property row.
    CheckLocation rowAt(QStringView field) const
    {
        // recNo and the row values are read at the time of the call, so locations kept for later
        // lines must be built while the cursor is still on their row.
        CheckLocation where;
        where.page = FormPages::tabTitle(FormPages::pageOfRowField(field));
        where.field = field.toString();
        where.rowNumber = m_rows.recNo();
        where.rowId = m_rows.value(u"RowIdns");
        where.postalCode = row(m_postNumber).toString();
        return where;
    }

    QString rowKey() const
    {
        return cat({row(m_postNumber).toString(), T::RowKeySeparator, row(m_nationalCode).toString()});
    }
    // text + " for the property with postal code and national number: " + key
    void addForRow(QStringView text, QStringView field) { add(cat({text, T::RowFor, rowKey()}), rowAt(field)); }

    // The declaration record's amount; an unreadable one is reported once.
    Amount estateAmount(QStringView name, QStringView label)
    {
        // m_reportedEstate holds the field names already reported; IExemptionS is read both as a
        // column total and as the table-3 side of the exemption comparison, yet gives one line at
        // most.
        const Amount a = amountOf(est(name));
        if (!a && !m_reportedEstate.contains(name.toString())) {
            m_reportedEstate.insert(name.toString());
            add(cat({T::NotANumberPrefix, label, T::NotANumberSuffix}), at(name));
        }
        return a;
    }

    // The tests run in a fixed order, which becomes the order of their numbers. Most use
    // isEmptyText, so a null name, telephone or address field gives no line; only a few use
    // isEmptyOrNull.
    void tableDeclaration()
    {
        if (isEmptyText(est(u"TaxPayerFirstName")))
            add(T::FirstName, at(u"TaxPayerFirstName"));
        if (isEmptyText(est(u"TaxPayerLastName")))
            add(T::LastName, at(u"TaxPayerLastName"));
        if (isEmptyText(est(u"TaxPayerFatherName")))
            add(T::FatherName, at(u"TaxPayerFatherName"));
        if (equals(est(u"MaleOrFemaleFlag"), 2))
            add(T::Gender, at(u"MaleOrFemaleFlag"));
        if (est(u"TaxPayerBirthDate").toString() == T::BlankDate)
            add(T::BirthDate, at(u"TaxPayerBirthDate"));
        const QVariant birthPlace = est(u"TaxPayerBirthPlace");
        if (isEmptyText(birthPlace))
            add(T::BirthPlace, at(u"TaxPayerBirthPlace"));
        // Characters are checked only when there is text; an empty place was reported just above.
        if (!isEmptyOrNull(birthPlace) && !IsValidTextChars(birthPlace.toString(), 0))
            add(cat({T::BirthPlaceField, T::InvalidCharacters}), at(u"TaxPayerBirthPlace"));
        if (equals(est(u"TaxPayerNationality"), 0) && isEmptyText(est(u"TaxPayerSerial")))
            add(T::IdSerial, at(u"TaxPayerSerial"));
        if (equals(est(u"WorkPlaceProvince1"), 32))
            add(T::Province, at(u"WorkPlaceProvince1"));
        if (isEmptyText(est(u"WorkPlaceCity1")))
            add(T::County, at(u"WorkPlaceCity1"));
        if (isEmptyText(est(u"WorkPlaceAddress1")))
            add(T::Address, at(u"WorkPlaceAddress1"));
        if (isEmptyText(est(u"TaxPayerTel")))
            add(T::Telephone, at(u"TaxPayerTel"));
        if (isEmptyText(est(u"TaxPayerCellPhone")))
            add(T::Mobile, at(u"TaxPayerCellPhone"));

        const QVariant from = est(u"FromDate");
        const QVariant to = est(u"ToDate");
        // Each call may add up to two lines, those of From before those of To.
        periodDate(from, u"FromDate");
        periodDate(to, u"ToDate");
        bool fromOk = false;
        bool toOk = false;
        // A null date gives an empty year that does not parse, which skips the one-year test.
        const int fromYear = yearOf(from.toString()).toInt(&fromOk);
        const int toYear = yearOf(to.toString()).toInt(&toOk);
        if (fromOk && toOk && fromYear != toYear)
            add(T::PeriodInOneYear, at(u"ToDate"));

        // A null answer counts as unanswered, like the listed codes.
        if (inSet(est(u"QJustIncomeFlag"), {2, -1}, true))
            add(T::QuestionOnlyIncome, at(u"QJustIncomeFlag"));
        if (inSet(est(u"QMinorChild"), {2, -1}, true))
            add(T::QuestionMinorChild, at(u"QMinorChild"));
        if (inSet(est(u"QJustIncomeFlagTbl1"), {2, -1}, true))
            add(T::QuestionOtherIncome, at(u"QJustIncomeFlagTbl1"));
        if (inSet(est(u"QHelpM172"), {2, -1}, true))
            add(T::QuestionDonations, at(u"QHelpM172"));
        if (inSet(est(u"TaxReturnRentType"), {-1}, true))
            add(T::QuestionRentKind, at(u"TaxReturnRentType"));
        if (equals(est(u"QJustIncomeFlag"), 1) && equals(est(u"QJustIncomeFlagTbl1"), 0))
            add(T::OnlyIncomeAnswers, at(u"QJustIncomeFlagTbl1"));
        if (equals(est(u"QMinorChild"), 0) && equals(est(u"QJustIncomeFlagTbl1"), 1)
            && isEmptyOrNull(est(u"Exempt_EWageM84_M57")))
            add(T::WageExemptionEmpty, at(u"Exempt_EWageM84_M57"));

        // The two exemption totals as the record holds them; an empty table-1 total stands
        // for a table-3 total of "0".
        const QVariant exemptSum = est(u"ExemptSum");
        const QVariant exemptions = est(u"IExemptionS");
        // Equal when both are null or both hold the same text; the comparison is of texts, not of
        // numbers.
        const bool same = (isNull(exemptSum) && isNull(exemptions))
            || (exemptSum.isValid() && exemptions.isValid() && exemptSum.toString() == exemptions.toString());
        // Example: ExemptSum "" with IExemptionS "0" passes, while ExemptSum null with IExemptionS
        // "0" gives the line.
        if (!same && !(isEmptyText(exemptSum) && exemptions.toString() == u"0"_s))
            add(T::ExemptionTotalsDiffer, at(u"ExemptSum"));

        if (equals(est(u"QHelpM172"), 1) && isEmptyOrNull(est(u"HelpAcceptableS")))
            add(T::DonationsTable, at(u"HelpAcceptableS"));
        // Gives one Preparer line at most: the last name is tested only when the first name is not
        // an empty text.
        if (isEmptyText(est(u"AgentFirstName")))
            add(T::Preparer, at(u"AgentFirstName"));
        else if (isEmptyText(est(u"AgentLastName")))
            add(T::Preparer, at(u"AgentLastName"));
    }

    // The start or the end of the period of activity.
    void periodDate(const QVariant &date, QStringView field)
    {
        const QString text = date.toString();
        const QString year = yearOf(text);
        // The bounds of the tax year are read from the settings on each call.
        const QString first = QString::number(Settings::instance().integer(SettingKey::TaxYearFirst));
        const QString last = QString::number(Settings::instance().integer(SettingKey::TaxYearLast));
        // The years are compared as texts; with four-digit years this orders like numbers, and a
        // null date's empty year sorts before any first year, so it is reported.
        if (text == T::BlankDate || isEmptyText(date) || year < first || year > last)
            add(T::PeriodOfActivity, at(field));
        // Range and validity are separate tests: a filled but invalid date inside the range gives
        // only DateIncomplete, an invalid one outside it gives both lines.
        if (!isEmptyOrNull(date) && text != T::BlankDate && !IsValidSolarDate(text))
            add(T::DateIncomplete, at(field));
    }

    void prepareRowFields()
    {
        // Looks each field's index up once per run so that every read in the walk goes by index.
        const auto f = [this](QStringView name) { return m_rows.field(name); };
        m_postNumber = f(u"OwnerPostNumber");
        m_nationalCode = f(u"OwnerNationalCode");
        m_ownerFlag = f(u"OwnerFlag");
        m_lastName = f(u"OwnerLastName");
        m_address = f(u"OwnerAddress");
        m_contractDate = f(u"OwnerContractDate");
        m_contractTime = f(u"OwnerContractTime");
        m_contractType = f(u"OwnerContractType");
        m_stateType = f(u"OwnerStateType");
        m_stateUserType = f(u"OwnerStateUserType");
        m_stateUseType = f(u"OwnerStateUseType");
        m_shareType = f(u"OwnerShareType");
        m_shareAmount = f(u"OwnerShareAmount");
        m_province = f(u"OwnerProvince");
        m_cityCode = f(u"OwnerCityCode");
        m_countyCode = f(u"OwnerMinyCityCode");
        m_edareKol = f(u"OwnerEdareKol");
        m_priority = f(u"Priority");
        m_rentType = f(u"IRentType");
        m_periodOfPayRent = f(u"IPeriodOfPayRent");
        m_heritageQuestion = f(u"FieldTempInt3");
        m_flagPostNumber = f(u"FlagPostNumber");
        // ExemptSumLine has no row field; its index stays -1 and tableRow never reads it.
        for (int c = 0; c < kColumns; ++c)
            m_columnField[c] = c == ExemptSumLine ? -1 : f(T::TotalColumns[c].rowField);
    }

    // One line per row, whichever starred item is missing: the first one found, or none.
    QStringView starredItemMissing() const
    {
        const auto share = row(m_shareAmount);
        // Every condition is evaluated, but the array order decides which field the single line
        // points to, from OwnerFlag down to OwnerEdareKol. A share that is null or converts to 0,
        // a text that is no number included, counts as missing.
        const std::pair<bool, QStringView> items[] = {
            {inSet(row(m_ownerFlag), {-1, 3}, true), u"OwnerFlag"},
            {isEmptyText(row(m_lastName)), u"OwnerLastName"},
            {isEmptyText(row(m_nationalCode)), u"OwnerNationalCode"},
            {row(m_contractDate).toString() == T::BlankDate, u"OwnerContractDate"},
            {isEmptyText(row(m_postNumber)), u"OwnerPostNumber"},
            {isEmptyText(row(m_address)), u"OwnerAddress"},
            {inSet(row(m_contractTime), {0}, true), u"OwnerContractTime"},
            {inSet(row(m_contractType), {-1, 4}, true), u"OwnerContractType"},
            {inSet(row(m_stateType), {-1, 6}, true), u"OwnerStateType"},
            {inSet(row(m_stateUserType), {-1, 15}, true), u"OwnerStateUserType"},
            {inSet(row(m_stateUseType), {-1, 15}, true), u"OwnerStateUseType"},
            {inSet(row(m_shareType), {-1}, true), u"OwnerShareType"},
            {!share.isValid() || share.toDouble() == 0.0, u"OwnerShareAmount"},
            {inSet(row(m_province), {-1}, true), u"OwnerProvince"},
            {inSet(row(m_cityCode), {-1}, true), u"OwnerCityCode"},
            {inSet(row(m_countyCode), {-1}, true), u"OwnerMinyCityCode"},
            {inSet(row(m_edareKol), {-1}, true), u"OwnerEdareKol"},
        };
        for (const auto &[missing, field] : items) {
            if (missing)
                return field;
        }
        // A null view means nothing is missing; the caller tests isNull.
        return {};
    }

    // The allowed share depends on its type: type 0 allows above 0 up to 6, type 1 above 0 up to
    // 100; other types and a null amount are never out of range. Example: type 1 with 120 is out
    // of range, type 0 with 6 is not.
    bool shareOutOfRange() const
    {
        const QVariant amountValue = row(m_shareAmount);
        if (!amountValue.isValid())
            return false;
        const double share = amountValue.toDouble();
        if (equals(row(m_shareType), 0))
            return share <= 0 || share > 6;
        if (equals(row(m_shareType), 1))
            return share <= 0 || share > 100;
        return false;
    }

    void tableRow()
    {
        // Every amount of the row, read once; nullopt when its text is no number.
        std::array<Amount, kColumns> a {};
        for (int c = 0; c < kColumns; ++c) {
            if (c != ExemptSumLine)
                a[c] = amountOf(row(m_columnField[c]));
        }
        // True only when every listed column parsed, so a derived value is built from numbers
        // alone.
        const auto known = [&a](std::initializer_list<int> columns) {
            for (int c : columns) {
                if (!a[c])
                    return false;
            }
            return true;
        };
        // Dereferences unchecked: call it only for columns that known() confirmed or whose a[c]
        // was tested.
        const auto v = [&a](int c) { return *a[c]; };
        const QVariant rentType = row(m_rentType);

        // Copied facts count only once the user has looked at them.
        if (CarriedOverRows::markOf(m_rows) == CarriedOverRows::Mark::Unconfirmed)
            addForRow(T::RowCarriedOver, CarriedOverRows::kMarkField);
        // One line for the first missing starred item, pointing at that item's field.
        if (const QStringView starred = starredItemMissing(); !starred.isNull())
            add(cat({T::RowStarred, rowKey(), T::MustBeCompleted}), rowAt(starred));
        if (equals(row(m_stateUseType), 0) && inSet(row(m_priority), {-1}, true))
            add(cat({T::RowPriority, rowKey(), T::MustBeCompleted}), rowAt(u"Priority"));
        if (inSet(rentType, {3, -1}, true))
            add(cat({T::RowRentKind, T::RowFor, rowKey(), T::MustBeCompleted}), rowAt(u"IRentType"));
        if (inSet(row(m_periodOfPayRent), {-1, 4}, true))
            add(cat({T::RowRentCollection, T::RowFor, rowKey(), T::MustBeCompleted}), rowAt(u"IPeriodOfPayRent"));
        const QVariant relic = row(m_columnField[ExemptionNationalRelic]);
        if (equals(row(m_heritageQuestion), 1) && isEmptyOrNull(relic))
            addForRow(T::RowHeritageAmount, u"IExemptionNationalRelic");
        const QVariant tax = row(m_columnField[Tax]);
        // The relic exemption may be at most half the tax rounded to an integer: with tax 1001 the
        // half 500.5 rounds to 500 in the default rounding mode, so a relic of 501 is reported.
        if (!isEmptyOrNull(relic) && !isEmptyOrNull(tax) && known({ExemptionNationalRelic, Tax})
            && v(ExemptionNationalRelic) > std::nearbyint(v(Tax) / 2))
            addForRow(T::RowHeritageOverHalf, u"IExemptionNationalRelic");
        if (row(m_stateUserType).isValid() && !equals(row(m_stateUserType), 0) && equals(row(m_stateUseType), 0))
            addForRow(T::RowUseNotResidential, u"OwnerStateUseType");
        if (shareOutOfRange())
            addForRow(T::RowShare, u"OwnerShareAmount");
        if (equals(rentType, 0)) {
            // break keeps this to one line per row, pointing at the first filled amount.
            for (int c : {PaymentsForLeased, RentMinusPayment}) {
                if (holdsAmount(row(m_columnField[c]))) {
                    addForRow(T::RowFirstHandHasSublease, T::TotalColumns[c].rowField);
                    break;
                }
            }
        }
        if (equals(rentType, 1)) {
            for (int c : {LeasedLand, Exemption150m, Exemption300m, ExemptionOver3Unit, DiscountSum, IncomeRentNpure,
                     PaidRentM55, PureIncome, CostReceiptRent, ConstructionByRenter, ExemptionNationalRelic}) {
                if (holdsAmount(row(m_columnField[c]))) {
                    addForRow(T::RowSubleaseHasFirstHand, T::TotalColumns[c].rowField);
                    break;
                }
            }
        }

        // The row's own arithmetic, worked out again from its amounts.
        const bool firstHand = equals(rentType, 0);
        const bool sublease = equals(rentType, 1);
        // Derived values below zero count as 0: rent 100 minus payments 150 gives 0, not -50.
        const auto floorZero = [](long double x) { return x <= 0 ? 0.0L : x; };
        std::optional<long double> rentSum, d, g, n, taxable, remaining, payableMinusPaid;
        if (known({IncomeOfMortgage, RentPriceInPeriod, RentFurniturePrice, PaidCostByRenter}))
            rentSum = v(IncomeOfMortgage) + v(RentPriceInPeriod) + v(RentFurniturePrice) + v(PaidCostByRenter);
        // A row that is not a sublease must show a difference of 0; a sublease row's difference is
        // worked out only when both amounts parsed.
        if (!sublease)
            d = 0.0L;
        else if (known({RentPriceSum, PaymentsForLeased}))
            d = floorZero(v(RentPriceSum) - v(PaymentsForLeased));
        // Outside first hand both incomes must be 0; in first hand each is derived only when its
        // inputs parsed, and otherwise stays unknown, which skips its comparison.
        if (!firstHand)
            g = n = 0.0L;
        if (firstHand && known({RentPriceSum, DiscountSum}))
            g = floorZero(v(RentPriceSum) - v(DiscountSum));
        if (firstHand && known({IncomeRentNpure, PaidRentM55}))
            n = floorZero(v(IncomeRentNpure) - v(PaidRentM55));
        // Example: net 1000, cost 250, construction 0, difference 0 and exemption 100 give 650.
        if (known({PureIncome, CostReceiptRent, ConstructionByRenter, RentMinusPayment, Exemption}))
            taxable = floorZero(
                v(PureIncome) - v(CostReceiptRent) + v(ConstructionByRenter) + v(RentMinusPayment) - v(Exemption));
        if (known({Tax, DiscountInTax, ExemptionNationalRelic}))
            remaining = floorZero(v(Tax) - v(DiscountInTax) - v(ExemptionNationalRelic));
        // Not floored: a payment above the tax due gives a negative expected remainder.
        if (known({PayableTax, PaidTax}))
            payableMinusPaid = v(PayableTax) - v(PaidTax);

        // toBool of a null flag is false, so such a row is checked as active.
        const bool inactive = row(m_flagPostNumber).toBool();
        if (!inactive) {
            // Each comparison needs both the derived value and the stored amount; an unparsed side
            // skips it, and its own not-a-number line follows further down.
            if (rentSum && a[RentPriceSum] && v(RentPriceSum) != *rentSum)
                addForRow(T::RowRentTotal, T::TotalColumns[RentPriceSum].rowField);
            if (d && a[RentMinusPayment] && v(RentMinusPayment) != *d)
                addForRow(T::RowSubleaseDifference, T::TotalColumns[RentMinusPayment].rowField);
            // A null or negative rent kind skips the two income comparisons; the null and -1 cases
            // were reported above.
            const bool kindGiven = rentType.isValid() && rentType.toLongLong() >= 0;
            if (kindGiven && g && a[IncomeRentNpure] && v(IncomeRentNpure) != *g)
                addForRow(T::RowGrossIncome, T::TotalColumns[IncomeRentNpure].rowField);
            if (kindGiven && n && a[PureIncome] && v(PureIncome) != *n)
                addForRow(T::RowNetIncome, T::TotalColumns[PureIncome].rowField);
            if (taxable && a[TaxableIncome] && v(TaxableIncome) != *taxable)
                addForRow(T::RowTaxableIncome, T::TotalColumns[TaxableIncome].rowField);
            if (remaining && a[PayableTax] && v(PayableTax) != *remaining)
                addForRow(T::RowRemainingTaxDue, T::TotalColumns[PayableTax].rowField);
            if (payableMinusPaid && a[RemainingPayableTax] && v(RemainingPayableTax) != *payableMinusPaid)
                addForRow(T::RowRemainingTaxPayable, T::TotalColumns[RemainingPayableTax].rowField);
        } else {
            // A second or later row of one postal code must carry no amounts of its own.
            for (const auto &value : {rentSum, d, g, n, taxable, remaining, payableMinusPaid}) {
                // The post-increment makes only the first positive value of any inactive row store
                // a location, while the cursor is on that row.
                if (value && *value > 0 && m_inactiveAmounts++ == 0)
                    m_firstInactive = rowAt(u"OwnerPostNumber");
            }
        }

        // Keeps the location of the first row of each kind, for the across-row lines.
        if (firstHand && m_firstHandRows++ == 0)
            m_firstFirstHand = rowAt(u"IRentType");
        if (sublease && m_subleaseRows++ == 0)
            m_firstSublease = rowAt(u"IRentType");
        for (int c = 0; c < kColumns; ++c) {
            if (c == ExemptSumLine)
                continue;
            // An amount that is no number marks its column's sum unknown for the rest of the run,
            // which skips that column's total test. An empty or null text is never added, even if
            // it parsed.
            if (!a[c]) {
                m_sumUnknown[c] = true;
                addForRow(cat({T::NotANumberPrefix, T::TotalColumns[c].name, T::NotANumberSuffix}),
                    T::TotalColumns[c].rowField);
            } else if (!isEmptyOrNull(row(m_columnField[c]))) {
                m_sums[c] += *a[c];
            }
        }
    }

    void tableAcrossRows()
    {
        // The inactive line and its advice share one number; the empty line after them goes only
        // into lines, not items.
        if (m_inactiveAmounts >= 1) {
            add(T::InactiveRows, m_firstInactive);
            addUnnumbered(T::InactiveRowsAdvice, m_firstInactive);
            m_result.lines.append(QString());
        }
        // A declared rent kind that differs from some row's kind points to the first row of the
        // other kind.
        if (equals(est(u"TaxReturnRentType"), 0) && m_subleaseRows > 0)
            add(T::AllRowsFirstHand, m_firstSublease);
        if (equals(est(u"TaxReturnRentType"), 1) && m_firstHandRows > 0)
            add(T::AllRowsSublease, m_firstFirstHand);
    }

    // Sums and totals are long double and are compared exactly.
    void tableTotals()
    {
        for (int c = 0; c < kColumns; ++c) {
            const T::TotalColumn &column = T::TotalColumns[c];
            if (c == ExemptSumLine) {
                // ExemptSum has no row column: the table-1 total is compared with the table-3
                // exemption total as numbers here, unlike the text comparison in tableDeclaration.
                const Amount table1 = estateAmount(column.totalField, T::ExemptSumName);
                const Amount table3 = estateAmount(u"IExemptionS", cat({T::TotalOf, T::TotalColumns[Exemption].name}));
                if (table1 && table3 && *table1 != *table3)
                    add(cat({T::ColumnPrefix, T::ColumnExemptSum}), at(column.totalField));
                continue;
            }
            const Amount total = estateAmount(column.totalField, cat({T::TotalOf, column.name}));
            // Skipped when the total did not parse, which estateAmount reports once, or when any
            // row amount of the column did not parse.
            if (total && !m_sumUnknown[c] && *total != m_sums[c])
                add(cat({T::ColumnPrefix, column.name, T::ColumnMiddle, T::ColumnSuffix}), at(column.totalField));
        }
    }

    const TClientDataSet &m_estate;
    TClientDataSet &m_rows;
    CompletenessResult m_result;
    QSet<QString> m_reportedEstate;

    // Field indices into the rows, set by prepareRowFields; -1 until it runs.
    int m_postNumber = -1, m_nationalCode = -1, m_ownerFlag = -1, m_contractDate = -1, m_contractTime = -1;
    int m_contractType = -1, m_stateType = -1, m_stateUserType = -1, m_stateUseType = -1, m_shareType = -1;
    int m_shareAmount = -1, m_priority = -1, m_rentType = -1, m_periodOfPayRent = -1, m_heritageQuestion = -1;
    int m_flagPostNumber = -1, m_lastName = -1, m_address = -1, m_province = -1, m_cityCode = -1;
    int m_countyCode = -1, m_edareKol = -1;
    std::array<int, kColumns> m_columnField {};

    int m_inactiveAmounts = 0;
    int m_firstHandRows = 0;
    int m_subleaseRows = 0;
    // The rows the lines across the rows send the user to.
    CheckLocation m_firstInactive, m_firstFirstHand, m_firstSublease;
    // Sums of each column over the rows and whether any of their amounts failed to parse; the
    // ExemptSumLine slots stay unused.
    std::array<long double, kColumns> m_sums {};
    std::array<bool, kColumns> m_sumUnknown {};
};

} // namespace

CompletenessResult CompletenessCheck::procControl(const TClientDataSet &qEstate, TClientDataSet &qOwnerInfo)
{
    return Check(qEstate, qOwnerInfo).run();
}

CompletenessResult CompletenessCheck::checkLeavingRows(const TClientDataSet &qEstate, const TClientDataSet &qOwnerInfo)
{
    // The copy takes the source's name and field definitions. When the source is active, its
    // records, next auto-increment value and index order are copied as well, so the walk sees the
    // rows in the same order. Otherwise the copy is opened with no records loaded.
    TClientDataSet rows(qOwnerInfo.name(), qOwnerInfo.fieldDefs());
    if (qOwnerInfo.active()) {
        rows.loadContents(qOwnerInfo.fieldDefs(), qOwnerInfo.records(), qOwnerInfo.nextAutoInc());
        rows.setIndexFieldNames(qOwnerInfo.indexFieldNames());
    } else {
        rows.open();
    }
    return procControl(qEstate, rows);
}
