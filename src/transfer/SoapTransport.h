#pragma once

#include "transfer/ServiceResult.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// The HTTP transport of the service proxies: one POST at a time, synchronous for the caller
// (a local event loop runs while the request is under way), with a time-out and a cancel hook
// (ServiceCallObserver). HTTPS peers are verified against the system's certificates; no
// certificate error is ever ignored. Redirects are not followed.
class SoapTransport
{
public:
    // Time-out from the settings (ServiceTimeoutSeconds).
    SoapTransport();
    ~SoapTransport();

    void setTimeoutSeconds(int seconds) { m_timeoutMs = qint64(seconds) * 1000; }
    // Whole seconds, rounded up.
    int timeoutSeconds() const { return int((m_timeoutMs + 999) / 1000); }
    // A shorter bound for one call, such as what is left of a shared budget.
    void setTimeoutMilliseconds(qint64 ms) { m_timeoutMs = ms; }
    qint64 timeoutMilliseconds() const { return m_timeoutMs; }

    struct Reply {
        bool delivered = false; // an HTTP answer arrived (any status)
        int status = 0; // HTTP status code
        QByteArray body;
        QString error; // why there is no usable answer (transport, time-out, cancel)
        ServiceFailure failure = ServiceFailure::None;
        // The whole request was handed to the network (an answer implies it too). While false,
        // the service cannot hold a complete request, so nothing was sent.
        bool requestSent = false;
    };

    // Posts a SOAP 1.1 request ("text/xml; charset=utf-8" with the SOAPAction header).
    Reply post(const QUrl &url, const QByteArray &soapAction, const QByteArray &envelope, const QString &operation);

private:
    qint64 m_timeoutMs;
};
