#pragma once

#include "common/Prompter.h"

#include <QString>

#include <optional>

// Checks the entry form runs when the user leaves a field or closes the form, as values:
// each says what to tell the user (text, title, icon), and the form shows it, moves the focus
// and colours the field.
struct EntryMessage {
    QString text;
    QString title;
    TMsgDlgType kind = mtInformation;
};

namespace EntryInputRules {

// Leaving the telephone or fax prefix (typed after a fixed "0").
std::optional<EntryMessage> phonePrefixExit(const QString &text, bool fax);
// Leaving the telephone or fax number.
std::optional<EntryMessage> phoneNumberExit(const QString &text);
// Leaving the mobile number (nine digits after a fixed "09"); a refused number is emptied.
std::optional<EntryMessage> mobileExit(const QString &text);

// Contract months of a table-2 row: an empty value is an error without a message.
enum class MonthsCheck { Ok, Refused, EmptyError };
MonthsCheck contractTimeExit(const QString &text);
QString contractTimeMessage();
// Contract months of table 3: only a non-empty value outside 1..12 is refused.
bool periodMonthsRefused(const QString &text);
QString periodMonthsMessage();

// Leaving a row's address: every "--" becomes "-" in one pass from the left.
QString collapseDoubleDash(const QString &text);

// An area of exactly "0" is an error ("0.0" is not).
bool areaIsZero(const QString &text);

// Closing: first failing check of the identity and the telephone/fax pairs.
enum class CloseField { FirstName, LastName, PreFax, PreTel, Tel, Fax };
struct CloseFailure {
    CloseField field;
    EntryMessage message;
};
struct CloseIdentity {
    QString firstName;
    QString lastName;
    QString preTel;
    QString tel;
    QString preFax;
    QString fax;
};
std::optional<CloseFailure> closeChecks(const CloseIdentity &identity);

} // namespace EntryInputRules
