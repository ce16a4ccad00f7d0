#include "cli/CheckCommand.h"

#include "app/CompletenessCheck.h"
#include "app/DeclarationFiles.h"
#include "cli/BatchRun.h"
#include "cli/ExitCode.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Each line with the place the entry form opens for it; a line of the declaration record has
// no row, a line that names no field has none.
QJsonDocument checkJson(const CompletenessResult &result)
{
    QJsonArray lines;
    for (const CheckLine &line : result.items) {
        const CheckLocation &where = line.where;
        QJsonObject row;
        if (where.inRow()) {
            row = {{u"number"_s, where.rowNumber}, {u"id"_s, where.rowId.toLongLong()},
                {u"postalCode"_s, where.postalCode}};
        }
        lines.append(QJsonObject {{u"number"_s, line.number}, {u"text"_s, line.text},
            {u"page"_s, where.page.isEmpty() ? QJsonValue() : QJsonValue(where.page)},
            {u"field"_s, where.field.isEmpty() ? QJsonValue() : QJsonValue(where.field)},
            {u"row"_s, where.inRow() ? QJsonValue(row) : QJsonValue()}});
    }
    return QJsonDocument(QJsonObject {{u"complete"_s, result.complete()}, {u"lines"_s, lines}});
}

} // namespace

CommandSyntax CheckCommand::syntax() const
{
    return {BatchRun::options(), 0, -1};
}

int CheckCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    // One file: its lines, with --json each with its place on the form. Several, or a folder:
    // a summary, with --json as JSON.
    const BatchRun::Options batch = BatchRun::of(arguments);
    if (batch.wrongUse)
        return wrongUse(err);
    if (batch.files.size() == 1)
        return runOne(batch.files.constFirst(), batch.json, out, err);
    return BatchRun::run(
        batch, {u"کامل"_s, u"ناقص يا ناخوانا"_s},
        [](const QString &file, QTextStream &o, QTextStream &e) { return runOne(file, false, o, e); }, {}, out, err);
}

int CheckCommand::runOne(const QString &file, bool json, QTextStream &out, QTextStream &err)
{
    const QFileInfo main(file);
    // A missing file would load as an empty dataset; say so instead of listing every item.
    if (!main.isFile()) {
        err << u"فايل اظهارنامه يافت نشد: "_s << file << Qt::endl;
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
    if (json) {
        out << QString::fromUtf8(checkJson(result).toJson(QJsonDocument::Indented));
    } else {
        for (const QString &line : result.lines)
            out << line << u'\n';
    }
    out.flush();
    return result.complete() ? ExitCode::Done : ExitCode::Refused;
}
