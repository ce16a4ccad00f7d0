/*
 * Checks how declaration files are recognised, found and turned into listing rows.
 * DeclarationFiles decides which names are declarations and where their MK and TM companions live.
 * DeclarationListing::RecurseFolders collects the declaration files of one folder.
 * ListDeclarations loads each file through TdmTaxreturn and TClientEncryptDecrypt to build
 * numbered rows, a skip count and a list of unreadable files. Test folders are filled with
 * writeDeclaration and writeRawFile.
 */
#include "app/DeclarationFiles.h"
#include "app/DeclarationFixture.h"
#include "app/DeclarationListing.h"
#include "app/ListingTexts.h"
#include "support/TestEnvironment.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The listing core without a window: file naming, scanning, and which declarations show.
class tst_DeclarationListing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void declarationFileName_data();
    void declarationFileName();
    void companionFoundInAnyCase();
    void scanSkipsFoldersAndCompanions();
    void missingFolderScansEmpty();
    void rowsAndSkips();
    void damagedFileDoesNotStopListing();
    void missingOwnerFileStillListsUnsent();
    void signFlagReadFromTheFile();
};

void tst_DeclarationListing::declarationFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("declaration");
    QTest::newRow("original") << u"1234567890.TST"_s << true;
    QTest::newRow("derived") << u"E123456789.TST"_s << true;
    QTest::newRow("lower extension") << u"1234.tst"_s << true;
    QTest::newRow("rows") << u"MK1234.TST"_s << false;
    QTest::newRow("working rows") << u"TM1234.TST"_s << false;
    QTest::newRow("rows, other case") << u"Mk1234.TST"_s << false;
    QTest::newRow("working rows, lower") << u"tm1234.tst"_s << false;
    QTest::newRow("other extension") << u"1234.TXT"_s << false;
    QTest::newRow("extension only inside") << u"1234.TST.bak"_s << false;
}

void tst_DeclarationListing::declarationFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, declaration);
    QCOMPARE(DeclarationFiles::isDeclarationFileName(name), declaration);
}

void tst_DeclarationListing::companionFoundInAnyCase()
{
    TestEnvironment env;
    const QString folder = env.path(u"t"_s);
    QDir().mkpath(folder);
    QVERIFY(writeRawFile(folder + u"/Mk55.TST"_s, "x"));
    // An existing file in another case is found; a missing one is named in the program's case.
    QCOMPARE(DeclarationFiles::ownerFilePath(folder, u"55.TST"_s), folder + u"/Mk55.TST"_s);
    QCOMPARE(DeclarationFiles::tempFilePath(folder, u"55.TST"_s), folder + u"/TM55.TST"_s);
    // A name that would be a pattern is compared as text.
    QVERIFY(writeRawFile(folder + u"/MK[1].TST"_s, "x"));
    // The brackets are matched literally against the existing MK[1].TST, and the lower-case
    // extension in the requested name still finds it.
    QCOMPARE(DeclarationFiles::ownerFilePath(folder, u"[1].tst"_s), folder + u"/MK[1].TST"_s);
}

void tst_DeclarationListing::scanSkipsFoldersAndCompanions()
{
    TestEnvironment env;
    const QString folder = env.path(u"t"_s) + u'/';
    // A folder whose name ends in .TST must not be taken as a declaration.
    QDir().mkpath(folder + u"SUB.TST"_s);
    for (const QString &n : {u"b2.TST"_s, u"MKb2.TST"_s, u"TMb2.TST"_s, u"A1.tst"_s, u"notes.txt"_s})
        QVERIFY(writeRawFile(folder + n, "x"));
    const DeclarationScan scan = DeclarationListing::RecurseFolders(folder);
    // Only A1.tst and b2.TST survive; the companions, the folder and notes.txt are dropped, and
    // paths runs parallel to names.
    QCOMPARE(scan.names, (QStringList {u"A1.tst"_s, u"b2.TST"_s}));
    QCOMPARE(scan.paths, (QStringList {folder + u"A1.tst"_s, folder + u"b2.TST"_s}));
}

void tst_DeclarationListing::missingFolderScansEmpty()
{
    TestEnvironment env;
    QVERIFY(DeclarationListing::RecurseFolders(env.path(u"nowhere/"_s)).paths.isEmpty());
    // Both a folder that doesn't exist and an empty path yield an empty scan.
    QVERIFY(DeclarationListing::RecurseFolders(QString()).paths.isEmpty());
}

