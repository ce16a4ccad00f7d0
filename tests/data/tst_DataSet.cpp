/*
 * Exercises the in-memory client data sets held by TdmTaxreturn: their field layouts, the defaults
 * each fills on insert, and the cursor, edit, cancel, ordering, filter and aggregate behaviour.
 * Each slot builds a fresh module, opens one data set and drives it through open, append or edit,
 * setValue, and then post or cancel, because values can be written only while a record is being
 * edited. Filters come from TaxreturnFilters and take effect only once setFiltered(true) is
 * called. Aggregates are read by name or by position and reflect the rows as they stand at the
 * moment of reading, including unposted edits.
 */
#include "data/DeclarationLayouts.h"
#include "data/TdmTaxreturn.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_DataSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layouts_data();
    void layouts();
    void estateAfterInsert();
    void ownerAfterInsert();
    void versionAfterInsert();
    void exemptCalculateAfterInsertDoesNotPost();
    void nullDistinctFromEmpty();
    void textCutToFieldSize();
    void writingNeedsEditState();
    void autoIncrementSurvivesDeletes();
    void cancelRestores();
    void editsKeepOrderAndTotalsCurrent();
    void orderingByFieldList();
    void filters_data();
    void filters();
    void postedRecordLeavingFilter();
    void aggregatesOverZeroAndOneRows();
    void aggregatesByNameAndPosition();
    void aggregatesFollowFilter();
    void postCodeAggregates();
    void deleteMovesToNeighbour();
    void locate();
    void signals_();
};

void tst_DataSet::layouts_data()
{
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<int>("fields");
    QTest::addColumn<QString>("firstField");
    QTest::addColumn<QString>("lastField");
    // These owner-style data sets share one layout of 142 fields from OwnerFlag to TraceCode.
    const QStringList ownerLike = {u"qOwnerFilterdPostCode"_s, u"qOwnerInfo"_s, u"qTempOwnerInfo"_s, u"qLoadExmpt"_s,
                                   u"qFilterOwnerTemp"_s, u"qFilterForExmpt"_s, u"qFilterRowIdn"_s,
                                   u"qRepairOwnerInfo"_s, u"qFilterHand"_s};
    QTest::newRow("qEstate") << u"qEstate"_s << 186 << u"EdareKolCode"_s << u"aaa"_s;
    QTest::newRow("qRepair") << u"qRepair"_s << 186 << u"EdareKolCode"_s << u"aaa"_s;
    QTest::newRow("qVersion") << u"qVersion"_s << 1 << u"VersionNo"_s << u"VersionNo"_s;
    QTest::newRow("qExemptCalculate") << u"qExemptCalculate"_s << 17 << u"RowIdnTemp"_s << u"a"_s;
    for (const QString &name : ownerLike)
        QTest::newRow(qPrintable(name)) << name << 142 << u"OwnerFlag"_s << u"TraceCode"_s;
}

void tst_DataSet::layouts()
{
    QFETCH(QString, dataSet);
    QFETCH(int, fields);
    QFETCH(QString, firstField);
    QFETCH(QString, lastField);
    TdmTaxreturn dm;
    // The module always holds 13 data sets, whichever one the row looks up.
    QCOMPARE(dm.dataSets().size(), 13);
    TClientDataSet *ds = dm.dataSet(dataSet);
    QVERIFY(ds);
    QCOMPARE(ds->fieldCount(), fields);
    QCOMPARE(ds->fieldDefs().first().name, firstField);
    QCOMPARE(ds->fieldDefs().last().name, lastField);
}

