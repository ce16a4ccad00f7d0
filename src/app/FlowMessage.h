#pragma once

#include "common/Prompter.h"

#include <QString>

// A message a command of the main window has to show, and the control (by object name) that
// gets the focus afterwards; the window shows it through the prompter.
struct FlowMessage {
    PromptMessage prompt;
    QString focus;

    // The program's message box with the information icon and OK.
    static FlowMessage info(const QString &text, const QString &title, const QString &focus = {})
    {
        return {{text, title, mtInformation, mbOK}, focus};
    }
    // The platform's plain box: no icon, OK, titled "attention".
    static FlowMessage plain(const QString &text, const QString &focus = {})
    {
        return {{text, QStringLiteral("توجه"), mtCustom, mbOK}, focus};
    }
    static FlowMessage error(const QString &text, const QString &focus = {})
    {
        return {{text, QStringLiteral("خطا"), mtError, mbOK}, focus};
    }
};
