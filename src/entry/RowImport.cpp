/*
 * Imports and exports the property rows of a declaration as a sheet: one heading row, then one row
 * per property. apply works in two phases. First it maps the headings to columns, parses and
 * cross-checks every non-empty row, and collects every problem into one list, without touching the
 * data. Only when that list is empty does it replace qOwnerInfo and qTempOwnerInfo with the parsed
 * rows. It then types each row's amounts through Table3Chain as a user would, and recomputes the
 * declaration only if no amount was refused. exportRows writes the same columns back, using texts
 * where the import accepts them.
 */
#include "entry/RowImport.h"

#include "common/Cp1256.h"
#include "common/Identifiers.h"
#include "common/KeyFilters.h"
#include "common/ReferenceTables.h"
#include "common/SolarDate.h"
#include "data/TdmTaxreturn.h"
#include "entry/ControlStateRules.h"
#include "entry/DeclarationRecompute.h"
#include "entry/EntryInputRules.h"
#include "entry/HeaderSave.h"
#include "entry/OwnerRowRules.h"
#include "entry/RowColumns.h"
#include "entry/Table3Chain.h"
#include "entry/WorkingCopy.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <map>

using namespace Qt::StringLiterals;
using K = RowColumnKind;
namespace RT = ReferenceTables;

QString RowProblem::text() const
{
    // Row 0 is the heading row, and an empty column makes the problem concern the whole row.
    if (row == 0)
        return u"سطر عنوان ها، ستون \"%1\": %2"_s.arg(column, message);
    if (column.isEmpty())
        return u"رديف %1: %2"_s.arg(row).arg(message);
    return u"رديف %1، ستون \"%2\": %3"_s.arg(row).arg(column, message);
}

namespace {

// A cell as the Persian keyboard would have typed it: Persian digits and letter forms as the
// key filters take them, the blanks around it gone.
QString typed(const QString &cell)
{
    // The cell is trimmed before each character is normalised, so blanks around a value never
    // reach the key filters.
    QString t;
    t.reserve(cell.size());
    for (QChar c : cell.trimmed())
        t.append(normalizeTypedChar(c));
    return Cp1256::normalizePersianText(t);
}

// Comparing choice texts and names: no blanks, one form of yeh and kaf.
QString nameKey(const QString &text)
{
    QString t = typed(text);
    t.replace(QChar(0x06A9), QChar(0x0643));
    t.replace(QChar(0x200C), u' ');
    t.remove(u' ');
    return t;
}

// An amount with or without separators, a minus in front or behind: plain digits with an
// optional leading minus, or nullopt when it is no whole number.
std::optional<QString> amountText(const QString &cell)
{
    // An empty result, as opposed to nullopt, means the cell held no amount. Examples: "1,250,000"
    // gives "1250000", "450-" gives "-450", "12.00" gives "12", "12.5" and "-5-" give nullopt.
    QString t = typed(cell);
    for (QChar sep :
        {QChar(u','), QChar(0x066C), QChar(0x060C), QChar(u' '), QChar(0x00A0), QChar(0x202F), QChar(u'\'')})
        t.remove(sep);
    if (t.isEmpty())
        return QString();
    bool negative = false;
    if (t.startsWith(u'-') || t.endsWith(u'-')) {
        negative = true;
        t = t.startsWith(u'-') ? t.mid(1) : t.chopped(1);
    }
    // A spreadsheet's number cell may carry a zero fraction.
    static const QRegularExpression whole(u"^([0-9]+)(\\.0*)?$"_s);
    const auto m = whole.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(1);
    // Leading zeros go but one digit stays, so "0007" becomes "7" and "000" becomes "0".
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // A minus on zero is dropped, so "-0" is stored as "0".
    return negative && digits != u"0"_s ? u'-' + digits : digits;
}

// Fields whose keys start with "_" are values kept between steps: the province index and the not
// yet resolved city and county. They are never written to the data set.
struct ParsedRow {
    std::map<QString, QVariant> values; // field -> stored value
    std::map<Table3Line, QString> amounts; // typed lines in table order
    QString postalCode;
    QHash<QString, QString> columnOf; // field -> heading as the file wrote it
    int code(const QString &field) const
    {
        const auto it = values.find(field);
        // -1 marks a field that is absent or invalid, so checks on codes treat "not given" like an
        // unknown choice.
        return it == values.end() || !it->second.isValid() ? -1 : it->second.toInt();
    }
};

class RowParser
{
public:
    // Holds references to the state and to the caller's problem list, so the parser must not
    // outlive them. Every refusal is appended with this parser's row number.
    RowParser(int rowNumber, const EntryComputationState &state, QList<RowProblem> &problems)
        : m_row(rowNumber)
        , m_state(state)
        , m_problems(problems)
    {
    }

