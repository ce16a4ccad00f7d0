/*
 * Wraps the open declaration's lock, its file set and its history for one session: takeLock and
 * open come first, and every later save, including both working-copy calls, goes through write.
 * write does nothing, and reports no failure, when the declaration was sent, writes are blocked or
 * refused, or no set was opened. A set found changed on disk sets m_writeBlocked, which stays set
 * and stops all later writes. note turns each outcome into lastSaveFailed and emits at most one
 * saveFailed per run of failures.
 */
#include "entry/EntryFiles.h"

#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/Table3Chain.h"

using namespace Qt::StringLiterals;

EntryFiles::EntryFiles(EntrySession &session)
    : m_session(session)
{
}

EntryFiles::~EntryFiles() = default;

bool EntryFiles::takeLock()
{
    // Each call makes a new lock in place of any earlier one; isLocked, lockHolder and unlock then
    // act on this one.
    m_lock = std::make_unique<DeclarationLock>(m_session.paths().estateFile);
    return m_lock->tryLock();
}

bool EntryFiles::isLocked() const
{
    return m_lock && m_lock->isLocked();
}

QString EntryFiles::lockHolder() const
{
    return m_lock ? m_lock->holderText() : QString();
}

void EntryFiles::unlock()
{
    if (m_lock)
        m_lock->unlock();
}

Expected<> EntryFiles::open(TClientDataSet *header, TClientDataSet *rows)
{
    // Each open makes a fresh DeclarationSet, so notice and the changed-on-disk check refer to the
    // latest load.
    m_set = std::make_unique<DeclarationSet>(m_session.paths().estateFile);
    return m_set->load(header, rows);
}

QString EntryFiles::notice() const
{
    return m_set ? m_set->notice() : QString();
}

std::optional<DeclarationHistory::Entry> EntryFiles::lastReadable() const
{
    // Restoring writes the files, so a set is offered only while this program holds the lock.
    if (!isLocked())
        return std::nullopt;
    return DeclarationHistory(m_session.paths().estateFile).lastReadable();
}

Expected<> EntryFiles::restore(const DeclarationHistory::Entry &entry)
{
    DeclarationHistory history(m_session.paths().estateFile);
    // A failed restore returns the history's error as it is, and the datasets stay open.
    if (auto restored = history.restore(entry.id); !restored)
        return restored;
    TdmTaxreturn &dm = m_session.dm();
    // Both are closed first so that open can load the restored set into them.
    dm.qEstate.close();
    dm.qOwnerInfo.close();
    return open(&dm.qEstate, &dm.qOwnerInfo);
}

Expected<> EntryFiles::write(const TClientDataSet *header, const TClientDataSet *rows, const TClientDataSet *working)
{
    // A sent declaration stays as it was filed.
    if (m_session.isSent() || m_writeBlocked || m_lockRefused || !m_set)
        return {};
    // Once this check fails, m_writeBlocked stops every later write here and in both working-copy
    // calls, so the signal fires only for the first write that finds the change.
    if (m_set->changedOnDisk()) {
        m_writeBlocked = true;
        Q_EMIT changedOnDisk();
        return {};
    }
    return m_set->save(header, rows, working);
}

void EntryFiles::note(const Expected<> &saved)
{
    // A write that was not allowed returns an empty success, so it counts as a save that did not
    // fail and ends a run of failures.
    m_lastSaveFailed = !saved;
    if (saved) {
        m_failureTold = false;
        return;
    }
    // The data stays in memory and saving is tried again at every page and row change: one
    // message per run of failures.
    if (m_failureTold)
        return;
    m_failureTold = true;
    Q_EMIT saveFailed(saved.error());
}

void EntryFiles::reloadWorkingCopy()
{
    if (m_writeBlocked)
        return;
    // The dirty mark is cleared whether or not loading succeeded; the outcome goes only to note.
    const auto saved = WorkingFile::ProcLoadTemp(m_session.dm(), workingStore());
    m_session.chain().clearWorkingCopyDirty();
    note(saved);
}

void EntryFiles::saveWorkingCopy()
{
    if (m_writeBlocked)
        return;
    const auto saved = WorkingFile::procSaveTempFile(m_session.dm(), workingStore());
    m_session.chain().clearWorkingCopyDirty();
    note(saved);
}

WorkingFile::Store EntryFiles::workingStore()
{
    // The rows come back from the set's rows part; with no opened set, or when that part cannot be
    // read, a failure with a fixed message is returned.
    const auto loadRows = [this](TClientDataSet &rows) -> Expected<> {
        if (m_set && m_set->loadPart(DeclarationSet::Rows, rows))
            return {};
        return Failure {u"رديف هاي املاک اظهارنامه خوانده نشد."_s};
    };
    // The working copy is written with no header or rows, so it obeys the same blocks and the
    // changed-on-disk check as any other save.
    return {loadRows, [this](const TClientDataSet &working) { return write(nullptr, nullptr, &working); }};
}
