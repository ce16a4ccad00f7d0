#include "app/ui/EntryFormLauncher.h"

#include "entry/ui/TfrmEstate.h"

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
    // Made for one use and freed when it closes.
    TfrmEstate form(owner);
    form.exec();
}
