#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Rules of the exemptions and reliefs that need no screen. Each takes the texts or amounts
// and returns what the form writes. Readers of amount texts set *amountTyped like the form's
// amount reader does (see CalUnSeparate).

// The accepted tax years, compared with the first four characters of a date text.
struct TaxYearRange {
    int first = 1397;
    int last = 1398;
};

// Total of table 1 (SumMoafiat) or of the seven shares of a property row (SumMoafiat_Details):
// S = rows 1, 2, 5, 6, 7; D = row 3 - row 4; total = S + D when D > 0, else S. Row 3 may be at
// most 216,000,000 and counts only from the first accepted year on.
struct ExemptionTotalOutcome {
    enum class Action {
        EmptyRow3AndTotal, // period ends before the accepted years (or has no date)
        EmptyRow3, // row 3 above 216,000,000: emptied, which runs the rule again
        SetTotal, // total := value (written by rule "shown")
        KeepTotal, // period ends after the accepted years: total stays as it is
    };
    Action action = Action::KeepTotal;
    long double total = 0;
    // How the rule decided, with the rows under the names it was given: the terms summed,
    // their amounts, and why a row or the total was left out or emptied.
    QString formula;
    QString numbers;
    QString note;
};
inline constexpr long double Article57Ceiling = 216000000.0L;
// `names` names the seven rows in the explanation ("s1".."s7" for a property row's shares).
ExemptionTotalOutcome ExemptionTotalRule(const std::array<long double, 7> &rows, QStringView toDate,
    TaxYearRange years = {}, const std::array<QString, 7> &names = {});

// Leaving a row's share of a table 1 row: a share needs its table 1 row, and the shares of all
// rows together (the share's declaration total) may not exceed it. Both errors keep the share;
// the form only signals them.
enum class ExemptionShareCheck {
    Ok,
    Table1RowEmpty, // the table 1 row is empty while the share is not
    ExceedsTable1, // the declaration total of the share is greater than the table 1 row
};
ExemptionShareCheck CheckExemptionShare(QStringView table1RowText, QStringView shareText, QStringView shareTotalText);

// Accepted aid of table 4: round(percent x amount / 100), ties to even. No value when the
// amount or the percentage is missing (their texts empty, or the percentage ".").
std::optional<long double> HelpAcceptedAmount(
    QStringView amountText, QStringView percentText, bool *amountTyped = nullptr);

// Increase of the declared taxable income in percent (line w3): no value when either income
// text is empty (w3 keeps its text); "0" unless last > 0 and current > last; otherwise
// (current - last) / last x 100 with at most two decimals, halves away from zero.
std::optional<QString> CalculateDeclaredIncomeRatio(
    QStringView lastYearText, QStringView currentYearText, bool *amountTyped = nullptr);

// Line x, the rate discount: empty when u is empty; "0" when u <= 0; empty when w3 is empty;
// otherwise the discount of the ratio w3 / 100 on u.
QString RateDiscountText(QStringView taxableIncomeText, QStringView increasePercentText, bool *amountTyped = nullptr);

// The national-heritage exemption may not exceed half the tax, rounded to even.
long double NationalRelicLimit(long double tax);
bool RelicExemptionExceeds(long double tax, long double relicExemption);

// A value with at most `decimals` decimals, trailing zeros dropped, halves away from zero
// (the number format "0.##"); the decimal point is ".".
QString FormatDecimals(long double value, int decimals);