void tst_DataSet::estateAfterInsert()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qEstate;
    q.open();
    // On an empty qEstate, edit succeeds and leaves one record in Edit, so the after-insert
    // defaults are in place without an explicit append.
    QVERIFY(q.edit());
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.state(), TClientDataSet::State::Edit);
    int texts = 0;
    // Every String field must come out as an empty string, not null; more than 150 such fields are
    // counted to show the rule covers the layout.
    for (int i = 0; i < q.fieldCount(); ++i) {
        if (q.fieldDefs()[i].type == FieldType::String) {
            ++texts;
            QVERIFY2(!q.isNull(i) && q.value(i).toString().isEmpty(), qPrintable(q.fieldDefs()[i].name));
        }
    }
    QVERIFY(texts > 150);
    QCOMPARE(q.asInteger(u"MaleOrFemaleFlag"), 2);
    QCOMPARE(q.asInteger(u"TaxPayerNationality"), 0);
    QCOMPARE(q.asInteger(u"TaxPayerNatCountry"), 98);
    QCOMPARE(q.asInteger(u"WorkPlaceProvince1"), 32);
    QCOMPARE(q.asInteger(u"TaxReturnRentType"), -1);
    QCOMPARE(q.asInteger(u"HelpType4"), 3);
    QCOMPARE(q.asInteger(u"HelpFlag1"), 2);
    QCOMPARE(q.asInteger(u"IssuerType"), 3);
    QCOMPARE(q.asInteger(u"AuditorFlag"), 3);
    // Non-text fields without a default stay null.
    QVERIFY(q.isNull(u"EdareKolCode"));
    QVERIFY(q.isNull(u"PrintType"));
    QVERIFY(q.isNull(u"isActive"));
}

void tst_DataSet::ownerAfterInsert()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    QVERIFY(q.edit());
    QCOMPARE(q.recordCount(), 1);
    // IRentPriceSum is text here and starts empty, while its numeric counterpart starts at 0.0.
    QCOMPARE(q.value(u"IRentPriceSum"), QVariant(u""_s));
    QCOMPARE(q.value(u"SumIRentPriceSum"), QVariant(0.0));
    QCOMPARE(q.value(u"FlagPostNumber"), QVariant(false));
    QVERIFY(q.isNull(u"IRentType"));
    QVERIFY(q.isNull(u"Priority"));
    QVERIFY(q.isNull(u"FId"));
    // RowIdns is numbered from 1 per data set, and append continues the count.
    QCOMPARE(q.asInteger(u"RowIdns"), 1);
    QVERIFY(q.append());
    QCOMPARE(q.asInteger(u"RowIdns"), 2);
    // Unlike qExemptCalculate, the owner data set is left in Edit rather than Insert after its
    // insert handling.
    QCOMPARE(q.state(), TClientDataSet::State::Edit);
}

void tst_DataSet::versionAfterInsert()
{
    TdmTaxreturn dm;
    dm.qVersion.open();
    dm.qVersion.edit();
    // The single version field starts as an empty string.
    QCOMPARE(dm.qVersion.value(u"VersionNo"), QVariant(u""_s));
}

void tst_DataSet::exemptCalculateAfterInsertDoesNotPost()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qExemptCalculate;
    q.open();
    q.append();
    // The insert is left pending in Insert state, not posted.
    QCOMPARE(q.state(), TClientDataSet::State::Insert);
    QCOMPARE(q.value(u"CityCode"), QVariant(qlonglong(0)));
    QCOMPARE(q.value(u"OwnerStateArea"), QVariant(0.0));
    QVERIFY(q.isNull(u"Exmpt"));
    QVERIFY(q.isNull(u"a"));  // beyond the first 14 fields
}

void tst_DataSet::nullDistinctFromEmpty()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qRepair;  // no after-insert rule
    q.open();
    q.append();
    QVERIFY(q.isNull(u"TaxPayerFirstName"));
    // Writing an empty string makes the field non-null even though asString reads the same as for
    // null; only setNull restores null.
    q.setValue(u"TaxPayerFirstName", QString(u""_s));
    QVERIFY(!q.isNull(u"TaxPayerFirstName"));
    QCOMPARE(q.asString(u"TaxPayerFirstName"), QString());
    q.setNull(u"TaxPayerFirstName");
    QVERIFY(q.isNull(u"TaxPayerFirstName"));
}

void tst_DataSet::textCutToFieldSize()
{
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    dm.qEstate.setValue(u"NationalCode", u"123456789012345"_s);
    // Text longer than the field size is cut on write: 15 characters become the first 10.
    QCOMPARE(dm.qEstate.asString(u"NationalCode"), u"1234567890"_s);
}

void tst_DataSet::writingNeedsEditState()
{
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    dm.qEstate.post();
    // After post the data set is no longer editing, so setValue is refused until edit is called
    // again.
    QVERIFY(!dm.qEstate.setValue(u"Hoze", u"x"_s));
    QVERIFY(dm.qEstate.edit());
    QVERIFY(dm.qEstate.setValue(u"Hoze", u"x"_s));
}

