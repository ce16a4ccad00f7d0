#pragma once

#include <QObject>

class QApplication;
class QWheelEvent;

// A choice changes only by the user's own act: the wheel turned over a choice box or spin box
// that does not have the focus (the pointer merely passing while a page is scrolled) leaves it
// alone and scrolls what lies under it instead. Such boxes take the focus by click or Tab, not
// by the wheel. Installed once on the application, it covers every window.
class UnfocusedWheelFilter : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on `app` unless it is there already.
    static void install(QApplication &app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    static void passToScrollArea(QWidget *box, QWheelEvent *wheel);
};
