// One user's whole journey through the real windows, to catch faults between the parts: a new
// declaration from the main window (authenticated by the training service on 127.0.0.1), filled
// in the entry form by typing, listed, found complete, sent unsigned and printed.
#include "OnEntryForm.h"
#include "app/CompletenessCheck.h"
#include "app/TransferTexts.h"
#include "app/ui/AppWindows.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "common/AmountText.h"
#include "data/TdmTaxreturn.h"
#include "entry/ControlStateRules.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TfrmEstate.h"
#include "report/PdfProbe.h"
#include "report/ui/TPrintPreviewDialog.h"
#include "report/ui/TfrmPrintKelvora.h"
#include "support/SandboxFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The training service's registered taxpayer (written to its registry on first start).
const QString kUser = u"0012345679"_s;
const QString kPassword = u"Kelvora#1397"_s;

// What the user types for the one rented property.
struct Property {
    bool secondHand = false; // rented from its owner and let on
    QString postalCode;
    QString tenantLastName;
    QString tenantCode;
    QString contractDate; // digits as typed into the date edit
    QString months;
    QString area;
    QString address;
    QString deposit; // table 3, line a
    QString depositIncome; // line b: the rent the deposit stands for
    QString rent; // line c
    QString rentPaid; // the rent a second-hand lessor pays the owner
    QString rentTotal; // line f, worked out by the form
};

QString digitsOnly(QString amount)
{
    return amount.remove(u',');
}

// The entry form as the user works in it: pages by name, controls by object name.
class FormUser
{
public:
    explicit FormUser(TfrmEstate &form)
        : m_form(form)
    {
        QApplication::setActiveWindow(&form);
    }

