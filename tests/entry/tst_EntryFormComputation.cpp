// The entry form computing a declaration end to end: amounts typed into tables 1, 3 and 4, the
// lines and totals that follow, section A and the row's questions, the share and heritage
// checks, and what survives closing, reopening and a headless recompute of the same files.
#include "EntryFormFixture.h"

#include "common/AmountText.h"
#include "entry/ControlStateRules.h"
#include "entry/Table3Lines.h"
#include "entry/ui/SectionAPage.h"

#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

using Texts = QList<std::pair<QString, QString>>; // control name, text

// Expected warning text when question 1 is yes and question 3 would be no; sectionAQuestions
// expects it in both conflicting click orders.
const QString kConflictMessage
    = u"با توجه به اينکه پاسخ سوال 1 بلي مي باشد، امکان انتخاب گزينه خير در سوال 3 براي شما وجود ندارد. لذا در صورت تمايل به انتخاب گزينه خير در سوال 3، نسبت به اصلاح پاسخ شماره 1 اقدام نماييد!"_s;
// Expected text telling the user to review the row 3 amount of table 1; it appears when rows 3 and
// 4 of table 1 open.
const QString kReviewMessage
    = u"مبلغ معافيت مربوط به رديف 3 (موضوع صدر ماده 57) در جدول شماره 1:معافيتها، تغيير يافته است. لطفا اين مبلغ را بازبيني نماييد."_s;
// Expected question shown before the help-payments answer goes back to no, which would empty table
// 4.
const QString kClearHelpQuestion
    = u"در صورت تغيير جواب سوال مربوط به کمک هاي پرداختي، محتواي جدول مربوطه پاک مي شود. آيا از صحت اين عمليات اطمينان داريد؟"_s;
// Expected message when a use combination is refused, with the zoned use not residential and the
// actual use residential.
const QString kUseMessage = u"اگر نوع کاربري مسکوني نباشد، مورد استفاده نيز نمي تواند مسکوني باشد."_s;

// Background of a share total on table 3; ShareErrorColor replaces it on both the share and its
// total while a share is faulty.
const QColor ShareTotalColor {QRgb(ShareTotalColorRgb)};
const QColor ShareErrorColor {QRgb(ShareErrorColorRgb)};

// One rented property as the rows file holds it. Commercial by default, so that no area
// exemption takes part unless a case asks for it.
struct Row {
    int rentType = 0; // 0 first-hand, 1 second-hand
    int userType = 1; // zoned use: 0 residential, 1 commercial
    int useType = 1; // actual use
    int city = 300;
    // Held as text and converted to a double when written; "0" together with residential use
    // leaves the row with no area exemption.
    QString area = u"80"_s;
    int relic = -1; // heritage question: 0 no, 1 yes
    // Tests with two rows give the second a different post number.
    QString postNumber = u"1316784951"_s;
    Texts fields; // further fields, as stored
};

// Writes the declaration through the fixture: the estate gets the fixture's Iranian filler, then
// the optional extra filler. Each row of `rows` becomes one owner record with its fields, followed
// by any stored fields of its own.
void writeRows(EntryFormFixture &f, const QList<Row> &rows, const EntryFormFixture::Filler &estate = {})
{
    f.writeDeclaration(
        [&](TClientDataSet &e) {
            EntryFormFixture::iranian(e);
            if (estate)
                estate(e);
        },
        int(rows.size()),
        [&](TClientDataSet &o, int i) {
            const Row &r = rows[i];
            o.setValue(u"OwnerPostNumber", r.postNumber);
            o.setValue(u"IRentType", r.rentType);
            o.setValue(u"OwnerContractType", 1);
            o.setValue(u"OwnerStateUserType", r.userType);
            o.setValue(u"OwnerStateUseType", r.useType);
            o.setValue(u"OwnerCityCode", r.city);
            o.setValue(u"OwnerStateArea", r.area.toDouble());
            o.setValue(u"Priority", 1);
            // A negative relic leaves the heritage answer unwritten, so only heritageLimit stores
            // one.
            if (r.relic >= 0)
                o.setValue(u"FieldTempInt3", r.relic);
            for (const auto &[field, value] : r.fields) {
                // The numeric copies of the amounts hold numbers.
                if (field.startsWith(u"Sum"_s))
                    o.setValue(field, value.toDouble());
                else
                    o.setValue(field, value);
            }
        });
}

// The user replaces an amount: the edit is emptied and the digits are typed.
void typeInto(EntryFormFixture &f, const QString &name, const QString &digits)
{
    // The edit must be enabled and writable, or the typing would not reach it; the assertion names
    // the edit on failure.
    QLineEdit *e = f.edit(name);
    QVERIFY2(e->isEnabled() && !e->isReadOnly(), qPrintable(name));
    // The edit is focused as a click would focus it, then emptied so the typed digits replace the
    // old amount instead of adding to it.
    e->setFocus(Qt::MouseFocusReason);
    e->clear();
    QTest::keyClicks(e, digits);
}

void compareTexts(const EntryFormFixture &f, const Texts &expected)
{
    // On a mismatch the failure names the edit and shows its text beside the expected one.
    for (const auto &[name, text] : expected)
        QVERIFY2(f.edit(name)->text() == text, qPrintable(name + u": "_s + f.edit(name)->text() + u" != "_s + text));
}

QString estateText(const TClientDataSet &e, QStringView field)
{
    // A missing or invalid value reads as an empty string, the same as a field never filled.
    const QVariant v = e.value(field);
    return v.isValid() ? v.toString() : QString();
}

// kelvora-cli recompute over the declaration's files: every total the form wrote comes out
// the same; a total the form never touched (empty there) is zero.
void recomputeAgrees(EntryFormFixture &f, const TClientDataSet &formEstate)
{
    // Runs the command-line program with "recompute" on the estate file; it must exit with 0 and
    // print JSON whose "totals" object is not empty.
    QByteArray out, err;
    QCOMPARE(runCli(f.env, {u"recompute"_s, f.estateFile}, &out, &err), 0);
    const QJsonObject totals = QJsonDocument::fromJson(out).object().value(u"totals"_s).toObject();
    QVERIFY(!totals.isEmpty());
    for (auto it = totals.begin(); it != totals.end(); ++it) {
        const QString form = estateText(formEstate, it.key());
        const QString headless = it.value().toString();
        // Where the form left a total empty, the headless text must parse to zero, and unparseable
        // text counts as zero through value_or. Where the form wrote a total, the two texts must
        // match exactly, separators included.
        QVERIFY2(form.isEmpty() ? CalUnSeparateMain(headless).value_or(0) == 0.0L : headless == form,
            qPrintable(it.key() + u": "_s + headless + u" / "_s + form));
    }
}

