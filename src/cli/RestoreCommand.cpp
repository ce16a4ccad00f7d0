/*
 * Brings back save N of a declaration's history. --at must be a positive number and the file must
 * exist. The write lock is held while DeclarationHistory::restore does the work, and its error
 * text is passed through.
 */
#include "cli/RestoreCommand.h"

#include "app/DeclarationHistory.h"
#include "app/DeclarationLock.h"
#include "cli/CommandLock.h"
#include "cli/ExitCode.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

CommandSyntax RestoreCommand::syntax() const
{
    return {{QCommandLineOption(u"at"_s, QString(), u"N"_s)}, 1, 1};
}

int RestoreCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const QString file = arguments.positional().constFirst();
    // toInt gives 0 for a missing or non-numeric value, so those cases end as wrong use, as do
    // zero and negative numbers.
    const int id = arguments.value(u"at"_s).toInt();
    if (id <= 0)
        return wrongUse(err);
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        err << u"فايل %1 وجود ندارد"_s.arg(file) << Qt::endl;
        return ExitCode::Refused;
    }
    DeclarationLock lock(path);
    if (!lockForWriting(lock, path, err))
        return ExitCode::Locked;
    DeclarationHistory history(path);
    if (auto restored = history.restore(id); !restored) {
        err << restored.error() << Qt::endl;
        return ExitCode::Refused;
    }
    out << u"نسخه %1 اظهارنامه %2 بازگردانده شد."_s.arg(id).arg(QFileInfo(path).fileName()) << Qt::endl;
    return ExitCode::Done;
}
