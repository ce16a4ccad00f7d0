#pragma once

#include <QStringView>

// Texts of the shared validators, shown to the user exactly as they stand.
namespace HelperText {

// the first half of a postal code refused, whatever the reason
inline constexpr QStringView kMsgPostalFirstHalf = u"رقم پنجم کدپستي نمي تواند 5 باشد! ";
// a postal code (or its first half) with too few digits
inline constexpr QStringView kMsgPostalTooShort = u"کدپستي کمتر از 10 رقم مي باشد";
// the two halves together are not a valid postal code
inline constexpr QStringView kMsgPostalInvalid = u" کد پستي وارد شده نامعتبر است! ";
// title of the postal-code messages
inline constexpr QStringView kTitleError = u"خطا";
// an identifier typed before the person type was chosen
inline constexpr QStringView kMsgChoosePersonType = u"نوع شخص را انتخاب نماييد!";
// natural Iranian person
inline constexpr QStringView kMsgInvalidNationalCode = u"کدملي نامعتبر است!";
// legal person
inline constexpr QStringView kMsgInvalidLegalId = u"شناسه ملي شخص حقوقي نامعتبراست!";
// natural foreign person
inline constexpr QStringView kMsgInvalidForeignCode = u"كداتباع وارد شده نامعتبر است";
// title of the person-identifier messages
inline constexpr QStringView kTitleAttention = u"توجه";
// a date after the last accepted tax year (the year is replaced by the setting)
inline constexpr QStringView kMsgYearTooLate = u"مقدار سال نبايد از 1398 بيشتر باشد";
// title of the date messages, with a blank on both sides
inline constexpr QStringView kTitleDate = u" توجه ";
// a date that is not a valid solar date
inline constexpr QStringView kMsgDateInvalid = u"لطفا مقدار تاريخ را صحيح وارد نماييد";
// what an untouched date edit shows: the century and blanks
inline constexpr QStringView kEmptyDateText = u"13  /  /  ";
// person-type combo items
inline constexpr QStringView kPersonTypeNatural = u"حقيقي";
inline constexpr QStringView kPersonTypeLegal = u"حقوقي";

} // namespace HelperText
