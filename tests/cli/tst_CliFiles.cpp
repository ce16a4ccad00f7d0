/*
 * Tests the schema, show and import commands, which turn the encrypted data files into JSON and
 * back. schema must list a layout's fields with the same name, type and size as
 * DeclarationLayouts. show prints a file as a document with fields and records that import can
 * take back, and import writes a data file from such a document. Helpers run the program and parse
 * its standard output, write raw bytes to a path, and build a two-row owner file with
 * TClientEncryptDecrypt. Every refusal must exit with 1, write to standard error, and leave any
 * output file absent or unchanged.
 */
#include "data/DeclarationLayouts.h"
#include "data/TdmTaxreturn.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Standard error is thrown away. Output that is not JSON gives a null document, so callers then
// see an empty array or object.
QJsonDocument runJson(const TestEnvironment &env, const QStringList &args, int *rc = nullptr)
{
    QByteArray out, err;
    const int code = runCli(env, args, &out, &err);
    if (rc)
        *rc = code;
    return QJsonDocument::fromJson(out);
}

// A failing QVERIFY here returns from this helper only; the test records the failure but carries
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two owner rows with a quoted last name, a fractional area and a date of blank parts, saved as
// MK1.TST in the environment.
QString sampleRowsFile(const TestEnvironment &env)
{
    TdmTaxreturn dm;
    dm.qOwnerInfo.open();
    for (int i = 0; i < 2; ++i) {
        dm.qOwnerInfo.append();
        dm.qOwnerInfo.setValue(u"OwnerLastName", u"مستاجر \"%1\""_s.arg(i));
        dm.qOwnerInfo.setValue(u"OwnerStateArea", 80.25);
        dm.qOwnerInfo.setValue(u"OwnerContractDate", u"13  /  /"_s);
        dm.qOwnerInfo.post();
    }
    const QString file = env.path(u"MK1.TST"_s);
    TClientEncryptDecrypt::instance().SaveDataSetToFile(dm.qOwnerInfo, file);
    return file;
}

} // namespace

class tst_CliFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void schema_data();
    void schema();
    void schemaUnknownLayout();
    void showImportRoundTrip();
    void importRefuses_data();
    void importRefuses();
    void showDamagedFile();
    void fieldlessPacketRefused_data();
    void fieldlessPacketRefused();
    void importRefusesShape_data();
    void importRefusesShape();
    void importTakesAFullRowsFile();
};

void tst_CliFiles::schema_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("count");
    QTest::newRow("estate") << u"estate"_s << 186;
    QTest::newRow("owner") << u"owner"_s << 142;
    QTest::newRow("version") << u"version"_s << 1;
}

void tst_CliFiles::schema()
{
    QFETCH(QString, layout);
    QFETCH(int, count);
    TestEnvironment env;
    int rc = -1;
    const QJsonArray fields = runJson(env, {u"schema"_s, layout}, &rc).array();
    QCOMPARE(rc, 0);
    QCOMPARE(fields.size(), count);
    // Any layout other than estate and owner is compared with the version fields.
    const FieldDefs &defs = layout == u"estate"_s ? DeclarationLayouts::estateFields()
                          : layout == u"owner"_s  ? DeclarationLayouts::ownerFields()
                                                  : DeclarationLayouts::versionFields();
    // Fields must come in the layout's own order, not only as a set.
    for (int i = 0; i < count; ++i) {
        const QJsonObject f = fields[i].toObject();
        QCOMPARE(f.value(u"name"_s).toString(), defs[i].name);
        QCOMPARE(f.value(u"type"_s).toString(), fieldTypeName(defs[i].type));
        QCOMPARE(f.value(u"size"_s).toInt(), defs[i].size);
    }
    if (layout == u"estate"_s) {
        QCOMPARE(fields[177].toObject().value(u"type"_s).toString(), u"smallint"_s);  // PrintType
        QCOMPARE(fields[34].toObject().value(u"size"_s).toInt(), 256);                // WorkPlaceAddress1
    }
    if (layout == u"owner"_s)
        QCOMPARE(fields[139].toObject().value(u"type"_s).toString(), u"autoinc"_s);  // RowIdns
}

void tst_CliFiles::schemaUnknownLayout()
{
    TestEnvironment env;
    // rows is not a layout name, so schema refuses it as wrong use.
    QCOMPARE(runCli(env, {u"schema"_s, u"rows"_s}), 2);
}

