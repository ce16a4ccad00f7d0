#include "entry/ui/Table3Page.h"

#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/EntryInputRules.h"
#include "entry/EntrySession.h"
#include "entry/ExemptionRules.h"
#include "entry/ui/AmountEdits.h"
#include "entry/ui/DuplicateRowControls.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/RowRentRules.h"
#include "entry/ui/RowShareChecks.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TEntryInputFilter.h"

#include "ui_Table3Page.h"

#include <QApplication>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// The declaration totals beside the lines.
const char16_t *const totals[] = {u"IMortgagePriceS", u"IIncomeOfMortgageS", u"IRentPriceInPeriodS",
    u"IRentFurniturePriceS", u"IPaidCostByRenterS", u"IRentPriceSumS", u"IPaymentsForLeasedM53_S",
    u"IRentMinusPaymentS", u"ILeasedLandT7M53_S", u"IRentExemption150m_S", u"IRentExemption300m_S",
    u"IRentExemptionOver3Unit_S", u"IDiscountSumS", u"IIncomeRentNpureS", u"IPaidRentM55_S", u"IPureIncomeS",
    u"ICostReceiptRentM53_S", u"IConstructionByRenterT5M53_S", u"Exempt_M137S", u"Exempt_HelpsS",
    u"Exempt_EWageM84_M57S", u"Exempt_ETC_T2M57S", u"Exempt_DamageInExeM165S", u"Exempt_TashilatS", u"Exempt_ETCS",
    u"IExemptionS", u"ITaxableIncomeS", u"ITaxS", u"IDiscountInTaxM131_S", u"IExemptionNationalRelicS", u"IPayableTaxS",
    u"IPaidTaxS", u"IRemainingPayableTaxS"};

} // namespace

Table3Page::Table3Page(EntrySession &session, const EntryPageTools &tools, AmountEdits &amounts, QWidget *page)
    : QObject(page)
    , m_session(session)
    , m_tools(tools)
    , m_amounts(amounts)
    , m_page(page)
    , m_ui(std::make_unique<Ui::Table3Page>())
{
    m_ui->setupUi(page);
    m_rules = new RowRentRules(session, *m_ui, tools.exits, this);
    m_duplicate = std::make_unique<DuplicateRowControls>(session, *m_ui);
    m_shares = std::make_unique<RowShareChecks>(session, *m_ui, tools.exits);
    connect(m_rules, &RowRentRules::rentSumDue, this, &Table3Page::edt_IRentPriceSum1Change);
    connect(m_rules, &RowRentRules::areaExemptionsDue, this, &Table3Page::MoafiatM53Calculate);
    connect(m_rules, &RowRentRules::renetChanged, this, &Table3Page::cmb_GetRenetTypeChange);
    connect(m_rules, &RowRentRules::rowSaveDue, this, &Table3Page::rowSaveDue);
    bindTotals(tools);
    connectLines();
    connectChoices();
}

Table3Page::~Table3Page() = default;

void Table3Page::bindTotals(const EntryPageTools &tools)
{
    TClientDataSet *e = &m_session.dm().qEstate;
    for (const char16_t *f : totals) {
        const QString field = QString::fromUtf16(f);
        tools.binder.bind(m_page->findChild<QLineEdit *>(u"edt_"_s + field), e, field);
    }
    tools.binder.bind(m_ui->edt_LastYearIncomeS, e, u"LastYearIncome"_s);
    tools.binder.bind(m_ui->edt_CurrentYearIncomeS, e, u"CurrentYearIncome"_s);
    tools.binder.bind(m_ui->edt_InCreasePercentS, e, u"InCreasePercent"_s);
    // The row's contract months.
    tools.binder.bind(m_ui->edt_IPeriod, &m_session.dm().qOwnerInfo, u"IPeriod"_s);

    tools.input.install({m_ui->edt_IPeriod, m_ui->edt_RowNumber2}, KeyRule::Number);
    // Amounts take a minus too: typed at the end it turns the amount negative (and back).
    for (QLineEdit *line : table3AmountEdits())
        tools.input.install(line, KeyRule::Amount);
}

