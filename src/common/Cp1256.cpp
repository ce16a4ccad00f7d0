/*
 * Converts between text and single-byte Windows-1256: bytes below 0x80 are ASCII, and the high
 * half comes from one 128-entry table whose reverse hash is built on first use for encoding.
 * Decoding cannot fail; encoding stops at the first character that has no byte. The normalisation
 * helpers rewrite characters before encoding and do not touch the table.
 */
#include "common/Cp1256.h"

#include <QHash>

namespace {

// Bytes 0x80..0xFF of Windows-1256. Kept here rather than taken from ICU because ICU's
// converter replaces unmappable characters silently and we must refuse them instead.
constexpr char16_t kHighHalf[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// Built once inside a function-local static, so the first call pays for it and later calls share
// it.
const QHash<char16_t, char> &reverseTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kHighHalf[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

namespace Cp1256 {

std::optional<QByteArray> encode(QStringView text, qsizetype *badPosition)
{
    QByteArray out;
    // Each UTF-16 code unit gives exactly one byte, so on success the reservation is the final
    // size.
    out.reserve(text.size());
    const auto &reverse = reverseTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        const auto it = reverse.constFind(c);
        // Any unit from 0x80 up that is missing from the table stops encoding, each half of a
        // surrogate pair included; badPosition gets that unit's index, for example 3 for the
        // fourth unit.
        if (it == reverse.constEnd()) {
            if (badPosition)
                *badPosition = i;
            return std::nullopt;
        }
        out.append(it.value());
    }
    return out;
}

QString decode(QByteArrayView bytes)
{
    QString out;
    // Sizing first lets the loop write each character in place, since one byte always yields one
    // character.
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return out;
}

bool canEncode(QStringView text)
{
    // Runs a full encoding and discards the bytes.
    return encode(text).has_value();
}

char16_t charOfByte(unsigned char b)
{
    return b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80];
}

int byteOfChar(QChar c)
{
    if (c.unicode() < 0x80)
        return c.unicode();
    const auto &reverse = reverseTable();
    const auto it = reverse.constFind(c.unicode());
    // The unsigned char cast keeps high bytes positive where char is signed: the byte 0x80 comes
    // back as 128, not -128.
    return it == reverse.constEnd() ? -1 : static_cast<unsigned char>(it.value());
}

QString normalizePersianText(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        if (c.unicode() == 0x06CC) // Persian yeh: the code page only has the Arabic one
            c = QChar(0x064A);
    }
    return out;
}

QString normalizeDigits(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Both digit blocks are contiguous, so the offset from the block's first digit is the
        // digit itself: U+06F7 becomes '7'.
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return out;
}

} // namespace Cp1256