// The user clicks the row in the grid of table 3.
void showRowInTable3(EntryFormFixture &f, int row)
{
    f.showTab(u"Page6"_s);
    auto *grid = f.w<QTableView>(u"grdOwnerIdn2"_s);
    // Emits the grid's clicked signal for column 0 of the row, as the form reacts to a click,
    // without going through mouse events.
    Q_EMIT grid->clicked(grid->model()->index(row, 0));
}

bool panelShown(const EntryFormFixture &f, const QString &panel)
{
    // A panel counts as shown only when both the panel and its image widget are visible.
    return f.w(panel)->isVisible() && f.w(panel + u"Image"_s)->isVisible();
}

} // namespace

class tst_EntryFormComputation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void table3Chain_data();
    void table3Chain();
    void tables1And4();
    void sectionAQuestions_data();
    void sectionAQuestions();
    void helpQuestionBackToNo_data();
    void helpQuestionBackToNo();
    void shareChecks_data();
    void shareChecks();
    void heritageLimit_data();
    void heritageLimit();
    void rateDiscountQuestions_data();
    void rateDiscountQuestions();
    void useCombinationRefused_data();
    void useCombinationRefused();
    void over3UnitsAndAreaExemption();
    void rowFromTable2ShownInTable3();
    void rentTypeChangedRecomputes();
    void nothingTypedStaysEmpty();
    void sectionBSplitsByRentType();
};

void tst_EntryFormComputation::table3Chain_data()
{
    QTest::addColumn<int>("rentType");
    QTest::addColumn<bool>("residential"); // residential use without an area: no area exemption
    QTest::addColumn<Texts>("typed");
    QTest::addColumn<Texts>("expected");
    // Expected section B fields after closing: the remaining payable tax of first-hand and of
    // second-hand rows, empty where no row of that kind exists.
    QTest::addColumn<QString>("firstHand"); // section B rows 1 and 2 after closing
    QTest::addColumn<QString>("secondHand");

    // 1,200,000,000 first-hand: a cost of 300,000,000 (a quarter) leaves 900,000,000 taxable, with
    // a tax of 155,000,000. Nothing is discounted or paid, so payable and remaining equal the tax,
    // and the S and C totals repeat the single row.
    QTest::newRow("first-hand rent")
        << 0 << false << Texts {{u"edt_IRentPriceInPeriod1"_s, u"1200000000"_s}}
        << Texts {{u"edt_IRentPriceSum1"_s, u"1,200,000,000"_s}, {u"edt_IDiscountSum1"_s, QString()},
               {u"edt_IIncomeRentNpure1"_s, u"1,200,000,000"_s}, {u"edt_IPureIncome1"_s, u"1,200,000,000"_s},
               {u"edt_ICostReceiptRentM53_1"_s, u"300,000,000"_s}, {u"edt_ITaxableIncome1"_s, u"900,000,000"_s},
               {u"edt_ITax1"_s, u"155,000,000"_s}, {u"edt_IDiscountInTaxM131_1"_s, u"0"_s},
               {u"edt_IPayableTax1"_s, u"155,000,000"_s}, {u"edt_IRemainingPayableTax1"_s, u"155,000,000"_s},
               {u"edt_IRentPriceSumS"_s, u"1,200,000,000"_s}, {u"edt_ITaxableIncomeS"_s, u"900,000,000"_s},
               {u"edt_ITaxS"_s, u"155,000,000"_s}, {u"edt_IRemainingPayableTaxS"_s, u"155,000,000"_s},
               {u"edt_CTaxableIncome"_s, u"900,000,000"_s}, {u"edt_CTax"_s, u"155,000,000"_s}}
        << u"155,000,000"_s << QString();
    // Rent paid under article 55 (1,300,000,000) is above the gross 1,200,000,000, so pure income,
    // cost, taxable income and tax all come out 0. The residential use with area 0 keeps any area
    // exemption out.
    QTest::newRow("article 55 rent above the gross income")
        << 0 << true
        << Texts {{u"edt_IRentPriceInPeriod1"_s, u"1200000000"_s}, {u"edt_IPaidRentM55_1"_s, u"1300000000"_s}}
        << Texts {{u"edt_IIncomeRentNpure1"_s, u"1,200,000,000"_s}, {u"edt_IPureIncome1"_s, u"0"_s},
               {u"edt_ICostReceiptRentM53_1"_s, u"0"_s}, {u"edt_ITaxableIncome1"_s, u"0"_s}, {u"edt_ITax1"_s, u"0"_s},
               {u"edt_IDiscountInTaxM131_1"_s, u"0"_s}, {u"edt_IPaidRentM55_S"_s, u"1,300,000,000"_s},
               {u"edt_ITaxS"_s, u"0"_s}}
        << u"0"_s << QString();
    // Second-hand: 500,000,000 minus 200,000,000 of article 53 payments leaves 300,000,000
    // taxable, with a tax of 45,000,000. The first-hand lines stay empty.
    QTest::newRow("second-hand rent")
        << 1 << false
        << Texts {{u"edt_IRentPriceInPeriod1"_s, u"500000000"_s}, {u"edt_IPaymentsForLeasedM53_1"_s, u"200000000"_s}}
        << Texts {{u"edt_IRentMinusPayment1"_s, u"300,000,000"_s}, {u"edt_IDiscountSum1"_s, QString()},
               {u"edt_IIncomeRentNpure1"_s, QString()}, {u"edt_IPureIncome1"_s, QString()},
               {u"edt_ICostReceiptRentM53_1"_s, QString()}, {u"edt_ITaxableIncome1"_s, u"300,000,000"_s},
               {u"edt_ITax1"_s, u"45,000,000"_s}, {u"edt_IRentMinusPaymentS"_s, u"300,000,000"_s}}
        << QString() << u"45,000,000"_s;
    // Rent 666,667 second-hand gives a tax of 100,000; 150,000 already paid leaves -50,000, and
    // the negative remainder is kept, not floored.
    QTest::newRow("payments above the tax")
        << 1 << false << Texts {{u"edt_IRentPriceInPeriod1"_s, u"666667"_s}, {u"edt_IPaidTax1"_s, u"150000"_s}}
        << Texts {{u"edt_ITax1"_s, u"100,000"_s}, {u"edt_IPayableTax1"_s, u"100,000"_s},
               {u"edt_IRemainingPayableTax1"_s, u"-50,000"_s}, {u"edt_IPaidTaxS"_s, u"150,000"_s},
               {u"edt_IRemainingPayableTaxS"_s, u"-50,000"_s}, {u"edt_CPaidTax"_s, u"150,000"_s}}
        << QString() << u"-50,000"_s;
}

