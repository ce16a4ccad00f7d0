// A property row's postal code confirmed in the panel of table 2, the taxpayer's own postal code
// and directorate on page "1", and the wiring of the row controls.
#include "entry/ui/TfrmEstate.h"

#include "common/ReferenceTables.h"
#include "common/ui/EditValidators.h"
#include "data/TdmTaxreturn.h"
#include "entry/OwnerRowRules.h"
#include "entry/ui/FieldExits.h"
#include "entry/ui/RowPostalCodePanel.h"
#include "transfer/TClientEncryptDecrypt.h"

#include "ui_EstatePage1.h"
#include "ui_EstatePage5.h"

#include <QKeyEvent>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Hands the events of page 1's postal-code halves to the form.
class PostalCodeEvents : public QObject
{
public:
    PostalCodeEvents(QObject *parent, std::function<bool(QObject *, QEvent *)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_handler;
};

} // namespace

void TfrmEstate::connectOwnerRows()
{
    const auto onUser = [this](QComboBox *combo, void (TfrmEstate::*handler)()) {
        connect(combo, &QComboBox::activated, this, [this, handler] {
            if (m_opened && !isSent())
                (this->*handler)();
        });
    };
    onUser(p1->cmb_Orgir, &TfrmEstate::cmb_OrgirChange);
    connect(m_postalPanel, &RowPostalCodePanel::panelRowReturned, this, &TfrmEstate::grdOwnerIdnCellClick);
    connect(m_postalPanel, &RowPostalCodePanel::codeConfirmed, this, &TfrmEstate::applyPostalCode);
    // Enter in the panel's edit moves on; it never presses a row button.
    for (QPushButton *b : {p5->BitBtn9, p5->btn_Delete}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The row number beside each table follows the current row.
    connect(&m_dm.qOwnerInfo, &TClientDataSet::afterScroll, this, &TfrmEstate::showRowNumbers);

    auto *events = new PostalCodeEvents(this, [this](QObject *w, QEvent *e) { return postalCodeEvent(w, e); });
    for (QWidget *w : {p1->Edt_codePosti1, p1->Edt_codePosti2})
        w->installEventFilter(events);
}

bool TfrmEstate::postalCodeEvent(QObject *watched, QEvent *event)
{
    // The dialog hides itself after the pages are gone; their widgets still send events.
    if (m_destroying)
        return false;
    switch (event->type()) {
    case QEvent::KeyRelease: {
        // A completed half moves the focus on.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!m_opened || key->text().isEmpty() || !key->text().front().isDigit())
            break;
        if (watched == p1->Edt_codePosti1 && p1->Edt_codePosti1->text().trimmed().size() == 5)
            p1->Edt_codePosti2->setFocus(Qt::TabFocusReason);
        else if (watched == p1->Edt_codePosti2 && p1->Edt_codePosti2->text().trimmed().size() == 5)
            p1->Edt_PreTel->setFocus(Qt::TabFocusReason);
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!m_opened || m_exits->checking() || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason)
            break;
        if (watched == p1->Edt_codePosti1)
            Edt_codePosti1Exit();
        else if (watched == p1->Edt_codePosti2)
            Edt_codePosti2Exit();
        break;
    }
    default: break;
    }
    return false;
}

void TfrmEstate::applyPostalCode(const QString &code, bool correction)
{
    TClientDataSet &o = m_dm.qOwnerInfo;
    TClientDataSet &t = m_dm.qTempOwnerInfo;
    p5->grp_New->setEnabled(true);

    if (!correction && !o.isEmpty() && !o.asString(u"OwnerPostNumber").isEmpty()) {
        procEmpty();
    } else {
        o.edit();
    }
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
            onSaveResult(saveSet(nullptr, nullptr, &t));
        }
        t.edit();
    }

    const PostalCodeResult result = ApplyConfirmedPostalCode(o, t, code);
    o.post();
    onSaveResult(saveSet(nullptr, &o, nullptr));
    o.edit();

    // Show what the row now holds (copied address and share type of a duplicate) and mirror
    // it into the working copy.
    showOwnerRow();
    ProcSaveOwnerInfo();
    showRowNumbers();
    showDuplicateArea(result.duplicate);
    if (result.duplicate) {
        DiablePostDouble();
    } else {
        unlockRowAmounts();
        procGhardadEjareTypeControlWithoutEmptyText();
    }
    p5->btn_Delete->setEnabled(true);
}

// ---- Page "1" ------------------------------------------------------------------------------

void TfrmEstate::Edt_codePosti1Exit()
{
    if (!isSent())
        CheckPostalCodeEdit(p1->Edt_codePosti1);
}

void TfrmEstate::Edt_codePosti2Exit()
{
    if (!isSent())
        CheckPostalCodeEdits(p1->Edt_codePosti1, p1->Edt_codePosti2);
}

void TfrmEstate::cmb_OrgirChange()
{
    const int index = p1->cmb_Orgir->currentIndex();
    p1->Edt_Edare->setText(index >= 0 ? EdareKolIndexToCode(index) : QString());
}
