/*
 * run reads the JSON file and checks it through DeclarationJson::contentsFromJson and
 * DataPacket::write. It works out from the output's file name which part of a declaration set is
 * meant and the header path the set is known by. Only then does it take that declaration's lock
 * and save the part, so input refused by any check reaches neither the lock nor savePart.
 */
#include "cli/ImportCommand.h"

#include "app/DeclarationFiles.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "cli/CommandLock.h"
#include "cli/DeclarationJson.h"
#include "cli/ExitCode.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

CommandSyntax ImportCommand::syntax() const
{
    return {{QCommandLineOption({u"o"_s, u"output"_s}, QString(), u"FILE"_s)}, 1, 1};
}

int ImportCommand::run(const CommandArguments &arguments, QTextStream &, QTextStream &err)
{
    const QString input = arguments.positional().constFirst();
    const QString output = arguments.value(u"output"_s);
    // -o is required: without it no part can be named, and the command exits with the wrong-use
    // code.
    if (output.isEmpty())
        return wrongUse(err);
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        err << u"فايل %1 خوانده نشد"_s.arg(input) << Qt::endl;
        return 1;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QString expected = u"فايل بايد يک شيء JSON با «fields» و «records» باشد"_s;
    if (parseError.error != QJsonParseError::NoError) {
        err << u"فايل %1 JSON معتبر نيست (%2). %3"_s.arg(input, parseError.errorString(), expected) << Qt::endl;
        return 1;
    }
    if (!doc.isObject()) {
        err << u"فايل %1 يک آرايه يا مقدار تنهاست. %2"_s.arg(input, expected) << Qt::endl;
        return 1;
    }
    auto contents = DeclarationJson::contentsFromJson(doc.object());
    if (!contents) {
        err << contents.error() << Qt::endl;
        return 1;
    }
    // The file written is one part of a declaration's set: the declaration itself, or its
    // rows ("MK") or working copy ("TM") beside it.
    const QFileInfo target(output);
    QString name = target.fileName();
    DeclarationSet::Part part = DeclarationSet::Header;
    // Prefixes match regardless of case, so MK11234.TST or mk11234.tst is the rows part of
    // 11234.TST in the same folder; mid(2) below drops that two-letter prefix.
    if (name.startsWith(QStringView(DeclarationFiles::kOwnerPrefix), Qt::CaseInsensitive))
        part = DeclarationSet::Rows;
    else if (name.startsWith(QStringView(DeclarationFiles::kTempPrefix), Qt::CaseInsensitive))
        part = DeclarationSet::Working;
    if (part != DeclarationSet::Header)
        name = name.mid(2);
    const QString headerPath = target.absoluteDir().filePath(name);
    if (QString error; !DataPacket::write(contents->fields, contents->records, contents->nextAutoInc, &error)) {
        err << error << Qt::endl;
        return ExitCode::Refused;
    }
    // The lock is taken on the header path, so every part of one set shares one lock.
    DeclarationLock lock(headerPath);
    if (!lockForWriting(lock, headerPath, err))
        return ExitCode::Locked;
    DeclarationSet set(headerPath);
    if (auto saved = set.savePart(part, std::move(*contents)); !saved) {
        err << saved.error() << Qt::endl;
        return ExitCode::Refused;
    }
    return 0;
}
