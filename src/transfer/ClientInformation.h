#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>

// The client-information text sent, encrypted, with every declaration: a fixed template of
// NAME=<NAME>; pairs whose placeholders are replaced by values in single quotes.
class ClientInformation
{
public:
    // The placeholder names in the order in which they are filled.
    static const QStringList &placeholderOrder();
    // The template with its placeholders.
    static QString templateText();

    // Fills the template. values: placeholder name -> value (missing names give ''). Each
    // placeholder of the template is replaced once, by its value in single quotes with every
    // quote inside doubled; "<DOMAINNAME>" wherever it stands. Placeholders are found in the
    // template only, so a value that happens to read like a placeholder is left alone.
    static QString fill(const QMap<QString, QString> &values);

    // Reads a filled text back into its name/value pairs (the training service). nullopt
    // when the text is not a sequence of NAME='value'; pairs.
    static std::optional<QList<QPair<QString, QString>>> parse(const QString &text, QString *error);
};
