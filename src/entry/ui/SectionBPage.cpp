/*
 * Builds the hidden section B tab. Each of its seven tax edits is bound for display to the qEstate
 * field of the same name, and amountEdits lists the same seven edits so that each gets the amount
 * key rule. An edit added to one list needs adding to the other for both to cover it.
 */
#include "entry/ui/SectionBPage.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/ui/EntryPageTools.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TEntryInputFilter.h"

#include "ui_SectionBPage.h"

using namespace Qt::StringLiterals;

SectionBPage::SectionBPage(EntrySession &session, QWidget *page, const EntryPageTools &tools)
    : QObject(page)
    , m_ui(std::make_unique<Ui::SectionBPage>())
{
    m_ui->setupUi(page);
    const Ui::SectionBPage &p = *m_ui;
    // Pairs each edit with its qEstate field; each field name is the edit's name without the edit
    // prefix.
    const std::pair<QLineEdit *, QString> fields[] = {
        {p.edt_CRemainingPayableTaxFirstHand, u"CRemainingPayableTaxFirstHand"_s},
        {p.edt_CRemainingPayableTaxSecondHand, u"CRemainingPayableTaxSecondHand"_s},
        {p.edt_CRemainingPayableTax, u"CRemainingPayableTax"_s},
        {p.edt_CExemption, u"CExemption"_s},
        {p.edt_CTaxableIncome, u"CTaxableIncome"_s},
        {p.edt_CTax, u"CTax"_s},
        {p.edt_CPaidTax, u"CPaidTax"_s},
    };
    // The declaration's rules format and write these amounts; the binder only shows them.
    for (const auto &[edit, field] : fields)
        tools.binder.bindDisplay(edit, &session.dm().qEstate, field);
    // A minus typed at the end turns an amount negative (and back).
    for (QLineEdit *e : amountEdits())
        tools.input.install(e, KeyRule::Amount);
}

SectionBPage::~SectionBPage() = default;

// The list is built anew from the form on each call; the constructor uses it to install the key
// rule.
QList<QLineEdit *> SectionBPage::amountEdits() const
{
    const Ui::SectionBPage &p = *m_ui;
    return {p.edt_CRemainingPayableTaxFirstHand, p.edt_CRemainingPayableTaxSecondHand, p.edt_CRemainingPayableTax,
        p.edt_CExemption, p.edt_CTaxableIncome, p.edt_CTax, p.edt_CPaidTax};
}