    void cell(const RowColumn &column, const QString &heading, const QString &cell, ParsedRow &row);
    void crossChecks(ParsedRow &row);

private:
    void refuse(const QString &heading, const QString &message) { m_problems.append({m_row, heading, message}); }
    void textCell(const RowColumn &column, const QString &heading, const QString &value, ParsedRow &row);
    std::optional<int> choiceOf(const QStringList &items, const QString &value) const;

    int m_row;
    const EntryComputationState &m_state;
    QList<RowProblem> &m_problems;
};

std::optional<int> RowParser::choiceOf(const QStringList &items, const QString &value) const
{
    // The text is matched first; a number is then taken as a position, so "1" in the person-type
    // column picks the second item.
    const QString key = nameKey(value);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (nameKey(items[i]) == key)
            return int(i);
    }
    bool number = false;
    const int code = key.toInt(&number);
    if (number && code >= 0 && code < items.size())
        return code;
    return std::nullopt;
}

void RowParser::textCell(const RowColumn &column, const QString &heading, const QString &value, ParsedRow &row)
{
    // Checking stops at the first character the column's key filter rejects, and the length is
    // only checked after that.
    for (QChar c : value) {
        if (filterKey(column.keyClass, c).isNull()) {
            refuse(heading, u"نويسه «%1» در اين ستون پذيرفته نيست."_s.arg(c));
            return;
        }
    }
    if (column.maxLength > 0 && value.size() > column.maxLength) {
        refuse(heading, u"حداکثر %1 نويسه پذيرفته است."_s.arg(column.maxLength));
        return;
    }
    const QString &f = column.field;
    if (f == u"OwnerContractTime") {
        if (EntryInputRules::contractTimeExit(value) == EntryInputRules::MonthsCheck::Refused) {
            refuse(heading, EntryInputRules::contractTimeMessage());
            return;
        }
        // The key filter and the month check ran first, so the value here is digits.
        row.values[f] = value.toInt();
    } else if (f == u"IPeriod") {
        if (EntryInputRules::periodMonthsRefused(value)) {
            refuse(heading, EntryInputRules::periodMonthsMessage());
            return;
        }
        row.values[f] = value.toInt();
    } else if (column.keyClass == KeyClass::NumberPoint) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok) {
            refuse(heading, u"عدد معتبر نيست."_s);
            return;
        }
        row.values[f] = v;
    } else if (f == u"OwnerAddress") {
        // The address is stored with double dashes collapsed, as its edit stores it.
        row.values[f] = EntryInputRules::collapseDoubleDash(value);
    } else {
        row.values[f] = value;
    }
}

