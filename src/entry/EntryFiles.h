#pragma once

#include "app/DeclarationHistory.h"
#include "common/Expected.h"
#include "entry/WorkingFile.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class DeclarationLock;
class DeclarationSet;
class EntrySession;
class TClientDataSet;

// The open declaration's files as the entry form reads and writes them: one set under the
// declaration's lock. Nothing is written over a sent declaration, over files another program
// holds or that could not be read, or over files changed on disk since they were opened.
// Saves the form makes are noted: a run of failed saves is told once (saveFailed), and the
// close asks about a failed last save.
class EntryFiles : public QObject
{
    Q_OBJECT

public:
    explicit EntryFiles(EntrySession &session);
    ~EntryFiles() override;

    // ---- Opening ------------------------------------------------------------------------
    // False when another program holds the declaration.
    bool takeLock();
    bool isLocked() const;
    // Who holds the lock, for the user.
    QString lockHolder() const;
    void unlock();
    // Opens the set into the datasets given (null: loaded already; the set still learns what
    // is on disk).
    Expected<> open(TClientDataSet *header, TClientDataSet *rows);
    // Not empty when the files were a mix and the last complete set was opened instead.
    QString notice() const;
    // The newest readable set of the history, to offer in place of files that cannot be read
    // (only while the lock is held: restoring writes).
    std::optional<DeclarationHistory::Entry> lastReadable() const;
    // Restores that set and opens it into the session's header and rows.
    Expected<> restore(const DeclarationHistory::Entry &entry);

    // ---- Writing ------------------------------------------------------------------------
    // The files could not be read or were changed by another program: nothing is written.
    bool writesBlocked() const { return m_writeBlocked; }
    void blockWrites() { m_writeBlocked = true; }
    // Another program holds the declaration: the form shows it, and writes nothing.
    void refuseWrites() { m_lockRefused = true; }
    // Writes the given datasets (null: unchanged) as one set; nothing, and no failure, where
    // writing is not allowed. Files changed on disk block writing and say so (changedOnDisk).
    Expected<> write(const TClientDataSet *header, const TClientDataSet *rows, const TClientDataSet *working);
    // Notes a save's outcome: the first failure of a run is told.
    void note(const Expected<> &saved);
    void save(const TClientDataSet *header, const TClientDataSet *rows, const TClientDataSet *working)
    {
        note(write(header, rows, working));
    }
    bool lastSaveFailed() const { return m_lastSaveFailed; }
    void clearLastSaveFailed() { m_lastSaveFailed = false; }

    // The working copy of the rows, rebuilt from the rows file and written; and the current
    // row mirrored into it and written.
    void reloadWorkingCopy();
    void saveWorkingCopy();
    WorkingFile::Store workingStore();

Q_SIGNALS:
    // The files were written by another program since the form opened them.
    void changedOnDisk();
    // A save failed after one that did not (reason may be empty).
    void saveFailed(const QString &reason);

private:
    EntrySession &m_session;
    std::unique_ptr<DeclarationSet> m_set;
    std::unique_ptr<DeclarationLock> m_lock;
    bool m_writeBlocked = false;
    bool m_lockRefused = false;
    bool m_lastSaveFailed = false;
    bool m_failureTold = false;
};
