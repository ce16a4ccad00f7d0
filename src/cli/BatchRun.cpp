/*
 * Runs several declarations through one per-file callback and summarizes them. run takes the files
 * named or the unsent ones unsentUnder finds, calls runOne on each into private string buffers,
 * and copies any text they got to err under a "== file" header. declared then rereads the file for
 * its taxpayer and trace code, and severity keeps the worst exit code seen. Once a code in
 * stopAfter comes back, the remaining files are only listed as not run, and the rows end as a
 * table or JSON on out.
 */
#include "cli/BatchRun.h"

#include "app/DeclarationFiles.h"
#include "cli/ExitCode.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// One row of the summary; exitCode stays empty only for files skipped after a stop, and JSON shows
// that as null.
struct Item {
    QString file;
    QString taxpayer;
    QString outcome;
    QString traceCode;
    std::optional<int> exitCode; // none: not run
};

// readable stays false when the file cannot be loaded or holds no record; taxpayer and traceCode
// are then empty.
struct Declared {
    QString taxpayer;
    QString traceCode;
    bool readable = false;
};

// Who the declaration is of and its trace code, as its file holds them now.
Declared declared(const QString &file)
{
    TdmTaxreturn dm;
    Declared d;
    // A load failure and an empty dataset both give the unreadable default.
    if (!TClientEncryptDecrypt::instance().LoadDataSetFromFile(file, dm.qEstate) || dm.qEstate.isEmpty())
        return d;
    dm.qEstate.first();
    // The national code is used when present, otherwise the other-nationality code.
    const QString code = dm.qEstate.asString(u"NationalCode").isEmpty() ? dm.qEstate.asString(u"OtherNationalityCode")
                                                                        : dm.qEstate.asString(u"NationalCode");
    const QString name
        = (dm.qEstate.asString(u"TaxPayerFirstName") + u' ' + dm.qEstate.asString(u"TaxPayerLastName")).trimmed();
    // Name "A B" with code "123" gives "A B (123)"; an empty name gives just "123".
    d.taxpayer = name.isEmpty() ? code : name + u" ("_s + code + u')';
    d.traceCode = dm.qEstate.asString(u"TraceCode").trimmed();
    d.readable = true;
    return d;
}

// How bad an exit code is: an unknown outcome worst, then a pause asked for, a lock, a refusal.
int severity(int exitCode)
{
    // Ranks codes so run can keep the worst: after Refused (1), TryLater (4) replaces it, but a
    // later Refused leaves OutcomeUnknown (5) in place.
    switch (exitCode) {
    case ExitCode::Done: return 0;
    case ExitCode::Refused: return 1;
    case ExitCode::WrongUse: return 2;
    case ExitCode::Locked: return 3;
    case ExitCode::TryLater: return 4;
    case ExitCode::OutcomeUnknown: return 5;
    // Any code not listed ranks with a refusal.
    default: return 1;
    }
}

// Only Done and Refused take texts from the command; every other code gets a fixed text, and
// WrongUse and unknown codes fall to the default.
QString outcomeText(int exitCode, const BatchRun::Texts &texts)
{
    switch (exitCode) {
    case ExitCode::Done: return texts.done;
    case ExitCode::Refused: return texts.refused;
    case ExitCode::TryLater: return u"سرويس مشغول است؛ بعدا تلاش نماييد"_s;
    case ExitCode::OutcomeUnknown: return u"نتيجه نامعلوم"_s;
    case ExitCode::Locked: return u"در دست برنامه ديگري است"_s;
    default: return u"اجرا نشد"_s;
    }
}

// Pads each column to its widest cell, the title row included, and leaves the last column unpadded
// so lines end without padding.
void writeTable(const QList<Item> &items, QTextStream &out)
{
    const QStringList titles {u"اظهارنامه"_s, u"مودي"_s, u"نتيجه"_s, u"کد رهگيري"_s};
    QList<QStringList> lines {titles};
    for (const Item &i : items)
        lines.append({i.file, i.taxpayer, i.outcome, i.traceCode});
    // Every line has the four cells of the titles, so widths[c] is always in range.
    QList<qsizetype> widths(titles.size(), 0);
    for (const QStringList &l : lines) {
        for (qsizetype c = 0; c < l.size(); ++c)
            widths[c] = std::max(widths[c], l[c].size());
    }
    for (const QStringList &l : lines) {
        QStringList padded;
        for (qsizetype c = 0; c < l.size(); ++c)
            padded.append(c + 1 < l.size() ? l[c].leftJustified(widths[c]) : l[c]);
        // trimmed also drops a trailing separator space left when the last cell is empty.
        out << padded.join(u" | "_s).trimmed() << u'\n';
    }
    out.flush();
}

