#include "app/ui/PostalHalves.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace PostalHalves {

bool typesCharacter(const QKeyEvent *e)
{
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool keyPress(const Pair &pair, QLineEdit *half, QKeyEvent *e)
{
    if (!typesCharacter(e))
        return false;
    // Typing begins in the first half: a code typed into the second while both are empty
    // (it stands beside the caption) goes where it belongs instead of failing on exit.
    if (half == pair.second && pair.first->text().trimmed().isEmpty() && half->text().trimmed().isEmpty()) {
        pair.first->setFocus(Qt::TabFocusReason);
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
        QCoreApplication::sendEvent(pair.first, &copy);
        return true;
    }
    if (half->text().trimmed().size() < 5 || half->hasSelectedText())
        return false;
    if (half == pair.first)
        pair.second->setFocus(Qt::TabFocusReason);
    else
        pair.next->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace PostalHalves
