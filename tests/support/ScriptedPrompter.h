#pragma once

#include "common/Prompter.h"

#include <QList>
#include <QStringList>

// Answers the program's questions from a script and records every message it was shown.
// Installed for its lifetime; unscripted messages get the silent answer (the default button,
// else the first).
class ScriptedPrompter final : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    QList<PromptMessage> messages; // everything shown, in order
    QList<int> answers; // answers for the next messages, in order
    QList<std::optional<QString>> secrets; // answers for the next secret requests
    QStringList secretLabels; // the label of every secret asked, in order

    int message(const PromptMessage &msg) override;
    std::optional<QString> askSecret(const QString &title, const QString &label) override;

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }

private:
    Prompter *m_previous = nullptr;
};
