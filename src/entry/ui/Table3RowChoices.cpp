// Table 3's side of the property row: its choice boxes (rent type, manner of receiving rent,
// the two rate-discount questions, the heritage answer), shown from the row and stored with it
// by the property-rows page, and what table 2 says of the row it shows.
#include "entry/ui/Table3Page.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/ui/DuplicateRowControls.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/RowRentRules.h"

#include "ui_Table3Page.h"

#include <QSignalBlocker>

using namespace Qt::StringLiterals;

bool Table3Page::takesChoices() const
{
    return m_opened && !m_session.isSent();
}

void Table3Page::connectChoices()
{
    // activated: the user's choice; choices made by code run their handler explicitly.
    connect(m_ui->cmb_NoeEjare1, &QComboBox::activated, this, [this] {
        if (takesChoices())
            cmb_NoeEjare1Change();
    });
    connect(m_rules, &RowRentRules::rentTypeChanged, this, &Table3Page::cmb_NoeEjare1Change);
    connect(m_ui->cmb_GetRenetType, &QComboBox::activated, this, [this] {
        if (takesChoices())
            cmb_GetRenetTypeChange();
    });
    connect(m_ui->cmb_QRelic, &QComboBox::activated, this, [this] {
        if (takesChoices())
            cmb_QRelicChange();
    });
    connect(m_ui->cmb_q7, &QComboBox::activated, this, [this] {
        if (takesChoices()) {
            Controlcmb_q7();
            Q_EMIT rowSaveDue();
        }
    });
    connect(m_ui->cmb_q8, &QComboBox::activated, this, [this] {
        if (takesChoices()) {
            Controlcmb_q8();
            Q_EMIT rowSaveDue();
        }
    });
    // Clicking a grid row makes it the current row.
    connect(m_ui->grdOwnerIdn2, &QTableView::clicked, this, [this](const QModelIndex &index) {
        m_session.dm().qOwnerInfo.setRecNo(index.row() + 1);
        grdOwnerIdn2CellClick();
    });
}

QList<RowChoiceBox> Table3Page::rowChoiceBoxes() const
{
    const Ui::Table3Page &p = *m_ui;
    return {
        {p.cmb_NoeEjare1, u"IRentType", u"IRentTypeDes", 3},
        {p.cmb_GetRenetType, u"IPeriodOfPayRent", u"IPeriodOfPayRentDes", 4},
        {p.cmb_q7, u"QLastYearIncome", u"QLastYearIncomeDesc", -1, true},
        {p.cmb_q8, u"QCurrentYearIncome", u"QCurrentYearIncomeDesc", -1, true},
        {p.cmb_QRelic, u"FieldTempInt3", u"IMortgagePriceTemp", -1, true},
    };
}

void Table3Page::loadRowChoices()
{
    // An unanswered question shows no answer: a combo left on another row's answer would be
    // saved into this row.
    const TClientDataSet &o = m_session.dm().qOwnerInfo;
    for (const RowChoiceBox &c : rowChoiceBoxes())
        selectRowCode(c.combo, o.value(QStringView(c.codeField)), c.none);
}

void Table3Page::cmb_NoeEjare1Change()
{
    m_session.row().rentType = qint16(m_ui->cmb_NoeEjare1->currentIndex());
    applyRowRules();
}

void Table3Page::Controlcmb_q7()
{
    rowQuestionsChanged(true);
}

void Table3Page::Controlcmb_q8()
{
    rowQuestionsChanged(false);
}

void Table3Page::rowQuestionsChanged(bool lastYearChanged)
{
    const int q7 = m_ui->cmb_q7->currentIndex(), q8 = m_ui->cmb_q8->currentIndex();
    const bool recompute = (lastYearChanged ? q7 : q8) == 1;
    applyChainUpdate(chainOnShownRow().Controlcmb(q7, q8, recompute));
    showRowQuestionState();
}

void Table3Page::showRowQuestionState()
{
    // The two incomes are asked only when both answers are yes.
    const bool open = m_ui->cmb_q7->currentIndex() == 1 && m_ui->cmb_q8->currentIndex() == 1;
    for (QLineEdit *e : {m_ui->edt_LastYearIncome, m_ui->edt_CurrentYearIncome}) {
        e->setReadOnly(!open);
        setEditColor(e, open ? QColor(Qt::white) : InactiveColor);
    }
}

void Table3Page::cmb_GetRenetTypeChange()
{
    m_ui->Grp_helpRenet->hide();
    Q_EMIT rowSaveDue();
}

void Table3Page::cmb_QRelicChange()
{
    EntryRowChoices &row = m_session.row();
    if (m_ui->cmb_QRelic->currentIndex() >= 0)
        row.relicAnswer = qint16(m_ui->cmb_QRelic->currentIndex());
    m_duplicate->showRelicLine();
    Q_EMIT rowSaveDue();
}

// ---- What table 2 says of the row ------------------------------------------------------------

void Table3Page::rowShown(bool duplicate)
{
    m_rules->procGhardadEjareTypeControlWithoutEmptyText();
    if (duplicate && !m_session.isSent())
        m_duplicate->lock();
}

void Table3Page::newRowStarted()
{
    const Ui::Table3Page &p = *m_ui;
    for (QComboBox *c : {p.cmb_GetRenetType, p.cmb_QRelic, p.cmb_q7, p.cmb_q8}) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
    }
    m_rules->setEjareCombo_IRentType(m_session.declarationRentType());
    p.edt_IPeriod->clear();
    // The new row's amounts are empty: showing it empties table 3 (increase percent "0").
    loadTable3Amounts();
}

void Table3Page::showRowNumber(const QString &number)
{
    m_ui->edt_RowNumber2->setText(number);
}

void Table3Page::postalCodeApplied(bool duplicate)
{
    if (duplicate) {
        DiablePostDouble();
    } else {
        m_duplicate->unlock();
        m_rules->procGhardadEjareTypeControlWithoutEmptyText();
    }
}

void Table3Page::setOver3UnitLineOpen(bool open)
{
    QLineEdit *over3 = m_ui->edt_IRentExemptionOver3Unit_1;
    if (!open)
        over3->clear();
    over3->setEnabled(open);
    setEditColor(over3, open ? QColor(Qt::white) : InactiveColor);
}

// ---- A duplicate postal-code row ---------------------------------------------------------------

void Table3Page::ProcEmptyDoublecodePosti()
{
    // Every amount after the deposit is emptied (the increase percent shows "0"), through the
    // chain, which stores the emptied lines and their totals.
    applyChainUpdate(chainOnShownRow().emptyDuplicateRowAmounts());
}

void Table3Page::DiablePostDouble()
{
    if (!m_session.dm().qOwnerInfo.active() || !m_session.dm().qOwnerInfo.asBoolean(u"FlagPostNumber"))
        return;
    ProcEmptyDoublecodePosti();
    m_duplicate->lock();
}
