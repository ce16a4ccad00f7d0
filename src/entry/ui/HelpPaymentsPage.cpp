/*
 * Builds table 4 on a tab of the form. The constructor lays out the generated controls, binds the
 * edits to qEstate fields and installs key rules and exit checks. It then wires the type and flag
 * combos of rows 1 to 4. Those rows are reached by object names ending in the row number, rows 5
 * and S through the ui members. Changing a row's type goes through the estate chain, emits
 * estateChanged and then enables or disables the row's amount and percent. Leaving an amount or
 * percent emits amountLeft for the form to act on. load, saveChoices and clearChoices move the
 * combo choices between the controls and storage.
 */
#include "entry/ui/HelpPaymentsPage.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/HeaderSave.h"
#include "entry/Table3Chain.h"
#include "entry/ui/DeleteKey.h"
#include "entry/ui/EntryPageTools.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/StoredChoice.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TEntryInputFilter.h"

#include "ui_HelpPaymentsPage.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

HelpPaymentsPage::HelpPaymentsPage(EntrySession &session, QWidget *page, const EntryPageTools &tools)
    : QObject(page)
    , m_session(session)
    , m_page(page)
    , m_ui(std::make_unique<Ui::HelpPaymentsPage>())
{
    // setupUi must come first: binding, input rules and every findChild lookup below need the
    // controls to exist.
    m_ui->setupUi(page);
    bindFields(tools);
    installInputRules(tools);
    for (int n = 1; n <= 4; ++n) {
        connect(page->findChild<QComboBox *>(u"cmb_HelpType%1"_s.arg(n)), &QComboBox::activated, this,
            [this, n] { helpTypeChange(n); });
        for (const QString &combo : {u"cmb_HelpFlag%1"_s.arg(n), u"cmb_HelpType%1"_s.arg(n)}) {
            // The Delete key in either combo of a row clears that row's manner of payment, and
            // does nothing once the declaration is sent.
            onDeleteKey(page->findChild<QComboBox *>(combo), [this, n] {
                if (!m_session.isSent())
                    helpComboDeleteKey(n);
            });
        }
    }
}

HelpPaymentsPage::~HelpPaymentsPage() = default;

QList<std::pair<QLineEdit *, QString>> HelpPaymentsPage::boundEdits() const
{
    // Row 5's fields end in "N" and the S row's in "S", while its edits keep the digit 5
    // (edt_HelpPrice5 shows HelpPriceN).
    const Ui::HelpPaymentsPage &p = *m_ui;
    // Rows 5 and 6.
    QList<std::pair<QLineEdit *, QString>> edits = {
        {p.edt_HelpPrice5, u"HelpPriceN"_s},
        {p.edt_HelpIncomePercent5, u"HelpTaxableIncomePercentN"_s},
        {p.edt_HelpAcceptable5, u"HelpAcceptableN"_s},
        {p.edt_HelpPriceS, u"HelpPriceS"_s},
        {p.edt_HelpIncomePercentS, u"HelpTaxableIncomePercentS"_s},
        {p.edt_HelpAcceptableS, u"HelpAcceptableS"_s},
    };
    // Rows 1 to 4.
    for (int n = 1; n <= 4; ++n) {
        const QString s = QString::number(n);
        // Appends the row's digit to the object name: for row 3, edt_HelpDesc becomes
        // edt_HelpDesc3, bound to HelpDesc3.
        const auto edit = [&](const QString &name) { return m_page->findChild<QLineEdit *>(name + s); };
        edits += {{edit(u"edt_HelpDesc"_s), u"HelpDesc"_s + s},
            {edit(u"edt_HelpRecieverName"_s), u"HelpRecieverName"_s + s},
            {edit(u"edt_HelpRecieverAcountNo"_s), u"HelpRecieverAcountNo"_s + s},
            {edit(u"edt_HelpPayDate"_s), u"HelpPayDate"_s + s}, {edit(u"edt_HelpPrice"_s), u"HelpPrice"_s + s},
            {edit(u"edt_HelpIncomePercent"_s), u"HelpTaxableIncomePercent"_s + s},
            {edit(u"edt_HelpAcceptable"_s), u"HelpAcceptable"_s + s}};
    }
    return edits;
}

