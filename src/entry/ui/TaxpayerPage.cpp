/*
 * Runs the taxpayer page. The constructor lays the controls out, binds the qEstate edits through
 * the shared binder, gives each edit its key rule, registers its exit handlers, and watches the
 * two postal-code halves for the focus jump. load() fills what the binder does not cover from
 * qEstate: the postal halves, phone prefixes, mobile, stored choices, province and tax office.
 * saveInto() hands those same controls to the header. Choices and key jumps take effect only after
 * setOpened(). Exit handlers refuse a bad value with a message and give its field the focus back.
 */
#include "entry/ui/TaxpayerPage.h"

#include "common/HelperText.h"
#include "common/ReferenceTables.h"
#include "common/SolarDate.h"
#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/HeaderSave.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/StoredChoice.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TEntryInputFilter.h"

#include "ui_TaxpayerPage.h"

#include <QComboBox>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace {

// Neither empty nor the untouched mask.
bool dateFilled(const QString &text)
{
    // Gives false for blank text, for the helper's empty-date text, and for text whose stored form
    // is the untouched mask. This way periodDateExit never refuses a date the user has not
    // started.
    return !text.trimmed().isEmpty() && text != HelperText::kEmptyDateText
        && TDateEdit::storedForm(text) != u"13  /  /"_s;
}

} // namespace

// The page object is parented to the tab widget, so Qt deletes it with the tab. The generated UI
// is owned here through m_ui.
TaxpayerPage::TaxpayerPage(EntrySession &session, QWidget *page, const EntryPageTools &tools)
    : QObject(page)
    , m_session(session)
    , m_tools(tools)
    , m_ui(std::make_unique<Ui::TaxpayerPage>())
{
    // setupUi must run first, because bindEdits, installInputRules and watchExits all reach the
    // edits through m_ui.
    m_ui->setupUi(page);
    bindEdits();
    installInputRules();
    watchExits();
    // The tax office's code follows the office the user chooses.
    connect(m_ui->cmb_Orgir, &QComboBox::activated, this, [this] {
        // activated fires only on a user's choice. Before the form opens, or once the declaration
        // is sent, a choice leaves the code edit as it was.
        if (m_opened && !m_session.isSent())
            cmb_OrgirChange();
    });
    // A completed postal-code half moves the focus on.
    for (QWidget *w : {m_ui->Edt_codePosti1, m_ui->Edt_codePosti2})
        w->installEventFilter(this);
}

// Defined here, where Ui::TaxpayerPage is a complete type, so the unique_ptr can delete it.
TaxpayerPage::~TaxpayerPage() = default;

void TaxpayerPage::bindEdits()
{
    const Ui::TaxpayerPage &p = *m_ui;
    // Each pair ties an edit to the qEstate field it shows. Edits not listed here, such as the
    // postal halves, the prefixes and the mobile, are filled by load() and saved through
    // saveInto().
    const std::pair<QLineEdit *, QString> fields[] = {
        {p.Edt_FromDate, u"FromDate"_s},
        {p.Edt_ToDate, u"ToDate"_s},
        {p.Edt_ParvadeClass, u"FileClass"_s},
        {p.Edt_TaxPayerFirstName, u"TaxPayerFirstName"_s},
        {p.Edt_TaxPayerLastName, u"TaxPayerLastName"_s},
        {p.Edt_TaxPayerFatherName, u"TaxPayerFatherName"_s},
        {p.Edt_TaxPayerBirthDate, u"TaxPayerBirthDate"_s},
        {p.Edt_TaxPayerIDNO, u"TaxPayerIDNO"_s},
        {p.Edt_TaxPayerBirthPlace, u"TaxPayerBirthPlace"_s},
        {p.Edt_TaxPayerSerial, u"TaxPayerSerial"_s},
        {p.Edt_TaxPayerSeri1, u"TaxPayerSeri1"_s},
        {p.Edt_TaxPayerSeri2, u"TaxPayerSeri2"_s},
        {p.Edt_NationalCode, u"NationalCode"_s},
        {p.Edt_OtherNationalityCode, u"OtherNationalityCode"_s},
        {p.Edt_WorkPlaceCity1, u"WorkPlaceCity1"_s},
        {p.Edt_WorkPlaceAddress1, u"WorkPlaceAddress1"_s},
        {p.Edt_TaxPayerTel, u"TaxPayerTel"_s},
        {p.Edt_TaxPayerFax, u"TaxPayerFax"_s},
        {p.Edt_PelakAsli, u"PelakAsli"_s},
        {p.Edt_PelakFarei, u"PelakFarei"_s},
        {p.Edt_PelakBakhsh, u"PelakBakhsh"_s},
    };
    for (const auto &[edit, field] : fields)
        m_tools.binder.bind(edit, &m_session.dm().qEstate, field);
}

