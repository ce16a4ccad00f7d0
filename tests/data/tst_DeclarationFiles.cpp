/*
 * Tests saving and loading data sets as protected declaration files through TClientEncryptDecrypt
 * and the DataPacket format beneath it. Two helpers fill a data set and leave it in Edit; the test
 * saves it to a TestEnvironment path, and a second TdmTaxreturn loads the file so the two record
 * lists can be compared. The failure cases damage the file, load it into another layout, store
 * text that cannot be encoded, limit the file size or rewrite packet bytes, and expect the load or
 * save to be refused. Most of them also check that the target data set or the earlier file is left
 * as it was.
 */
#include "data/DataPacket.h"
#include "data/TdmTaxreturn.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Fills one qEstate record with names, a date, a half-typed date mask and a separated negative
// amount kept as text, then posts it and re-enters Edit so the data set is saved while editing.
void fillDeclaration(TClientDataSet &q)
{
    q.open();
    q.edit();
    q.setValue(u"TaxPayerFirstName", u"علي"_s);
    q.setValue(u"TaxPayerLastName", u"کريمي"_s);
    q.setValue(u"FromDate", u"1397/01/01"_s);
    // The partial mask checks that text is stored verbatim, not normalized.
    q.setValue(u"HelpPayDate1", u"13  /  /"_s);
    q.setValue(u"IRentPriceSumS", u"-1,200,000,000"_s);
    q.setValue(u"EdareKolCode", 21);
    q.setValue(u"PrintType", 3);
    q.post();
    q.edit();
}

// Appends and posts rows numbered from 1 and finishes in Edit; FlagPostNumber alternates and only
// the first row gets an FId, so rows differ in both flags and nulls.
void fillRows(TClientDataSet &q, int rows)
{
    q.open();
    for (int i = 0; i < rows; ++i) {
        q.append();
        q.setValue(u"OwnerLastName", u"مستاجر %1"_s.arg(i + 1));
        q.setValue(u"IRentPriceSum", u"1200000000"_s);
        q.setValue(u"SumIRentPriceSum", 1200000000.0);
        q.setValue(u"OwnerStateArea", 80.5);
        q.setValue(u"FlagPostNumber", i % 2 == 1);
        q.setValue(u"FId", i == 0 ? QVariant(1) : QVariant());
        q.post();
    }
    q.edit();
}

} // namespace

class tst_DeclarationFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void declarationRoundTrip();
    void rowsRoundTrip();
    void missingFileIntoClosedDataSet();
    void missingFileIntoOpenDataSet();
    void unreadableFiles_data();
    void unreadableFiles();
    void otherLayoutRefused();
    void unencodableTextFailsTheSave();
    void failedWriteKeepsPreviousFile();
    void truncatedPacketsRefused();
    void countsBeyondTheBytesRefused();
};

void tst_DeclarationFiles::declarationRoundTrip()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    fillDeclaration(dm.qEstate);
    const QString file = env.path(u"123451234.TST"_s);
    auto &client = TClientEncryptDecrypt::instance();
    // Saving is done while the data set is still in Edit.
    QVERIFY(client.SaveDataSetToFile(dm.qEstate, file));

    TdmTaxreturn other;
    QVERIFY(client.LoadDataSetFromFile(file, other.qEstate));
    QVERIFY(other.qEstate.active());
    QCOMPARE(other.qEstate.recordCount(), 1);
    // The whole record list must match, which covers every field and null flag, not only the ones
    // checked below.
    QCOMPARE(other.qEstate.records(), dm.qEstate.records());
    QCOMPARE(other.qEstate.asString(u"HelpPayDate1"), u"13  /  /"_s);
    QCOMPARE(other.qEstate.asString(u"IRentPriceSumS"), u"-1,200,000,000"_s);
    QCOMPARE(other.qEstate.asString(u"TaxPayerLastName"), u"کريمي"_s);
    // A null field and an empty text field stay distinct through the file.
    QVERIFY(other.qEstate.isNull(u"SecretariatNo"));
    QVERIFY(!other.qEstate.isNull(u"Hoze"));
}

