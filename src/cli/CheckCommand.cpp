#include "cli/CheckCommand.h"

#include "app/CompletenessCheck.h"
#include "app/DeclarationFiles.h"
#include "cli/BatchRun.h"
#include "cli/ExitCode.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

int CheckCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const BatchRun::Options batch = BatchRun::take(arguments, {}, {});
    if (!batch.batch())
        return runOne(arguments, out, err);
    if (batch.wrongUse || !batch.rest.isEmpty()) {
        err << u"کاربرد: kelvora-cli "_s << usage() << Qt::endl;
        return ExitCode::WrongUse;
    }
    return BatchRun::run(
        batch, {u"کامل"_s, u"ناقص يا ناخوانا"_s},
        [](const QString &file, QTextStream &o, QTextStream &e) { return runOne({file}, o, e); }, {}, out, err);
}

int CheckCommand::runOne(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << u"کاربرد: kelvora-cli "_s << CheckCommand().usage() << Qt::endl;
        return 2;
    }
    const QFileInfo main(arguments[0]);
    // A missing file would load as an empty dataset; say so instead of listing every item.
    if (!main.isFile()) {
        err << u"فايل اظهارنامه يافت نشد: "_s << arguments[0] << Qt::endl;
        return 1;
    }
    const QString rowsPath = DeclarationFiles::ownerFilePath(main.absolutePath(), main.fileName());
    if (!QFileInfo(rowsPath).isFile()) {
        err << u"فايل اطلاعات ملک/مستاجر اظهارنامه يافت نشد: "_s << rowsPath << Qt::endl;
        return 1;
    }

    TdmTaxreturn dm;
    auto &client = TClientEncryptDecrypt::instance();
    if (!client.LoadDataSetFromFile(main.filePath(), dm.qEstate)) {
        err << main.filePath() << u": "_s << client.lastError() << Qt::endl;
        return 1;
    }
    if (!client.LoadDataSetFromFile(rowsPath, dm.qOwnerInfo)) {
        err << rowsPath << u": "_s << client.lastError() << Qt::endl;
        return 1;
    }
    dm.qEstate.first();
    const CompletenessResult result = CompletenessCheck::procControl(dm.qEstate, dm.qOwnerInfo);
    for (const QString &line : result.lines)
        out << line << u'\n';
    out.flush();
    return result.complete() ? 0 : 1;
}
