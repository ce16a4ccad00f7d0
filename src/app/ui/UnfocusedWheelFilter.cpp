#include "app/ui/UnfocusedWheelFilter.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

bool isChoiceBox(const QObject *o)
{
    return qobject_cast<const QComboBox *>(o) || qobject_cast<const QAbstractSpinBox *>(o);
}

} // namespace

void UnfocusedWheelFilter::install(QApplication &app)
{
    static const QString name = u"UnfocusedWheelFilter"_s;
    if (app.findChild<UnfocusedWheelFilter *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new UnfocusedWheelFilter(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
    // Boxes made before the filter was there lose the wheel focus now; later ones when polished.
    for (QWidget *w : QApplication::allWidgets()) {
        if (isChoiceBox(w) && w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    }
}

void UnfocusedWheelFilter::passToScrollArea(QWidget *box, QWheelEvent *wheel)
{
    QWidget *p = box->parentWidget();
    while (p && !qobject_cast<QAbstractScrollArea *>(p))
        p = p->parentWidget();
    auto *area = static_cast<QAbstractScrollArea *>(p);
    if (!area) {
        // Nothing to scroll here: left to the box's parents.
        wheel->ignore();
        return;
    }
    // A scroll area takes the wheel through its viewport.
    QWidget *viewport = area->viewport();
    QWheelEvent copy(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
        wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
        wheel->pointingDevice());
    QCoreApplication::sendEvent(viewport, &copy);
    wheel->accept();
}

bool UnfocusedWheelFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // The wheel would otherwise give the box the focus before it reaches the box.
        if (auto *w = qobject_cast<QWidget *>(watched); w && isChoiceBox(w) && w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::Wheel:
        if (auto *w = qobject_cast<QWidget *>(watched); w && isChoiceBox(w) && !w->hasFocus()) {
            // The box does not see it; the page under the pointer scrolls instead.
            passToScrollArea(w, static_cast<QWheelEvent *>(event));
            return true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
