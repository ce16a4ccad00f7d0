/*
 * Tests the history and restore commands of kelvora-cli and the refusal of writing commands while
 * a declaration is locked. saveDeclaration saves a sample declaration several times through
 * DeclarationSet, changing its tax and row count at each save, so the history holds earlier saves
 * to list and restore. Each test then runs the CLI with runCli and checks the JSON it prints, the
 * data reloaded through DeclarationSet, or the unchanged bytes of the files. A DeclarationLock
 * taken by the test process makes the writing commands exit 5.
 */
#include "app/DeclarationHistory.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "data/TdmTaxreturn.h"
#include "support/DeclarationSamples.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as an empty QByteArray, so comparing bytes before and after
// stays well defined.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A declaration saved `saves` times, its tax growing by 100 at each save.
QString saveDeclaration(const TestEnvironment &env, int saves, const QString &traceCode = {})
{
    // Every save goes to the same folder and header, 77.TST, so the saves pile up as history of
    // one declaration.
    const QString folder = env.path(u"0012345679"_s);
    QDir().mkpath(folder);
    const QString header = folder + u"/77.TST"_s;
    for (int s = 1; s <= saves; ++s) {
        TdmTaxreturn dm;
        // The second argument of fill grows with each save. The tests expect one row at the first
        // save, a row change to 2 at the second, and three rows at the third.
        DeclarationSamples::fill(dm, s);
        // Save 1 stores a CTax of 100, save 2 stores 200, save 3 stores 300.
        dm.qEstate.setValue(u"CTax", QString::number(s * 100));
        // Only the final save gets the trace code, and by default it is empty. A non-empty code
        // makes the current declaration a sent one, which restoreRefusedOverSentDeclaration relies
        // on.
        if (s == saves)
            dm.qEstate.setValue(u"TraceCode", traceCode);
        dm.qEstate.post();
        // A new DeclarationSet is built for each save from the same header path.
        DeclarationSet set(header);
        // A failed save is only warned about; the checks in the tests then fail on the missing
        // history.
        if (const auto saved = set.save(&dm.qEstate, &dm.qOwnerInfo); !saved)
            qWarning("save %d failed: %s", s, qPrintable(saved.error()));
    }
    return header;
}

// The header and its MK companion, in that order, so that byte lists taken before and after line
// up by index.
QStringList filesOf(const QString &header)
{
    return {header, QFileInfo(header).absolutePath() + u"/MK77.TST"_s};
}

} // namespace

class tst_HistoryCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void historyListsEarlierSaves();
    void restoreBringsBackAndCanBeUndone();
    void restoreRefusedOverSentDeclaration();
    void wrongUse_data();
    void wrongUse();
    void writersRefuseWhileLocked_data();
    void writersRefuseWhileLocked();
};

// Three saves leave two earlier entries, listed newest first with the higher id. The newest
// entry's changes run from save 1 to save 2 (CTax 100 → 200, rows → 2) and leave out the unchanged
// CPaidTax. The oldest entry carries no changes.
void tst_HistoryCommands::historyListsEarlierSaves()
{
    TestEnvironment env;
    const QString header = saveDeclaration(env, 3);
    QByteArray out, err;
    QCOMPARE(runCli(env, {u"history"_s, header}, &out, &err), 0);
    const QJsonArray list = QJsonDocument::fromJson(out).array();
    QCOMPARE(list.size(), 2);
    const QJsonObject newest = list[0].toObject();
    QVERIFY(newest[u"id"_s].toInt() > list[1].toObject()[u"id"_s].toInt());
    QVERIFY(!newest[u"time"_s].toString().isEmpty());
    const QJsonObject changes = newest[u"changes"_s].toObject();
    QCOMPARE(changes[u"CTax"_s].toObject()[u"from"_s].toString(), u"100"_s);
    QCOMPARE(changes[u"CTax"_s].toObject()[u"to"_s].toString(), u"200"_s);
    QCOMPARE(changes[u"rows"_s].toObject()[u"to"_s].toString(), u"2"_s);
    QVERIFY(!changes.contains(u"CPaidTax"_s));
    QVERIFY(!list[1].toObject().contains(u"changes"_s));
}

