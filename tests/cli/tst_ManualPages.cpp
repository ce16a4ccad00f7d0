// The manual pages (docs/man/*.1.in) and the README against what the programs' --help says:
// every option, command, exit code and description --help shows must be in the manual, so a
// new command or option without its manual entry fails here.
#include "support/ProgramRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Newlines become spaces and runs of whitespace collapse to one space, so text wrapped over
// several lines compares with a one-line string.
QString simplified(const QString &text)
{
    return QString(text).replace(u'\n', u' ').simplified();
}

// The words of a roff page as a reader sees them, on one line: font changes and request lines
// dropped, escaped minus signs made plain.
QString manualText(const QString &program)
{
    // A missing page yields an empty string, which programHelp reports as the page being absent.
    QFile f(QStringLiteral(KELVORA_SOURCE_DIR) + u"/docs/man/"_s + program + u".1.in"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    // Matches the font escapes \fB, \fI, \fR and \fP.
    static const QRegularExpression font(u"\\\\f[BIRP]"_s);
    for (QString line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Lines starting with '.' are roff requests such as headings and are dropped along with
        // their arguments.
        if (line.startsWith(u'.'))
            continue;
        // "\-" becomes "-", so that an option written "\-\-help" in roff matches "--help" from the
        // program.
        words << line.remove(font).replace(u"\\-"_s, u"-"_s);
    }
    return simplified(words.join(u' '));
}

// The entries of one section of --help ("Options", "Commands", "Exit codes"): each indented
// line, its name and text as one simplified string.
QStringList section(const QString &help, const QString &title)
{
    // Collection starts after a line equal to "Title:" and takes each line indented by two spaces.
    // It stops at the first line that is not indented, a blank line included. If the title is
    // absent, the list is empty.
    QStringList entries;
    bool inside = false;
    for (const QString &line : help.split(u'\n')) {
        if (line == title + u':')
            inside = true;
        else if (inside && !line.startsWith(u"  "_s))
            break;
        else if (inside)
            entries << line.simplified();
    }
    return entries;
}

// The paragraph after the usage line.
QString description(const QString &help)
{
    // Help is split at blank lines. The second paragraph is the description; help with a single
    // paragraph has none.
    const QStringList paragraphs = help.split(u"\n\n"_s);
    return paragraphs.size() > 1 ? simplified(paragraphs[1]) : QString();
}

} // namespace

class tst_ManualPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void programHelp_data();
    void programHelp();
    void commandHelp_data();
    void commandHelp();
    void readmeListsExitCodes();
};

void tst_ManualPages::programHelp_data()
{
    QTest::addColumn<QString>("program");
    // Each of the three programs is checked against its own page.
    for (const QString &program : {u"kelvora"_s, u"kelvora-cli"_s, u"kelvora-sandbox"_s})
        QTest::newRow(qPrintable(program)) << program;
}

void tst_ManualPages::programHelp()
{
    QFETCH(QString, program);
    const ProgramRun run = runProgram(programPath(program), {u"--help"_s});
    QCOMPARE(run.exitCode, 0);
    const QString manual = manualText(program);
    QVERIFY2(!manual.isEmpty(), qPrintable(u"docs/man/%1.1.in is missing"_s.arg(program)));

    QVERIFY2(manual.contains(description(run.out)),
        qPrintable(u"%1(1) lacks the description of --help: %2"_s.arg(program, description(run.out))));
    const QStringList options = section(run.out, u"Options"_s);
    // At least three options and three exit codes are required, so a help text whose sections were
    // not found cannot pass with empty lists.
    QVERIFY(options.size() >= 3);
    for (const QString &option : options)
        QVERIFY2(
            manual.contains(option), qPrintable(u"%1(1) lacks the option \"%2\" under OPTIONS"_s.arg(program, option)));
    const QStringList codes = section(run.out, u"Exit codes"_s);
    QVERIFY(codes.size() >= 3);
    for (const QString &code : codes)
        QVERIFY2(manual.contains(code),
            qPrintable(u"%1(1) lacks the exit code \"%2\" under EXIT STATUS"_s.arg(program, code)));
    // A command's manual entry is its usage line followed by the summary --help shows.
    for (const QString &command : section(run.out, u"Commands"_s)) {
        // The first word is the command's name and the rest is its summary. Entries are already
        // simplified, so they are separated by single spaces.
        const QString name = command.section(u' ', 0, 0);
        const QString summary = command.section(u' ', 1);
        // Matches the name at the start or after a space, then as few further words as needed,
        // then the summary. For example, "restore FILE --at ID" followed by the summary would
        // match.
        const QRegularExpression entry(
            u"(^| )%1( [^ ]+)*? %2"_s.arg(QRegularExpression::escape(name), QRegularExpression::escape(summary)));
        const bool found = entry.match(manual).hasMatch();
        QVERIFY2(found,
            qPrintable(u"%1(1) has no entry for the command \"%2\": add its usage line and \"%3\" under "
                       "COMMANDS"_s.arg(program, name, summary)));
    }
}

