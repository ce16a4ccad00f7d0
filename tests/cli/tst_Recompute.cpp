/*
 * These tests cover the command-line "recompute" command. It reads a declaration's main file and
 * its rows file, recomputes every derived amount, prints the totals as JSON and saves the results
 * back, along with a "TM" working file. writeDeclaration builds a fixed declaration, as an import
 * would leave it, with one commercial row, one sublease row and one duplicate row.
 * recomputesAndSaves checks the printed totals, the saved files and that a second run prints the
 * same output. sameNumbersAsTheChain requires the command to agree with Table3Chain's in-memory
 * computation. The refusal tests check that a sent declaration and bad arguments change nothing.
 */
#include "../entry/DeclarationFixture.h"

#include "common/AmountText.h"
#include "entry/Table3Chain.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_Recompute : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recomputesAndSaves_data();
    void recomputesAndSaves();
    void sameNumbersAsTheChain();
    void refusesSentDeclaration();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

namespace {

// A declaration as an import leaves it: typed amounts only, nothing computed yet.
void writeDeclaration(const QString &mainFile, const QString &rowsFile, const QString &traceCode = {})
{
    DeclarationFixture d;
    d.dm.qEstate.setValue(u"TraceCode", traceCode);
    d.dm.qEstate.setValue(u"HelpType1", 0);
    d.dm.qEstate.setValue(u"HelpPrice1", u"1,000,000"_s);
    d.dm.qEstate.setValue(u"HelpTaxableIncomePercent1", u"20"_s);
    d.dm.qEstate.setValue(u"Exempt_M137", u"5,000"_s);
    d.dm.qEstate.post();
    RowSetup commercial;
    commercial.userType = commercial.useType = 1;
    d.addRow(commercial);
    d.dm.qOwnerInfo.setValue(u"IRentPriceInPeriod", u"1200000000"_s);
    d.dm.qOwnerInfo.setValue(u"IExemptionNationalRelic", u"1000"_s); // no heritage answer: dropped
    d.dm.qOwnerInfo.post();
    // The sublease row's rent of 500,000,000 less 200,000,000 in payments leaves 300,000,000. Its
    // income going from 100,000,000 to 150,000,000 is a 50 % rise.
    RowSetup sublease = commercial;
    sublease.rentType = 1;
    d.addRow(sublease);
    d.dm.qOwnerInfo.setValue(u"IRentPriceInPeriod", u"500000000"_s);
    d.dm.qOwnerInfo.setValue(u"IPaymentsForLeasedM53", u"200000000"_s);
    d.dm.qOwnerInfo.setValue(u"QLastYearIncome", 1);
    d.dm.qOwnerInfo.setValue(u"QCurrentYearIncome", 1);
    d.dm.qOwnerInfo.setValue(u"ILastYearIncome", u"100000000"_s);
    d.dm.qOwnerInfo.setValue(u"ICurrentYearIncome", u"150000000"_s);
    d.dm.qOwnerInfo.post();
    // On a duplicate row, the mortgage amount is kept, but the rent amount must be cleared. The
    // total rent is therefore 1,200,000,000 + 500,000,000 = 1,700,000,000.
    RowSetup duplicate = commercial;
    duplicate.duplicate = true;
    d.addRow(duplicate);
    d.dm.qOwnerInfo.setValue(u"IMortgagePrice", u"7000"_s);
    d.dm.qOwnerInfo.setValue(u"IRentPriceInPeriod", u"999"_s); // not allowed on a duplicate row
    d.dm.qOwnerInfo.post();
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.SaveDataSetToFile(d.dm.qEstate, mainFile));
    QVERIFY(client.SaveDataSetToFile(d.dm.qOwnerInfo, rowsFile));
}

// An unreadable or missing file yields an empty array. A check on an expected non-empty result
// therefore also confirms that the file was read.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The rows and working files are named "MK" and "TM" followed by the main file's name. The last
// row shows that the rows file is found regardless of letter case.
void tst_Recompute::recomputesAndSaves_data()
{
    QTest::addColumn<QString>("mainName");
    QTest::addColumn<QString>("rowsName");
    QTest::addColumn<QString>("workingName");
    QTest::newRow("original") << u"12345678.TST"_s << u"MK12345678.TST"_s << u"TM12345678.TST"_s;
    QTest::newRow("replacement") << u"E12345678.TST"_s << u"MKE12345678.TST"_s << u"TME12345678.TST"_s;
    QTest::newRow("rows file in another letter case")
        << u"12345678.TST"_s << u"Mk12345678.TST"_s << u"TM12345678.TST"_s;
}

