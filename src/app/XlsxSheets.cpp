/*
 * Reads and writes XLSX workbooks as grids of text, using QuaZip for the zip package and Qt's XML
 * stream classes for its parts. Reading opens the zip and finds the first sheet's part through
 * xl/workbook.xml and its relationships. It then loads the shared-string table when there is one
 * and turns the sheet's row and c elements into rows of cell texts. Any part that cannot be read
 * fails the whole read with one Persian message. Writing builds the whole package in a QBuffer:
 * content types, package and workbook relationships, the workbook, and one inline-string sheet per
 * Sheet numbered from 1. It then copies the package into a QSaveFile that is committed in one
 * step.
 */
#include "app/XlsxSheets.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using namespace Qt::StringLiterals;

namespace {

// A part larger than this is no sheet of at most 402 rows; reading it would only fill memory.
constexpr qint64 kMaxPartBytes = 64 * 1024 * 1024;

// Every read failure reports this same message, naming only the path.
QString notAWorkbook(const QString &path)
{
    return u"فايل %1 يک کاربرگ XLSX خوانا نيست."_s.arg(path);
}

// One part of the zip, or nullopt when it is missing or too large.
std::optional<QByteArray> readPart(QuaZip &zip, const QString &name)
{
    // Part names match without regard to case, so a part stored as XL/Workbook.xml is still found.
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return std::nullopt;
    QuaZipFileInfo64 info;
    // The size recorded in the zip directory is checked before any byte is inflated.
    if (!zip.getCurrentFileInfo(&info) || info.uncompressedSize > quint64(kMaxPartBytes))
        return std::nullopt;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the limit is requested, so an entry whose real data exceeds its recorded size
    // is still caught by the size test below.
    QByteArray bytes = file.read(kMaxPartBytes + 1);
    file.close();
    // A zip error reported by the read or the close also rejects the part.
    if (bytes.size() > kMaxPartBytes || file.getZipError() != UNZ_OK)
        return std::nullopt;
    return bytes;
}

// The text of an element, its runs joined (a rich-text run's phonetic hints left out).
QString elementText(QXmlStreamReader &xml)
{
    QString text;
    const QStringView end = xml.name();
    // The name is copied because the view returned by name() refers to the reader's current token
    // and does not survive readNext.
    const QString endName = end.toString();
    // Depth of open rPh elements; a t inside any of them is phonetic text and is skipped, while
    // runs outside are appended in order.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"rPh")
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == u"rPh")
            --phonetic;
        else if (xml.isStartElement() && xml.name() == u"t" && phonetic == 0)
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isEndElement() && xml.name() == endName)
            break;
    }
    return text;
}

// Each si becomes one entry in document order, so a cell's t="s" index picks its text by position.
QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings.append(elementText(xml));
    }
    return strings;
}

// "BC12" -> column 54 (from 0); -1 when it holds no letters.
int columnOf(QStringView reference)
{
    // Base 26 with A as 1: for "BC12", B gives 2, C gives 2*26+3 = 55, and 55-1 = 54. Reading
    // stops at the first character that is not an uppercase letter.
    int column = 0;
    int letters = 0;
    for (QChar c : reference) {
        if (c >= u'A' && c <= u'Z')
            column = column * 26 + (c.unicode() - u'A' + 1), ++letters;
        else
            break;
    }
    // More than three letters lies beyond the largest column an XLSX sheet can have.
    return letters == 0 || letters > 3 ? -1 : column - 1;
}

// A number cell as a person typed it: a whole number without exponent or fraction.
QString numberText(const QString &value)
{
    // "3.0" becomes "3" and "1.2E+3" becomes "1200", while "0.5" and text that is not a number
    // keep their stored form. Magnitudes of 1e18 or more also keep their stored text.
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (ok && v == std::floor(v) && std::abs(v) < 1e18)
        return QString::number(qint64(v));
    return value;
}

// The path of the workbook's first sheet, from the workbook and its relationships.
QString firstSheetPath(QuaZip &zip)
{
    const auto workbook = readPart(zip, u"xl/workbook.xml"_s);
    const auto rels = readPart(zip, u"xl/_rels/workbook.xml.rels"_s);
    if (!workbook || !rels)
        return {};
    // Taken from the first sheet element that carries an attribute named id, whatever its
    // namespace prefix; the loop stops once one is found.
    QString id;
    QXmlStreamReader wb(*workbook);
    while (!wb.atEnd() && id.isEmpty()) {
        wb.readNext();
        if (wb.isStartElement() && wb.name() == u"sheet") {
            for (const QXmlStreamAttribute &a : wb.attributes()) {
                if (a.name() == u"id")
                    id = a.value().toString();
            }
        }
    }
    QXmlStreamReader rx(*rels);
    while (!rx.atEnd()) {
        rx.readNext();
        if (rx.isStartElement() && rx.name() == u"Relationship" && rx.attributes().value(u"Id"_s) == id) {
            const QString target = rx.attributes().value(u"Target"_s).toString();
            // An absolute target such as "/xl/worksheets/sheet1.xml" loses its slash; a relative
            // one such as "worksheets/sheet1.xml" is resolved against xl/.
            return target.startsWith(u'/') ? target.mid(1) : u"xl/"_s + target;
        }
    }
    return {};
}

