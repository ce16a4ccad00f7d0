// Starting a new declaration from the previous year's: which declaration is offered, what of its
// property rows is carried over, the mark each carried row keeps until it is confirmed, and
// what the mark leaves untouched (older files, the payload sent to the administration).
#include "app/CompletenessCheck.h"
#include "app/CompletenessTexts.h"
#include "app/DeclarationSet.h"
#include "app/LastYearDeclaration.h"
#include "app/NewDeclarationFlow.h"
#include "data/DeclarationLayouts.h"
#include "data/TdmTaxreturn.h"
#include "entry/CarriedOverRows.h"
#include "support/CompleteDeclaration.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "transfer/DeclarationPayload.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;
using Mark = CarriedOverRows::Mark;

namespace {

QString registration()
{
    // A quoted, comma-separated value list that begins with the taxpayer's national code; Create
    // receives it as the registration.
    return u"'"_s + CD::nationalCode()
        + u"','09121234567','x','y','علي','احمدي','محمد','13500101','1234','a','b','c','d','e','f',"
          u"'False','g','h','i','1314667891','تهران، خيابان آزادي','20'"_s;
}

NewDeclarationRequest request(int type = NewDeclarationRequest::Original)
{
    // Iranian and original unless a type is given; only non-original types get a main trace code.
    NewDeclarationRequest r;
    r.nationality = NewDeclarationRequest::Iranian;
    r.type = type;
    r.userName = CD::nationalCode();
    r.password = u"secret"_s;
    if (type != NewDeclarationRequest::Original)
        r.mainTrace = u"139612345678"_s;
    return r;
}

// Facts and figures of last year beyond what the complete declaration holds, so that every kind
// of field has something to carry or to leave behind.
void addLastYearDetails(TClientDataSet &rows)
{
    // Record numbers start at 1 for setRecNo.
    for (int r = 1; r <= rows.recordCount(); ++r) {
        rows.setRecNo(r);
        rows.edit();
        // Every field gets a value, so whatever is carried shows up and whatever is left behind
        // would show if it were carried.
        rows.setValue(u"OwnerTIN", u"41100012345"_s);
        rows.setValue(u"OwnerRegPlaqueMain", u"1520"_s);
        rows.setValue(u"OwnerRegPlaqueSub", u"12"_s);
        rows.setValue(u"OwnerRegPlaquePart", u"3"_s);
        rows.setValue(u"OwnerFlagDes", u"حقيقي"_s);
        rows.setValue(u"OwnerCityDesc", u"تهران"_s);
        rows.setValue(u"OwnerContractNo", u"96/125"_s);
        rows.setValue(u"OwnerTraceCode", u"958812"_s);
        rows.setValue(u"OwnerContractTypeDes", u"رهن کامل"_s);
        rows.setValue(u"IPeriod", 12);
        rows.setValue(u"IPeriodOfPayRentDes", u"سالانه"_s);
        rows.setValue(u"QLastYearIncome", 1);
        rows.setValue(u"QLastYearIncomeDesc", u"بلي"_s);
        rows.setValue(u"FieldTempInt3", 0);
        rows.setValue(u"IMortgagePriceTemp", u"خير"_s);
        rows.setValue(u"ILastYearIncome", u"80000000"_s);
        rows.setValue(u"SumIRentPriceSum", 120000000.0);
        rows.setValue(u"TraceCode", u"139612345678"_s);
        // Choices away from their first entry, so that a code 0 left behind would show.
        rows.setValue(u"OwnerFlag", 1);
        rows.setValue(u"OwnerNationality", 1);
        rows.setValue(u"OwnerShareType", 1);
        rows.setValue(u"OwnerShareAmount", 50.0);
        rows.setValue(u"OwnerStateType", 2);
        rows.setValue(u"OwnerStateUserType", 1);
        rows.setValue(u"OwnerStateUseType", 1);
        rows.setValue(u"IRentType", 1);
        rows.setValue(u"OwnerContractType", 2);
        rows.setValue(u"IPeriodOfPayRent", 2);
        // Set again here after the 0 above; this later value is the one that stays.
        rows.setValue(u"FieldTempInt3", 1);
        rows.setValue(u"IPaidTax", u"500000"_s);
        rows.post();
    }
    rows.first();
    rows.edit();
}

// Last year's declaration of the complete taxpayer, with rows rows, in env's data folder.
QString writeLastYear(const TestEnvironment &env, int rows, const QString &name,
    const QString &toDate = u"1396/12/29"_s, const QString &traceCode = {}, const QString &exportDate = {})
{
    TdmTaxreturn dm;
    // Fills the complete taxpayer's declaration with rows rows, then adds last year's details to
    // each row.
    CD::fill(dm, rows);
    addLastYearDetails(dm.qOwnerInfo);
    // The period runs from the start of toDate's year, e.g. 1396/12/29 gives 1396/01/01.
    dm.qEstate.setValue(u"FromDate", toDate.left(4) + u"/01/01"_s);
    dm.qEstate.setValue(u"ToDate", toDate);
    dm.qEstate.setValue(u"TraceCode", traceCode);
    dm.qEstate.setValue(u"ExportDate", exportDate);
    // Returns the path writeFiles reports, which tests take as failure when empty.
    return CD::writeFiles(dm, env, name);
}

struct Created {
    NewDeclarationFlow::Result result;
    // Heap-allocated so that a Created can be returned by value; loaded becomes true only when the
    // new declaration was created and read back.
    std::unique_ptr<TdmTaxreturn> saved = std::make_unique<TdmTaxreturn>();
    bool loaded = false;
};

// A new original declaration carried over from source, read back from its files.
Created createFrom(const QString &source)
{
    Created c;
    TdmTaxreturn dm;
    NewDeclarationRequest r = request();
    r.carryOverFrom = source;
    c.result = NewDeclarationFlow(dm, TClientEncryptDecrypt::instance()).Create(r, registration());
    if (c.result.created) {
        DeclarationSet set(c.result.paths.estateFile);
        // Reads back only the header and the rows of the newly created declaration.
        c.loaded = set.load(&c.saved->qEstate, &c.saved->qOwnerInfo).has_value();
        // Orders the read-back rows by RowIdns, so record r is compared with the source's record
        // r.
        c.saved->qOwnerInfo.setIndexFieldNames({u"RowIdns"_s});
    }
    return c;
}

// The rows of source as they were written.
std::unique_ptr<TClientDataSet> rowsOf(const QString &source)
{
    auto rows = std::make_unique<TClientDataSet>(u"qOwnerInfo"_s, DeclarationLayouts::ownerFields());
    // Returns nullptr when the source's rows cannot be read.
    if (!LastYearDeclaration::readRows(source, *rows))
        return nullptr;
    return rows;
}

QStringList carriedOverLines(const CompletenessResult &r)
{
    QStringList lines;
    for (const CheckLine &line : r.items) {
        // Collects, in row order, the postal code of each line that reports a carried-over row.
        if (line.text.startsWith(CompletenessTexts::RowCarriedOver))
            lines.append(line.where.postalCode);
    }
    return lines;
}

} // namespace

