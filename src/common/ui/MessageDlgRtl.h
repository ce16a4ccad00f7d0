#pragma once

#include "common/Prompter.h"

#include <memory>

class QMessageBox;
class QWidget;

// A modal right-to-left message: text, title, kind (the icon) and a set of buttons; returns the
// modal result of the button chosen. Asks through the prompter in force (a dialog in the
// program, a script in tests).
int MessageDlgRtl(const QString &text, const QString &title, TMsgDlgType kind, TMsgDlgButtons buttons);

// Builds the message box the program's prompter shows: right to left, the buttons of the set in
// their standard order (Yes, No, OK, Cancel, Abort, Retry, Ignore, All, No to all, Yes to all,
// Help) from right to left, captions translated by TranslateButtonCaption. Every button carries
// its modal result in the property "modalResult".
std::unique_ptr<QMessageBox> CreateMessageDialog(const PromptMessage &msg, QWidget *parent = nullptr);
// The modal result of the button clicked on a box made by CreateMessageDialog (Cancel when the
// box was closed without one).
int MessageDialogResult(const QMessageBox &box);

// Shows the box modally; used by the program's prompter.
int showMessageDialog(const PromptMessage &msg);
