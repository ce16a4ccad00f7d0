/*
 * Holds the main window's fixed user texts as zero-terminated UTF-16 arrays. The panel and search
 * code turn them into QStrings through their local t() helper. Several entries are tied to how
 * that code uses them: the two nationality names fill the combos in index order, captions ending
 * in '*' mark required items, and one caption has its '*' stripped to build accessible names.
 * Leading, trailing and doubled spaces are part of the texts and are kept as written.
 */
#pragma once

// The main window's own texts, word for word.
namespace MainTexts {

// The leading spaces here and in the inform texts are part of the text and show up wherever it is
// displayed.
inline constexpr char16_t kCaption[] = u"  اظهارنامه الکترونيکي";
inline constexpr char16_t kTitle[] = u"اظهارنامه ماليات بردرآمد اجاره املاک ";
inline constexpr char16_t kInformInitial[]
    = u"      مودي گرامي ، ارسال الکترونيکي اظهارنامه ها به منزله تسليم قانوني اظهارنامه تلقي خواهد گرديد و نيازي به "
      u"ارائه اظهارنامه چاپ شده به اداره امور مالياتي ذيربط نخواهد بود.";
inline constexpr char16_t kColRow[] = u"رديف";
inline constexpr char16_t kColName[] = u"نام مودي";
inline constexpr char16_t kColCode[] = u"شماره ملي";
inline constexpr char16_t kColDirectorate[] = u"اداره کل";
inline constexpr char16_t kColStatus[] = u"وضعيت ارسال";
inline constexpr char16_t kColTrace[] = u"کدرهگيري";
inline constexpr char16_t kColKind[] = u"نوع اظهارنامه";
inline constexpr char16_t kColYear[] = u"منتهي به سال";
inline constexpr char16_t kOk[] = u"تاييد";
inline constexpr char16_t kBack[] = u"بازگشت";
inline constexpr char16_t kCmdNew[] = u"اظهارنامه جديد";
inline constexpr char16_t kCmdEntry[] = u"ويرايش اطلاعات اظهارنامه مالياتي";
// The trailing spaces belong to the search command's caption and are kept.
inline constexpr char16_t kCmdSearch[] = u"جستجوي اظهارنامه   ";
inline constexpr char16_t kCmdPrint[] = u"چاپ اطلاعات اظهارنامه";
inline constexpr char16_t kCmdSendUnsigned[] = u"ارسال اطلاعات بدون امضاي الکترونيکي به Norvessa";
inline constexpr char16_t kCmdSendSigned[] = u"ارسال اطلاعات با امضاي الکترونيکي به Norvessa";
inline constexpr char16_t kCmdReplacement[] = u"اظهارنامه جايگزين";
inline constexpr char16_t kCmdCorrective[] = u"اظهارنامه اصلاحي";
inline constexpr char16_t kCmdPermitLogin[] = u"ورود کاربران داراي مجوز ثبت اطلاعات اظهارنامه";
inline constexpr char16_t kCmdHelp[] = u"راهنماي کاربران";
inline constexpr char16_t kCmdCheck[] = u"بررسي اظهارنامه";
inline constexpr char16_t kHelpTitle[] = u"راهنما";
inline constexpr char16_t kHelpForeignCode[]
    = u"مودي گرامي ،در صورت عدم اطلاع از کد فراگير خود به نشاني اينترنتي زير مراجعه فرماييد:";
inline constexpr char16_t kHelpRegister[]
    = u"مودي گرامي، براي ثبت نام اطلاعات هويتي خود به نشاني اينترنتي زير مراجعه فرماييد:";
inline constexpr char16_t kHelpReplacementTitle[] = u"راهنما (اظهارنامه جايگزين)";
inline constexpr char16_t kHelpReplacementText[]
    = u"چنانچه بعد از ثبت اظهارنامه اصلي ، مودي قصد اصلاح اطلاعات اظهارنامه خود را داشته باشد ، هر گونه اظهارنامه "
      u"تسليمي قبل از انقضاي مهلت تسليم اظهارنامه به عنوان اظهارنامه جايگزين و آخرين اظهارنامه تسليمي در موعد مقرر که "
      u"با رعايت مقررات تسليم شده باشد ملاک رسيدگي قرار خواهد گرفت.";
inline constexpr char16_t kHelpCorrectiveTitle[] = u"راهنما (اظهارنامه اصلاحي)";
inline constexpr char16_t kHelpCorrectiveStart[] = u"تبصره ماده 226 ق.م.م";
inline constexpr char16_t kHelpWindowCaption[] = u" راهنما";
inline constexpr char16_t kVersionPrefix[] = u" ويرايش ";
// The countdown texts: the suffix goes after the remaining time, and kTimerIdle is shown when no
// countdown runs.
inline constexpr char16_t kTimerSuffix[] = u"  : زمان باقيمانده تا ارسال مجدد ";
inline constexpr char16_t kTimerIdle[] = u"___";
inline constexpr char16_t kMacAddress[] = u"Mac Address ";
// Used both as the search panel's heading and by lbSearchClick to restore that heading.
inline constexpr char16_t kSearchHeading[] = u"جهت جستجوي اظهارنامه اقلام زير را وارد نماييد.";
// A trailing '*' marks a required item. The panels draw these captions with the maroon caption
// palette.
inline constexpr char16_t kNationality[] = u"نوع تابعيت *";
// The order of these two texts is the combo order: kIranian is index 0 and kForeign is index 1,
// the indexes the search code tests.
inline constexpr char16_t kIranian[] = u"ايراني";
inline constexpr char16_t kForeign[] = u"غيرايراني";
// cmb_TaxpeyarNationalityChange switches the code caption between these two: kNationalCodeLabel
// for index 0 and kForeignCodeLabel for index 1.
inline constexpr char16_t kNationalCodeLabel[] = u"شماره ملي *";
inline constexpr char16_t kForeignCodeLabel[] = u"کد فراگير براي اتباع خارجي *";
inline constexpr char16_t kPostalLabel[] = u"کد پستي محل سکونت *";
inline constexpr char16_t kSearch[] = u"جستجو";
inline constexpr char16_t kCancel[] = u"انصراف";
// The title of every box shown through attention() in the search code.
inline constexpr char16_t kAttention[] = u"توجه";
// The search code's warnings: an unchosen nationality, an invalid national or foreign code, and an
// empty code or postal code. Each is shown with the kAttention title.
inline constexpr char16_t kChooseNationality[] = u"لطفا نوع تابعيت را انتخاب نمائيد!";
inline constexpr char16_t kInvalidNationalCode[] = u"شماره ملي نامعتبر است!";
inline constexpr char16_t kInvalidForeignCode[] = u"کد فراگير اتباع وارد شده نامعتبر است!";
inline constexpr char16_t kEnterNationalCode[] = u"لطفا شماره ملي را وارد نماييد";
inline constexpr char16_t kEnterPostalCode[] = u"لطفا کدپستي را وارد نماييد";
inline constexpr char16_t kNothingFound[] = u"اطلاعاتي يافت نشد!";
// The taxpayer has declarations, but none on the postal code searched for.
inline constexpr char16_t kNothingOnPostalCode[] = u"براي اين مؤدي اظهارنامه اي با شماره پستي وارد شده يافت نشد. شماره "
                                                   u"پستي محل سکونت ثبت شده در اظهارنامه را وارد نماييد.";
inline constexpr char16_t kInformUnsent[]
    = u"     مودي گرامي ، به دليل حذف فرآيند تسليم اظهارنامه كاغذي به واحد مالياتي و انتقال اطلاعات به صورت الكترونيكي "
      u"به واحد مالياتي ابرازي ، عدم صحت كد واحد مالياتي وارده ، به منزله عدم تسليم اظهارنامه مي باشد و مسئوليت مشكلات "
      u"بعدي آن به عهده مودي مي باشد.";
inline constexpr char16_t kInformSentSigned[]
    = u"  ارسال الکترونيکي اظهارنامه همراه با امضاء الکترونيکي، به منزله تسليم قانوني اظهارنامه تلقي خواهد گرديد و "
      u"نيازي به تسليم اظهارنامه چاپ شده به اداره امور مالياتي نمي باشد.";
inline constexpr char16_t kInformSentUnsigned[]
    = u" مودي گرامي ، ارسال الکترونيکي اظهارنامه ها به منزله تسليم قانوني اظهارنامه تلقي خواهد گرديد و نيازي به ارائه "
      u"اظهارنامه چاپ شده به اداره امور مالياتي ذيربط نخواهد بود.";
inline constexpr char16_t kNewHeading[] = u"جهت ثبت اظهارنامه جديد اقلام زير را وارد نماييد.";
inline constexpr char16_t kDeclarationType[] = u"نوع اظهارنامه *";
inline constexpr char16_t kUserName[] = u"نام کاربري *";
inline constexpr char16_t kPassword[] = u"رمز عبور *";
// Apart from any captions, this text also names the two hidden postal halves for screen readers,
// with the '*' removed and a part number added.
inline constexpr char16_t kPostalNumber[] = u"شماره پستي محل سکونت *";
inline constexpr char16_t kLastTraceCode[] = u"كد رهگيري آخرين اظهارنامه ارسال شده *";
inline constexpr char16_t kPermitHeading[]
    = u"کاربر گرامي ، لطفا نام کاربري و رمز عبور مربوط به مجوز ثبت اظهارنامه خود را وارد نماييد:";
// The text is split into two literals, which the compiler joins into one array.
inline constexpr char16_t kPermitNote[] = u"کاربرگرامي ،توجه داشته باشيد درهنگام ورود رمز عبور صفحه کليد درحالت فارسي "
                                          u"نباشد و به کوچک و بزرگ بودن حروف آن دقت نماييد.";
inline constexpr char16_t kPermitUser[] = u"نام کاربري : *";
inline constexpr char16_t kPermitPassword[] = u"رمز عبور : *";
// The caption of the control-fields group box. The check navigator's own label is hidden, so this
// caption describes the list.
inline constexpr char16_t kControlFieldsCaption[]
    = u"مودي گرامي : لطفاً فهرست تعيين شده اقلام اجباري (فيلدهاي ستاره دار) را در سيستم وارد نماييد.";
// The run of spaces inside this text is kept as written and shows in the centred label on the send
// panel.
inline constexpr char16_t kSendAdvice[]
    = u"       مودي گرامي درصورتيکه ورود اطلاعات اظهارنامه را با نسخه قبلي انجام داده ايد ، لازم است قبل از ارسال "
      u"اطلاعات ، يکبار           پيش نويس را چاپ گرفته و مجدداً کنترل نماييد.";
// The caption of Btn_TransferOk on the send-confirmation panel; kBack is the caption of the button
// beside it.
inline constexpr char16_t kConfirmSend[] = u"تاييديه ارسال";
inline constexpr char16_t kSendingWait[] = u"در حال ارسال اطلاعات ...  لطفاً منتظر بمانيد";
// This text begins with a space and a colon, unlike kHelpCorrectiveStart.
inline constexpr char16_t kHelpCorrectiveRest[]
    = u" : در صورتي که مودي در اظهارنامه تسليمي مرتکب اشتباه محاسباتي شده باشد ، مي تواند ظرف يک ماه پس از انقضاي مهلت "
      u"تسليم اظهارنامه ، اظهارنامه اصلاحي تسليم نمايد. در اين صورت تاريخ تسليم اظهارنامه ، تاريخ تسليم اظهارنامه "
      u"اوليه خواهد بود.";

} // namespace MainTexts
