/*
 * Tests Settings in four areas. It checks the built-in defaults read from a file the test never
 * writes, and that each SettingKey index has a definition carrying that same key. It saves a value
 * to a nested path, checks that the file gets owner-only permissions, and reads the value back. It
 * also checks how takeConfigOption removes a --config file name from an argument list.
 */
#include "common/Settings.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class tst_Settings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults_data();
    void defaults();
    void everyKeyHasADefinition();
    void savedPrivateAndReadBack();
    void configOption_data();
    void configOption();
};

void tst_Settings::defaults_data()
{
    // Keys are stored as int and cast back to SettingKey in defaults().
    QTest::addColumn<int>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("local-file password") << int(SettingKey::LocalFilePassword) << QVariant(u"qorlitmab"_s);
    QTest::newRow("first tax year") << int(SettingKey::TaxYearFirst) << QVariant(1397);
    QTest::newRow("last tax year") << int(SettingKey::TaxYearLast) << QVariant(1398);
    QTest::newRow("time-out") << int(SettingKey::ServiceTimeoutSeconds) << QVariant(60);
    QTest::newRow("error-log service id") << int(SettingKey::ErrorLogServiceId) << QVariant(u"740653"_s);
    QTest::newRow("authentication app id") << int(SettingKey::AuthAppId) << QVariant(u"2"_s);
}

void tst_Settings::defaults()
{
    QFETCH(int, key);
    QFETCH(QVariant, expected);
    TestEnvironment env;
    Settings fresh(env.path(u"empty.conf"_s));
    // Both sides are compared as strings, so an int default of 60 matches a stored "60".
    QCOMPARE(fresh.value(SettingKey(key)).toString(), expected.toString());
}

void tst_Settings::everyKeyHasADefinition()
{
    // Count_ ends the enum. The definition looked up for key k must carry k itself, not a
    // neighbouring key.
    for (int k = 0; k < int(SettingKey::Count_); ++k)
        QCOMPARE(int(Settings::definition(SettingKey(k)).key), k);
}

void tst_Settings::savedPrivateAndReadBack()
{
    TestEnvironment env;
    // The nested sub/dir directories are not created here, yet save() must still succeed on this
    // path.
    const QString file = env.path(u"sub/dir/kelvora.conf"_s);
    {
        // This Settings object is destroyed at the end of the block, before the file is examined
        // and opened again.
        Settings s(file);
        s.setValue(SettingKey::ExeDir, u"/tmp/somewhere"_s);
        QVERIFY(s.save());
    }
    // Masking with 0777 drops the file-type bits, leaving only the permission bits to compare.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));  // the file may hold secrets
    Settings again(file);
    // The saved "/tmp/somewhere" comes back with a trailing slash added.
    QCOMPARE(again.exeDir(), u"/tmp/somewhere/"_s);
}

void tst_Settings::configOption_data()
{
    // Columns: the input arguments, the file name expected out, and the arguments expected to
    // remain after removal.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("rest");
    QTest::newRow("none") << QStringList{u"show"_s, u"x"_s} << QString() << QStringList{u"show"_s, u"x"_s};
    QTest::newRow("separate") << QStringList{u"--config"_s, u"a.conf"_s, u"show"_s} << u"a.conf"_s
                              << QStringList{u"show"_s};
    QTest::newRow("joined") << QStringList{u"show"_s, u"--config=b.conf"_s} << u"b.conf"_s << QStringList{u"show"_s};
    // A --config with no following value stays in the arguments and yields no file name.
    QTest::newRow("dangling") << QStringList{u"--config"_s} << QString() << QStringList{u"--config"_s};
}

void tst_Settings::configOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QStringList, rest);
    QString chosen;
    // The remaining arguments are returned and the chosen name is written through the pointer; it
    // must come out empty in the none and dangling cases.
    QCOMPARE(Settings::takeConfigOption(arguments, &chosen), rest);
    QCOMPARE(chosen, file);
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
