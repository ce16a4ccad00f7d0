#include "report/ReportLookups.h"

#include "report/ReportTexts.h"

namespace ReportLookups {

namespace {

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
    return pick(code, {u"1", u"2", u"3"});
}

QString typeCaption(const QString &earlierTraceCode, Code printType)
{
    if (earlierTraceCode.trimmed().isEmpty() || !printType)
        return {};
    if (*printType == 2)
        return ReportTexts::TypeReplacement.toString();
    if (*printType == 3)
        return ReportTexts::TypeCorrective.toString();
    return {};
}

} // namespace ReportLookups
