/*
 * Keeps the active Prompter behind a global pointer that is never null, with a built-in silent
 * prompter in place until another is installed.
 */
#include "common/Prompter.h"

namespace {

class SilentPrompter final : public Prompter
{
public:
    int message(const PromptMessage &msg) override
    {
        // Only a No default is honoured, and only when No is in the set. Any other default falls
        // back to the fixed order OK, Yes, No, Cancel, and a set with none of these gives mrNone.
        if (msg.defaultButton == mbNo && (msg.buttons & mbNo))
            return mrNo;
        if (msg.buttons & mbOK)
            return mrOk;
        if (msg.buttons & mbYes)
            return mrYes;
        if (msg.buttons & mbNo)
            return mrNo;
        if (msg.buttons & mbCancel)
            return mrCancel;
        return mrNone;
    }
    std::optional<QString> askSecret(const QString &, const QString &) override { return std::nullopt; }
};

SilentPrompter g_silent;
Prompter *g_current = &g_silent;

} // namespace

Prompter &prompter()
{
    return *g_current;
}

Prompter *setPrompter(Prompter *p)
{
    Prompter *previous = g_current;
    g_current = p ? p : &g_silent;
    // The silent prompter is reported as nullptr, so passing the returned value back to
    // setPrompter restores the earlier state.
    return previous == &g_silent ? nullptr : previous;
}