class tst_LastYearDeclaration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void foundDeclaration_data();
    void foundDeclaration();
    void offer_data();
    void offer();
    void carriedFields_data();
    void carriedFields();
    void everyOtherFieldStartsEmpty();
    void rowsAreMarkedAndFirstRowKept();
    void figuresAgreeAfterCarrying();
    void checkLineUntilEachRowIsConfirmed();
    void markSurvivesSaveAndOldFilesOpenWithout();
    void payloadAndOlderReadersIgnoreTheMark();
    void unreadableSourceWritesNothing();
    void markTexts_data();
    void markTexts();
};

void tst_LastYearDeclaration::foundDeclaration_data()
{
    // Each declaration: name, period end, trace code, send date, rows. Empty expected: none found.
    QTest::addColumn<QStringList>("declarations");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty folder") << QStringList() << QString();
    // This year's declaration has a period ending in 1397, so it is not last year's.
    QTest::newRow("only this year's") << QStringList {u"1.TST|1397/12/29|||2"_s} << QString();
    QTest::newRow("two years back") << QStringList {u"1.TST|1395/12/29|||2"_s} << QString();
    QTest::newRow("last year's") << QStringList {u"1.TST|1397/12/29|||2"_s, u"2.TST|1396/12/29|||2"_s} << u"2.TST"_s;
    QTest::newRow("last year's without rows") << QStringList {u"1.TST|1396/12/29|||0"_s} << QString();
    // A sent declaration of last year is chosen before an unsent one.
    QTest::newRow("sent before unsent") << QStringList {u"1.TST|1396/12/29|139611111111|1397/02/01|1"_s,
        u"2.TST|1396/12/29|||2"_s} << u"1.TST"_s;
    // Of several sent ones the latest send date wins, here the E-named one sent in 1397/11.
    QTest::newRow("last sent of two") << QStringList {u"1.TST|1396/12/29|139611111111|1397/03/10|1"_s,
        u"E2.TST|1396/12/29|139622222222|1397/11/05|1"_s, u"3.TST|1396/12/29|139633333333|1397/02/01|1"_s}
                                      << u"E2.TST"_s;
}

