/*
 * Tests PrintSelection::prepare, which takes the row picked in the taxpayer grid and loads that
 * declaration and its property-rows file into the datasets. It then decides whether to preview, do
 * nothing, or fail with a message. Each test runs in a fresh TestEnvironment, writes files with
 * writeDeclaration into the folder of the taxpayer's code, and builds the grid with gridOf. It
 * then checks the outcome, the error text, the loaded datasets and the returned paths. The cases
 * cover the title row and out-of-range rows, how trace codes on the declaration and its rows
 * decide, the row marked FId 1, nationality choosing the code, lower-case rows-file prefixes and
 * damaged files.
 */
#include "ReportFixture.h"

#include "app/DataFolder.h"
#include "data/TdmTaxreturn.h"
#include "report/DeclarationSnapshot.h"
#include "report/PrintSelection.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using PrintSelection::Outcome;

namespace {

// The taxpayer code most tests write under, so their files share one folder.
constexpr QStringView kCode = u"0012345679";

// A written declaration as the grid lists it: the full path and the bare file name.
struct Written {
    QString declaration; // path
    QString name; // file name
};

// Writes one declaration and its property rows into the taxpayer folder of its code.
Written writeDeclaration(const QString &name, const QString &firstName, const QString &traceCode,
    const QString &rowsTraceCode, int rows = 2, const QString &ownerPrefix = u"MK"_s, int nationality = 0,
    const QString &code = QString(kCode.toString()))
{
    // Only the first stored row gets rowsTraceCode. With rows below zero the rows file is not
    // written at all; with zero it is written empty.
    TdmTaxreturn dm;
    ReportFixture::Options o;
    o.rows = rows;
    o.traceCode = traceCode;
    ReportFixture::fill(dm, o);
    dm.qEstate.edit();
    dm.qEstate.setValue(u"TaxPayerFirstName", firstName);
    dm.qEstate.setValue(u"TaxPayerNationality", nationality);
    // Nationality 1 stores the code as OtherNationalityCode, any other value as NationalCode. The
    // folder always comes from code either way.
    dm.qEstate.setValue(nationality == 1 ? u"OtherNationalityCode" : u"NationalCode", code);
    dm.qEstate.post();
    if (rows > 0) {
        dm.qOwnerInfo.first();
        dm.qOwnerInfo.edit();
        dm.qOwnerInfo.setValue(u"TraceCode", rowsTraceCode);
        dm.qOwnerInfo.post();
    }
    const QString folder = DataFolder::taxpayerDir(code);
    QDir().mkpath(folder);
    const auto &client = TClientEncryptDecrypt::instance();
    const QString path = folder + name;
    // qFatal ends the whole run, since every later check would be meaningless without the files.
    if (!client.SaveDataSetToFile(dm.qEstate, path))
        qFatal("declaration not written");
    if (rows >= 0 && !client.SaveDataSetToFile(dm.qOwnerInfo, folder + ownerPrefix + name))
        qFatal("rows not written");
    return {path, name};
}

PrintSelection::GridSelection gridOf(const QList<Written> &listed, int selected)
{
    PrintSelection::GridSelection g;
    // The title row takes one place, so declarations are rows 1 to n and row k lists the k-th
    // file. For example, three listed with row 2 selected picks the second.
    g.rowCount = int(listed.size()) + 1;
    g.selectedRow = selected;
    for (const auto &w : listed) {
        g.listBoxOk << w.declaration;
        g.listFileNameOk << w.name;
    }
    return g;
}

} // namespace

class tst_PrintSelection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nothingWithoutADeclarationRow_data();
    void nothingWithoutADeclarationRow();
    void traceCodesDecide_data();
    void traceCodesDecide();
    void firstRowFoundByFId();
    void printsTheSelectedRowNotTheLast();
    void nationalityChoosesTheFolder_data();
    void nationalityChoosesTheFolder();
    void derivedDeclarationFindsItsRowsInAnyCase();
    void unreadableFilesAreReported_data();
    void unreadableFilesAreReported();
};

void tst_PrintSelection::nothingWithoutADeclarationRow_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("selected");
    // Row 0 is the title row. In the last case one file is listed, so the grid has two rows and
    // row 3 lies past both lists.
    QTest::newRow("only the title row") << 0 << 0;
    QTest::newRow("title row selected") << 2 << 0;
    QTest::newRow("row past the lists") << 1 << 3;
}

void tst_PrintSelection::nothingWithoutADeclarationRow()
{
    QFETCH(int, listed);
    QFETCH(int, selected);
    TestEnvironment env;
    QList<Written> rows;
    for (int i = 0; i < listed; ++i)
        rows << writeDeclaration(u"%1.TST"_s.arg(100 + i), u"علي"_s, QString(), QString());
    TdmTaxreturn dm;
    const auto r = PrintSelection::prepare(dm, gridOf(rows, selected));
    QCOMPARE(r.outcome, Outcome::Nothing);
    QVERIFY(r.error.isEmpty());
    // On Nothing the datasets are left closed and no paths are returned.
    QVERIFY(!dm.qEstate.active());
    QVERIFY(!dm.qOwnerInfo.active());
    QVERIFY(r.paths.isEmpty());
}