// Four declarations, two of them skipped. 2.TST was built with a different second taxpayer value
// than the one listed for, and the rows of 4.TST carry a different trace code from its record. The
// rows shown are numbered 1 and 2 without a gap.
void tst_DeclarationListing::rowsAndSkips()
{
    TestEnvironment env;
    const QString folder = env.path(u"t"_s) + u'/';
    auto sent = taxpayerFields(u"0012345679"_s, u"1111111111"_s, u"123456789012"_s);
    QVERIFY(writeDeclaration(folder, {u"1.TST"_s, sent, u"123456789012"_s}));
    QVERIFY(writeDeclaration(folder, {u"2.TST"_s, taxpayerFields(u"0012345679"_s, u"3333333333"_s), {}}));
    QVERIFY(writeDeclaration(folder, {u"3.TST"_s, taxpayerFields(u"0012345679"_s, u"1111111111"_s), {}}));
    QVERIFY(writeDeclaration(folder, {u"4.TST"_s, sent, u"999"_s})); // rows of another sending

    TdmTaxreturn dm;
    DeclarationListing listing(dm, TClientEncryptDecrypt::instance());
    const auto result = listing.ListDeclarations(folder, u"1111111111"_s, true);
    QCOMPARE(result.scan.names.size(), 4);
    QCOMPARE(result.skipCount, 2);
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(result.rows[0].row, 1);
    QCOMPARE(result.rows[0].fileName, u"1.TST"_s);
    QCOMPARE(result.rows[0].status, QString::fromUtf16(ListingTexts::kStatusSent));
    QCOMPARE(result.rows[0].traceCode, u"123456789012"_s);
    QCOMPARE(result.rows[1].row, 2);
    QCOMPARE(result.rows[1].fileName, u"3.TST"_s);
    QCOMPARE(result.rows[1].status, QString::fromUtf16(ListingTexts::kStatusNotSent));
    QCOMPARE(result.rows[1].name, u"مريم کاظمي"_s);
    QCOMPARE(result.rows[1].year, u"1397/12/29"_s);
    QCOMPARE(result.rows[1].directorate, u"غرب استان تهران(شهريار)"_s);
    QCOMPARE(result.rows[1].kind, QString::fromUtf16(ListingTexts::kKindOriginal));
    // The listing closes both datasets of the shared data module when it finishes.
    QVERIFY(!dm.qEstate.active());
    QVERIFY(!dm.qOwnerInfo.active());
}

// Files 2, 3 and 5 are unreadable for different reasons: a garbage record file, a garbage rows
// file, and a record claiming a huge count. Each is reported by name and the listing goes on.
void tst_DeclarationListing::damagedFileDoesNotStopListing()
{
    TestEnvironment env;
    const QString folder = env.path(u"t"_s) + u'/';
    QVERIFY(writeDeclaration(folder, {u"1.TST"_s, taxpayerFields(u"0012345679"_s, u"1111111111"_s), {}}));
    QVERIFY(writeRawFile(folder + u"2.TST"_s, "not a declaration"));
    QVERIFY(writeDeclaration(folder, {u"3.TST"_s, taxpayerFields(u"0012345679"_s, u"1111111111"_s), {}}));
    QVERIFY(writeRawFile(folder + u"MK3.TST"_s, "damaged rows"));
    QVERIFY(writeDeclaration(folder, {u"4.TST"_s, taxpayerFields(u"0012345679"_s, u"1111111111"_s), {}}));
    // No fields and a record count of 0xFFFFFFFF: once the end of the search, by std::bad_alloc.
    const QByteArray fieldless = QByteArray::fromHex("4b56445001000000" "00000000" "0100000000000000" "ffffffff");
    QVERIFY(writeRawFile(folder + u"5.TST"_s, TClientEncryptDecrypt::instance().EncryptText(fieldless)));

    TdmTaxreturn dm;
    DeclarationListing listing(dm, TClientEncryptDecrypt::instance());
    const auto result = listing.ListDeclarations(folder, u"1111111111"_s, false);
    QCOMPARE(result.unreadable, (QStringList {u"2.TST"_s, u"3.TST"_s, u"5.TST"_s}));
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(result.rows[0].fileName, u"1.TST"_s);
    QCOMPARE(result.rows[1].fileName, u"4.TST"_s);
    // Row numbers count only listed files, so 4.TST is row 2.
    QCOMPARE(result.rows[1].row, 2);
}

// A declaration whose rows file is absent is still listed, not reported as unreadable.
void tst_DeclarationListing::missingOwnerFileStillListsUnsent()
{
    TestEnvironment env;
    const QString folder = env.path(u"t"_s) + u'/';
    TestDeclaration d {u"1.TST"_s, taxpayerFields(u"0012345679"_s, u"1111111111"_s), {}};
    d.writeOwnerFile = false;
    QVERIFY(writeDeclaration(folder, d));
    TdmTaxreturn dm;
    DeclarationListing listing(dm, TClientEncryptDecrypt::instance());
    const auto result = listing.ListDeclarations(folder, u"1111111111"_s, false);
    QCOMPARE(result.rows.size(), 1);
    QVERIFY(result.unreadable.isEmpty());
}

// signFlagOf reads SignFlag straight from the file; a damaged or missing file gives an empty
// string, and the data module is left closed.
void tst_DeclarationListing::signFlagReadFromTheFile()
{
    TestEnvironment env;
    const QString folder = env.path(u"t"_s) + u'/';
    auto fields = taxpayerFields(u"0012345679"_s, u"1111111111"_s, u"5"_s);
    fields.insert(u"SignFlag"_s, u"1"_s);
    QVERIFY(writeDeclaration(folder, {u"1.TST"_s, fields, u"5"_s}));
    QVERIFY(writeRawFile(folder + u"2.TST"_s, "damaged"));
    TdmTaxreturn dm;
    DeclarationListing listing(dm, TClientEncryptDecrypt::instance());
    QCOMPARE(listing.signFlagOf(folder + u"1.TST"_s), u"1"_s);
    QCOMPARE(listing.signFlagOf(folder + u"2.TST"_s), QString());
    QCOMPARE(listing.signFlagOf(folder + u"none.TST"_s), QString());
    QVERIFY(!dm.qEstate.active());
}

QTEST_GUILESS_MAIN(tst_DeclarationListing)
#include "tst_DeclarationListing.moc"
