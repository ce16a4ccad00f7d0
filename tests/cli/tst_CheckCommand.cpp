#include "app/CompletenessTexts.h"
#include "data/TdmTaxreturn.h"
#include "support/CompleteDeclaration.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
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
};

void tst_CheckCommand::check_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    QTest::newRow("complete") << QString() << u"علي"_s << 0 << QString();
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
    dm.qEstate.setValue(u"TaxPayerFirstName", firstName);
    const QString main = CD::writeFiles(dm, env, fileName);
    QVERIFY(!main.isEmpty());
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
    const QString rows = QFileInfo(main).absolutePath() + u"/MK"_s + QFileInfo(main).fileName();
    if (damage == u"remove rows"_s) {
        QVERIFY(QFile::remove(rows));
    } else if (damage == u"remove main"_s) {
        QVERIFY(QFile::remove(main));
    } else {
        QFile f(main);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a declaration");
    }
    QByteArray out, err;
    QCOMPARE(runCli(env, {u"check"_s, main}, &out, &err), 1);
    QVERIFY(out.isEmpty());
    QVERIFY(!err.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CheckCommand)
#include "tst_CheckCommand.moc"
