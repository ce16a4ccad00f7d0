#pragma once

#include "transfer/ServiceCallObserver.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

// The window shown while a service call runs: a busy indicator and a cancel button that
// aborts the call (which then fails like a lost connection). It blocks the other windows, as
// the call blocks the work that waits for it, and appears only when a call lasts a moment, so
// quick calls do not flicker. install() makes it the program's service-call observer.
class ServiceProgressWindow : public QDialog, public ServiceCallObserver
{
    Q_OBJECT
public:
    explicit ServiceProgressWindow(QWidget *parent = nullptr);
    ~ServiceProgressWindow() override;

    // Installs a window as the observer for the rest of the run (idempotent).
    static void install();

    void callStarted(const QString &operation, const std::function<void()> &cancel) override;
    void callFinished() override;

    // Delay before the window appears, in milliseconds.
    void setShowDelay(int ms);

protected:
    void reject() override; // Escape and the close box cancel the call

private:
    void cancelCall();

    QLabel *lbWaiting;
    QPushButton *btn_Cancel;
    QTimer *m_showTimer;
    std::function<void()> m_cancel;
    ServiceCallObserver *m_previous = nullptr;
};
