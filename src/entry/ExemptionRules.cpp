/*
 * Computes the exemption and relief figures that need no screen: the table 1 total and its
 * explanation parts, the check of a row's share, table 4's accepted aid, the income-increase
 * ratio, the rate discount and the heritage limit. Amount texts are read through CalUnSeparate,
 * which also sets *amountTyped. Results come back as an outcome, an optional or a text for the
 * form to write. FormatDecimals is the decimal formatter that the income ratio uses.
 */
#include "entry/ExemptionRules.h"

#include "common/AmountText.h"
#include "common/TaxFormulas.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

ExemptionTotalOutcome ExemptionTotalRule(
    const std::array<long double, 7> &rows, QStringView toDate, TaxYearRange years, const std::array<QString, 7> &names)
{
    ExemptionTotalOutcome out;
    // The year is compared as text, as it was typed: an empty or blank date sorts first.
    const QStringView y = toDate.left(4);
    // The tests run in a fixed order: period before the first year, then the ceiling, then period
    // after the last year. So a row 3 above the ceiling is emptied even when the period ends after
    // the accepted years.
    if (y.compare(QString::number(years.first)) < 0) {
        out.action = ExemptionTotalOutcome::Action::EmptyRow3AndTotal;
        out.formula = u"بدون محاسبه"_s;
        out.note = u"پايان دوره پيش از سال %1 است: %2 و جمع خالي مي شود"_s.arg(years.first).arg(names[2]);
        return out;
    }
    // Only row 3 has a ceiling. The total is left alone here, because emptying row 3 runs the rule
    // again. For example, 216,000,001 gives EmptyRow3.
    if (rows[2] > Article57Ceiling) {
        out.action = ExemptionTotalOutcome::Action::EmptyRow3;
        out.note = u"%1 (%2) بيش از سقف %3 است و خالي مي شود"_s.arg(
            names[2], FormatAmount(rows[2]), FormatAmount(Article57Ceiling));
        return out;
    }
    // The action stays at its default, KeepTotal, and `total` stays 0, unused.
    if (y.compare(QString::number(years.last)) > 0) {
        out.formula = u"بدون محاسبه"_s;
        out.note = u"پايان دوره پس از سال %1 است و جمع همان که هست مي ماند"_s.arg(years.last);
        return out;
    }
    // Worked example: rows 10, 20, 50, 30, 5, 0, 0 give s = 35 and d = 20, so the total is 55.
    // With row 3 = 30 and row 4 = 50, d = -20 and the total is 35.
    const long double s = rows[0] + rows[1] + rows[4] + rows[5] + rows[6];
    const long double d = rows[2] - rows[3];
    out.action = ExemptionTotalOutcome::Action::SetTotal;
    out.total = d > 0 ? s + d : s;
    QStringList terms, amounts;
    // Both lists follow the same index order, so each name in `formula` lines up with its amount
    // in `numbers`.
    for (const size_t i : {size_t(0), size_t(1), size_t(4), size_t(5), size_t(6)}) {
        terms.append(names[i]);
        amounts.append(FormatAmount(rows[i]));
    }
    out.formula = terms.join(u" + "_s);
    out.numbers = amounts.join(u" + "_s);
    if (d > 0) {
        out.formula += u" + (%1 − %2)"_s.arg(names[2], names[3]);
        out.numbers += u" + (%1 − %2)"_s.arg(FormatAmount(rows[2]), FormatAmount(rows[3]));
    } else if (rows[2] != 0 || rows[3] != 0) {
        out.note = u"%1 − %2 منفي يا صفر است و به حساب نمي آيد"_s.arg(names[2], names[3]);
    }
    return out;
}

ExemptionShareCheck CheckExemptionShare(QStringView table1RowText, QStringView shareText, QStringView shareTotalText)
{
    // The empty-row check comes before the numeric comparison.
    if (table1RowText.isEmpty() && !shareText.isEmpty())
        return ExemptionShareCheck::Table1RowEmpty;
    if (CalUnSeparate(shareTotalText) > CalUnSeparate(table1RowText))
        return ExemptionShareCheck::ExceedsTable1;
    return ExemptionShareCheck::Ok;
}

std::optional<long double> HelpAcceptedAmount(QStringView amountText, QStringView percentText, bool *amountTyped)
{
    // A lone "." counts as a missing percentage.
    if (amountText.isEmpty() || percentText.isEmpty() || percentText == u".")
        return std::nullopt;
    const long double percent = CalUnSeparate(percentText, amountTyped);
    const long double amount = CalUnSeparate(amountText, amountTyped);
    // Example: 20 percent of 1,234,567 is 246,913.4, which gives 246,913. Ties go to even, so 50
    // percent of 5 = 2.5 gives 2.
    return RoundHalfEven(percent * amount / 100);
}

