#include "app/ui/EntryFormLauncher.h"

#include "app/CompletenessCheck.h"
#include "entry/ui/DeclarationCheckPanel.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/ui/TfrmEstate.h"
#include "transfer/TClientEncryptDecrypt.h"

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
    EntryHandBack handedBack;
    // Made for one use and freed when it closes; opened again on the files as they are now
    // when they changed under it and the user asked for that.
    for (;;) {
        EntrySession session(TdmTaxreturn::instance(), TClientEncryptDecrypt::instance(), paths);
        TfrmEstate form(session, owner);
        if (where) {
            // Once the form is on the screen, so the field can take the focus.
            const CheckLocation target = *where;
            QTimer::singleShot(0, &form, [&form, target] { form.checkPanel().goToLine(target); });
            where = nullptr;
        }
        form.exec();
        // A form opened again hands back only what it changed itself.
        const EntryHandBack &back = session.handBack();
        for (auto [text, from] : {std::pair {&handedBack.taxPayerName, &back.taxPayerName},
                 std::pair {&handedBack.directorateName, &back.directorateName},
                 std::pair {&handedBack.declarationType, &back.declarationType}}) {
            if (!from->isEmpty())
                *text = *from;
        }
        if (!form.reopenRequested())
            break;
        TdmTaxreturn::instance().qEstate.close();
        TdmTaxreturn::instance().qOwnerInfo.close();
    }
    return handedBack;
}
