/*
 * These tests cover the command-line "print" command. writeDeclaration fills a declaration through
 * ReportFixture and saves its estate dataset and its rows dataset as two files in the
 * environment's "in" folder. printsTheDeclaration and derivedDeclarationReadsItsRows run print on
 * such a file and inspect the PDF through PdfProbe: page count, draft mark, image and table
 * titles. refuses expects exit code 2 for argument errors and 1 for file errors. In both cases it
 * expects something on the error stream and no output file. Each test function builds its own
 * TestEnvironment.
 */
#include "../report/PdfProbe.h"
#include "../report/ReportFixture.h"

#include "data/TdmTaxreturn.h"
#include "report/ReportTexts.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Writes a declaration file and its rows file ("MK" + name, or ownerName) into the test's folder.
QString writeDeclaration(const TestEnvironment &env, const QString &name, const ReportFixture::Options &o,
    const QString &ownerName = QString(), const QString &rowsTraceCode = u"same"_s)
{
    // A rowsTraceCode of "same" leaves the fixture's rows untouched. Any other value, including an
    // empty one, overwrites the first row's TraceCode, but only when there are rows.
    TdmTaxreturn dm;
    ReportFixture::fill(dm, o);
    if (rowsTraceCode != u"same"_s && o.rows > 0) {
        dm.qOwnerInfo.first();
        dm.qOwnerInfo.edit();
        dm.qOwnerInfo.setValue(u"TraceCode", rowsTraceCode);
        dm.qOwnerInfo.post();
    }
    QDir().mkpath(env.path(u"in"_s));
    const QString path = env.path(u"in/"_s + name);
    const auto &client = TClientEncryptDecrypt::instance();
    // qFatal ends the whole test run, not just the current test, when either file cannot be saved.
    if (!client.SaveDataSetToFile(dm.qEstate, path))
        qFatal("declaration not written");
    // By default the rows file is "MK" followed by the main file's name. A non-empty ownerName
    // replaces it, which lets a test choose a different letter case.
    const QString owner = env.path(u"in/"_s + (ownerName.isEmpty() ? u"MK"_s + name : ownerName));
    if (!client.SaveDataSetToFile(dm.qOwnerInfo, owner))
        qFatal("rows not written");
    return path;
}

} // namespace

class tst_PrintCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printsTheDeclaration_data();
    void printsTheDeclaration();
    void derivedDeclarationReadsItsRows();
    void refuses_data();
    void refuses();
};

// Pages are the expected PDF page count. One row and no rows both give 7 pages, while three rows
// give 9.
void tst_PrintCommand::printsTheDeclaration_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("pages");
    QTest::newRow("draft, three rows") << 3 << false << 9;
    QTest::newRow("sent, one row") << 1 << true << 7;
    QTest::newRow("draft without rows") << 0 << false << 7;
}

void tst_PrintCommand::printsTheDeclaration()
{
    QFETCH(int, rows);
    QFETCH(bool, sent);
    QFETCH(int, pages);
    TestEnvironment env;
    // Default Options give a draft. ReportFixture::sent supplies the options of a sent
    // declaration.
    auto o = sent ? ReportFixture::sent(u"2"_s) : ReportFixture::Options {};
    o.rows = rows;
    const QString file = writeDeclaration(env, u"12345670012.TST"_s, o);
    const QString out = env.path(u"declaration.pdf"_s);
    QByteArray err;
    // Standard output is not captured (nullptr). Exit code 0 and an empty error stream mean the
    // print succeeded.
    QCOMPARE(runCli(env, {u"print"_s, file, u"-o"_s, out}, nullptr, &err), 0);
    QVERIFY2(err.isEmpty(), err.constData());
    const PdfProbe pdf(out);
    QCOMPARE(pdf.pageCount(), pages);
    // Both the mark and each page's text are compared in their unspaced form, so spacing in the
    // extracted text cannot hide a match.
    const QString mark = PdfProbe::unspaced(ReportTexts::DraftMark.toString());
    for (int page = 1; page <= pages; ++page)
        QCOMPARE(pdf.pageTextUnspaced(page).contains(mark), !sent);
    // A sent declaration must have exactly one image on page 2, and a draft none.
    QCOMPARE(pdf.imageCount(2), sent ? 1 : 0);
    QVERIFY(PdfProbe::unspaced(pdf.pageText(1)).contains(u"محمدرضافرهمند"_s));
}

