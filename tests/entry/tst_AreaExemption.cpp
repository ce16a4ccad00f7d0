/*
 * Tests that share an area cap out as rent exemptions, first on bare {area, rent} lists and then
 * on the working copy of the declaration's property rows. Each test builds rows with
 * DeclarationFixture and copies them into the working copy qTempOwnerInfo with rebuildWorkingCopy.
 * It then runs one step of the chain on that copy and reads the cells back. Cells seeded with
 * "old" show which rows a step rewrote and which it left alone. The last test mirrors one row in
 * two ways, in memory and through the encrypted working file, and requires both copies to agree
 * field by field.
 */
#include "DeclarationFixture.h"

#include "entry/AreaExemption.h"
#include "entry/WorkingFile.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Registering the list type lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(QList<AreaExemptionRow>)

class tst_AreaExemption : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void allocate_data();
    void allocate();
    void allocationOverWorkingCopy_data();
    void allocationOverWorkingCopy();
    void ineligibleRowsAreCleared();
    void cityPostalTotals();
    void workingCopyRebuildAndMirror();
    void workingFileMirrorsLikeMemory_data();
    void workingFileMirrorsLikeMemory();
};

void tst_AreaExemption::allocate_data()
{
    // Each row is written as {area, rent}, and the expected exemptions follow the rows in order.
    QTest::addColumn<QList<AreaExemptionRow>>("rows");
    QTest::addColumn<double>("cap");
    QTest::addColumn<QList<double>>("exemptions");
    // 100 m2 fits whole and takes 1000, leaving 50 m2. The 80 m2 row gets 50/80 × 800 = 500, and
    // the third row finds the cap used up.
    QTest::newRow("Tehran 100 and 80 m2, then a third")
        << QList<AreaExemptionRow> {{100, 1000}, {80, 800}, {60, 600}} << 150.0 << QList<double> {1000, 500, 0};
    QTest::newRow("180 m2 outside Tehran") << QList<AreaExemptionRow> {{180, 1000}} << 200.0 << QList<double> {1000};
    // Only 200 of the 250 m2 count, so the row gets 200/250 × 1000 = 800.
    QTest::newRow("250 m2 outside Tehran") << QList<AreaExemptionRow> {{250, 1000}} << 200.0 << QList<double> {800};
    // 150/300 × 900 = 450, which uses the whole cap.
    QTest::newRow("first row above the cap leaves nothing")
        << QList<AreaExemptionRow> {{300, 900}, {10, 100}} << 150.0 << QList<double> {450, 0};
    // 50 + 100 = 150 exactly, so the third row gets nothing.
    QTest::newRow("rows that fit exactly")
        << QList<AreaExemptionRow> {{50, 100}, {100, 200}, {1, 5}} << 150.0 << QList<double> {100, 200, 0};
    // Half-way areas round to even: 0.5 becomes 0 and gets nothing, and 150.5 becomes 150 and fits
    // whole.
    QTest::newRow("area rounds to even: 0.5 is no area")
        << QList<AreaExemptionRow> {{0.5, 100}, {150, 300}} << 150.0 << QList<double> {0, 300};
    QTest::newRow("area 150.5 rounds to 150") << QList<AreaExemptionRow> {{150.5, 300}} << 150.0 << QList<double> {300};
    // A row with no area takes no share and leaves the full 150 m2 to the rows after it.
    QTest::newRow("a row without area leaves the cap to the next")
        << QList<AreaExemptionRow> {{0, 500}, {100, 1000}, {80, 800}} << 150.0 << QList<double> {0, 1000, 500};
    QTest::newRow("negative area takes nothing")
        << QList<AreaExemptionRow> {{100, 1000}, {-20, 700}, {80, 800}} << 150.0 << QList<double> {1000, 0, 500};
    QTest::newRow("no rent") << QList<AreaExemptionRow> {{100, 0}} << 150.0 << QList<double> {0};
}

void tst_AreaExemption::allocate()
{
    QFETCH(QList<AreaExemptionRow>, rows);
    QFETCH(double, cap);
    QFETCH(QList<double>, exemptions);
    // Results are compared as exact long doubles, so every share here has to come out without a
    // remainder.
    const QList<long double> e = AllocateAreaExemption(rows, cap);
    QCOMPARE(e.size(), exemptions.size());
    for (int i = 0; i < e.size(); ++i)
        QCOMPARE(e[i], static_cast<long double>(exemptions[i]));
}

