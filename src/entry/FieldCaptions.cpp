#include "entry/FieldCaptions.h"

#include "entry/FigureExplanation.h"
#include "entry/RowColumns.h"
#include "entry/Table3Lines.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Caption = std::pair<QStringView, QStringView>;

// The labels of the entry form's fields of the declaration record, as the form shows them
// beside each field; a bare row number or "جمع" is named in full.
const Caption recordCaptions[] = {
    {u"FileClass", u"کلاسه پرونده"},
    {u"FromDate", u"از تاريخ"},
    {u"ToDate", u"تا تاريخ"},
    {u"MaleOrFemaleFlag", u"جنسيت"},
    {u"TaxPayerFirstName", u"نام"},
    {u"TaxPayerLastName", u"نام خانوادگي"},
    {u"TaxPayerFatherName", u"نام پدر"},
    {u"TaxPayerBirthDate", u"تاريخ تولد"},
    {u"TaxPayerBirthPlace", u"محل تولد"},
    {u"TaxPayerIDNO", u"شماره شناسنامه"},
    {u"TaxPayerSerial", u"سريال شناسنامه"},
    {u"TaxPayerSeri2", u"سري شناسنامه"},
    {u"TaxPayerCellPhone", u"تلفن همراه"},
    {u"NationalCode", u"کد ملي"},
    {u"OtherNationalityCode", u"کد فراگير اتباع خارجي"},
    {u"WorkPlaceProvince1", u"استان"},
    {u"WorkPlaceCity1", u"شهرستان"},
    {u"WorkPlaceAddress1", u"نشاني"},
    {u"PelakAsli", u"پلاک ثبتي اصلي"},
    {u"PelakFarei", u"پلاک ثبتي فرعي"},
    {u"PelakBakhsh", u"بخش ثبتي"},
    {u"CRemainingPayableTax", u"جمع مانده ماليات قابل پرداخت"},
    {u"CRemainingPayableTaxFirstHand", u"مانده ماليات قابل پرداخت درآمد اجاره املاک دست اول (به نقل از جدول شماره 3)"},
    {u"CRemainingPayableTaxSecondHand", u"مانده ماليات قابل پرداخت درآمد اجاره املاک دست دوم (به نقل از جدول شماره 3)"},
    {u"ExemptSum", u"جمع معافيت ها"},
    {u"HelpDesc1", u"شرح کمک رديف 1"},
    {u"HelpDesc2", u"شرح کمک رديف 2"},
    {u"HelpDesc3", u"شرح کمک رديف 3"},
    {u"HelpDesc4", u"شرح کمک رديف 4"},
    {u"HelpPriceN", u"نقل از پيوست"},
    {u"HelpPriceS", u"جمع مبالغ کمک هاي پرداختي"},
    {u"AgentLicenseNo", u"شماره پروانه / وکالتنامه"},
    {u"AgentLicenseDate", u"تاريخ پروانه / وکالتنامه"},
    {u"AgentTIN", u"شماره اقتصادي نماينده"},
    {u"AgentFirstName", u"نام"},
    {u"AgentLastName", u"نام خانوادگي"},
    {u"AgentFatherName", u"نام پدر"},
    {u"AgentIdNo", u"شماره شناسنامه"},
    {u"AgentNationalCode", u"کد ملي"},
    {u"AgentPost", u"سمت"},
    {u"FinanceMGRFirstName", u"نام"},
    {u"FinanceMGRLastName", u"نام خانوادگي"},
    {u"FinanceMGRFatherName", u"نام پدر"},
    {u"FinanceMGRIdNo", u"شماره شناسنامه"},
    {u"FinanceMGRNationalCode", u"کد ملي"},
    {u"AuditorTIN", u"شماره اقتصادي"},
    {u"AuditorLastName", u"نام خانوادگي / نام موسسه"},
    {u"AuditorFirstName", u"نام"},
    {u"AuditorFatherName", u"نام پدر"},
    {u"AuditorIdno", u"شماره شناسنامه / ثبت"},
    {u"AuditorNationalCode", u"کد ملي / شناسه ملي"},
    {u"QJustIncomeFlag", u"سوال درآمد منحصر به اجاره"},
    {u"QMinorChild", u"سوال فرزند صغير"},
    {u"QJustIncomeFlagTbl1", u"سوال ساير درآمدهاي مشمول ماليات"},
    {u"QNationalRelic", u"سوال آثار ملي"},
    {u"QHelpM172", u"سوال کمک هاي پرداختي"},
    {u"TaxReturnRentType", u"نوع اجاره اظهارنامه"},
    {u"HelpAcceptableS", u"جمع مبالغ پذيرفته کمک هاي پرداختي"},
    {u"TaxPayerTel", u"تلفن ثابت"},
};

// The labels of table 2 and the row's choices of table 3 where the form's label differs from
// the heading of its row column (the other fields take that heading).
const Caption rowCaptions[] = {
    {u"OwnerContractDate", u"تاريخ شروع قرارداد"},
    {u"OwnerStateArea", u"مساحت (متر مربع)"},
    {u"OwnerEdareKol", u"اداره کل امور مالياتي"},
};

QString find(const auto &table, QStringView field)
{
    for (const auto &[f, caption] : table) {
        if (f == field)
            return caption.toString();
    }
    return {};
}

} // namespace

QString FieldCaption(QStringView field, bool inRow)
{
    if (!inRow) {
        if (QString c = find(recordCaptions, field); !c.isEmpty())
            return c;
        // Table 1's rows carry the labels of a row's shares of them.
        if (field.startsWith(u"Exempt_"))
            if (const auto column = RowColumns::find(field.toString()))
                return RowColumns::all()[*column].label;
        // A column total of table 3, or a figure of tables 1 and 4 and section B.
        return DeclarationFigureName(field);
    }
    if (QString c = find(rowCaptions, field); !c.isEmpty())
        return c;
    if (const auto column = RowColumns::find(field.toString()))
        return RowColumns::all()[*column].label;
    if (const auto line = table3LineByField(field))
        return u"سطر %1 جدول 3"_s.arg(table3LineInfo(*line).letter);
    return {};
}
