#include "common/AmountText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Persian and Arabic-Indic digits typed on a Persian keyboard count as the ASCII digits.
QChar asciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return c;
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    return QChar();
}

// Exact decimal digits of a whole long double value (sign not included).
std::string wholeDigits(long double whole)
{
    // A long double reaches about 4,933 digits; room for all of them.
    std::array<char, 5100> buf {};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(whole), std::chars_format::fixed, 0);
    if (res.ec != std::errc())
        return {};
    return std::string(buf.data(), res.ptr);
}

QString groupDigits(const std::string &digits)
{
    QString out;
    out.reserve(int(digits.size() + digits.size() / 3));
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += QLatin1Char(digits[i]);
    }
    return out;
}

// Decimal text to number: optional sign, digits, optional "." fraction and exponent. The
// platform's conversion is locale-independent here, so "." is always the decimal point.
bool parseDecimal(QStringView text, long double *value)
{
    std::string s;
    s.reserve(size_t(text.size()));
    for (QChar c : text) {
        const QChar d = asciiDigit(c);
        if (!d.isNull()) {
            s += char(d.unicode());
            continue;
        }
        const char16_t u = c.unicode();
        if (u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E')
            s += char(u);
        else
            return false;
    }
    size_t start = 0;
    if (!s.empty() && s[0] == '+')
        start = 1;
    if (start >= s.size() || s[start] == '+')
        return false;
    long double v = 0;
    const char *first = s.data() + start;
    const char *last = s.data() + s.size();
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last)
        return false;
    *value = v;
    return true;
}

AmountEditResult separatorRule(QStringView newText, QStringView previousText)
{
    AmountEditResult r;
    if (newText.isEmpty()) {
        r.amountTyped = false;
        return r;
    }
    QString t = newText.toString();
    if (t == u"-0"_s)
        t = u"0"_s;
    if (t.size() > 1 && t.endsWith(u'-')) {
        if (t.startsWith(u'-')) {
            // A minus typed at the end of a negative amount makes it positive again.
            t.remove(u'-');
            if (t.isEmpty())
                t = u"0"_s;
        } else {
            // A minus typed at the end of an amount makes it negative.
            t.remove(u'-');
            t.prepend(u'-');
        }
    }
    // Keep digits and one leading minus; separators and anything else go. A minus typed in
    // the middle toggles the sign once: a second one while the text is already negative is
    // dropped, so the result is always a number.
    QString built;
    built.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const QChar d = asciiDigit(c);
        if (!d.isNull()) {
            built += d;
        } else if (c == u'-') {
            if (i == 0)
                built += c;
            else if (!built.startsWith(u'-'))
                built.prepend(u'-');
        }
    }
    t = built;
    if (!t.isEmpty() && t != u"-"_s && t != u"0"_s) {
        bool ok = false;
        const qint64 v = QStringView(t).toLongLong(&ok, 10);
        const QString formatted = ok ? FormatAmount(static_cast<long double>(v)) : QString();
        if (!ok || formatted.size() > AmountTextMaxLength) {
            // Beyond the signed 64-bit range, or wider than the amount fields store (the
            // stored text would be cut): the keystroke is refused, the field keeps its text.
            r.refused = true;
            r.text = previousText.toString();
            r.cursor = int(r.text.size());
            r.amountTyped = !r.text.isEmpty();
            return r;
        }
        t = formatted;
    }
    r.text = t;
    r.cursor = int(t.size());
    r.amountTyped = !t.isEmpty();
    return r;
}

} // namespace

QStringView TrimControl(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    return text.sliced(b, e - b);
}

QString FormatAmount(long double value)
{
    if (!std::isfinite(value))
        return {};
    const long double r = std::round(value); // halves away from zero
    if (r == 0)
        return u"0"_s;
    QString out = groupDigits(wholeDigits(r));
    if (r < 0)
        out.prepend(u'-');
    return out;
}

QString PlainAmountText(long double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return u"0"_s;
    if (std::round(value) == value) {
        QString out = QString::fromLatin1(wholeDigits(value));
        if (value < 0)
            out.prepend(u'-');
        return out;
    }
    std::array<char, 5200> buf {};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return {};
    return QString::fromLatin1(buf.data(), res.ptr - buf.data());
}

long double CalUnSeparate(QStringView text, bool *amountTyped, bool *ok)
{
    if (ok)
        *ok = true;
    const QStringView trimmed = TrimControl(text);
    if (trimmed.isEmpty())
        return 0;
    if (amountTyped)
        *amountTyped = true;
    if (trimmed == u"-")
        return 0;
    QString plain = trimmed.toString();
    plain.remove(u',');
    if (plain.isEmpty())
        return 0;
    long double v = 0;
    if (!parseDecimal(plain, &v)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return v;
}

std::optional<long double> CalUnSeparateMain(QStringView text)
{
    const QStringView trimmed = TrimControl(text);
    if (trimmed.isEmpty())
        return 0.0L;
    QString plain = trimmed.toString();
    // Only as many separators as a grouped number of this length can hold are removed.
    for (qsizetype n = trimmed.size() / 3; n > 0; --n) {
        const qsizetype at = plain.indexOf(u',');
        if (at < 0)
            break;
        plain.remove(at, 1);
    }
    if (plain == u"-"_s)
        return 0.0L;
    long double v = 0;
    if (!parseDecimal(plain, &v))
        return std::nullopt;
    return v;
}

AmountEditResult SeparatorNumber(QStringView newText, QStringView previousText)
{
    return separatorRule(newText, previousText);
}

AmountEditResult EdtSeparatorNumber(QStringView newText, QStringView previousText)
{
    AmountEditResult r = separatorRule(newText, previousText);
    r.amountTyped.reset();
    return r;
}

PercentEditResult CheckNumberPointEnter(QStringView text)
{
    PercentEditResult r;
    if (text.isEmpty())
        return r;
    QString t = text.toString();
    if (t.size() > 1 && t[0] == u'0' && t[1] != u'.')
        t = u"0"_s;
    if (t.startsWith(u'.'))
        t.clear();
    if (t.size() > 1 && t.count(u'.') > 1)
        t.clear();
    r.text = t;
    r.amountTyped = !t.isEmpty();
    return r;
}
