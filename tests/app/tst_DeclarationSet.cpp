/*
 * Tests the saving of a declaration as one set of three files: the declaration, its MK rows file
 * and its TM file, each stamped with a shared generation. makeVersion builds data whose first name
 * and row counts both carry a version number, and loadedVersion reads a set back to tell whether
 * all parts came from one save. SavedDeclaration gives each test its own temporary folder already
 * holding saves 1 to n. A static save hook stops a save at a chosen SavePoint, so the tests can
 * check what an interrupted save leaves behind, how leftovers are cleared, what the history keeps,
 * prunes and restores, and how the lock reports its holder and gives way when that holder's
 * process is gone.
 */
#include "app/DeclarationHistory.h"
#include "app/DeclarationListing.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "support/DeclarationSamples.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include <utime.h>

using namespace Qt::StringLiterals;
using Point = DeclarationSet::SavePoint;

// Lets SavePoint serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(DeclarationSet::SavePoint)

namespace {

// Reads the raw bytes so a test can prove a file was not rewritten; a file that cannot be opened
// gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One version of a declaration: its first name says which, and it has as many rows as its
// number, so a header and rows of different versions are told apart.
void makeVersion(TdmTaxreturn &dm, int version)
{
    // All three datasets are closed first because makeVersion is also applied to datasets that a
    // DeclarationSet has already loaded.
    dm.qEstate.close();
    dm.qOwnerInfo.close();
    dm.qTempOwnerInfo.close();
    DeclarationSamples::fill(dm, version);
    dm.qEstate.first();
    dm.qEstate.edit();
    // For version 3 this writes the first name with " 3" after its first word, and loadedVersion
    // splits the name at that space to get the number back.
    dm.qEstate.setValue(u"TaxPayerFirstName", u"نسخه %1"_s.arg(version));
    dm.qEstate.post();
    // The TM dataset gets exactly version rows, with FId 1 to version; loadedVersion expects the
    // same number of rows in the MK part.
    dm.qTempOwnerInfo.open();
    for (int i = 0; i < version; ++i) {
        dm.qTempOwnerInfo.append();
        dm.qTempOwnerInfo.setValue(u"FId", i + 1);
        dm.qTempOwnerInfo.post();
    }
}

// The version a loaded set holds, or -1 when its parts belong to different versions.
int loadedVersion(const QString &header)
{
    // Returns -2 when the set cannot be loaded at all, which keeps it apart from -1, the value for
    // a mixed set.
    TdmTaxreturn dm;
    DeclarationSet set(header);
    if (!set.load(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo))
        return -2;
    dm.qEstate.first();
    // section(' ', 1) takes the second word of the first name; anything that is not a number gives
    // 0.
    const int version = dm.qEstate.asString(u"TaxPayerFirstName").section(u' ', 1).toInt();
    // For example, a header saying version 2 beside an MK file with one row gives -1.
    if (dm.qOwnerInfo.recordCount() != version || dm.qTempOwnerInfo.recordCount() != version)
        return -1;
    return version;
}

// Owns its TestEnvironment, so the folder lives exactly as long as the struct; the MK and TM files
// sit beside the header under names prefixed to its file name.
struct SavedDeclaration {
    TestEnvironment env;
    QString folder;
    QString header;

    explicit SavedDeclaration(int versions)
    {
        folder = env.path(u"0012345679"_s);
        QDir().mkpath(folder);
        header = folder + u"/112345.TST"_s;
        // Saves versions 1 to versions in order, one save each, without checking the results; the
        // tests check what was left afterwards.
        for (int v = 1; v <= versions; ++v)
            save(v);
    }
    bool save(int version) const
    {
        TdmTaxreturn dm;
        makeVersion(dm, version);
        DeclarationSet set(header);
        // save returns an expected-style result: a value on success, an error text on failure.
        return set.save(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo).has_value();
    }
    // Leftovers are .new files and QSaveFile temporaries, which end in the declaration's name plus
    // a six-character suffix.
    QStringList leftovers() const { return QDir(folder).entryList({u"*.new"_s, u"*.TST.??????"_s}, QDir::Files); }
};

} // namespace

