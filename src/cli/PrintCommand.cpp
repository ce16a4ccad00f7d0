/*
 * Prints declarations to PDF. run reads the batch options and the required -o. A single file goes
 * straight to runOne. Several files first get the output folder made, and then BatchRun calls
 * runOne once per file with a PDF path inside that folder. runOne loads the main file and the
 * property-rows file beside it into one TdmTaxreturn through the shared TClientEncryptDecrypt
 * instance. It takes a snapshot, requires the two trace codes to agree and then writes the PDF.
 * Every failure is reported on err and ends with ExitCode::Refused.
 */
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

CommandSyntax PrintCommand::syntax() const
{
    // Starts from BatchRun's options with no fixed count of positional files and adds -o/--output.
    CommandSyntax syntax {BatchRun::options(), 0, -1};
    syntax.options.append(QCommandLineOption({u"o"_s, u"output"_s}, QString(), u"FILE"_s));
    return syntax;
}

int PrintCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const BatchRun::Options batch = BatchRun::of(arguments);
    // A PDF, or with several declarations the folder of their PDFs.
    const QString output = arguments.value(u"output"_s);
    // -o is required in every form: a PDF path for one file, a folder for several.
    if (batch.wrongUse || output.isEmpty())
        return wrongUse(err);
    if (!batch.batch())
        return runOne(batch.files.constFirst(), output, err);
    // In batch form the output names a folder, which must exist or be creatable before any file is
    // printed.
    const QString &folder = output;
    if (!PrivateFiles::makeFolder(folder)) {
        err << u"پوشه %1 ساخته نشد."_s.arg(folder) << Qt::endl;
        return ExitCode::Refused;
    }
    // The two strings are the outcome labels of the summary table. The empty list names no exit
    // code that stops the round, so every file is tried.
    return BatchRun::run(
        batch, {u"چاپ شد"_s, u"چاپ نشد"_s},
        [&folder](const QString &file, QTextStream &, QTextStream &e) {
            // Each PDF is named after its declaration file without the last suffix. For example,
            // "in/11234.TST" becomes "FOLDER/11234.pdf", and "a.b.TST" becomes "a.b.pdf".
            const QString pdf = QDir(folder).filePath(QFileInfo(file).completeBaseName() + u".pdf"_s);
            return runOne(file, pdf, e);
        },
        {}, out, err);
}

int PrintCommand::runOne(const QString &input, const QString &output, QTextStream &err)
{
    if (!QFileInfo(input).isFile()) {
        err << u"فايل %1 يافت نشد"_s.arg(input) << Qt::endl;
        return ExitCode::Refused;
    }

    // The same decrypting loader reads both files, and its lastError describes the most recent
    // failed load.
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
    // The snapshot is taken from the first declaration record, so the cursor is moved there after
    // both loads.
    dm.qEstate.first();
    const DeclarationSnapshot data = DeclarationSnapshot::take(dm);
    // As in the program, a declaration is printed only together with its own property rows.
    if (!PrintSelection::traceCodesAgree(data)) {
        err << u"کد رهگيري فايل املاک (%1) با کد رهگيري اظهارنامه يکسان نيست؛ اظهارنامه چاپ نشد"_s.arg(ownerFile)
            << Qt::endl;
        return ExitCode::Refused;
    }
    QString error;
    // printToPdf fills error when it fails, and that text is passed through unchanged.
    if (!DeclarationReport::printToPdf(data, output, &error)) {
        err << error << Qt::endl;
        return ExitCode::Refused;
    }
    return ExitCode::Done;
}
