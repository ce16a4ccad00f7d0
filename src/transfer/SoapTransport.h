#pragma once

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

    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }
    int timeoutSeconds() const { return m_timeoutSeconds; }

    struct Reply {
        bool delivered = false; // an HTTP answer arrived (any status)
        int status = 0; // HTTP status code
        QByteArray body;
        QString error; // why there is no usable answer (transport, time-out, cancel)
    };

    // Posts a SOAP 1.1 request ("text/xml; charset=utf-8" with the SOAPAction header).
    Reply post(const QUrl &url, const QByteArray &soapAction, const QByteArray &envelope, const QString &operation);

private:
    int m_timeoutSeconds;
};
