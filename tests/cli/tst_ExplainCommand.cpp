// kelvora-cli explain: every explained line ends in the figure the declaration stores.
#include "data/TdmTaxreturn.h"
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
Q_DECLARE_METATYPE(Make)

namespace {

// The digits and the sign of an amount; "(خالي)" and "0" both stand for nothing.
QString figure(QString text)
{
    text.remove(u',');
    return text == u"(خالي)"_s || text == u"0"_s ? QString() : text;
}

} // namespace

class tst_ExplainCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void finalFigureIsStored_data();
    void finalFigureIsStored();
    void oneRowOneLine();
    void wrongUse_data();
    void wrongUse();
};

void tst_ExplainCommand::finalFigureIsStored_data()
{
    QTest::addColumn<Make>("make");
    QTest::newRow("complete, one row") << Make([](TdmTaxreturn &dm) { CD::fill(dm, 1); });
    QTest::newRow("complete, three rows") << Make([](TdmTaxreturn &dm) { CD::fill(dm, 3); });
    QTest::newRow("a sublease row") << Make([](TdmTaxreturn &dm) {
        CD::fill(dm, 2);
        dm.qOwnerInfo.setRecNo(2);
        dm.qOwnerInfo.edit();
        CD::makeSublease(dm.qOwnerInfo);
        dm.qOwnerInfo.post();
        CD::syncTotals(dm);
    });
    QTest::newRow("sample declaration") << Make([](TdmTaxreturn &dm) { DeclarationSamples::fill(dm, 3); });
}

void tst_ExplainCommand::finalFigureIsStored()
{
    QFETCH(Make, make);
    TestEnvironment env;
    TdmTaxreturn dm;
    make(dm);
    const QString main = CD::writeFiles(dm, env);
    QVERIFY(!main.isEmpty());

    // What recompute stores is what explain ends in.
    QByteArray out, err;
    QCOMPARE(runCli(env, {u"recompute"_s, main}, &out, &err), 0);
    QCOMPARE(runCli(env, {u"explain"_s, main}, &out, &err), 0);
    TdmTaxreturn stored;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(
        QFileInfo(main).absolutePath() + u"/MK"_s + QFileInfo(main).fileName(), stored.qOwnerInfo));

    static const QRegularExpression rowHead(u"^رديف (\\d+) - "_s);
    static const QRegularExpression lineText(u"^  ([a-z][0-9]?) = (.*)$"_s);
    int explained = 0;
    for (const QString &l : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
        if (const auto head = rowHead.match(l); head.hasMatch()) {
            QVERIFY(stored.qOwnerInfo.setRecNo(head.captured(1).toInt()));
            continue;
        }
        const auto m = lineText.match(l);
        QVERIFY2(m.hasMatch(), qPrintable(l));
        const auto line = table3LineByLetter(m.captured(1));
        QVERIFY(line);
        const QString last = m.captured(2).section(u'؛', 0, 0).section(u" = "_s, -1);
        const QString field = table3LineInfo(*line).field.toString();
        QVERIFY2(figure(last) == figure(stored.qOwnerInfo.asString(field)),
            qPrintable(l + u" / stored: "_s + stored.qOwnerInfo.asString(field)));
        ++explained;
    }
    QVERIFY(explained > 0);
    if (QByteArray(QTest::currentDataTag()) == "a sublease row")
        QVERIFY2(out.contains("  h = f − g = "), out.constData());
}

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

void tst_ExplainCommand::wrongUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no file") << QStringList {u"explain"_s} << 2;
    QTest::newRow("unknown line") << QStringList {u"explain"_s, u"x.TST"_s, u"--line"_s, u"zz"_s} << 2;
    QTest::newRow("row zero") << QStringList {u"explain"_s, u"x.TST"_s, u"--row"_s, u"0"_s} << 2;
    QTest::newRow("missing file") << QStringList {u"explain"_s, u"x.TST"_s} << 1;
}

void tst_ExplainCommand::wrongUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    TestEnvironment env;
    QByteArray out, err;
    QCOMPARE(runCli(env, arguments, &out, &err), exitCode);
    QVERIFY(out.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ExplainCommand)
#include "tst_ExplainCommand.moc"
