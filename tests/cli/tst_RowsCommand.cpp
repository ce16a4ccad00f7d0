// kelvora-cli rows: property rows from and to CSV and XLSX files, through the entry form's rules.
#include "app/DeclarationHistory.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "app/RowSheetFile.h"
#include "app/XlsxSheets.h"
#include "cli/ExitCode.h"
#include "common/Cp1256.h"
#include "data/TdmTaxreturn.h"
#include "entry/RowColumns.h"
#include "support/CompleteDeclaration.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

namespace {

// Persian digits for the digits of text.
QString persianDigits(const QString &text)
{
    QString t = text;
    // Works on a copy: each ASCII digit becomes the Extended Arabic-Indic digit at 0x06F0 plus its
    // value, so "1397" turns into four Persian digits, while slashes, separators and letters pass
    // through unchanged.
    for (QChar &c : t) {
        if (c >= u'0' && c <= u'9')
            c = QChar(0x06F0 + (c.unicode() - u'0'));
    }
    return t;
}

// Thousands separated with sep.
QString grouped(qint64 amount, QChar sep)
{
    QString digits = QString::number(amount);
    // Inserts sep every three digits counting from the right; for 100000000 (size 9) it inserts at
    // 6 and then at 3, giving "100,000,000", and the loop stops before position 0 so no leading
    // separator appears.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, sep);
    return digits;
}

// A postal code the entry form accepts, one per row.
QString postalCode(int row)
{
    // Row 0 gives "13147" + "18361" = "1314718361". Distinct row numbers give distinct codes, so
    // two rows share a code only when a caller passes the same row number twice, as fiftyRows
    // does.
    return u"13147"_s + QString::number(18361 + row);
}

// One property row as the test writes it. At their defaults the fields give the contract kind the
// template lists as (2) and the use for which cells writes a Priority.
struct Row {
    QString postal;
    QString contract = u"رهن و اجاره"_s;
    qint64 deposit = 0;
    // A rent of 0 is written as an empty cell rather than as the digit zero.
    qint64 rent = 0;
    int priority = 1;
    QString use = u"مسکوني"_s;
};

// One row of the sheet in the template's columns; amounts written as a person would.
QStringList cells(const QStringList &headings, const Row &r, int index, bool plain)
{
    // Maps each field name to its cell text. With plain set, numbers use Latin digits and no
    // grouping. Otherwise the postal code and the date use Persian digits, the deposit is grouped
    // with commas and the rent with 0x066C, so the reader must strip both separators. OwnerFlag
    // alternates between "0" on odd rows and a word on even rows, and the area cycles through
    // seven values; row 3 gives 60 + 3 * 15 = 105.
    const QHash<QString, QString> v {
        {u"OwnerPostNumber"_s, plain ? r.postal : persianDigits(r.postal)},
        {u"OwnerNationality"_s, u"ايراني"_s},
        {u"OwnerFlag"_s, index % 2 ? u"0"_s : u"حقيقي"_s},
        {u"OwnerFirstName"_s, u"حسن"_s},
        {u"OwnerLastName"_s, u"رضايي"_s},
        {u"OwnerNationalCode"_s, CD::tenantCode(index)},
        {u"OwnerContractDate"_s, plain ? u"1397/01/01"_s : u"۱۳۹۷/۰۱/۰۱"_s},
        {u"OwnerContractTime"_s, u"12"_s},
        {u"OwnerContractType"_s, r.contract},
        {u"OwnerStateType"_s, u"عرصه و اعيان"_s},
        {u"OwnerStateUserType"_s, r.use},
        {u"OwnerStateUseType"_s, r.use},
        {u"OwnerShareType"_s, u"دانگ"_s},
        {u"OwnerShareAmount"_s, u"6"_s},
        {u"OwnerStateArea"_s, QString::number(60 + index % 7 * 15)},
        {u"OwnerProvince"_s, u"تهران"_s},
        {u"OwnerCityCode"_s, u"82"_s},
        {u"OwnerAddress"_s, u"تهران خيابان انقلاب پلاک %1"_s.arg(index + 1)},
        {u"IRentType"_s, u"دست اول"_s},
        {u"Priority"_s, r.use == u"مسکوني"_s ? QString::number(r.priority) : QString()},
        {u"IMortgagePrice"_s, plain ? QString::number(r.deposit) : persianDigits(grouped(r.deposit, u','))},
        {u"IRentPriceInPeriod"_s,
            r.rent == 0 ? QString()
                        : (plain ? QString::number(r.rent) : persianDigits(grouped(r.rent, QChar(0x066C))))},
    };
    QStringList line;
    // Cells follow the order of the given headings, not the hash. Each heading is mapped back
    // through RowColumns::find, whose result is dereferenced unchecked, so every heading must be a
    // known column label. A field missing from v yields an empty cell.
    for (const QString &h : headings)
        line.append(v.value(RowColumns::all()[*RowColumns::find(h)].field));
    return line;
}

// Fifty rows: the second one repeats the first one's postal code and carries only its deposit.
QList<Row> fiftyRows()
{
    QList<Row> rows;
    // Row i gets a deposit of 100,000,000 + i * 1,000,000 and a rent of 60,000,000 + i *
    // 1,500,000. Row 2, for example, has a rent of 63,000,000, the value checked on the third
    // record after import.
    for (int i = 0; i < 50; ++i) {
        Row r;
        // Row 1 borrows row 0's postal code and has no rent. This makes it the duplicate that
        // importsFiftyRows expects to carry only its deposit of 101,000,000.
        r.postal = postalCode(i == 1 ? 0 : i);
        r.deposit = 100000000 + i * 1000000;
        r.rent = i == 1 ? 0 : 60000000 + i * 1500000;
        // Priorities cycle through 1 to 30, so rows 0 and 30 share priority 1.
        r.priority = i % 30 + 1;
        // Rows 4, 13, 22, 31, 40 and 49 get another use, so cells leaves their Priority cell
        // empty.
        if (i % 9 == 4)
            r.use = u"تجاري"_s;
        rows.append(r);
    }
    return rows;
}

RowSheet sheetOf(const QList<Row> &rows, bool plain)
{
    // Headings are every column's label in RowColumns order, the same list that cells maps back to
    // fields. The row index i drives the per-row variations in cells.
    RowSheet sheet;
    for (const RowColumn &c : RowColumns::all())
        sheet.headings.append(c.label);
    for (int i = 0; i < rows.size(); ++i)
        sheet.rows.append(cells(sheet.headings, rows[i], i, plain));
    return sheet;
}

QByteArray csvText(const RowSheet &sheet)
{
    // The heading line ends in CRLF and the data lines in LF, so one file exercises both line
    // endings. A cell is quoted only when it contains a comma, which is the case for grouped
    // deposits in the non-plain form.
    QString text = sheet.headings.join(u',') + u"\r\n"_s;
    for (const QStringList &line : sheet.rows) {
        QStringList quoted;
        for (const QString &c : line)
            quoted.append(c.contains(u',') ? u'"' + c + u'"' : c);
        text += quoted.join(u',') + u"\n"_s;
    }
    return text.toUtf8();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and the number of bytes written equals the array's size; a
    // short write counts as a failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The sheet written in one of the forms a user's file comes in.
bool writeSheet(const QString &path, const RowSheet &sheet, const QString &form)
{
    if (form == u"xlsx")
        return XlsxSheets::write(path, {{u"Sheet1"_s, QList<QStringList> {sheet.headings} + sheet.rows}}).has_value();
    const QByteArray utf8 = csvText(sheet);
    if (form == u"utf-8 with BOM")
        return writeBytes(path, "\xEF\xBB\xBF" + utf8);
    if (form == u"windows-1256") {
        // The code page has Latin digits and the comma only.
        RowSheet latin = sheet;
        for (QStringList &line : latin.rows) {
            for (QString &c : line) {
                for (QChar &ch : c) {
                    // Persian digits 0x06F0 to 0x06F9 map back to ASCII 0 to 9, and 0x066C maps to
                    // a comma. This runs on the sheet before csvText, so the rent cells that gain
                    // commas get quoted like the deposits.
                    if (ch.unicode() >= 0x06F0 && ch.unicode() <= 0x06F9)
                        ch = QChar(u'0' + (ch.unicode() - 0x06F0));
                    else if (ch.unicode() == 0x066C)
                        ch = u',';
                }
            }
        }
        // Encoding fails for a character the code page lacks; writeSheet then returns false and
        // writeBytes is never called.
        const auto bytes = Cp1256::encode(QString::fromUtf8(csvText(latin)));
        return bytes && writeBytes(path, *bytes);
    }
    // Any other form, "utf-8" included, writes the UTF-8 text with no byte order mark.
    return writeBytes(path, utf8);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file yields an empty array, so such a file still compares equal
    // before and after.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test starts from the one-row declaration that init writes in its own TestEnvironment. It
// drives the CLI through runCli and checks exit codes, the output streams and the declaration as
// saved.
class tst_RowsCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void importsFiftyRows_data();
    void importsFiftyRows();
    void refusedRowsWriteNothing();
    void rowLimit();
    void exportThenImport_data();
    void exportThenImport();
    void importIsUndoneByRestore();
    void templateSheet_data();
    void templateSheet();
    void refusedDeclarations();
    void wrongUse_data();
    void wrongUse();

private:
    QString path(const QString &name) const { return m_env->path(name); }
    // The declaration's rows and totals as saved.
    std::unique_ptr<TdmTaxreturn> load() const
    {
        // Returns nullptr when the declaration set cannot be loaded. Otherwise qEstate stands on
        // its first record and the owner rows are ordered by RowIdns, which the comparisons below
        // rely on to pair the rows of two loads by record number.
        auto dm = std::make_unique<TdmTaxreturn>();
        DeclarationSet set(m_main);
        if (!set.load(&dm->qEstate, &dm->qOwnerInfo, &dm->qTempOwnerInfo))
            return nullptr;
        dm->qEstate.first();
        dm->qOwnerInfo.setIndexFieldNames({u"RowIdns"_s});
        return dm;
    }

    std::unique_ptr<TestEnvironment> m_env;
    // Main file of the declaration that init writes; most CLI calls in these tests name it.
    QString m_main;
};

void tst_RowsCommand::init()
{
    m_env = std::make_unique<TestEnvironment>();
    TdmTaxreturn dm;
    // fill with 1 gives a declaration whose saved set has one owner row. That is the count
    // importIsUndoneByRestore and refusedDeclarations expect after an import is undone or refused.
    CD::fill(dm, 1);
    m_main = CD::writeFiles(dm, *m_env);
    // An empty path means the files could not be written, and the test stops here.
    QVERIFY(!m_main.isEmpty());
}

void tst_RowsCommand::cleanup()
{
    m_env.reset();
}

void tst_RowsCommand::importsFiftyRows_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("file");
    // The three CSV rows share the name rows.csv and differ only in encoding; the XLSX row uses a
    // workbook.
    QTest::newRow("csv, utf-8 with BOM") << u"utf-8 with BOM"_s << u"rows.csv"_s;
    QTest::newRow("csv, utf-8") << u"utf-8"_s << u"rows.csv"_s;
    QTest::newRow("csv, windows-1256") << u"windows-1256"_s << u"rows.csv"_s;
    QTest::newRow("xlsx") << u"xlsx"_s << u"rows.xlsx"_s;
}

void tst_RowsCommand::importsFiftyRows()
{
    QFETCH(QString, form);
    QFETCH(QString, file);
    // The same rows with plain digits and no separators give the expected declaration.
    const QList<Row> rows = fiftyRows();
    // The reference import uses Latin digits, no separators and plain UTF-8. Its saved result is
    // what every other form of the same rows must reproduce.
    QVERIFY(writeSheet(path(u"plain.csv"_s), sheetOf(rows, true), u"utf-8"_s));
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"plain.csv"_s)}, &out, &err), ExitCode::Done);
    const auto expected = load();
    QVERIFY(expected);

    QVERIFY(writeSheet(path(file), sheetOf(rows, false), form));
    // This second import replaces the first one's rows; the count of 50 below rules out rows being
    // appended.
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(file)}, &out, &err), ExitCode::Done);
    QVERIFY2(err.isEmpty(), err.constData());
    const auto dm = load();
    QVERIFY(dm);
    TClientDataSet &o = dm->qOwnerInfo;
    QCOMPARE(o.recordCount(), 50);

    // The duplicate postal code is a second row of the first one's property: its deposit only,
    // the address of the first row, no area; the first row knows it has a duplicate.
    o.setRecNo(1);
    QCOMPARE(o.asInteger(u"FId"), 1);
    QCOMPARE(o.asInteger(u"PostNoDouble"), 1);
    QCOMPARE(o.asString(u"IRentPriceSum"), u"60000000"_s);
    const QString firstAddress = o.asString(u"OwnerAddress");
    o.setRecNo(2);
    QVERIFY(o.asBoolean(u"FlagPostNumber"));
    // Record 2 is sheet row 1; its deposit of 100,000,000 + 1 * 1,000,000 is stored without
    // separators as 101000000.
    QCOMPARE(o.asString(u"IMortgagePrice"), u"101000000"_s);
    QCOMPARE(o.asString(u"OwnerAddress"), firstAddress);
    QCOMPARE(o.asFloat(u"OwnerStateArea"), 0.0);
    QVERIFY(o.asString(u"IRentPriceSum").isEmpty());
    o.setRecNo(3);
    // Record 3 is sheet row 2. The rent typed with Persian digits and 0x066C separators reads back
    // as 63000000, and the Persian-digit date reads back in Latin digits.
    QCOMPARE(o.asString(u"IRentPriceInPeriod"), u"63000000"_s);
    QCOMPARE(o.asString(u"OwnerContractDate"), u"1397/01/01"_s);
    // Tehran's 150 m2 went to the residential rows in their order of priority.
    QVERIFY(!o.asString(u"IRentExemption150m").isEmpty());

    // Every computed line of every row and every total as with the plain file.
    TClientDataSet &e = expected->qOwnerInfo;
    // Rows are paired by record number, which load orders by RowIdns on both sides; RowIdns is the
    // one field left out of the comparison.
    for (int r = 1; r <= 50; ++r) {
        o.setRecNo(r);
        e.setRecNo(r);
        for (const FieldDef &f : o.fieldDefs()) {
            if (f.name != u"RowIdns"_s)
                QVERIFY2(o.value(f.name) == e.value(f.name),
                    qPrintable(u"row %1 %2: %3 / %4"_s.arg(r).arg(f.name, o.asString(f.name), e.asString(f.name))));
        }
    }
    // The estate-level sums, tax and payable tax must also equal the reference. Checking that CTax
    // is non-empty guards against both sides being blank.
    for (QStringView f : {u"IRentPriceSumS", u"IRentExemption150m_S", u"ITaxS", u"CTax", u"CRemainingPayableTax"})
        QCOMPARE(dm->qEstate.asString(f), expected->qEstate.asString(f));
    QVERIFY(!dm->qEstate.asString(u"CTax").isEmpty());
}

