/*
 * Holds every text the completeness check writes, and the table that links each declaration total
 * field to its row field and column name. Check in CompletenessCheck.cpp builds each line by
 * joining these views with cat, so the blanks at the start or end of several texts end up inside
 * the finished line. TotalColumns also fixes the order of columns that the Column enum there
 * indexes; the two must stay aligned.
 */
#pragma once

#include <QStringView>

// The texts of the completeness check, letter for letter: users and the help desk know them by
// their wording. Keep every blank, quote and letter form: PeriodOfActivity spells the Arabic kaf,
// PeriodInOneYear the Persian keheh, and ExemptionTotalsDiffer holds a zero-width non-joiner.
namespace CompletenessTexts {

inline constexpr QStringView ControlFieldsCaption
    = u"مودي گرامي : لطفاً فهرست تعيين شده اقلام اجباري (فيلدهاي ستاره دار) را در سيستم وارد نماييد.";
// An untouched date edit.
inline constexpr QStringView BlankDate = u"13  /  /  ";
// Put between a line's number and its text, giving "n - text".
inline constexpr QStringView LineSeparator = u" - ";
// Joins a row's postal code and national code into the row key.
inline constexpr QStringView RowKeySeparator = u" و ";
// addForRow puts this between a row text and the row key; its leading blank lets it follow the
// text directly.
inline constexpr QStringView RowFor = u" براي ملک با کدپستي و شماره/شناسه ملي: ";
// Closes the starred, priority, rent kind and rent collection lines, after the row key.
inline constexpr QStringView MustBeCompleted = u" مي بايست تکميل گردد";

// Declaration record.
inline constexpr QStringView FirstName = u"نام";
// Each declaration record text is a line of its own, added with the record field it concerns.
inline constexpr QStringView LastName = u"نام خانوادگي";
inline constexpr QStringView FatherName = u"نام پدر";
inline constexpr QStringView Gender = u"جنسيت";
inline constexpr QStringView BirthDate = u"تاريخ تولد";
inline constexpr QStringView BirthPlace = u"محل تولد";
// Followed directly by InvalidCharacters; its trailing " - " separates the two parts.
inline constexpr QStringView BirthPlaceField = u"محل تولد - ";
inline constexpr QStringView InvalidCharacters = u"اين فيلد اطلاعاتي داراي کاراکتر نامعتبر مي باشد!";
inline constexpr QStringView IdSerial = u"سريال شناسنامه";
inline constexpr QStringView Province = u"استان محل سکونت";
inline constexpr QStringView County = u"شهرستان محل سکونت";
inline constexpr QStringView Address = u"نشاني";
inline constexpr QStringView Telephone = u"تلفن";
inline constexpr QStringView Mobile = u"شماره تلفن همراه";
inline constexpr QStringView PeriodOfActivity = u"محدوده تاريخ عملكرد";
// Written for a date that is filled but fails IsValidSolarDate, once for each of From and To.
inline constexpr QStringView DateIncomplete = u"لطفا تاريخ را صحيح و کامل وارد نماييد!";
inline constexpr QStringView PeriodInOneYear = u"محدوده تاريخ عملکرد مي بايست در يک سال مالي انتخاب گردد";
// The blanks inside and at the end of the question texts are part of the wording and stay in the
// line.
inline constexpr QStringView QuestionOnlyIncome
    = u"بخش اطلاعات اختصاصي :  آيا اجاره دريافتي از اين ملک تنها منبع درآمد شماست؟ ";
inline constexpr QStringView QuestionMinorChild
    = u"بخش اطلاعات اختصاصي : آيا صاحب درآمد مشمول ماليات سالانه مستغلات، فرزند صغيري است که تحت ولايت پدر مي باشد؟";
inline constexpr QStringView QuestionOtherIncome
    = u"بخش اطلاعات اختصاصي : آيا ساير درآمدهاي مشمول ماليات شما به جز اين ملک از مبلغ 216 ميليون ريال کمتر است؟";
inline constexpr QStringView QuestionDonations = u"بخش اطلاعات اختصاصي : آيا در دوره مربوطه کمک هاي پرداختي به موسسات "
                                                 u"آموزشي و ... موضوع ماده 172 قانون ماليات هاي مستقيم داشته ايد؟";
inline constexpr QStringView QuestionRentKind = u"بخش اطلاعات اختصاصي : در اين قسمت نوع اجاره خود را مشخص نماييد.";
inline constexpr QStringView OnlyIncomeAnswers
    = u"در صورتيکه پاسخ سوال 1 اطلاعات اختصاصي بلي باشد، پاسخ سوال شماره 3 نمي تواند خير باشد!";
inline constexpr QStringView WageExemptionEmpty
    = u"رديف 3 از جدول شماره 1- معافيت ها، با توجه به پاسخ هاي بخش الف-اطلاعات اختصاصي نمي تواند خالي باشد. در صورت "
      u"تمايل مي توانيد مبلغ مربوطه را صفر وارد نماييد.";
inline constexpr QStringView ExemptionTotalsDiffer = u"جمع جدول شماره 1: \"معافيت ها\" مي بايست با جمع کل رديف \"کسر "
                                                     u"مي شود : معافيت\u200Cهاي مالياتي\" در جدول شماره 3، برابر باشد.";
inline constexpr QStringView DonationsTable
    = u"در صورت پاسخ بلي به سوال کمک هاي پرداختي، تکميل جدول مربوطه اجباري مي باشد.";
inline constexpr QStringView Preparer = u"اقلام مربوط به مشخصات تهيه کننده اظهارنامه را تکميل نماييد";
inline constexpr QStringView NoRows = u"جدول مربوط به اطلاعات ملک/مستاجر را تکميل نماييد";

// Property rows.
inline constexpr QStringView RowCarriedOver
    = u"اطلاعات ملک و مستاجر منتقل شده از اظهارنامه سال قبل را بررسي و در جدول شماره 2 تاييد نماييد";
// Followed directly by the row key and MustBeCompleted, with no RowFor between them.
inline constexpr QStringView RowStarred = u"اقلام ستاره دار براي جدول مستاجر و ملک براي کدپستي و شماره/شناسه ملي : ";
// Ends with no blank or colon; the row key follows it directly, then MustBeCompleted.
inline constexpr QStringView RowPriority = u"آيتم اولويت استفاده از معافيت تبصره 11 ماده 53 براي املاک با کاربري و "
                                           u"استفاده مسکوني براي ملک با کدپستي و شماره/شناسه ملي";
// RowRentKind and RowRentCollection end with a blank and are followed by RowFor, the row key and
// MustBeCompleted.
inline constexpr QStringView RowRentKind = u"آيتم نوع اجاره ";
inline constexpr QStringView RowRentCollection = u"آيتم نحوه دريافت اجاره بها ";
// This text and the row texts below are passed to addForRow, which appends RowFor and the row key.
inline constexpr QStringView RowHeritageAmount
    = u"در صورتيکه پاسخ سوال مالکيت املاک به ثبت آثار ملي رسيده در جدول شماره 3  بلي انتخاب شده باشد مي بايست مبلغ "
      u"معافيت مربوط به اين فيلد وارد گردد";
inline constexpr QStringView RowHeritageOverHalf
    = u"مبلغ آيتم \"50% معافيت ماليات بر درآمد اجاره املاک فهرست آثار ملي\" در جدول شماره 3(درآمد ابرازي)، نمي تواند "
      u"از نصف مبلغ \"ماليات متعلقه\" بيشتر باشد.";
inline constexpr QStringView RowUseNotResidential
    = u" درصورتيکه نوع کاربري مسکوني نباشد، مورد استفاده نمي تواند مسکوني باشد ";
inline constexpr QStringView RowShare = u"لطفا سهم مالکيت موجر را صحيح وارد نماييد!";
inline constexpr QStringView RowFirstHandHasSublease
    = u"در صورتيکه نوع اجاره در جدول شماره 3، دست اول باشد، مبالغ مربوط به اجاره دست دوم نبايد پر باشد.";
inline constexpr QStringView RowSubleaseHasFirstHand
    = u"در صورتيکه نوع اجاره در جدول شماره 3، دست دوم باشد، مبالغ مربوط به اجاره دست اول نبايد پر باشد.";
// The leading and trailing blanks of the arithmetic texts stay in the line, before RowFor.
inline constexpr QStringView RowRentTotal = u"  مبلغ جمع اجاره دريافتي را بررسي نماييد ";
inline constexpr QStringView RowSubleaseDifference
    = u"  مبلغ مابه التفاوت اجاره دريافتي و پرداختي در اجاره دست دوم را بررسي نماييد ";
inline constexpr QStringView RowGrossIncome = u"مبلغ درآمد اجاره ناخالص را بررسي نماييد ";
inline constexpr QStringView RowNetIncome = u"  مبلغ درآمد خالص را بررسي نماييد ";
inline constexpr QStringView RowTaxableIncome = u"  مبلغ درآمد مشمول ماليات را بررسي نماييد ";
inline constexpr QStringView RowRemainingTaxDue = u"مبلغ مانده ماليات متعلقه را بررسي نماييد ";
inline constexpr QStringView RowRemainingTaxPayable = u"مبلغ مانده ماليات قابل پرداخت را بررسي نماييد ";

// Across the rows.
inline constexpr QStringView InactiveRows
    = u"درصورتيکه براي يک کدپستي چند رديف وارد نموده ايد لطفا رديف هاي دوم به بعد (غيرفعال) مربوط به آن کدپستي را حذف "
      u"نموده و مجددا ورود اطلاعات نماييد";
// Written without a number of its own, right after InactiveRows, to which it belongs.
inline constexpr QStringView InactiveRowsAdvice
    = u"مودي گرامي، درصورت اجاره يک ملک با يک کدپستي به چند نفر در طي سال، تنها مبلغ رهن به تفکيک مستاجرين قابل ورود "
      u"بوده و بقيه اقلام مي بايست به صورت سرجمع در يک رديف وارد شود.";
// Points to the first sublease row; AllRowsSublease points to the first first-hand row.
inline constexpr QStringView AllRowsFirstHand
    = u"در صورتيکه پاسخ سوال نوع اجاره در جدول اطلاعات اختصاصي، دست اول باشد، در جدول شماره 3: درآمد ابرازي اجاره "
      u"املاک، همه رديف ها بايد دست اول باشد.";
inline constexpr QStringView AllRowsSublease
    = u"در صورتيکه پاسخ سوال نوع اجاره در جدول اطلاعات اختصاصي، دست دوم باشد، در جدول شماره 3: درآمد ابرازي اجاره "
      u"املاک، همه رديف ها بايد دست دوم باشد.";

// Column totals: prefix + column name + middle + suffix.
inline constexpr QStringView ColumnPrefix = u"عدم تطابق جمع ستون ";
// ColumnPrefix ends with a blank and ColumnMiddle and ColumnSuffix begin with one, so the four
// parts join with single blanks between them.
inline constexpr QStringView ColumnMiddle = u" با جمع کل همين ستون";
inline constexpr QStringView ColumnSuffix = u" لطفا مجددا وارد فرم شده، مبالغ را کنترل نماييد.";
// The exemption totals of tables 1 and 3 (follows DPrefix directly, nothing after it).
inline constexpr QStringView ColumnExemptSum = u"مبلغ جمع معافيتها در جدول شماره 1 مغاير با جمع کل معافيتها درجدول "
                                               u"شماره 3 مي باشد. جمع مبالغ در اين دو جدول مي بايست برابر باشد";

// totalField is read from the declaration record through estateAmount; rowField is looked up in
// the rows by prepareRowFields and names the field a row line points to; name goes into the
// not-a-number and total lines.
struct TotalColumn {
    QStringView totalField; // in the declaration record
    QStringView rowField; // in the property rows; empty for the exemption totals line
    QStringView name;
};
// Entry i is column i of the Column enum in CompletenessCheck.cpp, and the ExemptSum entry sits
// where ExemptSumLine does; a new column needs an enumerator at the same place.
inline constexpr TotalColumn TotalColumns[] = {
    {u"IMortgagePriceS", u"IMortgagePrice", u"مبلغ رهن"},
    {u"IIncomeOfMortgageS", u"IIncomeOfMortgage", u"مبلغ ابرازي معادل اجاره، ناشي از رهن در طول دوره"},
    {u"IRentPriceInPeriodS", u"IRentPriceInPeriod", u"مبلغ اجاره دريافتي در طول دوره"},
    {u"IRentFurniturePriceS", u"IRentFurniturePrice", u"درآمد ناشي از اجاره اثاثه و ماشين آلات"},
    {u"IPaidCostByRenterS", u"IPaidCostByRenter", u"کسر مي شود: هزينه هاي پرداختي توسط مستاجر"},
    {u"IRentPriceSumS", u"IRentPriceSum", u"جمع اجاره دريافتي"},
    {u"IPaymentsForLeasedM53_S", u"IPaymentsForLeasedM53",
        u"پرداخت هاي انجام شده بابت ملک مورد اجاره در اجاره دست دوم"},
    {u"IRentMinusPaymentS", u"IRentMinusPayment", u"مابه التفاوت اجاره دريافتي و پرداختي در اجاره دست دوم"},
    {u"ILeasedLandT7M53_S", u"ILeasedLandT7M53", u"کسر مي شود: اجاره پرداختي بايت عرصه"},
    {u"IRentExemption150m_S", u"IRentExemption150m", u"معافيت املاک با زير بناي تا سقف 150 متر مربع"},
    {u"IRentExemption300m_S", u"IRentExemption300m", u"معافيت املاک با زير بناي تا سقف 200 متر"},
    {u"IRentExemptionOver3Unit_S", u"IRentExemptionOver3Unit", u"معافيت املاک با بيش از 3 واحد استيجاري"},
    {u"IDiscountSumS", u"IDiscountSum", u"جمع کسورات"},
    {u"IIncomeRentNpureS", u"IIncomeRentNpure", u"درآمد اجاره ناخالص"},
    {u"IPaidRentM55_S", u"IPaidRentM55", u"کسر مي شود: اجاره پرداختي موضوع ماده 55 و ساير"},
    {u"IPureIncomeS", u"IPureIncome", u"درآمد خالص"},
    {u"ICostReceiptRentM53_S", u"ICostReceiptRentM53", u"کسر مي شود: 25% مال الاجاره؛ بابت هزينه ها واستهلاکات"},
    {u"IConstructionByRenterT5M53_S", u"IConstructionByRenterT5M53",
        u"اضافه مي شود: 50% ارزش معاملاتي مستحدثات ساخته شده"},
    {u"IExemptionS", u"IExemption", u"کسر مي شود: معافيتهاي مالياتي"},
    {u"ExemptSum", {}, {}},
    {u"ITaxableIncomeS", u"ITaxableIncome", u"درآمد مشمول ماليات"},
    {u"ITaxS", u"ITax", u"ماليات متعلقه"},
    {u"IDiscountInTaxM131_S", u"IDiscountInTaxM131", u"تخفيف در نرخ ماليات متعلقه"},
    {u"IExemptionNationalRelicS", u"IExemptionNationalRelic",
        u"50% معافيت ماليات بر درآمد اجاره املاک ثبت آثار ملي شده"},
    {u"IPayableTaxS", u"IPayableTax", u"مانده ماليات متعلقه"},
    {u"IPaidTaxS", u"IPaidTax", u"پرداخت هاي انجام شده"},
    {u"IRemainingPayableTaxS", u"IRemainingPayableTax", u"مانده ماليات قابل پرداخت"},
};

// An amount that is no number: prefix + the field's name + suffix (+ RowFor + row key in a row).
inline constexpr QStringView NotANumberPrefix = u"مبلغ وارد شده در \"";
// Closes a not-a-number line; in a row, addForRow then appends RowFor and the row key.
inline constexpr QStringView NotANumberSuffix = u"\" عدد معتبر نمي باشد";
// Put before a column name in a total's not-a-number line, and before the exemption column's name
// for the table-3 total.
inline constexpr QStringView TotalOf = u"جمع کل ";
// Label for ExemptSum in its not-a-number line.
inline constexpr QStringView ExemptSumName = u"جمع معافيتها در جدول شماره 1";

} // namespace CompletenessTexts
