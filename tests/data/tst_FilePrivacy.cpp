// Declaration files are their owner's alone, and a save that fails says why.
#include "common/PrivateFiles.h"
#include "data/TdmTaxreturn.h"
#include "support/TestEnvironment.h"
#include "transfer/SaveFailure.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The laxest umask a session commonly has: what the program writes must not depend on it.
class LaxUmask
{
public:
    // Sets the umask to 022 and keeps the old mask for the destructor to restore. Under 022 a file
    // created with the usual 0666 comes out 0644 and a folder 0755, so a 0600 or 0700 result shows
    // the mode was set on purpose.
    LaxUmask() : m_previous(::umask(022)) {}
    ~LaxUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// Opens the dataset and posts a single row with only a last name, which is enough for a save to
// write a file that holds a row.
void fillRow(TClientDataSet &q)
{
    q.open();
    q.append();
    q.setValue(u"OwnerLastName", u"کريمي"_s);
    q.post();
}

} // namespace

class tst_FilePrivacy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newFileIsPrivate();
    void widerFileNarrowedOnSave();
    void foldersCreatedPrivate();
    void saveFailureNamesItsCause_data();
    void saveFailureNamesItsCause();
    void causeTexts_data();
    void causeTexts();
};

void tst_FilePrivacy::newFileIsPrivate()
{
    TestEnvironment env;
    LaxUmask lax;
    TdmTaxreturn dm;
    fillRow(dm.qOwnerInfo);
    const QString file = env.path(u"MK1.TST"_s);
    QVERIFY(TClientEncryptDecrypt::instance().SaveDataSetToFile(dm.qOwnerInfo, file));
    QCOMPARE(fileMode(file), 0600);
}

void tst_FilePrivacy::widerFileNarrowedOnSave()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    fillRow(dm.qOwnerInfo);
    const QString file = env.path(u"MK1.TST"_s);
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.SaveDataSetToFile(dm.qOwnerInfo, file));
    // As an earlier version of the program left it.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    // This second save goes over a file that already exists with mode 0644. The check below shows
    // the save narrows it instead of keeping the mode it found, and the load after it shows the
    // narrowed file still reads.
    QVERIFY(client.SaveDataSetToFile(dm.qOwnerInfo, file));
    QCOMPARE(fileMode(file), 0600);
    TdmTaxreturn other;
    QVERIFY(client.LoadDataSetFromFile(file, other.qOwnerInfo));
}

void tst_FilePrivacy::foldersCreatedPrivate()
{
    TestEnvironment env;
    LaxUmask lax;
    const QString shared = env.path(u"shared"_s);
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    QVERIFY(PrivateFiles::makeFolder(shared + u"/a/b/c"_s));
    for (const QString &folder : {u"/a"_s, u"/a/b"_s, u"/a/b/c"_s})
        QCOMPARE(fileMode(shared + folder), 0700);
    // A folder that was there is the user's choice: left as it is.
    QCOMPARE(fileMode(shared), 0755);
    // Asking again for a folder that already exists counts as success.
    QVERIFY(PrivateFiles::makeFolder(shared + u"/a"_s));

    QFile blocker(env.path(u"file"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file in the path blocks any folder below it, and makeFolder reports false.
    QVERIFY(!PrivateFiles::makeFolder(blocker.fileName() + u"/below"_s));
}

void tst_FilePrivacy::saveFailureNamesItsCause_data()
{
    QTest::addColumn<QString>("where"); // the file, below the test's folder
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder missing") << u"none/MK1.TST"_s << u"پوشه"_s;
    QTest::newRow("folder is a file") << u"file/MK1.TST"_s << u"وجود ندارد"_s;
    QTest::newRow("read-only folder") << u"locked/MK1.TST"_s << u"اجازه نوشتن"_s;
    // Saving to a path that is itself a directory expects the same cause phrase as the read-only
    // folder row.
    QTest::newRow("file is a folder") << u"folder"_s << u"اجازه نوشتن"_s;
}

void tst_FilePrivacy::saveFailureNamesItsCause()
{
    QFETCH(QString, where);
    QFETCH(QString, cause);
    TestEnvironment env;
    if (where.startsWith(u"locked"_s)) {
        // Root is not bound by the 0500 mode, so the write would succeed and this row could not
        // fail as it expects.
        if (::geteuid() == 0)
            QSKIP("permissions do not bind root");
        QVERIFY(QDir().mkdir(env.path(u"locked"_s)));
        QCOMPARE(::chmod(QFile::encodeName(env.path(u"locked"_s)).constData(), 0500), 0);
    }
    // Every row sets up both the blocker file and the existing folder, whichever one its path
    // uses; the folder named none is never created.
    QFile blocker(env.path(u"file"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir().mkdir(env.path(u"folder"_s)));

    TdmTaxreturn dm;
    fillRow(dm.qOwnerInfo);
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(!client.SaveDataSetToFile(dm.qOwnerInfo, env.path(where)));
    const QString text = client.lastError();
    // The message has to carry both the row's cause phrase and the full path that was passed to
    // the save.
    QVERIFY2(text.contains(cause) && text.contains(env.path(where)), qPrintable(text));
    QVERIFY(!text.contains(u"Unknown error"_s));
}

void tst_FilePrivacy::causeTexts_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected");
    using C = SaveFailure::Cause;
    // The folder named in each message comes from the path given to text: for /d/1.TST it is /d.
    QTest::newRow("folder missing") << int(C::FolderMissing) << QString() << u"پوشه /d وجود ندارد"_s;
    QTest::newRow("permission") << int(C::PermissionDenied) << QString() << u"اجازه نوشتن در پوشه /d"_s;
    QTest::newRow("disk full") << int(C::DiskFull) << QString() << u"فضاي خالي ديسک کافي نيست"_s;
    QTest::newRow("other, with the system's words") << int(C::Other) << u"Input/output error"_s
                                                    << u"Input/output error"_s;
    // A detail of Unknown error is replaced by the program's own phrase, while any other system
    // text, as in the row above, is passed through.
    QTest::newRow("other, system gave no reason") << int(C::Other) << u"Unknown error"_s
                                                  << u"نوشتن در ديسک انجام نشد"_s;
}

void tst_FilePrivacy::causeTexts()
{
    QFETCH(int, cause);
    QFETCH(QString, detail);
    QFETCH(QString, expected);
    const QString text = SaveFailure::text(SaveFailure::Cause(cause), u"/d/1.TST"_s, detail);
    // Whatever the cause, the message starts with the same prefix naming the file.
    QVERIFY2(text.startsWith(u"فايل /d/1.TST ذخيره نشد: "_s), qPrintable(text));
    QVERIFY2(text.contains(expected), qPrintable(text));
    QVERIFY(!text.contains(u"Unknown error"_s));
}

QTEST_GUILESS_MAIN(tst_FilePrivacy)
#include "tst_FilePrivacy.moc"
