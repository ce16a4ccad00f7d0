/*
 * Exercises EntryFiles, reached through an EntrySession, on a declaration saved in a test folder
 * of its own. Covered are writing what the form changed, refusing writes where they are not
 * allowed, another program's save stopping later writes, a run of equal failures being signalled
 * once, and restoring the last readable set when the header is damaged. SessionOnFiles builds the
 * header, data module and session, and writes a first version through DeclarationSet. A test then
 * takes the lock, opens and changes the estate, and saves. Results are checked by comparing raw
 * header bytes or by rereading through a fresh DeclarationSet.
 */
#include "app/DeclarationFiles.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/EntrySession.h"
#include "support/DeclarationSamples.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives an empty array, so "nothing written" compares by bytes either
// way.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A declaration of `rows` rows saved in a folder of its own, and a session on it whose
// datasets are not loaded yet.
struct SessionOnFiles {
    TestEnvironment env;
    QString header;
    TdmTaxreturn dm;
    EntrySession session;

    // Members start in declaration order: env builds the header path before session reads it, and
    // dm exists before the session binds to it.
    explicit SessionOnFiles(int rows = 2)
        : header(env.path(u"0012345679/112345.TST"_s))
        , session(dm, TClientEncryptDecrypt::instance(), DeclarationPaths {header, {}, {}})
    {
        // The set is saved into the header's folder, so the folder is made before the first save.
        QDir().mkpath(QFileInfo(header).path());
        saveVersion(rows);
    }

    // Another program's save: the declaration with `rows` rows.
    bool saveVersion(int rows) const
    {
        // Uses a data module of its own so the session's dm stays unloaded, as if another program
        // had written the files.
        TdmTaxreturn other;
        DeclarationSamples::fill(other, rows);
        DeclarationSet set(header);
        return set.save(&other.qEstate, &other.qOwnerInfo, nullptr).has_value();
    }

    EntryFiles &files() { return session.files(); }

    // The session's files opened as the form opens them, its header renamed in memory.
    void openAndChange()
    {
        QVERIFY(files().takeLock());
        QVERIFY(files().open(&dm.qEstate, &dm.qOwnerInfo).has_value());
        dm.qEstate.first();
        dm.qEstate.edit();
        dm.qEstate.setValue(u"TaxPayerFirstName", u"تغيير"_s);
        dm.qEstate.post();
    }
};

} // namespace

class tst_EntryFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesWhatTheFormChanged();
    void writesNothingWhereNotAllowed_data();
    void writesNothingWhereNotAllowed();
    void filesChangedByAnotherProgramBlockWriting();
    void aRunOfFailuresIsToldOnce();
    void damagedFilesOfferTheLastReadableSet();
};

void tst_EntryFiles::writesWhatTheFormChanged()
{
    SessionOnFiles s;
    s.openAndChange();
    s.files().save(&s.dm.qEstate, nullptr, nullptr);
    QVERIFY(!s.files().lastSaveFailed());

    TdmTaxreturn reread;
    QVERIFY(DeclarationSet(s.header).load(&reread.qEstate, &reread.qOwnerInfo).has_value());
    reread.qEstate.first();
    QCOMPARE(reread.qEstate.asString(u"TaxPayerFirstName"), u"تغيير"_s);
    QCOMPARE(reread.qOwnerInfo.recordCount(), 2);
}

void tst_EntryFiles::writesNothingWhereNotAllowed_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("sent") << u"sent"_s;
    QTest::newRow("files unreadable") << u"blocked"_s;
    QTest::newRow("held by another program") << u"held"_s;
    QTest::newRow("never opened") << u"unopened"_s;
}

