#pragma once

#include <QChar>
#include <QStringView>

// Per-keystroke character filters of the edit boxes. Each takes the typed character and returns
// the character to insert, or the null character when the field refuses it. The typed character
// is normalised first: Persian and Arabic-Indic digits become 0-9 and Persian yeh becomes the
// Arabic yeh of the code page, so a Persian keyboard can type into every field.
// The accepted sets are those of the Windows-1256 bytes the fields were defined on, applied to the
// characters these bytes stand for. See ui/KeyFilter.h to install one on an edit.

inline constexpr QChar kBackspaceKey {u'\b'};

enum class KeyClass {
    Any, // every character (normalised)
    Digit, // isDigit_Key
    Negative, // isNegative_Key
    NumberPoint, // isNumberPoint_Key
    NumberSlash, // isNumberSlash_Key
    NumberSlashDash, // isNumberSlashDash_Key
    PersianChar, // isPersianChar_Key
    PersianCharOrDigit, // isPersianCharOrDigit_Key
    PersianCharNoSpace, // isPersianCharNoSpace_Key
};

// Persian and Arabic-Indic digits to 0-9, Persian yeh to Arabic yeh; anything else unchanged.
QChar normalizeTypedChar(QChar key);
QChar filterKey(KeyClass keyClass, QChar key);
// Classes of Persian text fields (the ones the Persian keyboard applies to).
bool isPersianTextClass(KeyClass keyClass);

// Bytes 199-237 of the code page (the Arabic-script letters with the few signs between them).
bool isArabicScriptBlockChar(QChar c);

QChar isDigit_Key(QChar key); // 0-9, backspace
QChar isNegative_Key(QChar key); // 0-9, "-", backspace
QChar isNumberPoint_Key(QChar key); // 0-9, ".", backspace
QChar isNumberSlash_Key(QChar key); // 0-9, "/" (backspace refused)
QChar isNumberSlashDash_Key(QChar key); // 0-9, "/", "-" (backspace refused)
QChar isPersianChar_Key(QChar key); // Persian letters, blank, backspace
QChar isPersianCharOrDigit_Key(QChar key); // Persian letters, 0-9, "/", "-", blank, backspace
QChar isPersianCharNoSpace_Key(QChar key); // Persian letters but ئ and ء, 0-9, "/", "-", backspace

// Runs after isDigit_Key on the two five-digit halves of a postal code. textAfterKey is the
// half's text as it would be with the key typed; kind 1 is the first half, 2 the second. The
// first half never takes 0 or 2 and takes 5 anywhere but in its fifth place; the second half
// cannot start with 0.
QChar PostalCodeDigit_Key(QChar key, QStringView textAfterKey, int kind);
