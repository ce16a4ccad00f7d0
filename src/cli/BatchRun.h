#pragma once

#include "cli/CommandArguments.h"
#include "common/Expected.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

// check, print and send over several declarations: the files named, or every unsent declaration
// under a folder (--all FOLDER), each run as the command runs one, then a summary table
// (declaration, taxpayer, outcome, trace code) or its JSON (--json). The exit code is the worst
// of the declarations'.
namespace BatchRun {

struct Options {
    QStringList files;
    QString folder; // --all
    bool json = false;
    bool wrongUse = false; // files and a folder, or neither
    // More than one declaration, a folder or JSON asked for: the batch form of the command.
    bool batch() const { return files.size() > 1 || !folder.isEmpty() || json; }
};

// The options of a batch command's syntax besides its own: "--all FOLDER" and "--json".
QList<QCommandLineOption> options();
// The files, "--all FOLDER" and "--json" of the arguments read against a syntax with options().
Options of(const CommandArguments &arguments);

// Every declaration under folder (its taxpayer folders included) that has not been sent, in
// the order of their paths; fails when the folder cannot be read.
Expected<QStringList> unsentUnder(const QString &folder);

struct Texts {
    QString done; // the outcome of exit code 0, as the command means it
    QString refused; // of exit code 1
};

// Runs one declaration: its exit code; what it writes goes to the streams given.
using RunOne = std::function<int(const QString &file, QTextStream &out, QTextStream &err)>;

// Runs every declaration of the options (stopping after one whose exit code is in stopAfter:
// the rest are listed as not run), writes each one's messages to err under its name and the
// summary to out. Returns the worst exit code.
int run(const Options &options, const Texts &texts, const RunOne &runOne, const QList<int> &stopAfter, QTextStream &out,
    QTextStream &err);

} // namespace BatchRun