void TaxpayerPage::installInputRules()
{
    const Ui::TaxpayerPage &p = *m_ui;
    TEntryInputFilter &input = m_tools.input;
    // The number-only rule covers the dates as well as the codes and phones. Names and places take
    // letters only.
    input.install(
        {p.Edt_FromDate, p.Edt_ToDate, p.Edt_TaxPayerBirthDate, p.Edt_TaxPayerIDNO, p.Edt_TaxPayerSerial,
            p.Edt_TaxPayerSeri1, p.Edt_NationalCode, p.Edt_OtherNationalityCode, p.Edt_PreTel, p.Edt_TaxPayerTel,
            p.Edt_PreFax, p.Edt_TaxPayerFax, p.Edt_Mobile, p.Edt_PelakBakhsh, p.Edt_CodeHoze, p.Edt_Edare},
        KeyRule::Number);
    input.install({p.Edt_TaxPayerFirstName, p.Edt_TaxPayerLastName, p.Edt_TaxPayerFatherName, p.Edt_TaxPayerBirthPlace,
                      p.Edt_WorkPlaceCity1, p.Edt_TaxPayerSeri2},
        KeyRule::Char);
    input.install({p.Edt_WorkPlaceAddress1}, KeyRule::CharNumber);
    input.install({p.Edt_ParvadeClass}, KeyRule::NumberSlash);
    // The plate parts also accept slash and dash. Each postal half has its own rule.
    input.install({p.Edt_PelakAsli, p.Edt_PelakFarei}, KeyRule::NumberSlashDash);
    input.install({p.Edt_codePosti1}, KeyRule::PostalFirst);
    input.install({p.Edt_codePosti2}, KeyRule::PostalSecond);
}

void TaxpayerPage::watchExits()
{
    Ui::TaxpayerPage &p = *m_ui;
    FieldExits &exits = m_tools.exits;
    // Each handler runs when the focus leaves its edit. A refused field gets the focus back
    // through exits.focusLater.
    exits.watch(p.Edt_FromDate, [this] { Edt_FromDateExit(); });
    exits.watch(p.Edt_ToDate, [this] { Edt_ToDateExit(); });
    // The bool tells the shared rule whether this prefix belongs to the fax or to the phone.
    exits.watch(p.Edt_PreTel, [this] { phonePrefixExit(m_ui->Edt_PreTel, false); });
    exits.watch(p.Edt_PreFax, [this] { phonePrefixExit(m_ui->Edt_PreFax, true); });
    // One handler serves both numbers. The widget passed back is cast to QLineEdit, since only
    // those two edits are registered for it.
    exits.watch(
        {p.Edt_TaxPayerTel, p.Edt_TaxPayerFax}, [this](QWidget *w) { phoneNumberExit(static_cast<QLineEdit *>(w)); });
    exits.watch(p.Edt_Mobile, [this] { mobileExit(); });
    exits.watch(p.Edt_codePosti1, [this] { Edt_codePosti1Exit(); });
    exits.watch(p.Edt_codePosti2, [this] { Edt_codePosti2Exit(); });
}

// Always returns false, so the edit still gets every key. After a released digit, a half holding
// five characters moves the focus on: the first half to the second, and the second half to the
// phone prefix.
bool TaxpayerPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyRelease || !m_opened)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Released keys with no text, such as arrows or Shift, and non-digits leave the focus alone.
    // So moving back through a full half does not jump away.
    if (key->text().isEmpty() || !key->text().front().isDigit())
        return false;
    if (watched == m_ui->Edt_codePosti1 && m_ui->Edt_codePosti1->text().trimmed().size() == 5)
        m_ui->Edt_codePosti2->setFocus(Qt::TabFocusReason);
    else if (watched == m_ui->Edt_codePosti2 && m_ui->Edt_codePosti2->text().trimmed().size() == 5)
        m_ui->Edt_PreTel->setFocus(Qt::TabFocusReason);
    return false;
}

// ---- Loading and saving ----------------------------------------------------------------------

