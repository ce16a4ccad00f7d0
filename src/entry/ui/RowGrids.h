#pragma once

#include "entry/ui/TDataSetGridModel.h"

#include <QList>
#include <QObject>

class EntrySession;
class PropertyRowsPage;
class QTableView;
class Table3Page;

// The two grids of all property rows, table 2's and table 3's: their columns, the highlight on
// the row the form shows, and a move of the highlight (a click, the arrow keys, Page Up/Down)
// showing and editing that row.
class RowGrids : public QObject
{
    Q_OBJECT

public:
    RowGrids(EntrySession &session, PropertyRowsPage &rows, Table3Page &table3, QObject *parent);

    // The form has opened: from now on a move of the highlight shows its row.
    void setOpened() { m_opened = true; }
    // Shows row `row` (from 1) in table 2's grid, or in table 3's.
    void showRow(bool inTable3, int row);
    // The rows were replaced (an import): both grids read them again.
    void reload();
    // The highlight on the row the form shows.
    void selectCurrentRow();

private:
    // The columns of a row's identity, which both grids show.
    static QList<TDataSetGridModel::Column> identityColumns();
    // Table 3's grid: the row's place and kind, its amounts titled as their lines, then its
    // identity.
    QList<TDataSetGridModel::Column> table3Columns() const;
    void follow(QTableView *grid, int row);
    QList<QTableView *> grids() const;

    EntrySession &m_session;
    PropertyRowsPage &m_rows;
    Table3Page &m_table3;
    TDataSetGridModel *m_rowsModel = nullptr;
    TDataSetGridModel *m_table3Model = nullptr;
    bool m_opened = false;
};
