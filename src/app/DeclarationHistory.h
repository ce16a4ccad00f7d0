#pragma once

#include "app/DeclarationSet.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The earlier sets of one declaration, in "History/<declaration>/<id>/" beside its files. Each
// save links the set it replaces into a new entry (hard links: no copy of the bytes); the
// last saves and one save a day are kept (settings History/KeepSaves and History/KeepDays).
class DeclarationHistory
{
public:
    struct Entry {
        int id = 0;
        QDateTime time; // when that set was saved
        QString folder;
    };

    explicit DeclarationHistory(const QString &headerPath);

    static QString folderOf(const QString &headerPath);
    QString folder() const { return m_folder; }

    // Newest first.
    QList<Entry> entries() const;
    std::optional<Entry> entry(int id) const;
    DeclarationSet::Paths pathsOf(const Entry &entry) const;

    // Links the declaration's current files into a new entry; nothing to keep when the
    // declaration has no file yet. Fails when the entry cannot be made.
    Expected<> keepCurrent();
    // Removes the entries neither among the keepSaves newest nor the newest of one of the
    // last keepDays days.
    void prune(int keepSaves, int keepDays, const QDateTime &now = QDateTime::currentDateTime());

    // The newest entry whose three files can all be read (to offer in place of a damaged
    // declaration).
    std::optional<Entry> lastReadable() const;

    // Brings entry id back as a new save of the declaration (so the restore itself can be
    // undone). Refused when the declaration on disk is sent or the entry cannot be read. The
    // caller holds the declaration's lock.
    Expected<> restore(int id);

private:
    QString m_headerPath;
    DeclarationSet::Paths m_paths;
    QString m_folder;
};