void tst_EntryFiles::writesNothingWhereNotAllowed()
{
    // "unopened" only fills dm, with no lock and no open; the other cases open and change the data
    // first, then make writing not allowed.
    QFETCH(QString, why);
    SessionOnFiles s;
    const QByteArray before = bytesOf(s.header);
    if (why == u"unopened"_s) {
        DeclarationSamples::fill(s.dm, 1);
    } else {
        s.openAndChange();
        if (why == u"sent"_s) {
            // A trace code in the estate is what makes the declaration count as sent here.
            s.dm.qEstate.edit();
            s.dm.qEstate.setValue(u"TraceCode", u"123456789"_s);
            s.dm.qEstate.post();
        } else if (why == u"blocked"_s) {
            s.files().blockWrites();
        } else {
            s.files().refuseWrites();
        }
    }
    // The spy is made after the setup, so it counts only signals from this save.
    QSignalSpy failed(&s.files(), &EntryFiles::saveFailed);
    s.files().save(&s.dm.qEstate, &s.dm.qOwnerInfo, nullptr);
    // Refused, not failed: nothing to tell the user at every page change.
    QCOMPARE(failed.count(), 0);
    // Compared by bytes against the first save: the refused save left the header exactly as it
    // was.
    QCOMPARE(bytesOf(s.header), before);
}

void tst_EntryFiles::filesChangedByAnotherProgramBlockWriting()
{
    SessionOnFiles s;
    s.openAndChange();
    // A save by "another program" after the session opened the files; its bytes are what must
    // survive.
    QVERIFY(s.saveVersion(5));
    const QByteArray theirs = bytesOf(s.header);

    QSignalSpy changed(&s.files(), &EntryFiles::changedOnDisk);
    // The first save after the outside change finds it, signals changedOnDisk once and blocks
    // further writes.
    s.files().save(&s.dm.qEstate, nullptr, nullptr);
    QCOMPARE(changed.count(), 1);
    QVERIFY(s.files().writesBlocked());
    // Said once: later saves of the form are refused silently.
    s.files().save(&s.dm.qEstate, nullptr, nullptr);
    // The working copy is refused too, and neither call signals again.
    s.files().saveWorkingCopy();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(bytesOf(s.header), theirs);
}

void tst_EntryFiles::aRunOfFailuresIsToldOnce()
{
    SessionOnFiles s;
    QSignalSpy failed(&s.files(), &EntryFiles::saveFailed);
    // The same failure twice in a row counts as one run: one saveFailed, carrying the failure's
    // text as its first argument.
    s.files().note(Failure {u"دیسک پر است"_s});
    s.files().note(Failure {u"دیسک پر است"_s});
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), u"دیسک پر است"_s);
    QVERIFY(s.files().lastSaveFailed());

    // An empty note ends the run and clears lastSaveFailed; the next failure, even with empty
    // text, is signalled again, giving two in all.
    s.files().note({});
    QVERIFY(!s.files().lastSaveFailed());
    s.files().note(Failure {QString()});
    QCOMPARE(failed.count(), 2);
}

void tst_EntryFiles::damagedFilesOfferTheLastReadableSet()
{
    SessionOnFiles s(2);
    // The second save keeps the first set (2 rows) in the history.
    QVERIFY(s.saveVersion(4));
    // The header is overwritten with text that is not a declaration, so opening it fails.
    QFile damaged(s.header);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a declaration");
    damaged.close();

    // Nothing is offered without the lock: restoring writes.
    QVERIFY(!s.files().lastReadable());
    QVERIFY(s.files().takeLock());
    // Open fails on the damaged header, but the lock is held, so lastReadable now offers an entry.
    QVERIFY(!s.files().open(&s.dm.qEstate, &s.dm.qOwnerInfo).has_value());
    const auto entry = s.files().lastReadable();
    QVERIFY(entry);
    QVERIFY(s.files().restore(*entry).has_value());
    QCOMPARE(s.dm.qOwnerInfo.recordCount(), 2);
    // The restored set is the one the session writes over from now on.
    s.dm.qEstate.first();
    s.dm.qEstate.edit();
    s.dm.qEstate.setValue(u"TaxPayerFirstName", u"بازگشته"_s);
    s.dm.qEstate.post();
    // write, unlike save, returns a result; success and the reread name show the restored set is
    // written over in place of the damaged one.
    QVERIFY(s.files().write(&s.dm.qEstate, nullptr, nullptr).has_value());
    TdmTaxreturn reread;
    QVERIFY(DeclarationSet(s.header).load(&reread.qEstate, &reread.qOwnerInfo).has_value());
    reread.qEstate.first();
    QCOMPARE(reread.qEstate.asString(u"TaxPayerFirstName"), u"بازگشته"_s);
}

QTEST_GUILESS_MAIN(tst_EntryFiles)
#include "tst_EntryFiles.moc"
