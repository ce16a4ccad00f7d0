#pragma once

#include <QString>

#include <utility>
#include <variant>

// Why an operation did not succeed, in Persian, as the user reads it.
struct Failure {
    QString reason;
};

// The result of an operation that can fail for a reason the user is told: its value, or the
// Failure. The shape of std::expected<T, QString> (C++23), which the project's C++20 lacks; a
// service call, whose failure also says whether the request had left, has ServiceResult.
//
//     Expected<PacketContents> read(...) { ...; return Failure {u"..."_s}; ...; return contents; }
//     if (const auto r = read(...); !r) show(r.error());
template <typename T = void> class [[nodiscard]] Expected
{
public:
    Expected(T value) // NOLINT: implicit, as a return value
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Expected(Failure failure) // NOLINT: implicit, as a return value
        : m_state(std::in_place_index<1>, std::move(failure))
    {
    }

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }
    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }
    // The reason; empty when there is a value.
    QString error() const { return has_value() ? QString() : std::get<1>(m_state).reason; }

private:
    std::variant<T, Failure> m_state;
};

// An operation that yields nothing but can fail: `return {};` succeeds.
template <> class [[nodiscard]] Expected<void>
{
public:
    Expected() = default;
    Expected(Failure failure) // NOLINT: implicit, as a return value
        : m_failed(true)
        , m_reason(std::move(failure.reason))
    {
    }

    bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }
    QString error() const { return m_reason; }

private:
    bool m_failed = false;
    QString m_reason;
};
