#pragma once

#include <QObject>

class QWidget;

// The small notes of section A and table 3: a button or picture beside a field shows its note,
// and a click on the note, on its text or on the group around it hides it again. Found among
// the form's controls by their object names. The property rows' notes are their page's own
// (RowHelpNotes).
class HelpNotes : public QObject
{
    Q_OBJECT

public:
    explicit HelpNotes(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
};
