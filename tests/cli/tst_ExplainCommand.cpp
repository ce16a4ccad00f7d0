// kelvora-cli explain: every explained line and figure ends in what the declaration stores.
#include "data/TdmTaxreturn.h"
#include "entry/AreaExemption.h"
#include "entry/FigureExplanation.h"
#include "entry/Table3Lines.h"
#include "support/CompleteDeclaration.h"
#include "support/DeclarationSamples.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
namespace CD = CompleteDeclaration;

using Make = std::function<void(TdmTaxreturn &)>;
// Registers the std::function type with the meta-type system so that QTest::addColumn<Make> and
// QFETCH can carry one fill function per data row.
Q_DECLARE_METATYPE(Make)

namespace {

// The digits and the sign of an amount; "(خالي)" and "0" both stand for nothing.
QString figure(QString text)
{
    // Thousands separators are dropped first, so an explained "3,500,000" and a stored value
    // compare by their digits alone, however each side groups them.
    text.remove(u',');
    // Both markers become an empty QString, and so does an empty stored value, so a line ending in
    // "(خالي)" matches a stored "0" or "".
    return text == u"(خالي)"_s || text == u"0"_s ? QString() : text;
}

// Three Tehran rows in the priority order 2, 3, 1 (areas 60, 120, 100: the cap of 150 m2 is
// used up on the second in line), aid in table 4 and exemptions in table 1.
void tehranRowsWithAidAndExemptions(TdmTaxreturn &dm)
{
    // CD::fill first gives three complete rows; the loop below only overrides the city, priority
    // and area of each.
    CD::fill(dm, 3);
    // Pairs are (priority, area) for rows 1 to 3. Row 3 comes first with 100 m2 and fits within
    // 150; row 1 comes second with 60 m2 and gets the remaining 50; row 2 comes last and gets 0.
    // The sharing text in sharingAndCaps_data expects exactly this.
    const std::pair<int, double> priorityArea[] = {{2, 60}, {3, 120}, {1, 100}};
    for (int r = 0; r < 3; ++r) {
        // Record numbers start at 1, hence r + 1. Each row is posted before the next setRecNo
        // moves off it.
        dm.qOwnerInfo.setRecNo(r + 1);
        dm.qOwnerInfo.edit();
        dm.qOwnerInfo.setValue(u"OwnerCityCode", TehranCityCode);
        dm.qOwnerInfo.setValue(u"Priority", priorityArea[r].first);
        dm.qOwnerInfo.setValue(u"OwnerStateArea", priorityArea[r].second);
        dm.qOwnerInfo.post();
    }
    // The aid and exemption fields all belong to the one declaration record in qEstate, which is
    // edited in place.
    TClientDataSet &e = dm.qEstate;
    e.edit();
    e.setValue(u"QHelpM172", 1);
    e.setValue(u"HelpType1", 1);
    // With a percent of 35, sharingAndCaps expects the accepted aid to be 35 × 10,000,000 ÷ 100 =
    // 3,500,000.
    e.setValue(u"HelpPrice1", u"10,000,000"_s);
    e.setValue(u"HelpTaxableIncomePercent1", u"35"_s);
    e.setValue(u"HelpPriceN", u"3,000,001"_s);
    e.setValue(u"HelpTaxableIncomePercentN", u"50"_s);
    // These three exemptions feed the table 1 total that the "table 1 with row 3 under row 4" case
    // of sharingAndCaps checks.
    e.setValue(u"Exempt_M137", u"4,000,000"_s);
    e.setValue(u"Exempt_EWageM84_M57", u"1,000,000"_s);
    e.setValue(u"Exempt_ETC_T2M57", u"3,000,000"_s);
    e.post();
    // Totals are synced only after every row and the estate record have been posted, so they see
    // the final values.
    CD::syncTotals(dm);
}

} // namespace

