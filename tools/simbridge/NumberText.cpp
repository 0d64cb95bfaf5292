#include "tools/simbridge/NumberText.h"

#include <charconv>
#include <cmath>

namespace vtl::simbridge {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

QByteArrayView trimBlanks(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

Parsed<double> parseNumber(QByteArrayView text) {
    text = trimBlanks(text);
    if (text.isEmpty()) {
        return Rejection::Malformed;
    }
    // from_chars takes no leading plus, which printf's "%+f" writes.
    if (text.front() == '+') {
        text = text.sliced(1);
        if (text.isEmpty() || text.front() == '-' || text.front() == '+') {
            return Rejection::Malformed;
        }
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range && stop == end) {
        return Rejection::BadValue;
    }
    if (error != std::errc{} || stop != end) {
        return Rejection::Malformed;
    }
    if (!std::isfinite(value)) {
        return Rejection::BadValue;
    }
    return value;
}

} // namespace vtl::simbridge