void tst_LastYearDeclaration::foundDeclaration()
{
    QFETCH(QStringList, declarations);
    QFETCH(QString, expected);

    TestEnvironment env;
    TdmTaxreturn probe;
    CD::fill(probe);
    const QString folder = CD::taxpayerFolder(probe, env) + u'/';
    for (const QString &d : declarations) {
        const QStringList p = d.split(u'|');
        // p[4] is the row count, p[0] the name, p[1] the period end, p[2] the trace code and p[3]
        // the send date.
        QVERIFY(!writeLastYear(env, p[4].toInt(), p[0], p[1], p[2], p[3]).isEmpty());
    }
    // A damaged declaration is passed over.
    QDir().mkpath(folder);
    // Written in every case, so even the empty-folder case holds one unreadable file.
    QFile damaged(folder + u"0.TST"_s);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a declaration");
    damaged.close();

    const auto found = LastYearDeclaration::find(folder);
    // Only the file name is compared; no declaration found gives an empty name.
    QCOMPARE(found ? QFileInfo(found->path).fileName() : QString(), expected);
    if (found) {
        // A found declaration must be of 1396 and have rows.
        QCOMPARE(found->year, 1396);
        QVERIFY(found->rows > 0);
    }
}

void tst_LastYearDeclaration::offer_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("toDate");
    // answer is the scripted reply, asked whether a question must appear, carried whether the
    // source ends up in the request.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("carried");

    const int orig = NewDeclarationRequest::Original;
    QTest::newRow("original, yes") << orig << u"1396/12/29"_s << int(mrYes) << true << true;
    QTest::newRow("original, no") << orig << u"1396/12/29"_s << int(mrNo) << true << false;
    QTest::newRow("original, only this year's") << orig << u"1397/12/29"_s << int(mrYes) << false << false;
    // Replacement and corrective requests are never asked.
    QTest::newRow("replacement derives as before")
        << int(NewDeclarationRequest::Replacement) << u"1396/12/29"_s << int(mrYes) << false << false;
    QTest::newRow("corrective derives as before")
        << int(NewDeclarationRequest::Corrective) << u"1396/12/29"_s << int(mrYes) << false << false;
}

void tst_LastYearDeclaration::offer()
{
    QFETCH(int, type);
    QFETCH(QString, toDate);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, carried);

    TestEnvironment env;
    const QString source = writeLastYear(env, 2, u"5.TST"_s, toDate);
    QVERIFY(!source.isEmpty());
    ScriptedPrompter prompter;
    prompter.answers = {answer};
    NewDeclarationRequest r = request(type);
    // A value set beforehand, so the test proves offer clears it whenever nothing is carried.
    r.carryOverFrom = u"stale"_s;
    LastYearDeclaration::offer(r);
    QCOMPARE(prompter.messages.size(), asked ? 1 : 0);
    if (asked) {
        QVERIFY2(prompter.lastText().contains(u"1396"_s), qPrintable(prompter.lastText()));
        // The question must name the year 1396 and offer only yes and no.
        QCOMPARE(prompter.messages.first().buttons, mbYes | mbNo);
    }
    QCOMPARE(r.carryOverFrom, carried ? source : QString());
}