void tst_EntryFormComputation::table3Chain()
{
    QFETCH(int, rentType);
    QFETCH(bool, residential);
    QFETCH(Texts, typed);
    QFETCH(Texts, expected);
    QFETCH(QString, firstHand);
    QFETCH(QString, secondHand);

    EntryFormFixture f;
    Row row;
    row.rentType = rentType;
    if (residential) {
        row.userType = row.useType = 0;
        row.area = u"0"_s;
    }
    writeRows(f, {row});
    f.open();
    showRowInTable3(f, 0);
    for (const auto &[name, digits] : typed)
        typeInto(f, name, digits);
    // Moving the focus from the last typed edit to another edit ends the editing, so the typed
    // amount is taken in before the texts are compared.
    f.leave(f.edit(typed.last().first), f.edit(u"edt_IMortgagePrice1"_s));
    compareTexts(f, expected);

    // Closing splits the remaining payable tax by rent type into section B.
    QVERIFY(f.form->close());
    TClientDataSet *header = f.readEstateFile();
    QVERIFY(header);
    QCOMPARE(estateText(*header, u"CRemainingPayableTaxFirstHand"), firstHand);
    QCOMPARE(estateText(*header, u"CRemainingPayableTaxSecondHand"), secondHand);
    // The overall remaining tax is whichever split is filled; each case has only one row.
    QCOMPARE(estateText(*header, u"CRemainingPayableTax"), firstHand.isEmpty() ? secondHand : firstHand);
    TdmTaxreturn closed;
    // The closed estate is loaded into a data module of its own before reopening, so the
    // comparison with the recompute uses what closing wrote.
    QVERIFY(f.client.LoadDataSetFromFile(f.estateFile, closed.qEstate));
    closed.qEstate.first();

    // Opened again from the files, the row and its totals show what was typed and computed.
    f.open();
    f.showTab(u"Page6"_s);
    compareTexts(f, expected);
    for (const auto &[name, digits] : typed)
        QCOMPARE(double(CalUnSeparateMain(f.edit(name)->text()).value_or(-1)), digits.toDouble());
    QVERIFY(f.form->close());

    // The form is closed again before the command-line recompute reads the files.
    recomputeAgrees(f, closed.qEstate);
}

void tst_EntryFormComputation::tables1And4()
{
    EntryFormFixture f;
    writeRows(f, {Row {}});
    f.open();
    // Rows 3 and 4 of table 1 open: other incomes below the limit, no minor child.
    f.showTab(u"Page2"_s);
    // Question 3 yes and question 2 no open rows 3 and 4 of table 1, which shows the review
    // message once.
    QTest::mouseClick(f.w(u"chYes3"_s), Qt::LeftButton);
    QTest::mouseClick(f.w(u"chNo2"_s), Qt::LeftButton);
    QCOMPARE(f.prompter.texts(), QStringList {kReviewMessage});

    typeInto(f, u"edt_Exempt1"_s, u"10000000"_s);
    typeInto(f, u"edt_Exempt4"_s, u"16000000"_s);
    // Row 3 is prefilled with 216,000,000 when the rows open: 10,000,000 + 216,000,000 -
    // 16,000,000 = 210,000,000.
    QCOMPARE(f.edit(u"edt_ExemptSum"_s)->text(), u"210,000,000"_s);
    // Row 4 above row 3: the difference does not count.
    typeInto(f, u"edt_Exempt4"_s, u"250000000"_s);
    // With row 4 at 250,000,000 above row 3's 216,000,000, row 3 minus row 4 counts as 0, leaving
    // row 1's 10,000,000, in the edit and in CExemption alike.
    QCOMPARE(f.edit(u"edt_ExemptSum"_s)->text(), u"10,000,000"_s);
    QCOMPARE(f.dm.qEstate.asString(u"CExemption"), u"10,000,000"_s);
    // Row 3 above 216,000,000 is emptied without a message.
    typeInto(f, u"edt_Exempt3"_s, u"216000001"_s);
    QCOMPARE(f.edit(u"edt_Exempt3"_s)->text(), QString());
    QCOMPARE(f.prompter.messages.size(), 1);
    typeInto(f, u"edt_Exempt3"_s, u"216000000"_s);
    typeInto(f, u"edt_Exempt4"_s, u"16000000"_s);

    // Table 4: aid under article 172 counts at 20 %; other aid at its percentage, rounded to even.
    f.showTab(u"Page2"_s);
    QTest::mouseClick(f.w(u"chYes5"_s), Qt::LeftButton);
    f.showTab(u"Page7"_s);
    // Help type 0 fixes the percentage at 20 and disables its edit, so 1,000,000 counts as
    // 200,000.
    f.choose(u"cmb_HelpType1"_s, 0);
    QCOMPARE(f.edit(u"edt_HelpIncomePercent1"_s)->text(), u"20"_s);
    QVERIFY(!f.edit(u"edt_HelpIncomePercent1"_s)->isEnabled());
    typeInto(f, u"edt_HelpPrice1"_s, u"1000000"_s);
    QCOMPARE(f.edit(u"edt_HelpAcceptable1"_s)->text(), u"200,000"_s);
    f.choose(u"cmb_HelpType2"_s, 2);
    f.choose(u"cmb_HelpFlag2"_s, 1);
    // 555 at 50 % is 277.5, which rounds to the even 278. Summed: 1,000,555 given and 200,278
    // counted, which becomes row 2 of table 1. That makes 10,000,000 + 200,278 + 216,000,000 -
    // 16,000,000 = 210,200,278.
    typeInto(f, u"edt_HelpPrice2"_s, u"555"_s);
    typeInto(f, u"edt_HelpIncomePercent2"_s, u"50"_s);
    f.leave(f.edit(u"edt_HelpIncomePercent2"_s), f.edit(u"edt_HelpDesc3"_s));
    compareTexts(f,
        {{u"edt_HelpAcceptable2"_s, u"278"_s}, {u"edt_HelpPriceS"_s, u"1,000,555"_s},
            {u"edt_HelpAcceptableS"_s, u"200,278"_s}, {u"edt_Exempt2"_s, u"200,278"_s},
            {u"edt_ExemptSum"_s, u"210,200,278"_s}, {u"edt_CExemption"_s, u"210,200,278"_s}});

    QVERIFY(f.form->close());
    TdmTaxreturn closed;
    QVERIFY(f.client.LoadDataSetFromFile(f.estateFile, closed.qEstate));
    closed.qEstate.first();
    // The file holds the amounts formatted with separators, and the combo choices as their
    // indexes.
    QCOMPARE(estateText(closed.qEstate, u"Exempt_Helps"), u"200,278"_s);
    QCOMPARE(estateText(closed.qEstate, u"ExemptSum"), u"210,200,278"_s);
    QCOMPARE(closed.qEstate.asInteger(u"HelpType2"), 2);
    QCOMPARE(closed.qEstate.asInteger(u"HelpFlag2"), 1);

    f.open();
    compareTexts(f,
        {{u"edt_Exempt1"_s, u"10,000,000"_s}, {u"edt_Exempt3"_s, u"216,000,000"_s}, {u"edt_Exempt4"_s, u"16,000,000"_s},
            {u"edt_HelpAcceptable2"_s, u"278"_s}, {u"edt_ExemptSum"_s, u"210,200,278"_s}});
    // Reopening re-enables row 3 from the stored answers, and no further message is shown on the
    // way.
    QVERIFY(f.edit(u"edt_Exempt3"_s)->isEnabled());
    QVERIFY(f.form->close());
    QCOMPARE(f.prompter.messages.size(), 1);

    recomputeAgrees(f, closed.qEstate);
}

