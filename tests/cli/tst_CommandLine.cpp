// The conventional command line of the three programs: help and version on standard output
// with exit code 0, wrong use refused with exit code 2 and one line on standard error.
#include "support/ProgramRun.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Each test starts the built programs as separate processes through runProgram, then checks the
// exit code, standard output and standard error.
class tst_CommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void refusesWrongUse_data();
    void refusesWrongUse();
    void commandArguments_data();
    void commandArguments();
    void windowProgramNeedsNoDisplayToAnswer();
};

void tst_CommandLine::answers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("alsoSays");

    // The version the programs must print comes from a build-time macro.
    const QString version = QStringLiteral(KELVORA_EXPECTED_VERSION);
    // The same four answers are expected of each of the three programs. Help rows check the usage
    // line and one later part; version rows check a line made of the program name, a space and the
    // version.
    for (const QString &program : {u"kelvora"_s, u"kelvora-cli"_s, u"kelvora-sandbox"_s}) {
        const QString usage = u"Usage: "_s + program + u' ';
        QTest::addRow("%s --help", qPrintable(program))
            << program << QStringList {u"--help"_s} << usage << u"Exit codes:"_s;
        QTest::addRow("%s -h", qPrintable(program)) << program << QStringList {u"-h"_s} << usage << u"-v, --version"_s;
        QTest::addRow("%s --version", qPrintable(program))
            << program << QStringList {u"--version"_s} << program + u' ' + version << QString();
        QTest::addRow("%s -v", qPrintable(program))
            << program << QStringList {u"-v"_s} << program + u' ' + version << QString();
    }
    // Help of the command-line program and of its commands begins with this shared prefix,
    // followed by the command's own usage, for example "send FILE".
    const QString cliUsage = u"Usage: kelvora-cli [--config FILE] "_s;
    QTest::newRow("help lists every command and where their help is")
        << u"kelvora-cli"_s << QStringList {u"--help"_s} << cliUsage << u"kelvora-cli COMMAND --help"_s;
    QTest::newRow("a command's help") << u"kelvora-cli"_s << QStringList {u"send"_s, u"--help"_s}
                                      << cliUsage + u"send FILE"_s << u"Example:\n  kelvora-cli send "_s;
    // -h is honoured even after a command's arguments.
    QTest::newRow("a command's help after its arguments")
        << u"kelvora-cli"_s << QStringList {u"print"_s, u"a.TST"_s, u"-o"_s, u"a.pdf"_s, u"-h"_s}
        << cliUsage + u"print FILE"_s << u"Example:"_s;
    // The settings file may come anywhere and need not exist for help to be given; the check help
    // lists exit code 5.
    QTest::newRow("settings file anywhere")
        << u"kelvora-cli"_s << QStringList {u"check"_s, u"--help"_s, u"--config"_s, u"/nonexistent/k.conf"_s}
        << cliUsage + u"check FILE"_s << u"5  another program holds"_s;
    // The --config=FILE form is read before --help.
    QTest::newRow("settings file before help")
        << u"kelvora"_s << QStringList {u"--config=/nonexistent/k.conf"_s, u"--help"_s} << u"Usage: kelvora "_s
        << u"--config FILE"_s;
}

void tst_CommandLine::answers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    QFETCH(QString, alsoSays);
    const ProgramRun run = runProgram(programPath(program), arguments);
    // Answers go to standard output only, with exit code 0.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(firstLine), qPrintable(run.out));
    QVERIFY2(run.out.contains(alsoSays), qPrintable(run.out));
    QCOMPARE(run.err, QString());
}

void tst_CommandLine::refusesWrongUse_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("hint");

    for (const QString &program : {u"kelvora"_s, u"kelvora-cli"_s, u"kelvora-sandbox"_s}) {
        QTest::addRow("%s unknown option", qPrintable(program))
            << program << QStringList {u"--frobnicate"_s} << program + u": Unknown option 'frobnicate'."_s;
        // Only the program-name prefix is checked for this message.
        QTest::addRow("%s settings option without a file", qPrintable(program))
            << program << QStringList {u"--config"_s} << program + u":"_s;
    }
    QTest::newRow("window program with an argument")
        << u"kelvora"_s << QStringList {u"file.TST"_s} << u"kelvora: Unexpected argument 'file.TST'."_s;
    QTest::newRow("sandbox with an argument")
        << u"kelvora-sandbox"_s << QStringList {u"now"_s} << u"kelvora-sandbox: Unexpected argument 'now'."_s;
    // The sandbox's --port must parse as a number.
    QTest::newRow("sandbox port not a number")
        << u"kelvora-sandbox"_s << QStringList {u"--port"_s, u"eighty"_s} << u"--port takes a number"_s;
    QTest::newRow("no command") << u"kelvora-cli"_s << QStringList {} << u"No command given."_s;
    QTest::newRow("unknown command") << u"kelvora-cli"_s << QStringList {u"mail"_s}
                                     << u"kelvora-cli: Unknown command 'mail'."_s;
    // An unknown option is refused even before the command is named.
    QTest::newRow("unknown option before the command")
        << u"kelvora-cli"_s << QStringList {u"--fast"_s, u"check"_s, u"a.TST"_s} << u"Unknown option 'fast'."_s;
}

