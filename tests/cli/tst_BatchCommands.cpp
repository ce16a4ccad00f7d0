// check, print and send over a folder of declarations: the summary, the worst exit code, and a
// send round that stops where the service asks for a pause.
#include "app/DeclarationSet.h"
#include "cli/ExitCode.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

// Each test starts from the folder that init writes into a fresh TestEnvironment. m_unsent keeps
// the five unsent main files in write order, and the tests index it directly; index 2 is the
// declaration without a first name.
class tst_BatchCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void checkFolder();
    void checkFilesAsJson();
    void printFolder();
    void sendStopsAtTryLater_data();
    void sendStopsAtTryLater();
    void wrongUse_data();
    void wrongUse();

private:
    // Five unsent declarations (the third without the taxpayer's first name) and one sent.
    void writeFolder();
    // Splits standard output into non-empty lines, so a trailing newline adds no empty entry; in
    // the folder table the first line holds the titles.
    static QStringList tableLines(const QByteArray &out)
    {
        return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    }

    std::unique_ptr<TestEnvironment> m_env;
    // Main file paths of declarations 1 to 5, in the order written.
    QStringList m_unsent;
    QString m_sent;
};

void tst_BatchCommands::init()
{
    m_env = std::make_unique<TestEnvironment>();
    writeFolder();
}

void tst_BatchCommands::cleanup()
{
    m_env.reset();
    // writeFolder appends to this list, so without clearing it the second test would hold ten
    // paths and index into the first test's files.
    m_unsent.clear();
}

void tst_BatchCommands::writeFolder()
{
    // Declaration i is named from i, the first four characters of the national code and ".TST", so
    // the six names differ only in their leading digit, 1 to 6.
    for (int i = 1; i <= 6; ++i) {
        TdmTaxreturn dm;
        CD::fill(dm, 1);
        // An empty first name makes only the third declaration incomplete, which is why a check of
        // the whole folder ends in Refused.
        if (i == 3)
            dm.qEstate.setValue(u"TaxPayerFirstName", QString());
        // A trace code marks the sixth declaration as sent, and the folder commands leave it out
        // of their output.
        if (i == 6)
            dm.qEstate.setValue(u"TraceCode", u"123456789012"_s);
        const QString main = CD::writeFiles(dm, *m_env, u"%1%2.TST"_s.arg(i).arg(CD::nationalCode().left(4)));
        QVERIFY(!main.isEmpty());
        (i == 6 ? m_sent : m_unsent.emplace_back()) = main;
    }
}

void tst_BatchCommands::checkFolder()
{
    QByteArray out, err;
    // One incomplete declaration is enough for Refused; standard output still gets the full table,
    // and standard error gets the missing items.
    QCOMPARE(runCli(*m_env, {u"check"_s, u"--all"_s, m_env->dataDir()}, &out, &err), ExitCode::Refused);
    const QStringList lines = tableLines(out);
    QCOMPARE(lines.size(), 6); // the titles and the five unsent declarations
    QVERIFY(lines[0].startsWith(u"اظهارنامه"_s));
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(lines[i + 1].startsWith(m_unsent[i]), qPrintable(lines[i + 1]));
        // Index 2 is the third declaration, the only one whose status is the incomplete one.
        QVERIFY2(lines[i + 1].contains(i == 2 ? u"| ناقص يا ناخوانا"_s : u"| کامل"_s), qPrintable(lines[i + 1]));
    }
    QVERIFY(!QString::fromUtf8(out).contains(m_sent));
    // What is missing is told under the declaration's name.
    QVERIFY2(QString::fromUtf8(err).contains(u"== "_s + m_unsent[2] + u"\n1 - نام"_s), err.constData());
}

void tst_BatchCommands::checkFilesAsJson()
{
    QByteArray out, err;
    // Both files are complete, so the command and each item report exit code 0; the declarations
    // come back in the order the files were given.
    QCOMPARE(runCli(*m_env, {u"check"_s, m_unsent[0], m_unsent[1], u"--json"_s}, &out, &err), ExitCode::Done);
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    QCOMPARE(root.value(u"exitCode"_s).toInt(), 0);
    const QJsonArray items = root.value(u"declarations"_s).toArray();
    QCOMPARE(items.size(), 2);
    const QJsonObject first = items[0].toObject();
    QCOMPARE(first.value(u"declaration"_s).toString(), m_unsent[0]);
    QVERIFY(first.value(u"taxpayer"_s).toString().contains(CD::nationalCode()));
    QCOMPARE(first.value(u"exitCode"_s).toInt(), 0);
    QCOMPARE(first.value(u"traceCode"_s).toString(), QString());
}