void tst_EntryFormComputation::sectionAQuestions_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("messages");
    // The radio buttons expected checked at the end; rowsOpen says whether rows 3 and 4 of table 1
    // are open, and page is the tab expected in front.
    QTest::addColumn<QStringList>("checked"); // buttons checked at the end
    QTest::addColumn<bool>("rowsOpen");
    QTest::addColumn<QString>("page");

    QTest::newRow("question 3 yes, question 2 not answered")
        << QStringList {u"chYes3"_s} << QStringList {} << QStringList {u"chYes3"_s} << false << u"Page2"_s;
    QTest::newRow("question 2 no afterwards opens rows 3 and 4")
        << QStringList {u"chYes3"_s, u"chNo2"_s} << QStringList {kReviewMessage}
        << QStringList {u"chYes3"_s, u"chNo2"_s} << true << u"Page4"_s;
    QTest::newRow("question 2 yes closes them again")
        << QStringList {u"chYes3"_s, u"chNo2"_s, u"chYes2"_s} << QStringList {kReviewMessage}
        << QStringList {u"chYes3"_s, u"chYes2"_s} << false << u"Page2"_s;
    // Question 1 yes is refused while question 3 is no: the warning is shown and question 1 goes
    // back to no.
    QTest::newRow("question 1 yes while question 3 is no")
        << QStringList {u"chNo3"_s, u"chYes1"_s} << QStringList {kConflictMessage}
        << QStringList {u"chNo3"_s, u"chNo1"_s} << false << u"Page2"_s;
    // Question 3 no is refused while question 1 is yes, so question 3 stays yes. With question 2
    // already no, that opens rows 3 and 4, adding the review message after the conflict warning.
    QTest::newRow("question 3 no while question 1 is yes")
        << QStringList {u"chNo2"_s, u"chYes1"_s, u"chNo3"_s} << QStringList {kConflictMessage, kReviewMessage}
        << QStringList {u"chNo2"_s, u"chYes1"_s, u"chYes3"_s} << true << u"Page4"_s;
}

void tst_EntryFormComputation::sectionAQuestions()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, checked);
    QFETCH(bool, rowsOpen);
    QFETCH(QString, page);

    EntryFormFixture f;
    writeRows(f, {Row {}});
    f.open();
    f.showTab(u"Page2"_s);
    for (const QString &button : clicks) {
        // Page2 is shown before each click, since opening rows 3 and 4 switches the form to Page4.
        f.showTab(u"Page2"_s);
        QTest::mouseClick(f.w(button), Qt::LeftButton);
    }
    QCOMPARE(f.prompter.texts(), messages);
    // Every message in these cases is a warning titled with the same error title.
    for (const PromptMessage &m : std::as_const(f.prompter.messages)) {
        QCOMPARE(m.title, u"خطا"_s);
        QCOMPARE(m.kind, mtWarning);
    }
    for (const QString &button : checked)
        QVERIFY2(f.w<QRadioButton>(button)->isChecked(), qPrintable(button));
    QCOMPARE(f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->currentWidget(), f.w(page));
    for (const QString &name : {u"edt_Exempt3"_s, u"edt_Exempt4"_s}) {
        QCOMPARE(f.edit(name)->isEnabled(), rowsOpen);
        // Closed rows are disabled and painted InactiveColor; open ones are white, with row 3
        // prefilled and focused.
        QCOMPARE(editColor(f.edit(name)), rowsOpen ? QColor(Qt::white) : InactiveColor);
    }
    QCOMPARE(f.edit(u"edt_Exempt3"_s)->text(), rowsOpen ? u"216,000,000"_s : QString());
    QCOMPARE(f.edit(u"edt_ExemptSum"_s)->text(), rowsOpen ? u"216,000,000"_s : QString());
    if (rowsOpen)
        QCOMPARE(QApplication::focusWidget(), f.edit(u"edt_Exempt3"_s));

    // The answers and the prefilled row reach the file with the next save.
    QVERIFY(f.form->close());
    TClientDataSet *header = f.readEstateFile();
    QCOMPARE(header->asString(u"Exempt_EWageM84_M57"), rowsOpen ? u"216,000,000"_s : QString());
    // The stored flag equals the page's OtherIncomeAnswer after the clicks.
    QCOMPARE(header->asInteger(u"QJustIncomeFlagTbl1"), f.form->sectionAPage().OtherIncomeAnswer);
}

void tst_EntryFormComputation::helpQuestionBackToNo_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("confirmed") << int(mrYes);
    QTest::newRow("taken back") << int(mrNo);
}

void tst_EntryFormComputation::helpQuestionBackToNo()
{
    QFETCH(int, answer);
    EntryFormFixture f;
    writeRows(f, {Row {}});
    f.open();
    f.showTab(u"Page2"_s);
    QTest::mouseClick(f.w(u"chYes5"_s), Qt::LeftButton);
    f.showTab(u"Page7"_s);
    f.edit(u"edt_HelpDesc1"_s)->setText(u"كمك"_s);
    f.choose(u"cmb_HelpType1"_s, 1);
    f.choose(u"cmb_HelpFlag1"_s, 0);
    typeInto(f, u"edt_HelpPrice1"_s, u"555"_s);
    typeInto(f, u"edt_HelpIncomePercent1"_s, u"50"_s);
    // Help type 1 with 555 at 50 % counts 278 in row 2 of table 1.
    QCOMPARE(f.edit(u"edt_Exempt2"_s)->text(), u"278"_s);

    f.showTab(u"Page2"_s);
    // The prompter answers the clear-table question with this case's answer.
    f.prompter.answers = {answer};
    QTest::mouseClick(f.w(u"chNo5"_s), Qt::LeftButton);
    QCOMPARE(f.prompter.texts(), QStringList {kClearHelpQuestion});
    QCOMPARE(f.prompter.messages.first().title, u"توجه"_s);
    QCOMPARE(f.prompter.messages.first().kind, mtWarning);
    // Only yes clears: the question goes to no, the help group is disabled, the combo loses its
    // choice and the row's texts are emptied. No keeps everything, with question 5 still yes.
    const bool cleared = answer == mrYes;
    QCOMPARE(f.w<QRadioButton>(u"chYes5"_s)->isChecked(), !cleared);
    QCOMPARE(f.form->sectionAPage().HelpPaymentsAnswer, cleared ? 0 : 1);
    QCOMPARE(f.w(u"grp_Help"_s)->isEnabled(), !cleared);
    QCOMPARE(f.combo(u"cmb_HelpType1"_s)->currentIndex(), cleared ? -1 : 1);
    for (const QString &name : {u"edt_HelpDesc1"_s, u"edt_HelpPrice1"_s, u"edt_HelpIncomePercent1"_s,
             u"edt_HelpAcceptable1"_s, u"edt_HelpAcceptableS"_s})
        QCOMPARE(f.edit(name)->text().isEmpty(), cleared);

    QVERIFY(f.form->close());
    TClientDataSet *header = f.readEstateFile();
    // The file keeps what the cleared combos store, and QHelpM172 follows the page's answer.
    QCOMPARE(header->asInteger(u"HelpType1"), cleared ? 3 : 1);
    QCOMPARE(header->asInteger(u"HelpFlag1"), cleared ? 2 : 0);
    QCOMPARE(header->asString(u"HelpAcceptable1"), cleared ? QString() : u"278"_s);
    QCOMPARE(header->asInteger(u"QHelpM172"), cleared ? 0 : 1);
}