void tst_HistoryCommands::restoreBringsBackAndCanBeUndone()
{
    TestEnvironment env;
    const QString header = saveDeclaration(env, 3);
    const QByteArray latest = bytesOf(QFileInfo(header).absolutePath() + u"/MK77.TST"_s);
    // The entries are newest first, so last() is the first save.
    const int oldest = DeclarationHistory(header).entries().last().id;
    QByteArray out, err;
    // Restoring the oldest save brings back a CTax of 100 and a single row.
    QCOMPARE(runCli(env, {u"restore"_s, header, u"--at"_s, QString::number(oldest)}, &out, &err), 0);
    TdmTaxreturn dm;
    QVERIFY(DeclarationSet(header).load(&dm.qEstate, &dm.qOwnerInfo));
    dm.qEstate.first();
    QCOMPARE(dm.qEstate.asString(u"CTax"), u"100"_s);
    QCOMPARE(dm.qOwnerInfo.recordCount(), 1);

    // After the restore, the newest history entry is the state it replaced, three rows. Restoring
    // that entry undoes the first restore.
    const int replaced = DeclarationHistory(header).entries().first().id;
    QCOMPARE(runCli(env, {u"restore"_s, header, u"--at"_s, QString::number(replaced)}), 0);
    TdmTaxreturn again;
    QVERIFY(DeclarationSet(header).load(&again.qEstate, &again.qOwnerInfo));
    QCOMPARE(again.qOwnerInfo.recordCount(), 3);
    Q_UNUSED(latest);
}

void tst_HistoryCommands::restoreRefusedOverSentDeclaration()
{
    TestEnvironment env;
    // The final save carries a trace code, so restoring over it must exit 1, give a message
    // containing "ارسال شده", and leave the header's bytes as they were.
    const QString header = saveDeclaration(env, 2, u"987654321"_s);
    const QByteArray sent = bytesOf(header);
    const int earlier = DeclarationHistory(header).entries().first().id;
    QByteArray err;
    QCOMPARE(runCli(env, {u"restore"_s, header, u"--at"_s, QString::number(earlier)}, nullptr, &err), 1);
    QVERIFY(QString::fromUtf8(err).contains(u"ارسال شده"_s));
    QCOMPARE(bytesOf(header), sent);
}

// Each case is malformed usage, so each must exit 2.
void tst_HistoryCommands::wrongUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("history without file") << QStringList {u"history"_s};
    QTest::newRow("restore without id") << QStringList {u"restore"_s, u"x.TST"_s};
    QTest::newRow("restore id not a number") << QStringList {u"restore"_s, u"x.TST"_s, u"--at"_s, u"last"_s};
    QTest::newRow("restore two files") << QStringList {u"restore"_s, u"a.TST"_s, u"b.TST"_s, u"--at"_s, u"1"_s};
}

void tst_HistoryCommands::wrongUse()
{
    QFETCH(QStringList, arguments);
    TestEnvironment env;
    QCOMPARE(runCli(env, arguments), 2);
}

void tst_HistoryCommands::writersRefuseWhileLocked_data()
{
    QTest::addColumn<QStringList>("arguments"); // "FILE" stands for the declaration
    QTest::newRow("recompute") << QStringList {u"recompute"_s, u"FILE"_s};
    QTest::newRow("restore") << QStringList {u"restore"_s, u"FILE"_s, u"--at"_s, u"1"_s};
    QTest::newRow("import -o") << QStringList {u"import"_s, u"JSON"_s, u"-o"_s, u"FILE"_s};
    QTest::newRow("send") << QStringList {u"send"_s, u"FILE"_s};
}

void tst_HistoryCommands::writersRefuseWhileLocked()
{
    QFETCH(QStringList, arguments);
    TestEnvironment env;
    const QString header = saveDeclaration(env, 2);
    // What "show" prints is what "import" takes.
    QByteArray json;
    // The JSON that show prints is written to decl.json, which then serves as the input of the
    // import case.
    QCOMPARE(runCli(env, {u"show"_s, header}, &json), 0);
    QFile jsonFile(env.path(u"decl.json"_s));
    QVERIFY(jsonFile.open(QIODevice::WriteOnly));
    jsonFile.write(json);
    jsonFile.close();
    // The JSON and FILE tokens are replaced by the real paths before the command runs.
    arguments.replaceInStrings(u"JSON"_s, jsonFile.fileName());
    arguments.replaceInStrings(u"FILE"_s, header);

    QList<QByteArray> before;
    for (const QString &f : filesOf(header))
        before << bytesOf(f);
    // The lock is held by this test process. The refusing command's message must name this
    // process's id and the test program's name.
    DeclarationLock lock(header);
    QVERIFY(lock.tryLock());
    QByteArray err;
    // Exit code 5, with every file byte-for-byte unchanged.
    QCOMPARE(runCli(env, arguments, nullptr, &err), 5);
    const QString message = QString::fromUtf8(err);
    QVERIFY2(message.contains(QString::number(QCoreApplication::applicationPid())), qPrintable(message));
    QVERIFY(message.contains(u"tst_HistoryCommands"_s));
    for (qsizetype i = 0; i < before.size(); ++i)
        QCOMPARE(bytesOf(filesOf(header)[i]), before[i]);

    // Once the lock is given up, the same command runs.
    lock.unlock();
    // Only recompute is rerun after unlocking, and it must now succeed.
    if (arguments.first() == u"recompute"_s)
        QCOMPARE(runCli(env, arguments), 0);
}

QTEST_GUILESS_MAIN(tst_HistoryCommands)
#include "tst_HistoryCommands.moc"
