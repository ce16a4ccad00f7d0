// Replacement and corrective declarations derived through the real main window.
#include "app/DeclarationFixture.h"
#include "app/ListingTexts.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "support/MainWindowSearch.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Turns the char16_t texts of ListingTexts into QString for comparison with the grid's cells.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The code names the taxpayer's data folder, and together with the postal code it is what the
// search enters.
const QString kCode = u"0012345679"_s;
const QString kPostal = u"1136913511"_s;
// Written into the sent declaration and each of its rows; the derived copy must not carry it as
// its own trace code.
const QString kTrace = u"139712345678"_s;
const QString kSource = u"5550012.TST"_s;

// Owns the environment, the scripted prompter that records any message shown, and the real main
// window, which is shown and exposed before any click.
struct DerivationFixture {
    TestEnvironment env;
    ScriptedPrompter prompter;
    TfrmMain window;

    DerivationFixture()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QString folder() const { return env.dataDir() + kCode + u'/'; }
    template <typename T> T *get(const QString &name) const
    {
        // A missing control stops the whole run with qFatal instead of leaving a null pointer for
        // the test to use.
        T *w = window.findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QTableWidget *grid() const { return get<QTableWidget>(u"StrGridShow"_s); }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = grid()->item(row, column);
        // A cell with no item reads as empty.
        return item ? item->text() : QString();
    }
    bool enabled(const QString &command) const { return get<TCommandLabel>(command)->isEnabled(); }

    // A sent declaration: trace code in the record and in each of its property rows.
    bool writeSent(const QList<QVariant> &fids) const
    {
        // Writes the declaration with the trace code; if that fails nothing else is written.
        if (!writeDeclaration(folder(), {kSource, taxpayerFields(kCode, kPostal, kTrace), kTrace, false}))
            return false;
        TdmTaxreturn dm;
        dm.qOwnerInfo.open();
        // One rows-file row per fid, each carrying the same trace code.
        for (const QVariant &fid : fids) {
            dm.qOwnerInfo.append();
            dm.qOwnerInfo.setValue(u"FId", fid);
            dm.qOwnerInfo.setValue(u"TraceCode", kTrace);
            dm.qOwnerInfo.setValue(u"OwnerLastName", u"مستاجر"_s);
            dm.qOwnerInfo.post();
        }
        // The rows file takes the declaration's name with the MK prefix.
        return TClientEncryptDecrypt::instance().SaveDataSetToFile(dm.qOwnerInfo, folder() + u"MK"_s + kSource);
    }

    void search() const { searchDeclarations(&window, kCode, kPostal); }
    void clickRow(int row) const
    {
        // Clicks the centre of the row's third column to select that row.
        const QRect r = grid()->visualRect(grid()->model()->index(row, 2));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The derived declarations of the folder ("E" names), in name order.
    QStringList derived() const { return QDir(folder()).entryList({u"E*.TST"_s}, QDir::Files, QDir::Name); }
};

// ok tells whether the rows file loaded into dm.
struct Rows {
    TdmTaxreturn dm;
    bool ok = false;
};

std::unique_ptr<Rows> readRows(const QString &path)
{
    auto r = std::make_unique<Rows>();
    r->ok = TClientEncryptDecrypt::instance().LoadDataSetFromFile(path, r->dm.qOwnerInfo);
    return r;
}

} // namespace

class tst_DerivationWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void derivedAndListed_data();
    void derivedAndListed();
    void sourceWithoutFirstRow();
    void twiceInARow();
    void unsentRowOffersNoDerivation();
};

void tst_DerivationWindow::derivedAndListed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("printType");
    QTest::addColumn<QString>("kind");
    // command is the control clicked, printType the value the copy must hold, and kind the grid's
    // kind text for the copy.
    QTest::newRow("replacement") << u"lb_repair"_s << 2 << t(ListingTexts::kKindReplacement);
    QTest::newRow("corrective") << u"lb_Eslahi"_s << 3 << t(ListingTexts::kKindCorrective);
}

