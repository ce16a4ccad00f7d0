#pragma once

#include "common/Prompter.h"

#include <QTextStream>

// The prompter of kelvora-cli: messages go to the error stream and are answered with their
// first button; a secret (token PIN, file password) is the next line of standard input.
class StdinPrompter final : public Prompter
{
public:
    explicit StdinPrompter(QTextStream &err);
    ~StdinPrompter() override;

    int message(const PromptMessage &msg) override;
    std::optional<QString> askSecret(const QString &title, const QString &label) override;

private:
    QTextStream &m_err;
    Prompter *m_previous = nullptr;
};
