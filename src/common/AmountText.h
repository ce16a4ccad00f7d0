#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Rules for amount texts: whole rials written with "," every three digits and an optional
// leading "-". The entry form formats amounts while they are typed, reads them back for the
// computation and writes computed values; everything here is pure text in, text out.

// The width of every amount field of the declaration files: 999,999,999,999,999,999 and
// -99,999,999,999,999,999 are the widest amounts one holds.
inline constexpr int AmountTextMaxLength = 23;

// The value rounded to whole rials (halves away from zero), grouped with ",", "-" in front
// when negative. Every digit is written, however large; a value that is not finite gives "".
QString FormatAmount(long double value);

// The plain number text of a value as the property rows store it: no separators, "." as the
// decimal point, whole numbers without a fraction ("1200000000", "-50000", "0").
QString PlainAmountText(long double value);

// The entry form's reader of an amount text: trimmed, every "," removed; an empty text or a
// lone "-" is 0. A non-empty trimmed text sets *amountTyped (the form remembers that an amount
// was entered); an empty one leaves it alone. A text that is no number reads as 0 and clears
// *ok, where the form would otherwise stop with a conversion error.
long double CalUnSeparate(QStringView text, bool *amountTyped = nullptr, bool *ok = nullptr);

// The main window's and completeness check's reader: trimmed; empty is 0; then at most
// length/3 separators are removed, each time the first one; a lone "-" is 0. A text that is
// still no number gives no value (the caller reports it).
std::optional<long double> CalUnSeparateMain(QStringView text);

// Outcome of the live formatting of an amount edit after one change of its text.
struct AmountEditResult {
    QString text; // what the edit shows now
    int cursor = 0; // where the caret goes (after the last character)
    // What the form's AmountTyped becomes: set for any non-empty text, cleared for an empty
    // one; no value for the plain edits of table 3, which leave the flag alone.
    std::optional<bool> amountTyped;
    // The change would leave the signed 64-bit range or the width of the amount fields
    // (AmountTextMaxLength): the previous text is kept.
    bool refused = false;
};

// Live formatting of a data-aware amount edit (tables 1 and 4, section B). newText is the
// edit's text after the keystroke, previousText the text before it (kept when refused).
// "1234567" -> "1,234,567"; a "-" typed at the end makes the amount negative, a second one
// positive again; "-0" -> "0"; a lone "-" stays while typing.
AmountEditResult SeparatorNumber(QStringView newText, QStringView previousText = {});
// The same for the plain amount edits of table 3; AmountTyped stays as it is.
AmountEditResult EdtSeparatorNumber(QStringView newText, QStringView previousText = {});

// Percent edits of table 4: "05" -> "0", ".5" -> "", "1.2.3" -> ""; "0.5" stays. amountTyped
// tells whether the text left is non-empty.
struct PercentEditResult {
    QString text;
    bool amountTyped = false;
};
PercentEditResult CheckNumberPointEnter(QStringView text);

// Trimming as the form does it: every character up to the blank is cut at both ends.
QStringView TrimControl(QStringView text);
