/*
 * Filters single typed characters for the edit boxes. Each filter normalises the key, tests it
 * against its set and passes the result through passIf, which turns a refusal into the null QChar.
 * Letter tests use the code-page byte that Cp1256::byteOfChar gives, so a character counts as a
 * letter only through its byte. filterKey sends a KeyClass to its filter, and PostalCodeDigit_Key
 * adds place-dependent postal-code rules on top of the digit filter.
 */
#include "common/KeyFilters.h"

#include "common/Cp1256.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// ک گ آ ژ پ چ, the Persian letters the code page keeps outside the Arabic block.
bool isPersianExtraNoHamza(int byte)
{
    return byte == 144 || byte == 152 || byte == 194 || byte == 142 || byte == 129 || byte == 141;
}

// ئ and ء
bool isHamzaLetter(int byte)
{
    return byte == 198 || byte == 193;
}

bool isPersianLetter(QChar c, bool withHamza)
{
    // A negative byte fails every range and list test here, so such a character is never taken as
    // a letter.
    const int byte = Cp1256::byteOfChar(c);
    if (byte >= 199 && byte <= 237)
        return true;
    return isPersianExtraNoHamza(byte) || (withHamza && isHamzaLetter(byte));
}

QChar passIf(bool accepted, QChar c)
{
    return accepted ? c : QChar();
}

} // namespace

QChar normalizeTypedChar(QChar key)
{
    const char16_t u = key.unicode();
    // Both digit ranges map by offset. For example, U+06F5 minus U+06F0 is 5, which gives '0' + 5
    // = '5'.
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(char16_t(u'0' + (u - 0x06F0)));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(char16_t(u'0' + (u - 0x0660)));
    if (u == 0x06CC)
        return QChar(char16_t(0x064A));
    return key;
}

bool isArabicScriptBlockChar(QChar c)
{
    const int byte = Cp1256::byteOfChar(c);
    return byte >= 199 && byte <= 237;
}

QChar isDigit_Key(QChar key)
{
    const QChar c = normalizeTypedChar(key);
    return passIf(isAsciiDigit(c) || c == kBackspaceKey, c);
}

QChar isNegative_Key(QChar key)
{
    const QChar c = normalizeTypedChar(key);
    return passIf(isAsciiDigit(c) || c == u'-' || c == kBackspaceKey, c);
}

QChar isNumberPoint_Key(QChar key)
{
    const QChar c = normalizeTypedChar(key);
    return passIf(isAsciiDigit(c) || c == u'.' || c == kBackspaceKey, c);
}

QChar isNumberSlash_Key(QChar key)
{
    const QChar c = normalizeTypedChar(key);
    return passIf(isAsciiDigit(c) || c == u'/', c);
}

QChar isNumberSlashDash_Key(QChar key)
{
    const QChar c = normalizeTypedChar(key);
    return passIf(isAsciiDigit(c) || c == u'/' || c == u'-', c);
}

QChar isPersianChar_Key(QChar key)
{
    const QChar c = normalizeTypedChar(key);
    return passIf(isPersianLetter(c, true) || c == u' ' || c == kBackspaceKey, c);
}

QChar isPersianCharOrDigit_Key(QChar key)
{
    const QChar c = normalizeTypedChar(key);
    return passIf(
        isPersianLetter(c, true) || isAsciiDigit(c) || c == u'/' || c == u'-' || c == u' ' || c == kBackspaceKey, c);
}

QChar isPersianCharNoSpace_Key(QChar key)
{
    const QChar c = normalizeTypedChar(key);
    return passIf(isPersianLetter(c, false) || isAsciiDigit(c) || c == u'/' || c == u'-' || c == kBackspaceKey, c);
}

QChar PostalCodeDigit_Key(QChar key, QStringView textAfterKey, int kind)
{
    const QChar c = normalizeTypedChar(key);
    // A null key stays null, which callers read as a refusal.
    if (c.isNull())
        return c;
    // These digits are allowed in every place of either half, so they pass without looking at the
    // text. 0, 2, 5 and any other character go on to the place tests.
    switch (c.unicode()) {
    case u'1':
    case u'3':
    case u'4':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
    case u'\b': return c;
    default: break;
    }
    const QString text = Cp1256::normalizeDigits(textAfterKey);
    // The test reads the whole half with the key in place, so it also refuses when a 0 or 2 is
    // already there. Example: a '5' that makes "13465" is refused for its fifth place, while a '5'
    // that makes "15346" is accepted.
    if (kind == 1) {
        if ((text.size() >= 5 && text[4] == u'5') || text.contains(u'0') || text.contains(u'2'))
            return QChar();
    } else if (kind == 2) {
        if (text.startsWith(u'0'))
            return QChar();
    }
    // A kind other than 1 or 2 skips the place tests and lets the key through.
    return c;
}

QChar filterKey(KeyClass keyClass, QChar key)
{
    switch (keyClass) {
    case KeyClass::Any: return normalizeTypedChar(key);
    case KeyClass::Digit: return isDigit_Key(key);
    case KeyClass::Negative: return isNegative_Key(key);
    case KeyClass::NumberPoint: return isNumberPoint_Key(key);
    case KeyClass::NumberSlash: return isNumberSlash_Key(key);
    case KeyClass::NumberSlashDash: return isNumberSlashDash_Key(key);
    case KeyClass::PersianChar: return isPersianChar_Key(key);
    case KeyClass::PersianCharOrDigit: return isPersianCharOrDigit_Key(key);
    case KeyClass::PersianCharNoSpace: return isPersianCharNoSpace_Key(key);
    }
    // A value outside the enum, such as a cast int, is refused.
    return QChar();
}

bool isPersianTextClass(KeyClass keyClass)
{
    return keyClass == KeyClass::PersianChar || keyClass == KeyClass::PersianCharOrDigit
        || keyClass == KeyClass::PersianCharNoSpace;
}
