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

int ListCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString folder;
    QString postal;
    bool havePostal = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"--postal"_s && i + 1 < arguments.size()) {
            postal = arguments[++i];
            havePostal = true;
        } else if (a.startsWith(u"--postal="_s)) {
            postal = a.mid(9);
            havePostal = true;
        } else if (folder.isEmpty() && !a.startsWith(u"--"_s)) {
            folder = a;
        } else {
            folder.clear();
            break;
        }
    }
    if (folder.isEmpty() || !havePostal) {
        err << u"کاربرد: kelvora-cli "_s << usage() << Qt::endl;
        return 2;
    }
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
    out << QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented));
    // The rows that could be read are listed, but a script must not take the list as complete.
    return result.unreadable.isEmpty() ? ExitCode::Done : ExitCode::Refused;
}
