#pragma once

class QComboBox;
class QLineEdit;

// Checks run when the user leaves an identifier edit. Each shows its own message through
// MessageDlgRtl, then gives the edit back the focus (clearing it where the rule says so), and
// returns whether the text was accepted (an empty edit is accepted).

// First half of a postal code: 5 digits, no 0 or 2, the fifth not 5. A refused half is cleared.
bool CheckPostalCodeEdit(QLineEdit *edit);
// Both halves together: 10 digits, the fifth not 5, the sixth not 0. When refused both halves
// are cleared and the first gets the focus.
bool CheckPostalCodeEdits(QLineEdit *first, QLineEdit *second);
// A person's identifier by person type (0 none, 1 natural, 2 legal) and nationality (0 Iranian,
// 1 foreign). The edit keeps its text.
bool CheckPersonIdEdit(QLineEdit *edit, int personType, int nationality);

// Enables the name edits for the person type chosen in combo ("حقيقي" natural, "حقوقي" legal) and
// returns 0 (none or unknown), 1 (natural), 2 (legal) or 3 (a third item); a legal person has no
// first name, so it is cleared. The caller moves the focus (first name for 1, last name for 2).
int PersonTypeChange(QComboBox *combo, QLineEdit *firstName, QLineEdit *lastName);
