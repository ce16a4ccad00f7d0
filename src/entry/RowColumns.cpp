/*
 * Defines the columns of a property row once, each with its field, Persian heading, kind, key
 * rule, length limit and choice items, as the spreadsheet import and export use them. A column's
 * position in the list is its identity: find returns that position, and the import and export walk
 * the list in this order. The list is built on first use and kept for the life of the program.
 * Headings are matched through a key that ignores blanks, half-spaces, letter forms and case.
 * allowedValues turns a column into the Persian explanation shown in the template.
 */
#include "entry/RowColumns.h"

#include "common/Cp1256.h"

using namespace Qt::StringLiterals;

namespace {

using K = RowColumnKind;

// A typed text column. It has no text field and no choices, and its key class and length mirror
// the form's edit.
RowColumn text(const QString &field, const QString &label, KeyClass keyClass, int maxLength)
{
    return {field, label, K::Text, keyClass, maxLength, {}, {}};
}

// A choice column: the code stored in `field` is the item's position in `items`, and the item's
// text goes to `textField`.
RowColumn choice(const QString &field, const QString &label, const QString &textField, const QStringList &items)
{
    return {field, label, K::Choice, KeyClass::Any, 0, textField, items};
}

// A column whose values are checked by its kind alone, with no key rule or length.
RowColumn place(const QString &field, const QString &label, RowColumnKind kind)
{
    return {field, label, kind, KeyClass::Any, 0, {}, {}};
}

// Index 0 is "no" and 1 is "yes", so a yes answer is stored as 1.
const QStringList kNoYes {u"خير"_s, u"بلي"_s};
// Shared by the user-type and use-type columns. Use code 0, the first item, is the residential one
// that the import's priority rule requires.
const QStringList kUses {u"مسکوني"_s, u"تجاري"_s, u"اداري"_s, u"ساير"_s};

QList<RowColumn> makeColumns()
{
    // The order here is the sheet's column order and the order of find's results. Moving an entry
    // changes the template layout and every position-based lookup.
    QList<RowColumn> c {
        place(u"OwnerPostNumber"_s, u"کدپستي"_s, K::PostalCode),
        choice(u"OwnerNationality"_s, u"تابعيت"_s, u"OwnerNationalityDesc"_s, {u"ايراني"_s, u"خارجي"_s}),
        choice(u"OwnerFlag"_s, u"نوع شخص"_s, u"OwnerFlagDes"_s, {u"حقيقي"_s, u"حقوقي"_s}),
        text(u"OwnerFirstName"_s, u"نام شخص حقيقي"_s, KeyClass::PersianChar, 50),
        text(u"OwnerLastName"_s, u"نام خانوادگي/نام شخص حقوقي"_s, KeyClass::PersianCharOrDigit, 50),
        text(u"OwnerNationalCode"_s, u"شماره ملي / شناسه ملي"_s, KeyClass::Digit, 11),
        text(u"OwnerTIN"_s, u"شماره اقتصادي"_s, KeyClass::Digit, 12),
        text(u"OwnerContractNo"_s, u"شماره قرارداد"_s, KeyClass::PersianCharOrDigit, 20),
        text(u"OwnerTraceCode"_s, u"شماره رهگيري قرارداد اجاره املاک"_s, KeyClass::Digit, 25),
        {u"OwnerContractDate"_s, u"تاريخ شروع قرارداد"_s, K::Date, KeyClass::NumberSlash, 10, {}, {}},
        text(u"OwnerContractTime"_s, u"مدت قرارداد (به ماه)"_s, KeyClass::Digit, 2),
        choice(u"OwnerContractType"_s, u"نوع قرارداد"_s, u"OwnerContractTypeDes"_s,
            {u"رهن کامل"_s, u"اجاره"_s, u"رهن و اجاره"_s, u"رايگان"_s}),
        choice(u"OwnerStateType"_s, u"مورد اجاره"_s, u"OwnerStateTypeDes"_s,
            {u"عرصه"_s, u"اعيان"_s, u"عرصه و اعيان"_s, u"حق واگذاري محل"_s, u"اعياني و حق واگذاري"_s}),
        choice(u"OwnerStateUserType"_s, u"نوع کاربري"_s, u"OwnerStateUserTypeDes"_s, kUses),
        choice(u"OwnerStateUseType"_s, u"مورد استفاده"_s, u"OwnerStateUseTypeDes"_s, kUses),
        choice(u"OwnerShareType"_s, u"نوع سهم مالکيت"_s, u"OwnerShareTypeDesc"_s, {u"دانگ"_s, u"درصد"_s}),
        text(u"OwnerShareAmount"_s, u"سهم مالکيت"_s, KeyClass::NumberPoint, 8),
        text(u"OwnerStateArea"_s, u"مساحت ملک"_s, KeyClass::NumberPoint, 10),
        text(u"OwnerRegPlaqueMain"_s, u"پلاک ثبتي اصلي"_s, KeyClass::NumberSlashDash, 20),
        text(u"OwnerRegPlaqueSub"_s, u"پلاک ثبتي فرعي"_s, KeyClass::NumberSlashDash, 20),
        text(u"OwnerRegPlaquePart"_s, u"بخش ثبتي"_s, KeyClass::Digit, 20),
        place(u"OwnerEdareKol"_s, u"اداره کل امو مالياتي"_s, K::Directorate),
        place(u"OwnerProvince"_s, u"استان"_s, K::Province),
        place(u"OwnerCityCode"_s, u"شهر"_s, K::City),
        place(u"OwnerMinyCityCode"_s, u"شهرستان"_s, K::County),
        place(u"Priority"_s, u"الويت(ترتيب) استفاده از معافيت"_s, K::Priority),
        text(u"OwnerAddress"_s, u"نشاني"_s, KeyClass::PersianCharOrDigit, 150),
        choice(u"IRentType"_s, u"نوع اجاره"_s, u"IRentTypeDes"_s, {u"دست اول"_s, u"دست دوم"_s}),
        choice(u"IPeriodOfPayRent"_s, u"نحوه دريافت اجاره"_s, u"IPeriodOfPayRentDes"_s,
            {u"سالانه"_s, u"سالانه (که بخشي از آن در سال مالياتي بعد مي باشد)"_s, u"ماهانه"_s, u"رهن کامل"_s}),
        text(u"IPeriod"_s, u"مدت قرارداد اجاره به ماه"_s, KeyClass::Digit, 2),
        choice(u"QLastYearIncome"_s,
            u"آيا درآمد ابرازي مشمول ماليات شما در سال جاري نسبت به درآمد ابرازي مشمول ماليات سال قبل افزايش داشته است؟"_s,
            u"QLastYearIncomeDesc"_s, kNoYes),
        choice(u"QCurrentYearIncome"_s, u"آيا بدهي مالياتي سال قبل خود را تسويه نموده ايد؟"_s,
            u"QCurrentYearIncomeDesc"_s, kNoYes),
        choice(u"FieldTempInt3"_s, u"آيا ملک مورد اجاره در فهرست آثار ملي ايران به ثبت رسيده يا مي رسد؟"_s,
            u"IMortgagePriceTemp"_s, kNoYes),
    };
    // The amounts a person types in table 3, headed as the form heads them.
    const std::pair<const char16_t *, const char16_t *> amounts[] = {
        {u"IMortgagePrice", u"مبلغ رهن"},
        {u"IIncomeOfMortgage", u"مبلغ ابرازي معادل اجاره، ناشي از رهن در طول دوره"},
        {u"IRentPriceInPeriod", u"مبلغ اجاره دريافتي در طول دوره"},
        {u"IRentFurniturePrice", u"درآمد ناشي از اجاره اثاثه و ماشين آلات در طول دوره (موضوع تبصره 4 ماده 53)"},
        {u"IPaidCostByRenter", u"هزينه هاي پرداختي توسط مستاجر که براساس قرارداد برعهده موجر است (تبصره 6 ماده 53)"},
        {u"IPaymentsForLeasedM53", u"پرداخت هاي انجام شده بابت ملک مورد اجاره در اجاره دست دوم"},
        {u"ILeasedLandT7M53", u"اجاره پرداختي بايت عرصه طبق مقررات تبصره 7ماده 53"},
        {u"IRentExemptionOver3Unit", u"معافيت اجاره املاک با بيش از 3 واحد استيجاري با رعايت الگوي مصرف"},
        {u"IPaidRentM55", u"اجاره پرداختي موضوع ماده 55 و ساير (حسب مورد)"},
        {u"IConstructionByRenterT5M53",
            u"50% ارزش معاملاتي روز تحويل مستحدثات ساخته شده توسط مستاجر به نفع موجر (تبصره 5 ماده 53)"},
        {u"Exempt_M137", u"پرداخت هزينه هاي درماني، مراقبت و توانبخشي و حق بيمه (موضوع ماده 137)"},
        {u"Exempt_Helps", u"کمک هاي مالي پرداختي (به نقل از جدول 4)"},
        {u"Exempt_EWageM84_M57",
            u"معافيت ها تا ميزان 216 ميليون ريال براي اشخاص حقيقي فاقد هرگونه درآمد مشمول ماليات موضوع صدر ماده 57 "
            u"(حسب مورد)"},
        {u"Exempt_ETC_T2M57",
            u"ساير درآمدهاي مشمول ماليات در صورتيکه کمتر از مبلغ 216 ميليون ريال است قيد شود. (موضوع تبصره 2 ماده 57)"},
        {u"Exempt_DamageInExeM165", u"خسارات وارده بر اثر حوادث و سوانح، موضوع ماده 165"},
        {u"Exempt_Tashilat", u"تسهيلات اعتباري مسکن از بانک ها (موضوع بند الف ماده 139 قانون برنامه سوم)"},
        {u"Exempt_ETC", u"ساير معافيت ها"},
        {u"ILastYearIncome", u"درآمد ابرازي مشمول ماليات سال قبل"},
        {u"ICurrentYearIncome", u"درآمد ابرازي مشمول ماليات سال جاري"},
        {u"IExemptionNationalRelic",
            u"50% معافيت ماليات بر درآمد اجاره املاکي که طبق قوانين مربوطه در فهرست آثار ملي ايران به ثبت رسيده يا مي "
            u"رسد (قسمت اخير ماده 70)"},
        {u"IPaidTax", u"پرداخت هاي انجام شده"},
    };
    // The amounts come after table 2's columns and take no key rule: they are checked as amounts
    // on import.
    for (const auto &[field, label] : amounts)
        c.append(place(QString::fromUtf16(field), QString::fromUtf16(label), K::Amount));
    return c;
}

// Headings compare without regard to blanks, half-spaces or the letter forms of yeh and kaf.
QString headingKey(const QString &text)
{
    QString t = Cp1256::normalizePersianText(text);
    t.replace(QChar(0x200C), u' ');
    t.replace(QChar(0x06A9), QChar(0x0643)); // keheh as Arabic kaf
    // U+FEFF is dropped so that a byte-order mark at the start of a text file does not spoil the
    // first heading.
    t.remove(QChar(0xFEFF));
    t.remove(u' ');
    // Lowering only affects Latin text, so field names such as "OwnerFlag" match in any case.
    return t.toLower();
}

} // namespace

