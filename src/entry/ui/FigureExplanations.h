#pragma once

#include "entry/Table3Lines.h"

#include <QObject>

class EntrySession;
class QWidget;
class TDataBinder;
class TFigureTips;
class Table3Page;

// Figures that explain themselves: each computed line of table 3, each column total and each
// computed figure of tables 1 and 4 and section B says, on hover and on F1, how it was reached
// with the declaration's own numbers (the computing steps' record of themselves).
class FigureExplanations : public QObject
{
    Q_OBJECT

public:
    // The declaration's figures among the bound edits of `form` explain themselves.
    FigureExplanations(EntrySession &session, const TDataBinder &binder, Table3Page &table3, QWidget *form);

    // The explanations as the figures are now, each steps run once more.
    void refresh();
    // Shows how a line of table 3 was reached beside its edit (F1 on the edit does the same)
    // and returns the text; empty for a typed line.
    QString showExplanation(Table3Line line);

private:
    // F1 on a line's edit: its explanation. False when no line has the focus.
    bool explainFocusedLine();

    EntrySession &m_session;
    Table3Page &m_table3;
    TFigureTips *m_tips = nullptr;
};
