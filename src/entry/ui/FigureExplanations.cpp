/*
 * Gives the declaration's computed figures their explanations. Table-3 lines get ExplanationTip
 * tool tips set directly on their edits. Other figures bound to qEstate are handed to TFigureTips,
 * which asks the estate chain for a field's explanation. An F1 window shortcut first tries the
 * focused table-3 line and otherwise asks the tips to show for the focused widget.
 */
#include "entry/ui/FigureExplanations.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/FigureExplanation.h"
#include "entry/Table3Chain.h"
#include "entry/ui/ExplanationTip.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TFigureTips.h"
#include "entry/ui/Table3Page.h"

#include <QLineEdit>
#include <QShortcut>
#include <QToolTip>

using namespace Qt::StringLiterals;

FigureExplanations::FigureExplanations(
    EntrySession &session, const TDataBinder &binder, Table3Page &table3, QWidget *form)
    : QObject(form)
    , m_session(session)
    , m_table3(table3)
{
    m_tips
        = new TFigureTips(form, [this](const QString &field) { return m_session.chain().estate().explanation(field); });
    const QStringList figures = DeclarationFigureFields();
    // An edit qualifies only when it is bound to qEstate and its field is in
    // DeclarationFigureFields; an edit bound to another data set is skipped even if its field name
    // matches.
    for (QLineEdit *edit : form->findChildren<QLineEdit *>()) {
        if (binder.dataSetOf(edit) == &session.dm().qEstate && figures.contains(binder.fieldOf(edit)))
            m_tips->addEdit(edit, binder.fieldOf(edit));
    }
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), form);
    f1->setObjectName(u"sc_ExplainLine"_s);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this, form] {
        if (!explainFocusedLine())
            m_tips->show(form->focusWidget());
    });
}

void FigureExplanations::refresh()
{
    for (int i = 0; i < Table3LineCount; ++i) {
        if (QLineEdit *edit = m_table3.lineEdit(table3LineAt(i)))
            edit->setToolTip(ExplanationTip(m_session.chain().explanation(table3LineAt(i))));
    }
    // The declaration's figures as they are now, explained by their steps run once more.
    m_session.chain().explainDeclaration();
    m_tips->refresh();
}

QString FigureExplanations::showExplanation(Table3Line line)
{
    QLineEdit *edit = m_table3.lineEdit(line);
    const QString text = m_session.chain().explanation(line);
    // Shown under the edit's bottom-left corner; an empty text shows no tip but is still returned,
    // so a caller can tell that a line is typed.
    if (edit && !text.isEmpty())
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), ExplanationTip(text), edit);
    return text;
}

bool FigureExplanations::explainFocusedLine()
{
    for (int i = 0; i < Table3LineCount; ++i) {
        QLineEdit *edit = m_table3.lineEdit(table3LineAt(i));
        if (edit && edit->hasFocus()) {
            showExplanation(table3LineAt(i));
            return true;
        }
    }
    return false;
}