class tst_DeclarationSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The hook is static, so it is cleared before and after every test to keep one test's
    // interruption out of the next.
    void init() { DeclarationSet::setSaveHook({}); }
    void cleanup() { DeclarationSet::setSaveHook({}); }

    void savedSetOpensWhole();
    void generationGrowsWithEverySave();
    void interruptedSaveLeavesOldOrNewSet_data();
    void interruptedSaveLeavesOldOrNewSet();
    void mixedSetOpensAsLastCompleteSet();
    void firstVersionFilesOpenAsSet();
    void leftoversRemovedWhenFolderIsListed();
    void leftoversOfLockedDeclarationStay();
    void unchangedSaveWritesNothing();
    void refusesFilesChangedByOthers();
    void historyKeepsPreviousSets();
    void historyPruning_data();
    void historyPruning();
    void restoreIsItselfASave();
    void restoreRefusedOverSentDeclaration();
    void lastReadableSkipsDamagedEntries();
    void lockNamesItsHolder();
    void staleLockTakenOver();
};

void tst_DeclarationSet::savedSetOpensWhole()
{
    SavedDeclaration d(1);
    QCOMPARE(loadedVersion(d.header), 1);
    QVERIFY(QFileInfo::exists(d.folder + u"/MK112345.TST"_s));
    QVERIFY(QFileInfo::exists(d.folder + u"/TM112345.TST"_s));
    // No .new file or temporary may be left after a save that completed.
    QVERIFY(d.leftovers().isEmpty());
    // The lock and the history are not declarations.
    const DeclarationScan scan = DeclarationListing::RecurseFolders(d.folder);
    QCOMPARE(scan.names, QStringList {u"112345.TST"_s});
}

void tst_DeclarationSet::generationGrowsWithEverySave()
{
    SavedDeclaration d(2);
    // Reads a part's generation stamp, or 0 when the part cannot be read or holds nothing.
    const auto generationIn = [](const QString &path) {
        const auto part = DeclarationSet::readPart(path);
        return part && *part ? DeclarationSet::generationOf(**part) : 0;
    };
    const quint64 generation = generationIn(d.header);
    // Two saves have stamped the set, so its generation is at least 2.
    QVERIFY(generation >= 2);
    for (const QString &name : {u"/MK112345.TST"_s, u"/TM112345.TST"_s})
        QCOMPARE(generationIn(d.folder + name), generation);
    QVERIFY(d.save(3));
    // One more save raises the generation by exactly one.
    QCOMPARE(generationIn(d.header), generation + 1);
}

void tst_DeclarationSet::interruptedSaveLeavesOldOrNewSet_data()
{
    // point is where the hook stops the save; opens is the version the folder must open as
    // afterwards.
    QTest::addColumn<Point>("point");
    QTest::addColumn<int>("opens");
    // Until the declaration itself is renamed, the folder holds the old set (or a mix that
    // opens as the old set); from then on the new one.
    QTest::newRow("temporaries synced") << Point::TemporariesSynced << 1;
    QTest::newRow("history kept") << Point::HistoryKept << 1;
    QTest::newRow("rows renamed") << Point::RowsRenamed << 1;
    QTest::newRow("working copy renamed") << Point::WorkingRenamed << 1;
    QTest::newRow("declaration renamed") << Point::HeaderRenamed << 2;
    QTest::newRow("folder synced") << Point::FolderSynced << 2;
}

void tst_DeclarationSet::interruptedSaveLeavesOldOrNewSet()
{
    QFETCH(Point, point);
    QFETCH(int, opens);
    SavedDeclaration d(1);
    // The hook returns false only at the chosen point, which stops the save there, so saving
    // version 2 fails.
    DeclarationSet::setSaveHook([point](Point reached) { return reached != point; });
    QVERIFY(!d.save(2));
    // Cleared before reading back, so loading and the next save run without interruption.
    DeclarationSet::setSaveHook({});
    QCOMPARE(loadedVersion(d.header), opens);

    // The next save starts from what opened and makes a whole set again.
    TdmTaxreturn dm;
    DeclarationSet set(d.header);
    QVERIFY(set.load(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo));
    makeVersion(dm, 3);
    QVERIFY(set.save(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo));
    QCOMPARE(loadedVersion(d.header), 3);
    DeclarationSet again(d.header);
    // Loading with no datasets still yields the notice; an empty notice means the set opened whole
    // and needed no fallback.
    QVERIFY(again.load(nullptr));
    QVERIFY(again.notice().isEmpty());
}