void tst_PrintSelection::traceCodesDecide_data()
{
    QTest::addColumn<QString>("traceCode");
    QTest::addColumn<QString>("rowsTraceCode");
    QTest::addColumn<int>("rows"); // -1: no rows file at all
    QTest::addColumn<int>("outcome");
    const int preview = int(Outcome::Preview), nothing = int(Outcome::Nothing), failed = int(Outcome::Failed);
    // A draft has no trace code and previews only when its rows have none either. A sent
    // declaration needs rows with the same code. Any mismatch in either direction gives Nothing,
    // not an error.
    QTest::newRow("draft") << QString() << QString() << 2 << preview;
    QTest::newRow("sent, rows agree") << u"139712345678"_s << u"139712345678"_s << 2 << preview;
    QTest::newRow("sent, rows not updated") << u"139712345678"_s << QString() << 2 << nothing;
    QTest::newRow("rows of another send") << u"139712345678"_s << u"139799999999"_s << 2 << nothing;
    QTest::newRow("draft whose rows say sent") << QString() << u"139712345678"_s << 2 << nothing;
    // Zero rows means an empty rows file, which still previews.
    QTest::newRow("draft without rows") << QString() << QString() << 0 << preview;
    // A missing rows file would print the declaration without its properties: refused.
    QTest::newRow("draft, rows file missing") << QString() << QString() << -1 << failed;
    QTest::newRow("sent, rows file missing") << u"139712345678"_s << QString() << -1 << failed;
}

void tst_PrintSelection::traceCodesDecide()
{
    QFETCH(QString, traceCode);
    QFETCH(QString, rowsTraceCode);
    QFETCH(int, rows);
    QFETCH(int, outcome);
    TestEnvironment env;
    const Written w = writeDeclaration(u"1000012.TST"_s, u"علي"_s, traceCode, rowsTraceCode, rows);
    TdmTaxreturn dm;
    const auto r = PrintSelection::prepare(dm, gridOf({w}, 1));
    QCOMPARE(int(r.outcome), outcome);
    // On failure only the message is checked, and it must name the missing MK rows file.
    if (r.outcome == Outcome::Failed) {
        QVERIFY2(r.error.contains(u"MK1000012.TST"_s), qPrintable(r.error)); // the missing file is named
        return;
    }
    // The datasets hold the declaration either way, as after the command's loading steps.
    QVERIFY(dm.qEstate.active());
    QCOMPARE(dm.qEstate.asString(u"TraceCode"), traceCode);
    // std::max turns the zero-row case into an empty rows dataset; the -1 cases have already
    // returned as Failed.
    QCOMPARE(dm.qOwnerInfo.recordCount(), std::max(rows, 0));
    // traceCodesAgree on the loaded snapshot must give the same verdict as prepare did.
    QCOMPARE(PrintSelection::traceCodesAgree(DeclarationSnapshot::take(dm)), r.outcome == Outcome::Preview);
}

void tst_PrintSelection::firstRowFoundByFId()
{
    TestEnvironment env;
    // The row marked FId 1 is not the first one stored: the comparison uses the marked row.
    TdmTaxreturn src;
    ReportFixture::Options o;
    o.traceCode = u"139712345678"_s;
    o.rows = 3;
    ReportFixture::fill(src, o);
    // Setting NationalCode to kCode keeps the files in the folder the grid path below points at.
    src.qEstate.edit();
    src.qEstate.setValue(u"NationalCode", kCode.toString());
    src.qEstate.post();
    // The first stored row loses its FId and trace code, and row 3 gets FId 1 with the
    // declaration's code. Preview then proves the comparison read row 3.
    src.qOwnerInfo.first();
    src.qOwnerInfo.edit();
    src.qOwnerInfo.setNull(u"FId");
    src.qOwnerInfo.setValue(u"TraceCode", QString());
    src.qOwnerInfo.post();
    src.qOwnerInfo.setRecNo(3);
    src.qOwnerInfo.edit();
    src.qOwnerInfo.setValue(u"FId", 1);
    src.qOwnerInfo.setValue(u"TraceCode", u"139712345678"_s);
    src.qOwnerInfo.post();
    const QString folder = DataFolder::taxpayerDir(kCode.toString());
    QDir().mkpath(folder);
    const auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.SaveDataSetToFile(src.qEstate, folder + u"1.TST"_s));
    QVERIFY(client.SaveDataSetToFile(src.qOwnerInfo, folder + u"MK1.TST"_s));

    TdmTaxreturn dm;
    QCOMPARE(PrintSelection::prepare(dm, gridOf({{folder + u"1.TST"_s, u"1.TST"_s}}, 1)).outcome, Outcome::Preview);
    // After prepare, the current rows record is the one marked FId 1.
    QCOMPARE(dm.qOwnerInfo.asInteger(u"FId"), 1);
}

