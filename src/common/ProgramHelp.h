#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QTextStream>

#include <optional>

// What a program's --help says, kept as data so that every program lays it out alike and the
// manual-page test can hold the manuals against it.
struct HelpEntry {
    QString name; // "--config FILE", a command's name, an exit code
    QString text;
};

struct ProgramHelp {
    QString program; // "kelvora-cli"
    QString synopsis; // what follows the program's name on the usage line
    QString description;
    QList<HelpEntry> options;
    QList<HelpEntry> commands;
    QList<HelpEntry> exitCodes;
    QString closing; // a last line, e.g. where a command's own help is

    QString text() const;
    QString usageLine() const;
};

namespace ProgramHelpText {

// "kelvora-cli 1.0.0.1", the one version of the build.
QString versionLine(const QString &program);

// The one line that tells a wrong call what went wrong and where the help is.
QString wrongUseHint(const QString &program, const QString &problem);

// The text broken into lines of at most width characters, between words.
QString wrapped(const QString &text, qsizetype width = 79);

// A two-column block, the names padded to one width.
QString columns(const QList<HelpEntry> &entries);

// An option as the help lists it: "-p, --port N" and its description.
HelpEntry optionEntry(const QCommandLineOption &option);

// --config FILE, which the window program and kelvora-cli take (Settings::takeConfigOption).
HelpEntry configOption();

// The options every program has: -h/--help and -v/--version.
QList<HelpEntry> standardOptions();

enum class Positional { Refused, Allowed };

// Parses arguments (the program's name first) with the help and version options added.
// Returns the exit code when the call is answered here (help, version, wrong use) and nothing
// when the program should go on.
std::optional<int> handleStandardOptions(
    QCommandLineParser &parser, const QStringList &arguments, const ProgramHelp &help, Positional positional);

} // namespace ProgramHelpText
