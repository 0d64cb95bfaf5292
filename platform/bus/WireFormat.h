#pragma once

// Inside the window bus: the bytes of a request and of its reply, little-endian
// throughout (docs/plugin-protocol.md has the table).

#include "platform/WindowBus.h"

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vtl::platform::bus {

inline constexpr std::array<char, 4> kMagic{'V', 'W', 'M', '1'};
// Magic, message, wParam, lParam, dwData, cbData; cbData bytes follow.
inline constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 8 + 4;
// Magic, result.
inline constexpr std::size_t kReplySize = 4 + 8;

struct RequestHeader {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::uint64_t lParam = 0;
    std::uint64_t dwData = 0;
    std::uint32_t cbData = 0;
};

// The fixed part of a request, from kHeaderSize bytes; none when it is malformed.
std::optional<RequestHeader> parseHeader(const char* in);

// The message of a parsed request; payload holds the header's cbData bytes.
BusMessage decodeRequest(const RequestHeader& header, const char* payload);

QByteArray encodeReply(std::int64_t result);

// The result, from kReplySize bytes; none when the magic is wrong.
std::optional<std::int64_t> decodeReply(const char* in);

} // namespace vtl::platform::bus