void tst_RowsCommand::refusedRowsWriteNothing()
{
    // Of six rows, sheet rows 3, 4 and 6 are broken (indices 2, 3 and 5). Errors count data rows
    // from 1. Row 6's error lands on the rent column because its contract kind forbids the rent it
    // still carries.
    QList<Row> rows = fiftyRows().mid(0, 6);
    rows[2].postal = u"1234"_s; // too short
    rows[3].contract = u"رهن کوتاه"_s; // no such choice
    rows[5].contract = u"رهن کامل"_s; // a full deposit has no rent
    RowSheet sheet = sheetOf(rows, false);
    const QString folder = QFileInfo(m_main).absolutePath();
    const QString name = QFileInfo(m_main).fileName();
    // Takes a snapshot of the main file and its MK-prefixed sibling in the same folder, plus the
    // number of history entries. A refused import must leave all three as they were.
    const QByteArray before = fileBytes(m_main) + fileBytes(folder + u"/MK"_s + name);
    const int kept = DeclarationHistory(m_main).entries().size();

    QVERIFY(writeSheet(path(u"bad.csv"_s), sheet, u"utf-8"_s));
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"bad.csv"_s)}, &out, &err), ExitCode::Refused);
    // Expects one error line per broken row, in row order, followed by the fixed closing line;
    // empty lines are skipped.
    const QStringList lines = QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts);
    const RowColumn &postal = RowColumns::all()[*RowColumns::find(u"OwnerPostNumber"_s)];
    const RowColumn &contract = RowColumns::all()[*RowColumns::find(u"OwnerContractType"_s)];
    const RowColumn &rent = RowColumns::all()[*RowColumns::find(u"IRentPriceInPeriod"_s)];
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith(u"رديف 3، ستون \"%1\": "_s.arg(postal.label)), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(u"رديف 4، ستون \"%1\": "_s.arg(contract.label)), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith(u"رديف 6، ستون \"%1\": "_s.arg(rent.label)), qPrintable(lines[2]));
    QCOMPARE(lines[3], u"هيچ رديفي وارد نشد."_s);
    QVERIFY(out.isEmpty());
    QCOMPARE(fileBytes(m_main) + fileBytes(folder + u"/MK"_s + name), before);
    QCOMPARE(DeclarationHistory(m_main).entries().size(), kept);
}

