#pragma once

#include <QString>

#include <optional>
#include <utility>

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
    static ServiceResult failure(QString error)
    {
        ServiceResult r;
        r.m_error = std::move(error);
        return r;
    }
    template <typename U> static ServiceResult failureOf(const ServiceResult<U> &other)
    {
        return failure(other.error());
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const QString &error() const { return m_error; }

private:
    ServiceResult() = default;
    std::optional<T> m_value;
    QString m_error;
};
