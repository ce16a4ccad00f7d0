#pragma once

#include <QStringView>

// Texts of sending a declaration.
namespace TransferTexts {

inline constexpr QStringView AlreadySentTitle = u" اطلاعات شما قبلا صادر شده است. کد رهگيري شما برابر است با ";
inline constexpr QStringView RefusalTitlePrefix = u" خطاي شماره ";
inline constexpr QStringView Sent = u"اطلاعات به سازمان ارسال شد";
inline constexpr QStringView SentTitle = u"توجه";
inline constexpr QStringView GridSent = u"اطلاعات به سازمان ارسال شده است";
inline constexpr QStringView DirectorateQuestion = u"اداره کل امور مالياتي انتخابي با استان محل سکونت تطابق ندارد، آيا از انتخاب خود اطمينان داريد؟";
inline constexpr QStringView QuestionTitle = u"توجه";
inline constexpr QStringView Unclassified = u"خطاي طبقه بندي نشده.";
// After an acceptance whose trace code could not be written into the declaration's files.
inline constexpr QStringView SentNotSaved =
    u"اظهارنامه شما با کد رهگيري %1 به سازمان ارسال شد، اما ذخيره کد رهگيري در فايل هاي اظهارنامه ممکن نشد. "
    u"لطفا کد رهگيري را يادداشت نماييد و اين اظهارنامه را دوباره ارسال نکنيد.";
inline constexpr QStringView LoadFailedTitle = u"خطا";

} // namespace TransferTexts