void tst_DeclarationSet::mixedSetOpensAsLastCompleteSet()
{
    // d ends on version 2, and its history keeps version 1 whole.
    SavedDeclaration d(2);
    // New rows beside the old declaration, as a kill between two single-file saves left them.
    SavedDeclaration other(3);
    QFile::remove(d.folder + u"/MK112345.TST"_s);
    // Replaces d's rows with those of other's third save, so the header and the rows now belong to
    // different sets.
    QVERIFY(QFile::copy(other.folder + u"/MK112345.TST"_s, d.folder + u"/MK112345.TST"_s));

    TdmTaxreturn dm;
    DeclarationSet set(d.header);
    QVERIFY(set.load(&dm.qEstate, &dm.qOwnerInfo));
    QVERIFY2(!set.notice().isEmpty(), "the user is told that an earlier version opened");
    dm.qEstate.first();
    // Neither the version 2 header nor the version 3 rows can stand together, so the expected
    // outcome is version 1 with its one row.
    QCOMPARE(dm.qEstate.asString(u"TaxPayerFirstName"), u"نسخه 1"_s);
    QCOMPARE(dm.qOwnerInfo.recordCount(), 1);
}

void tst_DeclarationSet::firstVersionFilesOpenAsSet()
{
    // Files saved one by one carry no generation: they open together as they always have.
    TestEnvironment env;
    TdmTaxreturn dm;
    makeVersion(dm, 2);
    auto &client = TClientEncryptDecrypt::instance();
    const QString header = env.path(u"9.TST"_s);
    // SaveDataSetToFile writes each part on its own, with no shared generation stamp.
    QVERIFY(client.SaveDataSetToFile(dm.qEstate, header));
    QVERIFY(client.SaveDataSetToFile(dm.qOwnerInfo, env.path(u"MK9.TST"_s)));
    QVERIFY(client.SaveDataSetToFile(dm.qTempOwnerInfo, env.path(u"TM9.TST"_s)));
    QCOMPARE(loadedVersion(header), 2);
    DeclarationSet set(header);
    QVERIFY(set.load(nullptr));
    QVERIFY(set.notice().isEmpty());
}

void tst_DeclarationSet::leftoversRemovedWhenFolderIsListed()
{
    SavedDeclaration d(1);
    // Stopping right after the temporaries are synced leaves the new set only in temporaries.
    DeclarationSet::setSaveHook([](Point reached) { return reached != Point::TemporariesSynced; });
    QVERIFY(!d.save(2));
    DeclarationSet::setSaveHook({});
    QFile stray(d.folder + u"/MK112345.TST.aB3xZ9"_s); // QSaveFile's temporary
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    // Three temporaries from the stopped save plus the stray file make 4.
    QCOMPARE(d.leftovers().size(), 4);

    TdmTaxreturn dm;
    // Only the listing of the folder is what must clear the leftovers here.
    DeclarationListing(dm, TClientEncryptDecrypt::instance()).ListDeclarations(d.folder, QString(), false);
    QCOMPARE(d.leftovers(), QStringList());
    // The old set must still open after the cleanup.
    QCOMPARE(loadedVersion(d.header), 1);
}

void tst_DeclarationSet::leftoversOfLockedDeclarationStay()
{
    SavedDeclaration d(1);
    DeclarationSet::setSaveHook([](Point reached) { return reached != Point::TemporariesSynced; });
    QVERIFY(!d.save(2));
    DeclarationSet::setSaveHook({});
    // Another program saving right now: its temporaries are not taken away from it.
    DeclarationLock lock(d.header);
    QVERIFY(lock.tryLock());
    // While another holder has the lock, removeLeftovers removes none and returns 0.
    QCOMPARE(DeclarationSet::removeLeftovers(d.folder), 0);
    QCOMPARE(d.leftovers().size(), 3);
    lock.unlock();
    // With the lock released, the same three temporaries go and the count says so.
    QCOMPARE(DeclarationSet::removeLeftovers(d.folder), 3);
}

void tst_DeclarationSet::unchangedSaveWritesNothing()
{
    SavedDeclaration d(1);
    TdmTaxreturn dm;
    DeclarationSet set(d.header);
    QVERIFY(set.load(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo));
    const QByteArray before = bytesOf(d.header);
    const qsizetype entries = DeclarationHistory(d.header).entries().size();
    // Saving data just loaded must report success, yet leave the header's bytes and the history's
    // length unchanged.
    QVERIFY(set.save(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo));
    QCOMPARE(bytesOf(d.header), before);
    QCOMPARE(DeclarationHistory(d.header).entries().size(), entries);
}