void tst_EntryFormComputation::shareChecks_data()
{
    QTest::addColumn<QString>("share"); // the share edit (s1 .. s7)
    QTest::addColumn<QString>("table1Field");
    QTest::addColumn<QString>("table1Row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lineT");
    // Which error panel is expected after leaving the share: none, the one for an empty table 1
    // row, or the one for shares above table 1.
    QTest::addColumn<int>("panel"); // 0 none, 1 table 1 empty, 2 share above table 1

    // The second row already holds 6,000,000 of every share.
    QTest::newRow("share without its table 1 row")
        << u"edt_Exempt_M137"_s << u"Exempt_M137"_s << QString() << u"1000"_s << u"1,000"_s << 1;
    // 4,000,000 + 6,000,000 is exactly the table 1 row of 10,000,000, which passes; one rial more
    // fails.
    QTest::newRow("shares up to table 1")
        << u"edt_Exempt_M137"_s << u"Exempt_M137"_s << u"10,000,000"_s << u"4000000"_s << u"4,000,000"_s << 0;
    QTest::newRow("shares one rial above table 1")
        << u"edt_Exempt_M137"_s << u"Exempt_M137"_s << u"10,000,000"_s << u"4000001"_s << u"4,000,001"_s << 2;
    // 2,000,000 + 6,000,000 = 8,000,000 is above the 7,000,000 in table 1.
    QTest::newRow("last share above table 1")
        << u"edt_Exempt_ETC"_s << u"Exempt_ETC"_s << u"7,000,000"_s << u"2000000"_s << u"2,000,000"_s << 2;
    // Row 4 is the other income: it lowers the total and is not added.
    QTest::newRow("other-income share lowers line t")
        << u"edt_Exempt_ETC_T2M57"_s << u"Exempt_ETC_T2M57"_s << u"16,000,000"_s << u"1000"_s << u"0"_s << 0;
}

void tst_EntryFormComputation::shareChecks()
{
    QFETCH(QString, share);
    QFETCH(QString, table1Field);
    QFETCH(QString, table1Row);
    QFETCH(QString, typed);
    QFETCH(QString, lineT);
    QFETCH(int, panel);

    EntryFormFixture f;
    Row other;
    other.postNumber = u"1316784952"_s;
    for (const QString &s : {u"Exempt_M137"_s, u"Exempt_ETC_T2M57"_s, u"Exempt_ETC"_s}) {
        // The other row holds 6,000,000 in each share and in its numeric Sum copy.
        other.fields.append({s, u"6000000"_s});
        other.fields.append({u"SumI"_s + s, u"6000000"_s});
    }
    // The extra filler writes this case's table 1 row into the estate; an empty text leaves that
    // row empty.
    writeRows(f, {Row {}, other}, [&](TClientDataSet &e) { e.setValue(table1Field, table1Row); });
    f.open();
    f.showTab(u"Page6"_s);
    QLineEdit *edit = f.edit(share);
    QLineEdit *total = f.edit(share + u"S"_s);
    QCOMPARE(editColor(total), ShareTotalColor);
    typeInto(f, share, typed);
    // Line T of table 3 is recomputed while typing, before the share edit is left.
    QCOMPARE(f.edit(u"edt_IExemption1"_s)->text(), lineT);
    QLineEdit *next = f.edit(u"edt_IPaidTax1"_s);
    // Leaving the share runs its checks against table 1.
    f.leave(edit, next);

    QCOMPARE(panelShown(f, u"GrpErr_EmptExmpt"_s), panel == 1);
    QCOMPARE(panelShown(f, u"GrpErr_Exmpt"_s), panel == 2);
    QCOMPARE(editColor(edit), panel == 2 ? ShareErrorColor : QColor(Qt::white));
    QCOMPARE(editColor(total), panel == 2 ? ShareErrorColor : ShareTotalColor);
    // A faulty share keeps its value and the focus; the row and its total are saved.
    QCOMPARE(QApplication::focusWidget(), panel != 0 ? static_cast<QWidget *>(edit) : next);
    QCOMPARE(edit->text(), FormatAmount(typed.toDouble()));
    // The owner file already holds the share as typed, before closing, even when the check fails.
    QCOMPARE(f.readOwnerFile()->asString(table1Field), typed);
    QVERIFY(f.prompter.messages.isEmpty());

    if (panel == 0)
        return;
    if (panel == 1) {
        // Emptied, the share still counts the other row's share against an empty table 1 row.
        typeInto(f, share, QString());
        f.leave(edit, next);
        QVERIFY(!f.w(u"GrpErr_EmptExmpt"_s)->isVisible());
        QVERIFY(panelShown(f, u"GrpErr_Exmpt"_s));
        QCOMPARE(QApplication::focusWidget(), edit);
        return;
    }
    // Corrected, the share passes: the panel goes and the colours come back.
    typeInto(f, share, u"1000"_s);
    f.leave(edit, next);
    QVERIFY(!f.w(u"GrpErr_EmptExmpt"_s)->isVisible());
    QVERIFY(!f.w(u"GrpErr_Exmpt"_s)->isVisible());
    QCOMPARE(editColor(edit), QColor(Qt::white));
    QCOMPARE(editColor(total), ShareTotalColor);
    QCOMPARE(QApplication::focusWidget(), next);
}

void tst_EntryFormComputation::heritageLimit_data()
{
    QTest::addColumn<QString>("relic");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("payable");
    // A rent of 8,888,888 leaves a taxable income of 6,666,666 and a tax of 1,000,000.
    QTest::newRow("half the tax") << u"500000"_s << false << u"500,000"_s;
    QTest::newRow("one rial above half") << u"500001"_s << true << u"499,999"_s;
}