void tst_DataSet::autoIncrementSurvivesDeletes()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    q.append();
    q.append();
    q.append();
    // Rows got RowIdns 1, 2 and 3; deleting 3 does not reuse it, so the next append gets 4.
    q.last();
    QVERIFY(q.deleteRecord());
    q.append();
    QCOMPARE(q.asInteger(u"RowIdns"), 4);
}

void tst_DataSet::cancelRestores()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    q.append();
    q.setValue(u"OwnerLastName", u"الف"_s);
    q.post();
    q.edit();
    q.setValue(u"OwnerLastName", u"ب"_s);
    q.cancel();
    QCOMPARE(q.asString(u"OwnerLastName"), u"الف"_s);
}

// Each edit marks stale only the totals of the fields it changes and reorders only when a key
// changes; cancel() takes back every field changed since edit(), the first value last.
void tst_DataSet::editsKeepOrderAndTotalsCurrent()
{
    // The rows use priorities 2, 1 and 3, with SumITax 20, 10 and 30 for a total of 60, and
    // SumIPaidTax 1 each for a total of 3.
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    for (int p : {2, 1, 3}) {
        q.append();
        q.setValue(u"Priority", p);
        q.setValue(u"SumITax", 10.0 * p);
        q.setValue(u"SumIPaidTax", 1.0);
        q.post();
    }
    q.setIndexFieldNames({u"Priority"_s});
    // Ordered by Priority, record 2 is the row with priority 2 and SumITax 20.
    q.setRecNo(2);
    QCOMPARE(q.asInteger(u"Priority"), 2);
    QCOMPARE(q.aggregate(u"AgSumITax"), QVariant(60.0));
    QCOMPARE(q.aggregate(u"AgSumIPaidTax"), QVariant(3.0));

    q.edit();
    q.setValue(u"SumITax", 100.0);
    q.setValue(u"OwnerLastName", u"x"_s);
    q.post();
    QCOMPARE(q.recNo(), 2);
    // Replacing 20 with 100 gives 10 + 100 + 30 = 140, while the untouched paid-tax total stays 3
    // and the cursor stays on record 2.
    QCOMPARE(q.aggregate(u"AgSumITax"), QVariant(140.0));
    QCOMPARE(q.aggregate(u"AgSumIPaidTax"), QVariant(3.0));

    q.edit();
    q.setValue(u"Priority", 9);
    q.post();
    // Priority 9 sorts last, so the cursor follows the row to record 3.
    QCOMPARE(q.recNo(), 3);

    q.edit();
    q.setValue(u"SumITax", 7.0);
    q.setValue(u"SumITax", 8.0);
    q.setValue(u"SumIPaidTax", 5.0);
    // The unposted edit already counts: 10 + 8 + 30 = 48.
    QCOMPARE(q.aggregate(u"AgSumITax"), QVariant(48.0));
    q.cancel();
    // Cancel restores the values posted earlier, 100 and 1, and keeps x from the earlier posted
    // edit.
    QCOMPARE(q.asFloat(u"SumITax"), 100.0);
    QCOMPARE(q.asFloat(u"SumIPaidTax"), 1.0);
    QCOMPARE(q.asString(u"OwnerLastName"), u"x"_s);
    QCOMPARE(q.aggregate(u"AgSumITax"), QVariant(140.0));
    QCOMPARE(q.aggregate(u"AgSumIPaidTax"), QVariant(3.0));
}

void tst_DataSet::orderingByFieldList()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    for (int p : {3, 1, 2}) {
        q.append();
        q.setValue(u"Priority", p);
        q.post();
    }
    q.setIndexFieldNames({u"Priority"_s});
    QList<qint64> seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.asInteger(u"Priority");
    QCOMPARE(seen, (QList<qint64>{1, 2, 3}));
    // An empty field list returns to insertion order, where priority 3 comes first.
    q.setIndexFieldNames({});
    q.first();
    QCOMPARE(q.asInteger(u"Priority"), 3);
}

