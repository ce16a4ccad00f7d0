/*
 * Runs the check command on one declaration written into a fresh TestEnvironment, then compares
 * its exit code and output. Each test fills a TdmTaxreturn with CompleteDeclaration, then either
 * changes fields to make it incomplete or damages its files, writes it with writeFiles and calls
 * runCli. Plain output lists the missing items as numbered lines. With --json the output is an
 * object with a complete flag and a lines array giving page, field and, for owner rows, the row.
 * Exit codes seen here are 0 for complete, 1 for incomplete or unreadable, and 2 for wrong use.
 */
#include "app/CompletenessTexts.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

class tst_CheckCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void check_data();
    void check();
    void unreadable_data();
    void unreadable();
    void json();
    void jsonWrongUse();
};

void tst_CheckCommand::check_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    QTest::newRow("complete") << QString() << u"علي"_s << 0 << QString();
    // An empty first name gives exit code 1 and one numbered line on standard output.
    QTest::newRow("first name missing") << QString() << QString(u""_s) << 1 << u"1 - نام\n"_s;
    // A replacement declaration's rows file, in whatever case it was copied.
    QTest::newRow("replacement, rows file in lower case") << u"E20084.TST"_s << u"علي"_s << 0 << QString();
}

void tst_CheckCommand::check()
{
    QFETCH(QString, fileName);
    QFETCH(QString, firstName);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    TestEnvironment env;
    TdmTaxreturn dm;
    CD::fill(dm, 2);
    // The row's first name replaces the one that fill set; an empty value is what makes the
    // declaration incomplete.
    dm.qEstate.setValue(u"TaxPayerFirstName", firstName);
    const QString main = CD::writeFiles(dm, env, fileName);
    QVERIFY(!main.isEmpty());
    // A given name is the replacement case. Its rows file, MK plus the main file's name, is
    // renamed to lower case (for example MKE20084.TST becomes mke20084.tst), and the check must
    // still find it.
    if (!fileName.isEmpty()) {
        const QString folder = QFileInfo(main).absolutePath();
        QVERIFY(QFile::rename(folder + u"/MK"_s + fileName, folder + u"/mk"_s + fileName.toLower()));
    }

    QByteArray out, err;
    QCOMPARE(runCli(env, {u"check"_s, main}, &out, &err), exitCode);
    QCOMPARE(QString::fromUtf8(out), output);
}

void tst_CheckCommand::unreadable_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("no rows file") << u"remove rows"_s;
    QTest::newRow("damaged main file") << u"damage main"_s;
    QTest::newRow("no main file") << u"remove main"_s;
}

void tst_CheckCommand::unreadable()
{
    QFETCH(QString, damage);
    TestEnvironment env;
    TdmTaxreturn dm;
    CD::fill(dm, 1);
    const QString main = CD::writeFiles(dm, env);
    // The rows file sits beside the main file and is named MK plus the main file's name.
    const QString rows = QFileInfo(main).absolutePath() + u"/MK"_s + QFileInfo(main).fileName();
    if (damage == u"remove rows"_s) {
        QVERIFY(QFile::remove(rows));
    } else if (damage == u"remove main"_s) {
        QVERIFY(QFile::remove(main));
    } else {
        // Overwrites the main file with plain text, so it can no longer be read as a declaration.
        QFile f(main);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a declaration");
    }
    QByteArray out, err;
    // Each kind of damage gives exit code 1, with a message on standard error and nothing on
    // standard output.
    QCOMPARE(runCli(env, {u"check"_s, main}, &out, &err), 1);
    QVERIFY(out.isEmpty());
    QVERIFY(!err.isEmpty());
}

void tst_CheckCommand::json()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    CD::fill(dm, 2);
    dm.qEstate.setValue(u"TaxPayerFirstName", u""_s);
    // Moves to the second owner row and clears its IRentType, which gives a second missing item
    // besides the first name.
    dm.qOwnerInfo.setRecNo(2);
    dm.qOwnerInfo.edit();
    dm.qOwnerInfo.setValue(u"IRentType", QVariant());
    dm.qOwnerInfo.post();
    // Read after post so the id can be matched against the row object in the JSON.
    const QVariant secondRowId = dm.qOwnerInfo.value(u"RowIdns");
    const QString main = CD::writeFiles(dm, env);

    QByteArray out, err;
    QCOMPARE(runCli(env, {u"check"_s, u"--json"_s, main}, &out, &err), 1);
    QJsonParseError parsed;
    const QJsonObject doc = QJsonDocument::fromJson(out, &parsed).object();
    QCOMPARE(parsed.error, QJsonParseError::NoError);
    QCOMPARE(doc.value(u"complete"_s), QJsonValue(false));
    const QJsonArray lines = doc.value(u"lines"_s).toArray();
    QCOMPARE(lines.size(), 2);

    const QJsonObject first = lines[0].toObject();
    QCOMPARE(first.value(u"number"_s).toInt(), 1);
    QCOMPARE(first.value(u"text"_s).toString(), u"نام"_s);
    QCOMPARE(first.value(u"page"_s).toString(), u"1"_s);
    QCOMPARE(first.value(u"field"_s).toString(), u"TaxPayerFirstName"_s);
    QVERIFY(first.value(u"row"_s).isNull());

    const QJsonObject second = lines[1].toObject();
    QCOMPARE(second.value(u"number"_s).toInt(), 2);
    QCOMPARE(second.value(u"page"_s).toString(), u"5"_s);
    QCOMPARE(second.value(u"field"_s).toString(), u"IRentType"_s);
    const QJsonObject row = second.value(u"row"_s).toObject();
    QCOMPARE(row.value(u"number"_s).toInt(), 2);
    QCOMPARE(row.value(u"id"_s).toInteger(), secondRowId.toLongLong());
    QCOMPARE(row.value(u"postalCode"_s).toString(), CD::postalCode(1));

    // A complete declaration: an empty list.
    dm.qEstate.setValue(u"TaxPayerFirstName", u"علي"_s);
    // Still on the second owner row, so this restores the value cleared above.
    dm.qOwnerInfo.edit();
    dm.qOwnerInfo.setValue(u"IRentType", 0);
    dm.qOwnerInfo.post();
    // Written under the same default name, so main now points at the complete files.
    CD::writeFiles(dm, env);
    QCOMPARE(runCli(env, {u"check"_s, main, u"--json"_s}, &out, &err), 0);
    const QJsonObject done = QJsonDocument::fromJson(out).object();
    QCOMPARE(done.value(u"complete"_s), QJsonValue(true));
    QCOMPARE(done.value(u"lines"_s).toArray().size(), 0);
}

void tst_CheckCommand::jsonWrongUse()
{
    TestEnvironment env;
    QByteArray out, err;
    // --json alone names no file, and --xml is not an option; both are wrong use.
    QCOMPARE(runCli(env, {u"check"_s, u"--json"_s}, &out, &err), 2);
    QCOMPARE(runCli(env, {u"check"_s, u"--xml"_s, u"a.TST"_s}, &out, &err), 2);
}

QTEST_GUILESS_MAIN(tst_CheckCommand)
#include "tst_CheckCommand.moc"
