/*
 * Prints one layout's field definitions as indented JSON; a layout name that layoutByName does not
 * know is wrong use.
 */
#include "cli/SchemaCommand.h"

#include "cli/DeclarationJson.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

CommandSyntax SchemaCommand::syntax() const
{
    // Exactly one positional argument: the layout name.
    return {{}, 1, 1};
}

int SchemaCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const auto layout = DeclarationJson::layoutByName(arguments.positional().constFirst());
    if (!layout)
        return wrongUse(err);
    out << QString::fromUtf8(QJsonDocument(DeclarationJson::fieldsToJson(*layout)).toJson(QJsonDocument::Indented));
    return 0;
}