void tst_DataSet::filters_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("expected");
    // rows: (use 0/0, rent 0, post A, dup false) (use 1, rent 0, post A, dup true) (use null, rent 1, post B)
    QTest::newRow("RowIdns = 2") << 0 << 1;
    // Only the two rows whose area fields are set pass this filter; the null row does not.
    QTest::newRow("no area exemption: a null field compares false") << 1 << 2;
    QTest::newRow("OwnerPostNumber=A") << 2 << 2;
    QTest::newRow("OwnerPostNumber=A and FlagPostNumber=False") << 3 << 1;
}

void tst_DataSet::filters()
{
    QFETCH(int, which);
    QFETCH(int, expected);
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qTempOwnerInfo;
    q.open();
    // zoned and actual fill OwnerStateUserType and OwnerStateUseType; a null QVariant leaves both
    // fields null.
    struct Row { QVariant zoned, actual, rent; QString post; bool dup; };
    const Row rows[] = {{0, 0, 0, u"1111111111"_s, false}, {1, 0, 0, u"1111111111"_s, true},
                        {QVariant(), QVariant(), 1, u"2222222222"_s, false}};
    for (const Row &r : rows) {
        q.append();
        q.setValue(u"OwnerStateUserType", r.zoned);
        q.setValue(u"OwnerStateUseType", r.actual);
        q.setValue(u"IRentType", r.rent);
        q.setValue(u"OwnerPostNumber", r.post);
        q.setValue(u"FlagPostNumber", r.dup);
        q.post();
    }
    // The array is indexed by the which column, so the order of its entries must match the rows
    // above.
    const RecordFilter filters[] = {TaxreturnFilters::rowIdns(2), TaxreturnFilters::notAreaExemptionCandidates(),
                                    TaxreturnFilters::postNumber(u"1111111111"_s),
                                    TaxreturnFilters::postNumberNotDuplicate(u"1111111111"_s)};
    q.setFilter(filters[which]);
    q.setFiltered(true);
    QCOMPARE(q.recordCount(), expected);
    q.setFiltered(false);
    // Switching the filter off shows all three rows again.
    QCOMPARE(q.recordCount(), 3);
}

void tst_DataSet::postedRecordLeavingFilter()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qTempOwnerInfo;
    q.open();
    for (int i = 0; i < 2; ++i) {
        q.append();
        q.setValue(u"OwnerPostNumber", u"1111111111"_s);
        q.post();
    }
    q.setFilter(TaxreturnFilters::postNumber(u"1111111111"_s));
    q.setFiltered(true);
    q.first();
    q.edit();
    q.setValue(u"OwnerPostNumber", u"9999999999"_s);
    // The edited row no longer matches but stays in view until post.
    QCOMPARE(q.recordCount(), 2);  // still visible while being edited
    q.post();
    // After post the row drops out, and the cursor moves to the remaining match, the row with
    // RowIdns 2, now record 1.
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.recNo(), 1);
    QCOMPARE(q.asInteger(u"RowIdns"), 2);
}

void tst_DataSet::aggregatesOverZeroAndOneRows()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    // An open but empty owner data set has 37 aggregates, all invalid.
    QCOMPARE(q.aggregateCount(), 37);
    for (int i = 0; i < q.aggregateCount(); ++i)
        QVERIFY(!q.aggregateAt(i).isValid());
    q.append();
    q.setValue(u"SumIRentPriceSum", 1200000000.0);
    q.setValue(u"SumITax", 12345.0);
    q.post();
    QCOMPARE(q.aggregate(u"AgSumIRentPriceSum"), QVariant(1200000000.0));
    QCOMPARE(q.aggregate(u"AgSumITax"), QVariant(12345.0));
    // An aggregate over a field never written reads 0.0 once a row exists.
    QCOMPARE(q.aggregate(u"Ag_SumIMortgagePrice"), QVariant(0.0));
    // An unknown aggregate name gives an invalid QVariant rather than an error.
    QVERIFY(!q.aggregate(u"NoSuchAggregate").isValid());
}

