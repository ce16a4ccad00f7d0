// The amount edits and the computations behind them: table 3 runs through the table-3 chain,
// the amounts of tables 1 and 4 and section B through the declaration's exemption rules. The
// edits only show what the rules wrote and hand every change to them.
#include "entry/ui/TfrmEstate.h"

#include "common/AmountText.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/Table3Chain.h"
#include "entry/ui/TDataBinder.h"

#include "entry/ui/HelpPaymentsPage.h"
#include "ui_EstatePage2.h"
#include "ui_EstatePage4.h"
#include "ui_EstatePage6.h"
#include "ui_TfrmEstate.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

QLineEdit *TfrmEstate::lineEdit(Table3Line line) const
{
    return m_table3Edits[size_t(table3Index(line))];
}

void TfrmEstate::connectTable3()
{
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3Line line = table3LineAt(i);
        QLineEdit *e = findChild<QLineEdit *>(table3LineInfo(line).editName.toString());
        m_table3Edits[size_t(i)] = e;
        connect(e, &QLineEdit::textChanged, this, [this, line] { onTable3Edited(line); });
        watchExits({e});
    }
    // The normal background of the shares' declaration totals; the share checks turn it red.
    for (QLineEdit *e : shareTotalEdits())
        setEditColor(e, QColor(QRgb(ShareTotalColorRgb)));
    for (QLineEdit *e : boundAmountEdits())
        connect(e, &QLineEdit::textChanged, this, [this, e] { SeparatorNumber(e); });
    const QList<QLineEdit *> percents = percentEdits();
    for (int r = 0; r < percents.size(); ++r)
        connect(percents[r], &QLineEdit::textChanged, this, [this, e = percents[r]] { CheckNumberPointEnter(e); });

    connectRowChoices();
    connectSectionA();
}

// ---- Table 3 -------------------------------------------------------------------------------

void TfrmEstate::onTable3Edited(Table3Line line)
{
    // Before the form has started opening nothing is computed.
    if (m_showingComputed || !m_opening)
        return;
    QLineEdit *edit = lineEdit(line);
    applyChainUpdate(chainOnShownRow().setInput(line, edit->text()), edit);
}

Table3Chain &TfrmEstate::chainOnShownRow()
{
    // The lines follow the rent type the row's combo holds now, chosen or not yet saved, and a
    // row the chain saves takes the choices the screen shows.
    m_chain->setRentType(p6->cmb_NoeEjare1->currentIndex());
    m_chain->setShownRow(shownRowValues());
    return *m_chain;
}

void TfrmEstate::applyChainUpdate(const Table3Chain::Update &u, QLineEdit *edited)
{
    {
        const QScopedValueRollback showing(m_showingComputed, true);
        for (int i = 0; i < Table3LineCount; ++i) {
            QLineEdit *e = m_table3Edits[size_t(i)];
            const QString &t = m_chain->text(table3LineAt(i));
            if (e->text() != t)
                e->setText(t);
        }
    }
    if (edited && u.cursor >= 0)
        edited->setCursorPosition(std::min(u.cursor, int(edited->text().size())));
    showExplanations();
    if (u.rowNumberShown)
        p6->edt_RowNumber2->setText(QString::number(m_chain->rowNumber()));
    if (u.relicChecked) {
        QLineEdit *relic = p6->edt_IExemptionNationalRelic1;
        p6->Grp_ErpTblShoraka42Col4->setVisible(RelicExemptionError);
        // A closed edit keeps the colour that says it does not apply.
        if (relic->isEnabled() || RelicExemptionError)
            setEditColor(relic, RelicExemptionError ? ErrorColor : QColor(Qt::white));
        if (RelicExemptionError && relic->isEnabled())
            relic->setFocus(Qt::OtherFocusReason);
    }
    if (u.rowRulesDue)
        applyRowRulesAgain();
}

// Line l emptied: the row's rent-type rules apply again, as choosing its rent type does; while
// they are being applied, once they are complete.
void TfrmEstate::applyRowRulesAgain()
{
    if (m_rowRules->applying()) {
        m_rowRules->applyAgainLater();
        return;
    }
    m_session.refreshRowChoices(
        RowChoiceField::Contract | RowChoiceField::Use | RowChoiceField::Area | RowChoiceField::City);
    procGhardadEjareTypeControl();
    ProcSaveOwnerInfo();
    MoafiatM53Calculate();
    DiablePostDouble();
}

void TfrmEstate::loadTable3Amounts()
{
    applyChainUpdate(chainOnShownRow().showRow());
    // The row's questions decide whether its incomes (and so its rate discount) can be
    // entered; a duplicate row has them locked and a sent declaration is not written.
    const TClientDataSet &o = m_dm.qOwnerInfo;
    if (isSent() || !o.active() || o.isEmpty() || o.asBoolean(u"FlagPostNumber"))
        return;
    Controlcmb_q7();
    Controlcmb_q8();
}

