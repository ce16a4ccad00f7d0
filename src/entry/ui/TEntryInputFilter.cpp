#include "entry/ui/TEntryInputFilter.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

TEntryInputFilter::TEntryInputFilter(QObject *parent)
    : QObject(parent)
{
}

void TEntryInputFilter::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    widget->setAcceptDrops(false);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
        // Mouse, menu and drop events of a memo arrive at its viewport.
        area->viewport()->installEventFilter(this);
        area->viewport()->setAcceptDrops(false);
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        memo->setTabChangesFocus(true);
}

void TEntryInputFilter::install(QWidget *widget, KeyRule rule)
{
    if (!m_rules.contains(widget))
        watch(widget);
    m_rules.insert(widget, rule);
}

void TEntryInputFilter::installNavigation(QWidget *widget)
{
    install(widget, KeyRule::Enter);
}

bool TEntryInputFilter::accepts(KeyRule rule, QChar c)
{
    Q_UNUSED(rule);
    Q_UNUSED(c);
    return true;
}

QChar TEntryInputFilter::normalize(KeyRule rule, QChar c) const
{
    const bool takesDigits = rule != KeyRule::Char && rule != KeyRule::Enter;
    if (takesDigits && c.isDigit() && (c.unicode() < u'0' || c.unicode() > u'9'))
        return QChar(u'0' + c.digitValue());
    if (rule == KeyRule::Char || rule == KeyRule::CharNumber) {
        // The code page of the declaration has no Persian yeh: the Arabic one stands for it.
        if (c == QChar(0x06CC))
            return QChar(0x064A);
    }
    return c;
}

void TEntryInputFilter::moveFocus(QWidget *from, bool forward)
{
    QWidget *window = from->window();
    QWidget *w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (w->focusProxy())
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

bool TEntryInputFilter::showMenuWithoutPaste(QWidget *widget, const QPoint &globalPos)
{
    QMenu *menu = nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        menu = edit->createStandardContextMenu();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        menu = memo->createStandardContextMenu(memo->viewport()->mapFromGlobal(globalPos));
    if (!menu)
        return true;
    for (QAction *a : menu->actions()) {
        if (a->objectName() == u"edit-paste"_s)
            menu->removeAction(a);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return true;
}

bool TEntryInputFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // Events of a memo's viewport count for the memo.
    QWidget *field = widget;
    if (!m_rules.contains(field) && field->parentWidget() && m_rules.contains(field->parentWidget()))
        field = field->parentWidget();

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // Shift+Enter goes back, as Shift+Tab does.
            moveFocus(field, !(ke->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (ke->matches(QKeySequence::Paste) || (ke->key() == Qt::Key_Insert && (ke->modifiers() & Qt::ShiftModifier)))
            return true;
        const KeyRule r = rule(field);
        if (r == KeyRule::Enter)
            return false;
        if (ke->key() == Qt::Key_Backspace)
            return !accepts(r, QChar(8));
        const QString text = ke->text();
        if (text.size() != 1 || !text.at(0).isPrint()
            || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const QChar typed = text.at(0);
        const QChar c = normalize(r, typed);
        if (!accepts(r, c))
            return true;
        if (c != typed) {
            // The field receives the character it would have had on the right layout.
            QKeyEvent replaced(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(c), ke->isAutoRepeat(),
                               ushort(ke->count()));
            QCoreApplication::sendEvent(watched, &replaced);
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu:
        return showMenuWithoutPaste(field, static_cast<QContextMenuEvent *>(event)->globalPos());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle button pastes the X11 selection.
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore();
        return true;
    default:
        return false;
    }
}
