#include "cli/RestoreCommand.h"

#include "app/DeclarationHistory.h"
#include "app/DeclarationLock.h"
#include "cli/CommandLock.h"
#include "cli/ExitCode.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

int RestoreCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString file;
    int id = 0;
    bool wrongUse = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--at"_s && i + 1 < arguments.size() && id == 0)
            id = arguments[++i].toInt();
        else if (!arguments[i].startsWith(u"--"_s) && file.isEmpty())
            file = arguments[i];
        else
            wrongUse = true;
    }
    if (wrongUse || file.isEmpty() || id <= 0) {
        err << u"کاربرد: kelvora-cli "_s << usage() << Qt::endl;
        return ExitCode::WrongUse;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        err << u"فايل %1 وجود ندارد"_s.arg(file) << Qt::endl;
        return ExitCode::Refused;
    }
    DeclarationLock lock(path);
    if (!lockForWriting(lock, path, err))
        return ExitCode::Locked;
    DeclarationHistory history(path);
    QString error;
    if (!history.restore(id, &error)) {
        err << error << Qt::endl;
        return ExitCode::Refused;
    }
    out << u"نسخه %1 اظهارنامه %2 بازگردانده شد."_s.arg(id).arg(QFileInfo(path).fileName()) << Qt::endl;
    return ExitCode::Done;
}