void tst_AreaExemption::allocationOverWorkingCopy_data()
{
    QTest::addColumn<bool>("tehran");
    // In the Tehran case, priority 1 (80 m2) goes first and leaves 70 m2, so the 100 m2 row gets
    // 70/100 × 100,000,000 = 70,000,000. The 60 m2 row of priority 3 finds nothing left, and these
    // three rows lose their 300 m2 value.
    QTest::addColumn<QStringList>("ex150");
    QTest::addColumn<QStringList>("ex300");
    // Rows: Tehran 100 m2 (priority 2), Tehran 80 m2 (priority 1), Tehran 60 m2 (priority 3),
    // Tehran with an over-three-units amount, a duplicate Tehran row, a commercial Tehran row,
    // a Tehran sublease, a row of 250 m2 elsewhere, all with their own rent.
    QTest::newRow("Tehran") << true
                            << QStringList {u"70,000,000"_s, u"80,000,000"_s, QString(), u"old"_s, u"old"_s, u"old"_s,
                                   u"old"_s, u"old"_s}
                            << QStringList {
                                   QString(), QString(), QString(), u"old"_s, u"old"_s, u"old"_s, u"old"_s, u"old"_s};
    // Elsewhere, only the 250 m2 row is touched: 200/250 × 50,000,000 = 40,000,000 in the 300 m2
    // column, with its 150 m2 value cleared.
    QTest::newRow("elsewhere") << false
                               << QStringList {u"old"_s, u"old"_s, u"old"_s, u"old"_s, u"old"_s, u"old"_s, u"old"_s,
                                      QString()}
                               << QStringList {u"old"_s, u"old"_s, u"old"_s, u"old"_s, u"old"_s, u"old"_s, u"old"_s,
                                      u"40,000,000"_s};
}

void tst_AreaExemption::allocationOverWorkingCopy()
{
    QFETCH(bool, tehran);
    QFETCH(QStringList, ex150);
    QFETCH(QStringList, ex300);
    DeclarationFixture d;
    auto row = [](double area, int priority, double rent) {
        RowSetup s;
        s.area = area;
        s.priority = priority;
        s.rent = rent;
        return s;
    };
    d.addRow(row(100, 2, 100000000)); // takes 70 of the 150 m2 left by the row of priority 1
    // Priority, not insertion order, decides which row uses the cap first.
    d.addRow(row(80, 1, 80000000));
    d.addRow(row(60, 3, 60000000));
    // Each of the rows from here on carries exactly one trait that keeps it out of the sharing.
    // They keep "old" in both columns.
    RowSetup over3 = row(50, 1, 10000000);
    over3.over3Unit = u"5000000"_s;
    d.addRow(over3);
    RowSetup duplicate = row(50, 1, 10000000);
    duplicate.duplicate = true;
    d.addRow(duplicate);
    RowSetup commercial = row(50, 1, 10000000);
    commercial.userType = commercial.useType = 1;
    d.addRow(commercial);
    RowSetup sublease = row(50, 1, 10000000);
    sublease.rentType = 1;
    d.addRow(sublease);
    // City 6 is outside Tehran, so this row counts only in the second data case.
    RowSetup elsewhere = row(250, 1, 50000000);
    elsewhere.city = 6;
    d.addRow(elsewhere);
    d.rebuildWorkingCopy();
    TClientDataSet &w = d.dm.qTempOwnerInfo;
    {
        // The block scope ends the edit before the working copy is read again.
        WorkingRecords r(w);
        for (size_t i = 0; i < r.records().size(); ++i) {
            // Seeding every cell with "old" separates cells the step rewrote, to a number or
            // empty, from cells it never touched.
            r.setValue(i, w.field(u"IRentExemption150m"), u"old"_s);
            r.setValue(i, w.field(u"IRentExemption300m"), u"old"_s);
        }
        r.commit();
    }
    ProcqOwnerFilterdPostCode(w, tehran);
    // No row is dropped: ineligible rows stay in the copy.
    QCOMPARE(int(w.records().size()), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(w.records()[size_t(i)][w.field(u"IRentExemption150m")].toString(), ex150[i]);
        QCOMPARE(w.records()[size_t(i)][w.field(u"IRentExemption300m")].toString(), ex300[i]);
    }
}

