/*
 * Attaches a hidden event filter to a widget that runs a callback each time the Delete key is
 * released in it.
 */
#include "entry/ui/DeleteKey.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

class DeleteKeyWatcher : public QObject
{
public:
    DeleteKeyWatcher(QWidget *widget, std::function<void()> action)
        : QObject(widget)
        , m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete)
            m_action();
        // The event is never consumed, so the widget still handles Delete itself.
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void onDeleteKey(QWidget *widget, std::function<void()> action)
{
    new DeleteKeyWatcher(widget, std::move(action));
}