void tst_RowsCommand::rowLimit()
{
    // 403 rows, one past the limit. All share row 0's postal code and have a full-deposit
    // contract, no rent and deposits of 1,000,000 + i, so no two rows are identical.
    QList<Row> rows;
    for (int i = 0; i < 403; ++i)
        rows.append({postalCode(0), u"رهن کامل"_s, 1000000 + i, 0, 1, u"مسکوني"_s});
    QVERIFY(writeSheet(path(u"many.xlsx"_s), sheetOf(rows, true), u"xlsx"_s));
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"many.xlsx"_s)}, &out, &err), ExitCode::Refused);
    // The refusal names row 403, the first row past the 402 a declaration takes.
    QVERIFY2(err.startsWith(u"رديف 403: اظهارنامه حداکثر 402 رديف ملک مي پذيرد."_s.toUtf8()), err.constData());

    // Dropping the last row leaves exactly 402, which is accepted and saved in full.
    rows.removeLast();
    QVERIFY(writeSheet(path(u"many.xlsx"_s), sheetOf(rows, true), u"xlsx"_s));
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"many.xlsx"_s)}, &out, &err), ExitCode::Done);
    QCOMPARE(load()->qOwnerInfo.recordCount(), 402);
}

void tst_RowsCommand::exportThenImport_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << u"rows.csv"_s;
    QTest::newRow("xlsx") << u"rows.xlsx"_s;
}

