// Figures that explain themselves: each computed line of table 3 says, on hover and on F1,
// how it was reached with the row's own numbers (the chain's record of its own steps).
#include "entry/ui/TfrmEstate.h"

#include <QLineEdit>
#include <QShortcut>
#include <QToolTip>

using namespace Qt::StringLiterals;

void TfrmEstate::setUpExplanations()
{
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(u"sc_ExplainLine"_s);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        for (int i = 0; i < Table3LineCount; ++i) {
            QLineEdit *edit = m_table3Edits[size_t(i)];
            if (edit && edit->hasFocus()) {
                showExplanation(table3LineAt(i));
                return;
            }
        }
    });
}

void TfrmEstate::showExplanations()
{
    for (int i = 0; i < Table3LineCount; ++i) {
        if (QLineEdit *edit = m_table3Edits[size_t(i)])
            edit->setToolTip(m_chain->explanation(table3LineAt(i)));
    }
}

QString TfrmEstate::showExplanation(Table3Line line)
{
    QLineEdit *edit = lineEdit(line);
    const QString text = m_chain->explanation(line);
    if (edit && !text.isEmpty())
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit);
    return text;
}
