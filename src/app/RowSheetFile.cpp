/*
 * Reads and writes the property-row sheet as CSV or XLSX, chosen only by the file suffix. For CSV,
 * the reader decodes the bytes, skips leading '#' comment lines, guesses the separator from the
 * heading line and splits the records. XLSX goes through XlsxSheets. Both then share sheetOf,
 * which takes the first non-empty line as headings. Writing puts the explanation first, as '#'
 * lines in CSV or as a second sheet in XLSX. CSV goes through QSaveFile, so a failed write leaves
 * any existing file as it was.
 */
#include "app/RowSheetFile.h"

#include "app/XlsxSheets.h"
#include "common/Cp1256.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// A CSV file of 402 rows is far below this; anything larger is not one.
constexpr qint64 kMaxCsvBytes = 16 * 1024 * 1024;

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark dropped); Windows-1256 otherwise.
QString decodeCsv(QByteArray bytes)
{
    // A UTF-8 byte-order mark settles the encoding at once.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // A stateless decode over the whole buffer: any invalid UTF-8 sequence sets hasError, and the
    // bytes are then decoded as Windows-1256 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Cp1256::decode(bytes);
}

// The separator of the heading line: the most frequent of comma, semicolon and tab outside quotes.
QChar separatorOf(QStringView line)
{
    // The quote state flips at each double quote, so separators inside quoted headings are not
    // counted. Ties go to the earlier candidate: "a;b,c;d" picks the semicolon, and a line with no
    // separator picks the comma.
    int counts[3] = {0, 0, 0};
    const QChar candidates[3] = {u',', u';', u'\t'};
    bool quoted = false;
    for (QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        for (int i = 0; i < 3 && !quoted; ++i)
            counts[i] += c == candidates[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return candidates[best];
}

// The records of CSV text (quotes may hold separators, quotes doubled and line breaks).
QList<QStringList> records(QStringView text, QChar separator)
{
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool any = false;
    // any records that the current line has content, so a final line break adds no empty record.
    // Line breaks inside quotes stay in the field.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += u'"', ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true, any = true;
        } else if (c == separator) {
            fields.append(field), field.clear(), any = true;
        } else if (c == u'\n' || c == u'\r') {
            // CRLF counts as one break, and a lone CR also ends a record.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            fields.append(field);
            lines.append(fields);
            fields.clear(), field.clear(), any = false;
        } else {
            field += c, any = true;
        }
    }
    // A last line without a line break is still kept: text ending in "x,y" yields the record [x,
    // y].
    if (any || !field.isEmpty()) {
        fields.append(field);
        lines.append(fields);
    }
    return lines;
}

QString quotedField(const QString &field)
{
    // Fields starting with '#' are quoted too, so that when the file is read back a leading one is
    // not taken for a comment line.
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r')
        && !field.startsWith(u'#'))
        return field;
    return u'"' + QString(field).replace(u"\""_s, u"\"\""_s) + u'"';
}

bool isEmptyLine(const QStringList &line)
{
    // Fields of only whitespace count as empty, so a line made only of separators is skipped
    // before the headings.
    return std::all_of(line.begin(), line.end(), [](const QString &f) { return f.trimmed().isEmpty(); });
}

// Headings are the first line that is not empty; the rows are the lines under it.
RowSheet sheetOf(QList<QStringList> lines)
{
    RowSheet sheet;
    // Only the empty lines before the headings are dropped; empty lines further down stay in rows.
    while (!lines.isEmpty() && isEmptyLine(lines.first()))
        lines.removeFirst();
    if (lines.isEmpty())
        return sheet;
    sheet.headings = lines.takeFirst();
    sheet.rows = lines;
    return sheet;
}