void tst_PrintSelection::printsTheSelectedRowNotTheLast()
{
    TestEnvironment env;
    const QList<Written> listed = {writeDeclaration(u"1.TST"_s, u"اول"_s, QString(), QString()),
        writeDeclaration(u"2.TST"_s, u"دوم"_s, QString(), QString()),
        writeDeclaration(u"3.TST"_s, u"سوم"_s, QString(), QString())};
    TdmTaxreturn dm;
    const auto r = PrintSelection::prepare(dm, gridOf(listed, 2));
    QCOMPARE(r.outcome, Outcome::Preview);
    QCOMPARE(dm.qEstate.asString(u"TaxPayerFirstName"), u"دوم"_s);
    const QString folder = DataFolder::taxpayerDir(kCode.toString());
    // Every path is built in the code's folder from the selected file name: MK for the rows, TM
    // for the temporary file.
    QCOMPARE(r.paths.estateFile, folder + u"2.TST"_s);
    QCOMPARE(r.paths.ownerFile, folder + u"MK2.TST"_s);
    QCOMPARE(r.paths.tempFile, folder + u"TM2.TST"_s);
}

void tst_PrintSelection::nationalityChoosesTheFolder_data()
{
    QTest::addColumn<int>("nationality");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("preview");
    // Nationality 0 reads the national code and 1 the comprehensive code. Nationality 2 matches
    // neither, and a code containing .. can't name a folder; both give Nothing.
    QTest::newRow("Iranian: national code") << 0 << u"0012345679"_s << true;
    QTest::newRow("foreign: comprehensive code") << 1 << u"123456789012"_s << true;
    QTest::newRow("neither") << 2 << u"0012345679"_s << false;
    QTest::newRow("code that is no folder name") << 0 << u"../0012345679"_s << false;
}

void tst_PrintSelection::nationalityChoosesTheFolder()
{
    QFETCH(int, nationality);
    QFETCH(QString, code);
    QFETCH(bool, preview);
    TestEnvironment env;
    // The files lie in the folder of a well-formed code; the record names its own code.
    const QString folderCode = code.startsWith(u"..") ? code.mid(3) : code;
    Written w = writeDeclaration(
        u"7.TST"_s, u"علي"_s, QString(), QString(), 2, u"MK"_s, nationality == 2 ? 0 : nationality, folderCode);
    // Reloads the saved declaration, changes nationality and code in place and saves it over
    // itself. The record then disagrees with the folder it lies in.
    if (nationality == 2 || code != folderCode) {
        TdmTaxreturn edit;
        const auto &client = TClientEncryptDecrypt::instance();
        QVERIFY(client.LoadDataSetFromFile(w.declaration, edit.qEstate));
        edit.qEstate.first();
        edit.qEstate.edit();
        edit.qEstate.setValue(u"TaxPayerNationality", nationality);
        edit.qEstate.setValue(u"NationalCode", code);
        edit.qEstate.post();
        QVERIFY(client.SaveDataSetToFile(edit.qEstate, w.declaration));
    }
    TdmTaxreturn dm;
    const auto r = PrintSelection::prepare(dm, gridOf({w}, 1));
    QCOMPARE(r.outcome, preview ? Outcome::Preview : Outcome::Nothing);
    if (preview)
        QCOMPARE(r.paths.ownerFile, DataFolder::taxpayerDir(code) + u"MK7.TST"_s);
    else
        QVERIFY(r.paths.ownerFile.isEmpty());
}

void tst_PrintSelection::derivedDeclarationFindsItsRowsInAnyCase()
{
    TestEnvironment env;
    // A derived declaration "E…" keeps its rows in "MKE…"; here stored in lower case.
    const Written w = writeDeclaration(u"E5550012.TST"_s, u"علي"_s, QString(), QString(), 3, u"mk"_s);
    TdmTaxreturn dm;
    const auto r = PrintSelection::prepare(dm, gridOf({w}, 1));
    QCOMPARE(r.outcome, Outcome::Preview);
    QCOMPARE(dm.qOwnerInfo.recordCount(), 3);
    QCOMPARE(QFileInfo(r.paths.ownerFile).fileName(), u"mkE5550012.TST"_s);
    QCOMPARE(QFileInfo(PrintSelection::ownerFileFor(w.declaration)).fileName(), u"mkE5550012.TST"_s);
}

void tst_PrintSelection::unreadableFilesAreReported_data()
{
    QTest::addColumn<bool>("damageDeclaration");
    QTest::newRow("declaration file damaged") << true;
    QTest::newRow("rows file damaged") << false;
}

void tst_PrintSelection::unreadableFilesAreReported()
{
    QFETCH(bool, damageDeclaration);
    TestEnvironment env;
    const Written w = writeDeclaration(u"9.TST"_s, u"علي"_s, QString(), QString());
    // One of the two files is overwritten with plain text; either damaged file must give Failed
    // with a message.
    QFile f(damageDeclaration ? w.declaration : DataFolder::taxpayerDir(kCode.toString()) + u"MK9.TST"_s);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a declaration");
    f.close();
    TdmTaxreturn dm;
    const auto r = PrintSelection::prepare(dm, gridOf({w}, 1));
    QCOMPARE(r.outcome, Outcome::Failed);
    QVERIFY(!r.error.isEmpty());
}

QTEST_MAIN(tst_PrintSelection)
#include "tst_PrintSelection.moc"
