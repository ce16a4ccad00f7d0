#include "app/ui/EntryFormLauncher.h"

#include "data/TdmTaxreturn.h"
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
    // Made for one use and freed when it closes; opened again on the files as they are now
    // when they changed under it and the user asked for that.
    for (;;) {
        TfrmEstate form(owner);
        form.exec();
        if (!form.reopenRequested())
            break;
        TdmTaxreturn::instance().qEstate.close();
        TdmTaxreturn::instance().qOwnerInfo.close();
    }
}
