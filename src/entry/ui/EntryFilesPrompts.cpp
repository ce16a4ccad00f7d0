/*
 * Runs the user dialogs around opening and saving a declaration's files. open() takes the lock and
 * reads the datasets the main window has not loaded. After a failed read it offers the last
 * readable set from the history, and the datasets end up open either way. When the read stays
 * failed, later writes are blocked. When another holder has the lock on an unsent declaration,
 * writes are refused. The other functions only ask or tell.
 */
#include "entry/ui/EntryFilesPrompts.h"

#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/EntrySession.h"

using namespace Qt::StringLiterals;

namespace EntryFilesPrompts {

namespace {

// The last readable set of the history, in place of files that cannot be read, if the user
// wants it.
Expected<> offerLastReadable(EntryFiles &files, const QString &reason)
{
    const auto entry = files.lastReadable();
    // Every way this fails returns the original read failure, not the reason restoring failed.
    if (!entry)
        return Failure {reason};
    if (!askRestore(reason, entry->time))
        return Failure {reason};
    if (auto restored = files.restore(*entry); !restored) {
        // The restore error is shown here, because the caller only reports the original reason.
        MessageDlgRtl(restored.error(), u"خطا"_s, mtError, mbOK);
        return Failure {reason};
    }
    return {};
}

void tellLoadFailure(EntryFiles &files, const QString &reason)
{
    // Saving over a file that could not be read would destroy what it still holds.
    files.blockWrites();
    QString text = u"اطلاعات اظهارنامه از فايل خوانده نشد. تغييرات اين اظهارنامه ذخيره نخواهد شد."_s;
    if (!reason.isEmpty())
        text += u"\n"_s + reason;
    MessageDlgRtl(text, u"خطا"_s, mtError, mbOK);
}

} // namespace

void open(EntrySession &session)
{
    EntryFiles &files = session.files();
    TClientDataSet &estate = session.dm().qEstate;
    TClientDataSet &owner = session.dm().qOwnerInfo;
    // The lock is taken before reading, and isLocked below tells whether it was obtained.
    files.takeLock();
    // Datasets the main window loaded are not read again; the set still learns what is on disk.
    auto loaded = files.open(estate.active() ? nullptr : &estate, owner.active() ? nullptr : &owner);
    if (!loaded)
        loaded = offerLastReadable(files, loaded.error());
    // The notice is shown only after a successful read or restore.
    if (loaded && !files.notice().isEmpty())
        MessageDlgRtl(files.notice(), u"توجه"_s, mtWarning, mbOK);
    // Datasets are opened even after a failure, so the form always has an open record. qEstate is
    // put into edit and qOwnerInfo is moved to its first row.
    if (!estate.active())
        estate.open();
    estate.edit();
    if (!owner.active())
        owner.open();
    owner.first();
    if (!loaded) {
        tellLoadFailure(files, loaded.error());
    } else if (!session.isSent() && !files.isLocked()) {
        files.refuseWrites();
        MessageDlgRtl(files.lockHolder() + u"\nتغييرات اين اظهارنامه ذخيره نخواهد شد."_s, u"خطا"_s, mtError, mbOK);
    }
}

bool askRestore(const QString &reason, const QDateTime &savedAt)
{
    const QString question = u"اطلاعات اظهارنامه از فايل خوانده نشد.\n%1\nآخرين نسخه خواناي آن (ذخيره شده در %2) "
                             u"بازگردانده شود؟"_s.arg(reason, savedAt.toString(u"yyyy-MM-dd HH:mm"_s));
    // Only the Yes button counts as consent; closing the dialog counts as No.
    return MessageDlgRtl(question, u"توجه"_s, mtConfirmation, mbYes | mbNo) == mrYes;
}

void tellSaveFailure(const QString &reason)
{
    QString text
        = u"ذخيره اطلاعات اظهارنامه در فايل انجام نشد! لطفا فضاي خالي ديسک و وجود پوشه اطلاعات را بررسي نماييد."_s;
    if (!reason.isEmpty())
        text += u"\n"_s + reason;
    MessageDlgRtl(text, u"خطا"_s, mtError, mbOK);
}

bool askReopen()
{
    const QString text
        = u"فايل هاي اين اظهارنامه پس از باز شدن فرم به وسيله برنامه ديگري تغيير کرده است و تغييرات فرم "
          u"روي آنها ذخيره نمي شود.\nآيا اظهارنامه دوباره باز شود؟ (تغييرات ذخيره نشده فرم از بين مي رود)"_s;
    return MessageDlgRtl(text, u"توجه"_s, mtWarning, mbYes | mbNo) == mrYes;
}

} // namespace EntryFilesPrompts