void RowParser::cell(const RowColumn &column, const QString &heading, const QString &raw, ParsedRow &row)
{
    // The heading is recorded even for an empty cell, so later messages can name the column as the
    // file wrote it.
    row.columnOf.insert(column.field, heading);
    const QString value = typed(raw);
    // Empty cells leave the field unset, except the postal code, which is required and therefore
    // reaches its own case.
    if (value.isEmpty() && column.kind != K::PostalCode)
        return;
    const QString &f = column.field;
    switch (column.kind) {
    case K::Text: textCell(column, heading, value, row); return;
    case K::Date: {
        // The date is normalised, stored in the field's form and then checked against the last tax
        // year of the state.
        const QString date = HeaderSave::storedDate(NormalizeDateText(value));
        const QString error = TaxYearDateError(date, m_state.taxYears.last);
        if (!error.isEmpty())
            refuse(heading, error);
        else
            row.values[f] = date;
        return;
    }
    case K::Choice: {
        const auto code = choiceOf(column.choices, value);
        if (!code) {
            refuse(heading, u"«%1» از گزينه هاي اين ستون نيست: %2"_s.arg(value, column.choices.join(u"، "_s)));
            return;
        }
        row.values[f] = *code;
        row.values[column.textField] = column.choices[*code];
        return;
    }
    case K::Directorate: {
        const auto index = choiceOf(RT::DirectorateNames(), value);
        const int byCode = EdareKolCodeToIndex(value);
        // A directorate is named, or given by its code (positions are not codes here).
        const int chosen = byCode >= 0 ? byCode : (index && nameKey(value).toInt() == 0 ? *index : -1);
        if (chosen < 0) {
            refuse(heading, u"اداره کل امور مالياتي «%1» شناخته نشد."_s.arg(value));
            return;
        }
        row.values[f] = EdareKolIndexToCode(chosen).toInt();
        row.values[u"OwnerEdareKolDesc"_s] = RT::DirectorateName(chosen);
        return;
    }
    case K::Province: {
        const auto index = choiceOf(RT::ProvinceNames(), value);
        if (!index) {
            refuse(heading, u"استان «%1» شناخته نشد."_s.arg(value));
            return;
        }
        row.values[f] = ProvinceIndexToStr(*index).toInt();
        row.values[u"OwnerProvinceDesc"_s] = RT::ProvinceName(*index);
        // The position is kept so crossChecks can find the province's city group and directorates.
        row.values[u"_provinceIndex"_s] = *index;
        return;
    }
    case K::City:
    // City and county are resolved only in crossChecks, because the province may appear in a later
    // column.
    case K::County: row.values[u"_"_s + f] = value; return; // checked against the province
    case K::Priority: {
        bool ok = false;
        const int p = value.toInt(&ok);
        if (!ok || p < 1 || p > 30) {
            refuse(heading, u"اولويت بايد عددي از 1 تا 30 باشد."_s);
            return;
        }
        row.values[f] = p;
        return;
    }
    case K::PostalCode:
        if (value.isEmpty()) {
            refuse(heading, u"کدپستي رديف را وارد نماييد."_s);
        } else if (const QString error = PostalCodeError(value.left(5), value.mid(5));
                   !error.isEmpty() || value.size() != 10 || !IsValidPostalCode(value)) {
            refuse(heading, error.isEmpty() ? u"کدپستي ده رقمي معتبر نيست."_s : error);
        } else {
            row.postalCode = value;
        }
        return;
    case K::Amount: {
        // The amount is read from the raw cell, and a cell holding only separators yields no
        // amount without a refusal.
        const auto amount = amountText(raw);
        const auto line = table3LineByField(f);
        if (!amount || !line) {
            refuse(heading, u"مبلغ «%1» عدد معتبر نيست."_s.arg(raw.trimmed()));
            return;
        }
        if (!amount->isEmpty())
            row.amounts[*line] = *amount;
        return;
    }
    }
}

// The rows of a city group's range that hold a name or code.
int placeRow(const QString &value, int first, int last, QString (*name)(int), QString (*code)(int))
{
    const QString key = nameKey(value);
    // The "r > 0" guard stops the scan when a group has no range. A name is compared by key, a
    // code exactly, and 0 means not found.
    for (int r = first; r <= last && r > 0; ++r) {
        if (nameKey(name(r)) == key || code(r) == key)
            return r;
    }
    return 0;
}

// The row edits of table 3 behind the typed lines that the row's choices can switch off.
std::optional<RowEdit> rowEditOf(Table3Line line)
{
    // Lines not listed here are not switched by the row edits, so checkAmountsAllowed leaves them
    // allowed unless an earlier case applies.
    switch (line) {
    case Table3Line::IIncomeOfMortgage: return RowEdit::IncomeOfMortgage;
    case Table3Line::IRentPriceInPeriod: return RowEdit::RentPriceInPeriod;
    case Table3Line::IRentFurniturePrice: return RowEdit::RentFurniturePrice;
    case Table3Line::IPaidCostByRenter: return RowEdit::PaidCostByRenter;
    case Table3Line::IPaymentsForLeasedM53: return RowEdit::PaymentsForLeased;
    case Table3Line::ILeasedLandT7M53: return RowEdit::LeasedLand;
    case Table3Line::IRentExemptionOver3Unit: return RowEdit::ExemptionOver3Unit;
    case Table3Line::IPaidRentM55: return RowEdit::PaidRentM55;
    case Table3Line::IConstructionByRenterT5M53: return RowEdit::ConstructionByRenter;
    default: return std::nullopt;
    }
}

