#include "entry/ui/RowPostalCodePanel.h"

#include "common/Identifiers.h"
#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/EntrySession.h"
#include "entry/ui/EditColors.h"
#include "entry/ui/FieldExits.h"

#include "ui_PropertyRowsPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

RowPostalCodePanel::RowPostalCodePanel(
    EntrySession &session, Ui::PropertyRowsPage &ui, FieldExits &exits, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_ui(ui)
    , m_exits(exits)
{
    connect(m_ui.btn_CorrectionPost, &QPushButton::clicked, this, &RowPostalCodePanel::btn_CorrectionPostClick);
    connect(m_ui.btn_ConfirmPostalCode, &QPushButton::clicked, this, &RowPostalCodePanel::btn_ConfirmPostalCodeClick);
    connect(m_ui.Btn_Cancel, &QPushButton::clicked, this, &RowPostalCodePanel::Btn_CancelClick);
    // The buttons act on a click only: Enter in the edit moves on, never confirms.
    for (QPushButton *b : {m_ui.btn_ConfirmPostalCode, m_ui.Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_ui.pnl_GetPostCode->hide();
    m_ui.GrpErrPostNumber->hide();
    m_ui.edt_PostNumber->setMaxLength(10);
    // Which row the panel works on, so that clicking another row meanwhile cannot mislead.
    m_panelRow = new QLabel(m_ui.pnl_GetPostCode);
    m_panelRow->setObjectName(u"lbl_PanelRow"_s);
    if (auto *grid = qobject_cast<QGridLayout *>(m_ui.pnl_GetPostCode->layout()))
        grid->addWidget(m_panelRow, grid->rowCount(), 0, 1, grid->columnCount());
    for (QWidget *w : {static_cast<QWidget *>(m_ui.edt_PostNumber), static_cast<QWidget *>(m_ui.btn_ConfirmPostalCode),
             static_cast<QWidget *>(m_ui.Btn_Cancel)})
        w->installEventFilter(this);
    m_exits.watch(m_ui.edt_PostNumber, [this] { edt_PostNumberExit(); });
}

bool RowPostalCodePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Escape cancels the panel; it must not reach the dialog, which would close the form.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Btn_CancelClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RowPostalCodePanel::showPanel()
{
    bindPanelToCurrentRow();
    m_ui.pnl_GetPostCode->show();
    m_ui.edt_PostNumber->setFocus(Qt::OtherFocusReason);
}

void RowPostalCodePanel::openForNewRow()
{
    m_correction = false;
    m_ui.GrpErrPostNumber->hide();
    setEditColor(m_ui.edt_PostNumber, Qt::white);
    showPanel();
}

void RowPostalCodePanel::btn_CorrectionPostClick()
{
    if (m_session.isSent() || m_session.dm().qOwnerInfo.isEmpty())
        return;
    m_correction = true;
    showPanel();
}

void RowPostalCodePanel::bindPanelToCurrentRow()
{
    const TClientDataSet &o = m_session.dm().qOwnerInfo;
    const bool rowTakesCode = !o.isEmpty() && (m_correction || o.asString(u"OwnerPostNumber").isEmpty());
    m_panelRowIdns = o.isEmpty() ? QVariant() : o.value(u"RowIdns");
    if (!rowTakesCode) {
        m_panelRow->setText(u"کدپستي رديف جديد"_s);
        return;
    }
    const QString code = o.asString(u"OwnerPostNumber");
    m_panelRow->setText(u"کدپستي رديف "_s + QString::number(o.recNo())
        + (code.isEmpty() ? QString() : u" (کدپستي فعلي: "_s + code + u")"_s));
}

void RowPostalCodePanel::returnToPanelRow()
{
    // The panel was opened for another row than the one now current: that row is shown again
    // (its own choices with it) and the code goes to it alone.
    TClientDataSet &o = m_session.dm().qOwnerInfo;
    if (!m_panelRowIdns.isValid() || o.isEmpty() || o.value(u"RowIdns") == m_panelRowIdns)
        return;
    if (o.locate(u"RowIdns", m_panelRowIdns))
        Q_EMIT panelRowReturned();
}

void RowPostalCodePanel::Btn_CancelClick()
{
    m_ui.pnl_GetPostCode->hide();
    m_ui.GrpErrPostNumber->hide();
    setEditColor(m_ui.edt_PostNumber, Qt::white);
}

void RowPostalCodePanel::GrpErrPostNumberClick()
{
    m_ui.GrpErrPostNumber->hide();
}

void RowPostalCodePanel::edt_PostNumberExit()
{
    // Leaving a hidden panel (confirmed or cancelled) checks nothing.
    if (!m_ui.pnl_GetPostCode->isVisible())
        return;
    QLineEdit *edit = m_ui.edt_PostNumber;
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || IsValidPostalCode(text)) {
        setEditColor(edit, Qt::white);
        m_ui.GrpErrPostNumber->hide();
        return;
    }
    // Anywhere but the panel's own buttons, the focus comes back to the code.
    QWidget *next = QApplication::focusWidget();
    m_ui.GrpErrPostNumber->show();
    setEditColor(edit, ErrorColor);
    if (next != m_ui.Btn_Cancel && next != m_ui.btn_ConfirmPostalCode)
        m_exits.focusLater(edit);
}

void RowPostalCodePanel::btn_ConfirmPostalCodeClick()
{
    QLineEdit *edit = m_ui.edt_PostNumber;
    const QString code = edit->text().trimmed();
    if (code.isEmpty()) {
        MessageDlgRtl(u"لطفا کدپستي را وارد نماييد"_s, u"توجه"_s, mtWarning, mbOK);
        edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The panel itself says a correct code is required: an invalid one is not taken.
    if (!IsValidPostalCode(code)) {
        m_ui.GrpErrPostNumber->show();
        setEditColor(edit, ErrorColor);
        edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_session.isSent() || m_session.files().writesBlocked())
        return;
    returnToPanelRow();
    Q_EMIT codeConfirmed(code, m_correction);
    m_ui.GrpErrPostNumber->hide();
    setEditColor(edit, Qt::white);
    m_ui.pnl_GetPostCode->hide();
}
