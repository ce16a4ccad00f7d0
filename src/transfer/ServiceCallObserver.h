#pragma once

#include <QString>

#include <functional>

// Watches the service calls while they run, so that a window can show that the program is
// waiting and let the user cancel. The core installs none; the GUI installs a progress window
// (ServiceProgressWindow), tests may install their own.
class ServiceCallObserver
{
public:
    virtual ~ServiceCallObserver() = default;
    // A call to the named operation has started; calling cancel() aborts it (the call then
    // fails as a cancelled transfer). cancel stays valid until callFinished().
    virtual void callStarted(const QString &operation, const std::function<void()> &cancel) = 0;
    virtual void callFinished() = 0;
    // The whole request has left: from now on the service may act on it, and a cancel no
    // longer means that nothing was sent.
    virtual void requestSent() { }
};

// The observer in force, or nullptr. While none is installed a call ignores user input.
ServiceCallObserver *serviceCallObserver();
// Installs o (not owned) and returns the previous one.
ServiceCallObserver *setServiceCallObserver(ServiceCallObserver *o);