std::optional<QList<QStringList>> sheetCells(const QByteArray &bytes, const QStringList &strings)
{
    QList<QStringList> rows;
    QXmlStreamReader xml(bytes);
    // Stays -1 until the first row element, so cells outside any row are ignored.
    int rowIndex = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            bool ok = false;
            const int r = xml.attributes().value(u"r"_s).toInt(&ok);
            // The r attribute counts from 1, so r="5" gives index 4; a missing or invalid r takes
            // the row after the previous one. The gaps are filled with empty rows.
            rowIndex = ok && r > 0 ? r - 1 : rowIndex + 1;
            // This cap and the column cap below bound how far the row and column lists can be made
            // to grow.
            if (rowIndex > 100000)
                return std::nullopt;
            while (rows.size() <= rowIndex)
                rows.append(QStringList());
        } else if (xml.isStartElement() && xml.name() == u"c" && rowIndex >= 0) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString type = a.value(u"t"_s).toString();
            QStringList &row = rows[rowIndex];
            int column = columnOf(a.value(u"r"_s));
            if (column < 0)
                column = int(row.size());
            if (column > 1000)
                return std::nullopt;
            QString value;
            if (type == u"inlineStr") {
                value = elementText(xml);
            } else {
                QString v;
                // Only the v element is read; a formula's f element is passed over, so a formula
                // cell yields its stored result.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == u"v")
                        v = xml.readElementText();
                    else if (xml.isEndElement() && xml.name() == u"c")
                        break;
                }
                if (type == u"s") {
                    bool ok = false;
                    const int i = v.toInt(&ok);
                    // A bad or out-of-range shared-string index fails the whole read, not just the
                    // cell.
                    if (!ok || i < 0 || i >= strings.size())
                        return std::nullopt;
                    value = strings[i];
                } else if (type.isEmpty() || type == u"n") {
                    value = numberText(v);
                } else {
                    // Any other type, such as b or str, keeps the value exactly as stored, so a
                    // true boolean reads as "1".
                    value = v;
                }
            }
            while (row.size() <= column)
                row.append(QString());
            // A later cell with the same column overwrites an earlier one.
            row[column] = value;
        }
    }
    // Malformed XML anywhere in the sheet fails the read, even when rows were already collected.
    if (xml.hasError())
        return std::nullopt;
    return rows;
}

// The inverse of columnOf: for 54, c=55 gives 'C', then c=2 gives 'B', so the name is "BC"; 26
// gives "AA".
QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QByteArray sheetXml(const QList<QStringList> &rows)
{
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.writeStartDocument(u"1.0"_s, true);
    x.writeStartElement(u"worksheet"_s);
    x.writeDefaultNamespace(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s);
    x.writeStartElement(u"sheetViews"_s);
    x.writeEmptyElement(u"sheetView"_s);
    x.writeAttribute(u"rightToLeft"_s, u"1"_s);
    x.writeAttribute(u"workbookViewId"_s, u"0"_s);
    x.writeEndElement();
    x.writeStartElement(u"sheetData"_s);
    // A row element is written even when all its cells are empty, so row numbers match the list
    // index plus one.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        x.writeStartElement(u"row"_s);
        x.writeAttribute(u"r"_s, QString::number(r + 1));
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].isEmpty())
                continue;
            // Every cell is text: codes keep their leading zeros and amounts their exact digits.
            x.writeStartElement(u"c"_s);
            x.writeAttribute(u"r"_s, columnName(int(c)) + QString::number(r + 1));
            x.writeAttribute(u"t"_s, u"inlineStr"_s);
            x.writeStartElement(u"is"_s);
            x.writeStartElement(u"t"_s);
            // Keeps leading and trailing spaces that XML would otherwise let a reader drop.
            x.writeAttribute(u"xml:space"_s, u"preserve"_s);
            x.writeCharacters(rows[r][c]);
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return bytes;
}