void tst_DerivationWindow::derivedAndListed()
{
    QFETCH(QString, command);
    QFETCH(int, printType);
    QFETCH(QString, kind);

    DerivationFixture f;
    // The source has rows with FId 1, 2 and 3.
    QVERIFY(f.writeSent({1, 2, 3}));
    f.search();
    // The grid shows two rows, and row 1 is the sent source.
    QCOMPARE(f.grid()->rowCount(), 2);
    f.clickRow(1);
    QVERIFY(f.enabled(command));

    QTest::mouseClick(f.get<QWidget>(command), Qt::LeftButton);
    // No prompt may appear; on failure the texts of any prompts are joined into the message.
    QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.texts().join(u" | "_s)));
    QCOMPARE(f.window.MainMode, short(10));

    // Listed again: the source first, then its unsent copy.
    QCOMPARE(f.grid()->rowCount(), 3);
    // The source row keeps its trace code, while the copy in row 2 is listed as not sent, with no
    // trace code and with its kind.
    QCOMPARE(f.cell(1, 5), kTrace);
    QCOMPARE(f.cell(2, 4), t(ListingTexts::kStatusNotSent));
    QCOMPARE(f.cell(2, 5), QString());
    QCOMPARE(f.cell(2, 6), kind);
    // The copy's column 1 must read the same as the source's.
    QCOMPARE(f.cell(2, 1), f.cell(1, 1));
    // The source row stays current after the derivation.
    QCOMPARE(f.grid()->currentRow(), 1);
    // Only editing and printing until the user picks a row.
    QVERIFY(f.enabled(u"lbEntry"_s));
    QVERIFY(f.enabled(u"lbPrint"_s));
    for (const QString &c : {u"lbTranferUnSign"_s, u"lbTranferSign"_s, u"lb_repair"_s, u"lb_Eslahi"_s})
        QVERIFY2(!f.enabled(c), qPrintable(c));

    const QStringList copies = f.derived();
    QCOMPARE(copies.size(), 1);
    // The copy's file name is E, digits, then 0012.TST.
    QVERIFY(QRegularExpression(u"^E[0-9]+0012\\.TST$"_s).match(copies.first()).hasMatch());
    // The window's current declaration is now the copy.
    QCOMPARE(f.window.currentDeclaration().estateFile, f.folder() + copies.first());
    TdmTaxreturn copy;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(f.folder() + copies.first(), copy.qEstate));
    QCOMPARE(copy.qEstate.asInteger(u"PrintType"), printType);
    // The source's trace code moves into ResField5; the copy's own TraceCode is empty.
    QCOMPARE(copy.qEstate.asString(u"ResField5"), kTrace);
    QCOMPARE(copy.qEstate.asString(u"TraceCode"), QString());

    const auto rows = readRows(f.folder() + u"MK"_s + copies.first());
    QVERIFY(rows->ok);
    QCOMPARE(rows->dm.qOwnerInfo.recordCount(), 3);
    int expectedFid = 1;
    // The copy's rows must be numbered FId 1 to 3 in order, with no trace code.
    for (rows->dm.qOwnerInfo.first(); !rows->dm.qOwnerInfo.eof(); rows->dm.qOwnerInfo.next()) {
        QCOMPARE(rows->dm.qOwnerInfo.asInteger(u"FId"), expectedFid++);
        QCOMPARE(rows->dm.qOwnerInfo.asString(u"TraceCode"), QString());
    }

    // Selecting the copy offers sending it, not deriving from it.
    f.clickRow(2);
    QVERIFY(f.enabled(u"lbTranferUnSign"_s));
    QVERIFY(!f.enabled(u"lb_repair"_s));
    QVERIFY(!f.enabled(u"lb_Eslahi"_s));
}

void tst_DerivationWindow::sourceWithoutFirstRow()
{
    DerivationFixture f;
    // The source's rows start at FId 4, so it has no row with FId 1.
    QVERIFY(f.writeSent({4, 5}));

    f.search();
    f.clickRow(1);
    QTest::mouseClick(f.get<QWidget>(u"lb_repair"_s), Qt::LeftButton);
    const QStringList copies = f.derived();
    QCOMPARE(copies.size(), 1);
    const auto rows = readRows(f.folder() + u"MK"_s + copies.first());
    QVERIFY(rows->ok);
    rows->dm.qOwnerInfo.first();
    QCOMPARE(rows->dm.qOwnerInfo.recordCount(), 2);
    // The first row of the copy gets FId 1 while the second keeps FId 5.
    QCOMPARE(rows->dm.qOwnerInfo.asInteger(u"FId"), 1);
    rows->dm.qOwnerInfo.next();
    QCOMPARE(rows->dm.qOwnerInfo.asInteger(u"FId"), 5);
}

void tst_DerivationWindow::twiceInARow()
{
    DerivationFixture f;
    QVERIFY(f.writeSent({1, 2, 3}));
    f.search();
    f.clickRow(1);
    // Derives twice from the same source row, selecting it again in between.
    QTest::mouseClick(f.get<QWidget>(u"lb_repair"_s), Qt::LeftButton);
    f.clickRow(1);
    QTest::mouseClick(f.get<QWidget>(u"lb_repair"_s), Qt::LeftButton);

    const QStringList copies = f.derived();
    // Each click makes its own copy with all three rows, and the grid lists the source and both
    // copies.
    QCOMPARE(copies.size(), 2);
    QCOMPARE(f.grid()->rowCount(), 4);
    for (const QString &copy : copies) {
        const auto rows = readRows(f.folder() + u"MK"_s + copy);
        QVERIFY(rows->ok);
        QCOMPARE(rows->dm.qOwnerInfo.recordCount(), 3);
    }
    QCOMPARE(f.cell(2, 6), t(ListingTexts::kKindReplacement));
    QCOMPARE(f.cell(3, 6), t(ListingTexts::kKindReplacement));
}

void tst_DerivationWindow::unsentRowOffersNoDerivation()
{
    DerivationFixture f;
    // The declaration has no trace code, so it counts as unsent.
    QVERIFY(writeDeclaration(f.folder(), {u"1.TST"_s, taxpayerFields(kCode, kPostal), {}}));
    f.search();
    f.clickRow(1);
    QVERIFY(!f.enabled(u"lb_repair"_s));
    QVERIFY(!f.enabled(u"lb_Eslahi"_s));
    // The folder keeps its one declaration and its rows file.
    QCOMPARE(QDir(f.folder()).entryList({u"*.TST"_s}, QDir::Files).size(), 2);
}

// The main window needs a GUI application, hence QTEST_MAIN.
QTEST_MAIN(tst_DerivationWindow)
#include "tst_DerivationWindow.moc"
