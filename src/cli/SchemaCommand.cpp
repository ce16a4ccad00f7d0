#include "cli/SchemaCommand.h"

#include "cli/DeclarationJson.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

int SchemaCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const auto layout = arguments.size() == 1 ? DeclarationJson::layoutByName(arguments[0]) : std::nullopt;
    if (!layout) {
        err << u"کاربرد: kelvora-cli "_s << usage() << Qt::endl;
        return 2;
    }
    out << QString::fromUtf8(QJsonDocument(DeclarationJson::fieldsToJson(*layout)).toJson(QJsonDocument::Indented));
    return 0;
}