void tst_CliFiles::showImportRoundTrip()
{
    TestEnvironment env;
    const QString file = sampleRowsFile(env);
    int rc = -1;
    const QJsonDocument shown = runJson(env, {u"show"_s, file}, &rc);
    QCOMPARE(rc, 0);
    const QJsonObject first = shown.object().value(u"records"_s).toArray().first().toObject();
    QCOMPARE(first.value(u"OwnerLastName"_s).toString(), u"مستاجر \"0\""_s);
    // OwnerFlag was never set and comes out null, while the unset OwnerTIN text comes out as an
    // empty string.
    QVERIFY(first.value(u"OwnerFlag"_s).isNull());
    QCOMPARE(first.value(u"OwnerTIN"_s).toString(), u""_s);
    // toBool(true) defaults to true, so the check fails if the value is missing or is not false.
    QCOMPARE(first.value(u"FlagPostNumber"_s).toBool(true), false);

    const QString json = env.path(u"rows.json"_s);
    // show's output is written back unchanged as import's input.
    writeFile(json, shown.toJson());
    const QString copy = env.path(u"MK2.TST"_s);
    QCOMPARE(runCli(env, {u"import"_s, json, u"-o"_s, copy}), 0);
    TdmTaxreturn a, b;
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.LoadDataSetFromFile(file, a.qOwnerInfo));
    QVERIFY(client.LoadDataSetFromFile(copy, b.qOwnerInfo));
    // The copy must hold the same records as the file it was shown from.
    QCOMPARE(b.qOwnerInfo.records(), a.qOwnerInfo.records());
}

void tst_CliFiles::importRefuses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("unknown field") << u"NoSuchField"_s << QJsonValue(1);
    QTest::newRow("text in an integer field") << u"OwnerFlag"_s << QJsonValue(u"1"_s);
    QTest::newRow("fraction in an integer field") << u"OwnerFlag"_s << QJsonValue(1.5);
    QTest::newRow("number in a text field") << u"OwnerLastName"_s << QJsonValue(5);
    QTest::newRow("number in a boolean field") << u"FlagPostNumber"_s << QJsonValue(1);
    QTest::newRow("text longer than its field") << u"ownerPostCode1"_s << QJsonValue(u"123456"_s);
    QTest::newRow("text outside the code page") << u"OwnerLastName"_s << QJsonValue(u"کريمی"_s);
}

void tst_CliFiles::importRefuses()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    TestEnvironment env;
    // The record holds one field, and the document takes its fields from schema, so only that
    // value can be at fault.
    QJsonObject record{{field, value}};
    const QJsonObject doc{
        {u"fields"_s, runJson(env, {u"schema"_s, u"owner"_s}).array()},
        {u"records"_s, QJsonArray{record}},
    };
    const QString json = env.path(u"bad.json"_s);
    writeFile(json, QJsonDocument(doc).toJson());
    const QString out = env.path(u"MK9.TST"_s);
    QByteArray err;
    QCOMPARE(runCli(env, {u"import"_s, json, u"-o"_s, out}, nullptr, &err), 1);
    QVERIFY(!err.isEmpty());
    // A refused import writes no output file.
    QVERIFY(!QFile::exists(out));
}

void tst_CliFiles::showDamagedFile()
{
    TestEnvironment env;
    const QString file = env.path(u"broken.TST"_s);
    // Plain bytes that were never encrypted cannot be read, so show exits with 1.
    writeFile(file, "not encrypted");
    QByteArray err;
    QCOMPARE(runCli(env, {u"show"_s, file}, nullptr, &err), 1);
    QVERIFY(!err.isEmpty());
}

void tst_CliFiles::fieldlessPacketRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("show") << u"show"_s;
    QTest::newRow("check") << u"check"_s;
    QTest::newRow("print") << u"print"_s;
    QTest::newRow("list") << u"list"_s;
}