QString headingOf(const ParsedRow &row, const QString &field)
{
    // When the sheet has no column for the field, the message names the field itself.
    return row.columnOf.value(field, field);
}

void RowParser::crossChecks(ParsedRow &row)
{
    // The person's identifier as its exit checks it, by the row's person type and nationality.
    const auto id = row.values.find(u"OwnerNationalCode"_s);
    if (id != row.values.end()) {
        const QString error
            = PersonIdError(id->second.toString(), row.code(u"OwnerFlag"_s) + 1, row.code(u"OwnerNationality"_s));
        if (!error.isEmpty())
            refuse(headingOf(row, u"OwnerNationalCode"_s), error);
    }
    if (!Control_NoeKarbari_MoredEstefade(row.code(u"OwnerStateUserType"_s), row.code(u"OwnerStateUseType"_s)))
        refuse(headingOf(row, u"OwnerStateUseType"_s), useCombinationMessage());
    const auto share = row.values.find(u"OwnerShareAmount"_s);
    if (share != row.values.end()) {
        // The share is passed as the text of its double, as the form's check reads it.
        switch (procShareTypeControl(row.code(u"OwnerShareType"_s), QString::number(share->second.toDouble()))) {
        case ShareCheck::Ok: break;
        case ShareCheck::BadAmount: refuse(headingOf(row, u"OwnerShareAmount"_s), shareAmountMessage()); break;
        case ShareCheck::NoShareType: refuse(headingOf(row, u"OwnerShareType"_s), shareTypeMessage()); break;
        }
    }
    // Only residential rows take part in the area exemption's order.
    if (row.code(u"Priority"_s) > 0 && row.code(u"OwnerStateUseType"_s) != 0)
        refuse(headingOf(row, u"Priority"_s), u"اولويت معافيت فقط براي ملکي است که مورد استفاده آن مسکوني است."_s);

    // City and county among those of the row's province; the directorate of that province.
    const int province = row.code(u"_provinceIndex"_s);
    const int group = ProvinceIndexToCityGroup(province);
    for (const auto &[field, isCity] : {std::pair {u"OwnerCityCode"_s, true}, {u"OwnerMinyCityCode"_s, false}}) {
        const auto given = row.values.find(u"_"_s + field);
        if (given == row.values.end())
            continue;
        const QString heading = headingOf(row, field);
        // A negative group means the row has no province, so the city or county cannot be
        // resolved.
        if (group < 0) {
            refuse(heading, u"ابتدا استان رديف را وارد نماييد."_s);
            continue;
        }
        const RT::CityGroupRows &g = RT::CityGroups[group];
        const int r = isCity
            ? placeRow(given->second.toString(), g.cityFirst, g.cityLast, RT::CityName, RT::CityCode)
            : placeRow(given->second.toString(), g.countyFirst, g.countyLast, RT::CountyName, RT::CountyCode);
        if (r == 0) {
            refuse(heading, u"«%1» در استان %2 يافت نشد."_s.arg(given->second.toString(), RT::ProvinceName(province)));
            continue;
        }
        // The code and the name come from the same reference row, so they always agree.
        row.values[field] = (isCity ? RT::CityCode(r) : RT::CountyCode(r)).toInt();
        row.values[isCity ? u"OwnerCityDesc"_s : u"OwnerMinyCityDesc"_s] = isCity ? RT::CityName(r) : RT::CountyName(r);
    }
    const int directorate = EdareKolCodeToIndex(QString::number(row.code(u"OwnerEdareKol"_s)));
    // This check runs only when both the directorate and the province are known.
    if (directorate >= 0 && province >= 0 && !IsEdareKolInProvince(directorate, province))
        refuse(headingOf(row, u"OwnerEdareKol"_s), u"اداره کل امور مالياتي از استان اين رديف نيست."_s);
}

