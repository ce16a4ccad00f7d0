#pragma once

#include <QDateTime>
#include <QString>

class EntrySession;

// What the entry form tells the user about the declaration's files.
namespace EntryFilesPrompts {

// Takes the declaration's lock and opens its files into the session's header and rows (those
// loaded already are kept), offering the last readable set in place of a damaged one. Files
// that cannot be read, or that another program holds, are shown and never written; the user
// is told so.
void open(EntrySession &session);

// The declaration's files could not be read (`reason`): true when the user wants its last
// readable set, saved at `savedAt`, brought back.
bool askRestore(const QString &reason, const QDateTime &savedAt);

// A save failed: the data is still in the form.
void tellSaveFailure(const QString &reason);

// Another program wrote the files after the form opened them: true when the user wants the
// declaration opened again.
bool askReopen();

} // namespace EntryFilesPrompts