QByteArray workbookXml(const QList<XlsxSheets::Sheet> &sheets)
{
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.writeStartDocument(u"1.0"_s, true);
    x.writeStartElement(u"workbook"_s);
    x.writeDefaultNamespace(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s);
    x.writeNamespace(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s, u"r"_s);
    x.writeStartElement(u"sheets"_s);
    // sheetId and rId both count from 1 in list order, the same numbering workbookRels and
    // contentTypes use for sheetN.xml, which ties each entry to its part.
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        x.writeEmptyElement(u"sheet"_s);
        x.writeAttribute(u"name"_s, sheets[i].name);
        x.writeAttribute(u"sheetId"_s, QString::number(i + 1));
        x.writeAttribute(
            u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s, u"id"_s, u"rId%1"_s.arg(i + 1));
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return bytes;
}

QByteArray workbookRels(qsizetype sheetCount)
{
    QByteArray bytes = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // The %1 is replaced in both Id and Target, so i=2 yields rId2 pointing to
    // worksheets/sheet2.xml.
    for (qsizetype i = 1; i <= sheetCount; ++i)
        bytes += QByteArray(
            R"(<Relationship Id="rId%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%1.xml"/>)")
                     .replace("%1", QByteArray::number(i));
    return bytes + "</Relationships>";
}

QByteArray contentTypes(qsizetype sheetCount)
{
    QByteArray bytes
        = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)";
    for (qsizetype i = 1; i <= sheetCount; ++i)
        bytes += QByteArray(
            R"(<Override PartName="/xl/worksheets/sheet%1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)")
                     .replace("%1", QByteArray::number(i));
    return bytes + "</Types>";
}

// The package's root relationship, which names xl/workbook.xml as the main document.
const QByteArray kPackageRels
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
      R"(</Relationships>)";

bool addPart(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // A short write or a zip error reported when the entry closes both count as failure.
    return written && file.getZipError() == ZIP_OK;
}

} // namespace

namespace XlsxSheets {

Expected<QList<QStringList>> readFirstSheet(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return Failure {notAWorkbook(path)};
    const QString sheetPath = firstSheetPath(zip);
    const auto sheet = sheetPath.isEmpty() ? std::nullopt : readPart(zip, sheetPath);
    QStringList strings;
    // The shared-string part is optional. When it exists but cannot be read, the read fails; when
    // it is absent, every t="s" cell fails its index check against the empty list.
    if (zip.setCurrentFile(u"xl/sharedStrings.xml"_s, QuaZip::csInsensitive)) {
        const auto shared = readPart(zip, u"xl/sharedStrings.xml"_s);
        if (!shared)
            return Failure {notAWorkbook(path)};
        strings = sharedStrings(*shared);
    }
    // No sheet part, whether its path was not found or the part itself was unreadable, ends as the
    // same failure.
    auto cells = sheet ? sheetCells(*sheet, strings) : std::nullopt;
    if (!cells)
        return Failure {notAWorkbook(path)};
    return std::move(*cells);
}

Expected<> write(const QString &path, const QList<Sheet> &sheets)
{
    // Built in memory first: the zip closes its device, which a save file must not be.
    QBuffer buffer;
    // Each later step runs only while ok holds, so the first failure skips the rest.
    bool ok = buffer.open(QIODevice::ReadWrite);
    {
        QuaZip zip(&buffer);
        ok = ok && zip.open(QuaZip::mdCreate);
        ok = ok && addPart(zip, u"[Content_Types].xml"_s, contentTypes(sheets.size()));
        ok = ok && addPart(zip, u"_rels/.rels"_s, kPackageRels);
        ok = ok && addPart(zip, u"xl/workbook.xml"_s, workbookXml(sheets));
        ok = ok && addPart(zip, u"xl/_rels/workbook.xml.rels"_s, workbookRels(sheets.size()));
        for (qsizetype i = 0; ok && i < sheets.size(); ++i)
            ok = addPart(zip, u"xl/worksheets/sheet%1.xml"_s.arg(i + 1), sheetXml(sheets[i].rows));
        // Closing writes the zip's central directory into the buffer; buffer.data() stays readable
        // after the zip has closed the buffer.
        zip.close();
        ok = ok && zip.getZipError() == ZIP_OK;
    }
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file as it was.
    QSaveFile out(path);
    if (!ok || !out.open(QIODevice::WriteOnly))
        return Failure {u"فايل %1 نوشته نشد."_s.arg(path)};
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (out.write(buffer.data()) != buffer.data().size() || !out.commit())
        return Failure {u"فايل %1 نوشته نشد: %2"_s.arg(path, out.errorString())};
    return {};
}

} // namespace XlsxSheets
