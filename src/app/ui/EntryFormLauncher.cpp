#include "app/ui/EntryFormLauncher.h"

#include "app/CompletenessCheck.h"

#include "common/Un_Global.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/ui/TfrmEstate.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QTimer>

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

void openEntryForm(QWidget *owner, const CheckLocation *where)
{
    if (opener()) {
        opener()(owner);
        return;
    }
    // Made for one use and freed when it closes; opened again on the files as they are now
    // when they changed under it and the user asked for that.
    for (;;) {
        EntrySession session(TdmTaxreturn::instance(), TClientEncryptDecrypt::instance(),
            DeclarationPaths::of(Un_Global::CurrentEstateFile));
        TfrmEstate form(session, owner);
        if (where) {
            // Once the form is on the screen, so the field can take the focus.
            const CheckLocation target = *where;
            QTimer::singleShot(0, &form, [&form, target] { form.goToCheckLine(target); });
            where = nullptr;
        }
        form.exec();
        const EntryHandBack &back = session.handBack();
        Un_Global::EditedTaxPayerName = back.taxPayerName;
        Un_Global::EditedEdareKolName = back.directorateName;
        Un_Global::EditedDeclarationType = back.declarationType;
        if (!form.reopenRequested())
            break;
        TdmTaxreturn::instance().qEstate.close();
        TdmTaxreturn::instance().qOwnerInfo.close();
    }
}