// printType 3 and an earlier trace code give a derived declaration whose rows file is named in
// lower case. Print must still find that file, and the PDF must have 8 pages.
void tst_PrintCommand::derivedDeclarationReadsItsRows()
{
    TestEnvironment env;
    ReportFixture::Options o;
    o.rows = 2;
    o.printType = 3;
    o.earlierTraceCode = u"139700000001"_s;
    // "E" declarations keep their rows in "MKE…"; the name is matched in any case.
    const QString file = writeDeclaration(env, u"E7770012.TST"_s, o, u"mke7770012.tst"_s);
    const QString out = env.path(u"e.pdf"_s);
    QCOMPARE(runCli(env, {u"print"_s, file, u"--output"_s, out}), 0);
    const PdfProbe pdf(out);
    QCOMPARE(pdf.pageCount(), 8);
    const QString caption = ReportTexts::TypeCorrective.toString();
    QString word;
    for (QChar c : caption)
        if (c.isLetter())
            word += c;
    // Table2Title must be absent from page 3 but present on pages 5 and 6.
    QVERIFY(
        PdfProbe::unspaced(pdf.pageText(3)).contains(PdfProbe::unspaced(ReportTexts::Table2Title.toString())) == false);
    QVERIFY(PdfProbe::unspaced(pdf.pageText(5)).contains(PdfProbe::unspaced(ReportTexts::Table2Title.toString())));
    QVERIFY(PdfProbe::unspaced(pdf.pageText(6)).contains(PdfProbe::unspaced(ReportTexts::Table2Title.toString())));
}

// Setup names how refuses prepares the files: "good", "none", "damaged", "damagedRows",
// "missingRows" or "mismatch". Argument errors end with code 2, file errors with 1.
void tst_PrintCommand::refuses_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("arguments"); // FILE and OUT stand for the prepared paths
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no arguments") << u"good"_s << QStringList {} << 2;
    QTest::newRow("no output") << u"good"_s << QStringList {u"FILE"_s} << 2;
    QTest::newRow("output option without a name") << u"good"_s << QStringList {u"FILE"_s, u"-o"_s} << 2;
    // Two inputs print into a folder: without -o there is nowhere to put them.
    QTest::newRow("two inputs without an output folder") << u"good"_s << QStringList {u"FILE"_s, u"FILE"_s} << 2;
    QTest::newRow("missing declaration") << u"none"_s << QStringList {u"FILE"_s, u"-o"_s, u"OUT"_s} << 1;
    QTest::newRow("damaged declaration") << u"damaged"_s << QStringList {u"FILE"_s, u"-o"_s, u"OUT"_s} << 1;
    QTest::newRow("damaged rows") << u"damagedRows"_s << QStringList {u"FILE"_s, u"-o"_s, u"OUT"_s} << 1;
    // Loading alone would take the missing rows file for an empty one.
    QTest::newRow("rows file missing") << u"missingRows"_s << QStringList {u"FILE"_s, u"-o"_s, u"OUT"_s} << 1;
    // For this row, refuses passes an empty trace code, which blanks the first row's TraceCode, so
    // the rows no longer match the declaration.
    QTest::newRow("rows of another send") << u"mismatch"_s << QStringList {u"FILE"_s, u"-o"_s, u"OUT"_s} << 1;
    QTest::newRow("output folder missing") << u"good"_s << QStringList {u"FILE"_s, u"-o"_s, u"NOWHERE"_s} << 1;
}

void tst_PrintCommand::refuses()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    TestEnvironment env;
    QString file = env.path(u"in/1.TST"_s);
    // With "none", nothing is written, and FILE stands for a path that does not exist.
    if (setup != u"none") {
        auto o = ReportFixture::sent(u"1"_s);
        file = writeDeclaration(env, u"1.TST"_s, o, QString(), setup == u"mismatch" ? QString() : u"same"_s);
    }
    // The chosen file is truncated and replaced by a few plain bytes, so it can no longer be
    // loaded as a dataset.
    if (setup == u"damaged" || setup == u"damagedRows") {
        QFile f(setup == u"damaged" ? file : env.path(u"in/MK1.TST"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    if (setup == u"missingRows")
        QVERIFY(QFile::remove(env.path(u"in/MK1.TST"_s)));
    const QString out = env.path(u"out.pdf"_s);
    // The placeholders are swapped for real paths. NOWHERE points into a folder that was never
    // created.
    for (QString &a : arguments) {
        if (a == u"FILE")
            a = file;
        else if (a == u"OUT")
            a = out;
        else if (a == u"NOWHERE")
            a = env.path(u"no/such/folder/out.pdf"_s);
    }
    QByteArray err;
    QCOMPARE(runCli(env, QStringList {u"print"_s} + arguments, nullptr, &err), exitCode);
    QVERIFY(!err.isEmpty());
    // On any refusal, no PDF may be left at the output path.
    QVERIFY(!QFile::exists(out));
    if (setup == u"missingRows")
        QVERIFY2(QString::fromUtf8(err).contains(u"MK1.TST"_s), err.constData()); // says which file
}

// QTEST_MAIN is used here instead of the GUI-less macro of the other two files.
QTEST_MAIN(tst_PrintCommand)
#include "tst_PrintCommand.moc"