void tst_LastYearDeclaration::carriedFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("carried");

    // Lasting facts of the property and owner: these are carried.
    for (const char16_t *f : {u"OwnerPostNumber", u"OwnerAddress", u"OwnerProvince", u"OwnerCityCode", u"OwnerCityDesc",
             u"OwnerMinyCityCode", u"OwnerEdareKol", u"OwnerRegPlaqueMain", u"OwnerRegPlaqueSub", u"OwnerRegPlaquePart",
             u"OwnerStateArea", u"OwnerStateType", u"OwnerStateUserType", u"OwnerStateUseType", u"OwnerShareType",
             u"OwnerShareAmount", u"OwnerFlag", u"OwnerFlagDes", u"OwnerNationality", u"OwnerFirstName",
             u"OwnerLastName", u"OwnerNationalCode", u"OwnerTIN", u"Priority", u"IRentType"})
        QTest::newRow(qPrintable(u"lasting "_s + QString::fromUtf16(f))) << QString::fromUtf16(f) << true;
    // The year's contract, period, answers and amounts, and what the sending wrote.
    for (const char16_t *f : {u"OwnerContractNo", u"OwnerContractDate", u"OwnerTraceCode", u"OwnerContractTime",
             u"OwnerContractType", u"OwnerContractTypeDes", u"IPeriodOfPayRent", u"IPeriodOfPayRentDes", u"IPeriod",
             u"QLastYearIncome", u"QLastYearIncomeDesc", u"FieldTempInt3", u"IMortgagePriceTemp", u"IRentPriceInPeriod",
             u"IRentPriceSum", u"SumIRentPriceSum", u"ITax", u"IPaidTax", u"ILastYearIncome", u"TraceCode"})
        QTest::newRow(qPrintable(u"of the year "_s + QString::fromUtf16(f))) << QString::fromUtf16(f) << false;
}

void tst_LastYearDeclaration::carriedFields()
{
    QFETCH(QString, field);
    QFETCH(bool, carried);

    // isCopied must agree with the lists above, and the created rows must agree as well.
    QCOMPARE(CarriedOverRows::isCopied(field), carried);
    TestEnvironment env;
    const QString source = writeLastYear(env, 2, u"5.TST"_s);
    const auto last = rowsOf(source);
    QVERIFY(last);
    Created c = createFrom(source);
    QVERIFY(c.result.created);
    QVERIFY(c.loaded);
    TClientDataSet &rows = c.saved->qOwnerInfo;
    QCOMPARE(rows.recordCount(), 2);
    for (int r = 1; r <= 2; ++r) {
        rows.setRecNo(r);
        last->setRecNo(r);
        // The source holds something here, or the row would prove nothing.
        QVERIFY2(
            !last->value(field).toString().isEmpty() && last->value(field).toString() != u"0"_s, qPrintable(field));
        if (carried) {
            QCOMPARE(rows.value(field), last->value(field));
        } else if (rows.fieldDefs()[rows.field(field)].type == FieldType::Integer) {
            QCOMPARE(rows.value(field), QVariant()); // not chosen, not the first choice
        } else {
            const QVariant v = rows.value(field);
            // Any other field left behind must read as empty or zero.
            QVERIFY2(v.toString().isEmpty() || v.toDouble() == 0.0, qPrintable(v.toString()));
        }
    }
}

