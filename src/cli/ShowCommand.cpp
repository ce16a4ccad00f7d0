#include "cli/ShowCommand.h"

#include "cli/DeclarationJson.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

int ShowCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << u"کاربرد: kelvora-cli "_s << usage() << Qt::endl;
        return 2;
    }
    auto &client = TClientEncryptDecrypt::instance();
    const auto contents = client.ReadPacketFile(arguments[0]);
    if (!contents) {
        err << client.lastError() << Qt::endl;
        return 1;
    }
    out << QString::fromUtf8(QJsonDocument(DeclarationJson::contentsToJson(*contents)).toJson(QJsonDocument::Indented));
    return 0;
}
