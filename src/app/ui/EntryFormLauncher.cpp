#include "app/ui/EntryFormLauncher.h"

#include "app/CompletenessCheck.h"

#include "common/Un_Global.h"
#include "data/TdmTaxreturn.h"
#include "entry/ui/TfrmEstate.h"

#include <QTimer>

namespace {

EntryFormOpener &opener()
{
    static EntryFormOpener f;
    return f;
}

} // namespace

void setEntryFormOpener(EntryFormOpener f)
{
    opener() = std::move(f);
}

EntryHandBack openEntryForm(QWidget *owner, const DeclarationPaths &paths, const CheckLocation *where)
{
    if (opener())
        return opener()(owner, paths);
    Un_Global::CurrentEstateFile = paths.estateFile;
    Un_Global::CurrentOwnerFile = paths.ownerFile;
    Un_Global::CurrentTempFile = paths.tempFile;
    Un_Global::EditedTaxPayerName.clear();
    Un_Global::EditedEdareKolName.clear();
    Un_Global::EditedDeclarationType.clear();
    // Made for one use and freed when it closes; opened again on the files as they are now
    // when they changed under it and the user asked for that.
    for (;;) {
        TfrmEstate form(owner);
        if (where) {
            // Once the form is on the screen, so the field can take the focus.
            const CheckLocation target = *where;
            QTimer::singleShot(0, &form, [&form, target] { form.goToCheckLine(target); });
            where = nullptr;
        }
        form.exec();
        if (!form.reopenRequested())
            break;
        TdmTaxreturn::instance().qEstate.close();
        TdmTaxreturn::instance().qOwnerInfo.close();
    }
    return {Un_Global::EditedTaxPayerName, Un_Global::EditedEdareKolName, Un_Global::EditedDeclarationType};
}