void tst_LastYearDeclaration::everyOtherFieldStartsEmpty()
{
    // Beyond the named fields: what is not carried is what a new row holds, except the computed
    // lines, which the computation may have written from the empty amounts.
    TestEnvironment env;
    const QString source = writeLastYear(env, 3, u"5.TST"_s);
    Created c = createFrom(source);
    QVERIFY(c.loaded);
    TdmTaxreturn fresh;
    // A fresh, empty rows dataset in edit state gives the values a new row starts with.
    fresh.qOwnerInfo.open();
    fresh.qOwnerInfo.edit();
    TClientDataSet &rows = c.saved->qOwnerInfo;
    QCOMPARE(rows.recordCount(), 3);
    // Row id, FId and the mark differ from a fresh row by design, so they are left out.
    const QStringList special = {u"RowIdns"_s, u"FId"_s, CarriedOverRows::kMarkField.toString()};
    for (int r = 1; r <= rows.recordCount(); ++r) {
        rows.setRecNo(r);
        for (const FieldDef &def : DeclarationLayouts::ownerFields()) {
            if (CarriedOverRows::isCopied(def.name) || special.contains(def.name))
                continue;
            const QVariant got = rows.value(def.name);
            const QVariant fresh_ = fresh.qOwnerInfo.value(def.name);
            const bool emptyAmount = got.toString().isEmpty() || got.toString() == u"0"_s;
            QVERIFY2(got == fresh_ || (def.name.startsWith(u'I') && emptyAmount)
                    || (def.name.startsWith(u"Sum"_s) && got.toDouble() == 0.0),
                qPrintable(def.name + u" = "_s + got.toString()));
        }
    }
}

void tst_LastYearDeclaration::rowsAreMarkedAndFirstRowKept()
{
    TestEnvironment env;
    const QString source = writeLastYear(env, 3, u"5.TST"_s);
    Created c = createFrom(source);
    QVERIFY(c.loaded);
    // All three source rows are carried, and every one is marked unconfirmed.
    QCOMPARE(c.result.carriedRows, 3);
    TClientDataSet &rows = c.saved->qOwnerInfo;
    QCOMPARE(CarriedOverRows::unconfirmedCount(rows), 3);
    for (int r = 1; r <= 3; ++r) {
        rows.setRecNo(r);
        QCOMPARE(CarriedOverRows::markOf(rows), Mark::Unconfirmed);
        // Rows keep the source's order, shown by their postal codes.
        QCOMPARE(rows.value(u"OwnerPostNumber").toString(), CD::postalCode(r - 1));
        // One first row, which cannot be deleted, as every declaration has.
        QCOMPARE(rows.value(u"FId"), r == 1 ? QVariant(1) : QVariant());
    }
    // The new declaration is this year's original, whatever last year's was.
    QCOMPARE(c.saved->qEstate.asString(u"ToDate"), u"1397/12/29"_s);
    QCOMPARE(c.saved->qEstate.asString(u"TraceCode"), QString());
    // Period end 1397/12/29, no trace code and PrintType 1.
    QCOMPARE(c.saved->qEstate.asInteger(u"PrintType"), 1);
}

void tst_LastYearDeclaration::figuresAgreeAfterCarrying()
{
    // No total or computed line may still hold last year's figures.
    TestEnvironment env;
    Created c = createFrom(writeLastYear(env, 2, u"5.TST"_s));
    QVERIFY(c.loaded);
    for (const auto &column : CompletenessTexts::TotalColumns) {
        // Thousands separators are removed first, so a total such as 1,200 reads as 1200 and
        // fails.
        const QString total = c.saved->qEstate.asString(column.totalField).remove(u',');
        QVERIFY2(total.isEmpty() || total == u"0"_s, qPrintable(column.totalField.toString() + u" = "_s + total));
    }
    // No check line may report a column whose figures disagree.
    const CompletenessResult r = CompletenessCheck::checkLeavingRows(c.saved->qEstate, c.saved->qOwnerInfo);
    for (const CheckLine &line : r.items)
        QVERIFY2(!line.text.startsWith(CompletenessTexts::ColumnPrefix), qPrintable(line.text));
}

