/*
 * Check helpers for the form's edits: each one asks the identifier rules for an error text, shows
 * it in a right-to-left message box, and returns to the edit by clearing it or focusing it.
 * PersonTypeChange turns the person-type combo position into the stored type code and enables the
 * name edits to match.
 */
#include "common/ui/EditValidators.h"

#include "common/HelperText.h"
#include "common/Identifiers.h"
#include "common/ui/MessageDlgRtl.h"

#include <QComboBox>
#include <QLineEdit>

bool CheckPostalCodeEdit(QLineEdit *edit)
{
    const QString error = PostalCodeHalfError(edit->text());
    if (error.isEmpty())
        return true;
    MessageDlgRtl(error, HelperText::kTitleError.toString(), mtInformation, mbOK);
    // The refused half is cleared and focused so the user types it again.
    edit->clear();
    edit->setFocus();
    return false;
}

bool CheckPostalCodeEdits(QLineEdit *first, QLineEdit *second)
{
    const QString error = PostalCodeError(first->text(), second->text());
    if (error.isEmpty())
        return true;
    MessageDlgRtl(error, HelperText::kTitleError.toString(), mtInformation, mbOK);
    // Both halves are cleared because the error may come from their combination; focus goes back
    // to the first.
    first->clear();
    second->clear();
    first->setFocus();
    return false;
}

bool CheckPersonIdEdit(QLineEdit *edit, int personType, int nationality)
{
    const QString error = PersonIdError(edit->text(), personType, nationality);
    if (error.isEmpty())
        return true;
    // A plain box: no icon, one OK button.
    MessageDlgRtl(error, HelperText::kTitleAttention.toString(), mtCustom, mbOK);
    // The identifier is kept for correction; only focus returns to it.
    edit->setFocus();
    return false;
}

int PersonTypeChange(QComboBox *combo, QLineEdit *firstName, QLineEdit *lastName)
{
    // Combo position -> type code: nothing chosen gives 0 with both names disabled, 0 gives 1, 1
    // gives 2 with the first name cleared and disabled, 2 gives 3; any other position gives 0 and
    // leaves the edits as they are.
    switch (combo->currentIndex()) {
    case -1:
        firstName->setEnabled(false);
        lastName->setEnabled(false);
        return 0;
    case 0:
        firstName->setEnabled(true);
        lastName->setEnabled(true);
        return 1;
    case 1:
        firstName->clear();
        firstName->setEnabled(false);
        lastName->setEnabled(true);
        return 2;
    case 2:
        firstName->setEnabled(true);
        lastName->setEnabled(true);
        return 3;
    default: return 0;
    }
}
