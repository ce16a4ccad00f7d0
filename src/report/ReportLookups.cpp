/*
 * Turns the coded fields of a declaration into the texts printed for them. The short lists go
 * through pick, and the reference tables are checked against their own counts, so an empty,
 * negative or out-of-range code prints as an empty cell.
 */
#include "report/ReportLookups.h"

#include "common/ReferenceTables.h"
#include "report/ReportTexts.h"

namespace ReportLookups {

namespace {

// Indexes the list by position, so the order of items in each call is the code mapping: yesNo(1)
// gives Yes, and yesNo(2) gives "".
QString pick(Code code, std::initializer_list<QStringView> items)
{
    if (!code || *code < 0 || *code >= qint64(items.size()))
        return {};
    return std::data(items)[*code].toString();
}

} // namespace

QString yesNo(Code code)
{
    return pick(code, {ReportTexts::No, ReportTexts::Yes});
}

QString rentKind(Code code)
{
    return pick(code, {ReportTexts::RentFirstHand, ReportTexts::RentSecondHand, ReportTexts::RentBoth});
}

QString nationality(Code code)
{
    return pick(code, {ReportTexts::NationalityIranian, ReportTexts::NationalityForeign});
}

QString sex(Code code)
{
    return pick(code, {ReportTexts::SexFemale, ReportTexts::SexMale});
}

QString paymentForm(Code code)
{
    return pick(code, {ReportTexts::PayCash, ReportTexts::PayNonCash});
}

QString supportType(Code code)
{
    // Codes 0 to 2 are printed one higher, as "1" to "3".
    return pick(code, {u"1", u"2", u"3"});
}

QString typeCaption(const QString &earlierTraceCode, Code printType)
{
    // A blank or all-whitespace earlier trace code marks an original declaration, which gets no
    // caption whatever its PrintType.
    if (earlierTraceCode.trimmed().isEmpty() || !printType)
        return {};
    if (*printType == 2)
        return ReportTexts::TypeReplacement.toString();
    if (*printType == 3)
        return ReportTexts::TypeCorrective.toString();
    return {};
}

QString provinceName(Code index)
{
    if (!index || *index < 0 || *index >= ReferenceTables::ProvinceCount)
        return {};
    return ReferenceTables::ProvinceName(int(*index));
}

QString countryName(Code code)
{
    if (!code || *code < 0 || *code >= ReferenceTables::CountryCount)
        return {};
    return ReferenceTables::CountryName(int(*code));
}

QString directorateName(Code code)
{
    // Large taxpayers are filed under a code of their own that no directorate list carries.
    if (code == 39)
        return ReportTexts::LargeTaxpayers.toString();
    if (!code || *code < 0 || *code > 999)
        return {};
    return EdareKolCodeToName(int(*code));
}

} // namespace ReportLookups