void TaxpayerPage::fillReferenceLists()
{
    const Ui::TaxpayerPage &p = *m_ui;
    const QStringList countries = ReferenceTables::CountryNames();
    for (QComboBox *c : {p.cmb_NatCountry, p.cmb_LivingCountry}) {
        // Clearing before adding keeps a second call from doubling the lists.
        c->clear();
        c->addItems(countries);
    }
    p.cmb_WorkProvince1->clear();
    p.cmb_WorkProvince1->addItems(ReferenceTables::ProvinceNames());
    p.cmb_Orgir->clear();
    p.cmb_Orgir->addItems(ReferenceTables::DirectorateNames());
    // Index -1 leaves each combo empty until load() chooses from the stored code.
    for (QComboBox *c : {p.cmb_NatCountry, p.cmb_LivingCountry, p.cmb_WorkProvince1, p.cmb_Orgir})
        c->setCurrentIndex(-1);
}

void TaxpayerPage::load()
{
    const TClientDataSet &e = m_session.dm().qEstate;
    // A foreign taxpayer types the identity; the registration gives a national's.
    setIdentityEditable(!e.isNull(u"OtherNationalityCode") && !e.asString(u"OtherNationalityCode").isEmpty());
    m_ui->cmb_WorkProvince1->setEnabled(true);
    // Fills the unbound edits first. Then each stored-code combo picks its item from the code
    // qEstate holds.
    loadUnboundHeader();
    selectStoredCode(m_ui->cmb_TaxPayerNationality, e.value(u"TaxPayerNationality"));
    selectStoredCode(m_ui->cmb_LivingCountry, e.value(u"TaxPayerLivingCountry"));
    selectStoredCode(m_ui->cmb_NatCountry, e.value(u"TaxPayerNatCountry"));
    selectStoredCode(m_ui->cmb_MaleOrFemaleFlag, e.value(u"MaleOrFemaleFlag"));
    // Province and office are set only when their fields are not null. A null field keeps whatever
    // the combo showed before.
    loadHeaderPlace();
}

void TaxpayerPage::setIdentityEditable(bool editable)
{
    const Ui::TaxpayerPage &p = *m_ui;
    const QList<QLineEdit *> identity = {p.Edt_TaxPayerFirstName, p.Edt_TaxPayerLastName, p.Edt_TaxPayerFatherName,
        p.Edt_TaxPayerBirthDate, p.Edt_TaxPayerIDNO, p.Edt_Mobile};
    // Locking means read-only plus LockedIdentityColor. The mobile is locked together with the
    // names, birth date and ID number.
    for (QLineEdit *e : identity) {
        e->setReadOnly(!editable);
        setEditColor(e, editable ? QColor(Qt::white) : LockedIdentityColor);
    }
    // Closing requires both names: a name the registration left empty is typed by the user,
    // or a declaration without it could never be closed.
    for (const auto &[e, field] : {std::pair {p.Edt_TaxPayerFirstName, u"TaxPayerFirstName"},
             std::pair {p.Edt_TaxPayerLastName, u"TaxPayerLastName"}}) {
        // This reads the stored name in qEstate, not the edit's text.
        if (!editable && m_session.dm().qEstate.asString(field).trimmed().isEmpty()) {
            e->setReadOnly(false);
            setEditColor(e, Qt::white);
        }
    }
    p.cmb_NatCountry->setEnabled(editable);
    p.cmb_LivingCountry->setEnabled(editable);
    // The codes come from the registration and are never typed.
    for (QLineEdit *e : {p.Edt_NationalCode, p.Edt_OtherNationalityCode})
        setEditColor(e, LockedIdentityColor);
}

void TaxpayerPage::loadUnboundHeader()
{
    const TClientDataSet &e = m_session.dm().qEstate;
    const QString post = e.asString(u"WorkPlacePostCode1");
    // WorkPlacePostCode1 holds both halves in one text: characters 0–4 go to the first half and
    // 5–9 to the second. With a shorter code, mid gives a short or empty second half.
    m_ui->Edt_codePosti1->setText(post.mid(0, 5));
    m_ui->Edt_codePosti2->setText(post.mid(5, 5));
    // The fixed "09" and "0" in front of the numbers are not part of the edits.
    m_ui->Edt_Mobile->setText(e.asString(u"TaxPayerCellPhone").mid(2, 11));
    // Each prefix shows at most five characters after the dropped leading one. An empty stored
    // prefix shows empty.
    m_ui->Edt_PreTel->setText(e.asString(u"TaxPayerPreTel").mid(1, 5));
    m_ui->Edt_PreFax->setText(e.asString(u"TaxPayerPreFax").mid(1, 5));
}

