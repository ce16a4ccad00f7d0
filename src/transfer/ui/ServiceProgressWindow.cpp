/*
 * An application-modal waiting dialog that observes service calls. install creates one instance
 * and registers it, remembering the previous observer. callStarted keeps the cancel callback and
 * starts a single-shot timer, so the window appears only if the call outlasts the delay;
 * callFinished clears the callback, stops the timer and hides the window. The Cancel button and a
 * rejected dialog both lead to cancelCall.
 */
#include "transfer/ui/ServiceProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ServiceProgressWindow::ServiceProgressWindow(QWidget *parent)
    : QDialog(parent)
    , lbWaiting(new QLabel(this))
    , btn_Cancel(new QPushButton(this))
    , m_showTimer(new QTimer(this))
{
    setObjectName(u"ServiceProgressWindow"_s);
    setWindowTitle(u"ارتباط با سرور"_s);
    setLayoutDirection(Qt::RightToLeft);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lbWaiting->setObjectName(u"lbWaiting"_s);
    lbWaiting->setText(u"در حال ارتباط با سرور ... لطفاً منتظر بمانيد"_s);
    auto *bar = new QProgressBar(this);
    bar->setObjectName(u"pbWaiting"_s);
    // A range of 0 to 0 shows a busy indicator instead of a percentage.
    bar->setRange(0, 0);
    btn_Cancel->setObjectName(u"btn_Cancel"_s);
    btn_Cancel->setText(u"انصراف"_s);
    connect(btn_Cancel, &QPushButton::clicked, this, &ServiceProgressWindow::cancelCall);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbWaiting);
    layout->addWidget(bar);
    layout->addWidget(btn_Cancel, 0, Qt::AlignCenter);

    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(400);
    // Calls that finish within the interval (400 ms unless setShowDelay changes it) never show the
    // window.
    connect(m_showTimer, &QTimer::timeout, this, &QWidget::show);
}

ServiceProgressWindow::~ServiceProgressWindow()
{
    // The previous observer is restored only while this window is still the registered one, so an
    // observer installed later is not replaced.
    if (serviceCallObserver() == this)
        setServiceCallObserver(m_previous);
}

void ServiceProgressWindow::install()
{
    // The static pointer makes repeated calls do nothing after the first.
    static ServiceProgressWindow *window = nullptr;
    if (window)
        return;
    window = new ServiceProgressWindow;
    window->m_previous = setServiceCallObserver(window);
}

void ServiceProgressWindow::setShowDelay(int ms)
{
    m_showTimer->setInterval(ms);
}

void ServiceProgressWindow::callStarted(const QString &operation, const std::function<void()> &cancel)
{
    Q_UNUSED(operation)
    m_cancel = cancel;
    btn_Cancel->setEnabled(true);
    m_showTimer->start();
}

void ServiceProgressWindow::callFinished()
{
    m_cancel = nullptr;
    m_showTimer->stop();
    hide();
}

// Does not call the base class reject, so Escape or closing the dialog only cancels the call; the
// window stays until callFinished hides it.
void ServiceProgressWindow::reject()
{
    cancelCall();
}

void ServiceProgressWindow::cancelCall()
{
    if (!m_cancel)
        return;
    // Disabled so a second press does nothing until the next callStarted enables it again.
    btn_Cancel->setEnabled(false);
    // Calls a copy, so clearing m_cancel while the callback runs, as callFinished does, cannot
    // destroy the function being executed.
    const auto cancel = m_cancel;
    cancel();
}