void tst_DeclarationSet::refusesFilesChangedByOthers()
{
    SavedDeclaration d(1);
    TdmTaxreturn dm;
    DeclarationSet set(d.header);
    QVERIFY(set.load(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo));
    // A second DeclarationSet writes version 2 after this set loaded version 1.
    QVERIFY(d.save(2)); // another writer
    const QByteArray theirs = bytesOf(d.header);
    makeVersion(dm, 3);
    // This set's save of version 3 must be refused, since the files on disk are no longer the ones
    // it loaded.
    const auto saved = set.save(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo);
    QVERIFY(!saved);
    QVERIFY(set.lastSaveRefusedAsChanged());
    QVERIFY(!saved.error().isEmpty());
    // The refused save must not touch the other writer's files: they still open as version 2.
    QCOMPARE(bytesOf(d.header), theirs);
    QCOMPARE(loadedVersion(d.header), 2);
}

void tst_DeclarationSet::historyKeepsPreviousSets()
{
    // Four saves replace three sets; entries come newest first, so entries[0] holds version 3 and
    // entries[2] version 1.
    SavedDeclaration d(4);
    const DeclarationHistory history(d.header);
    const QList<DeclarationHistory::Entry> entries = history.entries();
    // The first save replaced nothing.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(loadedVersion(history.pathsOf(entries[0]).files[DeclarationSet::Header]), 3);
    QCOMPARE(loadedVersion(history.pathsOf(entries[2]).files[DeclarationSet::Header]), 1);
    QVERIFY(entries[0].id > entries[1].id);
    // The history lies in a History folder inside the declaration's folder.
    QVERIFY(history.folder().startsWith(d.folder + u"/History/"_s));
}

void tst_DeclarationSet::historyPruning_data()
{
    // ageInDays gives one age per entry, newest first; keepSaves newest entries are kept in any
    // case, and older ones are kept one a day within keepDays days.
    QTest::addColumn<QList<int>>("ageInDays"); // of each save, newest first
    QTest::addColumn<int>("keepSaves");
    QTest::addColumn<int>("keepDays");
    QTest::addColumn<QList<int>>("kept"); // positions, newest first

    QTest::newRow("few saves all kept") << QList<int> {0, 0, 1} << 3 << 30 << QList<int> {0, 1, 2};
    QTest::newRow("beyond the last saves one a day")
        << QList<int> {0, 0, 0, 1, 1, 2} << 2 << 30 << QList<int> {0, 1, 3, 5};
    // 0 is kept by count, 1 is five days old and kept by day, and 40 and 41 lie beyond 30 days.
    QTest::newRow("older than the days gone") << QList<int> {0, 5, 40, 41} << 1 << 30 << QList<int> {0, 1};
    // With keepDays 0 only the two newest entries stay.
    QTest::newRow("nothing kept by day") << QList<int> {0, 1, 2} << 2 << 0 << QList<int> {0, 1};
}

void tst_DeclarationSet::historyPruning()
{
    QFETCH(QList<int>, ageInDays);
    QFETCH(int, keepSaves);
    QFETCH(int, keepDays);
    QFETCH(QList<int>, kept);

    // n+1 saves leave exactly n history entries, one per age.
    SavedDeclaration d(int(ageInDays.size()) + 1);
    DeclarationHistory history(d.header);
    QList<DeclarationHistory::Entry> entries = history.entries();
    QCOMPARE(entries.size(), ageInDays.size());
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Later saves of one day lie later in the day.
        const QDateTime when = QDateTime(now.date().addDays(-ageInDays[i]), QTime(12, 0)).addSecs(-60 * i);
        const QByteArray path = QFile::encodeName(history.pathsOf(entries[i]).files[DeclarationSet::Header]);
        const struct utimbuf times {
            when.toSecsSinceEpoch(), when.toSecsSinceEpoch()
        };
        // Sets both access and modification time of the entry's header file; this is the time the
        // pruning is expected to date each entry by.
        QCOMPARE(::utime(path.constData(), &times), 0);
    }
    // Passing now fixes the day boundaries to the times set above.
    history.prune(keepSaves, keepDays, now);
    QList<int> keptIds;
    for (int position : kept)
        keptIds << entries[position].id;
    QList<int> left;
    for (const auto &e : history.entries())
        left << e.id;
    // The ids left, newest first, must be exactly those at the kept positions.
    QCOMPARE(left, keptIds);
}