// The 44-byte file: no fields and a record count of 0xFFFFFFFF once made every reader allocate
// without bound.
void tst_CliFiles::fieldlessPacketRefused()
{
    QFETCH(QString, command);
    TestEnvironment env;
    const QString folder = env.path(u"0012345679"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + u"/1.TST"_s;
    const QByteArray packet = QByteArray::fromHex("4b56445001000000" "00000000" "0100000000000000" "ffffffff");
    // Encrypted like a data file, so each command gets past decryption to the packet itself.
    writeFile(file, TClientEncryptDecrypt::instance().EncryptText(packet));
    QCOMPARE(QFileInfo(file).size(), 44);

    // print also needs an output file, and list reads a folder with a postal code instead of a
    // file.
    QStringList arguments{command, file};
    if (command == u"print"_s)
        arguments << u"-o"_s << env.path(u"out.pdf"_s);
    if (command == u"list"_s)
        arguments = QStringList{command, folder, u"--postal"_s, u"1111111111"_s};
    QByteArray out, err;
    QCOMPARE(runCli(env, arguments, &out, &err), 1);
    const QString message = QString::fromUtf8(err);
    // The message must name the file.
    QVERIFY2(message.contains(u"1.TST"_s) && message.contains(u"فايل"_s), qPrintable(message));
    // print must not leave a PDF behind.
    QVERIFY(!QFile::exists(env.path(u"out.pdf"_s)));
}

void tst_CliFiles::importRefusesShape_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // a part of the message saying what was expected
    // The data function builds its own environment only to fetch the owner fields from schema.
    TestEnvironment env;
    const QJsonArray fields = runJson(env, {u"schema"_s, u"owner"_s}).array();
    // Wraps any records value in a document with valid fields, so each row tests only the shape of
    // records.
    const auto with = [&](const QJsonValue &records) {
        return QJsonDocument(QJsonObject{{u"fields"_s, fields}, {u"records"_s, records}}).toJson();
    };
    // 403 rows is one more than the 402 that importTakesAFullRowsFile shows are accepted, and the
    // message must name 402.
    QJsonArray rows403;
    for (int i = 0; i < 403; ++i)
        rows403.append(QJsonObject{{u"OwnerLastName"_s, u"رديف"_s}});
    QTest::newRow("records a string") << with(u"none"_s) << u"records"_s;
    QTest::newRow("records an object") << with(QJsonObject{{u"OwnerLastName"_s, u"x"_s}}) << u"records"_s;
    QTest::newRow("records missing") << QJsonDocument(QJsonObject{{u"fields"_s, fields}}).toJson() << u"records"_s;
    QTest::newRow("records of numbers") << with(QJsonArray{1, 2}) << u"شيء JSON"_s;
    QTest::newRow("fields missing") << QJsonDocument(QJsonObject{{u"records"_s, QJsonArray()}}).toJson()
                                    << u"fields"_s;
    QTest::newRow("top-level array") << QJsonDocument(QJsonArray{QJsonObject{}}).toJson() << u"شيء JSON"_s;
    QTest::newRow("top-level number") << QByteArray("42") << u"شيء JSON"_s;
    QTest::newRow("403 rows") << with(rows403) << u"402"_s;
}

// A refused import says what it expected and leaves the file it would have written untouched.
void tst_CliFiles::importRefusesShape()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    TestEnvironment env;
    const QString input = env.path(u"rows.json"_s);
    writeFile(input, json);
    // The output is an existing rows file, so the test can tell that a refusal leaves it byte for
    // byte as it was.
    const QString output = sampleRowsFile(env);
    const QByteArray before = [&] { QFile f(output); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QByteArray err;
    QCOMPARE(runCli(env, {u"import"_s, input, u"-o"_s, output}, nullptr, &err), 1);
    QVERIFY2(QString::fromUtf8(err).contains(expected), err.constData());
    QFile f(output);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void tst_CliFiles::importTakesAFullRowsFile()
{
    TestEnvironment env;
    QJsonArray rows;
    // 402 rows, the most import accepts, each with a numbered last name.
    for (int i = 0; i < 402; ++i)
        rows.append(QJsonObject{{u"OwnerLastName"_s, u"مستاجر %1"_s.arg(i + 1)}});
    const QJsonObject doc{{u"fields"_s, runJson(env, {u"schema"_s, u"owner"_s}).array()}, {u"records"_s, rows}};
    const QString input = env.path(u"rows.json"_s);
    writeFile(input, QJsonDocument(doc).toJson());
    const QString output = env.path(u"MK1.TST"_s);
    QCOMPARE(runCli(env, {u"import"_s, input, u"-o"_s, output}), 0);
    TdmTaxreturn dm;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(output, dm.qOwnerInfo));
    QCOMPARE(dm.qOwnerInfo.recordCount(), 402);
    // The written file must be readable and writable by its owner only.
    QCOMPARE(fileMode(output), 0600);
}

QTEST_GUILESS_MAIN(tst_CliFiles)
#include "tst_CliFiles.moc"
