/*
 * Shows a bar for the current row of the rows dataset when that row carries a carried-over mark,
 * with a check box that reflects whether it is confirmed. The bar re-reads the mark after
 * scrolling, after a reload of the contents and after any change to the mark field. The user's
 * click is passed on as confirmToggled, and this class never writes the mark itself.
 * newCarriedOverGridModel puts the mark as the first column of the grid.
 */
#include "entry/ui/CarriedOverConfirm.h"

#include "data/TClientDataSet.h"
#include "entry/CarriedOverRows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

CarriedOverConfirm::CarriedOverConfirm(TClientDataSet &rows, QWidget *parent)
    : QFrame(parent)
    , m_rows(rows)
{
    setObjectName(u"pnl_CarriedOver"_s);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(u"#pnl_CarriedOver { background: #fff4d6; }"_s);
    m_text = new QLabel(
        u"مشخصات ملک و مستاجر اين رديف از اظهارنامه سال قبل منتقل شده است؛ آن را با وضعيت امسال مقايسه و در صورت لزوم اصلاح نماييد."_s,
        this);
    m_text->setObjectName(u"lbl_CarriedOver"_s);
    m_text->setWordWrap(true);
    m_check = new QCheckBox(u"مشخصات اين رديف بررسي شد و صحيح است"_s, this);
    m_check->setObjectName(u"chk_CarriedOverConfirmed"_s);
    // Out of the fields' Enter order: a click, or Space once the check list led here.
    m_check->setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_check);

    // clicked fires only on user interaction, so setChecked in showRow does not raise
    // confirmToggled.
    connect(m_check, &QCheckBox::clicked, this, &CarriedOverConfirm::confirmToggled);
    connect(&m_rows, &TClientDataSet::afterScroll, this, &CarriedOverConfirm::showRow);
    connect(&m_rows, &TClientDataSet::contentsChanged, this, &CarriedOverConfirm::showRow);
    // The mark field's index is looked up on every change, and changes to other fields are
    // ignored.
    connect(&m_rows, &TClientDataSet::fieldChanged, this, [this](int field) {
        if (field == m_rows.fieldIndex(CarriedOverRows::kMarkField))
            showRow();
    });
    // Called once here so the bar matches the row that is current at construction.
    showRow();
}

void CarriedOverConfirm::showRow()
{
    const CarriedOverRows::Mark mark = CarriedOverRows::markOf(m_rows);
    // Rows without a mark hide the whole bar. Any mark other than Confirmed leaves the box
    // unchecked.
    setVisible(mark != CarriedOverRows::Mark::None);
    m_check->setChecked(mark == CarriedOverRows::Mark::Confirmed);
}

TDataSetGridModel *newCarriedOverGridModel(
    TClientDataSet &rows, QList<TDataSetGridModel::Column> columns, QObject *parent)
{
    // The mark column is put in front, so it is column 0, which the cell-text function below
    // formats.
    columns.prepend({u"از سال قبل"_s, CarriedOverRows::kMarkField.toString()});
    auto *model = new TDataSetGridModel(&rows, std::move(columns), parent);
    model->setCellText(0, &CarriedOverRows::markText);
    return model;
}
