#include "cli/PrintCommand.h"

#include "cli/BatchRun.h"
#include "cli/ExitCode.h"
#include "common/PrivateFiles.h"

#include "data/TdmTaxreturn.h"
#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"
#include "report/PrintSelection.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int PrintCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const BatchRun::Options batch = BatchRun::take(arguments, {u"-o"_s, u"--output"_s}, {});
    if (!batch.batch())
        return runOne(arguments, out, err);
    if (batch.wrongUse || batch.rest.size() != 2) {
        err << u"کاربرد: kelvora-cli "_s << PrintCommand().usage() << Qt::endl;
        return ExitCode::WrongUse;
    }
    const QString folder = batch.rest[1];
    if (!PrivateFiles::makeFolder(folder)) {
        err << u"پوشه %1 ساخته نشد."_s.arg(folder) << Qt::endl;
        return ExitCode::Refused;
    }
    return BatchRun::run(
        batch, {u"چاپ شد"_s, u"چاپ نشد"_s},
        [&folder](const QString &file, QTextStream &o, QTextStream &e) {
            const QString pdf = QDir(folder).filePath(QFileInfo(file).completeBaseName() + u".pdf"_s);
            return runOne({file, u"-o"_s, pdf}, o, e);
        },
        {}, out, err);
}

int PrintCommand::runOne(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    QString input, output;
    bool bad = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"-o"_s || arguments[i] == u"--output"_s) {
            if (i + 1 >= arguments.size() || !output.isEmpty())
                bad = true;
            else
                output = arguments[++i];
        } else if (input.isEmpty()) {
            input = arguments[i];
        } else {
            bad = true;
        }
    }
    if (bad || input.isEmpty() || output.isEmpty()) {
        err << u"کاربرد: kelvora-cli "_s << PrintCommand().usage() << Qt::endl;
        return ExitCode::WrongUse;
    }
    if (!QFileInfo(input).isFile()) {
        err << u"فايل %1 يافت نشد"_s.arg(input) << Qt::endl;
        return ExitCode::Refused;
    }

    const auto &client = TClientEncryptDecrypt::instance();
    TdmTaxreturn dm;
    if (!client.LoadDataSetFromFile(input, dm.qEstate)) {
        err << input << u": "_s << client.lastError() << Qt::endl;
        return ExitCode::Refused;
    }
    const QString ownerFile = PrintSelection::ownerFileFor(input);
    // Loading treats a missing file as a new, empty one; printed, that would be a declaration
    // without its properties beside totals that count them.
    if (!QFileInfo(ownerFile).isFile()) {
        err << PrintSelection::missingRowsFile(ownerFile) << Qt::endl;
        return ExitCode::Refused;
    }
    if (!client.LoadDataSetFromFile(ownerFile, dm.qOwnerInfo)) {
        err << ownerFile << u": "_s << client.lastError() << Qt::endl;
        return ExitCode::Refused;
    }
    dm.qEstate.first();
    const DeclarationSnapshot data = DeclarationSnapshot::take(dm);
    // As in the program, a declaration is printed only together with its own property rows.
    if (!PrintSelection::traceCodesAgree(data)) {
        err << u"کد رهگيري فايل املاک (%1) با کد رهگيري اظهارنامه يکسان نيست؛ اظهارنامه چاپ نشد"_s.arg(ownerFile)
            << Qt::endl;
        return ExitCode::Refused;
    }
    QString error;
    if (!DeclarationReport::printToPdf(data, output, &error)) {
        err << error << Qt::endl;
        return ExitCode::Refused;
    }
    return ExitCode::Done;
}
