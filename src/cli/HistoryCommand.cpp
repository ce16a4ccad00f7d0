/*
 * totalsOf reads the header and rows parts of one kept save and gathers the followed totals as
 * strings. run does this for every save, compares each save with the next older one in the list,
 * and prints one JSON entry per save. A save whose header cannot be read is marked unreadable and
 * gets no changes, nor does the save just newer than it.
 */
#include "cli/HistoryCommand.h"

#include "app/DeclarationHistory.h"
#include "cli/ExitCode.h"
#include "data/DeclarationLayouts.h"
#include "data/TClientDataSet.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

using namespace Qt::StringLiterals;

namespace {

// The declaration totals a user follows from save to save.
constexpr QStringView kTotals[]
    = {u"IRentPriceSum", u"ExemptSum", u"CExemption", u"CTaxableIncome", u"CTax", u"CPaidTax", u"CRemainingPayableTax"};

// The totals of a set, with its number of property rows; empty when it cannot be read.
QMap<QString, QString> totalsOf(const DeclarationSet::Paths &paths)
{
    QMap<QString, QString> totals;
    // A header that fails to read, is absent or does not load gives the empty map, which run takes
    // as unreadable.
    const auto header = DeclarationSet::readPart(paths.files[DeclarationSet::Header]);
    TClientDataSet estate(u"qEstate"_s, DeclarationLayouts::estateFields());
    if (!header || !*header || !estate.loadContents((*header)->fields, (*header)->records, (*header)->nextAutoInc))
        return totals;
    estate.first();
    for (QStringView field : kTotals) {
        // Totals the estate layout lacks are skipped rather than read as empty.
        if (estate.fieldIndex(field) >= 0)
            totals.insert(field.toString(), estate.asString(field));
    }
    const auto rows = DeclarationSet::readPart(paths.files[DeclarationSet::Rows]);
    // An unreadable or absent rows part counts as 0 rows and does not make the save unreadable.
    totals.insert(u"rows"_s, QString::number(rows && *rows ? (*rows)->records.size() : 0));
    return totals;
}

} // namespace

CommandSyntax HistoryCommand::syntax() const
{
    return {{}, 1, 1};
}

int HistoryCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const QString given = arguments.positional().constFirst();
    // DeclarationHistory is built from the absolute path; the path as given is what the error
    // shows.
    const QString file = QFileInfo(given).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        err << u"فايل %1 وجود ندارد"_s.arg(given) << Qt::endl;
        return ExitCode::Refused;
    }
    const DeclarationHistory history(file);
    const QList<DeclarationHistory::Entry> entries = history.entries();
    QList<QMap<QString, QString>> totals;
    for (const DeclarationHistory::Entry &e : entries)
        totals << totalsOf(history.pathsOf(e));

    QJsonArray list;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry {{u"id"_s, entries[i].id}, {u"time"_s, entries[i].time.toString(Qt::ISODate)}};
        if (totals[i].isEmpty())
            entry.insert(u"unreadable"_s, true);
        // Against the save before it: the oldest kept save has nothing to compare with.
        if (i + 1 < entries.size() && !totals[i].isEmpty() && !totals[i + 1].isEmpty()) {
            QJsonObject changes;
            for (auto it = totals[i].cbegin(); it != totals[i].cend(); ++it) {
                // QMap::value gives an empty string for a total the older save lacks, so it shows
                // as changed from empty; totals that only the older save has are not reported. For
                // example, ExemptSum 100 then 150 gives from "100" to "150".
                const QString before = totals[i + 1].value(it.key());
                if (before != it.value())
                    changes.insert(it.key(), QJsonObject {{u"from"_s, before}, {u"to"_s, it.value()}});
            }
            // Inserted even when empty, so an empty object means that nothing followed has
            // changed.
            entry.insert(u"changes"_s, changes);
        }
        list.append(entry);
    }
    out << QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    return ExitCode::Done;
}
