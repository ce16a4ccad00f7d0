#include "entry/ui/PropertyRowsPage.h"

#include "entry/EntryFiles.h"

#include "common/ReferenceTables.h"
#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/CarriedOverRows.h"
#include "entry/ControlStateRules.h"
#include "entry/EntrySession.h"
#include "entry/HeaderSave.h"
#include "entry/OwnerRowRules.h"
#include "entry/WorkingCopy.h"
#include "entry/ui/CarriedOverConfirm.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/RowChoiceRules.h"
#include "entry/ui/RowFieldRules.h"
#include "entry/ui/RowHelpNotes.h"
#include "entry/ui/RowImportDialog.h"
#include "entry/ui/RowPlace.h"
#include "entry/ui/RowPostalCodePanel.h"
#include "entry/ui/StoredChoice.h"
#include "entry/ui/TDataBinder.h"

#include "ui_PropertyRowsPage.h"

#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

// The row's choice boxes whose position is the stored code and whose text is stored beside it.
QList<RowChoiceBox> rowCombos(const Ui::PropertyRowsPage &p)
{
    return {
        {p.cmb_Nationality, u"OwnerNationality", u"OwnerNationalityDesc"},
        {p.cmb_ShakhsType1, u"OwnerFlag", u"OwnerFlagDes"},
        {p.cm_GharadadType1, u"OwnerContractType", u"OwnerContractTypeDes"},
        {p.cmb_OwnerStateType1, u"OwnerStateType", u"OwnerStateTypeDes"},
        {p.cmb_OwnerStateUserType1, u"OwnerStateUserType", u"OwnerStateUserTypeDes"},
        {p.cmb_OwnerStateUseType1, u"OwnerStateUseType", u"OwnerStateUseTypeDes"},
        {p.cm_ShareType1, u"OwnerShareType", u"OwnerShareTypeDesc"},
    };
}

const QString kError = u"خطا"_s;

} // namespace