void Table3Page::connectLines()
{
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3Line line = table3LineAt(i);
        QLineEdit *e = m_page->findChild<QLineEdit *>(table3LineInfo(line).editName.toString());
        m_table3Edits[size_t(i)] = e;
        connect(e, &QLineEdit::textChanged, this, [this, line] { onTable3Edited(line); });
        m_tools.exits.watch(e, [this, e] { lineExit(e); });
    }
    m_tools.exits.watch(m_ui->edt_IPeriod, [this] { periodMonthsExit(); });
}

QLineEdit *Table3Page::table3Edit(RowEdit line) const
{
    return m_rules->table3Edit(line);
}

QLineEdit *Table3Page::lineEdit(Table3Line line) const
{
    return m_table3Edits[size_t(table3Index(line))];
}

QList<QLineEdit *> Table3Page::table3AmountEdits() const
{
    QList<QLineEdit *> edits;
    for (QLineEdit *e : m_ui->pnl_Table3Lines->findChildren<QLineEdit *>()) {
        // The row's own lines; the declaration totals beside them are bound and read-only.
        if (!m_tools.binder.fieldOf(e).isEmpty() || e == m_ui->edt_InCreasePercent)
            continue;
        edits << e;
    }
    return edits;
}

// ---- Page entry, lines, chain ------------------------------------------------------------------

void Table3Page::prepareOpening()
{
    m_ui->Grp_helpRenet->hide();
    m_ui->edt_IExemptionNationalRelic1->setEnabled(false);
    setEditColor(m_ui->edt_IExemptionNationalRelic1, InactiveColor);
    m_ui->scroll_Page6->verticalScrollBar()->setValue(0);
}

void Table3Page::showRelicError()
{
    QLineEdit *relic = m_ui->edt_IExemptionNationalRelic1;
    setEditColor(relic, ErrorColor);
    if (relic->isEnabled())
        relic->setFocus(Qt::OtherFocusReason);
}

void Table3Page::Page6Show()
{
    // The current row may have been chosen in table 2, which shows neither its amounts in
    // table 3 nor all of its state: the amounts computed below are stored into this row, and
    // the control state empties what does not apply, so both must start from this row and not
    // from the row seen in table 3 before.
    if (!m_session.dm().qOwnerInfo.isEmpty()) {
        m_session.loadRowChoices();
        loadTable3Amounts();
    }
    m_rules->procGhardadEjareTypeControl();
    m_session.files().reloadWorkingCopy();
    Q_EMIT rowSaveDue();
    Q_EMIT headerSaveDue();
    DiablePostDouble();
}

void Table3Page::onTable3Edited(Table3Line line)
{
    // Before the form has started opening nothing is computed.
    if (m_showingComputed || !m_opening)
        return;
    QLineEdit *edit = lineEdit(line);
    applyChainUpdate(chainOnShownRow().setInput(line, edit->text()), edit);
}

Table3Chain &Table3Page::chainOnShownRow()
{
    // The lines follow the rent type the row's combo holds now, chosen or not yet saved, and a
    // row the chain saves takes the choices the screen shows.
    Table3Chain &chain = m_session.chain();
    chain.setRentType(m_ui->cmb_NoeEjare1->currentIndex());
    if (m_shownRow)
        chain.setShownRow(m_shownRow());
    return chain;
}

void Table3Page::applyChainUpdate(const Table3Chain::Update &u, QLineEdit *edited)
{
    const Table3Chain &chain = m_session.chain();
    {
        const QScopedValueRollback showing(m_showingComputed, true);
        for (int i = 0; i < Table3LineCount; ++i) {
            QLineEdit *e = m_table3Edits[size_t(i)];
            const QString &t = chain.text(table3LineAt(i));
            if (e->text() != t)
                e->setText(t);
        }
    }
    if (edited && u.cursor >= 0)
        edited->setCursorPosition(std::min(u.cursor, int(edited->text().size())));
    Q_EMIT computed();
    if (u.rowNumberShown)
        m_ui->edt_RowNumber2->setText(QString::number(chain.rowNumber()));
    if (u.relicChecked) {
        const bool relicError = m_session.computation().RelicExemptionError;
        QLineEdit *relic = m_ui->edt_IExemptionNationalRelic1;
        m_ui->Grp_ErpTblShoraka42Col4->setVisible(relicError);
        // A closed edit keeps the colour that says it does not apply.
        if (relic->isEnabled() || relicError)
            setEditColor(relic, relicError ? ErrorColor : QColor(Qt::white));
        if (relicError && relic->isEnabled())
            relic->setFocus(Qt::OtherFocusReason);
    }
    if (u.rowRulesDue)
        applyRowRulesAgain();
}

