/*
 * Sends one SOAP POST synchronously. post builds the request and spins a local event loop until
 * the reply finishes, the timer aborts it, the answer grows past SoapEnvelope::kMaxBodySize or the
 * registered ServiceCallObserver cancels it; it then folds Qt's outcome into a Reply. The
 * process-wide observer is told when the call starts, when the request has fully left and when it
 * ends. The flags set by the abort paths and the sent marker decide which failure is reported, and
 * OneShotBody feeds the envelope once so Qt cannot replay it.
 */
#include "transfer/SoapTransport.h"

#include "common/Settings.h"
#include "transfer/ServiceCallObserver.h"
#include "transfer/SoapEnvelope.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Process-wide and unguarded; post reads it once at its start, so the same observer gets
// callStarted and callFinished even if it is swapped during the call.
ServiceCallObserver *g_observer = nullptr;

// The request body, readable once. Qt would otherwise send a request again, unasked, when the
// connection closes before any answer; a declaration that the service may already have
// stored must not go out twice behind the user's back, so such a close fails the call.
class OneShotBody : public QIODevice
{
public:
    // Opened at construction because manager.post reads from it directly.
    explicit OneShotBody(const QByteArray &data)
        : m_data(data)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // The unread bytes of m_data plus whatever QIODevice has already buffered.
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }
    // Refusing reset and seek keeps Qt from rewinding the body to send it again.
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_data.size()) - m_pos);
        // Past the end this gives -1 (end of data); a zero maxSize with bytes left gives 0.
        if (n <= 0)
            return m_pos >= m_data.size() ? -1 : 0;
        memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

// Errors that suggest no connection was made; post trusts this only while nothing counts as sent,
// so a time-out after the upload is not reported as nothing sent.
bool isConnectFailure(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return true;
    default: return false;
    }
}

} // namespace

ServiceCallObserver *serviceCallObserver()
{
    return g_observer;
}

ServiceCallObserver *setServiceCallObserver(ServiceCallObserver *o)
{
    // Returns the previous observer so that a caller can restore it when done.
    ServiceCallObserver *previous = g_observer;
    g_observer = o;
    return previous;
}

SoapTransport::SoapTransport()
    : m_timeoutMs(qint64(Settings::instance().integer(SettingKey::ServiceTimeoutSeconds)) * 1000)
{
    // A missing or zero setting gives 60 s, e.g. 0 * 1000 = 0 becomes 60000 ms.
    if (m_timeoutMs <= 0)
        m_timeoutMs = 60 * 1000;
}

SoapTransport::~SoapTransport() = default;

SoapTransport::Reply SoapTransport::post(
    const QUrl &url, const QByteArray &soapAction, const QByteArray &envelope, const QString &operation)
{
    Reply result;
    // Anything but http or https is refused here as Local, with requestSent still false.
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        result.error = u"invalid service address \"%1\""_s.arg(url.toDisplayString());
        result.failure = ServiceFailure::Local;
        return result;
    }

    // A fresh manager per call: no connection or cookie is shared between calls.
    QNetworkAccessManager manager;
    // A 3xx comes back as a plain status, which SoapProxy::call then rejects as an HTTP error.
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader(QByteArrayLiteral("SOAPAction"), soapAction);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    // With upload buffering off, the sequential body needs its length declared up front.
    request.setHeader(QNetworkRequest::ContentLengthHeader, envelope.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    OneShotBody body(envelope);
    QNetworkReply *reply = manager.post(request, &body);
    QEventLoop loop;
    bool timedOut = false;
    bool cancelled = false;
    bool tooLarge = false;
    bool sent = false;
    ServiceCallObserver *observer = g_observer;
    // Both a complete uploadProgress and requestSent can fire; the guard tells the observer only
    // once.
    auto markSent = [&] {
        if (sent)
            return;
        sent = true;
        if (observer)
            observer->requestSent();
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 done, qint64 total) {
        if (total > 0 && done >= total)
            markSent();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, markSent);
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may fire a little early, which would leave a shared budget a sliver.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        // Aborting ends the reply with finished, which quits the loop; the flag tells this outcome
        // apart from other aborts.
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        // Checked as bytes arrive, so an oversized answer is cut off while it is still coming in
        // rather than after it is whole.
        if (received > SoapEnvelope::kMaxBodySize) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // At least 1 ms, so a spent budget of zero or less times out at once.
    timer.start(std::chrono::milliseconds(std::max<qint64>(m_timeoutMs, 1)));

    if (observer) {
        // The cancel callback refers to locals of this call and is valid only until callFinished.
        observer->callStarted(operation, [&] {
            cancelled = true;
            reply->abort();
        });
    }
    // A reply that already finished will not emit finished again, so the loop would wait for the
    // timer.
    if (!reply->isFinished()) {
        // Without an observer nothing on screen may react to input while the call runs.
        loop.exec(observer ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (observer)
        observer->callFinished();
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any HTTP status proves the request got there, even if the upload signals were missed.
    result.requestSent = sent || status.isValid();
    const QString when = result.requestSent ? u"after the request was sent"_s : u"before the request was sent"_s;
    // Cancel and time-out both abort, so their flags are checked before the status and the reply's
    // own error, which would only say that it was aborted.
    if (cancelled) {
        result.failure = ServiceFailure::Cancelled;
        result.error = u"the call was cancelled by the user %1"_s.arg(when);
    } else if (timedOut) {
        result.failure = ServiceFailure::TimedOut;
        result.error = u"no answer within %1 seconds (%2)"_s.arg(timeoutSeconds()).arg(when);
    } else if (tooLarge) {
        result.failure = ServiceFailure::Malformed;
        result.error = u"the answer is too large"_s;
    } else if (status.isValid()) {
        result.delivered = true;
        result.status = status.toInt();
        result.body = reply->readAll();
        // Qt flags a 500 or another error status as a reply error too, so only at 200 does an
        // error mean the answer was cut short; a 500 keeps its body for the fault reader.
        if (reply->error() != QNetworkReply::NoError && result.status == 200) {
            result.failure = ServiceFailure::Dropped;
            result.error = u"the connection was dropped during the answer (%1)"_s.arg(reply->errorString());
        }
    } else if (!result.requestSent && isConnectFailure(reply->error())) {
        result.failure = ServiceFailure::NotConnected;
        result.error = u"no connection could be opened, nothing was sent (%1)"_s.arg(reply->errorString());
    } else {
        // Qt names a peer's close without an answer vaguely ("Unknown error" for a request
        // it may not send again): say what happened.
        result.failure = ServiceFailure::Dropped;
        result.error = u"the connection was dropped %1, without an answer (%2)"_s.arg(when, reply->errorString());
    }
    delete reply;
    return result;
}