namespace RowColumns {

const QList<RowColumn> &all()
{
    // A function-local static is initialised once, on the first call, and the returned reference
    // stays valid afterwards.
    static const QList<RowColumn> columns = makeColumns();
    return columns;
}

// Every call recomputes the keys of all columns, and the first column whose label or field matches
// wins.
std::optional<int> find(const QString &heading)
{
    const QString key = headingKey(heading);
    // A blank heading normalises to an empty key and names no column.
    if (key.isEmpty())
        return std::nullopt;
    const QList<RowColumn> &columns = all();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (headingKey(columns[i].label) == key || headingKey(columns[i].field) == key)
            return int(i);
    }
    return std::nullopt;
}

QString allowedValues(const RowColumn &column)
{
    // The returned texts are in Persian because they go into the template's explanation sheet.
    switch (column.kind) {
    case K::Text:
        switch (column.keyClass) {
        case KeyClass::Digit: return u"رقم، حداکثر %1 رقم"_s.arg(column.maxLength);
        case KeyClass::NumberPoint: return u"عدد (با يک مميز)، حداکثر %1 نويسه"_s.arg(column.maxLength);
        case KeyClass::NumberSlashDash: return u"رقم و / و -، حداکثر %1 نويسه"_s.arg(column.maxLength);
        case KeyClass::PersianChar: return u"حروف فارسي، حداکثر %1 نويسه"_s.arg(column.maxLength);
        // Covers every other key class, including Any and PersianCharOrDigit.
        default: return u"حروف فارسي و رقم، حداکثر %1 نويسه"_s.arg(column.maxLength);
        }
    case K::Date: return u"تاريخ شمسي به شکل 1397/01/15"_s;
    case K::Choice: {
        QStringList items;
        for (qsizetype i = 0; i < column.choices.size(); ++i)
            items << u"%1 (%2)"_s.arg(column.choices[i]).arg(i);
        return u"يکي از: "_s + items.join(u"، "_s);
    }
    case K::Directorate: return u"نام يا کد اداره کل امور مالياتي"_s;
    case K::Province: return u"نام استان يا شماره آن"_s;
    case K::City: return u"نام يا کد شهر، از شهرهاي استان همين رديف"_s;
    case K::County: return u"نام يا کد شهرستان، از شهرستان هاي استان همين رديف"_s;
    case K::Priority: return u"عدد 1 تا 30، فقط براي ملک مسکوني"_s;
    case K::PostalCode: return u"کدپستي ده رقمي (الزامي)؛ رديف دوم با همان کدپستي فقط مبلغ رهن مي پذيرد"_s;
    case K::Amount: return u"مبلغ به ريال، با يا بدون جداکننده هزارگان، ارقام فارسي هم پذيرفته است"_s;
    }
    // Reached only for a kind value outside the enumeration; it gives an empty text.
    return {};
}

} // namespace RowColumns
