/*
 * run checks --postal and the folder, has DeclarationListing build the rows for that postal code,
 * names each unreadable file on err, and prints the rows as an indented JSON array.
 */
#include "cli/ListCommand.h"

#include "app/DeclarationListing.h"
#include "cli/ExitCode.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

CommandSyntax ListCommand::syntax() const
{
    return {{QCommandLineOption(u"postal"_s, QString(), u"CODE"_s)}, 1, 1};
}

int ListCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const QString folder = arguments.positional().constFirst();
    // An empty code lists the declarations that have none.
    if (!arguments.isSet(u"postal"_s))
        return wrongUse(err);
    // The value is trimmed before listing, so a code of only spaces lists the declarations that
    // have none.
    const QString postal = arguments.value(u"postal"_s);
    if (!QFileInfo(folder).isDir()) {
        err << u"پوشه %1 وجود ندارد"_s.arg(folder) << Qt::endl;
        return 1;
    }

    TdmTaxreturn dm;
    DeclarationListing listing(dm, TClientEncryptDecrypt::instance());
    const DeclarationListingResult result = listing.ListDeclarations(QDir(folder).path(), postal.trimmed(), false);
    for (const QString &name : result.unreadable)
        err << u"فايل %1 خوانده نشد و در فهرست نيامد"_s.arg(name) << Qt::endl;

    QJsonArray rows;
    for (const DeclarationRow &r : result.rows) {
        rows.append(QJsonObject {
            {u"row"_s, r.row},
            {u"name"_s, r.name},
            {u"code"_s, r.code},
            {u"directorate"_s, r.directorate},
            {u"status"_s, r.status},
            {u"traceCode"_s, r.traceCode},
            {u"kind"_s, r.kind},
            {u"year"_s, r.year},
            {u"file"_s, r.path},
        });
    }
    // The array is printed even when some files were unreadable, and is empty when no declaration
    // matched.
    out << QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented));
    // The rows that could be read are listed, but a script must not take the list as complete.
    return result.unreadable.isEmpty() ? ExitCode::Done : ExitCode::Refused;
}