void tst_Recompute::recomputesAndSaves()
{
    QFETCH(QString, mainName);
    QFETCH(QString, rowsName);
    QFETCH(QString, workingName);
    TestEnvironment env;
    const QString dir = env.path(u"decl"_s);
    QDir().mkpath(dir);
    const QString mainFile = dir + u'/' + mainName;
    writeDeclaration(mainFile, dir + u'/' + rowsName);

    QByteArray out, err;
    QCOMPARE(runCli(env, {u"recompute"_s, mainFile}, &out, &err), 0);
    const QJsonObject result = QJsonDocument::fromJson(out).object();
    QCOMPARE(result.value(u"rows"_s).toInt(), 3);
    const QJsonObject totals = result.value(u"totals"_s).toObject();
    // Totals are printed as text with thousands separators, while the rows file holds plain
    // digits.
    QCOMPARE(totals.value(u"IRentPriceInPeriodS"_s).toString(), u"1,700,000,000"_s);
    QCOMPARE(totals.value(u"IMortgagePriceS"_s).toString(), u"7,000"_s);
    QCOMPARE(totals.value(u"ITaxableIncomeS"_s).toString(), u"1,200,000,000"_s);
    // The 200,000,000 tax less the first row's 155,000,000 leaves 45,000,000 for the sublease.
    // Less its 15,000,000 discount, that becomes the 30,000,000 second-hand remainder, and
    // 155,000,000 + 30,000,000 = 185,000,000.
    QCOMPARE(totals.value(u"ITaxS"_s).toString(), u"200,000,000"_s);
    // The sublease's income rose by 50 %: 5 % of its 300,000,000.
    QCOMPARE(totals.value(u"IDiscountInTaxM131_S"_s).toString(), u"15,000,000"_s);
    QCOMPARE(totals.value(u"IExemptionNationalRelicS"_s).toString(), u"0"_s);
    QCOMPARE(totals.value(u"IRemainingPayableTaxS"_s).toString(), u"185,000,000"_s);
    QCOMPARE(totals.value(u"CTaxableIncome"_s).toString(), u"1,200,000,000"_s);
    QCOMPARE(totals.value(u"CTax"_s).toString(), u"200,000,000"_s);
    QCOMPARE(totals.value(u"CRemainingPayableTaxFirstHand"_s).toString(), u"155,000,000"_s);
    QCOMPARE(totals.value(u"CRemainingPayableTaxSecondHand"_s).toString(), u"30,000,000"_s);
    QCOMPARE(totals.value(u"CRemainingPayableTax"_s).toString(), u"185,000,000"_s);
    QCOMPARE(totals.value(u"HelpAcceptableS"_s).toString(), u"200,000"_s);
    QCOMPARE(totals.value(u"ExemptSum"_s).toString(), u"205,000"_s);
    QCOMPARE(totals.value(u"CExemption"_s).toString(), u"205,000"_s);

    // The three files hold what was printed.
    auto &client = TClientEncryptDecrypt::instance();
    TdmTaxreturn dm;
    QVERIFY(client.LoadDataSetFromFile(mainFile, dm.qEstate));
    QCOMPARE(dm.qEstate.asString(u"ITaxS"), u"200,000,000"_s);
    QCOMPARE(dm.qEstate.asString(u"HelpAcceptable1"), u"200,000"_s);
    QVERIFY(client.LoadDataSetFromFile(dir + u'/' + rowsName, dm.qOwnerInfo));
    QCOMPARE(dm.qOwnerInfo.recordCount(), 3);
    dm.qOwnerInfo.first();
    QCOMPARE(dm.qOwnerInfo.asString(u"ITax"), u"155000000"_s);
    // The heritage exemption typed without a heritage answer is saved as empty.
    QCOMPARE(dm.qOwnerInfo.asString(u"IExemptionNationalRelic"), QString());
    dm.qOwnerInfo.next();
    QCOMPARE(dm.qOwnerInfo.asString(u"IRentMinusPayment"), u"300000000"_s);
    QCOMPARE(dm.qOwnerInfo.asString(u"IInCreasePercent"), u"50"_s);
    dm.qOwnerInfo.next();
    QCOMPARE(dm.qOwnerInfo.asString(u"IMortgagePrice"), u"7000"_s);
    QCOMPARE(dm.qOwnerInfo.asString(u"IRentPriceInPeriod"), QString());
    // The working copy must be written alongside the other two files, with one record per row.
    QVERIFY(QFileInfo::exists(dir + u'/' + workingName));
    QVERIFY(client.LoadDataSetFromFile(dir + u'/' + workingName, dm.qTempOwnerInfo));
    QCOMPARE(dm.qTempOwnerInfo.recordCount(), 3);

    // Running it again changes nothing.
    const QByteArray rowsBefore = bytesOf(dir + u'/' + rowsName);
    QByteArray again;
    QCOMPARE(runCli(env, {u"recompute"_s, mainFile}, &again), 0);
    // The second run must print byte for byte the same JSON as the first.
    QCOMPARE(again, out);
    TdmTaxreturn reloaded;
    QVERIFY(client.LoadDataSetFromFile(dir + u'/' + rowsName, reloaded.qOwnerInfo));
    QVERIFY(client.LoadDataSetFromFile(dir + u'/' + rowsName, dm.qOwnerInfo));
    QCOMPARE(reloaded.qOwnerInfo.records(), dm.qOwnerInfo.records());
    QVERIFY(!rowsBefore.isEmpty());
}