void tst_DeclarationSet::restoreIsItselfASave()
{
    SavedDeclaration d(3);
    DeclarationHistory history(d.header);
    // Three saves leave entries for versions 2 and 1, so the last entry is version 1.
    const int oldest = history.entries().last().id;
    const auto restored = history.restore(oldest);
    QVERIFY2(restored, qPrintable(restored.error()));
    QCOMPARE(loadedVersion(d.header), 1);
    // The set it replaced is the newest entry now: the restore can be undone.
    const auto newest = history.entries().first();
    // Restoring the newest entry, version 3, undoes the first restore.
    QVERIFY(history.restore(newest.id));
    QCOMPARE(loadedVersion(d.header), 3);
    // No entry has this id, so the restore must fail and say why.
    const auto unknown = history.restore(9999);
    QVERIFY(!unknown);
    QVERIFY(!unknown.error().isEmpty());
}

void tst_DeclarationSet::restoreRefusedOverSentDeclaration()
{
    SavedDeclaration d(1);
    TdmTaxreturn dm;
    DeclarationSet set(d.header);
    QVERIFY(set.load(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo));
    dm.qEstate.first();
    dm.qEstate.edit();
    dm.qEstate.setValue(u"TraceCode", u"123456789"_s);
    dm.qEstate.post();
    // Only the header is saved, now holding a trace code, which makes it a sent declaration.
    QVERIFY(set.save(&dm.qEstate));
    const QByteArray sent = bytesOf(d.header);

    DeclarationHistory history(d.header);
    // Restoring an older set over a sent declaration must be refused with the sent wording, and
    // the sent header's bytes stay as they were.
    const auto restored = history.restore(history.entries().first().id);
    QVERIFY(!restored);
    QVERIFY(restored.error().contains(u"ارسال شده"_s));
    QCOMPARE(bytesOf(d.header), sent);
}

void tst_DeclarationSet::lastReadableSkipsDamagedEntries()
{
    SavedDeclaration d(3);
    DeclarationHistory history(d.header);
    const auto entries = history.entries();
    // The newest kept set lost a character of its rows.
    const QString rows = history.pathsOf(entries[0]).files[DeclarationSet::Rows];
    QByteArray bytes = bytesOf(rows);
    QFile::remove(rows); // a hard link: the declaration's own file must stay whole
    // Swapping between 'A' and 'B' always changes the middle byte, and cutting the last five bytes
    // damages the file further.
    bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == 'A' ? 'B' : 'A';
    QFile f(rows);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes.left(bytes.size() - 5));
    f.close();
    const auto readable = history.lastReadable();
    QVERIFY(readable);
    // lastReadable must pass over the damaged newest entry and return the next one.
    QCOMPARE(readable->id, entries[1].id);
}

void tst_DeclarationSet::lockNamesItsHolder()
{
    SavedDeclaration d(1);
    DeclarationLock first(d.header);
    QVERIFY(first.tryLock());
    DeclarationLock second(d.header);
    // tryLock(0) does not wait, so the second lock fails at once while the first is held.
    QVERIFY(!second.tryLock(0));
    // The holder text must name this process's id and carry the fixed wording.
    QVERIFY2(second.holderText().contains(QString::number(QCoreApplication::applicationPid())),
        qPrintable(second.holderText()));
    QVERIFY(second.holderText().contains(u"تغيير آن ممکن نيست"_s));
    first.unlock();
    // Once the first lock is released, the second takes it without waiting.
    QVERIFY(second.tryLock(0));
}

void tst_DeclarationSet::staleLockTakenOver()
{
    SavedDeclaration d(1);
    // The lock of a program that was killed: its process no longer runs.
    QProcess gone;
    // Runs a process that exits at once, so its id belongs to a process that no longer runs.
    gone.start(u"true"_s);
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QFile lockFile(DeclarationLock::lockPathOf(d.header));
    QVERIFY(lockFile.open(QIODevice::WriteOnly));
    // Writes the QLockFile layout by hand: process id, application name and host name, one per
    // line.
    lockFile.write(QByteArray::number(pid) + "\nkelvora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lockFile.close();
    QLockFile probe(DeclarationLock::lockPathOf(d.header));
    qint64 heldBy = 0;
    // Confirms that QLockFile reads the hand-written file as held by that process id.
    QVERIFY(probe.getLockInfo(&heldBy, nullptr, nullptr));
    QCOMPARE(heldBy, pid);

    DeclarationLock lock(d.header);
    // DeclarationLock must treat the lock as stale and take it over without waiting.
    QVERIFY(lock.tryLock(0));
}

// The tests need no GUI, so the GUI-less QTest main is enough.
QTEST_GUILESS_MAIN(tst_DeclarationSet)
#include "tst_DeclarationSet.moc"