PropertyRowsPage::PropertyRowsPage(EntrySession &session, QWidget *page, EntryPageTools tools)
    : QObject(page)
    , m_session(session)
    , m_page(page)
    , m_tools(tools)
    , m_ui(std::make_unique<Ui::PropertyRowsPage>())
{
    m_ui->setupUi(page);
    Ui::PropertyRowsPage &p = *m_ui;
    m_place = new RowPlace(
        m_session, p.cmb_OwnerOstan, p.cmb_OwnerCity, p.cmb_OwnerCity2,
        [this] { return !m_session.isSent() && !m_session.files().writesBlocked(); }, this);
    connect(m_place, &RowPlace::placeChosen, this, &PropertyRowsPage::ProcSaveOwnerInfo);
    connect(m_place, &RowPlace::over3UnitLineOpen, this, &PropertyRowsPage::over3UnitLineOpen);
    m_panel = new RowPostalCodePanel(m_session, p, m_tools.exits, this);
    connect(m_panel, &RowPostalCodePanel::panelRowReturned, this, &PropertyRowsPage::grdOwnerIdnCellClick);
    connect(m_panel, &RowPostalCodePanel::codeConfirmed, this, &PropertyRowsPage::applyPostalCode);

    connect(p.BitBtn9, &QPushButton::clicked, this, &PropertyRowsPage::BitBtn9Click);
    connect(p.btn_ImportRows, &QPushButton::clicked, this, &PropertyRowsPage::btn_ImportRowsClick);
    connect(p.btn_Delete, &QPushButton::clicked, this, &PropertyRowsPage::btn_DeleteClick);
    // Enter in the panel's edit moves on; it never presses a row button.
    for (QPushButton *b : {p.BitBtn9, p.btn_Delete}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Clicking a grid row makes it the current row.
    connect(p.grdOwnerIdn, &QTableView::clicked, this, [this](const QModelIndex &index) {
        m_session.dm().qOwnerInfo.setRecNo(index.row() + 1);
        grdOwnerIdnCellClick();
    });
    // The row number beside the table follows the current row.
    connect(&m_session.dm().qOwnerInfo, &TClientDataSet::afterScroll, this, &PropertyRowsPage::showRowNumbers);

    auto *fields = new RowFieldRules(
        p, m_tools, [this] { return takesChoices(); }, this);
    connect(fields, &RowFieldRules::rowToSave, this, &PropertyRowsPage::ProcSaveOwnerInfo);
    connect(fields, &RowFieldRules::shareLeft, this, &PropertyRowsPage::shareCheckDue);
    connect(fields, &RowFieldRules::areaLeft, this, &PropertyRowsPage::areaChanged);
    new RowHelpNotes(p, *m_panel, this);
    auto *choices = new RowChoiceRules(
        m_session, p, [this] { return takesChoices(); }, this);
    connect(choices, &RowChoiceRules::rowToSave, this, &PropertyRowsPage::ProcSaveOwnerInfo);
    connect(choices, &RowChoiceRules::rowRulesDue, this, &PropertyRowsPage::rowRulesDue);
    connect(choices, &RowChoiceRules::areaExemptionsDue, this, &PropertyRowsPage::areaExemptionsDue);
    connect(choices, &RowChoiceRules::duplicateRowDue, this, &PropertyRowsPage::duplicateRowDue);
    connect(choices, &RowChoiceRules::shareCheckDue, this, &PropertyRowsPage::shareCheckDue);
    setUpCarriedOver();
}

PropertyRowsPage::~PropertyRowsPage() = default;

void PropertyRowsPage::bindFields()
{
    Ui::PropertyRowsPage &p = *m_ui;
    TClientDataSet *o = &m_session.dm().qOwnerInfo;
    const std::pair<QLineEdit *, const char16_t *> bound[] = {
        {p.edt_PostNoShow, u"OwnerPostNumber"},
        {p.edt_OwnerFirstName, u"OwnerFirstName"},
        {p.edt_OwnerLastName, u"OwnerLastName"},
        {p.edt_OwnerNationalCode, u"OwnerNationalCode"},
        {p.edt_OwnerTIN, u"OwnerTIN"},
        {p.edt_OwnerContractNo, u"OwnerContractNo"},
        {p.edt_OwnerTraceCode, u"OwnerTraceCode"},
        {p.edt_OwnerContractDate, u"OwnerContractDate"},
        {p.edt_OwnerContractTime, u"OwnerContractTime"},
        {p.edt_OwnerShareAmount, u"OwnerShareAmount"},
        {p.edt_OwnerStateArea, u"OwnerStateArea"},
        {p.edt_OwnerRegPlaqueMain, u"OwnerRegPlaqueMain"},
        {p.edt_OwnerRegPlaqueSub, u"OwnerRegPlaqueSub"},
        {p.edt_OwnerRegPlaquePart, u"OwnerRegPlaquePart"},
    };
    for (const auto &[edit, field] : bound)
        m_tools.binder.bind(edit, o, QString::fromUtf16(field));
    m_tools.binder.bind(p.mmo_OwnerAddress, o, u"OwnerAddress"_s, 150);
    m_tools.binder.bindByText(p.cmb_Priority, o, u"Priority"_s);
}

void PropertyRowsPage::setOpened()
{
    m_opened = true;
    m_place->setOpened();
}

bool PropertyRowsPage::takesChoices() const
{
    return m_opened && !m_session.isSent();
}

void PropertyRowsPage::fillReferenceLists(const QStringList &directorates)
{
    m_place->fillProvinces();
    m_ui->cmbOwnerOrg->clear();
    m_ui->cmbOwnerOrg->addItems(directorates);
    m_ui->cmbOwnerOrg->setCurrentIndex(-1);
}

// ---- Rows carried over -------------------------------------------------------------------

void PropertyRowsPage::setUpCarriedOver()
{
    // The bar under the grid with which the user confirms the shown row's copied facts.
    Ui::PropertyRowsPage &p = *m_ui;
    m_carriedOver = new CarriedOverConfirm(m_session.dm().qOwnerInfo, p.GroupBox5);
    p.GroupBox5Layout->insertWidget(p.GroupBox5Layout->indexOf(p.grdOwnerIdn) + 1, m_carriedOver);
    connect(m_carriedOver, &CarriedOverConfirm::confirmToggled, this, [this](bool confirmed) {
        TClientDataSet &o = m_session.dm().qOwnerInfo;
        if (!o.active() || o.isEmpty() || m_session.isSent() || m_session.files().writesBlocked()) {
            m_carriedOver->showRow();
            return;
        }
        o.edit();
        CarriedOverRows::setMark(o, confirmed ? CarriedOverRows::Mark::Confirmed : CarriedOverRows::Mark::Unconfirmed);
        // Saved at once, as a choice of the row is.
        ProcSaveOwnerInfo();
    });
}

void PropertyRowsPage::areaChanged()
{
    ProcSaveOwnerInfo();
    Q_EMIT areaExemptionsDue();
    m_session.refreshRowChoices(RowChoiceField::Area | RowChoiceField::City);
    Q_EMIT over3UnitLineOpen(Over3UnitAllowed(m_session.row().area, m_session.row().cityCode));
}

// ---- The page and its rows -----------------------------------------------------------------

void PropertyRowsPage::Page5Show()
{
    Q_EMIT headerSaveDue();
    const TClientDataSet &o = m_session.dm().qOwnerInfo;
    QLineEdit *area = m_ui->edt_OwnerStateArea;
    if (o.asBoolean(u"FlagPostNumber")) {
        area->setEnabled(false);
        setEditColor(area, InactiveColor);
        area->setText(u"0"_s);
    } else {
        area->setEnabled(true);
        setEditColor(area, Qt::white);
    }
    m_ui->grp_New->setEnabled(!o.asString(u"OwnerPostNumber").isEmpty());
}

void PropertyRowsPage::showOwnerRow()
{
    // Showing a row's share type is not choosing one: its check (and message) is for the user.
    const QSignalBlocker block(m_ui->cm_ShareType1);
    ProcLoadOwnerInfo();
}

void PropertyRowsPage::showRowNumbers()
{
    // The grids show the rows in RowIdns order: the position is the row's number.
    const TClientDataSet &o = m_session.dm().qOwnerInfo;
    const QString n = o.isEmpty() ? QString() : QString::number(o.recNo());
    m_ui->edt_RowNumber->setText(n);
    Q_EMIT rowNumberShown(n);
}

void PropertyRowsPage::showDuplicateArea(bool duplicate)
{
    m_ui->edt_OwnerStateArea->setEnabled(!duplicate);
    setEditColor(m_ui->edt_OwnerStateArea, duplicate ? InactiveColor : QColor(Qt::white));
}

void PropertyRowsPage::grdOwnerIdnCellClick()
{
    const TClientDataSet &o = m_session.dm().qOwnerInfo;
    showOwnerRow();
    // All of the row's own state, so its control state is not judged by another row's answers.
    refreshRowFromDataSet();
    const bool duplicate = o.asBoolean(u"FlagPostNumber");
    Q_EMIT rowShown(duplicate);
    showRowNumbers();
    showDuplicateArea(duplicate);
    const bool rows = !o.isEmpty();
    m_ui->btn_Delete->setEnabled(rows);
    m_ui->grp_New->setEnabled(rows && !o.asString(u"OwnerPostNumber").isEmpty());
    Q_EMIT headerSaveDue();
}

void PropertyRowsPage::BitBtn9Click()
{
    // New row: the postal-code panel decides whether a row is appended.
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    m_ui->edt_PostNumber->clear();
    if (!CanStartNewRow(o.recordCount()))
        return;
    if (o.state() == TClientDataSet::State::Edit || o.state() == TClientDataSet::State::Insert)
        ProcSaveOwnerInfo();
    m_panel->openForNewRow();
}

void PropertyRowsPage::procEmpty()
{
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    TClientDataSet &t = m_session.dm().qTempOwnerInfo;
    const bool firstRow = o.isEmpty();
    o.last();
    o.append();
    const QVariant rowIdns = o.value(u"RowIdns");
    if (firstRow)
        o.setValue(u"FId", 1);

    // The working copy is rebuilt from the rows file (which does not hold the new row yet) and
    // gets the new row's copy at its end.
    m_session.files().reloadWorkingCopy();
    t.last();
    t.append();
    t.setValue(u"RowIdns", rowIdns);
    if (firstRow)
        t.setValue(u"FId", 1);
    t.post();
    t.edit();
    if (!m_session.files().writesBlocked())
        m_session.files().save(nullptr, nullptr, &t);

    // The choices are cleared before anything saves the row: the new row must not take over
    // the codes the previous row left in the combos.
    const Ui::PropertyRowsPage &p = *m_ui;
    for (QComboBox *c : {p.cmb_Nationality, p.cmb_ShakhsType1, p.cm_GharadadType1, p.cmb_OwnerStateType1,
             p.cmb_OwnerStateUserType1, p.cmb_OwnerStateUseType1, p.cm_ShareType1, p.cmbOwnerOrg, p.cmb_Priority}) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
    }
    m_place->clear();
    Q_EMIT newRowStarted();
    ProcSaveOwnerInfo();
    showOwnerRow();
    showRowNumbers();
}

