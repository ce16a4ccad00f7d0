#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// The computed figures of the declaration record (column totals, tables 1 and 4, section B)
// explain themselves on their edits: the explanation is the edit's tool tip, and F1 on a
// focused edit shows it beside the edit.
class TFigureTips : public QObject
{
    Q_OBJECT
public:
    // `explanation` gives a field's current explanation (empty when it has none).
    TFigureTips(QWidget *form, std::function<QString(const QString &field)> explanation);

    void addEdit(QLineEdit *edit, const QString &field);
    // Every edit's tool tip from its field's explanation.
    void refresh();
    // Shows the explanation of `widget` beside it when it is one of the edits and has one;
    // returns the text shown.
    QString show(QWidget *widget) const;

private:
    std::function<QString(const QString &)> m_explanation;
    QList<QPair<QLineEdit *, QString>> m_edits;
};
