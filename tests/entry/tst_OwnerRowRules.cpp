// The screen-free rules of the property rows: which row may be deleted and what a confirmed
// postal code makes of a row.
#include "DeclarationFixture.h"

#include "entry/OwnerRowRules.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Two codes used for the rows; a trailing "*" in a row list marks a duplicate of the code before
// it.
const QString CodeA = u"1346718915"_s;
const QString CodeB = u"1346918913"_s;

// Rows given as "code" or "code*" (a duplicate row); the first row is FId 1.
void addRows(DeclarationFixture &d, const QStringList &rows)
{
    for (const QString &r : rows) {
        RowSetup setup;
        // The "*" is stripped from the postal code and kept only as the duplicate flag.
        setup.postNumber = r.endsWith(u'*') ? r.chopped(1) : r;
        setup.duplicate = r.endsWith(u'*');
        d.addRow(setup);
    }
}

} // namespace

class tst_OwnerRowRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowLimit();
    void deletion_data();
    void deletion();
    void confirmedCode_data();
    void confirmedCode();
};

void tst_OwnerRowRules::rowLimit()
{
    // The argument is the current row count: 401 rows may still get one more, 402 may not, so 402
    // is the most a declaration holds.
    QVERIFY(CanStartNewRow(0));
    QVERIFY(CanStartNewRow(401));
    QVERIFY(!CanStartNewRow(402));
    QVERIFY(!CanStartNewRow(403));
}

void tst_OwnerRowRules::deletion_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current"); // 1-based
    QTest::addColumn<bool>("primaryMark"); // PostNoDouble 1 on the current row
    QTest::addColumn<int>("expected");

    // With no rows the current index is 0, so the slot moves nowhere and sets no mark.
    QTest::newRow("no rows") << QStringList {} << 0 << false << int(RowDeletion::NoRows);
    // The first row is never deleted, even when marked as the primary of duplicates.
    QTest::newRow("first row") << QStringList {CodeA, CodeB} << 1 << false << int(RowDeletion::FirstRow);
    QTest::newRow("first row with duplicates")
        << QStringList {CodeA, CodeA + u'*'} << 1 << true << int(RowDeletion::FirstRow);
    QTest::newRow("primary with a duplicate")
        << QStringList {CodeA, CodeB, CodeB + u'*'} << 2 << true << int(RowDeletion::PrimaryWithDuplicates);
    // A primary mark alone does not refuse deletion once no duplicate row of its code remains; the
    // user is asked.
    QTest::newRow("primary whose duplicates are gone")
        << QStringList {CodeA, CodeB} << 2 << true << int(RowDeletion::Ask);
    QTest::newRow("duplicate row") << QStringList {CodeA, CodeB, CodeB + u'*'} << 3 << false << int(RowDeletion::Ask);
    QTest::newRow("plain row") << QStringList {CodeA, CodeB} << 2 << false << int(RowDeletion::Ask);
}

void tst_OwnerRowRules::deletion()
{
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(bool, primaryMark);
    QFETCH(int, expected);

    DeclarationFixture d;
    addRows(d, rows);
    // Only a positive current row is visited and, if asked, marked as primary.
    if (current > 0) {
        d.goToRow(current);
        if (primaryMark)
            d.dm.qOwnerInfo.setValue(u"PostNoDouble", 1);
    }
    QCOMPARE(int(DecideRowDeletion(d.dm.qOwnerInfo)), expected);
}