    template <class T = QWidget> T *w(const QString &name) const
    {
        T *found = m_form.findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    void page(const QString &name) const
    {
        w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->setCurrentWidget(w(name));
        QCoreApplication::processEvents();
    }
    // The user's choice in a list (the form reacts to activation).
    void choose(const QString &name, int index) const
    {
        auto *c = w<QComboBox>(name);
        QVERIFY2(c->isEnabled(), qPrintable(name));
        QVERIFY2(index >= 0 && index < c->count(), qPrintable(name));
        c->setCurrentIndex(index);
        Q_EMIT c->activated(index);
    }
    void chooseText(const QString &name, const QString &text) const
    {
        const int index = w<QComboBox>(name)->findText(text);
        QVERIFY2(index >= 0, qPrintable(name + u": "_s + text));
        choose(name, index);
    }
    void click(const QString &name) const { QTest::mouseClick(w(name), Qt::LeftButton); }

    // Focus into the field, type over what it holds, and leave it for the next one.
    void type(const QString &name, const QString &text) const
    {
        auto *edit = w<QLineEdit>(name);
        QVERIFY2(edit->isEnabled() && !edit->isReadOnly(), qPrintable(name + u" takes no input"_s));
        edit->setFocus(Qt::MouseFocusReason);
        if (auto *date = qobject_cast<TDateEdit *>(edit))
            date->setCursorPosition(0);
        else
            edit->selectAll();
        keys(edit, text);
        leave(edit);
    }
    void typeNote(const QString &name, const QString &text) const
    {
        auto *edit = w<QPlainTextEdit>(name);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        keys(edit, text);
        leave(edit);
    }
    QString text(const QString &name) const { return w<QLineEdit>(name)->text(); }

private:
    // Tab on to the next control that takes the focus, as leaving a field does.
    static void leave(QWidget *field)
    {
        QWidget *next = field->nextInFocusChain();
        while (next != field && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Digits go through QTest::keyClicks; Persian letters need key events carrying the text.
    static void keys(QWidget *target, const QString &text)
    {
        for (QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClicks(target, QString(c));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }

    TfrmEstate &m_form;
};

} // namespace

Q_DECLARE_METATYPE(Property)

class tst_UserJourney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newDeclarationToPrint_data();
    void newDeclarationToPrint();

private:
    // The steps, in the order the user takes them.
    void createDeclaration(const std::function<void(FormUser &)> &fill);
    static void fillPage1(FormUser &f);
    static void answerSectionA(FormUser &f, const Property &p);
    static void addProperty(FormUser &f, const Property &p);
    static void typeAmounts(FormUser &f, const Property &p);
    static void namePreparer(FormUser &f);
    void checkComplete(const QString &estateFile);
    QString sendUnsigned();
    void reopen();
    void reopenSent(const QString &estateFile, const QString &trace);
    QString printToPdf();

    template <typename T> T *get(const QString &name) const
    {
        T *w = frmMain->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = get<QTableWidget>(u"StrGridShow"_s)->item(row, column);
        return item ? item->text() : QString();
    }
    void click(const QString &name) const { QTest::mouseClick(get<QWidget>(name), Qt::LeftButton); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    QString m_shownTax; // the row's tax as the form showed it
};

void tst_UserJourney::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_sandbox = std::make_unique<SandboxFixture>();
    QVERIFY2(m_sandbox->start(), qPrintable(m_sandbox->error()));
    m_sandbox->applyClientSettings();
    m_prompter = std::make_unique<ScriptedPrompter>();
    createApplicationWindows();
    QVERIFY(frmMain);
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
}

void tst_UserJourney::cleanup()
{
    destroyApplicationWindows();
    m_prompter.reset();
    m_sandbox.reset();
    m_env.reset();
}

void tst_UserJourney::createDeclaration(const std::function<void(FormUser &)> &fill)
{
    OnEntryForm form([&fill](TfrmEstate &estate) {
        FormUser f(estate);
        fill(f);
    });
    click(u"lbNewAssertion"_s);
    get<QComboBox>(u"cmb_Tabeiat"_s)->setCurrentIndex(0);
    get<QComboBox>(u"Cmb_TaxReturnType"_s)->setCurrentIndex(0);
    get<QLineEdit>(u"Edt_username"_s)->setText(kUser);
    get<QLineEdit>(u"edt_PswIns"_s)->setText(kPassword);
    click(u"btn_RegOk"_s);
    QVERIFY(form.came());
    QVERIFY(form.closed());
}

void tst_UserJourney::fillPage1(FormUser &f)
{
    f.page(u"Page1"_s);
    // Name, father's name, birth date, identity number and address came with the registration.
    QCOMPARE(f.text(u"Edt_TaxPayerLastName"_s), u"رضايي"_s);
    QCOMPARE(f.text(u"Edt_TaxPayerFatherName"_s), u"حسن"_s);
    f.choose(u"cmb_MaleOrFemaleFlag"_s, 1);
    f.type(u"Edt_TaxPayerBirthPlace"_s, u"تهران"_s);
    f.type(u"Edt_TaxPayerSerial"_s, u"123456"_s);
    f.type(u"Edt_WorkPlaceCity1"_s, u"تهران"_s);
    f.type(u"Edt_PreTel"_s, u"21"_s);
    f.type(u"Edt_TaxPayerTel"_s, u"88776655"_s);
}

void tst_UserJourney::answerSectionA(FormUser &f, const Property &p)
{
    f.page(u"Page2"_s);
    // Not only rent income; no minor child; no other exempt income; no donations.
    for (const QString &name : {u"chNo1"_s, u"chNo2"_s, u"chNo3"_s, u"chNo5"_s})
        f.click(name);
    f.click(p.secondHand ? u"chQEjare2"_s : u"chQEjare1"_s);
}

void tst_UserJourney::addProperty(FormUser &f, const Property &p)
{
    f.page(u"Page5"_s);
    f.click(u"BitBtn9"_s);
    QVERIFY(f.w(u"pnl_GetPostCode"_s)->isVisible());
    f.type(u"edt_PostNumber"_s, p.postalCode);
    f.click(u"btn_ConfirmPostalCode"_s);
    QVERIFY(!f.w(u"pnl_GetPostCode"_s)->isVisible());
    QCOMPARE(f.text(u"edt_PostNoShow"_s), p.postalCode);

    f.choose(u"cmb_Nationality"_s, 0);
    f.choose(u"cmb_ShakhsType1"_s, 0);
    f.type(u"edt_OwnerFirstName"_s, u"مريم"_s);
    f.type(u"edt_OwnerLastName"_s, p.tenantLastName);
    f.type(u"edt_OwnerNationalCode"_s, p.tenantCode);
    f.type(u"edt_OwnerContractDate"_s, p.contractDate);
    f.type(u"edt_OwnerContractTime"_s, p.months);
    f.choose(u"cm_GharadadType1"_s, 2); // deposit and rent
    f.choose(u"cmb_OwnerStateType1"_s, 2);
    f.choose(u"cmb_OwnerStateUserType1"_s, 0); // residential zoning
    f.choose(u"cmb_OwnerStateUseType1"_s, 0); // lived in
    // A new row shows a share of 0, which choosing the share type refuses and empties.
    QCOMPARE(f.text(u"edt_OwnerShareAmount"_s), u"0"_s);
    f.choose(u"cm_ShareType1"_s, 0);
    f.type(u"edt_OwnerShareAmount"_s, u"6"_s);
    QCOMPARE(f.text(u"edt_OwnerShareAmount"_s), u"6"_s);
    f.type(u"edt_OwnerStateArea"_s, p.area);
    f.chooseText(u"cmb_Priority"_s, u"1"_s);
    f.choose(u"cmb_OwnerOstan"_s, 7);
    f.chooseText(u"cmb_OwnerCity"_s, u"تهران"_s);
    f.choose(u"cmb_OwnerCity2"_s, 0);
    f.choose(u"cmbOwnerOrg"_s, 0);
    f.typeNote(u"mmo_OwnerAddress"_s, p.address);
}

void tst_UserJourney::typeAmounts(FormUser &f, const Property &p)
{
    f.page(u"Page6"_s);
    f.choose(u"cmb_NoeEjare1"_s, p.secondHand ? 1 : 0);
    f.choose(u"cmb_GetRenetType"_s, 2); // monthly
    f.type(u"edt_IMortgagePrice1"_s, p.deposit);
    f.type(u"edt_IncomeOfMortgage1"_s, p.depositIncome);
    f.type(u"edt_IRentPriceInPeriod1"_s, p.rent);
    QCOMPARE(digitsOnly(f.text(u"edt_IRentPriceSum1"_s)), p.rentTotal);
    if (p.secondHand)
        f.type(u"edt_IPaymentsForLeasedM53_1"_s, p.rentPaid);
    QVERIFY(!f.text(u"edt_ITax1"_s).isEmpty());
}

void tst_UserJourney::namePreparer(FormUser &f)
{
    f.page(u"Page8"_s);
    f.choose(u"cmb_IssuerType"_s, 0); // the taxpayer files in person
    QCOMPARE(f.text(u"edt_AgentLastName"_s), u"رضايي"_s);
}

void tst_UserJourney::checkComplete(const QString &estateFile)
{
    TdmTaxreturn saved;
    auto &client = TClientEncryptDecrypt::instance();
    QVERIFY(client.LoadDataSetFromFile(estateFile, saved.qEstate));
    QVERIFY(client.LoadDataSetFromFile(DeclarationPaths::of(estateFile).ownerFile, saved.qOwnerInfo));
    saved.qEstate.first();
    QCOMPARE(saved.qOwnerInfo.recordCount(), 1);
    const CompletenessResult result = CompletenessCheck::procControl(saved.qEstate, saved.qOwnerInfo);
    QVERIFY2(result.complete(), qPrintable(result.lines.join(u'\n')));
}

QString tst_UserJourney::sendUnsigned()
{
    click(u"lbTranferUnSign"_s);
    [&] { QVERIFY(get<QWidget>(u"grp_SendOk"_s)->isVisible()); }();
    click(u"Btn_TransferOk"_s);
    const QList<QJsonObject> stored = m_sandbox->declarations();
    [&] {
        QVERIFY2(!get<QWidget>(u"Pn_ControlFields"_s)->isVisible(),
            qPrintable(get<QPlainTextEdit>(u"Mo_NullField"_s)->toPlainText()));
        QCOMPARE(m_prompter->texts().size(), 1);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(m_prompter->texts()[0],
            TransferTexts::sentMessage(
                stored.value(0).value(u"traceCode"_s).toString(), m_prompter->texts()[0].section(u' ', -1)));
    }();
    return stored.value(0).value(u"traceCode"_s).toString();
}

void tst_UserJourney::reopen()
{
    QString shownTax;
    OnEntryForm form([&](TfrmEstate &estate) {
        FormUser f(estate);
        f.page(u"Page6"_s);
        shownTax = digitsOnly(f.text(u"edt_ITax1"_s));
    });
    click(u"lbEntry"_s);
    QVERIFY(form.came());
    QVERIFY(form.closed());
    QCOMPARE(shownTax, m_shownTax);
    QVERIFY2(m_prompter->messages.isEmpty(), qPrintable(m_prompter->texts().join(u" | "_s)));
    QCOMPARE(get<QTableWidget>(u"StrGridShow"_s)->currentRow(), 1);
}

void tst_UserJourney::reopenSent(const QString &estateFile, const QString &trace)
{
    QVERIFY(get<TCommandLabel>(u"lbEntry"_s)->isEnabled());
    bool sent = false;
    QString shownTax;
    OnEntryForm form([&](TfrmEstate &estate) {
        sent = estate.isSent();
        FormUser f(estate);
        f.page(u"Page6"_s);
        shownTax = digitsOnly(f.text(u"edt_ITax1"_s));
    });
    m_prompter->messages.clear();
    click(u"lbEntry"_s);
    QVERIFY(form.came());
    QVERIFY(sent);
    QCOMPARE(shownTax, m_shownTax);
    QVERIFY2(m_prompter->messages.isEmpty(), qPrintable(m_prompter->texts().join(u" | "_s)));
    TdmTaxreturn after;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(estateFile, after.qEstate));
    after.qEstate.first();
    QCOMPARE(after.qEstate.asString(u"TraceCode"), trace);
    QCOMPARE(digitsOnly(after.qEstate.asString(u"ITaxS")), m_shownTax);
}

QString tst_UserJourney::printToPdf()
{
    const QString pdf = m_env->path(u"declaration.pdf"_s);
    bool saved = false;
    QString error;
    const auto connection
        = connect(frmPrintKelvora, &TfrmPrintKelvora::previewOpening, this, [&](TPrintPreviewDialog *preview) {
              saved = preview->saveAsPdf(pdf, &error);
              QTimer::singleShot(0, preview, &QDialog::reject);
          });
    click(u"lbPrint"_s);
    disconnect(connection);
    [&] { QVERIFY2(saved, qPrintable(error)); }();
    return saved ? pdf : QString();
}

void tst_UserJourney::newDeclarationToPrint_data()
{
    QTest::addColumn<Property>("property");
    QTest::newRow("first-hand flat") << Property {false, u"1346718915"_s, u"کاظمي"_s, u"1284567893"_s, u"13970101"_s,
        u"12"_s, u"200"_s, u"تهران خيابان انقلاب پلاک 5"_s, u"100000000"_s, u"24000000"_s, u"120000000"_s, {},
        u"144000000"_s};
    QTest::newRow("second-hand flat") << Property {true, u"1346918913"_s, u"نوري"_s, u"0041234561"_s, u"13970301"_s,
        u"9"_s, u"90"_s, u"تهران خيابان ولي عصر پلاک 9"_s, u"0"_s, u"0"_s, u"90000000"_s, u"60000000"_s, u"90000000"_s};
}

void tst_UserJourney::newDeclarationToPrint()
{
    QFETCH(Property, property);
    const Property &p = property;

    // (1) and (2): the new declaration, filled in the entry form and closed.
    createDeclaration([&](FormUser &f) {
        fillPage1(f);
        answerSectionA(f, p);
        addProperty(f, p);
        typeAmounts(f, p);
        namePreparer(f);
        m_shownTax = digitsOnly(f.text(u"edt_ITax1"_s));
    });
    if (QTest::currentTestFailed())
        return;
    // Choosing the share type before the share is typed is no wrong share: nothing to say.
    QCOMPARE(m_prompter->texts(), QStringList {});
    m_prompter->messages.clear();
    const QString estateFile = frmMain->currentDeclaration().estateFile;

    // (3) Listed, selected, and complete.
    auto *grid = get<QTableWidget>(u"StrGridShow"_s);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(cell(1, 1), u"علي رضايي"_s);
    QCOMPARE(cell(1, 2), kUser);
    checkComplete(estateFile);
    if (QTest::currentTestFailed())
        return;
    // Opened again and closed without a change, it stays complete and keeps its amounts.
    reopen();
    checkComplete(estateFile);
    if (QTest::currentTestFailed())
        return;

    // (4) Sent unsigned; the service holds what was typed and what the form worked out.
    const QString trace = sendUnsigned();
    QVERIFY(!trace.isEmpty());
    QCOMPARE(cell(1, 4), TransferTexts::GridSent.toString());
    QCOMPARE(cell(1, 5), trace);
    const QJsonObject stored = m_sandbox->declarations().value(0);
    QCOMPARE(stored.value(u"declarationType"_s).toInt(), 25);
    const QJsonObject record = stored.value(u"declaration"_s).toObject();
    const QJsonArray rows = stored.value(u"rows"_s).toArray();
    QCOMPARE(rows.size(), 1);
    const QJsonObject row = rows.first().toObject();
    // What was typed and chosen on the first pages, and the registration it started from.
    const std::pair<const char16_t *, QString> typed[] = {
        {u"NationalCode", kUser},
        {u"TaxPayerFatherName", u"حسن"_s},
        {u"MaleOrFemaleFlag", u"1"_s},
        {u"TaxPayerBirthPlace", u"تهران"_s},
        {u"TaxPayerSerial", u"123456"_s},
        {u"WorkPlaceCity1", u"تهران"_s},
        {u"TaxPayerPreTel", u"021"_s},
        {u"TaxPayerTel", u"88776655"_s},
        {u"TaxPayerCellPhone", u"09121234567"_s},
        {u"QJustIncomeFlag", u"0"_s},
        {u"QHelpM172", u"0"_s},
        {u"TaxReturnRentType", p.secondHand ? u"1"_s : u"0"_s},
        {u"AgentLastName", u"رضايي"_s},
    };
    for (const auto &[field, value] : typed)
        QCOMPARE(record.value(QString::fromUtf16(field)).toString(), value);
    QCOMPARE(row.value(u"OwnerPostNumber"_s).toString(), p.postalCode);
    QCOMPARE(row.value(u"OwnerNationalCode"_s).toString(), p.tenantCode);
    QCOMPARE(digitsOnly(row.value(u"IMortgagePrice"_s).toString()), p.deposit);
    QCOMPARE(digitsOnly(row.value(u"IIncomeOfMortgage"_s).toString()), p.depositIncome);
    QCOMPARE(digitsOnly(row.value(u"IRentPriceInPeriod"_s).toString()), p.rent);
    QCOMPARE(digitsOnly(row.value(u"IRentPriceSum"_s).toString()), p.rentTotal);
    QCOMPARE(row.value(u"OwnerAddress"_s).toString(), p.address);
    QCOMPARE(row.value(u"IRentType"_s).toString(), p.secondHand ? u"1"_s : u"0"_s);
    if (p.secondHand) {
        QCOMPARE(digitsOnly(row.value(u"IPaymentsForLeasedM53"_s).toString()), p.rentPaid);
        QCOMPARE(digitsOnly(row.value(u"IRentMinusPayment"_s).toString()),
            QString::number(p.rentTotal.toLongLong() - p.rentPaid.toLongLong()));
    }
    QVERIFY(!m_shownTax.isEmpty() && m_shownTax != u"0"_s);
    QCOMPARE(digitsOnly(row.value(u"ITax"_s).toString()), m_shownTax);
    QCOMPARE(digitsOnly(record.value(u"ITaxS"_s).toString()), m_shownTax);

    // Reopened after sending, the form shows the declaration and changes nothing in it.
    reopenSent(estateFile, trace);
    if (QTest::currentTestFailed())
        return;

    // (5) Printed: the report carries the trace code.
    const QString pdf = printToPdf();
    QVERIFY(!pdf.isEmpty());
    const PdfProbe probe(pdf);
    QString text;
    for (int page = 1; page <= probe.pageCount(); ++page)
        text += probe.pageText(page) + u' ';
    QVERIFY2(text.contains(trace), qPrintable(text.left(400)));
    QVERIFY(text.contains(p.tenantLastName));
    QVERIFY(text.contains(FormatAmount(p.rentTotal.toLongLong()))); // printed grouped, as every amount
}

QTEST_MAIN(tst_UserJourney)
#include "tst_UserJourney.moc"