void tst_RowsCommand::exportThenImport()
{
    QFETCH(QString, file);
    // Twelve rows in the non-plain form are imported first, so the export carries the grouped
    // amounts and the duplicate postal code through.
    QVERIFY(writeSheet(path(u"in.csv"_s), sheetOf(fiftyRows().mid(0, 12), false), u"utf-8"_s));
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"in.csv"_s)}, &out, &err), ExitCode::Done);
    const auto before = load();

    QCOMPARE(runCli(*m_env, {u"rows"_s, u"export"_s, m_main, u"-o"_s, path(file)}, &out, &err), ExitCode::Done);
    // The exported file must be readable and writable by its owner only (octal 0600).
    QCOMPARE(fileMode(path(file)), 0600);
    const auto exported = RowSheetFile::read(path(file));
    QVERIFY2(exported, qPrintable(exported.error()));
    QCOMPARE(exported->rows.size(), 12);
    // Re-importing the exported file must reproduce every field except RowIdns exactly as the
    // first import saved it, with rows paired by record number.
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(file)}, &out, &err), ExitCode::Done);
    const auto after = load();
    for (int r = 1; r <= 12; ++r) {
        before->qOwnerInfo.setRecNo(r);
        after->qOwnerInfo.setRecNo(r);
        for (const FieldDef &f : after->qOwnerInfo.fieldDefs()) {
            if (f.name != u"RowIdns"_s)
                QVERIFY2(after->qOwnerInfo.value(f.name) == before->qOwnerInfo.value(f.name),
                    qPrintable(u"row %1 %2"_s.arg(r).arg(f.name)));
        }
    }
}