// The root carries the same worst code that run returns.
void writeJson(const QList<Item> &items, int worst, QTextStream &out)
{
    QJsonArray array;
    for (const Item &i : items) {
        QJsonObject o {{u"declaration"_s, i.file}, {u"taxpayer"_s, i.taxpayer}, {u"outcome"_s, i.outcome},
            {u"traceCode"_s, i.traceCode}};
        o.insert(u"exitCode"_s, i.exitCode ? QJsonValue(*i.exitCode) : QJsonValue());
        array.append(o);
    }
    const QJsonObject root {{u"declarations"_s, array}, {u"exitCode"_s, worst}};
    out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)) << Qt::flush;
}

} // namespace

namespace BatchRun {

QList<QCommandLineOption> options()
{
    // --all takes a value named FOLDER; --json is a bare flag.
    return {QCommandLineOption(u"all"_s, QString(), u"FOLDER"_s), QCommandLineOption(u"json"_s)};
}

Options of(const CommandArguments &arguments)
{
    Options o;
    o.files = arguments.positional();
    o.folder = arguments.value(u"all"_s);
    o.json = arguments.isSet(u"json"_s);
    // Wrong use when both files and a folder are given, or neither: two empty values compare
    // equal, as do two non-empty ones.
    o.wrongUse = o.folder.isEmpty() == o.files.isEmpty();
    return o;
}

// Walks the folder and its subfolders; a file counts as unsent when it cannot be read or has no
// trace code.
Expected<QStringList> unsentUnder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return Failure {u"پوشه %1 يافت نشد."_s.arg(folder)};
    QStringList found;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The history keeps earlier saves; they are not declarations of their own.
        if (info.absoluteFilePath().contains(u"/History/"_s)
            || !DeclarationFiles::isDeclarationFileName(info.fileName())
            || info.fileName().compare(u"Version.TST"_s, Qt::CaseInsensitive) == 0)
            continue;
        const Declared d = declared(info.absoluteFilePath());
        // Unreadable files are kept so the run reports them instead of dropping them silently.
        if (!d.readable || d.traceCode.isEmpty())
            found.append(info.absoluteFilePath());
    }
    // Sorting makes the order follow the paths, whatever order the directory walk used.
    found.sort();
    return found;
}

int run(const Options &options, const Texts &texts, const RunOne &runOne, const QList<int> &stopAfter, QTextStream &out,
    QTextStream &err)
{
    QStringList files = options.files;
    if (!options.folder.isEmpty()) {
        const auto under = unsentUnder(options.folder);
        // A missing folder writes only the message to err; no summary is written.
        if (!under) {
            err << under.error() << Qt::endl;
            return ExitCode::Refused;
        }
        files = *under;
    }
    QList<Item> items;
    int worst = ExitCode::Done;
    bool stopped = false;
    for (const QString &file : std::as_const(files)) {
        Item item {file, {}, {}, {}, std::nullopt};
        // A skipped file still gets its taxpayer read so its row can be told apart.
        if (stopped) {
            item.outcome = u"اجرا نشد (پس از نتيجه قبلي متوقف شد)"_s;
            item.taxpayer = declared(file).taxpayer;
            items.append(item);
            continue;
        }
        // Each file's messages gather in buffers first so they come out together under its header,
        // or not at all when empty.
        QString itemOut, itemErr;
        QTextStream o(&itemOut), e(&itemErr);
        const int code = runOne(file, o, e);
        o.flush(), e.flush();
        if (!itemOut.isEmpty() || !itemErr.isEmpty())
            err << u"== "_s << file << u'\n' << itemOut << itemErr;
        // Read after runOne so the row shows the file as the run left it, including a trace code
        // it stored.
        const Declared d = declared(file);
        item.taxpayer = d.taxpayer;
        item.traceCode = d.traceCode;
        item.exitCode = code;
        item.outcome = outcomeText(code, texts);
        if (severity(code) > severity(worst))
            worst = code;
        // Each result replaces the flag, but once it is true the loop never reaches this line
        // again; an empty stopAfter never stops.
        stopped = stopAfter.contains(code);
        items.append(item);
    }
    // Flushing err first puts every file's messages ahead of the summary.
    err.flush();
    if (options.json)
        writeJson(items, worst, out);
    else
        writeTable(items, out);
    return worst;
}

} // namespace BatchRun