// Each test builds a declaration in memory, writes it into a fresh TestEnvironment and runs the
// explain command through runCli, checking its exit code and printed lines.
class tst_ExplainCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void finalFigureIsStored_data();
    void finalFigureIsStored();
    void oneRowOneLine();
    void sharingAndCaps_data();
    void sharingAndCaps();
    void wrongUse_data();
    void wrongUse();
};

// Each data row is a function that fills an empty TdmTaxreturn, so a single test body can run on
// differently shaped declarations.
void tst_ExplainCommand::finalFigureIsStored_data()
{
    QTest::addColumn<Make>("make");
    QTest::newRow("complete, one row") << Make([](TdmTaxreturn &dm) { CD::fill(dm, 1); });
    QTest::newRow("complete, three rows") << Make([](TdmTaxreturn &dm) { CD::fill(dm, 3); });
    QTest::newRow("a sublease row") << Make([](TdmTaxreturn &dm) {
        CD::fill(dm, 2);
        dm.qOwnerInfo.setRecNo(2);
        dm.qOwnerInfo.edit();
        // Only row 2 becomes a sublease. For this tag the test also expects a line "h = f − g" in
        // the output.
        CD::makeSublease(dm.qOwnerInfo);
        dm.qOwnerInfo.post();
        CD::syncTotals(dm);
    });
    QTest::newRow("sample declaration") << Make([](TdmTaxreturn &dm) { DeclarationSamples::fill(dm, 3); });
    QTest::newRow("Tehran rows, aid, exemptions") << Make(tehranRowsWithAidAndExemptions);
}

// Runs recompute and then explain on the same file, loads what recompute stored, and checks that
// the final figure of every explained row line and declaration figure equals the stored field.
void tst_ExplainCommand::finalFigureIsStored()
{
    QFETCH(Make, make);
    TestEnvironment env;
    TdmTaxreturn dm;
    make(dm);
    // An empty path means writing the declaration files failed, so nothing below could be checked.
    const QString main = CD::writeFiles(dm, env);
    QVERIFY(!main.isEmpty());

    // What recompute stores is what explain ends in.
    QByteArray out, err;
    QCOMPARE(runCli(env, {u"recompute"_s, main}, &out, &err), 0);
    QCOMPARE(runCli(env, {u"explain"_s, main}, &out, &err), 0);
    TdmTaxreturn stored;
    // Rows are loaded from the companion file in the same folder, named "MK" plus the main file's
    // name; the declaration record is loaded from the main file itself.
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(
        QFileInfo(main).absolutePath() + u"/MK"_s + QFileInfo(main).fileName(), stored.qOwnerInfo));
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(main, stored.qEstate));

    // Three line shapes are recognised: a row heading carrying the row number, a row line "
    // letter = explanation", and a declaration figure "  FIELD: explanation". Any other line fails
    // a QVERIFY2.
    static const QRegularExpression rowHead(u"^رديف (\\d+) - "_s);
    static const QRegularExpression lineText(u"^  ([a-z][0-9]?) = (.*)$"_s);
    static const QRegularExpression figureText(u"^  ([A-Za-z0-9_]+): (.*)$"_s);
    int explained = 0;
    QStringList figures;
    // Row lines come before the declaration heading. Once the heading is seen, every remaining
    // line must be a declaration figure.
    bool declaration = false;
    for (const QString &l : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
        if (l == u"اظهارنامه"_s) {
            declaration = true;
            continue;
        }
        if (declaration) {
            // A figure of the declaration record: "  FIELD: name = ... = figure".
            const auto m = figureText.match(l);
            QVERIFY2(m.hasMatch(), qPrintable(l));
            const QString field = m.captured(1);
            // A figure line must begin with the name that DeclarationFigureName gives for its
            // field, followed by " = ".
            QVERIFY2(m.captured(2).startsWith(DeclarationFigureName(field) + u" = "_s), qPrintable(l));
            QVERIFY2(figure(ExplainedFigure(m.captured(2))) == figure(stored.qEstate.asString(field)),
                qPrintable(l + u" / stored: "_s + stored.qEstate.asString(field)));
            // Collected so that, after the loop, every declaration figure field can be required to
            // have appeared.
            figures.append(field);
            continue;
        }
        if (const auto head = rowHead.match(l); head.hasMatch()) {
            // Moves the stored row cursor, so the row lines that follow are compared with this
            // row. A row number outside the stored rows fails here.
            QVERIFY(stored.qOwnerInfo.setRecNo(head.captured(1).toInt()));
            continue;
        }
        const auto m = lineText.match(l);
        QVERIFY2(m.hasMatch(), qPrintable(l));
        const auto line = table3LineByLetter(m.captured(1));
        QVERIFY(line);
        // The final figure is the text before the first "؛", which starts notes such as the cap
        // sharing, and after the last " = ". For "j = f × متر سهم ÷ مساحت = 120,000,000 × 50 ÷ 60
        // = 100,000,000؛ …" this gives "100,000,000".
        const QString last = m.captured(2).section(u'؛', 0, 0).section(u" = "_s, -1);
        const QString field = table3LineInfo(*line).field.toString();
        QVERIFY2(figure(last) == figure(stored.qOwnerInfo.asString(field)),
            qPrintable(l + u" / stored: "_s + stored.qOwnerInfo.asString(field)));
        ++explained;
    }
    // Requires at least one row line, so an output holding only the declaration part cannot pass.
    QVERIFY(explained > 0);
    // Every column total of table 3, table 1's total and section B explain themselves.
    for (const QString &field : DeclarationFigureFields()) {
        // HelpAcceptable fields and HelpPriceS are not required to appear; every other field from
        // DeclarationFigureFields must.
        if (!field.startsWith(u"HelpAcceptable"_s) && field != u"HelpPriceS"_s)
            QVERIFY2(figures.contains(field), qPrintable(field));
    }
    // Line h is written as f − g only in the sublease case.
    if (QByteArray(QTest::currentDataTag()) == "a sublease row")
        QVERIFY2(out.contains("  h = f − g = "), out.constData());
}