void tst_OwnerRowRules::confirmedCode_data()
{
    QTest::addColumn<QStringList>("rows"); // existing rows (the working copy mirrors them)
    QTest::addColumn<int>("current"); // row that takes the code (1-based)
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<int>("primary"); // 1-based row of the primary; 0 none

    // A code no row uses, or the row's own code, leaves it a plain row.
    QTest::newRow("unused code") << QStringList {CodeA, CodeB} << 2 << u"4137918416"_s << false << 0;
    QTest::newRow("code of the first row") << QStringList {CodeA, CodeB} << 2 << CodeA << true << 1;
    QTest::newRow("own code again") << QStringList {CodeA, CodeB} << 2 << CodeB << false << 0;
    QTest::newRow("primary takes its own code again") << QStringList {CodeA, CodeA + u'*'} << 1 << CodeA << false << 0;
    QTest::newRow("duplicate takes its own code again") << QStringList {CodeA, CodeA + u'*'} << 2 << CodeA << true << 1;
    // Duplicate rows do not count as users of a code, so a code held only by a duplicate leaves
    // the current row plain.
    QTest::newRow("only duplicates use the code") << QStringList {CodeB, CodeA + u'*'} << 1 << CodeA << false << 0;
    // Rows 2 and 3 both hold CodeA as plain rows; row 4 taking CodeA becomes a duplicate of the
    // earliest, row 2.
    QTest::newRow("earliest primary wins")
        << QStringList {CodeB, CodeA, CodeA, u"4137918416"_s} << 4 << CodeA << true << 2;
}

void tst_OwnerRowRules::confirmedCode()
{
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(QString, code);
    QFETCH(bool, duplicate);
    QFETCH(int, primary);

    DeclarationFixture d;
    addRows(d, rows);
    TClientDataSet &o = d.dm.qOwnerInfo;
    // Every row's data that a duplicate takes over.
    for (int r = 1; r <= o.recordCount(); ++r) {
        d.goToRow(r);
        o.setValue(u"OwnerAddress", u"نشاني %1"_s.arg(r));
        o.setValue(u"OwnerRegPlaqueMain", QString::number(100 + r));
        o.setValue(u"OwnerRegPlaqueSub", QString::number(10 + r));
        o.setValue(u"OwnerRegPlaquePart", r);
        o.setValue(u"OwnerShareType", r % 2);
        o.setValue(u"OwnerStateArea", 50.0 + r);
        o.post();
    }
    // The working copy is rebuilt after the edits so it mirrors the rows the rule reads.
    d.rebuildWorkingCopy();
    d.goToRow(current);
    // The row keeps its own RowIdns whatever code it takes.
    const qint64 ownId = o.asInteger(u"RowIdns");

    const PostalCodeResult result = ApplyConfirmedPostalCode(o, d.dm.qTempOwnerInfo, code);

    QCOMPARE(result.duplicate, duplicate);
    QCOMPARE(o.asInteger(u"RowIdns"), ownId);
    QCOMPARE(o.asString(u"OwnerPostNumber"), code);
    QCOMPARE(o.asBoolean(u"FlagPostNumber"), duplicate);
    // A duplicate gets 1 here and a plain row 2.
    QCOMPARE(o.asInteger(u"OwnerlengthCoord"), duplicate ? 1 : 2);
    // A duplicate shows the primary's address, plaques and share type; a plain row keeps its own.
    const int source = duplicate ? primary : current;
    QCOMPARE(o.asString(u"OwnerAddress"), u"نشاني %1"_s.arg(source));
    QCOMPARE(o.asString(u"OwnerRegPlaqueMain"), QString::number(100 + source));
    QCOMPARE(o.asString(u"OwnerRegPlaqueSub"), QString::number(10 + source));
    QCOMPARE(o.asInteger(u"OwnerRegPlaquePart"), source);
    QCOMPARE(o.asInteger(u"OwnerShareType"), source % 2);
    // A duplicate's area is zeroed; a plain row keeps its own 50 + its row number.
    QCOMPARE(o.asFloat(u"OwnerStateArea"), duplicate ? 0.0 : 50.0 + current);
    if (duplicate) {
        // The current row is posted before moving to the primary, which must be marked with 1 and
        // match the returned RowIdns.
        o.post();
        d.goToRow(primary);
        QCOMPARE(result.primaryRowIdns, o.asInteger(u"RowIdns"));
        QCOMPARE(o.asInteger(u"PostNoDouble"), 1);
    }
}

QTEST_MAIN(tst_OwnerRowRules)
#include "tst_OwnerRowRules.moc"
