/*
 * Tests the list command: it writes declaration files into one folder of the test environment
 * using the DeclarationFixture helpers, runs "list FOLDER --postal CODE" through runCli, and
 * checks the JSON array of rows it prints. Further tests cover an empty folder and malformed
 * arguments, where the exit code separates usage errors (2) from a folder that cannot be read (1).
 */
#include "app/DeclarationFixture.h"
#include "app/ListingTexts.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

// "kelvora-cli list": the rows the main window's grid would show, as JSON.
class tst_ListCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsLikeTheGrid();
    void emptyFolder();
    void usage_data();
    void usage();
};

void tst_ListCommand::listsLikeTheGrid()
{
    TestEnvironment env;
    const QString folder = env.dataDir() + u"0012345679/"_s;
    auto sent = taxpayerFields(u"0012345679"_s, u"1111111111"_s, u"139712345678"_s);
    // The first file carries PrintType 2 and a trace code. It is expected to be listed as sent,
    // with the replacement kind.
    sent[u"PrintType"_s] = 2;
    QVERIFY(writeDeclaration(folder, {u"1.TST"_s, sent, u"139712345678"_s}));
    // This file's postal code differs from the one asked for, so it is filtered out.
    QVERIFY(writeDeclaration(folder, {u"2.TST"_s, taxpayerFields(u"0012345679"_s, u"2222222222"_s), {}}));
    // A taxpayer with no national code and an OtherNationalityCode is listed under that other
    // code.
    auto foreign = taxpayerFields(QString(), u"1111111111"_s);
    foreign[u"OtherNationalityCode"_s] = u"12345678903"_s;
    QVERIFY(writeDeclaration(folder, {u"3.TST"_s, foreign, {}}));
    // A file that is not a declaration, to check that one bad file does not stop the listing.
    QVERIFY(writeRawFile(folder + u"4.TST"_s, "damaged"));

    QByteArray out, err;
    // The damaged 4.TST is named and makes the listing incomplete: exit 1, the rest still listed.
    QCOMPARE(runCli(env, {u"list"_s, folder, u"--postal"_s, u"1111111111"_s}, &out, &err), 1);
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    QCOMPARE(rows.size(), 2);
    const QJsonObject first = rows[0].toObject();
    // Rows are numbered from 1 in the order listed.
    QCOMPARE(first[u"row"_s].toInt(), 1);
    QCOMPARE(first[u"name"_s].toString(), u"مريم کاظمي"_s);
    QCOMPARE(first[u"code"_s].toString(), u"0012345679"_s);
    QCOMPARE(first[u"status"_s].toString(), QString::fromUtf16(ListingTexts::kStatusSent));
    QCOMPARE(first[u"traceCode"_s].toString(), u"139712345678"_s);
    QCOMPARE(first[u"kind"_s].toString(), QString::fromUtf16(ListingTexts::kKindReplacement));
    QCOMPARE(first[u"year"_s].toString(), u"1397/12/29"_s);
    QCOMPARE(first[u"file"_s].toString(), folder + u"1.TST"_s);
    QCOMPARE(first[u"directorate"_s].toString(), u"غرب استان تهران(شهريار)"_s);
    const QJsonObject second = rows[1].toObject();
    QCOMPARE(second[u"row"_s].toInt(), 2);
    QCOMPARE(second[u"code"_s].toString(), u"12345678903"_s);
    QCOMPARE(second[u"status"_s].toString(), QString::fromUtf16(ListingTexts::kStatusNotSent));
    QVERIFY(QString::fromUtf8(err).contains(u"4.TST"_s));
}

void tst_ListCommand::emptyFolder()
{
    TestEnvironment env;
    QDir().mkpath(env.path(u"empty"_s));
    QByteArray out;
    // An empty folder is not an error: exit 0 and an empty array.
    QCOMPARE(runCli(env, {u"list"_s, env.path(u"empty"_s), u"--postal"_s, u"1111111111"_s}, &out), 0);
    QCOMPARE(QJsonDocument::fromJson(out).array().size(), 0);
}

void tst_ListCommand::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no postal code") << QStringList {u"list"_s, u"."_s} << 2;
    QTest::newRow("no folder") << QStringList {u"list"_s, u"--postal"_s, u"1"_s} << 2;
    QTest::newRow("two folders") << QStringList {u"list"_s, u"a"_s, u"b"_s, u"--postal"_s, u"1"_s} << 2;
    // The --postal=1 form is accepted here. The folder does not exist, which gives 1, not the
    // usage code 2.
    QTest::newRow("missing folder") << QStringList {u"list"_s, u"/nonexistent/x"_s, u"--postal=1"_s} << 1;
}

void tst_ListCommand::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    TestEnvironment env;
    QByteArray out, err;
    QCOMPARE(runCli(env, arguments, &out, &err), exitCode);
    // Every failure here writes only to standard error.
    QVERIFY(out.isEmpty());
    QVERIFY(!err.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ListCommand)
#include "tst_ListCommand.moc"
