/*
 * Presents a dataset as a table model. The constructor resolves each column's field name to a
 * field index once, keeps the row count, and listens to the dataset. Cells are read by row number
 * through viewRecord, leaving the current record alone. A column's CellText formatter, when set,
 * formats all of its cells, nulls included.
 */
#include "entry/ui/TDataSetGridModel.h"

#include "data/TClientDataSet.h"

TDataSetGridModel::TDataSetGridModel(TClientDataSet *dataSet, QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
    , m_columns(std::move(columns))
{
    for (const Column &c : m_columns)
        m_fields << m_dataSet->field(c.field);
    // One formatter slot per column, empty until setCellText fills it.
    m_cellTexts.resize(m_columns.size());
    // The cached count lets reload() tell a change in the number of rows from a change of values.
    m_rows = m_dataSet->recordCount();
    connect(m_dataSet, &TClientDataSet::contentsChanged, this, &TDataSetGridModel::reload);
    connect(m_dataSet, &TClientDataSet::fieldChanged, this, [this] {
        // A typed value shows in the grid at once; the row count is unchanged by it.
        if (m_rows > 0)
            Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::DisplayRole});
    });
}

void TDataSetGridModel::setCellText(int column, CellText text)
{
    // An out-of-range column is ignored.
    if (column >= 0 && column < m_cellTexts.size())
        m_cellTexts[column] = std::move(text);
}

void TDataSetGridModel::reload()
{
    const int rows = m_dataSet->recordCount();
    // A new row count resets the model, which drops views' selections. The same count only
    // repaints every cell.
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (m_rows > 0) {
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::DisplayRole});
    }
}

int TDataSetGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDataSetGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // viewRecord counts from 1: model row 0 is record 1.
    const RecordValues *record = m_dataSet->viewRecord(index.row() + 1);
    if (!record)
        return {};
    const QVariant &v = record->at(m_fields[index.column()]);
    // A formatter also receives null values and decides what they show.
    if (const CellText &text = m_cellTexts[index.column()])
        return text(v);
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

QVariant TDataSetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns[section].title) : QVariant();
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}