void PropertyRowsPage::applyPostalCode(const QString &code, bool correction)
{
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    TClientDataSet &t = m_session.dm().qTempOwnerInfo;
    m_ui->grp_New->setEnabled(true);
    if (!correction && !o.isEmpty() && !o.asString(u"OwnerPostNumber").isEmpty())
        procEmpty();
    else
        o.edit();
    // The declaration's first row: it and its working copy are the first row (FId 1).
    if (o.recordCount() == 1) {
        if (o.isNull(u"FId") || o.asInteger(u"FId") != 1)
            o.setValue(u"FId", 1);
        const QVariant rowIdns = o.value(u"RowIdns");
        if (!t.active())
            t.open();
        if (!t.locate(u"RowIdns", rowIdns)) {
            t.last();
            t.append();
            t.setValue(u"RowIdns", rowIdns);
            t.setValue(u"FId", 1);
            t.post();
            m_session.files().save(nullptr, nullptr, &t);
        }
        t.edit();
    }

    const PostalCodeResult result = ApplyConfirmedPostalCode(o, t, code);
    o.post();
    m_session.files().save(nullptr, &o, nullptr);
    o.edit();

    // Show what the row now holds (copied address and share type of a duplicate) and mirror
    // it into the working copy.
    showOwnerRow();
    ProcSaveOwnerInfo();
    showRowNumbers();
    showDuplicateArea(result.duplicate);
    Q_EMIT postalCodeApplied(result.duplicate);
    m_ui->btn_Delete->setEnabled(true);
}