void TfrmEstate::edt_IRentPriceSum1Change()
{
    // Every line of the row follows the choice: showing a row computes nothing, so a row whose
    // stored lines were never run through the chain is completed here, by the user's choice.
    applyChainUpdate(chainOnShownRow().recomputeRow());
}

void TfrmEstate::SumRemainingByRentType()
{
    applyChainUpdate(chainOnShownRow().SumRemainingByRentType());
}

void TfrmEstate::MoafiatM53Calculate()
{
    if (isSent())
        return;
    // The allocation works on the working copy: the row's choice just made (priority, use,
    // area) goes there first, or the rows would be shared out by the row as it was before.
    saveOwnerRowInMemory();
    applyChainUpdate(chainOnShownRow().MoafiatM53Calculate());
}

void TfrmEstate::Controlcmb_q7()
{
    rowQuestionsChanged(true);
}

void TfrmEstate::Controlcmb_q8()
{
    rowQuestionsChanged(false);
}

void TfrmEstate::rowQuestionsChanged(bool lastYearChanged)
{
    const int q7 = p6->cmb_q7->currentIndex(), q8 = p6->cmb_q8->currentIndex();
    const bool recompute = (lastYearChanged ? q7 : q8) == 1;
    applyChainUpdate(chainOnShownRow().Controlcmb(q7, q8, recompute));
    showRowQuestionState();
}

void TfrmEstate::showRowQuestionState()
{
    // The two incomes are asked only when both answers are yes.
    const bool open = p6->cmb_q7->currentIndex() == 1 && p6->cmb_q8->currentIndex() == 1;
    for (QLineEdit *e : {p6->edt_LastYearIncome, p6->edt_CurrentYearIncome}) {
        e->setReadOnly(!open);
        setEditColor(e, open ? QColor(Qt::white) : InactiveColor);
    }
}

// ---- Tables 1 and 4, section B -------------------------------------------------------------

void TfrmEstate::applyEstateChanges()
{
    // The binder has shown every field the rules wrote; what remains is the state of the
    // edits that depend on them.
    m_binder->refresh(&m_dm.qEstate);
    showExplanations();
}

void TfrmEstate::SeparatorNumber(QLineEdit *edit)
{
    if (m_showingComputed || !m_opening)
        return;
    const QString field = m_binder->fieldOf(edit);
    if (field.isEmpty())
        return;
    m_chain->estate().setAmount(field, edit->text());
    applyEstateChanges();
    edit->setCursorPosition(int(edit->text().size()));
}

void TfrmEstate::CheckNumberPointEnter(QLineEdit *edit)
{
    if (m_showingComputed || !m_opening)
        return;
    const int row = int(percentEdits().indexOf(edit)) + 1;
    if (row <= 0)
        return;
    m_chain->estate().setHelpPercent(row, edit->text());
    applyEstateChanges();
}

void TfrmEstate::EdtSeparatorNumber(QLineEdit *edit)
{
    // Table-3 edits are formatted by the chain as part of their change.
    Q_UNUSED(edit);
}

void TfrmEstate::DBEditUnSPSender(QLineEdit *edit)
{
    const int percentRow = int(percentEdits().indexOf(edit)) + 1;
    bool percentOk = true;
    if (percentRow > 0)
        percentOk = m_chain->estate().leaveHelpPercent(percentRow);
    const QString field = m_binder->fieldOf(edit);
    if (!field.isEmpty())
        m_chain->estate().leaveAmount(field);
    applyEstateChanges();
    if (!percentOk) {
        MessageDlgRtl(u"لطفا درصد سهم را صحيح وارد نماييد!"_s, u"خطا"_s, mtWarning, mbOK);
        focusLater(edit);
    }
}

void TfrmEstate::DBEditUnSPSenderRenet(QLineEdit *edit)
{
    if (edit->text().trimmed() == u"-"_s)
        edit->clear();
    // The row, its working copy and the header as the keystrokes left them.
    ProcSaveOwnerInfo();
    ProcSave();
    m_chain->clearWorkingCopyDirty();
}

// ---- Section A -----------------------------------------------------------------------------