QString FormatDecimals(long double value, int decimals)
{
    // Infinity or NaN gives an empty text.
    if (!std::isfinite(value))
        return {};
    // Like the platform's formatter, round the value's 18 significant decimal digits, so a
    // binary value just below a decimal half still rounds as its decimal form reads.
    std::array<char, 64> buf {};
    // Precision 17 in scientific form means one leading digit plus 17 decimals. The absolute value
    // is formatted, and the sign is added back at the end.
    const auto res
        = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::scientific, 17);
    if (res.ec != std::errc())
        return {};
    const std::string sci(buf.data(), res.ptr);
    const size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    // Removes the decimal point after the first digit.
    mantissa.erase(1, 1); // 18 digits; mantissa[i] weighs 10^(exponent - i)
    const int exponent = std::stoi(sci.substr(e + 1));
    // Example: 12.345 with 2 decimals gives mantissa "123450…" and exponent 1, so keep = 4 and
    // kept = "1234". The next digit is '5', so it rounds up to "1235", which prints as "12.35".
    const int keep = exponent + 1 + decimals; // digits down to the weight 10^-decimals
    std::string kept;
    bool roundUp = false;
    // When keep < 0, the value lies below the digit that decides rounding, so it prints "0". When
    // keep = 0, the first digit alone decides: 0.006 with 2 decimals becomes "1", which prints as
    // "0.01".
    if (keep >= 0) {
        kept = mantissa.substr(0, std::min<size_t>(size_t(keep), mantissa.size()));
        // Pads with zeros when the kept digits reach beyond the 18 available, as happens for large
        // values.
        kept.append(size_t(std::max(0, keep - int(mantissa.size()))), '0');
        roundUp = size_t(keep) < mantissa.size() && mantissa[size_t(keep)] >= '5';
    }
    if (roundUp) {
        // The carry runs left through nines: "1299" becomes "1300", and "99" becomes "100" through
        // the inserted '1'.
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9')
            kept[size_t(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[size_t(i)];
    }
    // Adds leading zeros so that at least one integer digit stays: "1" with 2 decimals becomes
    // "001".
    if (int(kept.size()) <= decimals)
        kept.insert(0, size_t(decimals + 1 - int(kept.size())), '0');
    std::string intPart = kept.substr(0, kept.size() - size_t(decimals));
    std::string frac = kept.substr(kept.size() - size_t(decimals));
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    QString out = QString::fromLatin1(intPart);
    if (!frac.empty())
        out += u'.' + QString::fromLatin1(frac);
    // A value that rounds to zero is shown without a sign, so -0.001 reads "0".
    if (value < 0 && out != u"0"_s)
        out.prepend(u'-');
    return out;
}

std::optional<QString> CalculateDeclaredIncomeRatio(
    QStringView lastYearText, QStringView currentYearText, bool *amountTyped)
{
    if (lastYearText.isEmpty() || currentYearText.isEmpty())
        return std::nullopt;
    const long double last = CalUnSeparate(lastYearText, amountTyped);
    const long double current = CalUnSeparate(currentYearText, amountTyped);
    // Example: last 300 and current 400 give 33.333…, which prints "33.33". A fall, no change, or
    // last <= 0 gives "0".
    if (last > 0 && current > last)
        return FormatDecimals((current - last) / last * 100, 2);
    return u"0"_s;
}

QString RateDiscountText(QStringView taxableIncomeText, QStringView increasePercentText, bool *amountTyped)
{
    if (taxableIncomeText.isEmpty())
        return {};
    const long double u = CalUnSeparate(taxableIncomeText, amountTyped);
    // A non-positive income gives "0" before w3 is even looked at.
    if (u <= 0)
        return u"0"_s;
    if (increasePercentText.isEmpty())
        return {};
    // w3 is a percentage, so 15 becomes the ratio 0.15, narrowed to double.
    const double ratio = static_cast<double>(CalUnSeparate(increasePercentText, amountTyped) * 0.01L);
    return FormatAmount(RateDiscountByRatio(ratio, u));
}

long double NationalRelicLimit(long double tax)
{
    // Example: tax 5 gives 2.5, which rounds to 2, and tax 7 gives 3.5, which rounds to 4.
    return RoundHalfEven(tax / 2);
}

bool RelicExemptionExceeds(long double tax, long double relicExemption)
{
    // The test is strict, so an exemption exactly equal to the limit is accepted.
    return relicExemption > NationalRelicLimit(tax);
}