void TaxpayerPage::loadHeaderPlace()
{
    const TClientDataSet &e = m_session.dm().qEstate;
    if (!e.isNull(u"WorkPlaceProvince1"))
        m_ui->cmb_WorkProvince1->setCurrentIndex(ProvinceStrToIndex(e.asString(u"WorkPlaceProvince1")));
    if (!e.isNull(u"EdareKolCode")) {
        const QString code = e.asString(u"EdareKolCode");
        m_ui->cmb_Orgir->setCurrentIndex(EdareKolCodeToIndex(code));
        // The code edit shows the stored code as it is, not a code derived back from the chosen
        // index.
        m_ui->Edt_Edare->setText(code);
    }
    // The first two characters of Hoze are not shown; the edit gets the next four.
    m_ui->Edt_CodeHoze->setText(e.asString(u"Hoze").mid(2, 4));
}

void TaxpayerPage::saveInto(HeaderControls &c) const
{
    const Ui::TaxpayerPage &p = *m_ui;
    // Only raw texts and indices are copied, with no checks here. A combo with nothing chosen
    // passes -1.
    c.provinceIndex = p.cmb_WorkProvince1->currentIndex();
    c.postCode1 = p.Edt_codePosti1->text();
    c.postCode2 = p.Edt_codePosti2->text();
    c.directorateIndex = p.cmb_Orgir->currentIndex();
    c.officeCode = p.Edt_CodeHoze->text();
    c.preTel = p.Edt_PreTel->text();
    c.preFax = p.Edt_PreFax->text();
    c.mobile = p.Edt_Mobile->text();
    c.fromDate = p.Edt_FromDate->text();
    c.toDate = p.Edt_ToDate->text();
    c.birthDate = p.Edt_TaxPayerBirthDate->text();
    c.maleOrFemale = p.cmb_MaleOrFemaleFlag->currentIndex();
}

void TaxpayerPage::showDirectorateCode(const QString &code)
{
    // With no office chosen, the edit keeps its text, so a code never appears beside an empty
    // office.
    if (m_ui->cmb_Orgir->currentIndex() >= 0)
        m_ui->Edt_Edare->setText(code);
}

EntryInputRules::CloseIdentity TaxpayerPage::closeIdentity() const
{
    const Ui::TaxpayerPage &p = *m_ui;
    EntryInputRules::CloseIdentity id;
    // Reads the edits, not qEstate, so closing judges what the screen shows.
    id.firstName = p.Edt_TaxPayerFirstName->text();
    id.lastName = p.Edt_TaxPayerLastName->text();
    id.preTel = p.Edt_PreTel->text();
    id.tel = p.Edt_TaxPayerTel->text();
    id.preFax = p.Edt_PreFax->text();
    id.fax = p.Edt_TaxPayerFax->text();
    return id;
}

QString TaxpayerPage::closeFieldName(EntryInputRules::CloseField field) const
{
    using F = EntryInputRules::CloseField;
    const Ui::TaxpayerPage &p = *m_ui;
    // Maps each requirement to its edit's objectName. The final empty return covers a value
    // outside the enum.
    switch (field) {
    case F::FirstName: return p.Edt_TaxPayerFirstName->objectName();
    case F::LastName: return p.Edt_TaxPayerLastName->objectName();
    case F::PreFax: return p.Edt_PreFax->objectName();
    case F::PreTel: return p.Edt_PreTel->objectName();
    case F::Tel: return p.Edt_TaxPayerTel->objectName();
    case F::Fax: return p.Edt_TaxPayerFax->objectName();
    }
    return {};
}

QString TaxpayerPage::taxpayerName() const
{
    // With both names empty, the result is a single space.
    return m_ui->Edt_TaxPayerFirstName->text() + u" "_s + m_ui->Edt_TaxPayerLastName->text();
}

QString TaxpayerPage::directorateName() const
{
    return m_ui->cmb_Orgir->currentIndex() >= 0 ? m_ui->cmb_Orgir->currentText() : QString();
}

// ---- Entering and leaving ----------------------------------------------------------------------

void TaxpayerPage::Page1Show()
{
    // Showing the page asks the form to save the header; the form connects saveDue to ProcSave.
    Q_EMIT saveDue();
}

void TaxpayerPage::Page1Exit()
{
    // Once the declaration is sent, the caption stays as it is.
    if (m_session.isSent())
        return;
    Q_EMIT captionDue(u"اظهارنامه اجاره املاک      نام مودي :  "_s + taxpayerName());
}

void TaxpayerPage::cmb_OrgirChange()
{
    const int index = m_ui->cmb_Orgir->currentIndex();
    // With nothing chosen, the code edit is cleared. Otherwise the code is derived from the
    // office's index.
    m_ui->Edt_Edare->setText(index >= 0 ? EdareKolIndexToCode(index) : QString());
}