void PropertyRowsPage::btn_DeleteClick()
{
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    if (m_session.isSent())
        return;
    switch (DecideRowDeletion(o)) {
    case RowDeletion::FirstRow: return;
    case RowDeletion::PrimaryWithDuplicates:
        MessageDlgRtl(PrimaryRowDeletionMessage(o.asString(u"OwnerPostNumber")), kError, mtError, mbOK);
        return;
    case RowDeletion::Ask:
        if (MessageDlgRtl(
                u"آيا از عمليات حذف رديف انتخاب شده اطمينان داريد؟"_s, u"توجه"_s, mtConfirmation, mbYes | mbNo)
            == mrYes) {
            const QVariant rowIdns = o.value(u"RowIdns");
            o.deleteRecord();
            if (!m_session.files().writesBlocked())
                m_session.files().save(nullptr, &o, nullptr);
            if (!o.isEmpty())
                o.edit();
            // The working copy forgets the row too.
            TClientDataSet &t = m_session.dm().qTempOwnerInfo;
            if (rowIdns.isValid() && t.active() && t.locate(u"RowIdns", rowIdns)) {
                t.deleteRecord();
                if (!m_session.files().writesBlocked())
                    m_session.files().save(nullptr, nullptr, &t);
                if (!t.isEmpty())
                    t.edit();
            }
            // The controls still show the deleted row: show the row that is now current, so
            // that its own choices, not the deleted row's, are saved with it.
            if (!o.isEmpty())
                grdOwnerIdnCellClick();
        }
        break;
    case RowDeletion::NoRows: break;
    }
    m_ui->grp_New->setEnabled(!o.isEmpty());
}