Expected<RowSheet> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure {u"فايل %1 خوانده نشد."_s.arg(path)};
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > kMaxCsvBytes)
        return Failure {u"فايل %1 براي فهرست املاک بيش از اندازه بزرگ است."_s.arg(path)};
    const QString text = decodeCsv(file.readAll());
    // Comment lines (the template's explanation) stand before the headings.
    qsizetype start = 0;
    // Trimmed lines that are empty or start with '#' are skipped. A file of nothing else leaves an
    // empty body and so an empty sheet.
    while (start < text.size()) {
        const qsizetype end = text.indexOf(u'\n', start);
        const QStringView line = QStringView(text).mid(start, end < 0 ? -1 : end - start).trimmed();
        if (!line.startsWith(u'#') && !line.isEmpty())
            break;
        start = end < 0 ? text.size() : end + 1;
    }
    const QStringView body = QStringView(text).mid(start);
    const qsizetype lineEnd = body.indexOf(u'\n');
    // Only the first line of the body decides the separator for all records.
    return sheetOf(records(body, separatorOf(body.left(lineEnd < 0 ? body.size() : lineEnd))));
}

Expected<> writeCsv(const QString &path, const RowSheet &sheet, const QList<QStringList> &explanation)
{
    QString text;
    // Each explanation line becomes one '#' line with its cells joined by " | ", which readCsv
    // skips when the file is read again.
    for (const QStringList &line : explanation)
        text += u"# "_s + line.join(u" | "_s) + u"\r\n"_s;
    // Headings and rows are written the same way, always comma-separated and ending in CRLF.
    for (const QStringList *line : {&sheet.headings}) {
        QStringList quoted;
        for (const QString &f : *line)
            quoted.append(quotedField(f));
        text += quoted.join(u',') + u"\r\n"_s;
    }
    for (const QStringList &line : sheet.rows) {
        QStringList quoted;
        for (const QString &f : line)
            quoted.append(quotedField(f));
        text += quoted.join(u',') + u"\r\n"_s;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return Failure {u"فايل %1 نوشته نشد: %2"_s.arg(path, out.errorString())};
    // Only the owner may read or write the file.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // With the byte-order mark spreadsheet programs open it as UTF-8.
    const QByteArray bytes = "\xEF\xBB\xBF" + text.toUtf8();
    // A short write or a failed commit leaves the target untouched, because QSaveFile replaces it
    // only on commit.
    if (out.write(bytes) != bytes.size() || !out.commit())
        return Failure {u"فايل %1 نوشته نشد: %2"_s.arg(path, out.errorString())};
    return {};
}

} // namespace

namespace RowSheetFile {

std::optional<Format> formatOf(const QString &path)
{
    // The suffix is compared in lower case, so "Rows.CSV" is read as CSV. Any other suffix is
    // unsupported.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv")
        return Format::Csv;
    if (suffix == u"xlsx")
        return Format::Xlsx;
    return std::nullopt;
}

Expected<RowSheet> read(const QString &path)
{
    const auto format = formatOf(path);
    if (!format)
        return Failure {u"فايل %1 بايد CSV يا XLSX باشد."_s.arg(path)};
    // The suffix is checked before the file's existence, so a wrong suffix is reported even for a
    // missing file.
    if (!QFileInfo(path).isFile())
        return Failure {u"فايل %1 يافت نشد."_s.arg(path)};
    if (*format == Format::Csv)
        return readCsv(path);
    const auto cells = XlsxSheets::readFirstSheet(path);
    if (!cells)
        return Failure {cells.error()};
    return sheetOf(*cells);
}

Expected<> write(const QString &path, const RowSheet &sheet, const QList<QStringList> &explanation)
{
    const auto format = formatOf(path);
    if (!format)
        return Failure {u"فايل %1 بايد CSV يا XLSX باشد."_s.arg(path)};
    if (*format == Format::Csv)
        return writeCsv(path, sheet, explanation);
    // The first sheet holds the headings followed by the rows. The explanation becomes a second
    // sheet only when it is given.
    QList<XlsxSheets::Sheet> sheets {{u"املاک"_s, QList<QStringList> {sheet.headings} + sheet.rows}};
    if (!explanation.isEmpty())
        sheets.append({u"راهنما"_s, explanation});
    return XlsxSheets::write(path, sheets);
}

} // namespace RowSheetFile