// The area exemption says how the cap was shared among the rows in their priority, and by
// what it was capped; the tables' figures say how their rules applied.
void tst_ExplainCommand::sharingAndCaps_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expected");
    // The same cap-sharing note ends every line j: 150 m2 is split in priority order, giving row 3
    // 100 m2, row 1 50 m2 and row 2 0 m2.
    const QString sharing = u"تقسيم سقف 150 متر تهران به ترتيب اولويت: رديف 3 (اولويت 1، 100 متر): 100 متر، "
                            u"رديف 1 (اولويت 2، 60 متر): 50 متر، رديف 2 (اولويت 3، 120 متر): 0 متر"_s;
    QTest::newRow("whole rent within the cap")
        << QStringList {u"--row"_s, u"3"_s, u"--line"_s, u"j"_s}
        << QStringList {u"  j = f = 120,000,000 = 120,000,000؛ مساحت 100 متر تماما در سقف 150 متر تهران جا مي شود؛ "_s
               + sharing};
    // Row 1 gets 50 of its 60 m2, so its rent is scaled as 120,000,000 × 50 ÷ 60 = 100,000,000.
    QTest::newRow("limited to the rest of the cap")
        << QStringList {u"--row"_s, u"1"_s, u"--line"_s, u"j"_s}
        << QStringList {u"  j = f × متر سهم ÷ مساحت = 120,000,000 × 50 ÷ 60 = 100,000,000؛ محدود به 50 متر باقيمانده "
                        u"از سقف 150 متر تهران؛ "_s
               + sharing};
    // A share of 0 m2 makes the product zero, which explain prints as the empty marker.
    QTest::newRow("cap used up")
        << QStringList {u"--row"_s, u"2"_s, u"--line"_s, u"j"_s}
        << QStringList {u"  j = f × متر سهم ÷ مساحت = 120,000,000 × 0 ÷ 120 = (خالي)؛ سقف 150 متر تهران را رديف هاي "
                        u"پيش از اين رديف گرفته اند؛ "_s
               + sharing};
    QTest::newRow("table 4 accepted aid") << QStringList {u"--line"_s, u"HelpAcceptable1"_s}
                                          << QStringList {u"  HelpAcceptable1: جدول 4 رديف 1 مبلغ پذيرفته = درصد × "
                                                          u"مبلغ ÷ 100 = 35 × 10,000,000 ÷ 100 = 3,500,000"_s};
    // The sum leaves out row 3 − row 4 because that difference is not positive. The note at the
    // end of the line says so.
    QTest::newRow("table 1 with row 3 under row 4")
        << QStringList {u"--line"_s, u"ExemptSum"_s}
        << QStringList {u"  ExemptSum: جمع جدول 1 = رديف 1 + رديف 2 + رديف 5 + رديف 6 + رديف 7 = 4,000,000 + "
                        u"5,000,000 + 0 + 0 + 0 = 9,000,000؛ رديف 3 − رديف 4 منفي يا صفر است و به حساب نمي آيد"_s};
    QTest::newRow("section B from the rows")
        << QStringList {u"--line"_s, u"CRemainingPayableTaxFirstHand"_s}
        << QStringList {
               u"  CRemainingPayableTaxFirstHand: بند ب رديف 1 = z3 رديف هاي دست اول: رديف 1 + رديف 2 + رديف 3"_s};
}