void tst_CommandLine::refusesWrongUse()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, hint);
    const ProgramRun run = runProgram(programPath(program), arguments);
    // Wrong use gives exit code 2 and nothing on standard output.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(hint), qPrintable(run.err));
    // The hint is the last line and points at the help.
    const QStringList lines = run.err.trimmed().split(u'\n');
    // Whatever else is said, the last line must end with the program's help hint.
    QVERIFY2(lines.constLast().endsWith(u"Try '%1 --help'."_s.arg(program)), qPrintable(run.err));
}

void tst_CommandLine::commandArguments_data()
{
    // Every command reads its arguments the same way: wrong use ends with its usage line and
    // exit code 2; arguments that fit reach the command (here: a file that is not there, 1).
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // A path that cannot exist: arguments that are right reach the command and end with a
    // file-not-found message and exit code 1.
    const QString missing = u"/nonexistent/a.TST"_s;
    // Usage lines of commands start with this prefix, and the rest names the command and its
    // arguments.
    const QString usage = u"کاربرد: kelvora-cli "_s;
    QTest::newRow("option given twice") << QStringList {u"send"_s, missing, u"--pfx"_s, u"a"_s, u"--pfx"_s, u"b"_s} << 2
                                        << usage + u"send FILE"_s;
    QTest::newRow("flag given twice") << QStringList {u"check"_s, missing, u"--json"_s, u"--json"_s} << 2
                                      << usage + u"check FILE"_s;
    // --pfx and --pkcs11 exclude each other.
    QTest::newRow("file and token both") << QStringList {u"send"_s, missing, u"--pfx"_s, u"a"_s, u"--pkcs11"_s, u"b"_s}
                                         << 2 << usage + u"send FILE"_s;
    QTest::newRow("unknown option of a command")
        << QStringList {u"check"_s, missing, u"--fast"_s} << 2 << usage + u"check FILE"_s;
    // Only the shared prefix is checked for restore's usage.
    QTest::newRow("option without its value") << QStringList {u"restore"_s, missing, u"--at"_s} << 2 << usage;
    QTest::newRow("one file too many") << QStringList {u"history"_s, missing, missing} << 2 << usage + u"history"_s;
    QTest::newRow("files and a folder") << QStringList {u"check"_s, missing, u"--all"_s, u"/nonexistent"_s} << 2
                                        << usage + u"check FILE"_s;
    // --output=path is taken as one option with its value, so the run gets as far as the missing
    // file.
    QTest::newRow("value joined by =") << QStringList {u"print"_s, missing, u"--output=/nonexistent/a.pdf"_s} << 1
                                       << u"فايل %1 يافت نشد"_s.arg(missing);
    // Options may come before the file.
    QTest::newRow("short option") << QStringList {u"print"_s, u"-o"_s, u"/nonexistent/a.pdf"_s, missing} << 1
                                  << u"فايل %1 يافت نشد"_s.arg(missing);
    // After --, "-a.TST" is a file name, not an option, so the message names it as a missing
    // declaration file.
    QTest::newRow("file name after --") << QStringList {u"check"_s, u"--"_s, u"-a.TST"_s} << 1
                                        << u"فايل اظهارنامه يافت نشد: -a.TST"_s;
}

void tst_CommandLine::commandArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const ProgramRun run = runProgram(programPath(u"kelvora-cli"_s), arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Standard error must begin with the expected text, either a usage line or a file message.
    QVERIFY2(run.err.startsWith(says), qPrintable(run.err));
}

void tst_CommandLine::windowProgramNeedsNoDisplayToAnswer()
{
    // A platform that cannot exist: answering must not load one.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both the platform and the display variables are made unusable, so the answers below must
    // come without any display.
    env.insert(u"QT_QPA_PLATFORM"_s, u"no-such-platform"_s);
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    p.setProcessEnvironment(env);
    for (const QString &option : {u"--version"_s, u"--help"_s}) {
        p.start(QStringLiteral(KELVORA_GUI_PATH), {option});
        // Waits up to 30 seconds for each run.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // Each answer must still print something on standard output.
        QVERIFY(!p.readAllStandardOutput().isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
