#pragma once

#include "entry/ui/TDataSetGridModel.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class TClientDataSet;

// The bar under table 2 for a property row carried over from last year's declaration: it says
// so and holds the check box with which the user confirms the row's copied facts. It follows
// the current row of the rows dataset and is hidden on rows that were not carried over.
class CarriedOverConfirm final : public QFrame
{
    Q_OBJECT
public:
    CarriedOverConfirm(TClientDataSet &rows, QWidget *parent = nullptr);

    QCheckBox *checkBox() const { return m_check; }
    // Shows the current row's mark again (after a change the bar did not see).
    void showRow();

Q_SIGNALS:
    // The user checked (true) or cleared the box; the current row's mark is not yet changed.
    void confirmToggled(bool confirmed);

private:
    TClientDataSet &m_rows;
    QLabel *m_text = nullptr;
    QCheckBox *m_check = nullptr;
};

// The model of table 2: a first column that shows whether a row was carried over from last
// year and whether the user has confirmed it, then the columns given.
TDataSetGridModel *newCarriedOverGridModel(
    TClientDataSet &rows, QList<TDataSetGridModel::Column> columns, QObject *parent);