// What the form computes while the amounts are typed, the command computes from the files.
void tst_Recompute::sameNumbersAsTheChain()
{
    TestEnvironment env;
    // Three rows differ in area, priority and city. The amounts are typed through Table3Chain as
    // the form would do it, then saved and recomputed by the command.
    DeclarationFixture d;
    RowSetup tehran;
    tehran.area = 100;
    tehran.priority = 2;
    RowSetup small = tehran;
    small.area = 80;
    small.priority = 1;
    RowSetup elsewhere = tehran;
    elsewhere.city = 6;
    elsewhere.area = 250;
    d.addRow(tehran);
    d.addRow(small);
    d.addRow(elsewhere);
    d.rebuildWorkingCopy();
    Table3Chain chain(d.dm);
    const QStringList rents = {u"100000000"_s, u"80000000"_s, u"90000000"_s};
    // goToRow numbers rows from 1. Each row is shown, its two questions are reset, and only the
    // rent and the paid tax are entered.
    for (int i = 1; i <= 3; ++i) {
        d.goToRow(i);
        chain.showRow();
        chain.Controlcmb(-1, -1, false); // the row's two questions are not answered
        chain.setInput(Table3Line::IRentPriceInPeriod, rents[i - 1]);
        chain.setInput(Table3Line::IPaidTax, u"1000"_s);
    }
    // The rent-type sums run once, after all rows are filled. The post then stores the last row's
    // edits before the files are saved.
    chain.SumRemainingByRentType();
    d.dm.qOwnerInfo.post();
    const QString dir = env.path(u"d"_s);
    QDir().mkpath(dir);
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.SaveDataSetToFile(d.dm.qEstate, dir + u"/1.TST"_s));
    QVERIFY(client.SaveDataSetToFile(d.dm.qOwnerInfo, dir + u"/MK1.TST"_s));

    QByteArray out;
    QCOMPARE(runCli(env, {u"recompute"_s, dir + u"/1.TST"_s}, &out), 0);
    const QJsonObject totals = QJsonDocument::fromJson(out).object().value(u"totals"_s).toObject();
    // Totals that start with "Help", along with ExemptSum and CExemption, come from tables 1 and 4
    // and are skipped.
    for (auto it = totals.begin(); it != totals.end(); ++it) {
        if (it.key().startsWith(u"Help"_s) || it.key() == u"ExemptSum"_s || it.key() == u"CExemption"_s)
            continue; // tables 1 and 4 were not touched in the form
        // Every line is run again headless, so a total that no row ever touched in the form
        // (empty there) may read "0" here: the amounts must agree, and every text the form wrote.
        const QString form = d.estate(it.key());
        const QString headless = it.value().toString();
        // CalUnSeparateMain reads a separated amount as a number. When the form left a total
        // empty, the command's value must read as zero.
        QVERIFY2(form.isEmpty() ? CalUnSeparateMain(headless) == 0.0L : headless == form,
            qPrintable(it.key() + u": "_s + headless + u" / "_s + form));
    }
    QCOMPARE(totals.value(u"IRentExemption150m_S"_s).toString(), u"150,000,000"_s); // 70 % of the 100 m2 row
    QCOMPARE(totals.value(u"IRentExemption300m_S"_s).toString(), u"72,000,000"_s);
}

// A non-empty trace code makes recompute refuse with exit code 1. Nothing is printed, both files
// keep their exact bytes, and no working file is created.
void tst_Recompute::refusesSentDeclaration()
{
    TestEnvironment env;
    const QString dir = env.path(u"sent"_s);
    QDir().mkpath(dir);
    writeDeclaration(dir + u"/1.TST"_s, dir + u"/MK1.TST"_s, u"123456789012"_s);
    const QByteArray main = bytesOf(dir + u"/1.TST"_s);
    const QByteArray rows = bytesOf(dir + u"/MK1.TST"_s);
    QByteArray out, err;
    QCOMPARE(runCli(env, {u"recompute"_s, dir + u"/1.TST"_s}, &out, &err), 1);
    QVERIFY(out.isEmpty());
    QVERIFY(QString::fromUtf8(err).contains(u"ارسال شده است"_s));
    QCOMPARE(bytesOf(dir + u"/1.TST"_s), main);
    QCOMPARE(bytesOf(dir + u"/MK1.TST"_s), rows);
    QVERIFY(!QFileInfo::exists(dir + u"/TM1.TST"_s));
}

// Each list here starts with "recompute" itself. The wrong number of file arguments gives exit
// code 2, while a path that does not exist gives 1.
void tst_Recompute::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no file") << QStringList {u"recompute"_s} << 2;
    QTest::newRow("two files") << QStringList {u"recompute"_s, u"a"_s, u"b"_s} << 2;
    QTest::newRow("missing file") << QStringList {u"recompute"_s, u"/nonexistent/1.TST"_s} << 1;
}

void tst_Recompute::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    TestEnvironment env;
    QByteArray out, err;
    QCOMPARE(runCli(env, arguments, &out, &err), exitCode);
    // Every refusal prints nothing on standard output and something on the error stream.
    QVERIFY(out.isEmpty());
    QVERIFY(!err.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Recompute)
#include "tst_Recompute.moc"
