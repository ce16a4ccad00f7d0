#pragma once

#include <QString>
#include <QStringView>

// Texts of sending a declaration.
namespace TransferTexts {

inline constexpr QStringView AlreadySentTitle = u" اطلاعات شما قبلا صادر شده است. کد رهگيري شما برابر است با ";
inline constexpr QStringView RefusalTitlePrefix = u" خطاي شماره ";
inline constexpr QStringView Sent = u"اطلاعات به سازمان ارسال شد";
inline constexpr QStringView SentTitle = u"توجه";
inline constexpr QStringView GridSent = u"اطلاعات به سازمان ارسال شده است";
inline constexpr QStringView DirectorateQuestion
    = u"اداره کل امور مالياتي انتخابي با استان محل سکونت تطابق ندارد، آيا از انتخاب خود اطمينان داريد؟";
inline constexpr QStringView QuestionTitle = u"توجه";
inline constexpr QStringView Unclassified = u"خطاي طبقه بندي نشده.";
// After an acceptance whose trace code could not be written into the declaration's files.
inline constexpr QStringView SentNotSaved
    = u"اظهارنامه شما با کد رهگيري %1 به سازمان ارسال شد، اما ذخيره کد رهگيري در فايل هاي اظهارنامه ممکن نشد. "
      u"لطفا کد رهگيري را يادداشت نماييد و اين اظهارنامه را دوباره ارسال نکنيد.";
inline constexpr QStringView LoadFailedTitle = u"خطا";

// An acceptance whose trace code is longer than the declaration's field.
inline constexpr QStringView TraceCodeTooLong
    = u"اظهارنامه شما با کد رهگيري %1 به سازمان ارسال شد، اما اين کد رهگيري بيش از %2 رقم دارد و در فايل اظهارنامه جا "
      u"نمي گيرد. کد رهگيري در سابقه ارسال اين اظهارنامه نگه داشته شد و ارسال دوباره آن پذيرفته نمي شود؛ لطفا کد "
      u"رهگيري را يادداشت نماييد.";

// Sends whose outcome the program cannot know, and failures that sent nothing.
inline constexpr QStringView UnknownTitle = u"نتيجه ارسال نامعلوم";
inline constexpr QStringView TimedOutAfterSent
    = u"در مدت %1 ثانيه پاسخي از سازمان دريافت نشد. درخواست ارسال شده بود؛ ممکن است اظهارنامه شما در سازمان ثبت شده "
      u"باشد.";
inline constexpr QStringView CancelledAfterSent
    = u"ارسال به درخواست شما لغو شد، اما درخواست پيش از لغو ارسال شده بود؛ ممکن است اظهارنامه شما در سازمان ثبت شده "
      u"باشد.";
inline constexpr QStringView DroppedAfterSent = u"ارتباط با سازمان پس از ارسال درخواست و پيش از دريافت پاسخ قطع شد؛ "
                                                u"ممکن است اظهارنامه شما در سازمان ثبت شده باشد.";
inline constexpr QStringView ServiceFailedAfterSent
    = u"سرور سازمان پس از دريافت درخواست به جاي پاسخ خطا داد؛ ممکن است اظهارنامه شما در سازمان ثبت شده باشد.";
inline constexpr QStringView OddAnswer
    = u"پاسخ سازمان نه کد رهگيري بود و نه کد خطا؛ ممکن است اظهارنامه شما در سازمان ثبت شده باشد.";
inline constexpr QStringView UnknownAdvice
    = u"نتيجه ارسال نامعلوم است؛ پيش از ارسال دوباره، ثبت شدن اظهارنامه را از سازمان جويا شويد.";
inline constexpr QStringView NotConnected
    = u"ارتباط با سرور سازمان برقرار نشد و اظهارنامه ارسال نشد. اتصال رايانه با اينترنت را بررسي نماييد.";
inline constexpr QStringView TimedOutBeforeSent = u"در مدت %1 ثانيه ارتباط با سازمان برقرار نشد و اظهارنامه ارسال نشد.";
inline constexpr QStringView CancelledBeforeSent
    = u"ارسال به درخواست شما لغو شد. درخواست هنوز ارسال نشده بود و اظهارنامه ارسال نشد.";
inline constexpr QStringView DroppedBeforeSent
    = u"ارتباط با سازمان پيش از ارسال کامل درخواست قطع شد و اظهارنامه ارسال نشد.";

// The next send after one whose outcome is unknown.
inline constexpr QStringView ResendQuestion
    = u"نتيجه آخرين ارسال اين اظهارنامه (%1) نامعلوم است. ممکن است سازمان آن را دريافت و ثبت کرده باشد و ارسال دوباره، "
      u"اظهارنامه را دو بار ثبت کند. آيا با اين حال دوباره ارسال مي کنيد؟";
// The command line refuses such a resend unless told otherwise.
inline constexpr QStringView UnknownBeforeCli
    = u"نتيجه آخرين ارسال اين اظهارنامه (%1) نامعلوم است و ممکن است سازمان آن را ثبت کرده باشد؛ ارسال دوباره ممکن است "
      u"اظهارنامه را دو بار ثبت کند. براي ارسال دوباره، گزينه --resend-unknown را بدهيد.";
// A send within the pause the service asked for.
inline constexpr QStringView BusyLocally
    = u"سازمان خواسته است براي ارسال اين اظهارنامه صبر کنيد؛ %1 ثانيه ديگر (پس از ساعت %2) دوباره اقدام نماييد.";

// What the user is told of an acceptance: that it was sent, with the trace code to keep and
// the date the administration gave it.
inline QString sentMessage(const QString &traceCode, const QString &date)
{
    return Sent.toString() + QString::fromUtf16(u"\nکد رهگيري: ") + traceCode
        + QString::fromUtf16(u"\nتاريخ ارسال: ") + date;
}

} // namespace TransferTexts
