// Every damaged declaration file must be refused through the real load routine, whatever was
// changed; files of the first packet version still load and are rewritten in the current one.
#include "data/DataPacket.h"
#include "data/TdmTaxreturn.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Length of the trailing SHA-256 digest in bytes. In the current layout the field count sits at
// 4+2+2+8 = 16.
constexpr qsizetype kDigest = 32;
// Current layout: magic(4) version(2) flags(2) generation(8) fieldCount(4) | fields ...
constexpr qsizetype kFieldCountAt = 16;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Recomputes the digest after a deliberate change, so that the change reaches the parser.
QByteArray reseal(QByteArray packet)
{
    // Expects the packet to end in 32 digest bytes already, so callers that build a packet from
    // scratch append 32 zero bytes first. Those bytes are dropped, and the hash of everything
    // before them is appended.
    packet.chop(kDigest);
    return packet + QCryptographicHash::hash(packet, QCryptographicHash::Sha256);
}

// Writes value little-endian at byte offset at of the by-value copy and returns it; sizeof(T) sets
// the width, so withValue<quint16> changes 2 bytes and withValue<quint32> changes 4.
template<typename T>
QByteArray withValue(QByteArray packet, qsizetype at, T value)
{
    qToLittleEndian(value, packet.data() + at);
    return packet;
}

// The packet for a Version dataset whose one row has VersionNo 1.0.3, stamped with the given
// generation.
QByteArray versionPacket(quint64 generation = 0)
{
    TdmTaxreturn dm;
    dm.qVersion.open();
    dm.qVersion.edit();
    dm.qVersion.setValue(u"VersionNo", u"1.0.3"_s);
    dm.qVersion.post();
    return *DataPacket::write(dm.qVersion, nullptr, generation);
}

// The first version, byte by byte from the format's description: the Version.TST of "1.0.3".
QByteArray firstVersionPacket()
{
    return QByteArray::fromHex("4b56445001000000" "01000000" "03" "0f000000" "0900") + "VersionNo"
        + QByteArray::fromHex("0100000000000000" "01000000" "00" "05000000") + "1.0.3";
}

// Fills one row with a name, a rent total as text and the same total as a number, so the packet
// carries both string and floating-point values.
void fillRow(TClientDataSet &q)
{
    q.open();
    q.append();
    q.setValue(u"OwnerLastName", u"کريمي"_s);
    q.setValue(u"IRentPriceSum", u"1200000000"_s);
    q.setValue(u"SumIRentPriceSum", 1200000000.0);
    q.post();
}

} // namespace

class tst_PacketIntegrity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everySingleCharacterChangeRefused();
    void everyCharacterOfARowsFileRefused();
    void everyBitOfThePacketRefused();
    void truncatedFilesRefused();
    void malformedPacketsRefused_data();
    void malformedPacketsRefused();
    void firstVersionStillLoads();
    void generationRoundTrip();
};

void tst_PacketIntegrity::everySingleCharacterChangeRefused()
{
    TestEnvironment env;
    auto &client = TClientEncryptDecrypt::instance();
    const QString file = env.path(u"Version.TST"_s);
    // The encrypted text is what lands on disk, and the untouched file must load before any change
    // is tried.
    const QByteArray good = client.EncryptText(versionPacket());
    writeAll(file, good);
    TdmTaxreturn dm;
    QVERIFY(client.LoadDataSetFromFile(file, dm.qVersion));

    const QByteArray replacements = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= \n";
    // At each position, each of the 67 candidate characters other than the one already there is
    // written in turn, so every load sees exactly one changed character. A refused load must also
    // leave the dataset inactive.
    for (qsizetype at = 0; at < good.size(); ++at) {
        for (const char c : replacements) {
            if (c == good[at])
                continue;
            QByteArray text = good;
            text[at] = c;
            writeAll(file, text);
            TdmTaxreturn other;
            QVERIFY2(!client.LoadDataSetFromFile(file, other.qVersion),
                qPrintable(u"character %1 changed to '%2'"_s.arg(at).arg(QLatin1Char(c))));
            QVERIFY(!other.qVersion.active());
        }
    }
}

void tst_PacketIntegrity::everyCharacterOfARowsFileRefused()
{
    TestEnvironment env;
    auto &client = TClientEncryptDecrypt::instance();
    TdmTaxreturn dm;
    fillRow(dm.qOwnerInfo);
    const QString file = env.path(u"MK1.TST"_s);
    QVERIFY(client.SaveDataSetToFile(dm.qOwnerInfo, file));
    const QByteArray good = readAll(file);
    // The neighbour in the alphabet: the smallest change a hand edit makes, at every position.
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (qsizetype at = 0; at < good.size(); ++at) {
        QByteArray text = good;
        // A character outside the alphabet gives index -1 and becomes A. The last one, /, at index
        // 63, also wraps to A.
        const qsizetype i = alphabet.indexOf(good[at]);
        text[at] = alphabet[(i + 1) % alphabet.size()];
        writeAll(file, text);
        TdmTaxreturn other;
        // The target already holds a row, so the record comparison after the refused load shows
        // that a failure leaves existing data as it was.
        fillRow(other.qOwnerInfo);
        const auto before = other.qOwnerInfo.records();
        QVERIFY2(!client.LoadDataSetFromFile(file, other.qOwnerInfo), qPrintable(QString::number(at)));
        QCOMPARE(other.qOwnerInfo.records(), before);
    }
}

