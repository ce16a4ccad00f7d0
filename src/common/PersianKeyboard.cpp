/*
 * Keeps the on/off state of the Persian keyboard in one global flag. It maps a US QWERTY character
 * to the Persian-layout character on the same key through a fixed table. SetBiDiKeyboard writes
 * the flag and PersianKeyboardActive reads it. PersianLayoutChar does not read the flag, so
 * callers test it, and the field's class, before remapping.
 */
#include "common/PersianKeyboard.h"

namespace {

// The flag is process-wide and starts off, so every caller sees the same state.
bool g_persianKeyboard = false;

struct KeyPair {
    char16_t latin;
    char16_t persian;
};

// US QWERTY character -> ISIRI 9147 character of the same key, unshifted and shifted.
// clang-format off
constexpr KeyPair kLayout[] = {
    // top letter row
    {u'q', 0x0636}, {u'w', 0x0635}, {u'e', 0x062B}, {u'r', 0x0642}, {u't', 0x0641}, {u'y', 0x063A},
    {u'u', 0x0639}, {u'i', 0x0647}, {u'o', 0x062E}, {u'p', 0x062D}, {u'[', 0x062C}, {u']', 0x0686},
    {u'Q', 0x0652}, {u'W', 0x064C}, {u'E', 0x064D}, {u'R', 0x064B}, {u'T', 0x064F}, {u'Y', 0x0650},
    {u'U', 0x064E}, {u'I', 0x0651}, {u'O', u']'}, {u'P', u'['}, {u'{', u'}'}, {u'}', u'{'},
    // home row
    {u'a', 0x0634}, {u's', 0x0633}, {u'd', 0x06CC}, {u'f', 0x0628}, {u'g', 0x0644}, {u'h', 0x0627},
    {u'j', 0x062A}, {u'k', 0x0646}, {u'l', 0x0645}, {u';', 0x06A9}, {u'\'', 0x06AF},
    {u'A', 0x0624}, {u'S', 0x0626}, {u'D', 0x064A}, {u'F', 0x0625}, {u'G', 0x0623}, {u'H', 0x0622},
    {u'J', 0x0629}, {u'K', 0x00BB}, {u'L', 0x00AB}, {u':', u':'}, {u'"', 0x061B},
    // bottom row
    {u'z', 0x0638}, {u'x', 0x0637}, {u'c', 0x0632}, {u'v', 0x0631}, {u'b', 0x0630}, {u'n', 0x062F},
    {u'm', 0x067E}, {u',', 0x0648}, {u'.', u'.'}, {u'/', u'/'},
    {u'Z', 0x0643}, {u'X', 0x0653}, {u'C', 0x0698}, {u'V', 0x0670}, {u'B', 0x200C}, {u'N', 0x0654},
    {u'M', 0x0621}, {u'<', u'>'}, {u'>', u'<'}, {u'?', 0x061F},
};
// clang-format on

} // namespace

void SetBiDiKeyboard(int mode)
{
    if (mode == 1)
        g_persianKeyboard = true;
    else if (mode == 0)
        g_persianKeyboard = false;
}

bool PersianKeyboardActive()
{
    return g_persianKeyboard;
}

QChar PersianLayoutChar(QChar c)
{
    // This is a linear search, and the first matching pair wins. A character with no pair, such as
    // a digit or the space, comes back unchanged.
    for (const KeyPair &k : kLayout) {
        if (k.latin == c.unicode())
            return QChar(k.persian);
    }
    return c;
}