void tst_EntryFormComputation::heritageLimit()
{
    QFETCH(QString, relic);
    QFETCH(bool, blocked);
    QFETCH(QString, payable);

    EntryFormFixture f;
    Row row;
    row.relic = 1;
    writeRows(f, {row});
    f.open();
    f.showTab(u"Page6"_s);
    f.choose(u"cmb_QRelic"_s, 1);
    typeInto(f, u"edt_IRentPriceInPeriod1"_s, u"8888888"_s);
    QCOMPARE(f.edit(u"edt_ITax1"_s)->text(), u"1,000,000"_s);
    QLineEdit *y = f.edit(u"edt_IExemptionNationalRelic1"_s);
    typeInto(f, y->objectName(), relic);
    QCOMPARE(f.edit(u"edt_IPayableTax1"_s)->text(), payable);
    QCOMPARE(f.form->session().computation().RelicExemptionError, blocked);
    QCOMPARE(panelShown(f, u"Grp_ErpTblShoraka42Col4"_s), blocked);
    QCOMPARE(editColor(y), blocked ? ErrorColor : QColor(Qt::white));

    // A lower tax brings the error back and the focus to the exemption.
    typeInto(f, u"edt_IRentPriceInPeriod1"_s, u"8000000"_s);
    QCOMPARE(f.edit(u"edt_ITax1"_s)->text(), u"900,000"_s);
    QVERIFY(f.form->session().computation().RelicExemptionError);
    QVERIFY(panelShown(f, u"Grp_ErpTblShoraka42Col4"_s));
    QCOMPARE(QApplication::focusWidget(), y);

    f.showTab(u"Page1"_s);
    // Closing is refused while the error stands: one error message with its own title, the form
    // back on Page6 and the focus on the exemption.
    QVERIFY(!f.form->close());
    QCOMPARE(f.prompter.texts(), QStringList {u"لطفا مبالغ وارد شده را کنترل نمائيد!"_s});
    QCOMPARE(f.prompter.messages.first().title, u"خطا در ورود مبالغ!"_s);
    QCOMPARE(f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->currentWidget(), f.w(u"Page6"_s));
    QCOMPARE(QApplication::focusWidget(), y);

    // 450,000 is exactly half of 900,000, so the error clears and closing succeeds, with the
    // exemption stored as typed.
    typeInto(f, y->objectName(), u"450000"_s);
    QVERIFY(!f.form->session().computation().RelicExemptionError);
    QVERIFY(!f.w(u"Grp_ErpTblShoraka42Col4"_s)->isVisible());
    QCOMPARE(editColor(y), QColor(Qt::white));
    QVERIFY(f.form->close());
    QCOMPARE(f.readOwnerFile()->asString(u"IExemptionNationalRelic"), u"450000"_s);
}

void tst_EntryFormComputation::rateDiscountQuestions_data()
{
    QTest::addColumn<QString>("currentYear");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("discount");
    QTest::newRow("ten percent more") << u"110000000"_s << u"10"_s << u"500,000"_s;
    QTest::newRow("just below ten percent") << u"109990000"_s << u"9.99"_s << u"0"_s;
}

void tst_EntryFormComputation::rateDiscountQuestions()
{
    QFETCH(QString, currentYear);
    QFETCH(QString, ratio);
    QFETCH(QString, discount);

    EntryFormFixture f;
    writeRows(f, {Row {}});
    f.open();
    f.showTab(u"Page6"_s);
    QLineEdit *w1 = f.edit(u"edt_LastYearIncome"_s);
    QLineEdit *w2 = f.edit(u"edt_CurrentYearIncome"_s);
    // An income edit counts as closed when it is read-only and painted InactiveColor.
    const auto closed = [](QLineEdit *e) { return e->isReadOnly() && editColor(e) == InactiveColor; };
    // Unanswered questions: the incomes cannot be entered.
    QVERIFY(closed(w1) && closed(w2));
    typeInto(f, u"edt_IRentPriceInPeriod1"_s, u"66666667"_s);
    QCOMPARE(f.edit(u"edt_ITaxableIncome1"_s)->text(), u"50,000,000"_s);
    f.choose(u"cmb_q7"_s, 1);
    QVERIFY(closed(w1) && closed(w2));
    // Question 7 alone leaves the incomes closed; answering question 8 with 1 as well opens them.
    f.choose(u"cmb_q8"_s, 1);
    QVERIFY(!w1->isReadOnly() && !w2->isReadOnly());
    QCOMPARE(editColor(w1), QColor(Qt::white));

    typeInto(f, w1->objectName(), u"100000000"_s);
    // From 100,000,000 last year, 110,000,000 is a 10 % increase and earns a discount of 500,000;
    // 109,990,000 is 9.99 % and earns none.
    typeInto(f, w2->objectName(), currentYear);
    QCOMPARE(f.edit(u"edt_InCreasePercent"_s)->text(), ratio);
    QCOMPARE(f.edit(u"edt_IDiscountInTaxM131_1"_s)->text(), discount);
    // Payable tax is the 7,500,000 tax less the discount read back from its formatted text.
    QCOMPARE(f.edit(u"edt_IPayableTax1"_s)->text(), FormatAmount(7500000.0L - *CalUnSeparateMain(discount)));
    f.leave(w2, f.edit(u"edt_IPaidTax1"_s));

    // The row shown again keeps its answers and incomes.
    QVERIFY(f.form->close());
    f.open();
    f.showTab(u"Page6"_s);
    QCOMPARE(f.combo(u"cmb_q8"_s)->currentIndex(), 1);
    QCOMPARE(f.edit(u"edt_InCreasePercent"_s)->text(), ratio);
    QCOMPARE(f.edit(u"edt_IDiscountInTaxM131_1"_s)->text(), discount);
    // After reopening, the edits are looked up again, in case the form made new widgets.
    w1 = f.edit(u"edt_LastYearIncome"_s);
    w2 = f.edit(u"edt_CurrentYearIncome"_s);
    QVERIFY(!w1->isReadOnly() && !w2->isReadOnly());

    // The previous year's tax not settled: no incomes, no ratio, no discount.
    f.choose(u"cmb_q8"_s, 0);
    QVERIFY(closed(w1) && closed(w2));
    QCOMPARE(w1->text(), QString());
    QCOMPARE(w2->text(), QString());
    QCOMPARE(f.edit(u"edt_InCreasePercent"_s)->text(), u"0"_s);
    QCOMPARE(f.edit(u"edt_IDiscountInTaxM131_1"_s)->text(), u"0"_s);
    QCOMPARE(f.edit(u"edt_IPayableTax1"_s)->text(), u"7,500,000"_s);
    QCOMPARE(f.readOwnerFile()->asString(u"ILastYearIncome"), QString());
    QVERIFY(f.form->close());
}