void tst_RowsCommand::importIsUndoneByRestore()
{
    QVERIFY(writeSheet(path(u"in.csv"_s), sheetOf(fiftyRows().mid(0, 3), false), u"utf-8"_s));
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"in.csv"_s)}, &out, &err), ExitCode::Done);
    QCOMPARE(load()->qOwnerInfo.recordCount(), 3);
    // The import leaves history entries; restoring to the first one listed brings back the single
    // row that init wrote.
    const auto entries = DeclarationHistory(m_main).entries();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(runCli(*m_env, {u"restore"_s, m_main, u"--at"_s, QString::number(entries.first().id)}, &out, &err),
        ExitCode::Done);
    QCOMPARE(load()->qOwnerInfo.recordCount(), 1);
}

void tst_RowsCommand::templateSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << u"template.csv"_s;
    QTest::newRow("xlsx") << u"template.xlsx"_s;
}

void tst_RowsCommand::templateSheet()
{
    QFETCH(QString, file);
    QByteArray out, err;
    // The template command takes no declaration, only -o with a .csv or .xlsx path; an .ods path
    // is wrong use, as in wrongUse_data.
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"template"_s, u"-o"_s, path(file)}, &out, &err), ExitCode::Done);
    const auto sheet = RowSheetFile::read(path(file));
    QVERIFY2(sheet, qPrintable(sheet.error()));
    QCOMPARE(sheet->headings.size(), RowColumns::all().size());
    QCOMPARE(sheet->headings.first(), u"کدپستي"_s);
    QVERIFY(sheet->rows.isEmpty());
    // Every column is explained with its allowed values.
    const QString choices = u"رهن کامل (0)، اجاره (1)، رهن و اجاره (2)، رايگان (3)"_s;
    // Only the CSV text can be searched for the contract choices and their numbers. An XLSX file
    // is a zip archive, so for it the test checks only that the file is not empty.
    if (file.endsWith(u".csv"_s))
        QVERIFY(QString::fromUtf8(fileBytes(path(file))).contains(choices));
    else
        QVERIFY(QString::fromUtf8(fileBytes(path(file))).size() > 0);
    // An empty template is no declaration's rows: importing it changes nothing.
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(file)}, &out, &err), ExitCode::Refused);
}