void TfrmEstate::connectSectionA()
{
    const auto onClick = [this](QRadioButton *b, void (TfrmEstate::*handler)()) {
        connect(b, &QRadioButton::clicked, this, [this, handler] {
            if (m_opened && !isSent())
                (this->*handler)();
        });
    };
    onClick(p2->chYes1, &TfrmEstate::chYes1Click);
    onClick(p2->chNo1, &TfrmEstate::chNo1Click);
    onClick(p2->chYes2, &TfrmEstate::chYes2Click);
    onClick(p2->chNo2, &TfrmEstate::chNo2Click);
    onClick(p2->chYes3, &TfrmEstate::chYes3Click);
    onClick(p2->chNo3, &TfrmEstate::chNo3Click);
    onClick(p2->chYes5, &TfrmEstate::chYes5Click);
    onClick(p2->chNo5, &TfrmEstate::chNo5Click);
    for (auto [button, type] :
        {std::pair {p2->chQEjare1, 1}, std::pair {p2->chQEjare2, 2}, std::pair {p2->chQEjare3, 3}})
        connect(button, &QRadioButton::clicked, this, [this, type] { DeclarationRentType = qint16(type); });
    connect(p6->cmb_q7, &QComboBox::activated, this, [this] {
        if (m_opened && !isSent()) {
            Controlcmb_q7();
            ProcSaveOwnerInfo();
        }
    });
    connect(p6->cmb_q8, &QComboBox::activated, this, [this] {
        if (m_opened && !isSent()) {
            Controlcmb_q8();
            ProcSaveOwnerInfo();
        }
    });
}

static const char16_t kOnlyIncomeMessage[]
    = u"با توجه به اينکه پاسخ سوال 1 بلي مي باشد، امکان انتخاب گزينه خير در سوال 3 براي شما وجود ندارد. لذا در صورت "
      u"تمايل به انتخاب گزينه خير در سوال 3، نسبت به اصلاح پاسخ شماره 1 اقدام نماييد!";

void TfrmEstate::setTable1Rows34(bool open)
{
    QLineEdit *row3 = p4->edt_Exempt3, *row4 = p4->edt_Exempt4;
    if (!open) {
        for (QLineEdit *e : {row3, row4}) {
            e->clear();
            e->setEnabled(false);
            setEditColor(e, InactiveColor);
        }
        return;
    }
    for (QLineEdit *e : {row3, row4}) {
        e->setEnabled(true);
        setEditColor(e, Qt::white);
    }
    TClientDataSet &e = m_dm.qEstate;
    if (row3->text().isEmpty() && e.asString(u"Exempt_EWageM84_M57").isEmpty()) {
        m_chain->estate().setAmount(u"Exempt_EWageM84_M57", FormatAmount(216000000.0L));
        applyEstateChanges();
        MessageDlgRtl(
            u"مبلغ معافيت مربوط به رديف 3 (موضوع صدر ماده 57) در جدول شماره 1:معافيتها، تغيير يافته است. لطفا اين مبلغ را بازبيني نماييد."_s,
            u"خطا"_s, mtWarning, mbOK);
        showPage(ui->Page4);
        if (row3->isEnabled())
            row3->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmEstate::chYes1Click()
{
    OnlyIncomeAnswer = 1;
    if (OtherIncomeAnswer == 0) {
        MessageDlgRtl(QString::fromUtf16(kOnlyIncomeMessage), u"خطا"_s, mtWarning, mbOK);
        OnlyIncomeAnswer = 0;
        checkRadio(p2->chNo1, true);
        checkRadio(p2->chYes1, false);
    }
}

void TfrmEstate::chNo1Click()
{
    OnlyIncomeAnswer = 0;
}

void TfrmEstate::chYes2Click()
{
    MinorChildAnswer = 1;
    setTable1Rows34(false);
}

void TfrmEstate::chNo2Click()
{
    MinorChildAnswer = 0;
    setTable1Rows34(OtherIncomeAnswer == 1);
}

void TfrmEstate::chYes3Click()
{
    OtherIncomeAnswer = 1;
    setTable1Rows34(MinorChildAnswer == 0);
}

void TfrmEstate::chNo3Click()
{
    OtherIncomeAnswer = 0;
    setTable1Rows34(false);
    if (OnlyIncomeAnswer == 1) {
        MessageDlgRtl(QString::fromUtf16(kOnlyIncomeMessage), u"خطا"_s, mtWarning, mbOK);
        checkRadio(p2->chYes3, true);
        checkRadio(p2->chNo3, false);
        chYes3Click();
    }
}

void TfrmEstate::chYes5Click()
{
    HelpPaymentsAnswer = 1;
    m_help->setTableOpen(true);
}

void TfrmEstate::chNo5Click()
{
    if (HelpPaymentsAnswer != 1) {
        HelpPaymentsAnswer = 0;
        m_help->setTableOpen(false);
        return;
    }
    const int answer = MessageDlgRtl(
        u"در صورت تغيير جواب سوال مربوط به کمک هاي پرداختي، محتواي جدول مربوطه پاک مي شود. آيا از صحت اين عمليات اطمينان داريد؟"_s,
        u"توجه"_s, mtWarning, mbYes | mbNo);
    if (answer == mrYes) {
        HelpPaymentsAnswer = 0;
        m_help->setTableOpen(false);
        m_chain->estate().EmptyControlHelpM172();
        applyEstateChanges();
        m_help->clearChoices();
    } else {
        checkRadio(p2->chYes5, true);
        checkRadio(p2->chNo5, false);
        HelpPaymentsAnswer = 1;
        m_help->setTableOpen(true);
    }
}
