/*
 * Builds table 1 on a form tab: its eight edits show qEstate fields for display only, take the
 * Amount key rule, and report being left through amountLeft. Rows 3 and 4 are opened or closed by
 * setTable1Rows34. Opening them may write a default row-3 amount through the session's chain, then
 * ask the form to refresh and show the page. Saving and the jumps to other tables' totals are only
 * signalled.
 */
#include "entry/ui/Table1Page.h"

#include "common/AmountText.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/Table3Chain.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/EntryPageTools.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TEntryInputFilter.h"

#include "ui_Table1Page.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

Table1Page::Table1Page(EntrySession &session, QWidget *page, const EntryPageTools &tools)
    : QObject(page)
    , m_session(session)
    , m_ui(std::make_unique<Ui::Table1Page>())
{
    m_ui->setupUi(page);
    const Ui::Table1Page &p = *m_ui;
    // Each edit is paired with the qEstate field it shows, in row order with the total last,
    // matching amountEdits.
    const std::pair<QLineEdit *, QString> fields[] = {
        {p.edt_Exempt1, u"Exempt_M137"_s},
        {p.edt_Exempt2, u"Exempt_Helps"_s},
        {p.edt_Exempt3, u"Exempt_EWageM84_M57"_s},
        {p.edt_Exempt4, u"Exempt_ETC_T2M57"_s},
        {p.edt_Exempt5, u"Exempt_DamageInExeM165"_s},
        {p.edt_Exempt6, u"Exempt_Tashilat"_s},
        {p.edt_Exempt7, u"Exempt_ETC"_s},
        {p.edt_ExemptSum, u"ExemptSum"_s},
    };
    // The exemption rules format and write these amounts; the binder only shows them.
    for (const auto &[edit, field] : fields)
        tools.binder.bindDisplay(edit, &session.dm().qEstate, field);
    // A minus typed at the end turns an amount negative (and back).
    for (QLineEdit *e : amountEdits())
        tools.input.install(e, KeyRule::Amount);
    // Row 2 comes from table 4 and the total from the rows: neither is typed.
    tools.exits.watch({p.edt_Exempt1, p.edt_Exempt3, p.edt_Exempt4, p.edt_Exempt5, p.edt_Exempt6, p.edt_Exempt7},
        [this](QWidget *w) { Q_EMIT amountLeft(static_cast<QLineEdit *>(w)); });
    // The jump buttons only re-emit signals; the form decides where the focus goes.
    connect(p.btn_JumpExemptionS, &QToolButton::clicked, this, &Table1Page::exemptionTotalJump);
    connect(p.btn_JumpHelpAcceptableS, &QToolButton::clicked, this, &Table1Page::helpTotalJump);
}

Table1Page::~Table1Page() = default;

// Row order, total last; the constructor gives every one of these the Amount key rule.
QList<QLineEdit *> Table1Page::amountEdits() const
{
    const Ui::Table1Page &p = *m_ui;
    return {p.edt_Exempt1, p.edt_Exempt2, p.edt_Exempt3, p.edt_Exempt4, p.edt_Exempt5, p.edt_Exempt6, p.edt_Exempt7,
        p.edt_ExemptSum};
}

void Table1Page::SetLblRelateExemption()
{
    m_ui->lbl_Exempt3->setText(
        u"معافيت ها تا ميزان 216 ميليون ريال براي اشخاص حقيقي فاقد هرگونه درآمد مشمول ماليات موضوع صدر ماده 57 (حسب مورد)"_s);
    m_ui->lbl_Exempt4->setText(
        u"ساير درآمدهاي مشمول ماليات در صورتيکه کمتر از مبلغ 216 ميليون ريال است قيد شود. (موضوع تبصره 2 ماده 57)"_s);
}

void Table1Page::setTable1Rows34(bool open)
{
    QLineEdit *row3 = m_ui->edt_Exempt3, *row4 = m_ui->edt_Exempt4;
    // Closing clears, disables and greys both edits, and returns before the default-amount check
    // below.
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
    TClientDataSet &e = m_session.dm().qEstate;
    // The default is written only when both the edit and its stored field are empty, so an amount
    // the user or the rules already set is kept; reopening after the user typed an amount writes
    // nothing.
    if (row3->text().isEmpty() && e.asString(u"Exempt_EWageM84_M57").isEmpty()) {
        // Written through the chain's estate rules rather than into the edit; estateChanged then
        // lets the form show the stored value.
        m_session.chain().estate().setAmount(u"Exempt_EWageM84_M57", FormatAmount(216000000.0L));
        Q_EMIT estateChanged();
        MessageDlgRtl(
            u"مبلغ معافيت مربوط به رديف 3 (موضوع صدر ماده 57) در جدول شماره 1:معافيتها، تغيير يافته است. لطفا اين مبلغ را بازبيني نماييد."_s,
            u"خطا"_s, mtWarning, mbOK);
        // The warning comes first, then the page is shown, and row 3 takes the focus only if it is
        // still enabled afterwards.
        Q_EMIT showRequested();
        if (row3->isEnabled())
            row3->setFocus(Qt::OtherFocusReason);
    }
}

void Table1Page::Page4Show()
{
    // Entering the page computes nothing; it only asks for the header to be saved.
    Q_EMIT saveDue();
}
