/*
 * Walks every grid layout under a widget and pairs each label cell with the cell to its right. The
 * label becomes the buddy of that field, or of the first line edit of a field built from several
 * edits. The remaining edits of such a field get accessible names made from the caption.
 */
#include "common/ui/CaptionBuddies.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

bool isField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

// The widget of a grid cell; for a cell holding a row of widgets (a field with its help
// button), the first field of that row.
QWidget *widgetAt(const QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    if (!item)
        return nullptr;
    // A plain widget cell is returned as it is; for a nested layout, the first widget that is a
    // field or directly holds line edits is returned.
    if (item->widget())
        return item->widget();
    if (const QLayout *inner = item->layout()) {
        for (int i = 0; i < inner->count(); ++i) {
            QWidget *w = inner->itemAt(i)->widget();
            if (w && (isField(w) || !w->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly).isEmpty()))
                return w;
        }
    }
    return nullptr;
}

void linkRow(QLabel *caption, QWidget *field)
{
    if (isField(field)) {
        caption->setBuddy(field);
        return;
    }
    const QList<QLineEdit *> parts = field->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    if (parts.isEmpty())
        return;
    caption->setBuddy(parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i)
        parts[i]->setAccessibleName(u"%1 (بخش %2)"_s.arg(caption->text().remove(u'*').trimmed()).arg(i + 1));
}

} // namespace

void linkCaptionBuddies(QWidget *root)
{
    for (const QGridLayout *grid : root->findChildren<QGridLayout *>()) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column + 1 < grid->columnCount(); ++column) {
                auto *caption = qobject_cast<QLabel *>(widgetAt(grid, row, column));
                QWidget *field = widgetAt(grid, row, column + 1);
                // A label that already has a buddy is left alone, and a label next to a label is
                // skipped; nested grids are visited too, because findChildren searches
                // recursively.
                if (caption && field && !caption->buddy() && !qobject_cast<QLabel *>(field))
                    linkRow(caption, field);
            }
        }
    }
}
