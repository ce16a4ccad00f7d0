#include "cli/CommandArguments.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

std::optional<CommandArguments> CommandArguments::parse(const CommandSyntax &syntax, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption &option : syntax.options)
        parser.addOption(option);
    // The parser reads the first argument as the program's name.
    if (!parser.parse(QStringList {u"kelvora-cli"_s} + arguments))
        return std::nullopt;

    CommandArguments parsed;
    for (const QCommandLineOption &option : syntax.options) {
        const QString &name = option.names().constFirst();
        if (!parser.isSet(name))
            continue;
        const bool takesValue = !option.valueName().isEmpty();
        const QStringList values = parser.values(name);
        // Given twice: which one was meant is not for the command to guess.
        if (takesValue && values.size() != 1)
            return std::nullopt;
        for (const QString &each : option.names())
            parsed.m_given.insert(each, takesValue ? values.constFirst() : QString());
    }
    parsed.m_positional = parser.positionalArguments();
    const auto count = parsed.m_positional.size();
    if (count < syntax.minPositional || (syntax.maxPositional >= 0 && count > syntax.maxPositional))
        return std::nullopt;
    return parsed;
}
