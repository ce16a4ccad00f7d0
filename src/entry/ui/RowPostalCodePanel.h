#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class EntrySession;
class FieldExits;
class QLabel;

namespace Ui {
class PropertyRowsPage;
} // namespace Ui

// The panel of table 2 in which a property row's postal code is typed: a row's code is only
// ever set here. It opens for a new row or to correct the current row's code, and works on
// the row it was opened for, whichever row is current when it is confirmed.
class RowPostalCodePanel : public QObject
{
    Q_OBJECT

public:
    RowPostalCodePanel(EntrySession &session, Ui::PropertyRowsPage &ui, FieldExits &exits, QObject *parent);

    // Opened to correct the current row's code (not for a new row).
    bool CorrectionMode() const { return m_correction; }

    // Opens the panel for a new row.
    void openForNewRow();
    void btn_CorrectionPostClick();
    void btn_ConfirmPostalCodeClick();
    void Btn_CancelClick();
    void GrpErrPostNumberClick();
    void edt_PostNumberExit();

Q_SIGNALS:
    // The panel's row was made current again: it is to be shown, with its own choices.
    void panelRowReturned();
    // A valid code was confirmed for the panel's row (`correction`) or a new row.
    void codeConfirmed(const QString &code, bool correction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindPanelToCurrentRow();
    void returnToPanelRow();
    void showPanel();

    EntrySession &m_session;
    Ui::PropertyRowsPage &m_ui;
    FieldExits &m_exits;
    QLabel *m_panelRow = nullptr;
    QVariant m_panelRowIdns; // the row the panel was opened for
    bool m_correction = false;
};
