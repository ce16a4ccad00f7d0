/*
 * Maps a dialog button caption to its translation by reducing it to an upper-case key of letters
 * and blanks and looking the key up in a fixed table.
 */
#include "common/ButtonCaptions.h"

using namespace Qt::StringLiterals;

namespace {

struct CaptionRow {
    QStringView english; // as StripToLetters leaves it
    QStringView persian;
};

constexpr CaptionRow kCaptions[] = {
    {u"OK", u"تاييد"},
    {u"CANCEL", u"انصراف"},
    {u"ABORT", u"خاتمه"},
    {u"RETRY", u"دوباره"},
    {u"IGNORE", u"ناديده"},
    {u"YES", u"بله"},
    {u"NO", u"خير"},
    {u"ALL", u"همه"},
    {u"YES TO ALL", u"همگي بله"},
    {u"NO TO ALL", u"همگي خير"},
};

} // namespace

QString StripToLetters(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // ASCII only: a Unicode upper-casing would turn letters such as U+0131 into "I".
        char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - u'a' + u'A');
        // Digits, '&' and other marks are dropped: "Yes to &All" gives "YES TO ALL".
        if (u == u' ' || (u >= u'A' && u <= u'Z'))
            out.append(QChar(u));
    }
    return out;
}

QString TranslateButtonCaption(const QString &caption)
{
    const QString key = StripToLetters(caption);
    for (const CaptionRow &row : kCaptions) {
        if (row.english == key)
            return row.persian.toString();
    }
    // When no row matches, the caption is returned as given rather than the stripped key, so
    // "&Help" keeps its mark.
    return caption;
}
