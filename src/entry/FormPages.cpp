/*
 * Maps field names to the page of the entry form where they are entered, and maps pages to tab
 * numbers. Each decision tests exact names, name prefixes and the table 3 line table in order, and
 * the first match wins. Record fields that match nothing fall to Identity, and row fields fall to
 * Rows.
 */
#include "entry/FormPages.h"

#include "entry/Table3Lines.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace FormPages {

namespace {

bool startsWithAny(QStringView field, std::initializer_list<QStringView> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [field](QStringView p) { return field.startsWith(p); });
}
bool isOneOf(QStringView field, std::initializer_list<QStringView> names)
{
    return std::find(names.begin(), names.end(), field) != names.end();
}
bool isTable3Total(QStringView field)
{
    for (int i = 0; i < Table3LineCount; ++i) {
        if (table3LineInfo(table3LineAt(i)).totalField == field)
            return true;
    }
    return false;
}

} // namespace

QString tabTitle(Page page)
{
    switch (page) {
    case Page::Identity: return u"1"_s;
    case Page::SectionA: return u"2"_s;
    // Table 1 and section B share tab "3".
    case Page::Table1:
    case Page::SectionB: return u"3"_s;
    case Page::Rows: return u"4"_s;
    case Page::Table3: return u"5"_s;
    case Page::Table4: return u"6"_s;
    case Page::Preparer: return u"7"_s;
    }
    // Reached only for a value outside the enum, which gets an empty title.
    return {};
}

Page pageOfRecordField(QStringView field)
{
    // The order matters. The section A answers and the table 3 totals are tested before the prefix
    // rules, so they never fall into a prefix's page. For example, "ExemptSum" gives Table1,
    // "HelpPriceN" gives Table4, "CTax" gives SectionB and "FileClass" gives Identity.
    if (isOneOf(field,
            {u"QJustIncomeFlag", u"QMinorChild", u"QJustIncomeFlagTbl1", u"QNationalRelic", u"QHelpM172",
                u"TaxReturnRentType"}))
        return Page::SectionA;
    if (isTable3Total(field) || isOneOf(field, {u"LastYearIncome", u"CurrentYearIncome", u"InCreasePercent"}))
        return Page::Table3;
    if (field.startsWith(u"Exempt_") || field == u"ExemptSum")
        return Page::Table1;
    // The "CRemaining" prefix is tested before the "Help" prefix. Names like "HelpAcceptableS"
    // reach Table4.
    if (field.startsWith(u"CRemaining") || isOneOf(field, {u"CExemption", u"CTaxableIncome", u"CTax", u"CPaidTax"}))
        return Page::SectionB;
    if (field.startsWith(u"Help"))
        return Page::Table4;
    if (startsWithAny(field, {u"Agent", u"FinanceMGR", u"Auditor"}) || field == u"IssuerType")
        return Page::Preparer;
    return Page::Identity;
}

Page pageOfRowField(QStringView field)
{
    // Any field that the table 3 line table knows, plus the listed period and income fields,
    // belongs to Table3.
    if (table3LineByField(field)
        || isOneOf(field,
            {u"IRentType", u"IPeriodOfPayRent", u"FieldTempInt3", u"IPeriod", u"QLastYearIncome",
                u"QCurrentYearIncome"}))
        return Page::Table3;
    return Page::Rows;
}

} // namespace FormPages
