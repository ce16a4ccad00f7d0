/*
 * Gives the prompter interface a user interface: messages go to the right-to-left message dialog,
 * and secrets are typed into a masked, right-to-left input dialog.
 */
#include "common/ui/DialogPrompter.h"

#include "common/ui/MessageDlgRtl.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

int DialogPrompter::message(const PromptMessage &msg)
{
    return showMessageDialog(msg);
}

std::optional<QString> DialogPrompter::askSecret(const QString &title, const QString &label)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // Cancel gives nullopt, so it stays distinct from an accepted empty entry.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
