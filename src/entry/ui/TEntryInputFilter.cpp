#include "entry/ui/TEntryInputFilter.h"

#include "common/ui/KeyFilter.h"
#include "entry/ui/TDateEdit.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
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
    if (m_rules.contains(widget))
        return;
    watch(widget);
    m_rules.insert(widget, rule);
    switch (rule) {
    case KeyRule::Enter: break;
    case KeyRule::Number: KeyFilter::install(widget, KeyClass::Digit); break;
    case KeyRule::Amount: KeyFilter::install(widget, KeyClass::Negative); break;
    case KeyRule::Percent: KeyFilter::install(widget, KeyClass::NumberPoint); break;
    case KeyRule::Char: KeyFilter::install(widget, KeyClass::PersianChar); break;
    case KeyRule::CharNumber: KeyFilter::install(widget, KeyClass::PersianCharOrDigit); break;
    case KeyRule::NumberSlash: KeyFilter::install(widget, KeyClass::NumberSlash); break;
    case KeyRule::NumberSlashDash: KeyFilter::install(widget, KeyClass::NumberSlashDash); break;
    case KeyRule::PostalFirst: KeyFilter::installPostalCode(widget, 1); break;
    case KeyRule::PostalSecond: KeyFilter::installPostalCode(widget, 2); break;
    }
}

void TEntryInputFilter::install(std::initializer_list<QWidget *> widgets, KeyRule rule)
{
    for (QWidget *w : widgets)
        install(w, rule);
}

void TEntryInputFilter::refuseSecondPoint(QWidget *widget)
{
    m_onePoint.insert(widget);
}

void TEntryInputFilter::installNavigation(QWidget *widget)
{
    install(widget, KeyRule::Enter);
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

namespace {

// What an action of a standard edit menu does. Qt names the actions of a memo's menu; those of
// a line edit carry only their captions, translated like Qt's own.
QString menuActionKind(const QAction *action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    const QString caption = action->text().section(u'\t', 0, 0);
    static const std::pair<const char *, QStringView> kinds[]
        = {{"&Undo", u"edit-undo"}, {"&Redo", u"edit-redo"}, {"Cu&t", u"edit-cut"}, {"&Copy", u"edit-copy"},
            {"&Paste", u"edit-paste"}, {"Delete", u"edit-delete"}, {"Select All", u"select-all"}};
    for (const auto &[source, kind] : kinds) {
        if (caption == QCoreApplication::translate("QLineEdit", source))
            return kind.toString();
    }
    return {};
}

} // namespace

bool TEntryInputFilter::showMenuWithoutPaste(QWidget *widget, const QPoint &globalPos)
{
    QMenu *menu = nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        menu = edit->createStandardContextMenu();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        menu = memo->createStandardContextMenu(memo->viewport()->mapFromGlobal(globalPos));
    if (!menu)
        return true;
    // A date edit keeps its mask only through its own key handling: the menu's cut, delete and
    // undo would edit the text around it and tear the mask apart.
    const bool masked = qobject_cast<TDateEdit *>(widget) != nullptr;
    for (QAction *a : menu->actions()) {
        const QString name = menuActionKind(a);
        // The submenu of Unicode control characters would type past the field's key filter.
        if (a->menu() || name == u"edit-paste"_s
            || (masked
                && (name == u"edit-cut"_s || name == u"edit-delete"_s || name == u"edit-undo"_s
                    || name == u"edit-redo"_s)))
            menu->removeAction(a);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    return true;
}

bool TEntryInputFilter::hasPointOutsideSelection(const QLineEdit *edit)
{
    if (!edit)
        return false;
    QString kept = edit->text();
    if (edit->hasSelectedText())
        kept.remove(edit->selectionStart(), edit->selectedText().size());
    return kept.contains(u'.');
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
        // A number has one decimal point: a second one would leave a text that is no number.
        if (m_onePoint.contains(field) && ke->text() == u"."_s)
            return hasPointOutsideSelection(qobject_cast<QLineEdit *>(field));
        return false;
    }
    case QEvent::ContextMenu: return showMenuWithoutPaste(field, static_cast<QContextMenuEvent *>(event)->globalPos());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle button pastes the X11 selection.
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: event->ignore(); return true;
    default: return false;
    }
}
