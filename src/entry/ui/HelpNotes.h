#pragma once

#include <QObject>

class QWidget;

// The small notes of the entry form: a button or picture beside a field shows its note, and a
// click on the note, on its text or on the group around it hides it again. Found among the
// form's controls by their object names, whichever page holds them.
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