// Line l emptied: the row's rent-type rules apply again, as choosing its rent type does; while
// they are being applied, once they are complete.
void Table3Page::applyRowRulesAgain()
{
    if (m_rules->applying()) {
        m_rules->applyAgainLater();
        return;
    }
    applyRowRules();
}

void Table3Page::applyRowRules()
{
    // The row's other choices as it stores them; its rent type is the one the session holds.
    m_session.refreshRowChoices(
        RowChoiceField::Contract | RowChoiceField::Use | RowChoiceField::Area | RowChoiceField::City);
    m_rules->procGhardadEjareTypeControl();
    Q_EMIT rowSaveDue();
    MoafiatM53Calculate();
    DiablePostDouble();
}

void Table3Page::loadTable3Amounts()
{
    applyChainUpdate(chainOnShownRow().showRow());
    // The row's questions decide whether its incomes (and so its rate discount) can be
    // entered; a duplicate row has them locked and a sent declaration is not written.
    const TClientDataSet &o = m_session.dm().qOwnerInfo;
    if (m_session.isSent() || !o.active() || o.isEmpty() || o.asBoolean(u"FlagPostNumber"))
        return;
    Controlcmb_q7();
    Controlcmb_q8();
}

void Table3Page::edt_IRentPriceSum1Change()
{
    // Every line of the row follows the choice: showing a row computes nothing, so a row whose
    // stored lines were never run through the chain is completed here, by the user's choice.
    applyChainUpdate(chainOnShownRow().recomputeRow());
}

void Table3Page::SumRemainingByRentType()
{
    applyChainUpdate(chainOnShownRow().SumRemainingByRentType());
}

void Table3Page::MoafiatM53Calculate()
{
    if (m_session.isSent())
        return;
    // The allocation works on the working copy: the row's choice just made (priority, use,
    // area) goes there first, or the rows would be shared out by the row as it was before.
    Q_EMIT rowToWorkingCopy();
    applyChainUpdate(chainOnShownRow().MoafiatM53Calculate());
}

void Table3Page::grdOwnerIdn2CellClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Q_EMIT rowShowDue();
    loadTable3Amounts();
    if (!m_session.isSent()) {
        if (m_session.dm().qOwnerInfo.asBoolean(u"FlagPostNumber")) {
            m_rules->procGhardadEjareTypeControlWithoutEmptyText();
            // Shown, not emptied: showing a row never changes what it stores.
            m_duplicate->lock();
        } else {
            m_duplicate->unlock();
            // The incomes stay closed unless both of the row's questions are yes.
            showRowQuestionState();
            m_rules->procGhardadEjareTypeControlWithoutEmptyText();
        }
    }
    Q_EMIT headerSaveDue();
    QApplication::restoreOverrideCursor();
}

// ---- Exits -------------------------------------------------------------------------------------

void Table3Page::lineExit(QLineEdit *edit)
{
    if (!table3AmountEdits().contains(edit))
        return;
    m_amounts.DBEditUnSPSenderRenet(edit);
    m_shares->edt_ExemptShareExit(edit);
}

void Table3Page::periodMonthsExit()
{
    QLineEdit *edit = m_ui->edt_IPeriod;
    if (EntryInputRules::periodMonthsRefused(edit->text())) {
        MessageDlgRtl(EntryInputRules::periodMonthsMessage(), u"خطا"_s, mtInformation, mbOK);
        edit->clear();
        m_tools.exits.focusLater(edit);
    }
}
