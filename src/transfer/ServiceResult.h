#pragma once

#include <QString>

#include <optional>
#include <utility>

// Why a call has no value, as far as the caller must tell the user: above all whether the
// request had left, because after that the service may have acted on it.
enum class ServiceFailure {
    None,
    Local, // the request was never made (bad address, unknown operation)
    NotConnected, // no connection could be opened: nothing was sent
    TimedOut,
    Cancelled,
    Dropped, // the connection closed without an answer
    HttpError, // an HTTP status other than an answer or a fault
    Fault, // a SOAP fault
    Malformed, // an answer that is not the expected one
};

// The outcome of one service call: a value, or the reason there is none (a transport failure,
// an HTTP error, a SOAP fault, a malformed answer, a time-out or a cancel). The reason is
// meant for error reports; it never holds a password.
template <typename T> class ServiceResult
{
public:
    ServiceResult(T value)
        : m_value(std::move(value))
    {
    } // NOLINT: implicit on purpose
    static ServiceResult failure(QString error, ServiceFailure kind = ServiceFailure::Local, bool requestSent = false)
    {
        ServiceResult r;
        r.m_error = std::move(error);
        r.m_failure = kind;
        r.m_requestSent = requestSent;
        return r;
    }
    template <typename U> static ServiceResult failureOf(const ServiceResult<U> &other)
    {
        return failure(other.error(), other.failureKind(), other.requestSent());
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const QString &error() const { return m_error; }
    ServiceFailure failureKind() const { return m_failure; }
    // The whole request was handed to the network: the service may have received it.
    bool requestSent() const { return m_requestSent; }

private:
    ServiceResult() = default;
    std::optional<T> m_value;
    QString m_error;
    ServiceFailure m_failure = ServiceFailure::None;
    bool m_requestSent = false;
};
