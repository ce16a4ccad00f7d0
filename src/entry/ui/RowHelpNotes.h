#pragma once

#include <QObject>

class RowPostalCodePanel;

namespace Ui {
class PropertyRowsPage;
} // namespace Ui

// The notes of table 2: a button beside a field shows its note; a click on the note, or on the
// group around it, hides it again, as it hides the postal-code panel's error.
class RowHelpNotes : public QObject
{
    Q_OBJECT

public:
    RowHelpNotes(Ui::PropertyRowsPage &ui, RowPostalCodePanel &panel, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideOnClick(QObject *watched);

    Ui::PropertyRowsPage &m_ui;
    RowPostalCodePanel &m_panel;
};