void tst_ManualPages::commandHelp_data()
{
    QTest::addColumn<QString>("command");
    // kelvora-cli --help is run while the data is built, giving one data row per listed command,
    // tagged with the command's name.
    const ProgramRun run = runProgram(programPath(u"kelvora-cli"_s), {u"--help"_s});
    const QStringList commands = section(run.out, u"Commands"_s);
    // Requires at least eight commands, so a broken parse of --help fails instead of producing no
    // rows.
    QVERIFY2(commands.size() >= 8, qPrintable(run.out));
    for (const QString &command : commands)
        QTest::newRow(qPrintable(command.section(u' ', 0, 0))) << command.section(u' ', 0, 0);
}

void tst_ManualPages::commandHelp()
{
    QFETCH(QString, command);
    const ProgramRun run = runProgram(programPath(u"kelvora-cli"_s), {command, u"--help"_s});
    QCOMPARE(run.exitCode, 0);
    const QString manual = manualText(u"kelvora-cli"_s);
    const QStringList lines = run.out.split(u'\n');
    // The usage line must start with this prefix and the command. The remainder, from the command
    // on, must appear in the manual as it stands.
    const QString prefix = u"Usage: kelvora-cli [--config FILE] "_s;
    QVERIFY2(lines.first().startsWith(prefix + command), qPrintable(run.out));
    const QString usage = lines.first().mid(prefix.size());
    QVERIFY2(manual.contains(usage), qPrintable(u"kelvora-cli(1) lacks the usage \"%1\" under COMMANDS"_s.arg(usage)));
    const QString text = description(run.out);
    QVERIFY(!text.isEmpty());
    QVERIFY2(manual.contains(text), qPrintable(u"kelvora-cli(1) lacks the description of %1: %2"_s.arg(command, text)));
    // An "Example:" line must exist after the first line and be followed by one more line, the
    // example itself.
    const qsizetype at = lines.indexOf(u"Example:"_s);
    QVERIFY2(at > 0 && at + 1 < lines.size(), qPrintable(run.out));
    const QString example = lines[at + 1].trimmed();
    QVERIFY(example.startsWith(u"kelvora-cli "_s + command));
    QVERIFY2(manual.contains(u"Example: "_s + example),
        qPrintable(u"kelvora-cli(1) lacks the example \"%1\""_s.arg(example)));
}

void tst_ManualPages::readmeListsExitCodes()
{
    const ProgramRun run = runProgram(programPath(u"kelvora-cli"_s), {u"--help"_s});
    QFile f(QStringLiteral(KELVORA_SOURCE_DIR) + u"/README.md"_s);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(f.readAll());
    for (const QString &code : section(run.out, u"Exit codes"_s)) {
        // Each exit code must appear as a README table row "| code | text |", where the code is
        // the first word of the help entry and the text is the rest.
        const QString row = u"| %1 | %2 |"_s.arg(code.section(u' ', 0, 0), code.section(u' ', 1));
        QVERIFY2(readme.contains(row), qPrintable(u"README.md lacks the exit code row \"%1\""_s.arg(row)));
    }
}

QTEST_GUILESS_MAIN(tst_ManualPages)
#include "tst_ManualPages.moc"
