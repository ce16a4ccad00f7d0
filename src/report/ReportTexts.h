/*
 * Holds every fixed text printed on the declaration's sheets as a QStringView over a literal, so
 * the constants take no storage of their own. Callers such as ReportLookups and ReportSheet call
 * toString() to get a QString for the canvas. A text with Persian letters is shaped right to left;
 * one without them, such as the form code, is shaped left to right. Because the blanks belong to
 * the text, two constants that differ only in a blank are two different texts.
 */
#pragma once

#include <QStringView>

// The texts of the printed declaration, in the spelling the program uses throughout
// (Arabic yeh, Windows-1256 letters). Blanks at either end are part of a text.
namespace ReportTexts {

// Holds no Persian letters, so the canvas lays it out left to right, like the numbers and dates.
inline constexpr QStringView FormCode = u"F20-30-001";
inline constexpr QStringView FormEdition = u"ويرايش 2";
// DraftMark and DraftMarkNoBlank differ only in the blank inside the second word pair. Either can
// be passed to drawDraftMark, which draws whichever it gets diagonally, at up to 64 points, on a
// declaration not yet sent.
inline constexpr QStringView DraftMark = u"پيش نويس غير قابل استناد";
inline constexpr QStringView DraftMarkNoBlank = u"پيش نويس غيرقابل استناد";
// The same amount is also written out inside Question3, Table1Row3 and Table1Row4. These are
// separate literals, so changing this one leaves those texts as they are.
inline constexpr QStringView Limit216 = u"216 ميليون ريال";
inline constexpr QStringView CountryIran = u"جمهوري اسلامي ايران";
// directorateName returns this for code 39, before it checks the range.
inline constexpr QStringView LargeTaxpayers = u"موديان بزرگ";
// yesNo lists No before Yes, so code 0 prints No and code 1 prints Yes.
inline constexpr QStringView No = u"خير";
inline constexpr QStringView Yes = u"بلي";
// rentKind maps codes 0, 1 and 2 to these three texts in this order.
inline constexpr QStringView RentFirstHand = u"اجاره دست اول";
inline constexpr QStringView RentSecondHand = u"اجاره دست دوم";
inline constexpr QStringView RentBoth = u"هر دو";
// nationality gives the first text for code 0 and the second for code 1, and sex does the same
// with SexFemale and SexMale.
inline constexpr QStringView NationalityIranian = u"ايراني";
inline constexpr QStringView NationalityForeign = u"غير ايراني";
inline constexpr QStringView SexFemale = u"زن";
inline constexpr QStringView SexMale = u"مرد";
// paymentForm prints code 0 as PayCash and code 1 as PayNonCash.
inline constexpr QStringView PayCash = u"نقدي";
inline constexpr QStringView PayNonCash = u"غيرنقدي";
// typeCaption prints these only when there is an earlier trace code: TypeReplacement for PrintType
// 2, and TypeCorrective for PrintType 3. The parentheses are part of the corrective text, so they
// print with it.
inline constexpr QStringView TypeReplacement = u"اظهارنامه جايگزين";
inline constexpr QStringView TypeCorrective = u"(اظهارنامه اصلاحي)";
// pageOf fills this with arg(number).arg(count), and arg replaces %1 before %2. Page 3 of a 7-page
// document therefore reads with 3 in place of %1 and 7 in place of %2.
inline constexpr QStringView PageOfPattern = u"صفحه %1 از %2";
// Also printed at the right of the second header line on pages 2 onward, in 7-point muted grey
// across 60% of the content width.
inline constexpr QStringView CoverTitle = u"اظهارنامه ماليات بردرآمد اجاره املاک";
inline constexpr QStringView CoverSubject = u"موضوع ماده 57 و 80 قانون مالياتهاي مستقيم";
// The trailing blank is part of the text and is kept when it is laid out.
inline constexpr QStringView CoverPageOne = u"صفحه 1 ";
inline constexpr QStringView YearEnding = u"عملکرد منتهي به :";
inline constexpr QStringView DateSent = u"تاريخ ارسال :";
inline constexpr QStringView Version = u"ويرايش";
inline constexpr QStringView PeriodFrom = u"از تاريخ";
inline constexpr QStringView PeriodTo = u"تا تاريخ";
// Starts with two blanks, which stay in the text.
inline constexpr QStringView TaxOfficeBox = u"  اين قسمت توسط اداره امور مالياتي تکميل مي شود.";
inline constexpr QStringView NaturalPerson = u"مشخصات شخص حقيقي";
inline constexpr QStringView PostalAddress = u"نشاني پستي";
inline constexpr QStringView NationalCodeIranian = u"شماره ملي براي اتباع ايراني :";
inline constexpr QStringView ForeignCode = u"کد فراگيربراي اتباع خارجي :";
inline constexpr QStringView OriginalTraceCode = u"کد رهگيري اظهارنامه اصلي:";
inline constexpr QStringView SectionA = u"بخش الف- اطلاعات اختصاصي";
inline constexpr QStringView Table1Title = u"جدول شماره 1 - معافيت ها";
inline constexpr QStringView Table2Title = u"اطلاعات مستأجر و ملک/ املاک مورد اجاره";
inline constexpr QStringView Table3Title = u"درآمد ابرازي";
inline constexpr QStringView Table3TotalsTitle = u"ادامه جدول شماره 3 - مجموع درآمد ابرازي";
inline constexpr QStringView Table4Title = u"جدول 4 - ثبت کمک هاي مالي پرداختي";
inline constexpr QStringView FromAnnex = u"نقل از پيوست";
inline constexpr QStringView Total = u"جمع";
inline constexpr QStringView PreviousTraceCode = u"کدرهگيري اظهارنامه ارسال شده قبلي:";
// drawSignatureMark prints this in the 5.5 mm strip under the certificate picture, in 8-point
// bold.
inline constexpr QStringView SignedCaption = u"ارسال با امضاي الکترونيکي";
// The two adjacent literals are joined by the compiler into one, so the view covers a single
// contiguous string. The blank that ends the first piece is the only space between the two halves,
// and removing it would run two words together.
inline constexpr QStringView NoticeSigned
    = u"  ارسال الکترونيکي اظهارنامه همراه با امضاء الکترونيکي، به منزله تسليم قانوني اظهارنامه تلقي خواهد گرديد و "
      u"نيازي به تسليم اظهارنامه چاپ شده به اداره امور مالياتي نمي باشد.";
inline constexpr QStringView NoticeUnsigned
    = u" مودي گرامي ، ارسال الکترونيکي اظهارنامه ها به منزله تسليم قانوني اظهارنامه تلقي خواهد گرديد و نيازي به ارائه "
      u"اظهارنامه چاپ شده به اداره امور مالياتي ذيربط نخواهد بود.";
// Question1 to Question5 are the five questions of the section. The Consequence texts name
// question 3, rows 3 and 4 of table 1, table 3 and table 4 by number, so renumbering any of these
// means editing those texts as well.
inline constexpr QStringView Question1 = u"آيا اجاره دريافتي از اين ملک تنها منبع درآمد شماست؟";
inline constexpr QStringView Question2
    = u"آيا صاحب درآمد مشمول ماليات سالانه مستغلات، فرزند صغيري است که تحت ولايت پدر مي باشد؟";
inline constexpr QStringView Question3
    = u"آيا ساير درآمدهاي مشمول ماليات شما به جز اين ملک از مبلغ 216 ميليون ريال کمتر است؟";
inline constexpr QStringView Question4
    = u"آيا در دوره مربوطه کمک هاي پرداختي به موسسات آموزشي و ... موضوع ماده 172 قانون ماليات هاي مستقيم داشته ايد؟";
inline constexpr QStringView Question5 = u"در اين قسمت نوع اجاره خود را مشخص نماييد.";
// The seven rows of table 1. Row 2 points to table 4 by number, and rows 3 and 4 both start with
// two blanks.
inline constexpr QStringView Table1Row1 = u"پرداخت هزينه هاي درماني، مراقبت و توانبخشي و حق بيمه (موضوع ماده 137)";
inline constexpr QStringView Table1Row2 = u"کمک هاي مالي پرداختي (به نقل از جدول 4)";
inline constexpr QStringView Table1Row3 = u"  معافيت ها تا ميزان 216 ميليون ريال براي اشخاص حقيقي فاقد هرگونه درآمد "
                                          u"مشمول ماليات موضوع صدر ماده 57 (حسب مورد)";
inline constexpr QStringView Table1Row4
    = u"  ساير درآمدهاي مشمول ماليات در صورتيکه کمتر از مبلغ 216 ميليون ريال است قيد شود. (موضوع تبصره 2 ماده 57)";
inline constexpr QStringView Table1Row5 = u"خسارات وارده بر اثر حوادث و سوانح، موضوع ماده 165";
inline constexpr QStringView Table1Row6 = u"تسهيلات اعتباري مسکن از بانک ها (موضوع بند الف ماده 139 قانون برنامه سوم)";
inline constexpr QStringView Table1Row7 = u"ساير معافيت ها";
// The column captions of table 4. HelpColType ends in "**", which points to HelpTypeNote below.
inline constexpr QStringView HelpColDesc = u"شرح";
inline constexpr QStringView HelpColReceiver = u"دريافت کننده کمک";
inline constexpr QStringView HelpColAccount = u"شماره حساب دريافت کننده";
inline constexpr QStringView HelpColType = u"نوع کمک**";
inline constexpr QStringView HelpColManner = u"نحوه کمک";
inline constexpr QStringView HelpColDate = u"تاريخ پرداخت";
inline constexpr QStringView HelpColAmount = u"مبلغ";
inline constexpr QStringView HelpColPercent = u"درصد قابل قبول به درآمد مشمول ماليات";
inline constexpr QStringView HelpColAccepted = u"کمک هاي مالي پرداختي پذيرفته شده توسط سازمان";
// The note lists support types (1) to (3), which match the "1" to "3" that supportType prints for
// codes 0 to 2. The runs of blanks between the items are part of the text and separate them on one
// line.
inline constexpr QStringView HelpTypeNote
    = u"** نوع کمک هاي پرداختي : (1) کمک هاي پرداختي براساس ماده 172 ق.م.م     (2) کمک هاي پرداختي براساس حسابهاي "
      u"پذيرفته شده در قانون بودجه     (3) ساير";
inline constexpr QStringView PreparerTitle = u"مشخصات تهيه کننده اظهارنامه";
inline constexpr QStringView IssuerTaxpayer = u"مودي";
inline constexpr QStringView IssuerRepresentative = u"نماينده قانوني";
// The lines of the table 3 income calculation. Add and Deduct are the captions that head the lines
// added and the lines taken off.
inline constexpr QStringView LineA = u"مبلغ رهن";
inline constexpr QStringView LineB = u"مبلغ ابرازي معادل اجاره، ناشي از رهن در طول دوره";
inline constexpr QStringView LineC = u"مبلغ اجاره دريافتي در طول دوره";
inline constexpr QStringView LineD = u"درآمد ناشي از اجاره اثاثه و ماشين آلات در طول دوره (موضوع تبصره 4 ماده 53)";
inline constexpr QStringView LineE
    = u"هزينه هاي پرداختي توسط مستاجر که براساس قرارداد برعهده موجر است (تبصره 6 ماده 53)";
inline constexpr QStringView Add = u"اضافه مي شود:";
inline constexpr QStringView LineF = u"جمع اجاره دريافتي*";
inline constexpr QStringView LineG = u"پرداخت هاي انجام شده بابت ملک مورد اجاره در اجاره دست دوم";
inline constexpr QStringView LineH = u"مابه التفاوت اجاره دريافتي و پرداختي در اجاره دست دوم";
inline constexpr QStringView LineI = u"اجاره پرداختي بايت عرصه طبق مقررات تبصره 7ماده 53";
inline constexpr QStringView Deduct = u"کسر مي شود:";
inline constexpr QStringView LineJ = u"معافيت اجاره املاک با زير بناي مفيد تا سقف 150 متر مربع در تهران";
inline constexpr QStringView LineK = u"معافيت اجاره املاک با زير بناي مفيد تا سقف 200 متر مربع در ساير نقاط";
inline constexpr QStringView LineL = u"معافيت اجاره املاک با بيش از 3 واحد استيجاري با رعايت الگوي مصرف";
inline constexpr QStringView LineM = u"جمع کسورات";
inline constexpr QStringView LineN = u"درآمد اجاره ناخالص";
inline constexpr QStringView LineO = u"اجاره پرداختي موضوع ماده 55 و ساير (حسب مورد)";
inline constexpr QStringView LineP = u"درآمد خالص";
inline constexpr QStringView LineQ
    = u"25% مال الاجاره؛ بابت هزينه ها واستهلاکات و تعهدات مالک نسبت به مورد اجاره (صدر ماده 53)";
inline constexpr QStringView LineR
    = u"50% ارزش معاملاتي روز تحويل مستحدثات ساخته شده توسط مستاجر به نفع موجر (تبصره 5 ماده 53)";
inline constexpr QStringView LineT = u"جمع معافيت هاي مالياتي";
inline constexpr QStringView LineU = u"درآمد مشمول ماليات";
inline constexpr QStringView LineV = u"ماليات متعلقه";
// Ends with a colon, so it reads as a caption for a value placed beside it.
inline constexpr QStringView LineW3 = u"نسبت افزايش درآمد ابرازي مشمول ماليات سال جاري به سال قبل( به درصد ):";
inline constexpr QStringView LineX
    = u"تخفيف در نرخ ماليات متعلقه (موضوع تبصره ماده 131) حداکثر تا پنج واحد درصد در نرخ هاي ماده 131 ق.م.م.";
inline constexpr QStringView LineY = u"50% معافيت ماليات بر درآمد اجاره املاکي که طبق قوانين مربوطه در فهرست آثار ملي "
                                     u"ايران به ثبت رسيده يا  مي رسد (قسمت اخير ماده 70)";
inline constexpr QStringView LineZ1 = u"مانده ماليات متعلقه";
inline constexpr QStringView LineZ2 = u"پرداخت هاي انجام شده";
inline constexpr QStringView LineZ3 = u"مانده ماليات قابل پرداخت";
// DeductExemptions joins the Deduct caption to the words for tax exemptions as a single text.
inline constexpr QStringView DeductExemptions = u"کسر مي شود: معافيتهاي مالياتي";
inline constexpr QStringView QuestionIncrease
    = u"آيا درآمد ابرازي مشمول ماليات شما در سال جاري نسبت به درآمد ابرازي مشمول ماليات سال قبل افزايش داشته است؟";
inline constexpr QStringView QuestionDebtSettled = u"آيا بدهي مالياتي سال قبل خود را تسويه نموده ايد؟";
inline constexpr QStringView FirstName = u"نام";
inline constexpr QStringView LastName = u"نام خانوادگي";
inline constexpr QStringView FatherName = u"نام پدر";
inline constexpr QStringView Sex = u"جنسيت";
inline constexpr QStringView BirthDate = u"تاريخ تولد";
inline constexpr QStringView BirthPlace = u"محل تولد";
inline constexpr QStringView IdSerial = u"سريال شناسنامه";
inline constexpr QStringView Address = u"نشاني";
inline constexpr QStringView Telephone = u"تلفن";
inline constexpr QStringView CellPhone = u"شماره تلفن همراه";
inline constexpr QStringView RentPaymentManner = u"نحوه دريافت اجاره بها";
inline constexpr QStringView OwnerNationality = u"تابعيت";
inline constexpr QStringView OwnerPersonType = u"نوع شخص";
inline constexpr QStringView OwnerFirstName = u"نام شخص حقيقي";
inline constexpr QStringView OwnerLastName = u"نام خانوادگي/نام شخص حقوقي";
inline constexpr QStringView OwnerNationalCode = u"شماره ملي / شناسه ملي";
inline constexpr QStringView PostCode = u"کدپستي";
inline constexpr QStringView Province = u"استان";
inline constexpr QStringView City = u"شهر";
inline constexpr QStringView County = u"شهرستان";
inline constexpr QStringView ShareType = u"نوع سهم مالکيت";
inline constexpr QStringView ShareAmount = u"سهم مالکيت";
inline constexpr QStringView ContractDate = u"تاريخ شروع قرارداد";
inline constexpr QStringView ContractMonths = u"مدت قرارداد (به ماه)";
inline constexpr QStringView ContractType = u"نوع قرارداد";
inline constexpr QStringView RentedPart = u"مورد اجاره";
inline constexpr QStringView ZonedUse = u"نوع کاربري";
inline constexpr QStringView ActualUse = u"مورد استفاده";
// The first three label cells of the repeated header. Their label widths are 30, 20 and 20 of the
// 277 units of the header row.
inline constexpr QStringView HeaderName = u"نام و نام خانوادگي :";
inline constexpr QStringView TraceCodeLabel = u"کد رهگيري :";
inline constexpr QStringView LetterheadMinistry = u"وزارت امور اقتصادي و دارايي";
inline constexpr QStringView LetterheadAdministration = u"Norvessa کشور";
inline constexpr QStringView TaxpayerName = u"نام و نام خانوادگي مودي :";
inline constexpr QStringView NationalCodeShort = u"شماره ملي :";
inline constexpr QStringView FormCodeLabel = u"کد فرم :";
inline constexpr QStringView Nationality = u"تابعيت";
inline constexpr QStringView IdNumber = u"شماره شناسنامه";
inline constexpr QStringView IdSeries = u"سري شناسنامه";
inline constexpr QStringView NatCountry = u"کشور متبوع";
inline constexpr QStringView LivingCountry = u"کشور محل اقامت";
inline constexpr QStringView ResidenceCounty = u"شهرستان";
inline constexpr QStringView AreaCode = u"پيش شماره";
inline constexpr QStringView Fax = u"نمابر";
inline constexpr QStringView Plaque = u"پلاک ثبتي";
inline constexpr QStringView PlaqueMain = u"اصلي";
inline constexpr QStringView PlaqueSub = u"فرعي";
inline constexpr QStringView PlaqueSection = u"بخش";
inline constexpr QStringView RowNo = u"رديف";
inline constexpr QStringView Description = u"شرح";
inline constexpr QStringView Answer = u"پاسخ";
inline constexpr QStringView Consequence = u"توضيحات";
inline constexpr QStringView AmountRials = u"مبلغ (ريال)";
inline constexpr QStringView Consequence1 = u"در صورت پاسخ بلي، پاسخ سوال 3 نيز بايد بلي باشد.";
inline constexpr QStringView Consequence2 = u"در صورت پاسخ بلي، رديف هاي 3 و 4 جدول شماره 1 تکميل نمي شود.";
inline constexpr QStringView Consequence3 = u"در صورت پاسخ بلي، رديف هاي 3 و 4 جدول شماره 1 تکميل مي شود.";
inline constexpr QStringView Consequence4 = u"در صورت پاسخ بلي، جدول شماره 4 تکميل مي شود.";
inline constexpr QStringView Consequence5 = u"نوع اجاره هر ملک در جدول شماره 3 با پاسخ اين سوال هماهنگ باشد.";
inline constexpr QStringView FalseStatementWarning
    = u"توجه: مسئوليت صحت پاسخ هاي اين بخش با مودي است و اعلام اطلاعات خلاف واقع، موجب محروميت از معافيت هاي مربوط و "
      u"اعمال مقررات قانوني خواهد شد.";
// Both prefixes end in a dash and a blank, so a title can follow directly. Table3TotalsTitle
// already carries its own table number.
inline constexpr QStringView Table2Prefix = u"جدول شماره 2 - ";
inline constexpr QStringView Table3Prefix = u"جدول شماره 3 - ";
inline constexpr QStringView PropertyRow = u"ملک رديف";
inline constexpr QStringView ContractNo = u"شماره قرارداد";
inline constexpr QStringView ContractTraceCode = u"کد رهگيري قرارداد";
inline constexpr QStringView Area = u"مساحت مفيد (متر مربع)";
// This label's value cell comes from directorateName.
inline constexpr QStringView Directorate = u"اداره کل امور مالياتي";
inline constexpr QStringView RentKind = u"نوع اجاره";
inline constexpr QStringView PeriodMonths = u"تعداد ماه هاي دوره";
inline constexpr QStringView HeritageQuestion = u"آيا ملک در فهرست آثار ملي به ثبت رسيده است؟";
inline constexpr QStringView LastYearIncome = u"درآمد ابرازي مشمول ماليات سال قبل";
inline constexpr QStringView CurrentYearIncome = u"درآمد ابرازي مشمول ماليات سال جاري";
// Two literals joined into one text; the blank at the end of the first piece separates its words.
inline constexpr QStringView Confirmation = u"اينجانب با آگاهي از مقررات قانون ماليات هاي مستقيم، صحت کليه اطلاعات "
                                            u"مندرج در اين اظهارنامه و پيوست هاي آن را تاييد مي نمايم.";
inline constexpr QStringView PreparerKind = u"تهيه کننده اظهارنامه :";
inline constexpr QStringView LicenseNo = u"شماره پروانه / وکالتنامه";
inline constexpr QStringView LicenseDate = u"تاريخ پروانه / وکالتنامه";
inline constexpr QStringView EconomicNo = u"شماره اقتصادي";
inline constexpr QStringView NationalCodeLabel = u"شماره ملي";
inline constexpr QStringView Post = u"سمت";
inline constexpr QStringView SignatureAndDate = u"امضاء و تاريخ";
inline constexpr QStringView OfficeRegistrationNo = u"شماره ثبت";
inline constexpr QStringView OfficeReceiptDate = u"تاريخ دريافت";
inline constexpr QStringView OfficeReceiver = u"نام و امضاي مامور دريافت کننده";
// The notes carry their own numbers ("1-" to "4-") in the text, so adding or removing a note means
// renumbering the others by hand.
inline constexpr QStringView NotesTitle = u"توضيحات :";
inline constexpr QStringView Note1 = u"1- هزينه ها و استهلاکات و تعهدات مالک نسبت به مورد اجاره به ميزان 25% مال "
                                     u"الاجاره (صدر ماده 53) از درآمد کسر مي شود.";
inline constexpr QStringView Note2 = u"2- اجاره پرداختي بابت عرصه طبق تبصره 7 ماده 53 از درآمد اجاره اعيان کسر مي شود.";
inline constexpr QStringView Note3
    = u"3- 50% ارزش معاملاتي مستحدثاتي که مستاجر به نفع موجر ساخته است، طبق تبصره 5 ماده 53 به درآمد اضافه مي شود.";
inline constexpr QStringView Note4 = u"4- درآمد اجاره اثاثه و ماشين آلات (تبصره 4 ماده 53) و هزينه هاي پرداختي توسط "
                                     u"مستاجر (تبصره 6 ماده 53) جزو اجاره دريافتي است.";

} // namespace ReportTexts
