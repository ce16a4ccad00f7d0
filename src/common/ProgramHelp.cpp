/*
 * Builds each program's command-line texts from ProgramHelp data: the usage line, sections of
 * two-column entries, the version line and a one-line hint for a wrong call. handleStandardOptions
 * adds -h/--help and -v/--version to the parser and parses. It answers help, version and wrong use
 * itself with an exit code; otherwise the program goes on with the parsed parser.
 */
#include "common/ProgramHelp.h"

#include "cli/ExitCode.h"

using namespace Qt::StringLiterals;

namespace ProgramHelpText {

QString versionLine(const QString &program)
{
    return program + u' ' + QStringLiteral(KELVORA_VERSION_STRING);
}

QString wrongUseHint(const QString &program, const QString &problem)
{
    // The program name fills both %1 places. For example, ("prog", "Unknown option.") gives "prog:
    // Unknown option. Try 'prog --help'."
    return u"%1: %2 Try '%1 --help'."_s.arg(program, problem);
}

QString wrapped(const QString &text, qsizetype width)
{
    QStringList lines;
    QString line;
    // Fills lines greedily: runs of blanks collapse, and a word longer than width stands alone on
    // its line. Example with width 10: "aa bbb cccc dd" gives "aa bbb", because adding cccc would
    // make 6 + 1 + 4 = 11, then "cccc dd".
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : u" "_s) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(u'\n');
}

QString columns(const QList<HelpEntry> &entries)
{
    // The name column is as wide as the longest name, so every description starts in the same
    // column after two blanks, the padded name and two more blanks.
    qsizetype width = 0;
    for (const HelpEntry &e : entries)
        width = std::max(width, e.name.size());
    QString text;
    for (const HelpEntry &e : entries)
        text += u"  "_s + e.name.leftJustified(width) + u"  "_s + e.text + u'\n';
    return text;
}

HelpEntry optionEntry(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? u"-"_s : u"--"_s) + name;
    QString entry = names.join(u", "_s);
    if (!option.valueName().isEmpty())
        entry += u' ' + option.valueName();
    return {entry, option.description()};
}

HelpEntry configOption()
{
    return {u"--config FILE"_s, u"Use the settings file FILE (default ~/.config/kelvora/kelvora.conf)."_s};
}

QList<HelpEntry> standardOptions()
{
    return {{u"-h, --help"_s, u"Show this help and exit."_s}, {u"-v, --version"_s, u"Show the version and exit."_s}};
}

std::optional<int> handleStandardOptions(
    QCommandLineParser &parser, const QStringList &arguments, const ProgramHelp &help, Positional positional)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QCommandLineOption helpOption(QStringList {u"h"_s, u"help"_s});
    const QCommandLineOption versionOption(QStringList {u"v"_s, u"version"_s});
    // The options are added here, so the program's own options must already be on the parser, and
    // this should run once per parser before anything reads it.
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    // The order matters: a parse error is reported before help, help wins over version when both
    // are given, and stray positional arguments are checked last.
    if (!parser.parse(arguments)) {
        err << wrongUseHint(help.program, parser.errorText()) << Qt::endl;
        return ExitCode::WrongUse;
    }
    if (parser.isSet(helpOption)) {
        out << help.text() << Qt::flush;
        return ExitCode::Done;
    }
    if (parser.isSet(versionOption)) {
        out << versionLine(help.program) << Qt::endl;
        return ExitCode::Done;
    }
    if (positional == Positional::Refused && !parser.positionalArguments().isEmpty()) {
        const QString first = parser.positionalArguments().constFirst();
        err << wrongUseHint(help.program, u"Unexpected argument '%1'."_s.arg(first)) << Qt::endl;
        return ExitCode::WrongUse;
    }
    return std::nullopt;
}

} // namespace ProgramHelpText

QString ProgramHelp::usageLine() const
{
    return u"Usage: "_s + program + u' ' + synopsis;
}

QString ProgramHelp::text() const
{
    QString text = usageLine() + u"\n\n"_s + description + u"\n"_s;
    // A section with no entries is left out entirely, title included. The order is fixed: options,
    // commands, then exit codes.
    const auto section = [&text](const QString &title, const QList<HelpEntry> &entries) {
        if (!entries.isEmpty())
            text += u'\n' + title + u":\n"_s + ProgramHelpText::columns(entries);
    };
    section(u"Options"_s, options);
    section(u"Commands"_s, commands);
    section(u"Exit codes"_s, exitCodes);
    if (!closing.isEmpty())
        text += u'\n' + closing + u'\n';
    return text;
}
