// The declaration's files as one set: opening it, its lock, and saving under the check that
// the files are still the ones the form opened.
#include "entry/ui/TfrmEstate.h"

#include "app/DeclarationHistory.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"

#include <QTimer>

using namespace Qt::StringLiterals;

bool TfrmEstate::takeDeclarationLock()
{
    m_lock = std::make_unique<DeclarationLock>(m_session.paths().estateFile);
    return m_lock->tryLock();
}

Expected<> TfrmEstate::openDeclarationSet(TClientDataSet *estate, TClientDataSet *owner)
{
    m_set = std::make_unique<DeclarationSet>(m_session.paths().estateFile);
    // Datasets the main window loaded are not read again; the set still learns what is on disk.
    if (auto read = m_set->load(estate, owner); !read) {
        read = offerLastReadable(read.error());
        if (!read)
            return read;
    }
    if (!m_set->notice().isEmpty())
        MessageDlgRtl(m_set->notice(), u"توجه"_s, mtWarning, mbOK);
    return {};
}

Expected<> TfrmEstate::offerLastReadable(const QString &reason)
{
    const DeclarationHistory history(m_session.paths().estateFile);
    const auto entry = history.lastReadable();
    if (!entry || !m_lock || !m_lock->isLocked())
        return Failure {reason};
    const QString question = u"اطلاعات اظهارنامه از فايل خوانده نشد.\n%1\nآخرين نسخه خواناي آن (ذخيره شده در %2) "
                             u"بازگردانده شود؟"_s.arg(reason, entry->time.toString(u"yyyy-MM-dd HH:mm"_s));
    if (MessageDlgRtl(question, u"توجه"_s, mtConfirmation, mbYes | mbNo) != mrYes)
        return Failure {reason};
    DeclarationHistory restorer(m_session.paths().estateFile);
    if (auto restored = restorer.restore(entry->id); !restored) {
        MessageDlgRtl(restored.error(), u"خطا"_s, mtError, mbOK);
        return Failure {reason};
    }
    m_dm.qEstate.close();
    m_dm.qOwnerInfo.close();
    m_set = std::make_unique<DeclarationSet>(m_session.paths().estateFile);
    return m_set->load(&m_dm.qEstate, &m_dm.qOwnerInfo);
}

Expected<> TfrmEstate::saveSet(const TClientDataSet *header, const TClientDataSet *rows, const TClientDataSet *working)
{
    // A sent declaration stays as it was filed; a declaration another program holds, or whose
    // files could not be read, is not written over.
    if (isSent() || m_writeBlocked || m_lockRefused || !m_set)
        return {};
    if (m_set->changedOnDisk()) {
        refuseChangedFiles();
        return {};
    }
    return m_set->save(header, rows, working);
}

void TfrmEstate::refuseChangedFiles()
{
    m_writeBlocked = true;
    const QString text
        = u"فايل هاي اين اظهارنامه پس از باز شدن فرم به وسيله برنامه ديگري تغيير کرده است و تغييرات فرم "
          u"روي آنها ذخيره نمي شود.\nآيا اظهارنامه دوباره باز شود؟ (تغييرات ذخيره نشده فرم از بين مي رود)"_s;
    if (MessageDlgRtl(text, u"توجه"_s, mtWarning, mbYes | mbNo) != mrYes)
        return;
    m_reopenRequested = true;
    // Closed once the event that led to the save is over.
    QTimer::singleShot(0, this, [this] { reject(); });
}

WorkingFile::Store TfrmEstate::workingStore()
{
    const auto loadRows = [this](TClientDataSet &rows) -> Expected<> {
        if (m_set && m_set->loadPart(DeclarationSet::Rows, rows))
            return {};
        return Failure {u"رديف هاي املاک اظهارنامه خوانده نشد."_s};
    };
    return {loadRows, [this](const TClientDataSet &working) { return saveSet(nullptr, nullptr, &working); }};
}
