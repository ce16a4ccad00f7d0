/*
 * Checks, pads and formats the "yyyy/mm/dd" solar dates of the declaration by reading fixed
 * character positions through the 1-based piece helper. Year checks compare the first four
 * characters as text against the tax years held in Settings, and CheckTaxYearDate turns a refusal
 * into a prompter message. SolarDateText converts an instant through the Jalali calendar.
 */
#include "common/SolarDate.h"
#include "common/SolarDateText.h"

#include "common/HelperText.h"
#include "common/Prompter.h"
#include "common/Settings.h"

#include <QCalendar>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Characters from (1-based) position `from`, at most `count` of them; like the text functions
// the date rules were written with, positions past the end give an empty piece.
QStringView piece(QStringView text, qsizetype from, qsizetype count)
{
    // Example: piece("1398/07/15", 6, 2) starts at index 5 and gives "07"; a start past the end
    // gives an empty view.
    const qsizetype start = from - 1;
    if (start >= text.size())
        return {};
    return text.mid(start, count);
}

std::optional<int> twoDigits(QStringView s)
{
    // Exactly two ASCII digits; a blank or any other digit form gives nullopt.
    if (s.size() != 2)
        return std::nullopt;
    int v = 0;
    for (QChar c : s) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// A one-digit part above 0 gets a leading zero; anything else stays as it is.
QString padPart(QStringView part)
{
    if (part.size() == 1 && part[0].unicode() >= u'1' && part[0].unicode() <= u'9')
        return u"0"_s + part.toString();
    return part.toString();
}

} // namespace

bool IsValidSolarDate(QStringView text)
{
    if (text.size() < 10 || text.contains(u' '))
        return false;
    const auto month = twoDigits(piece(text, 6, 2));
    const auto day = twoDigits(piece(text, 9, 2));
    if (!month || !day)
        return false;
    if (*month < 1 || *month > 12 || *day < 1)
        return false;
    // Months 1-6 allow 31 days and 7-12 allow 30, so "1398/06/31" passes and "1398/07/31" fails.
    return *day <= (*month <= 6 ? 31 : 30);
}

QString TaxYearDateError(QStringView text, int lastYear)
{
    const QString last = QString::number(lastYear);
    // Checked before validity, so a year after the last one gets the year message even when the
    // rest is malformed; as text, "1399" comes after "1398".
    if (piece(text, 1, 4).compare(last) > 0) {
        QString message = HelperText::kMsgYearTooLate.toString();
        // The message names the year 1398; replace puts the configured last year in its place.
        return message.replace(u"1398"_s, last);
    }
    if (IsValidSolarDate(text))
        return {};
    return HelperText::kMsgDateInvalid.toString();
}

bool CheckTaxYearDate(QStringView text)
{
    const QString error = TaxYearDateError(text, Settings::instance().integer(SettingKey::TaxYearLast));
    if (error.isEmpty())
        return true;
    prompter().message(PromptMessage {error, HelperText::kTitleDate.toString(), mtInformation, mbOK});
    return false;
}

QString PadSolarDate(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString year = piece(text, 1, 4).trimmed().toString();
    // Example: "  98/ 7/ 3" gives year "98" -> "1398", month " 7" -> "07", day " 3" -> "03", so
    // "1398/07/03".
    if (year.size() == 2)
        year.prepend(u"13"_s);
    const QString month = padPart(piece(text, 6, 2).trimmed());
    const QString day = padPart(piece(text, 9, 2).trimmed());
    return year + u'/' + month + u'/' + day;
}

QString NormalizeDateText(const QString &text)
{
    // The empty-date text has blanks at characters 3-4, so an untouched edit comes back as the
    // empty-date text.
    if (piece(text, 3, 2).trimmed().isEmpty() || piece(text, 6, 2).trimmed().isEmpty()
        || piece(text, 9, 2).trimmed().isEmpty())
        return HelperText::kEmptyDateText.toString();
    // Only a date holding a blank is padded; a complete date returns unchanged.
    return text.contains(u' ') ? PadSolarDate(text) : text;
}

bool IsInTaxYearRange(QStringView text, int firstYear, int lastYear)
{
    const QStringView year = piece(text, 1, 4);
    // Text order matches number order only for four-digit years.
    return year.compare(QString::number(firstYear)) >= 0 && year.compare(QString::number(lastYear)) <= 0;
}

bool IsInTaxYearRange(QStringView text)
{
    const Settings &s = Settings::instance();
    return IsInTaxYearRange(text, s.integer(SettingKey::TaxYearFirst), s.integer(SettingKey::TaxYearLast));
}

QString SolarDateText(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    // Converted to local time first so the date is the local day.
    return instant.toLocalTime().date().toString(u"yyyy/MM/dd"_s, QCalendar(QCalendar::System::Jalali));
}