void tst_EntryFormComputation::useCombinationRefused_data()
{
    QTest::addColumn<int>("userType"); // stored zoned use
    QTest::addColumn<int>("useType"); // stored actual use
    QTest::addColumn<QString>("changed");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("refused");
    // Residential actual use on commercial zoning is refused, and so is commercial zoning under
    // residential use. Office use on residential zoning is allowed.
    QTest::newRow("residential use on commercial zoning") << 1 << 1 << u"cmb_OwnerStateUseType1"_s << 0 << true;
    QTest::newRow("commercial zoning under residential use") << 0 << 0 << u"cmb_OwnerStateUserType1"_s << 1 << true;
    QTest::newRow("office use on residential zoning") << 0 << 0 << u"cmb_OwnerStateUseType1"_s << 2 << false;
}

void tst_EntryFormComputation::useCombinationRefused()
{
    QFETCH(int, userType);
    QFETCH(int, useType);
    QFETCH(QString, changed);
    QFETCH(int, choice);
    QFETCH(bool, refused);

    EntryFormFixture f;
    Row row;
    row.userType = userType;
    row.useType = useType;
    writeRows(f, {row});
    f.open();
    f.showTab(u"Page5"_s);
    f.choose(changed, choice);
    QCOMPARE(f.prompter.texts(), refused ? QStringList {kUseMessage} : QStringList {});
    if (refused) {
        QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
        QCOMPARE(f.prompter.messages.first().kind, mtInformation);
    }
    // A refused choice leaves the combo with no selection, and the session row's use type becomes
    // 15 instead of the choice.
    QCOMPARE(f.combo(changed)->currentIndex(), refused ? -1 : choice);
    if (changed == u"cmb_OwnerStateUseType1"_s)
        QCOMPARE(f.form->session().row().useType, refused ? 15 : choice);
}

// A residential first-hand row in Tehran takes the area exemption, unless it claims the
// over-three-units exemption; taking that back brings the area exemption back, in the form
// and in the working file alike.
void tst_EntryFormComputation::over3UnitsAndAreaExemption()
{
    EntryFormFixture f;
    Row row;
    row.userType = 0;
    row.useType = 0;
    row.city = 82;
    row.area = u"75"_s;
    writeRows(f, {row});
    f.open();
    showRowInTable3(f, 0);
    // Residential, first-hand and 75 in area, the row takes an area exemption of the whole
    // 100,000,000 rent, so the gross income after exemptions is 0.
    typeInto(f, u"edt_IRentPriceInPeriod1"_s, u"100000000"_s);
    f.leave(f.edit(u"edt_IRentPriceInPeriod1"_s), f.edit(u"edt_IPaidTax1"_s));
    QCOMPARE(f.edit(u"edt_IRentExemption150m_1"_s)->text(), u"100,000,000"_s);
    QCOMPARE(f.edit(u"edt_IIncomeRentNpure1"_s)->text(), u"0"_s);

    // Loads the working file (the fixture's temp file) into a data module of its own, to show what
    // the form has written there so far; it returns null when the load fails.
    const auto workingRow = [&f] {
        auto copy = std::make_unique<TdmTaxreturn>();
        if (!f.client.LoadDataSetFromFile(f.tempFile, copy->qTempOwnerInfo))
            return std::unique_ptr<TdmTaxreturn>();
        copy->qTempOwnerInfo.first();
        return copy;
    };

    QLineEdit *over3 = f.edit(u"edt_IRentExemptionOver3Unit_1"_s);
    // Claiming 5,000,000 over three units empties both area exemptions, so only 5,000,000 is
    // discounted and 95,000,000 remains.
    typeInto(f, over3->objectName(), u"5000000"_s);
    f.leave(over3, f.edit(u"edt_IPaidTax1"_s));
    compareTexts(f,
        {{u"edt_IRentExemption150m_1"_s, QString()}, {u"edt_IRentExemption300m_1"_s, QString()},
            {u"edt_IDiscountSum1"_s, u"5,000,000"_s}, {u"edt_IIncomeRentNpure1"_s, u"95,000,000"_s}});
    auto copy = workingRow();
    QVERIFY(copy);
    // The working row holds the amount as plain digits and the area exemption emptied.
    QCOMPARE(copy->qTempOwnerInfo.asString(u"IRentExemptionOver3Unit"), u"5000000"_s);
    QCOMPARE(copy->qTempOwnerInfo.asString(u"IRentExemption150m"), QString());

    // Emptying the claim brings the area exemption of 100,000,000 back, in the form and in the
    // working file, where it is compared as a number.
    typeInto(f, over3->objectName(), QString());
    f.leave(over3, f.edit(u"edt_IPaidTax1"_s));
    compareTexts(f,
        {{u"edt_IRentExemption150m_1"_s, u"100,000,000"_s}, {u"edt_IDiscountSum1"_s, u"100,000,000"_s},
            {u"edt_IIncomeRentNpure1"_s, u"0"_s}});
    copy = workingRow();
    QVERIFY(copy);
    QCOMPARE(copy->qTempOwnerInfo.asString(u"IRentExemptionOver3Unit"), QString());
    QCOMPARE(CalUnSeparateMain(copy->qTempOwnerInfo.asString(u"IRentExemption150m")), 100000000.0L);
    QVERIFY(f.form->close());
}

// Choosing a row in table 2 and then going to table 3 computes that row, with its own amounts.
void tst_EntryFormComputation::rowFromTable2ShownInTable3()
{
    EntryFormFixture f;
    Row first;
    first.fields = {{u"IRentPriceInPeriod"_s, u"100000000"_s}, {u"SumIRentPriceInPeriod"_s, u"100000000"_s},
        {u"IRentPriceSum"_s, u"100000000"_s}, {u"SumIRentPriceSum"_s, u"100000000"_s}};
    Row second;
    second.postNumber = u"1316784952"_s;
    second.fields = {{u"IRentPriceInPeriod"_s, u"40000000"_s}, {u"SumIRentPriceInPeriod"_s, u"40000000"_s},
        {u"IRentPriceSum"_s, u"40000000"_s}, {u"SumIRentPriceSum"_s, u"40000000"_s}};
    writeRows(f, {first, second});
    f.open();
    f.showTab(u"Page5"_s);
    auto *grid = f.w<QTableView>(u"grdOwnerIdn"_s);
    // The second row is chosen on table 2's grid by its index 1, which the data set numbers as
    // record 2.
    Q_EMIT grid->clicked(grid->model()->index(1, 0));
    f.showTab(u"Page6"_s);
    QCOMPARE(f.dm.qOwnerInfo.recNo(), 2);
    QCOMPARE(f.edit(u"edt_IRentPriceInPeriod1"_s)->text(), u"40,000,000"_s);
    QCOMPARE(f.edit(u"edt_IRentPriceSum1"_s)->text(), u"40,000,000"_s);
    QVERIFY(f.form->close());
    // After closing, each stored row keeps its own amount, so computing the second row did not
    // change the first.
    TClientDataSet *rows = f.readOwnerFile();
    rows->setRecNo(1);
    QCOMPARE(rows->asString(u"IRentPriceSum"), u"100000000"_s);
    rows->setRecNo(2);
    QCOMPARE(rows->asString(u"IRentPriceSum"), u"40000000"_s);
}

