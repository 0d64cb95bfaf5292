// The window bus's wire format: message numbers, requests and replies.

#include "platform/bus/WireFormat.h"

#include <cstring>

namespace vtl::platform {

namespace {

void appendLe(QByteArray& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::uint64_t readLe(const char* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= std::uint64_t(static_cast<unsigned char>(in[i])) << (8 * i);
    }
    return value;
}

bool hasMagic(const char* in) {
    return std::memcmp(in, bus::kMagic.data(), bus::kMagic.size()) == 0;
}

} // namespace

std::uint32_t registerWindowMessage(std::string_view name) {
    std::uint32_t hash = 0x811C9DC5u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x01000193u;
    }
    return 0xC000u + hash % 0x4000u;
}

QByteArray encodeRequest(const BusMessage& message) {
    const bool carriesData = message.message == WM_COPYDATA;
    QByteArray out(bus::kMagic.data(), bus::kMagic.size());
    appendLe(out, message.message, 4);
    appendLe(out, message.wParam, 8);
    appendLe(out, carriesData ? 0 : message.lParam, 8);
    appendLe(out, message.dwData, 8);
    appendLe(out, carriesData ? std::uint64_t(message.data.size()) : 0, 4);
    if (carriesData) {
        out.append(message.data);
    }
    return out;
}

namespace bus {

std::optional<RequestHeader> parseHeader(const char* in) {
    if (!hasMagic(in)) {
        return std::nullopt;
    }
    RequestHeader header;
    header.message = static_cast<std::uint32_t>(readLe(in + 4, 4));
    header.wParam = readLe(in + 8, 8);
    header.lParam = readLe(in + 16, 8);
    header.dwData = readLe(in + 24, 8);
    header.cbData = static_cast<std::uint32_t>(readLe(in + 32, 4));
    if (header.cbData > kMaxCopyDataBytes) {
        return std::nullopt;
    }
    // Only WM_COPYDATA carries bytes; anything else with a payload is malformed.
    if (header.cbData != 0 && header.message != WM_COPYDATA) {
        return std::nullopt;
    }
    return header;
}

BusMessage decodeRequest(const RequestHeader& header, const char* payload) {
    BusMessage message;
    message.message = header.message;
    message.wParam = header.wParam;
    message.lParam = header.lParam;
    message.dwData = header.dwData;
    message.data = QByteArray(payload, qsizetype(header.cbData));
    return message;
}

QByteArray encodeReply(std::int64_t result) {
    QByteArray out(kMagic.data(), kMagic.size());
    appendLe(out, static_cast<std::uint64_t>(result), 8);
    return out;
}

std::optional<std::int64_t> decodeReply(const char* in) {
    if (!hasMagic(in)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(readLe(in + 4, 8));
}

} // namespace bus

} // namespace vtl::platform