void tst_DeclarationFiles::rowsRoundTrip()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    fillRows(dm.qOwnerInfo, 3);
    dm.qOwnerInfo.setRecNo(2);
    // Of RowIdns 1 to 3, row 2 is deleted before saving, so two rows with a sum of 2.4 billion are
    // written.
    dm.qOwnerInfo.deleteRecord();
    const QString file = env.path(u"MK1.TST"_s);
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.SaveDataSetToFile(dm.qOwnerInfo, file));
    TdmTaxreturn other;
    QVERIFY(client.LoadDataSetFromFile(file, other.qOwnerInfo));
    QCOMPARE(other.qOwnerInfo.records(), dm.qOwnerInfo.records());
    QCOMPARE(other.qOwnerInfo.aggregate(u"AgSumIRentPriceSum"), QVariant(2400000000.0));
    // A new row after reloading still gets a fresh identifier.
    other.qOwnerInfo.append();
    // The auto-increment counter is stored with the rows, so the next row gets 4, not 3.
    QCOMPARE(other.qOwnerInfo.asInteger(u"RowIdns"), 4);
}

void tst_DeclarationFiles::missingFileIntoClosedDataSet()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    // A missing file is not an error: a closed data set is opened empty with its full 186-field
    // layout.
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(env.path(u"none.TST"_s), dm.qEstate));
    QVERIFY(dm.qEstate.active());
    QVERIFY(dm.qEstate.isEmpty());
    QCOMPARE(dm.qEstate.fieldCount(), 186);
}

void tst_DeclarationFiles::missingFileIntoOpenDataSet()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    fillRows(dm.qOwnerInfo, 2);
    // An already open data set keeps its rows when the file is missing.
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(env.path(u"none.TST"_s), dm.qOwnerInfo));
    QCOMPARE(dm.qOwnerInfo.recordCount(), 2);
}

void tst_DeclarationFiles::unreadableFiles_data()
{
    QTest::addColumn<int>("damage");
    QTest::newRow("empty file") << 0;
    QTest::newRow("one Base64 character changed") << 1;
    QTest::newRow("written with another password") << 2;
    QTest::newRow("last block cut off") << 3;
    QTest::newRow("not Base64 at all") << 4;
}

void tst_DeclarationFiles::unreadableFiles()
{
    QFETCH(int, damage);
    TestEnvironment env;
    TdmTaxreturn dm;
    fillRows(dm.qOwnerInfo, 2);
    auto &client = TClientEncryptDecrypt::instance();
    const QString file = env.path(u"MK1.TST"_s);
    QVERIFY(client.SaveDataSetToFile(dm.qOwnerInfo, file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    switch (damage) {
    case 0: text.clear(); break;
    // Swaps one Base64 character in the middle of the text, so the text still decodes but its
    // content changes.
    case 1: text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A'; break;
    // Re-encrypts the decoded file contents under a different password.
    case 2: text = client.EncryptText(QByteArray::fromBase64(text), u"another password"_s); break;
    // Cuts the last 8 bytes off the decoded data before re-encoding it.
    case 3: text = QByteArray::fromBase64(text).chopped(8).toBase64(); break;
    case 4: text = "this is not a declaration\n"; break;
    }
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();

    TdmTaxreturn other;
    // The target holds a row before the load, so a failed load that cleared or changed it would
    // show in the comparison.
    fillRows(other.qOwnerInfo, 1);
    const auto before = other.qOwnerInfo.records();
    QVERIFY(!client.LoadDataSetFromFile(file, other.qOwnerInfo));
    QCOMPARE(other.qOwnerInfo.records(), before);
}

void tst_DeclarationFiles::otherLayoutRefused()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    fillDeclaration(dm.qEstate);
    const QString file = env.path(u"1.TST"_s);
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.SaveDataSetToFile(dm.qEstate, file));
    QVERIFY(!client.LoadDataSetFromFile(file, dm.qOwnerInfo));
    // A file written for qEstate does not load into qOwnerInfo, and the closed data set stays
    // closed.
    QVERIFY(!dm.qOwnerInfo.active());
}

void tst_DeclarationFiles::unencodableTextFailsTheSave()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    fillDeclaration(dm.qEstate);
    const QString file = env.path(u"1.TST"_s);
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.SaveDataSetToFile(dm.qEstate, file));
    // This text includes a character the file's text encoding cannot hold.
    dm.qEstate.setValue(u"TaxPayerBirthPlace", u"تهران \U0001F600"_s);
    QVERIFY(!client.SaveDataSetToFile(dm.qEstate, file));
    // The error names the offending field, and the file from the first save is left in place, so
    // the birth place reloads empty.
    QVERIFY(client.lastError().contains(u"TaxPayerBirthPlace"_s));
    TdmTaxreturn other;
    QVERIFY(client.LoadDataSetFromFile(file, other.qEstate));
    QCOMPARE(other.qEstate.asString(u"TaxPayerBirthPlace"), QString());
}