// The typed amounts the form would not let the user type for this row.
void checkAmountsAllowed(const ParsedRow &row, bool duplicate, int rowNumber, QList<RowProblem> &problems)
{
    RowChoices choices;
    choices.rentType = row.code(u"IRentType"_s);
    choices.contractType = row.code(u"OwnerContractType"_s);
    choices.useType = row.code(u"OwnerStateUseType"_s);
    choices.relicAnswer = row.code(u"FieldTempInt3"_s);
    const auto area = row.values.find(u"OwnerStateArea"_s);
    // The area is rounded to whole units and the city code clamped at 0, feeding the same decision
    // the form's row controls use.
    choices.area = area == row.values.end() ? 0 : int(std::nearbyint(area->second.toDouble()));
    choices.cityCode = std::max(0, row.code(u"OwnerCityCode"_s));
    const RowControlDecision decision = procGhardadEjareTypeControl(choices);
    const bool questionsYes = row.code(u"QLastYearIncome"_s) == 1 && row.code(u"QCurrentYearIncome"_s) == 1;
    for (const auto &[line, text] : row.amounts) {
        // A typed zero is always allowed, because it equals an empty line.
        if (text == u"0"_s)
            continue;
        bool allowed = true;
        // The cases are tested in order. A duplicate row takes nothing but the mortgage price;
        // later cases apply only to non-duplicate rows.
        if (duplicate) {
            allowed = line == Table3Line::IMortgagePrice; // a second row of one postal code
        } else if (line == Table3Line::IExemptionNationalRelic) {
            allowed = choices.rentType == 0 && choices.relicAnswer == 1;
        } else if (line == Table3Line::ILastYearIncome || line == Table3Line::ICurrentYearIncome) {
            allowed = questionsYes;
        } else if (line == Table3Line::IRentExemptionOver3Unit && !Over3UnitAllowed(choices.area, choices.cityCode)) {
            allowed = false;
        } else if (const auto edit = rowEditOf(line)) {
            const LineState &s = decision[*edit];
            // A line is allowed only when the decision leaves it enabled and its text untouched.
            allowed = s.enabled != 0 && s.text == TextChange::Keep;
        }
        if (!allowed) {
            const QString heading = headingOf(row, table3LineInfo(line).field.toString());
            problems.append({rowNumber, heading,
                duplicate
                    ? u"رديف دوم يک کدپستي فقط مبلغ رهن مي پذيرد؛ بقيه مبالغ در رديف اول همان کدپستي وارد مي شود."_s
                    : u"اين مبلغ با انتخاب هاي اين رديف قابل ورود نيست."_s});
        }
    }
}

// The heading row: each heading known and used once; the postal code among them.
QList<int> mapHeadings(const QStringList &headings, QList<RowProblem> &problems)
{
    QList<int> map;
    QList<int> seen;
    for (const QString &h : headings) {
        // map holds one entry per sheet column, -1 for a blank or unknown heading; those cells are
        // never read.
        const auto column = RowColumns::find(h);
        if (h.trimmed().isEmpty()) {
            map.append(-1);
            continue;
        }
        if (!column) {
            problems.append({0, h.trimmed(), u"ستون ناشناخته است."_s});
            map.append(-1);
            continue;
        }
        // A repeated heading is reported but still mapped, so the problem list blocks the import.
        if (seen.contains(*column))
            problems.append({0, h.trimmed(), u"اين ستون دو بار آمده است."_s});
        seen.append(*column);
        map.append(*column);
    }
    // The postal code is the one column every sheet must have.
    if (!seen.contains(*RowColumns::find(u"OwnerPostNumber"_s)))
        problems.append(
            {0, RowColumns::all()[*RowColumns::find(u"OwnerPostNumber"_s)].label, u"ستون کدپستي لازم است."_s});
    return map;
}