void tst_BatchCommands::printFolder()
{
    const QString pdfs = m_env->path(u"pdf"_s);
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, {u"print"_s, u"--all"_s, m_env->dataDir(), u"-o"_s, pdfs, u"--json"_s}, &out, &err),
        ExitCode::Done);
    const QJsonArray items = QJsonDocument::fromJson(out).object().value(u"declarations"_s).toArray();
    // Five items and five PDFs: the sent declaration is skipped here too.
    QCOMPARE(items.size(), 5);
    QCOMPARE(QDir(pdfs).entryList({u"*.pdf"_s}, QDir::Files).size(), 5);
    // Each PDF takes its declaration's complete base name plus .pdf, and must be readable and
    // writable by the owner only.
    for (const QString &main : std::as_const(m_unsent))
        QCOMPARE(fileMode(QDir(pdfs).filePath(QFileInfo(main).completeBaseName() + u".pdf"_s)), 0600);
}

void tst_BatchCommands::sendStopsAtTryLater_data()
{
    QTest::addColumn<QString>("secondAnswer");
    QTest::addColumn<int>("exitCode");
    // The row names say how the run must end when the second SaveData request gets the given
    // answer.
    QTest::newRow("try later") << u"-61"_s << ExitCode::TryLater;
    QTest::newRow("outcome unknown") << u"drop"_s << ExitCode::OutcomeUnknown;
}

void tst_BatchCommands::sendStopsAtTryLater()
{
    QFETCH(QString, secondAnswer);
    QFETCH(int, exitCode);
    SandboxFixture sandbox;
    QVERIFY2(sandbox.start(), qPrintable(sandbox.error()));
    sandbox.applyClientSettings();
    // The sandbox answers the SaveData requests in order: the first is accepted and the second
    // gets the row's answer.
    sandbox.script({u"SaveData accept-21"_s, u"SaveData "_s + secondAnswer, u"ErrorLog 1 *"_s});
    // The incomplete third declaration is left out, so only the sandbox's answers decide how the
    // four sends end.
    const QStringList files {m_unsent[0], m_unsent[1], m_unsent[3], m_unsent[4]};
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, QStringList {u"send"_s} + files + QStringList {u"--json"_s}, &out, &err), exitCode);
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    QCOMPARE(root.value(u"exitCode"_s).toInt(), exitCode);
    const QJsonArray items = root.value(u"declarations"_s).toArray();
    QCOMPARE(items.size(), 4);
    // The first declaration the sandbox stored must carry the trace code that the first item
    // reports.
    const QString trace = sandbox.declarations().value(0).value(u"traceCode"_s).toString();
    QVERIFY(!trace.isEmpty());
    QCOMPARE(items[0].toObject().value(u"traceCode"_s).toString(), trace);
    QCOMPARE(items[0].toObject().value(u"exitCode"_s).toInt(), ExitCode::Done);
    QCOMPARE(items[1].toObject().value(u"exitCode"_s).toInt(), exitCode);
    // Nothing more was sent after the pause or the unknown answer.
    QCOMPARE(sandbox.requests(u"SaveData"_s).size(), 2);
    // The third and fourth files were never tried, so their items carry a null exit code.
    for (int i = 2; i < 4; ++i)
        QVERIFY(items[i].toObject().value(u"exitCode"_s).isNull());
}

void tst_BatchCommands::wrongUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("check, folder and files") << QStringList {u"check"_s, u"--all"_s, u"DIR"_s, u"FILE"_s};
    QTest::newRow("check, folder without a name") << QStringList {u"check"_s, u"FILE"_s, u"--all"_s};
    QTest::newRow("print of a folder without -o") << QStringList {u"print"_s, u"--all"_s, u"DIR"_s};
    QTest::newRow("send, --pfx without a file") << QStringList {u"send"_s, u"--all"_s, u"DIR"_s, u"--pfx"_s};
}

void tst_BatchCommands::wrongUse()
{
    QFETCH(QStringList, arguments);
    // Rows name the folder as DIR and a file as FILE. These are replaced here with this test's
    // data folder and first unsent file, which exist once init has run.
    for (QString &a : arguments) {
        if (a == u"DIR")
            a = m_env->dataDir();
        else if (a == u"FILE")
            a = m_unsent[0];
    }
    QByteArray out, err;
    QCOMPARE(runCli(*m_env, arguments, &out, &err), ExitCode::WrongUse);
}

QTEST_GUILESS_MAIN(tst_BatchCommands)
#include "tst_BatchCommands.moc"