void tst_PacketIntegrity::everyBitOfThePacketRefused()
{
    TdmTaxreturn dm;
    fillRow(dm.qOwnerInfo);
    // Works on the plain packet without encryption: first the unchanged packet must read, then
    // every single-bit flip must be refused.
    const QByteArray packet = *DataPacket::write(dm.qOwnerInfo);
    QVERIFY(DataPacket::read(packet));
    for (qsizetype bit = 0; bit < packet.size() * 8; ++bit) {
        QByteArray flipped = packet;
        // Bit 13, for example, is bit 5 of byte 1, so that byte is XORed with 32.
        flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
        QVERIFY2(!DataPacket::read(flipped), qPrintable(QString::number(bit)));
    }
}

void tst_PacketIntegrity::truncatedFilesRefused()
{
    TestEnvironment env;
    auto &client = TClientEncryptDecrypt::instance();
    const QString file = env.path(u"Version.TST"_s);
    const QByteArray good = client.EncryptText(versionPacket());
    // Every non-empty prefix shorter than the whole text must be refused.
    for (qsizetype n = 1; n < good.size(); ++n) {
        writeAll(file, good.left(n));
        TdmTaxreturn dm;
        QVERIFY2(!client.LoadDataSetFromFile(file, dm.qVersion), qPrintable(QString::number(n)));
    }
    // Whole cipher blocks cut off the end leave a well-formed cipher text: the digest catches it.
    const QByteArray cipher = QByteArray::fromBase64(good);
    // Cuts 8, 16, … bytes from the decoded cipher text while at least one byte remains, then
    // stores the rest as Base64 again.
    for (qsizetype blocks = 1; blocks * 8 < cipher.size(); ++blocks) {
        writeAll(file, cipher.chopped(blocks * 8).toBase64());
        TdmTaxreturn dm;
        QVERIFY(!client.LoadDataSetFromFile(file, dm.qVersion));
    }
}

void tst_PacketIntegrity::malformedPacketsRefused_data()
{
    QTest::addColumn<QByteArray>("packet");
    const QByteArray version = versionPacket();
    // Counting back from the digest: the 5 bytes of 1.0.3 and the 4 bytes before them give
    // stringLengthAt. One byte further back and 4 more give recordCountAt.
    const qsizetype stringLengthAt = version.size() - kDigest - 5 - 4;
    const qsizetype recordCountAt = stringLengthAt - 1 - 4;
    // Built without a digest: the rows that use it add 32 zero bytes and reseal. Its last 4 bytes
    // are the value that the one-record row sets to 1.
    const QByteArray noFields = QByteArray::fromHex("4b56445002000000" "0000000000000000" "00000000")
        + QByteArray::fromHex("0100000000000000" "ffffffff");
    const QByteArray firstNoFields
        = QByteArray::fromHex("4b56445001000000" "00000000" "0100000000000000" "ffffffff");

    QTest::newRow("first version, no fields, 0xFFFFFFFF records") << firstNoFields;
    QTest::newRow("no fields, 0xFFFFFFFF records") << reseal(noFields + QByteArray(kDigest, '\0'));
    QTest::newRow("no fields, one record") << reseal(withValue<quint32>(noFields, noFields.size() - 4, 1)
        + QByteArray(kDigest, '\0'));
    // Each of these rows writes an extreme value into a valid packet and reseals it, so the digest
    // matches and only the parser's own limits can refuse the packet.
    QTest::newRow("0xFFFFFFFF fields") << reseal(withValue<quint32>(version, kFieldCountAt, 0xFFFFFFFFu));
    QTest::newRow("0xFFFFFFFF records") << reseal(withValue<quint32>(version, recordCountAt, 0xFFFFFFFFu));
    QTest::newRow("text of 0xFFFFFFFF bytes") << reseal(withValue<quint32>(version, stringLengthAt, 0xFFFFFFFFu));
    // Offset 4 is the 2-byte version and offset 6 the 2-byte flags of the layout above.
    QTest::newRow("unknown version") << reseal(withValue<quint16>(version, 4, 3));
    QTest::newRow("flags set") << reseal(withValue<quint16>(version, 6, 1));
    // The digest of the generation-1 packet has the right length but belongs to other bytes.
    QTest::newRow("digest of other bytes") << version.chopped(kDigest) + versionPacket(1).right(kDigest);
    QTest::newRow("digest missing") << version.chopped(kDigest);
    QTest::newRow("bytes after the digest") << version + "x";
    // 4096 fields and as many null records as the bytes allow: millions of values from 1 MB.
    QByteArray wide = QByteArray::fromHex("4b56445002000000" "0000000000000000") ;
    wide += withValue<quint32>(QByteArray(4, '\0'), 0, 4096);
    for (int i = 0; i < 4096; ++i)
        wide += QByteArray::fromHex("01" "00000000" "0400") + QByteArray::number(1000 + i);
    // Generation 1 and a count of 2048, followed by 2048 × 512 = 1,048,576 bytes of 0xFF. With
    // 4096 fields, 2048 records make 8,388,608 values.
    wide += withValue<quint64>(QByteArray(8, '\0'), 0, 1) + withValue<quint32>(QByteArray(4, '\0'), 0, 2048);
    wide += QByteArray(2048 * 512, char(0xFF));
    QTest::newRow("4096 fields, 2048 null records") << reseal(wide + QByteArray(kDigest, '\0'));
}

