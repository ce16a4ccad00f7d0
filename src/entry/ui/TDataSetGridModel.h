#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

class TClientDataSet;

// A read-only grid over the visible records of a dataset, one column per field, in the
// dataset's order; it follows the dataset's changes. Rows are drawn without moving the
// dataset's cursor.
class TDataSetGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column {
        QString title;
        QString field;
    };

    TDataSetGridModel(TClientDataSet *dataSet, QList<Column> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<Column> &columns() const { return m_columns; }
    // The column field's stored values shown as text (a code shown by its meaning).
    using CellText = std::function<QString(const QVariant &stored)>;
    void setCellText(int column, CellText text);
    // Re-reads everything (after the dataset was reloaded or reordered).
    void reload();

private:
    TClientDataSet *m_dataSet;
    QList<Column> m_columns;
    QList<int> m_fields;
    QList<CellText> m_cellTexts;
    int m_rows = 0;
};