void tst_AreaExemption::ineligibleRowsAreCleared()
{
    DeclarationFixture d;
    RowSetup commercial;
    // useType alone marks the row commercial; userType is left at its default.
    commercial.useType = 1;
    commercial.over3Unit = u"5000000"_s;
    d.addRow(commercial);
    RowSetup sublease;
    sublease.rentType = 1;
    d.addRow(sublease);
    RowSetup residential;
    residential.over3Unit = u"7000000"_s;
    d.addRow(residential);
    d.rebuildWorkingCopy();
    TClientDataSet &w = d.dm.qTempOwnerInfo;
    {
        WorkingRecords r(w);
        for (size_t i = 0; i < 3; ++i)
            r.setValue(i, w.field(u"IRentExemption150m"), u"1,000"_s);
        r.commit();
    }
    // Rows with a commercial use or a sublease lose both their area value and their
    // over-three-units amount. The residential row keeps its values.
    ClearAreaExemptionsOfIneligibleRows(w);
    const auto &recs = w.records();
    const int ex150 = w.field(u"IRentExemption150m");
    const int over3 = w.field(u"IRentExemptionOver3Unit");
    QCOMPARE(recs[0][ex150].toString(), QString());
    QCOMPARE(recs[0][over3].toString(), QString());
    QCOMPARE(recs[1][ex150].toString(), QString());
    QCOMPARE(recs[2][ex150].toString(), u"1,000"_s);
    QCOMPARE(recs[2][over3].toString(), u"7000000"_s);
    // The step leaves the data set in Edit, so posting it is up to the caller.
    QCOMPARE(w.state(), TClientDataSet::State::Edit);
}

void tst_AreaExemption::cityPostalTotals()
{
    DeclarationFixture d;
    auto row = [](qint64 city, const QString &post, double rent, bool duplicate) {
        RowSetup s;
        s.city = city;
        s.postNumber = post;
        s.rent = rent;
        s.duplicate = duplicate;
        return s;
    };
    // The duplicate row's rent joins the first row of the same city and postal code: 100 + 30 =
    // 130, counting 2 rows. The duplicate row itself shows 0 and 0.
    d.addRow(row(82, u"1111111111"_s, 100, false));
    d.addRow(row(82, u"1111111111"_s, 30, true));
    d.addRow(row(82, u"2222222222"_s, 50, false));
    // Same postal code in another city is a separate group, so it gets its own total of 70.
    d.addRow(row(6, u"1111111111"_s, 70, false));
    d.rebuildWorkingCopy();
    TClientDataSet &w = d.dm.qTempOwnerInfo;
    ProcSetAggregate_CityPostal(w);
    const int sum = w.field(u"SumIRentPriceSumTemp");
    const int count = w.field(u"PostCodeCount");
    const auto &recs = w.records();
    QCOMPARE(recs[0][sum].toDouble(), 130.0);
    QCOMPARE(recs[0][count].toLongLong(), 2);
    QCOMPARE(recs[1][sum].toDouble(), 0.0);
    QCOMPARE(recs[1][count].toLongLong(), 0);
    QCOMPARE(recs[2][sum].toDouble(), 50.0);
    QCOMPARE(recs[2][count].toLongLong(), 1);
    QCOMPARE(recs[3][sum].toDouble(), 70.0);
    QCOMPARE(recs[3][count].toLongLong(), 1);
}

void tst_AreaExemption::workingCopyRebuildAndMirror()
{
    DeclarationFixture d;
    // No rows: one empty record.
    d.rebuildWorkingCopy();
    QCOMPARE(int(d.dm.qTempOwnerInfo.records().size()), 1);

    // addRow returns the row id, which the copy carries in RowIdns.
    const qint64 first = d.addRow({});
    RowSetup second;
    second.over3Unit = u"5000000"_s;
    const qint64 id = d.addRow(second);
    // TraceCode is set on the source after it is added; the checks below expect it not to reach
    // the copy.
    d.dm.qOwnerInfo.edit();
    d.dm.qOwnerInfo.setValue(u"TraceCode", u"x"_s);
    d.dm.qOwnerInfo.post();
    d.rebuildWorkingCopy();
    TClientDataSet &w = d.dm.qTempOwnerInfo;
    QCOMPARE(int(w.records().size()), 2);
    QCOMPARE(w.records()[0][w.field(u"RowIdns")].toLongLong(), first);
    QCOMPARE(w.records()[1][w.field(u"RowIdns")].toLongLong(), id);
    QCOMPARE(w.records()[0][w.field(u"FId")].toLongLong(), 0); // not mirrored
    QVERIFY(!w.records()[1][w.field(u"TraceCode")].isValid());

    // Mirroring: a set over-three-units amount clears the copy's area exemptions; an emptied
    // one clears the copy's amount.
    {
        WorkingRecords r(w);
        r.setValue(1, w.field(u"IRentExemption150m"), u"9"_s);
        r.commit();
    }
    // goToRow is 1-based, while record index 1 in the copy is the same second row.
    d.goToRow(2);
    d.dm.qOwnerInfo.setValue(u"OwnerStateArea", 77.0);
    // The current source row is mirrored onto its copy record. Because its over-three-units amount
    // is set, the 150 m2 value seeded above is cleared.
    QVERIFY(procSaveTempFile(d.dm.qOwnerInfo, w));
    QCOMPARE(w.records()[1][w.field(u"OwnerStateArea")].toDouble(), 77.0);
    QCOMPARE(w.records()[1][w.field(u"IRentExemption150m")].toString(), QString());
    QCOMPARE(w.records()[1][w.field(u"IRentExemptionOver3Unit")].toString(), u"5000000"_s);
    // Emptying the amount in the source must empty it in the copy as well.
    d.dm.qOwnerInfo.setValue(u"IRentExemptionOver3Unit", QString());
    QVERIFY(procSaveTempFile(d.dm.qOwnerInfo, w));
    QCOMPARE(w.records()[1][w.field(u"IRentExemptionOver3Unit")].toString(), QString());

    d.dm.qOwnerInfo.setValue(u"SumIRentPriceSum", 1234.0);
    QVERIFY(CopyRentToWorkingCopy(d.dm.qOwnerInfo, w));
    QCOMPARE(w.records()[1][w.field(u"SumIRentPriceSum")].toDouble(), 1234.0);
}

