#pragma once

#include "common/Prompter.h"

class QWidget;

// The prompter of the running program: right-to-left message boxes and secret entry.
class DialogPrompter final : public Prompter
{
public:
    int message(const PromptMessage &msg) override;
    std::optional<QString> askSecret(const QString &title, const QString &label) override;
};
