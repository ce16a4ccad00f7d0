/*
 * Fills a page about who prepared the declaration, with twenty edits bound to fields of qEstate
 * through the form's binder and two choice boxes that the page handles itself. Each edit gets a
 * keyboard rule, and leaving a national-code or permit-date edit runs a check. A user's choice
 * runs its rule only after setOpened and while the declaration is not sent. Choosing the taxpayer
 * as issuer copies the taxpayer's name and codes into the agent fields and closes the permit
 * edits.
 */
#include "entry/ui/PreparerPage.h"

#include "common/HelperText.h"
#include "common/Identifiers.h"
#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/HeaderSave.h"
#include "entry/ui/DeleteKey.h"
#include "entry/ui/EntryPageTools.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/StoredChoice.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TEntryInputFilter.h"

#include "ui_PreparerPage.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

PreparerPage::PreparerPage(EntrySession &session, QWidget *page, const EntryPageTools &tools)
    : QObject(page)
    , m_session(session)
    , m_ui(std::make_unique<Ui::PreparerPage>())
{
    // setupUi must run first, because boundEdits and installInputRules read the widgets it
    // creates.
    m_ui->setupUi(page);
    TClientDataSet *e = &m_session.dm().qEstate;
    // The field names are UTF-16 literals and are turned into QString for the binder.
    for (const auto &[edit, field] : boundEdits())
        tools.binder.bind(edit, e, QString::fromUtf16(field));
    installInputRules(tools);
    // Choices run their rules when the user makes them; a choice set by code does not.
    connect(m_ui->cmb_IssuerType, &QComboBox::activated, this, [this] {
        if (takesChoices())
            cmb_IssuerTypeChange();
    });
    connect(m_ui->cmb_AuditorFlag, &QComboBox::activated, this, [this] {
        if (takesChoices())
            cmb_AuditorFlagChange();
    });
    // The Delete key only checks that the declaration is not sent, so it works even before
    // setOpened.
    onDeleteKey(m_ui->cmb_AuditorFlag, [this] {
        if (!m_session.isSent())
            cmb_AuditorFlagKeyUp();
    });
}

PreparerPage::~PreparerPage() = default;

bool PreparerPage::takesChoices() const
{
    // m_opened stays false until setOpened, so choices made while the form is still opening are
    // ignored.
    return m_opened && !m_session.isSent();
}

QList<std::pair<QLineEdit *, const char16_t *>> PreparerPage::boundEdits() const
{
    const Ui::PreparerPage &p = *m_ui;
    return {
        {p.edt_AgentLicenseNo, u"AgentLicenseNo"},
        {p.edt_AgentLicenseDate, u"AgentLicenseDate"},
        {p.edt_AgentTIN, u"AgentTIN"},
        {p.edt_AgentFirstName, u"AgentFirstName"},
        {p.edt_AgentLastName, u"AgentLastName"},
        {p.edt_AgentFatherName, u"AgentFatherName"},
        {p.edt_AgentIdNo, u"AgentIdNo"},
        {p.edt_AgentNationalCode, u"AgentNationalCode"},
        {p.edt_AgentPost, u"AgentPost"},
        {p.edt_FinanceMGRFirstName, u"FinanceMGRFirstName"},
        {p.edt_FinanceMGRLastName, u"FinanceMGRLastName"},
        {p.edt_FinanceMGRFatherName, u"FinanceMGRFatherName"},
        {p.edt_FinanceMGRIdNo, u"FinanceMGRIdNo"},
        {p.edt_FinanceMGRNationalCode, u"FinanceMGRNationalCode"},
        {p.edt_AuditorTIN, u"AuditorTIN"},
        {p.edt_AuditorLastName, u"AuditorLastName"},
        {p.edt_AuditorFirstName, u"AuditorFirstName"},
        {p.edt_AuditorFatherName, u"AuditorFatherName"},
        {p.edt_AuditorIdno, u"AuditorIdno"},
        {p.edt_AuditorNationalCode, u"AuditorNationalCode"},
    };
}

void PreparerPage::installInputRules(const EntryPageTools &tools)
{
    const Ui::PreparerPage &p = *m_ui;
    TEntryInputFilter &input = tools.input;
    input.install({p.edt_AgentTIN, p.edt_AgentIdNo, p.edt_AgentNationalCode, p.edt_FinanceMGRIdNo,
                      p.edt_FinanceMGRNationalCode, p.edt_AuditorTIN, p.edt_AuditorIdno, p.edt_AuditorNationalCode},
        KeyRule::Number);
    input.install(
        {p.edt_AgentFirstName, p.edt_AgentLastName, p.edt_AgentFatherName, p.edt_AgentPost, p.edt_AuditorFirstName,
            p.edt_AuditorFatherName, p.edt_FinanceMGRFirstName, p.edt_FinanceMGRLastName, p.edt_FinanceMGRFatherName},
        KeyRule::Char);
    input.install({p.edt_AgentLicenseNo, p.edt_AuditorLastName}, KeyRule::CharNumber);
    input.install({p.edt_AgentLicenseDate}, KeyRule::NumberSlash);

    FieldExits &exits = tools.exits;
    // exits is captured by reference, so the FieldExits in the tools must outlive this page's
    // watches. An empty agent code is not checked.
    exits.watch(p.edt_AgentNationalCode, [edit = p.edt_AgentNationalCode, &exits] {
        if (!edit->text().isEmpty())
            nationalCodeExit(edit, exits);
    });
    // Unlike the agent's code, an empty one is refused too.
    exits.watch(
        p.edt_FinanceMGRNationalCode, [edit = p.edt_FinanceMGRNationalCode, &exits] { nationalCodeExit(edit, exits); });
    watchTaxYearDates(exits, {p.edt_AgentLicenseDate});
}