void tst_ExplainCommand::sharingAndCaps()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, expected);
    TestEnvironment env;
    TdmTaxreturn dm;
    tehranRowsWithAidAndExemptions(dm);
    const QString main = CD::writeFiles(dm, env);
    QByteArray out, err;
    QCOMPARE(runCli(env, QStringList {u"explain"_s, main} + options, &out, &err), 0);
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    // Exactly one line more than expected, the heading at index 0, which is not compared. This
    // shows that --row and --line narrowed the output.
    QCOMPARE(lines.size(), expected.size() + 1);
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(lines[i + 1].startsWith(expected[i]), qPrintable(lines[i + 1]));
}

// With --row 2 and --line n, explain prints only the heading for row 2 and line n.
// CD::postalCode(1) is the postal code given to the second row.
void tst_ExplainCommand::oneRowOneLine()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    CD::fill(dm, 2);
    const QString main = CD::writeFiles(dm, env);
    QByteArray out, err;
    QCOMPARE(runCli(env, {u"explain"_s, main, u"--row"_s, u"2"_s, u"--line"_s, u"n"_s}, &out, &err), 0);
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(u"رديف 2 - کدپستي "_s + CD::postalCode(1)));
    QVERIFY2(lines[1].startsWith(u"  n = f − m = "_s), qPrintable(lines[1]));
}

// A file named x.TST does not exist, yet these cases expect exit 2, so argument errors are
// reported before the file is read. Only the well-formed "missing file" case gets exit 1.
void tst_ExplainCommand::wrongUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no file") << QStringList {u"explain"_s} << 2;
    QTest::newRow("unknown line") << QStringList {u"explain"_s, u"x.TST"_s, u"--line"_s, u"zz"_s} << 2;
    QTest::newRow("row zero") << QStringList {u"explain"_s, u"x.TST"_s, u"--row"_s, u"0"_s} << 2;
    QTest::newRow("unknown figure") << QStringList {u"explain"_s, u"x.TST"_s, u"--line"_s, u"ToDate"_s} << 2;
    // ExemptSum is a declaration figure, so asking for it together with --row is refused.
    QTest::newRow("a row's declaration figure")
        << QStringList {u"explain"_s, u"x.TST"_s, u"--row"_s, u"1"_s, u"--line"_s, u"ExemptSum"_s} << 2;
    QTest::newRow("missing file") << QStringList {u"explain"_s, u"x.TST"_s} << 1;
}

void tst_ExplainCommand::wrongUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    TestEnvironment env;
    QByteArray out, err;
    QCOMPARE(runCli(env, arguments, &out, &err), exitCode);
    // A refused command prints nothing to standard output.
    QVERIFY(out.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ExplainCommand)
#include "tst_ExplainCommand.moc"