// Writes the parsed row as the current, appended row; the working copy gets its mirror, and
// the confirmed postal code makes it a duplicate as the postal-code panel would.
void storeRow(TdmTaxreturn &dm, const ParsedRow &row, bool firstRow)
{
    TClientDataSet &o = dm.qOwnerInfo;
    TClientDataSet &t = dm.qTempOwnerInfo;
    o.last();
    o.append();
    // The first stored row gets FId 1, the row DecideRowDeletion keeps.
    if (firstRow)
        o.setValue(u"FId", 1);
    // A new row of the form starts with the increase percent "0".
    o.setValue(u"IInCreasePercent", u"0"_s);
    for (const auto &[field, value] : row.values) {
        if (!field.startsWith(u'_'))
            o.setValue(field, value);
    }
    t.last();
    t.append();
    // The mirror row carries the same RowIdns, so the working copy can name the row.
    t.setValue(u"RowIdns", o.value(u"RowIdns"));
    if (firstRow)
        t.setValue(u"FId", 1);
    t.post();
    t.edit();
    // The working copy holds the rows stored before this one, so an earlier row with the same code
    // becomes its primary. The row's own mirror never counts.
    ApplyConfirmedPostalCode(o, t, row.postalCode);
    o.setValue(u"OwnerlengthCoord", o.asBoolean(u"FlagPostNumber") ? 1 : 2);
    // ApplyConfirmedPostalCode leaves the row in edit state; it is posted here and reopened for
    // procSaveTempFile.
    o.post();
    o.edit();
    procSaveTempFile(o, t);
}

// The typed amounts entered into table 3 of each row, as the user types them.
void typeAmounts(TdmTaxreturn &dm, const QList<ParsedRow> &parsed, const QList<int> &rowNumbers,
    EntryComputationState &state, QList<RowProblem> &problems)
{
    TClientDataSet &o = dm.qOwnerInfo;
    ProcLoadTemp(o, dm.qTempOwnerInfo);
    Table3Chain chain(dm, state);
    for (int i = 0; i < parsed.size(); ++i) {
        // Record i+1 is the i-th parsed row because the rows were appended in order into a data
        // set indexed by RowIdns.
        o.setRecNo(i + 1);
        o.edit();
        chain.showRow();
        chain.setRentType(parsed[i].code(u"IRentType"_s));
        const bool duplicate = o.asBoolean(u"FlagPostNumber");
        // A duplicate row's amounts are emptied, and only the mortgage price is typed below.
        if (duplicate)
            chain.emptyDuplicateRowAmounts();
        else
            chain.Controlcmb(parsed[i].code(u"QLastYearIncome"_s), parsed[i].code(u"QCurrentYearIncome"_s), false);
        for (const auto &[line, text] : parsed[i].amounts) {
            if (duplicate && line != Table3Line::IMortgagePrice)
                continue;
            if (chain.setInput(line, text).refused)
                problems.append({rowNumbers[i], headingOf(parsed[i], table3LineInfo(line).field.toString()),
                    u"مبلغ از حد مجاز بزرگ تر است."_s});
        }
        if (state.RelicExemptionError)
            problems.append({rowNumbers[i], headingOf(parsed[i], u"IExemptionNationalRelic"_s),
                u"مقدار فيلد (50% معافيت ماليات بر درآمد املاک آثار ملي ايران) نمي تواند بزرگتر از (نصف ماليات متعلقه) باشد!"_s});
        // The flag is cleared after each row, so a relic-exemption error is reported for one row
        // only.
        state.RelicExemptionError = false;
    }
}

} // namespace