void HelpPaymentsPage::bindFields(const EntryPageTools &tools)
{
    // The amounts and percents go through the exemption rules, which format and write them;
    // the binder only shows them.
    const QStringList ruled = {u"HelpPrice"_s, u"HelpAcceptable"_s, u"HelpTaxableIncomePercent"_s};
    TClientDataSet *e = &m_session.dm().qEstate;
    for (const auto &[edit, field] : boundEdits()) {
        // A prefix match: HelpPrice2, HelpPriceN and HelpTaxableIncomePercentS are display-only,
        // while HelpPayDate2 or HelpDesc1 are bound for editing.
        const bool display = std::any_of(
            ruled.begin(), ruled.end(), [&field](const QString &prefix) { return field.startsWith(prefix); });
        if (display)
            tools.binder.bindDisplay(edit, e, field);
        else
            tools.binder.bind(edit, e, field);
    }
}

QList<QLineEdit *> HelpPaymentsPage::amountEdits() const
{
    const Ui::HelpPaymentsPage &p = *m_ui;
    return {p.edt_HelpPrice1, p.edt_HelpPrice2, p.edt_HelpPrice3, p.edt_HelpPrice4, p.edt_HelpPrice5,
        p.edt_HelpAcceptable1, p.edt_HelpAcceptable2, p.edt_HelpAcceptable3, p.edt_HelpAcceptable4,
        p.edt_HelpAcceptable5, p.edt_HelpPriceS, p.edt_HelpAcceptableS};
}

void HelpPaymentsPage::installInputRules(const EntryPageTools &tools)
{
    const Ui::HelpPaymentsPage &p = *m_ui;
    TEntryInputFilter &input = tools.input;
    // Each install call gives one key rule to a whole group of edits; the amount edits get theirs
    // one at a time below.
    input.install({p.edt_HelpPayDate1, p.edt_HelpPayDate2, p.edt_HelpPayDate3, p.edt_HelpPayDate4,
                      p.edt_HelpRecieverAcountNo1, p.edt_HelpRecieverAcountNo2, p.edt_HelpRecieverAcountNo3,
                      p.edt_HelpRecieverAcountNo4, p.edt_HelpIncomePercent3},
        KeyRule::Number);
    input.install({p.edt_HelpIncomePercent1, p.edt_HelpIncomePercent2, p.edt_HelpIncomePercent4,
                      p.edt_HelpIncomePercent5, p.edt_HelpIncomePercentS},
        KeyRule::Percent);
    input.install({p.edt_HelpDesc1, p.edt_HelpDesc2, p.edt_HelpDesc3, p.edt_HelpDesc4, p.edt_HelpRecieverName1,
                      p.edt_HelpRecieverName2, p.edt_HelpRecieverName3, p.edt_HelpRecieverName4},
        KeyRule::CharNumber);

    // A minus typed at the end turns an amount negative (and back).
    for (QLineEdit *e : amountEdits())
        input.install(e, KeyRule::Amount);

    FieldExits &exits = tools.exits;
    // The four payment dates are handed over together, as one group.
    watchTaxYearDates(exits, {p.edt_HelpPayDate1, p.edt_HelpPayDate2, p.edt_HelpPayDate3, p.edt_HelpPayDate4});
    // Ten edits emit amountLeft, the price and percent of rows 1 to 5; the acceptable amounts and
    // the S row get no exit check here.
    for (QLineEdit *edit : {p.edt_HelpPrice1, p.edt_HelpPrice2, p.edt_HelpPrice3, p.edt_HelpPrice4, p.edt_HelpPrice5,
             p.edt_HelpIncomePercent1, p.edt_HelpIncomePercent2, p.edt_HelpIncomePercent3, p.edt_HelpIncomePercent4,
             p.edt_HelpIncomePercent5})
        exits.watch(edit, [this, edit] { Q_EMIT amountLeft(edit); });
}

QList<QLineEdit *> HelpPaymentsPage::percentEdits() const
{
    return {m_ui->edt_HelpIncomePercent1, m_ui->edt_HelpIncomePercent2, m_ui->edt_HelpIncomePercent3,
        m_ui->edt_HelpIncomePercent4, m_ui->edt_HelpIncomePercent5};
}