void tst_PacketIntegrity::malformedPacketsRefused()
{
    QFETCH(QByteArray, packet);
    TestEnvironment env;
    auto &client = TClientEncryptDecrypt::instance();
    const QString file = env.path(u"1.TST"_s);
    writeAll(file, client.EncryptText(packet));
    if (QByteArray(QTest::currentDataTag()).startsWith("first version"))
        QCOMPARE(QFileInfo(file).size(), 44);
    // The packet must be refused at every level: by the parser, by the file reader, and by loads
    // into two different datasets. The refusal must also leave an error text.
    QVERIFY(!DataPacket::read(packet));
    QVERIFY(!client.ReadPacketFile(file));
    TdmTaxreturn dm;
    QVERIFY(!client.LoadDataSetFromFile(file, dm.qVersion));
    QVERIFY(!client.LoadDataSetFromFile(file, dm.qOwnerInfo));
    QVERIFY(!client.lastError().isEmpty());
}

void tst_PacketIntegrity::firstVersionStillLoads()
{
    TestEnvironment env;
    auto &client = TClientEncryptDecrypt::instance();
    const QString file = env.path(u"Version.TST"_s);
    writeAll(file, client.EncryptText(firstVersionPacket()));
    TdmTaxreturn dm;
    quint64 generation = 99;
    QVERIFY(client.LoadDataSetFromFile(file, dm.qVersion, &generation));
    // A first-version file carries no generation, so the load reports 0 in place of the caller's
    // 99.
    QCOMPARE(generation, 0u);
    QCOMPARE(dm.qVersion.asString(u"VersionNo"), u"1.0.3"_s);

    // The next save writes the current version, which reads back the same.
    QVERIFY(client.SaveDataSetToFile(dm.qVersion, file, 1));
    const auto plain = client.DecryptText(readAll(file));
    QVERIFY(plain);
    // Bytes 4 and 5 hold the packet version, which must now be 2. The whole plain text must equal
    // a freshly written generation-1 packet.
    QCOMPARE(qFromLittleEndian<quint16>(plain->constData() + 4), 2);
    QCOMPARE(*plain, versionPacket(1));
    TdmTaxreturn again;
    QVERIFY(client.LoadDataSetFromFile(file, again.qVersion, &generation));
    QCOMPARE(generation, 1u);
    QCOMPARE(again.qVersion.records(), dm.qVersion.records());
}

void tst_PacketIntegrity::generationRoundTrip()
{
    TestEnvironment env;
    auto &client = TClientEncryptDecrypt::instance();
    TdmTaxreturn dm;
    fillRow(dm.qOwnerInfo);
    const QString file = env.path(u"MK1.TST"_s);
    // Uses all eight bytes and the top bit, so a value cut to 32 bits or read as signed would not
    // compare equal.
    const quint64 big = 0xFEDCBA9876543210ull;
    QVERIFY(client.SaveDataSetToFile(dm.qOwnerInfo, file, big));
    quint64 generation = 0;
    TdmTaxreturn other;
    QVERIFY(client.LoadDataSetFromFile(file, other.qOwnerInfo, &generation));
    QCOMPARE(generation, big);
    const auto contents = client.ReadPacketFile(file);
    QVERIFY(contents);
    QCOMPARE(contents->generation, big);
    QCOMPARE(contents->records, dm.qOwnerInfo.records());

    // A missing file has no generation yet; a failed load leaves the caller's value alone.
    generation = 5;
    QVERIFY(client.LoadDataSetFromFile(env.path(u"none.TST"_s), other.qOwnerInfo, &generation));
    QCOMPARE(generation, 0u);
    generation = 5;
    // The file was saved from qOwnerInfo, so loading it into qEstate fails. The check below shows
    // the failure leaves generation at 5.
    QVERIFY(!client.LoadDataSetFromFile(file, other.qEstate, &generation));
    QCOMPARE(generation, 5u);
}

QTEST_GUILESS_MAIN(tst_PacketIntegrity)
#include "tst_PacketIntegrity.moc"
