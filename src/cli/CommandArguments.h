#pragma once

#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

// What a command takes: its options (with or without a value) and how many other arguments.
struct CommandSyntax {
    QList<QCommandLineOption> options;
    int minPositional = 0;
    int maxPositional = 0; // -1: no limit
};

// The arguments of one command as QCommandLineParser reads them against its syntax: options
// anywhere, "--name VALUE" or "--name=VALUE", and "--" before a file name that starts with "-".
class CommandArguments
{
public:
    // nullopt on wrong use: an unknown option, an option without its value or given twice, or
    // a number of other arguments outside the syntax's bounds.
    static std::optional<CommandArguments> parse(const CommandSyntax &syntax, const QStringList &arguments);

    // By any of the option's names ("o" or "output").
    bool isSet(const QString &option) const { return m_given.contains(option); }
    // The option's value; empty when it was not given or takes none.
    QString value(const QString &option) const { return m_given.value(option); }
    const QStringList &positional() const { return m_positional; }

private:
    QHash<QString, QString> m_given; // every name of every option given, to its value
    QStringList m_positional;
};
