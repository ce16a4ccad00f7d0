/*
 * Runs a field's check when focus leaves it, by filtering the FocusOut events of every watched
 * widget. watch keeps one check per widget in m_checks; runAsCheck raises m_depth for the length
 * of an action, so focus moves made inside a check, including the deferred refocus of focusLater,
 * trigger no further check.
 */
#include "entry/ui/FieldExits.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

FieldExits::FieldExits(QObject *parent)
    : QObject(parent)
{
}

void FieldExits::watch(QWidget *field, std::function<void()> check)
{
    // The filter is installed only on a field's first watch, so replacing its check reuses the
    // filter already in place.
    if (!m_checks.contains(field))
        field->installEventFilter(this);
    m_checks.insert(field, std::move(check));
}

void FieldExits::watch(std::initializer_list<QWidget *> fields, const std::function<void(QWidget *)> &check)
{
    for (QWidget *field : fields)
        watch(field, [check, field] { check(field); });
}

void FieldExits::runAsCheck(const std::function<void()> &action)
{
    ++m_depth;
    action();
    --m_depth;
}

void FieldExits::focusLater(QWidget *field)
{
    // A zero-delay timer runs after the current focus change has been handled; with `field` as
    // context it is dropped if the field is destroyed first.
    QTimer::singleShot(0, field, [this, field] {
        runAsCheck([field] {
            field->setFocus(Qt::OtherFocusReason);
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                edit->selectAll();
        });
    });
}

bool FieldExits::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return false;
    // Every path returns false, so the widget still receives its FocusOut.
    if (m_depth > 0 || (m_active && !m_active()))
        return false;
    // A copy: the check may watch or replace fields.
    const std::function<void()> check = m_checks.value(watched);
    if (check)
        runAsCheck(check);
    return false;
}
