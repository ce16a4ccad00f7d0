// Section A and the amounts of the declaration record: the amounts of tables 1 and 4 and
// section B go through the declaration's exemption rules (AmountEdits); the edits only show
// what the rules wrote. Table 3 is Table3Page's.
#include "entry/ui/TfrmEstate.h"

#include "common/AmountText.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/Table3Chain.h"
#include "entry/ui/AmountEdits.h"
#include "entry/ui/TDataBinder.h"

#include "entry/ui/HelpPaymentsPage.h"
#include "ui_EstatePage2.h"
#include "ui_EstatePage4.h"
#include "ui_TfrmEstate.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

void TfrmEstate::connectAmounts()
{
    m_amounts->watchAmounts(boundAmountEdits());
    m_amounts->watchPercents(percentEdits());
    connectRowChoices();
    connectSectionA();
}

// ---- Tables 1 and 4, section B -------------------------------------------------------------

void TfrmEstate::applyEstateChanges()
{
    // The binder has shown every field the rules wrote; what remains is the state of the
    // edits that depend on them.
    m_binder->refresh(&m_dm.qEstate);
    showExplanations();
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