void PropertyRowsPage::btn_ImportRowsClick()
{
    if (m_session.isSent() || m_session.files().writesBlocked())
        return;
    TdmTaxreturn &dm = m_session.dm();
    // What the form shows goes into the declaration first, so the import starts from it.
    Q_EMIT headerSaveDue();
    RowImportDialog dialog(dm.qEstate, m_session.computation().taxYears, m_page->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    TdmTaxreturn &imported = dialog.result();
    for (auto [from, to] : {std::pair {&imported.qEstate, &dm.qEstate}, {&imported.qOwnerInfo, &dm.qOwnerInfo},
             {&imported.qTempOwnerInfo, &dm.qTempOwnerInfo}}) {
        from->post();
        to->loadContents(from->fieldDefs(), from->records(), from->nextAutoInc());
    }
    TClientDataSet &o = dm.qOwnerInfo;
    o.setIndexFieldNames({u"RowIdns"_s});
    dm.qEstate.first();
    // One save of the whole set: the declaration's history can undo the import as one step.
    m_session.files().save(&dm.qEstate, &o, &dm.qTempOwnerInfo);
    dm.qEstate.edit();
    dm.qTempOwnerInfo.edit();
    Q_EMIT rowsReplaced();
    o.first();
    o.edit();
    grdOwnerIdnCellClick();
    MessageDlgRtl(u"%1 رديف از فايل وارد شد."_s.arg(o.recordCount()), u"توجه"_s, mtInformation, mbOK);
}

// ---- Loading and saving the current row ----------------------------------------------------

void PropertyRowsPage::refreshRowFromDataSet()
{
    m_session.loadRowChoices();
}

void PropertyRowsPage::ProcLoadOwnerInfo()
{
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    if (!o.active())
        return;
    if (!m_session.isSent())
        o.edit();
    // The nationality is shown too: a combo left on another row's choice would be saved over
    // this row's nationality.
    for (const RowChoiceBox &c : rowCombos(*m_ui))
        selectRowCode(c.combo, o.value(QStringView(c.codeField)));
    Q_EMIT rowChoicesLoaded();
    m_place->loadRowPlace();
    const QVariant org = o.value(u"OwnerEdareKol");
    m_ui->cmbOwnerOrg->setCurrentIndex(!org.isValid() || org.toInt() == -1 ? -1 : EdareKolCodeToIndex(org.toString()));
}

void PropertyRowsPage::ProcSaveOwnerInfo()
{
    if (!storeOwnerRow())
        return;
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    EntryFiles &files = m_session.files();
    const auto saved = files.write(nullptr, &o, nullptr);
    o.edit();
    files.note(saved);
    files.saveWorkingCopy();
}

void PropertyRowsPage::saveOwnerRowInMemory()
{
    // The chain saves the row on every keystroke; the files follow when the edit is left.
    if (storeOwnerRow())
        ::procSaveTempFile(m_session.dm().qOwnerInfo, m_session.dm().qTempOwnerInfo);
}

Table3Chain::ShownRow PropertyRowsPage::shownRowValues() const
{
    const TClientDataSet &o = m_session.dm().qOwnerInfo;
    Table3Chain::ShownRow row;
    row.writable = o.active() && !m_session.isSent() && !m_session.files().writesBlocked();
    if (!row.writable)
        return row;
    auto &v = row.values;
    v.append({u"OwnerlengthCoord"_s, o.asBoolean(u"FlagPostNumber") ? 1 : 2});
    appendRowChoices(rowCombos(*m_ui), v);
    const QComboBox *org = m_ui->cmbOwnerOrg;
    if (org->currentIndex() >= 0) {
        v.append({u"OwnerEdareKol"_s, EdareKolIndexToCode(org->currentIndex()).toInt()});
        v.append({u"OwnerEdareKolDesc"_s, org->currentText()});
    }
    m_place->appendRowPlace(v);
    appendRowChoices(m_table3Choices, v);
    v.append({u"OwnerContractDate"_s, HeaderSave::storedDate(m_ui->edt_OwnerContractDate->text())});
    return row;
}

bool PropertyRowsPage::storeOwnerRow()
{
    const Table3Chain::ShownRow row = shownRowValues();
    if (!row.writable)
        return false;
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    o.edit();
    for (const auto &[field, value] : row.values)
        o.setValue(field, value);
    o.post();
    o.edit();
    return true;
}
