#include "app/ui/EntryFormLauncher.h"

namespace {

std::function<void(QWidget *)> &opener()
{
    static std::function<void(QWidget *)> f;
    return f;
}

} // namespace

void setEntryFormOpener(std::function<void(QWidget *)> f)
{
    opener() = std::move(f);
}

void openEntryForm(QWidget *owner)
{
    if (opener()) {
        opener()(owner);
        return;
    }
    // The entry form joins here when it is built.
}
