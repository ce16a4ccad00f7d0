#pragma once

#include "common/Prompter.h"

// Asks through the prompter in force (a dialog in the program, a script in tests).
int MessageDlgRtl(const QString &text, const QString &title, TMsgDlgType kind, TMsgDlgButtons buttons);

// Shows the right-to-left message box itself; used by the program's prompter.
int showMessageDialog(const PromptMessage &msg);
