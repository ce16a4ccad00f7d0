/*
 * Checks on typed texts for the entry form, with no state: each function takes the text as it
 * stands and returns the message to show, a verdict or the corrected text, and the caller shows
 * the message, moves the focus and colours the field. Most checks trim the text first; mobileExit
 * and areaIsZero do not. closeChecks returns only the first failure in a fixed order: first name,
 * last name, a fax without its prefix, a telephone without its prefix, a telephone prefix without
 * a number, a fax prefix without a number.
 */
#include "entry/EntryInputRules.h"

#include "common/Identifiers.h"

using namespace Qt::StringLiterals;

namespace EntryInputRules {

namespace {
// Titles and the invalid-number text shared by several checks.
const QString kError = u"خطا"_s;
const QString kAttention = u"توجه"_s;
const QString kInvalidNumber = u"شماره وارد شده نامعتبر است!"_s;
} // namespace

std::optional<EntryMessage> phonePrefixExit(const QString &text, bool fax)
{
    const QString t = text.trimmed();
    // A leading zero is refused with a warning, the fax or telephone text chosen by the flag.
    if (t.startsWith(u'0')) {
        return EntryMessage {fax ? u"پيش شماره نمابر را صحيح وارد نماييد!"_s : u"پيش شماره تلفن را صحيح وارد نماييد"_s,
            kError, mtWarning};
    }
    // One character after trimming is too short and an empty prefix passes; for example "5" is
    // refused and "51" passes.
    if (!t.isEmpty() && t.size() < 2)
        return EntryMessage {kInvalidNumber, kAttention, mtInformation};
    return std::nullopt;
}

std::optional<EntryMessage> phoneNumberExit(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty() && t.size() < 3)
        return EntryMessage {kInvalidNumber, kAttention, mtInformation};
    return std::nullopt;
}

std::optional<EntryMessage> mobileExit(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Exactly nine characters are required, counted untrimmed: "912345678" goes on to the start
    // check, while "91234567" or a text with a trailing space is refused.
    if (text.size() != 9)
        return EntryMessage {u"شماره تلفن همراه کمتر از 11 رقم مي باشد!"_s, kError, mtInformation};
    if (!IsValidMobileStart(text))
        return EntryMessage {u"شماره تلفن همراه وارده نامعتبر است! "_s, kError, mtInformation};
    return std::nullopt;
}

MonthsCheck contractTimeExit(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return MonthsCheck::EmptyError;
    bool ok = false;
    const int months = t.toInt(&ok);
    // toInt fails on anything that is not a whole number, so "3a" is Refused just as "13" or "0"
    // are; "12" is Ok.
    return ok && months >= 1 && months <= 12 ? MonthsCheck::Ok : MonthsCheck::Refused;
}

QString contractTimeMessage()
{
    return u"لطفا مدت قرارداد را صحيح وارد نماييد!"_s;
}

bool periodMonthsRefused(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const int months = t.toInt(&ok);
    // Unlike contractTimeExit, an empty value passes here; " 0 " trims to "0" and is refused.
    return !ok || months < 1 || months > 12;
}

QString periodMonthsMessage()
{
    return u"لطفا مدت قرارداد اجاره به ماه را صحيح وارد نماييد!"_s;
}

QString collapseDoubleDash(const QString &text)
{
    QString t = text;
    // QString::replace does not rescan its own output, so "---" becomes "--" and "----" becomes
    // "--".
    return t.replace(u"--"_s, u"-"_s);
}

bool areaIsZero(const QString &text)
{
    // An exact text comparison with no trimming: " 0" and "00" are not zero here.
    return text == u"0"_s;
}

std::optional<CloseFailure> closeChecks(const CloseIdentity &id)
{
    const auto warn = [](CloseField f, const QString &text, const QString &title) {
        return CloseFailure {f, EntryMessage {text, title, mtWarning}};
    };
    // Names are trimmed, so a name of spaces counts as empty.
    if (id.firstName.trimmed().isEmpty())
        return warn(CloseField::FirstName, u"لطفا نام را وارد نماييد!"_s, kError);
    if (id.lastName.trimmed().isEmpty())
        return warn(CloseField::LastName, u"لطفا نام خانوادگي را وارد نماييد!"_s, kError);

    const QString title = u"توجه "_s;
    const bool preTel = !id.preTel.trimmed().isEmpty(), tel = !id.tel.trimmed().isEmpty();
    const bool preFax = !id.preFax.trimmed().isEmpty(), fax = !id.fax.trimmed().isEmpty();
    // A fax number without its prefix is reported before any telephone check.
    if (!preFax && fax)
        return warn(CloseField::PreFax, u"پيش شماره نمابر را وارد نماييد"_s, title);
    if (!preTel && tel)
        return warn(CloseField::PreTel, u"پيش شماره تلفن را وارد نماييد"_s, title);
    if (preTel && !tel)
        return warn(CloseField::Tel, u"شماره تلفن اقامتگاه قانوني را وارد نماييد"_s, title);
    if (preFax && !fax)
        return warn(CloseField::Fax, u"شماره نمابر اقامتگاه قانوني را وارد نماييد"_s, title);
    return std::nullopt;
}

} // namespace EntryInputRules
