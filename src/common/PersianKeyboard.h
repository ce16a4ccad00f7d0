#pragma once

#include <QChar>

// The program's own Persian keyboard. The system layout is never switched: instead, while the
// Persian keyboard is on, a letter typed on a Latin layout into a Persian text field is replaced
// by the letter the same key gives on the standard Persian layout (ISIRI 9147). Fields that are
// not Persian text (numbers, user names, passwords, PINs) are never remapped.

// 1 turns the Persian keyboard on, 0 turns it off; other values change nothing.
void SetBiDiKeyboard(int mode);
bool PersianKeyboardActive();

// The character of the standard Persian layout on the key that gives c on a US layout (both
// shift levels of the three letter rows); any other character comes back unchanged.
QChar PersianLayoutChar(QChar c);
