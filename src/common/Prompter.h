#pragma once

#include <QString>

#include <functional>
#include <optional>

// Every question or message the program puts to the user goes through one replaceable
// prompter: the widgets install a dialog-showing one, tests install a scripted one, and the
// core never shows a window itself.

enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum TMsgDlgBtn : int {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
    mbNoToAll = 256,
    mbYesToAll = 512,
    mbHelp = 1024,
};
using TMsgDlgButtons = int; // a set of TMsgDlgBtn values

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

struct PromptMessage {
    QString text;
    QString title;
    TMsgDlgType kind = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    // The button Enter chooses, and the silent answer; 0 for the usual one. A question whose
    // careless Yes could do harm makes No the default.
    int defaultButton = 0;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    // A modal message; returns the modal result of the button chosen.
    virtual int message(const PromptMessage &msg) = 0;
    // A secret (token PIN, file password). nullopt when the user cancels. Never stored.
    virtual std::optional<QString> askSecret(const QString &title, const QString &label) = 0;
};

// The prompter in force. Before one is installed, a silent one answers every message with its
// default button, else the first button of its set (OK before Yes before No ...), and refuses
// every secret.
Prompter &prompter();
// Installs p (not owned) and returns the previous one; nullptr restores the silent one.
Prompter *setPrompter(Prompter *p);
