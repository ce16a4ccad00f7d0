/*
 * Wires table 2's help buttons so each shows its note box, and hides notes again on a mouse press
 * by filtering presses on the notes, their labels and two surrounding groups. A press on the
 * postal-code error group or its label is passed to the postal-code panel instead. The filter
 * never consumes the press, so the pressed widget still receives it.
 */
#include "entry/ui/RowHelpNotes.h"

#include "entry/ui/RowPostalCodePanel.h"

#include "ui_PropertyRowsPage.h"

#include <QEvent>

#include <utility>

RowHelpNotes::RowHelpNotes(Ui::PropertyRowsPage &ui, RowPostalCodePanel &panel, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_panel(panel)
{
    const std::pair<QToolButton *, QGroupBox *> shows[]
        = {{ui.img_helpAshar, ui.Grp_helpAshar}, {ui.img_helpPriority, ui.grpHelpPriority},
            {ui.img_helpUser, ui.Grp_helpUser}, {ui.img_helpUse, ui.Grp_helpUse}};
    for (const auto &[button, box] : shows)
        connect(button, &QToolButton::clicked, box, &QWidget::show);
    ui.Grp_helpAshar->hide();
    // Each label is watched as well as its box, so a press that lands on the label also counts.
    for (QWidget *w : {static_cast<QWidget *>(ui.Grp_helpAshar), static_cast<QWidget *>(ui.lbl_helpAshar),
             static_cast<QWidget *>(ui.grpHelpPriority), static_cast<QWidget *>(ui.lbl_helpPriority),
             static_cast<QWidget *>(ui.Grp_helpUser), static_cast<QWidget *>(ui.lbl_helpUser),
             static_cast<QWidget *>(ui.Grp_helpUse), static_cast<QWidget *>(ui.lbl_helpUse),
             static_cast<QWidget *>(ui.GroupBox5), static_cast<QWidget *>(ui.grp_New),
             static_cast<QWidget *>(ui.GrpErrPostNumber), static_cast<QWidget *>(ui.lbl_ErrPostNumber)})
        w->installEventFilter(this);
}

bool RowHelpNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        hideOnClick(watched);
    // The base filter returns false, so the press still reaches the widget after the notes are
    // hidden.
    return QObject::eventFilter(watched, event);
}

void RowHelpNotes::hideOnClick(QObject *watched)
{
    Ui::PropertyRowsPage &p = m_ui;
    const auto hide = [](std::initializer_list<QWidget *> boxes) {
        for (QWidget *b : boxes)
            b->hide();
    };
    // The first matching branch wins. The User and Use notes also close the priority note,
    // GroupBox5 closes the Ashar and priority notes, and grp_New closes all four notes.
    if (watched == p.Grp_helpAshar || watched == p.lbl_helpAshar)
        hide({p.Grp_helpAshar});
    else if (watched == p.grpHelpPriority || watched == p.lbl_helpPriority)
        hide({p.grpHelpPriority});
    else if (watched == p.Grp_helpUser || watched == p.lbl_helpUser)
        hide({p.Grp_helpUser, p.grpHelpPriority});
    else if (watched == p.Grp_helpUse || watched == p.lbl_helpUse)
        hide({p.Grp_helpUse, p.grpHelpPriority});
    else if (watched == p.GroupBox5)
        hide({p.Grp_helpAshar, p.grpHelpPriority});
    else if (watched == p.grp_New)
        hide({p.Grp_helpAshar, p.grpHelpPriority, p.Grp_helpUser, p.Grp_helpUse});
    else if (watched == p.GrpErrPostNumber || watched == p.lbl_ErrPostNumber)
        m_panel.GrpErrPostNumberClick();
}
