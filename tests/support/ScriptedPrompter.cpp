/*
 * Stands in for the program's prompter while alive, answering messages from queued answers and
 * secret requests from queued secrets, and recording everything it was shown.
 */
#include "support/ScriptedPrompter.h"

ScriptedPrompter::ScriptedPrompter()
{
    m_previous = setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(m_previous);
}

int ScriptedPrompter::message(const PromptMessage &msg)
{
    messages.append(msg);
    if (!answers.isEmpty())
        return answers.takeFirst();
    // Without a scripted answer: No when it is both offered and the default, else OK, else Yes,
    // else mrNone.
    if (msg.defaultButton == mbNo && (msg.buttons & mbNo))
        return mrNo;
    if (msg.buttons & mbOK)
        return mrOk;
    if (msg.buttons & mbYes)
        return mrYes;
    return mrNone;
}

std::optional<QString> ScriptedPrompter::askSecret(const QString &, const QString &label)
{
    secretLabels.append(label);
    if (secrets.isEmpty())
        return std::nullopt;
    return secrets.takeFirst();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}