void PreparerPage::nationalCodeExit(QLineEdit *edit, FieldExits &exits)
{
    // If the code is valid nothing happens. Otherwise a message is shown and focusLater returns
    // the focus after the exit handling ends, instead of setting it while focus is still moving.
    if (CheckNationalCode(edit->text()))
        return;
    MessageDlgRtl(
        HelperText::kMsgInvalidNationalCode.toString(), HelperText::kTitleAttention.toString(), mtInformation, mbOK);
    exits.focusLater(edit);
}

void PreparerPage::load()
{
    const TClientDataSet &e = m_session.dm().qEstate;
    selectStoredCode(m_ui->cmb_IssuerType, e.value(u"IssuerType"));
    // The taxpayer as preparer has no permit: its edits stay closed as the choice left them.
    setPermitOpen(m_ui->cmb_IssuerType->currentIndex() != 0);
    selectStoredCode(m_ui->cmb_AuditorFlag, e.value(u"AuditorFlag"));
}

void PreparerPage::saveChoices(HeaderControls &c) const
{
    c.agentLicenseDate = m_ui->edt_AgentLicenseDate->text();
    // These are positions in the list, so -1 is passed on when nothing is chosen.
    c.issuerType = m_ui->cmb_IssuerType->currentIndex();
    c.auditorFlag = m_ui->cmb_AuditorFlag->currentIndex();
}

void PreparerPage::setPermitOpen(bool open)
{
    for (QWidget *w : {static_cast<QWidget *>(m_ui->edt_AgentLicenseNo),
             static_cast<QWidget *>(m_ui->edt_AgentLicenseDate), static_cast<QWidget *>(m_ui->edt_AgentTIN)})
        w->setEnabled(open);
}

void PreparerPage::cmb_IssuerTypeChange()
{
    // Index 0 is the taxpayer filing in person. Any other index, including -1, empties the agent
    // fields for a representative.
    SetInfoForAgent(m_ui->cmb_IssuerType->currentIndex() == 0);
}

void PreparerPage::SetInfoForAgent(bool copyTaxpayer)
{
    TClientDataSet &e = m_session.dm().qEstate;
    // The record must be in edit state before setValue. After post it is put back into edit so the
    // bound edits can keep writing.
    e.edit();
    static const std::pair<const char16_t *, const char16_t *> agent[] = {{u"TaxPayerFirstName", u"AgentFirstName"},
        {u"TaxPayerLastName", u"AgentLastName"}, {u"TaxPayerFatherName", u"AgentFatherName"},
        {u"TaxPayerIDNO", u"AgentIdNo"}, {u"NationalCode", u"AgentNationalCode"}};
    // For a representative the five agent fields become empty strings, not nulls. For the taxpayer
    // the values are copied from the taxpayer's own fields in the same record.
    for (const auto &[from, to] : agent)
        e.setValue(QStringView(to), copyTaxpayer ? e.value(QStringView(from)) : QVariant(QString()));
    // The taxpayer files in person: no permit, no representative's number.
    if (copyTaxpayer) {
        for (const char16_t *f : {u"AgentLicenseNo", u"AgentLicenseDate", u"AgentTIN"})
            e.setValue(QStringView(f), QString());
    }
    setPermitOpen(!copyTaxpayer);
    e.post();
    e.edit();
}

void PreparerPage::cmb_AuditorFlagChange()
{
    // PersonTypeChange returns a kind. Kind 1 puts the focus on the first name, kind 2 on the last
    // name, and any other kind leaves the focus where it is.
    const int kind = PersonTypeChange(m_ui->cmb_AuditorFlag, m_ui->edt_AuditorFirstName, m_ui->edt_AuditorLastName);
    if (kind == 1)
        m_ui->edt_AuditorFirstName->setFocus(Qt::OtherFocusReason);
    else if (kind == 2)
        m_ui->edt_AuditorLastName->setFocus(Qt::OtherFocusReason);
}

void PreparerPage::cmb_AuditorFlagKeyUp()
{
    TClientDataSet &e = m_session.dm().qEstate;
    // The box shows no choice, and the value 3 is written straight into the record. Nothing is
    // posted here, so the value waits for the next post of qEstate.
    m_ui->cmb_AuditorFlag->setCurrentIndex(-1);
    e.edit();
    e.setValue(u"AuditorFlag", 3);
}
