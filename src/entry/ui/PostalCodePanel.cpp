// The postal-code panel of table 2 (a row's postal code is only ever set here) and the wiring of
// the row controls.
#include "entry/ui/TfrmEstate.h"

#include "common/Identifiers.h"
#include "common/ReferenceTables.h"
#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/OwnerRowRules.h"
#include "entry/ui/FieldExits.h"
#include "transfer/TClientEncryptDecrypt.h"

#include "ui_EstatePage5.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Hands the events of the panel to the form.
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
    onUser(p5->cmb_OwnerOstan, &TfrmEstate::cmb_OwnerOstanChange);
    onUser(p5->cmb_OwnerCity, &TfrmEstate::cmb_OwnerCityChange);
    onUser(p5->cmb_OwnerCity2, &TfrmEstate::cmb_OwnerCity2Change);
    connect(p5->btn_CorrectionPost, &QPushButton::clicked, this, &TfrmEstate::btn_CorrectionPostClick);
    connect(p5->btn_ConfirmPostalCode, &QPushButton::clicked, this, &TfrmEstate::btn_ConfirmPostalCodeClick);
    connect(p5->Btn_Cancel, &QPushButton::clicked, this, &TfrmEstate::Btn_CancelClick);
    // The panel's buttons act on a click only: Enter in the edit moves on, never confirms.
    for (QPushButton *b : {p5->btn_ConfirmPostalCode, p5->Btn_Cancel, p5->BitBtn9, p5->btn_Delete}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    p5->pnl_GetPostCode->hide();
    p5->GrpErrPostNumber->hide();
    p5->edt_PostNumber->setMaxLength(10);
    // Which row the panel works on, so that clicking another row meanwhile cannot mislead.
    m_panelRow = new QLabel(p5->pnl_GetPostCode);
    m_panelRow->setObjectName(u"lbl_PanelRow"_s);
    if (auto *grid = qobject_cast<QGridLayout *>(p5->pnl_GetPostCode->layout()))
        grid->addWidget(m_panelRow, grid->rowCount(), 0, 1, grid->columnCount());
    // The row number beside each table follows the current row.
    connect(&m_dm.qOwnerInfo, &TClientDataSet::afterScroll, this, &TfrmEstate::showRowNumbers);

    auto *events = new PostalCodeEvents(this, [this](QObject *w, QEvent *e) { return postalCodeEvent(w, e); });
    for (QWidget *w : {static_cast<QWidget *>(p5->edt_PostNumber), static_cast<QWidget *>(p5->btn_ConfirmPostalCode),
             static_cast<QWidget *>(p5->Btn_Cancel)})
        w->installEventFilter(events);
}

bool TfrmEstate::postalCodeEvent(QObject *watched, QEvent *event)
{
    // The dialog hides itself after the pages are gone; their widgets still send events.
    if (m_destroying)
        return false;
    const bool panel
        = watched == p5->edt_PostNumber || watched == p5->btn_ConfirmPostalCode || watched == p5->Btn_Cancel;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Escape cancels the panel; it must not reach the dialog, which would close the form.
        if (panel && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            Btn_CancelClick();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!m_opened || m_exits->checking() || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason)
            break;
        if (watched == p5->edt_PostNumber)
            edt_PostNumberExit();
        break;
    }
    default: break;
    }
    return false;
}

void TfrmEstate::btn_CorrectionPostClick()
{
    if (isSent() || m_dm.qOwnerInfo.isEmpty())
        return;
    CorrectionMode = true;
    bindPanelToCurrentRow();
    p5->pnl_GetPostCode->show();
    p5->edt_PostNumber->setFocus(Qt::OtherFocusReason);
}

void TfrmEstate::bindPanelToCurrentRow()
{
    const TClientDataSet &o = m_dm.qOwnerInfo;
    const bool rowTakesCode = !o.isEmpty() && (CorrectionMode || o.asString(u"OwnerPostNumber").isEmpty());
    m_panelRowIdns = o.isEmpty() ? QVariant() : o.value(u"RowIdns");
    if (!rowTakesCode) {
        m_panelRow->setText(u"کدپستي رديف جديد"_s);
        return;
    }
    const QString code = o.asString(u"OwnerPostNumber");
    m_panelRow->setText(u"کدپستي رديف "_s + QString::number(o.recNo())
        + (code.isEmpty() ? QString() : u" (کدپستي فعلي: "_s + code + u")"_s));
}

void TfrmEstate::returnToPanelRow()
{
    // The panel was opened for another row than the one now current: that row is shown again
    // (its own choices with it) and the code goes to it alone.
    TClientDataSet &o = m_dm.qOwnerInfo;
    if (!m_panelRowIdns.isValid() || o.isEmpty() || o.value(u"RowIdns") == m_panelRowIdns)
        return;
    if (o.locate(u"RowIdns", m_panelRowIdns))
        grdOwnerIdnCellClick();
}

void TfrmEstate::Btn_CancelClick()
{
    p5->pnl_GetPostCode->hide();
    p5->GrpErrPostNumber->hide();
    setEditColor(p5->edt_PostNumber, Qt::white);
}

void TfrmEstate::GrpErrPostNumberClick()
{
    p5->GrpErrPostNumber->hide();
}

void TfrmEstate::edt_PostNumberExit()
{
    // Leaving a hidden panel (confirmed or cancelled) checks nothing.
    if (!p5->pnl_GetPostCode->isVisible())
        return;
    QLineEdit *edit = p5->edt_PostNumber;
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || IsValidPostalCode(text)) {
        setEditColor(edit, Qt::white);
        p5->GrpErrPostNumber->hide();
        return;
    }
    // Anywhere but the panel's own buttons, the focus comes back to the code.
    QWidget *next = QApplication::focusWidget();
    p5->GrpErrPostNumber->show();
    setEditColor(edit, ErrorColor);
    if (next != p5->Btn_Cancel && next != p5->btn_ConfirmPostalCode)
        focusLater(edit);
}

void TfrmEstate::btn_ConfirmPostalCodeClick()
{
    TClientDataSet &o = m_dm.qOwnerInfo;
    TClientDataSet &t = m_dm.qTempOwnerInfo;
    QLineEdit *edit = p5->edt_PostNumber;
    const QString code = edit->text().trimmed();
    if (code.isEmpty()) {
        MessageDlgRtl(u"لطفا کدپستي را وارد نماييد"_s, u"توجه"_s, mtWarning, mbOK);
        edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The panel itself says a correct code is required: an invalid one is not taken.
    if (!IsValidPostalCode(code)) {
        p5->GrpErrPostNumber->show();
        setEditColor(edit, ErrorColor);
        edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (isSent() || m_writeBlocked)
        return;
    returnToPanelRow();
    p5->grp_New->setEnabled(true);

    if (!CorrectionMode && !o.isEmpty() && !o.asString(u"OwnerPostNumber").isEmpty()) {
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
    p5->GrpErrPostNumber->hide();
    setEditColor(edit, Qt::white);
    p5->pnl_GetPostCode->hide();
}