void HelpPaymentsPage::load()
{
    const TClientDataSet &e = m_session.dm().qEstate;
    for (int n = 1; n <= 4; ++n) {
        // Each combo is set from the qEstate field of the same name without its prefix:
        // cmb_HelpType2 from HelpType2.
        selectStoredCode(m_page->findChild<QComboBox *>(u"cmb_HelpFlag%1"_s.arg(n)), e.value(u"HelpFlag%1"_s.arg(n)));
        selectStoredCode(m_page->findChild<QComboBox *>(u"cmb_HelpType%1"_s.arg(n)), e.value(u"HelpType%1"_s.arg(n)));
    }
}

void HelpPaymentsPage::saveChoices(HeaderControls &c) const
{
    c.helpPayDate1 = m_ui->edt_HelpPayDate1->text();
    c.helpPayDate2 = m_ui->edt_HelpPayDate2->text();
    c.helpPayDate3 = m_ui->edt_HelpPayDate3->text();
    // The array index is zero-based while the combo names start at 1 (index 0 holds
    // cmb_HelpFlag1); an empty combo stores -1.
    for (int n = 0; n < 4; ++n) {
        c.helpFlag[size_t(n)] = m_page->findChild<QComboBox *>(u"cmb_HelpFlag%1"_s.arg(n + 1))->currentIndex();
        c.helpType[size_t(n)] = m_page->findChild<QComboBox *>(u"cmb_HelpType%1"_s.arg(n + 1))->currentIndex();
    }
}

void HelpPaymentsPage::clearChoices()
{
    for (int n = 1; n <= 4; ++n) {
        // Index -1 leaves each combo with no choice shown.
        m_page->findChild<QComboBox *>(u"cmb_HelpType%1"_s.arg(n))->setCurrentIndex(-1);
        m_page->findChild<QComboBox *>(u"cmb_HelpFlag%1"_s.arg(n))->setCurrentIndex(-1);
    }
}

void HelpPaymentsPage::setTableOpen(bool open)
{
    QWidget *table = m_ui->grp_Help;
    // The hint is created on the first call only, as a sibling placed just before the table. If
    // the parent's layout is not a QBoxLayout, the label is parented but not laid out. Later calls
    // only toggle it.
    if (!m_closedHint) {
        m_closedHint = new QLabel(
            u"اين جدول با پاسخ \"بلي\" به سوال 4 صفحه \"2\" (کمک هاي پرداختي) فعال مي شود."_s, table->parentWidget());
        m_closedHint->setObjectName(u"lbl_HelpTableClosed"_s);
        m_closedHint->setStyleSheet(u"color: #A00000; font-weight: bold;"_s);
        if (auto *box = qobject_cast<QBoxLayout *>(table->parentWidget()->layout()))
            box->insertWidget(box->indexOf(table), m_closedHint);
    }
    // A closed table stays visible but greyed out, with the hint above it.
    table->setEnabled(open);
    m_closedHint->setVisible(!open);
}

void HelpPaymentsPage::helpTypeChange(int row)
{
    // A sent declaration ignores type changes.
    if (m_session.isSent())
        return;
    QComboBox *type = m_page->findChild<QComboBox *>(u"cmb_HelpType%1"_s.arg(row));
    // helpTypeChanged decides which of the row's two edits stay enabled; estateChanged goes out
    // before they are enabled or disabled.
    const EstateAmounts::HelpRowState s = m_session.chain().estate().helpTypeChanged(row, type->currentIndex());
    Q_EMIT estateChanged();
    m_page->findChild<QLineEdit *>(u"edt_HelpPrice%1"_s.arg(row))->setEnabled(s.amountEnabled);
    m_page->findChild<QLineEdit *>(u"edt_HelpIncomePercent%1"_s.arg(row))->setEnabled(s.percentEnabled);
}

void HelpPaymentsPage::helpComboDeleteKey(int row)
{
    // Delete clears the row's manner of payment, whichever of its two combos had the key.
    TClientDataSet &e = m_session.dm().qEstate;
    // The flag combo is cleared even when Delete came from the type combo; the row's field then
    // gets the stored code 2, and e.edit() puts qEstate in edit mode before the write.
    m_page->findChild<QComboBox *>(u"cmb_HelpFlag%1"_s.arg(row))->setCurrentIndex(-1);
    e.edit();
    e.setValue(u"HelpFlag%1"_s.arg(row), 2);
}