void tst_DeclarationFiles::failedWriteKeepsPreviousFile()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    fillRows(dm.qOwnerInfo, 1);
    const QString file = env.path(u"MK1.TST"_s);
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.SaveDataSetToFile(dm.qOwnerInfo, file));
    // Keeps the bytes of the good file to compare after the failed save.
    const QByteArray previous = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    // Adding 300 more rows makes the packet larger than the 4096-byte limit set below.
    fillRows(dm.qOwnerInfo, 300);
    // A file-size limit makes the disk "full" part-way through the write, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool saved = client.SaveDataSetToFile(dm.qOwnerInfo, file);
    // The old limit is restored before any check, so a failing check cannot leave the limit in
    // force.
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!saved);
    // The error text must carry a real reason, not the generic one.
    QVERIFY2(!client.lastError().contains(u"Unknown error"_s), qPrintable(client.lastError()));

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The failed save leaves the earlier file byte for byte as it was, and that file still loads
    // its single row.
    QCOMPARE(f.readAll(), previous);
    TdmTaxreturn other;
    QVERIFY(client.LoadDataSetFromFile(file, other.qOwnerInfo));
    QCOMPARE(other.qOwnerInfo.recordCount(), 1);
}

void tst_DeclarationFiles::truncatedPacketsRefused()
{
    TdmTaxreturn dm;
    fillRows(dm.qOwnerInfo, 2);
    const auto packet = DataPacket::write(dm.qOwnerInfo);
    QVERIFY(packet);
    QVERIFY(DataPacket::read(*packet));
    // Every prefix of the packet, down to empty, must be refused, and so must the full packet with
    // one extra byte.
    for (qsizetype n = 0; n < packet->size(); ++n)
        QVERIFY2(!DataPacket::read(packet->left(n)), qPrintable(QString::number(n)));
    QVERIFY(!DataPacket::read(*packet + "x"));
}

void tst_DeclarationFiles::countsBeyondTheBytesRefused()
{
    TdmTaxreturn dm;
    dm.qVersion.open();
    dm.qVersion.edit();
    dm.qVersion.setValue(u"VersionNo", u"123456789012345"_s);  // exactly the field size
    auto packet = *DataPacket::write(dm.qVersion);
    QVERIFY(DataPacket::read(packet));
    // Each change is sealed with a fresh digest, so that it reaches the bounds of the parser.
    const auto reseal = [](QByteArray p) {
        // The last 32 bytes are a SHA-256 digest of everything before them; replacing them makes
        // the edited packet pass that check.
        p.chop(32);
        return p + QCryptographicHash::hash(p, QCryptographicHash::Sha256);
    };
    // Layout: magic(4) version(2) flags(2) generation(8) count(4) | type(1) size(4) nameLen(2)
    // "VersionNo"(9) | autoinc(8) records(4) ... digest(32)
    const qsizetype recordCountAt = 20 + 1 + 4 + 2 + 9 + 8;
    // The header is 4 + 2 + 2 + 8 + 4 = 20 bytes, and the field entry and counter add 1 + 4 + 2 +
    // 9 + 8, so the four bytes of the record count start at offset 44.
    QByteArray lying = packet;
    // One byte of the count becomes 0x7f, so the packet claims more records than its bytes hold.
    lying[recordCountAt + 3] = char(0x7f);
    QVERIFY(!DataPacket::read(reseal(lying)));
    // A text one longer than its field, with the bytes present: refused on the size alone.
    QByteArray longText = packet;
    // The 15-character text is the last data before the digest, so inserting there makes it 16
    // characters.
    longText.insert(packet.size() - 32, "6");
    // This byte lies four bytes before the text, in its length field, which is set to 16 so the
    // length matches the bytes and only the field size can refuse it.
    longText[packet.size() - 32 - 15 - 4] = char(16);
    QVERIFY(!DataPacket::read(reseal(longText)));
}

QTEST_GUILESS_MAIN(tst_DeclarationFiles)
#include "tst_DeclarationFiles.moc"