void tst_LastYearDeclaration::checkLineUntilEachRowIsConfirmed()
{
    // A complete declaration whose rows came from last year: only the marks stand between it
    // and sending, and each confirmed row takes its line away.
    TdmTaxreturn dm;
    CD::fill(dm, 3);
    TClientDataSet &rows = dm.qOwnerInfo;
    for (int r = 1; r <= 3; ++r) {
        rows.setRecNo(r);
        rows.edit();
        CarriedOverRows::setMark(rows, Mark::Unconfirmed);
        rows.post();
    }
    const QStringList all = {CD::postalCode(0), CD::postalCode(1), CD::postalCode(2)};
    CompletenessResult r = CompletenessCheck::checkLeavingRows(dm.qEstate, rows);
    QCOMPARE(carriedOverLines(r), all);
    // One line per unconfirmed row, in row order.
    QCOMPARE(r.count, 3);
    const CheckLine &line = r.items.at(1);
    // The second line points at page 4, row 2, the mark field and that record's row id, and names
    // its tenant.
    QCOMPARE(line.where.page, u"4"_s);
    QCOMPARE(line.where.rowNumber, 2);
    QCOMPARE(line.where.field, CarriedOverRows::kMarkField.toString());
    rows.setRecNo(2);
    QCOMPARE(line.where.rowId, rows.value(u"RowIdns"));
    QVERIFY(line.text.contains(CD::tenantCode(1)));

    // Confirms rows in the order 2, 1, 3; each confirmation removes exactly its row's line.
    for (int confirmed : {2, 1, 3}) {
        rows.setRecNo(confirmed);
        rows.edit();
        CarriedOverRows::setMark(rows, Mark::Confirmed);
        rows.post();
        r = CompletenessCheck::checkLeavingRows(dm.qEstate, rows);
        QVERIFY(!carriedOverLines(r).contains(CD::postalCode(confirmed - 1)));
    }
    // With all three confirmed, the check reports the declaration complete.
    QVERIFY(r.complete());
    // Taking the confirmation back asks again.
    rows.setRecNo(3);
    rows.edit();
    CarriedOverRows::setMark(rows, Mark::Unconfirmed);
    rows.post();
    // Unconfirming row 3 brings back only its line.
    QCOMPARE(carriedOverLines(CompletenessCheck::checkLeavingRows(dm.qEstate, rows)), QStringList {CD::postalCode(2)});
}

void tst_LastYearDeclaration::markSurvivesSaveAndOldFilesOpenWithout()
{
    TestEnvironment env;
    // A declaration written before rows were carried over: no mark, nothing asked.
    TdmTaxreturn old;
    CD::fill(old, 2);
    const QString oldFile = CD::writeFiles(old, env, u"7.TST"_s);
    TdmTaxreturn reopened;
    DeclarationSet oldSet(oldFile);
    QVERIFY(oldSet.load(&reopened.qEstate, &reopened.qOwnerInfo));
    // A file written without marks loads with no unconfirmed rows and a mark of None.
    QCOMPARE(CarriedOverRows::unconfirmedCount(reopened.qOwnerInfo), 0);
    reopened.qOwnerInfo.first();
    QCOMPARE(CarriedOverRows::markOf(reopened.qOwnerInfo), Mark::None);
    // With no mark, nothing is asked and the check reports complete.
    QVERIFY(CompletenessCheck::checkLeavingRows(reopened.qEstate, reopened.qOwnerInfo).complete());

    // A confirmed and an unconfirmed row keep their marks through a save and a reopening.
    reopened.qEstate.edit();
    reopened.qOwnerInfo.first();
    reopened.qOwnerInfo.edit();
    CarriedOverRows::setMark(reopened.qOwnerInfo, Mark::Confirmed);
    reopened.qOwnerInfo.next();
    reopened.qOwnerInfo.edit();
    CarriedOverRows::setMark(reopened.qOwnerInfo, Mark::Unconfirmed);
    reopened.qOwnerInfo.post();
    // The save is expected to succeed and keep both marks through a reload.
    QVERIFY(oldSet.save(&reopened.qEstate, &reopened.qOwnerInfo));
    TdmTaxreturn again;
    QVERIFY(DeclarationSet(oldFile).load(&again.qEstate, &again.qOwnerInfo));
    again.qOwnerInfo.setRecNo(1);
    QCOMPARE(CarriedOverRows::markOf(again.qOwnerInfo), Mark::Confirmed);
    again.qOwnerInfo.setRecNo(2);
    QCOMPARE(CarriedOverRows::markOf(again.qOwnerInfo), Mark::Unconfirmed);
}

