#pragma once

// Why a datagram or a line was not taken, and the result type of the parsers:
// a value, or the reason there is none.

#include <QString>
#include <cstddef>
#include <utility>
#include <variant>

namespace vtl::simbridge {

enum class Rejection {
    Short,       // empty, or too short to hold what it must
    Oversized,   // longer than anything the simulator sends
    Malformed,   // wrong header, wrong layout, not a number, trailing bytes
    BadValue,    // a number that is not finite or out of range
    WrongSender, // not from the simulator the bridge listens to
};
inline constexpr std::size_t kRejectionKinds = 5;

// A short word for the status line: "short", "oversized", ...
QString rejectionName(Rejection why);

template <typename T> class Parsed {
public:
    Parsed(T value) : m_result(std::move(value)) {}
    Parsed(Rejection why) : m_result(why) {}

    bool has_value() const { return std::holds_alternative<T>(m_result); }
    explicit operator bool() const { return has_value(); }
    // Only with a value.
    const T& operator*() const { return std::get<T>(m_result); }
    const T* operator->() const { return &std::get<T>(m_result); }
    // Only without one.
    Rejection rejection() const { return std::get<Rejection>(m_result); }

private:
    std::variant<T, Rejection> m_result;
};

} // namespace vtl::simbridge