void TaxpayerPage::Edt_codePosti1Exit()
{
    if (!m_session.isSent())
        CheckPostalCodeEdit(m_ui->Edt_codePosti1);
}

void TaxpayerPage::Edt_codePosti2Exit()
{
    // The second half is checked together with the first. The first half alone is checked when it
    // is left.
    if (!m_session.isSent())
        CheckPostalCodeEdits(m_ui->Edt_codePosti1, m_ui->Edt_codePosti2);
}

void TaxpayerPage::Edt_FromDateExit()
{
    periodDateExit(true);
}

void TaxpayerPage::Edt_ToDateExit()
{
    periodDateExit(false);
}

// Serves both ends of the period. A valid date is normalised and pulls the other end into its
// year. Then refusals come in order: an invalid or incomplete date, a year outside the tax-year
// range, two whole dates in different years, and a start after the end. Only the first that
// applies is shown.
void TaxpayerPage::periodDateExit(bool start)
{
    TDateEdit *self = start ? m_ui->Edt_FromDate : m_ui->Edt_ToDate;
    TDateEdit *other = start ? m_ui->Edt_ToDate : m_ui->Edt_FromDate;
    const QString text = self->text();

    // A valid date pulls the other end of the period into its year.
    if (dateFilled(text) && IsValidSolarDate(text)) {
        TClientDataSet &e = m_session.dm().qEstate;
        // Both setDateText calls write through to qEstate, so they sit between edit() and post().
        // The record is put back in edit mode afterwards.
        e.edit();
        self->setDateText(NormalizeDateText(text));
        const QString otherText = other->text();
        // The year comes from the date just left, and the rest comes from the other end's text.
        // Example: leaving From as 1401/03/05 with To at 1400/12/29 gives To 1401/12/29.
        other->setDateText(self->text().left(4) + otherText.mid(4, 6));
        e.post();
        e.edit();
    }
    // Unlike the member refuse, this one also emits showRequested, so the form brings this page
    // forward before the focus returns.
    const auto refuse = [&](const QString &message) {
        MessageDlgRtl(message, u"خطا"_s, mtInformation, mbOK);
        Q_EMIT showRequested();
        m_tools.exits.focusLater(self);
    };
    const QString now = self->text();
    // A filled but invalid date skipped the year copy above and is refused here.
    if (dateFilled(now) && !IsValidSolarDate(now)) {
        refuse(u"لطفا تاريخ را صحيح و کامل وارد نماييد!"_s);
        return;
    }
    if (dateFilled(now) && !IsInTaxYearRange(now)) {
        refuse(u"سال عملکرد در محدوده مجاز نمي باشد!"_s);
        return;
    }
    // The comparisons need two whole dates: an end date holding only the year forced into it
    // is not yet a date to compare with.
    const QString from = m_ui->Edt_FromDate->text(), to = m_ui->Edt_ToDate->text();
    if (IsValidSolarDate(from) && IsValidSolarDate(to)) {
        // The year test comes first, so only dates within one year reach the order test, which
        // compares the two texts.
        if (from.left(4) != to.left(4)) {
            refuse(u"دوره سال عملکرد بايد مربوط به يک سال شمسي باشد!"_s);
            return;
        }
        if (from > to)
            refuse(u"تاريخ وارده ابتداي دوره از انتهاي دوره نبايد بيشتر باشد!"_s);
    }
}

void TaxpayerPage::refuse(const EntryMessage &message, QWidget *field)
{
    // Shows the message and gives the field the focus back. Unlike the date refusal, it does not
    // bring the page forward.
    MessageDlgRtl(message.text, message.title, message.kind, mbOK);
    m_tools.exits.focusLater(field);
}

void TaxpayerPage::phonePrefixExit(QLineEdit *edit, bool fax)
{
    // The rule returns a message only when the text breaks it. An empty optional means the prefix
    // passes.
    if (const auto m = EntryInputRules::phonePrefixExit(edit->text(), fax))
        refuse(*m, edit);
}

void TaxpayerPage::phoneNumberExit(QLineEdit *edit)
{
    if (const auto m = EntryInputRules::phoneNumberExit(edit->text()))
        refuse(*m, edit);
}

void TaxpayerPage::mobileExit()
{
    if (const auto m = EntryInputRules::mobileExit(m_ui->Edt_Mobile->text())) {
        MessageDlgRtl(m->text, m->title, m->kind, mbOK);
        // A refused mobile number is cleared, not left for correcting, before the focus returns to
        // it.
        m_ui->Edt_Mobile->clear();
        m_tools.exits.focusLater(m_ui->Edt_Mobile);
    }
}
