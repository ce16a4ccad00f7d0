/*
 * Keeps line edits paired with field names and asks the explanation function for a field's text
 * each time it is needed. refresh turns every text into a tool tip, while show pops one text up
 * just below a single edit.
 */
#include "entry/ui/TFigureTips.h"

#include "entry/ui/ExplanationTip.h"

#include <QLineEdit>
#include <QToolTip>

using namespace Qt::StringLiterals;

TFigureTips::TFigureTips(QWidget *form, std::function<QString(const QString &)> explanation)
    : QObject(form)
    , m_explanation(std::move(explanation))
{
    setObjectName(u"FigureTips"_s);
}

void TFigureTips::addEdit(QLineEdit *edit, const QString &field)
{
    // A null edit is never stored, so refresh and show never dereference a null pointer.
    if (edit)
        m_edits.append({edit, field});
}

void TFigureTips::refresh()
{
    for (const auto &[edit, field] : std::as_const(m_edits))
        edit->setToolTip(ExplanationTip(m_explanation(field)));
}

QString TFigureTips::show(QWidget *widget) const
{
    // The first entry holding this widget decides; if it has no text, nothing is shown and the
    // empty text is returned.
    for (const auto &[edit, field] : m_edits) {
        if (edit != widget)
            continue;
        const QString text = m_explanation(field);
        if (!text.isEmpty())
            QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), ExplanationTip(text), edit);
        return text;
    }
    return {};
}