void tst_AreaExemption::workingFileMirrorsLikeMemory_data()
{
    QTest::addColumn<QVariant>("over3");
    // Expected 150 m2 value of the single row after the Tehran cap is shared out.
    QTest::addColumn<QString>("areaExemption"); // of the row when the Tehran cap is shared out
    QTest::newRow("amount set") << QVariant(u"5000000"_s) << QString();
    QTest::newRow("amount emptied") << QVariant(QString()) << u"10,000,000"_s;
    // A zero amount counts as no amount, just as an empty or null one does.
    QTest::newRow("amount zero") << QVariant(u"0"_s) << u"10,000,000"_s;
    QTest::newRow("amount null") << QVariant() << u"10,000,000"_s;
}

// The form mirrors a row into the working file; the chain mirrors it into the working copy in
// memory. Both must leave the same copy, or a row whose over-three-units amount was taken back
// would stay out of the area exemption in one of them.
void tst_AreaExemption::workingFileMirrorsLikeMemory()
{
    QFETCH(QVariant, over3);
    QFETCH(QString, areaExemption);
    TestEnvironment env;
    DeclarationFixture d;
    RowSetup row;
    row.rent = 10000000;
    // The rebuilt copy is given a stale amount for both mirror paths to overwrite.
    row.over3Unit = u"5000000"_s; // the copy still holds the amount claimed before
    d.addRow(row);
    d.rebuildWorkingCopy();
    d.goToRow(1);
    d.dm.qOwnerInfo.setValue(u"IRentExemptionOver3Unit", over3);
    d.dm.qOwnerInfo.post();
    d.dm.qOwnerInfo.edit();

    TdmTaxreturn memory;
    const TClientDataSet &w = d.dm.qTempOwnerInfo;
    // The in-memory copy starts from the same field definitions, records and auto-increment
    // counter as the copy the file path writes.
    memory.qTempOwnerInfo.loadContents(w.fieldDefs(), std::vector<RecordValues>(w.records()), w.nextAutoInc());
    memory.qTempOwnerInfo.edit();
    QVERIFY(procSaveTempFile(d.dm.qOwnerInfo, memory.qTempOwnerInfo));

    const QString file = env.path(u"TM1.TST"_s);
    const TClientEncryptDecrypt client;
    // This writes the working copy to the file through the encrypting client; it is then loaded
    // into a fresh data module.
    QVERIFY(WorkingFile::procSaveTempFile(d.dm, client, file));
    TdmTaxreturn onDisk;
    QVERIFY(client.LoadDataSetFromFile(file, onDisk.qTempOwnerInfo));
    onDisk.qTempOwnerInfo.edit();

    QCOMPARE(int(onDisk.qTempOwnerInfo.records().size()), 1);
    // Both sides share w's field layout, so fields are compared by index. Null and empty must
    // agree, not just their text.
    for (int f = 0; f < w.fieldCount(); ++f) {
        const QVariant a = onDisk.qTempOwnerInfo.records()[0][f];
        const QVariant b = memory.qTempOwnerInfo.records()[0][f];
        QVERIFY2(a.isValid() == b.isValid() && a.toString() == b.toString(),
            qPrintable(w.fieldDefs()[f].name + u": "_s + a.toString() + u" / "_s + b.toString()));
    }
    // Sharing the cap on each copy must give the same value for the row.
    for (TClientDataSet *copy : {&memory.qTempOwnerInfo, &onDisk.qTempOwnerInfo}) {
        ProcqOwnerFilterdPostCode(*copy, true);
        QCOMPARE(copy->records()[0][copy->field(u"IRentExemption150m")].toString(), areaExemption);
    }
}

// No widgets are created, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(tst_AreaExemption)
#include "tst_AreaExemption.moc"