// Changing the row's rent type computes the row as the new kind at once.
void tst_EntryFormComputation::rentTypeChangedRecomputes()
{
    EntryFormFixture f;
    writeRows(f, {Row {}});
    f.open();
    showRowInTable3(f, 0);
    typeInto(f, u"edt_IRentPriceInPeriod1"_s, u"1200000000"_s);
    QCOMPARE(f.edit(u"edt_ITax1"_s)->text(), u"155,000,000"_s);

    // Index 1 makes the row second-hand: 1,200,000,000 is then wholly taxable, at 225,000,000, and
    // the first-hand lines empty. The data set's rent type changes at once.
    f.choose(u"cmb_NoeEjare1"_s, 1);
    compareTexts(f,
        {{u"edt_IRentMinusPayment1"_s, u"1,200,000,000"_s}, {u"edt_IIncomeRentNpure1"_s, QString()},
            {u"edt_IPureIncome1"_s, QString()}, {u"edt_ICostReceiptRentM53_1"_s, QString()},
            {u"edt_ITaxableIncome1"_s, u"1,200,000,000"_s}, {u"edt_ITax1"_s, u"225,000,000"_s},
            {u"edt_ITaxS"_s, u"225,000,000"_s}});
    QCOMPARE(f.dm.qOwnerInfo.asInteger(u"IRentType"), 1);

    // Back to first-hand, the quarter cost and the tax of 155,000,000 return.
    f.choose(u"cmb_NoeEjare1"_s, 0);
    compareTexts(f,
        {{u"edt_IRentMinusPayment1"_s, QString()}, {u"edt_IIncomeRentNpure1"_s, u"1,200,000,000"_s},
            {u"edt_ICostReceiptRentM53_1"_s, u"300,000,000"_s}, {u"edt_ITaxableIncome1"_s, u"900,000,000"_s},
            {u"edt_ITax1"_s, u"155,000,000"_s}});
    QVERIFY(f.form->close());
    recomputeAgrees(f, *f.readEstateFile());
}

// A row whose amounts were never entered shows no computed "0" anywhere.
void tst_EntryFormComputation::nothingTypedStaysEmpty()
{
    EntryFormFixture f;
    writeRows(f, {Row {}});
    f.open();
    f.showTab(u"Page6"_s);
    // Every table 3 line is empty except the increase ratio, which shows 0. Lines with an estate
    // total also leave that total empty.
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
        const QString expected = table3LineAt(i) == Table3Line::IInCreasePercent ? u"0"_s : QString();
        QVERIFY2(f.edit(info.editName.toString())->text() == expected,
            qPrintable(info.editName.toString() + u": "_s + f.edit(info.editName.toString())->text()));
        if (!info.totalField.isEmpty())
            QVERIFY2(f.dm.qEstate.asString(info.totalField).isEmpty(), qPrintable(info.totalField.toString()));
    }
    QVERIFY(f.form->close());
    TClientDataSet *header = f.readEstateFile();
    // Closing writes no zero for these totals either.
    for (QStringView field : {u"CRemainingPayableTaxFirstHand", u"CRemainingPayableTax", u"CTax", u"ExemptSum"})
        QVERIFY2(header->asString(field).isEmpty(), qPrintable(field.toString()));
}

// Two rows typed one after the other through table 3: section B splits their remaining tax.
void tst_EntryFormComputation::sectionBSplitsByRentType()
{
    EntryFormFixture f;
    Row second;
    second.rentType = 1;
    second.postNumber = u"1316784952"_s;
    writeRows(f, {Row {}, second});
    f.open();
    showRowInTable3(f, 0);
    // Row 1, first-hand: tax 155,000,000 less 115,000,000 paid leaves 40,000,000.
    typeInto(f, u"edt_IRentPriceInPeriod1"_s, u"1200000000"_s);
    typeInto(f, u"edt_IPaidTax1"_s, u"115000000"_s);
    f.leave(f.edit(u"edt_IPaidTax1"_s), f.edit(u"edt_IMortgagePrice1"_s));
    QCOMPARE(f.edit(u"edt_IRemainingPayableTax1"_s)->text(), u"40,000,000"_s);
    showRowInTable3(f, 1);
    // The row number edit shows 2, so the edits below now belong to the second row.
    QCOMPARE(f.edit(u"edt_RowNumber2"_s)->text(), u"2"_s);
    // Row 2, second-hand: 500,000,000 - 200,000,000 is taxed 45,000,000, less 35,000,000 paid
    // leaves 10,000,000. Totals: rent 1,700,000,000, tax 200,000,000, paid 150,000,000, remaining
    // 50,000,000.
    typeInto(f, u"edt_IRentPriceInPeriod1"_s, u"500000000"_s);
    typeInto(f, u"edt_IPaymentsForLeasedM53_1"_s, u"200000000"_s);
    typeInto(f, u"edt_IPaidTax1"_s, u"35000000"_s);
    f.leave(f.edit(u"edt_IPaidTax1"_s), f.edit(u"edt_IMortgagePrice1"_s));
    compareTexts(f,
        {{u"edt_IRemainingPayableTax1"_s, u"10,000,000"_s}, {u"edt_IRentPriceSumS"_s, u"1,700,000,000"_s},
            {u"edt_ITaxS"_s, u"200,000,000"_s}, {u"edt_IPaidTaxS"_s, u"150,000,000"_s},
            {u"edt_IRemainingPayableTaxS"_s, u"50,000,000"_s}, {u"edt_CTax"_s, u"200,000,000"_s}});

    QVERIFY(f.form->close());
    TClientDataSet *header = f.readEstateFile();
    // Section B splits the remaining tax by rent type: 40,000,000 first-hand, 10,000,000
    // second-hand, 50,000,000 in all.
    QCOMPARE(header->asString(u"CRemainingPayableTaxFirstHand"), u"40,000,000"_s);
    QCOMPARE(header->asString(u"CRemainingPayableTaxSecondHand"), u"10,000,000"_s);
    QCOMPARE(header->asString(u"CRemainingPayableTax"), u"50,000,000"_s);
    TdmTaxreturn closed;
    QVERIFY(f.client.LoadDataSetFromFile(f.estateFile, closed.qEstate));
    closed.qEstate.first();
    recomputeAgrees(f, closed.qEstate);
}

QTEST_MAIN(tst_EntryFormComputation)
#include "tst_EntryFormComputation.moc"