namespace RowImport {

QList<RowProblem> apply(TdmTaxreturn &dm, const RowSheet &sheet, EntryComputationState &state)
{
    QList<RowProblem> problems;
    const QList<int> map = mapHeadings(sheet.headings, problems);
    const QList<RowColumn> &columns = RowColumns::all();

    QList<ParsedRow> parsed;
    QList<int> rowNumbers;
    QSet<QString> seenPostalCodes;
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const QStringList &cells = sheet.rows[r];
        // Rows of blank cells are skipped, but numbering still counts them, so row numbers match
        // the sheet's lines.
        if (std::all_of(cells.begin(), cells.end(), [](const QString &c) { return c.trimmed().isEmpty(); }))
            continue; // an empty line of the sheet is no row
        const int rowNumber = int(r) + 1;
        // The row after the limit is reported, and parsing stops there.
        if (parsed.size() == MaxOwnerRows) {
            problems.append({rowNumber, {}, u"اظهارنامه حداکثر %1 رديف ملک مي پذيرد."_s.arg(MaxOwnerRows)});
            break;
        }
        RowParser parser(rowNumber, state, problems);
        ParsedRow row;
        for (qsizetype c = 0; c < map.size(); ++c) {
            if (map[c] >= 0)
                parser.cell(columns[map[c]], sheet.headings[c].trimmed(), cells.value(c), row);
        }
        parser.crossChecks(row);
        // The rows replace the declaration's: a postal code is a duplicate of an earlier row's.
        const bool duplicate = !row.postalCode.isEmpty() && seenPostalCodes.contains(row.postalCode);
        seenPostalCodes.insert(row.postalCode);
        checkAmountsAllowed(row, duplicate, rowNumber, problems);
        parsed.append(row);
        rowNumbers.append(rowNumber);
    }
    if (parsed.isEmpty() && problems.isEmpty())
        problems.append({1, {}, u"فايل رديفي ندارد."_s});
    // Any parsing problem returns before the data is touched, so a rejected sheet leaves the
    // declaration as it was.
    if (!problems.isEmpty())
        return problems;

    TClientDataSet &o = dm.qOwnerInfo;
    o.setIndexFieldNames({u"RowIdns"_s});
    // The old rows are emptied, and the working copy is loaded and then emptied too, so the import
    // starts from no rows.
    o.emptyDataSet();
    ProcLoadTemp(o, dm.qTempOwnerInfo);
    dm.qTempOwnerInfo.emptyDataSet();
    for (int i = 0; i < parsed.size(); ++i)
        storeRow(dm, parsed[i], i == 0);
    typeAmounts(dm, parsed, rowNumbers, state, problems);
    // The recomputation runs only when every typed amount was accepted.
    if (!problems.isEmpty())
        return problems;
    RecomputeDeclaration(dm, state);
    return problems;
}

RowSheet exportRows(const TClientDataSet &rows)
{
    RowSheet sheet = templateSheet();
    const QList<RowColumn> &columns = RowColumns::all();
    for (int r = 1; r <= rows.recordCount(); ++r) {
        // Rows are read by record number through viewRecord, leaving the current record as it is.
        const RecordValues *record = rows.viewRecord(r);
        const auto value = [&](const QString &field) { return (*record)[rows.field(field)]; };
        QStringList cells;
        for (const RowColumn &c : columns) {
            const QVariant v = value(c.field);
            if (!v.isValid()) {
                cells.append(QString());
                continue;
            }
            switch (c.kind) {
            case K::Choice: {
                const int code = v.toInt();
                // A choice is exported as its text, which the import accepts; an out-of-range code
                // leaves the cell empty.
                cells.append(code >= 0 && code < c.choices.size() ? c.choices[code] : QString());
                break;
            }
            // Directorate and province are exported by their stored names, which the import
            // matches again.
            case K::Directorate: cells.append(value(u"OwnerEdareKolDesc"_s).toString()); break;
            case K::Province: cells.append(value(u"OwnerProvinceDesc"_s).toString()); break;
            case K::City: cells.append(v.toString()); break; // codes: names repeat across provinces
            case K::County: cells.append(v.toString()); break;
            default: cells.append(v.toString()); break;
            }
        }
        sheet.rows.append(cells);
    }
    return sheet;
}

RowSheet templateSheet()
{
    // Only the heading row, one label per column in the list's order.
    RowSheet sheet;
    for (const RowColumn &c : RowColumns::all())
        sheet.headings.append(c.label);
    return sheet;
}

QList<QStringList> explanation()
{
    // The first line heads the explanation, and each column then gets its label, field name and
    // allowed values.
    QList<QStringList> lines {{u"ستون"_s, u"نام فيلد"_s, u"مقادير مجاز"_s}};
    for (const RowColumn &c : RowColumns::all())
        lines.append({c.label, c.field, RowColumns::allowedValues(c)});
    return lines;
}

} // namespace RowImport