void tst_RowsCommand::refusedDeclarations()
{
    QVERIFY(writeSheet(path(u"in.csv"_s), sheetOf(fiftyRows().mid(0, 2), false), u"utf-8"_s));
    QByteArray out, err;
    {
        // The lock lives only in this block, so the CLI sees the declaration locked here and free
        // again for the later calls.
        DeclarationLock lock(m_main);
        QVERIFY(lock.tryLock());
        QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"in.csv"_s)}, &out, &err), ExitCode::Locked);
    }
    // A declaration path that does not exist is refused rather than treated as wrong use.
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, path(u"none.TST"_s), path(u"in.csv"_s)}, &out, &err),
        ExitCode::Refused);
    // The file starts with the zip local-header signature but is not a workbook; the refusal must
    // mention XLSX.
    QVERIFY(writeBytes(path(u"damaged.xlsx"_s), "PK\x03\x04 not a workbook"));
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"damaged.xlsx"_s)}, &out, &err), ExitCode::Refused);
    QVERIFY(QString::fromUtf8(err).contains(u"XLSX"_s));

    auto dm = load();
    // Once a trace code is saved into the declaration, any import is refused, and the row count
    // stays at init's one row.
    dm->qEstate.edit();
    dm->qEstate.setValue(u"TraceCode", u"123456789012"_s);
    dm->qEstate.post();
    DeclarationSet set(m_main);
    QVERIFY(set.save(&dm->qEstate));
    QCOMPARE(runCli(*m_env, {u"rows"_s, u"import"_s, m_main, path(u"in.csv"_s)}, &out, &err), ExitCode::Refused);
    QCOMPARE(load()->qOwnerInfo.recordCount(), 1);
}

void tst_RowsCommand::wrongUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each case is a rows call the command must reject as wrong use: no action, an unknown action,
    // a missing argument, or an unsupported template format.
    QTest::newRow("no action") << QStringList {};
    QTest::newRow("unknown action") << QStringList {u"merge"_s, u"a.TST"_s, u"b.csv"_s};
    QTest::newRow("import without file") << QStringList {u"import"_s, u"a.TST"_s};
    QTest::newRow("export without -o") << QStringList {u"export"_s, u"a.TST"_s};
    QTest::newRow("template of another kind") << QStringList {u"template"_s, u"-o"_s, u"a.ods"_s};
}

void tst_RowsCommand::wrongUse()
{
    QFETCH(QStringList, arguments);
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, QStringList {u"rows"_s} + arguments, &out, &err), ExitCode::WrongUse);
}

QTEST_GUILESS_MAIN(tst_RowsCommand)
#include "tst_RowsCommand.moc"
