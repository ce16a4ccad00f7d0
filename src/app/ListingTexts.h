#pragma once

// The texts of the declaration list, shared by the main window and the command line.
namespace ListingTexts {

inline constexpr char16_t kStatusSent[] = u"اطلاعات به سازمان ارسال شده است";
inline constexpr char16_t kStatusNotSent[] = u"اطلاعات به سازمان ارسال نشده است";
// The last send left without a known outcome; %1 is when it was tried.
inline constexpr char16_t kStatusUnknown[] = u"نتيجه ارسال نامعلوم (ارسال در %1)";
inline constexpr char16_t kKindOriginal[] = u"اصلي";
inline constexpr char16_t kKindReplacement[] = u"جايگزين";
inline constexpr char16_t kKindCorrective[] = u"اصلاحي";

} // namespace ListingTexts