void tst_DataSet::aggregatesByNameAndPosition()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    for (double v : {1.5, 2.5, 1000000000000.0}) {
        q.append();
        q.setValue(u"SumIRemainingPayableTax", v);
        q.post();
    }
    QCOMPARE(q.aggregateDef(34).name, u"AgSumIRemainingPayableTax"_s);
    // 1.5 + 2.5 + 1000000000000 = 1000000000004, and position 34 gives the same value as the name.
    QCOMPARE(q.aggregateAt(34), QVariant(1000000000004.0));
    QCOMPARE(q.aggregateAt(34), q.aggregate(u"AgSumIRemainingPayableTax"));
    QCOMPARE(q.aggregateDef(0).name, u"Ag_SumIMortgagePrice"_s);
    QCOMPARE(q.aggregateDef(36).name, u"AgSumIRemainingPayableTaxType2"_s);
    // A change of a row is seen by the next read.
    q.first();
    q.edit();
    q.setValue(u"SumIRemainingPayableTax", 0.5);
    // The first row, changed from 1.5 to 0.5 and not yet posted, already lowers the sum by 1.
    QCOMPARE(q.aggregateAt(34), QVariant(1000000000003.0));
}

void tst_DataSet::aggregatesFollowFilter()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qFilterHand;
    q.open();
    for (int i = 1; i <= 3; ++i) {
        q.append();
        q.setValue(u"SumIRemainingPayableTax", double(i));
        q.setValue(u"RowIdns", i);
        q.post();
    }
    QCOMPARE(q.aggregate(u"agSumSumIRemainingPayableTax"), QVariant(6.0));
    q.setFilter(TaxreturnFilters::rowIdns(2));
    q.setFiltered(true);
    // With only RowIdns 2 visible, the sum of 1, 2 and 3 drops to 2.
    QCOMPARE(q.aggregate(u"agSumSumIRemainingPayableTax"), QVariant(2.0));
}

void tst_DataSet::postCodeAggregates()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerFilterdPostCode;
    q.open();
    for (double area : {100.0, 80.0}) {
        q.append();
        q.setValue(u"OwnerPostNumber", u"1111111111"_s);
        q.setValue(u"OwnerStateArea", area);
        q.setValue(u"OwnerContractTime", 12);
        q.post();
    }
    q.append();
    q.post();  // no postal code: not counted
    // Aggregate 0 counts the rows that have a postal code: 2 of the 3.
    QCOMPARE(q.aggregateAt(0), QVariant(qlonglong(2)));
    QCOMPARE(q.aggregate(u"agSumArea"), QVariant(180.0));
    QVERIFY(!q.aggregate(u"agSumContractTime").isValid());  // inactive
}

void tst_DataSet::deleteMovesToNeighbour()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    // Three appends followed by a single post leave three rows, RowIdns 1 to 3.
    for (int i = 0; i < 3; ++i)
        q.append();
    q.post();
    q.setRecNo(2);
    QVERIFY(q.deleteRecord());
    // Deleting a middle row moves the cursor to the row after it.
    QCOMPARE(q.asInteger(u"RowIdns"), 3);
    q.last();
    QVERIFY(q.deleteRecord());
    // Deleting the last row moves the cursor back to the row before it.
    QCOMPARE(q.asInteger(u"RowIdns"), 1);
    QVERIFY(q.deleteRecord());
    QVERIFY(q.isEmpty());
    // Deleting from an empty data set returns false.
    QVERIFY(!q.deleteRecord());
}

void tst_DataSet::locate()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qOwnerInfo;
    q.open();
    for (int i = 0; i < 3; ++i)
        q.append();
    q.post();
    QVERIFY(q.locate(u"RowIdns", 2));
    // A successful locate moves the cursor to the matching record.
    QCOMPARE(q.recNo(), 2);
    QVERIFY(!q.locate(u"RowIdns", 9));
    // Both a missing value and an unknown field name make locate return false without failing.
    QVERIFY(!q.locate(u"NoSuchField", 1));
}

void tst_DataSet::signals_()
{
    TdmTaxreturn dm;
    TClientDataSet &q = dm.qEstate;
    q.open();
    q.edit();
    QSignalSpy changed(&q, &TClientDataSet::fieldChanged);
    q.setValue(u"Hoze", u"12"_s);
    q.setValue(u"Hoze", u"12"_s);  // unchanged: no signal
    QCOMPARE(changed.size(), 1);
    // fieldChanged fires only when the value actually changes, and its first argument is the field
    // index.
    QCOMPARE(changed.first().first().toInt(), q.fieldIndex(u"Hoze"));
}

QTEST_GUILESS_MAIN(tst_DataSet)
#include "tst_DataSet.moc"
