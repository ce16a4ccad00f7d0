/*
 * Decrypts the one file given and prints its contents as indented JSON built by DeclarationJson,
 * using the shared client instance.
 */
#include "cli/ShowCommand.h"

#include "cli/DeclarationJson.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

CommandSyntax ShowCommand::syntax() const
{
    return {{}, 1, 1};
}

int ShowCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    auto &client = TClientEncryptDecrypt::instance();
    const auto contents = client.ReadPacketFile(arguments.positional().constFirst());
    // A failed read prints the client's last error and exits 1, leaving the output stream empty.
    if (!contents) {
        err << client.lastError() << Qt::endl;
        return 1;
    }
    out << QString::fromUtf8(QJsonDocument(DeclarationJson::contentsToJson(*contents)).toJson(QJsonDocument::Indented));
    return 0;
}