void tst_LastYearDeclaration::payloadAndOlderReadersIgnoreTheMark()
{
    // The mark lies in the layout's reserved part: the rows keep the layout older files have,
    // and the payload the administration receives is the same with or without marks.
    QCOMPARE(DeclarationLayouts::ownerFields().size(), 142);
    const int markAt = [] {
        const FieldDefs &defs = DeclarationLayouts::ownerFields();
        for (int i = 0; i < defs.size(); ++i) {
            if (defs[i].name == CarriedOverRows::kMarkField)
                return i;
        }
        return -1;
    }();
    // The mark must be in the layout, since -1 would fail here, and past its first 70 fields.
    QVERIFY(markAt > 70);

    TdmTaxreturn dm;
    CD::fill(dm, 2);
    // The payload built without marks is the one every marked variant must equal.
    const QString plain = DeclarationPayload::build(dm.qEstate, dm.qOwnerInfo, 70, 172, 173);
    QVERIFY(!plain.isEmpty());
    // Both mark values must leave the payload unchanged for every row.
    for (Mark mark : {Mark::Unconfirmed, Mark::Confirmed}) {
        for (int r = 1; r <= 2; ++r) {
            dm.qOwnerInfo.setRecNo(r);
            dm.qOwnerInfo.edit();
            CarriedOverRows::setMark(dm.qOwnerInfo, mark);
            dm.qOwnerInfo.post();
        }
        QCOMPARE(DeclarationPayload::build(dm.qEstate, dm.qOwnerInfo, 70, 172, 173), plain);
    }
}

void tst_LastYearDeclaration::unreadableSourceWritesNothing()
{
    TestEnvironment env;
    const QString source = writeLastYear(env, 2, u"5.TST"_s);
    // Overwrites the source's rows file, so its header is whole but its rows are not.
    const QString rowsFile = QFileInfo(source).absolutePath() + u"/MK5.TST"_s;
    QFile damaged(rowsFile);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("damaged");
    damaged.close();
    // The folder's file list before Create, to prove nothing was written or removed.
    const QStringList before = QDir(QFileInfo(source).absolutePath()).entryList(QDir::Files);

    TdmTaxreturn dm;
    NewDeclarationRequest r = request();
    r.carryOverFrom = source;
    const auto result = NewDeclarationFlow(dm, TClientEncryptDecrypt::instance()).Create(r, registration());
    QVERIFY(!result.created);
    QVERIFY(result.message);
    // Creation fails with an error prompt that has some text.
    QCOMPARE(result.message->prompt.kind, mtError);
    QVERIFY(!result.message->prompt.text.isEmpty());
    QCOMPARE(QDir(QFileInfo(source).absolutePath()).entryList(QDir::Files), before);
}

void tst_LastYearDeclaration::markTexts_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("text");

    // Null, empty and unknown stored values all count as no mark with no text; only 1 and 2 are
    // marks.
    QTest::newRow("null: an older file") << QVariant() << int(Mark::None) << QString();
    QTest::newRow("empty: entered this year") << QVariant(u""_s) << int(Mark::None) << QString();
    QTest::newRow("unconfirmed") << QVariant(u"1"_s) << int(Mark::Unconfirmed) << u"تاييد نشده"_s;
    QTest::newRow("confirmed") << QVariant(u"2"_s) << int(Mark::Confirmed) << u"تاييد شده"_s;
    QTest::newRow("unknown value counts as none") << QVariant(u"x"_s) << int(Mark::None) << QString();
}

void tst_LastYearDeclaration::markTexts()
{
    QFETCH(QVariant, stored);
    QFETCH(int, mark);
    QFETCH(QString, text);
    // markOf also takes a stored value directly, and the enum is compared as an int.
    QCOMPARE(int(CarriedOverRows::markOf(stored)), mark);
    QCOMPARE(CarriedOverRows::markText(stored), text);
}

QTEST_GUILESS_MAIN(tst_LastYearDeclaration)
#include "tst_LastYearDeclaration.moc"
