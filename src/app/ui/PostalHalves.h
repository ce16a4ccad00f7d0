#pragma once

class QKeyEvent;
class QLineEdit;
class QWidget;

// The key rules shared by the main window's two postal-code pairs (search and new foreign
// declaration): a typed digit in a full half moves on, editing keys always stay in the half.
namespace PostalHalves {

struct Pair {
    QLineEdit *first;
    QLineEdit *second;
    QWidget *next; // where a key typed into a full second half goes
};

// True when the event was handled here and must go no further.
bool keyPress(const Pair &pair, QLineEdit *half, QKeyEvent *e);

// A key that types a character: Backspace, Delete and Ctrl shortcuts carry control characters
// in their text and are editing keys, not typing.
bool typesCharacter(const QKeyEvent *e);

} // namespace PostalHalves
