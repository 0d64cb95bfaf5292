#include "platform/Windows1252.h"

#include <array>

namespace vtl::platform {
namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1. The five bytes the code
// page leaves undefined stand for the control characters of the same number, as
// Windows reads them.
constexpr std::array<char16_t, 32> kHighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool isHighRow(unsigned code) {
    return code >= 0x80 && code <= 0x9F;
}

std::optional<char> byteFor(char16_t c) {
    if (!isHighRow(c) && c <= 0xFF) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighRow.size(); ++i) {
        if (kHighRow[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

QString fromWindows1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto code = static_cast<unsigned char>(b);
        text += QChar(isHighRow(code) ? kHighRow[code - 0x80] : char16_t{code});
    }
    return text;
}

std::optional<QByteArray> toWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const std::optional<char> b = byteFor(c.unicode());
        if (!b) {
            return std::nullopt;
        }
        bytes += *b;
    }
    return bytes;
}

} // namespace vtl::platform
