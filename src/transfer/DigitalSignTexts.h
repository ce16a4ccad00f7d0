/*
 * Holds the Persian texts of the certificate window and of declaration signing as constexpr views
 * over string literals. The views own nothing and point at static storage, so they stay valid for
 * the life of the program. The texts that carry %1, %2 or %3 are templates whose placeholders
 * callers fill in.
 */
#pragma once

#include <QStringView>

// Texts of the certificate window and of signing a declaration.
namespace DigitalSignTexts {

inline constexpr QStringView Caption = u"نمايش گواهي الکترونيکي";
// The two literals are concatenated at compile time into a single view.
inline constexpr QStringView Description
    = u" مودي گرامي ، جهت امضاء اظهارنامه مالياتي به صورت الکترونيکي ابتدا توکن را به سيستم خود نصب نموده و سپس روي "
      u"دکمه امضاء کليک کرده و کد امنيتي توکن خود را وارد نماييد.";
inline constexpr QStringView SignButton = u"امضاء ديجيتال";
inline constexpr QStringView ColumnIssuedTo = u"صادرشده براي";
inline constexpr QStringView ColumnIssuer = u"صادر کننده گواهي";
inline constexpr QStringView ColumnValidity = u"تاريخ اعتبار گواهي";
inline constexpr QStringView ColumnSerial = u"شماره سريال";
inline constexpr QStringView AttentionTitle = u" توجه ";
inline constexpr QStringView WrongPerson = u"كدملي وارد شده در اظهارنامه با كد ملي توكن مغاير مي باشد!";
inline constexpr QStringView Signed = u"اظهارنامه مالياتي شما با موفقيت امضاء گرديد";
inline constexpr QStringView SignFailed = u"اشکال در عمليات امضاء الکترونيکي اظهارنامه";
inline constexpr QStringView ErrorTitle = u"خطا";
// The store the window shows: every certificate of the user's tokens and certificate folder.
inline constexpr QStringView StoreName = u"My";

// Situations the window meets on this platform.
inline constexpr QStringView NoCertificates
    = u"هيچ گواهي الکترونيکي يافت نشد. لطفا توکن را به سيستم متصل نموده و دوباره تلاش نماييد.";
inline constexpr QStringView SigningCancelled = u"امضاء الکترونيکي اظهارنامه لغو شد.";
inline constexpr QStringView NoneChosen = u"لطفا يکي از گواهي هاي فهرست را انتخاب نماييد.";
inline constexpr QStringView PinTitle = u"کد امنيتي توکن";
// %1 takes one argument, which names what the PIN is asked for.
inline constexpr QStringView PinLabel = u"کد امنيتي توکن «%1» را وارد نماييد:";
inline constexpr QStringView PasswordTitle = u"رمز فايل گواهي";
// Built the same way as PinLabel, for a certificate file instead of a token.
inline constexpr QStringView PasswordLabel = u"رمز فايل گواهي «%1» را وارد نماييد:";
inline constexpr QStringView WrongPin = u"کد امنيتي توکن نادرست است.";
inline constexpr QStringView WrongPassword = u"رمز فايل گواهي نادرست است.";
inline constexpr QStringView TokenMissing = u"توکن گواهي انتخاب شده در دسترس نيست.";
inline constexpr QStringView NoPrivateKey = u"کليد خصوصي گواهي انتخاب شده يافت نشد.";
inline constexpr QStringView FileUnreadable = u"فايل گواهي قابل خواندن نيست.";
// The end of a certificate, and a token's count of PIN tries, told before a PIN is asked.
inline constexpr QStringView ExpiredMark = u"منقضي شده";
inline constexpr QStringView ExpiresSoonMark = u"رو به انقضا";
inline constexpr QStringView HolderCode = u"شناسه دارنده: %1";
// Two placeholders: %1 is shown in quotation marks and %2 follows the words for the date.
inline constexpr QStringView CertificateExpired = u"اعتبار گواهي «%1» در تاريخ %2 به پايان رسيده است و با آن نمي توان "
                                                  u"اظهارنامه را امضاء کرد. لطفا گواهي خود را تمديد نماييد.";
// Three placeholders. %3 stands before the word for days, so it takes a count.
inline constexpr QStringView CertificateExpiresSoon
    = u"توجه: اعتبار گواهي «%1» در تاريخ %2 (%3 روز ديگر) به پايان مي رسد. لطفا پيش از آن گواهي خود را تمديد نماييد.";
inline constexpr QStringView PinCountLow
    = u"توجه: توکن چند بار کد امنيتي نادرست دريافت کرده است و دفعات باقيمانده ورود کد کم است.";
inline constexpr QStringView PinFinalTry
    = u"توجه: اين آخرين فرصت ورود کد امنيتي است؛ با يک کد نادرست ديگر توکن قفل مي شود.";
// One placeholder, shown in quotation marks as in PinLabel.
inline constexpr QStringView PinLockedRefusal
    = u"کد امنيتي توکن «%1» قفل شده است. براي باز کردن آن به صادر کننده توکن مراجعه نماييد.";
// Ends with a colon and a blank, so whatever text is appended reads after it.
inline constexpr QStringView ModuleUnusable = u"ماژول توکن قابل استفاده نيست: ";

} // namespace DigitalSignTexts
