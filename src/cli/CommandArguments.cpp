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
    const QStringList given = parser.optionNames(); // as given: an option twice is there twice
    for (const QCommandLineOption &option : syntax.options) {
        qsizetype times = 0;
        for (const QString &each : option.names())
            times += given.count(each);
        if (times == 0)
            continue;
        // Given twice: which one was meant is not for the command to guess.
        if (times > 1)
            return std::nullopt;
        const QString value = option.valueName().isEmpty() ? QString() : parser.value(option.names().constFirst());
        for (const QString &each : option.names())
            parsed.m_given.insert(each, value);
    }
    parsed.m_positional = parser.positionalArguments();
    const auto count = parsed.m_positional.size();
    if (count < syntax.minPositional || (syntax.maxPositional >= 0 && count > syntax.maxPositional))
        return std::nullopt;
    return parsed;
}
