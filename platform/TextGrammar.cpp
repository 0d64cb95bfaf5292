#include "platform/TextGrammar.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace vtl::platform {

namespace {

std::uint32_t codeOf(QChar c) {
    return c.unicode();
}

std::uint32_t codeOf(char c) {
    return static_cast<unsigned char>(c);
}

bool isPadding(std::uint32_t code, Padding padding) {
    if (padding == Padding::ControlsAndBlanks) {
        return code <= u' ';
    }
    return code == u' ' || code == u'\t';
}

template <typename View> View trimmedView(View text, Padding padding) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isPadding(codeOf(text[begin]), padding)) {
        ++begin;
    }
    while (end > begin && isPadding(codeOf(text[end - 1]), padding)) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text as ASCII, or none when it holds anything else: no other character
// belongs to any number here, and none may pass for a digit.
std::optional<std::string> ascii(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) {
            return std::nullopt;
        }
        bytes += static_cast<char>(c.unicode());
    }
    return bytes;
}

bool isNotFiniteWord(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower == "nan" || lower == "inf" || lower == "infinity";
}

// A number of the grammar, split for from_chars, which takes no "+".
struct Decimal {
    bool negative = false;
    std::string_view unsignedPart;
    // The power of ten of the first significant digit; none when every digit
    // is zero. Tells a number too small for the type from one too large.
    std::optional<long long> leadingPower;
};

std::variant<Decimal, NumberFault> scanDecimal(std::string_view text, DecimalGrammar grammar) {
    Decimal decimal;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        decimal.negative = text[i] == '-';
        ++i;
    }
    if (isNotFiniteWord(text.substr(i))) {
        return NumberFault::NotFinite;
    }
    const std::size_t wholeFrom = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    const std::size_t wholeDigits = i - wholeFrom;
    std::size_t fractionDigits = 0;
    const bool point = i < text.size() && text[i] == '.';
    if (point) {
        ++i;
        const std::size_t fractionFrom = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        fractionDigits = i - fractionFrom;
    }
    if (wholeDigits + fractionDigits == 0) {
        return NumberFault::Malformed;
    }
    if (!grammar.bareEnds && (wholeDigits == 0 || (point && fractionDigits == 0))) {
        return NumberFault::Malformed;
    }
    long long exponent = 0;
    if (grammar.exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        const std::size_t exponentFrom = i;
        while (i < text.size() && isDigit(text[i])) {
            // Saturated: beyond any type's range either way.
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
            ++i;
        }
        if (i == exponentFrom) {
            return NumberFault::Malformed;
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (i != text.size()) {
        return NumberFault::Malformed;
    }
    decimal.unsignedPart = text.substr(wholeFrom);
    // Where the first digit other than zero stands, as a power of ten.
    const std::string_view digits =
        text.substr(wholeFrom, wholeDigits + (point ? 1 : 0) + fractionDigits);
    long long power = static_cast<long long>(wholeDigits) - 1;
    for (const char c : digits) {
        if (c == '.') {
            continue;
        }
        if (c != '0') {
            decimal.leadingPower = power + exponent;
            break;
        }
        --power;
    }
    return decimal;
}

template <typename T> NumberRead<T> readDecimalAs(std::string_view text, DecimalGrammar grammar) {
    const auto scanned = scanDecimal(text, grammar);
    if (const auto* fault = std::get_if<NumberFault>(&scanned)) {
        return *fault;
    }
    const auto& decimal = std::get<Decimal>(scanned);
    const char* first = decimal.unsignedPart.data();
    const char* last = first + decimal.unsignedPart.size();
    T value = 0;
    const auto format = grammar.exponent ? std::chars_format::general : std::chars_format::fixed;
    const auto [end, error] = std::from_chars(first, last, value, format);
    if (error == std::errc::result_out_of_range) {
        if (decimal.leadingPower.value_or(0) >= 0) {
            return NumberFault::OutOfRange;
        }
        value = 0; // too small for the type: the nearest it holds
    } else if (error != std::errc() || end != last) {
        return NumberFault::Malformed;
    }
    return decimal.negative ? -value : value;
}

} // namespace

QStringView trimmed(QStringView text, Padding padding) {
    return trimmedView(text, padding);
}

QByteArrayView trimmed(QByteArrayView text, Padding padding) {
    return trimmedView(text, padding);
}

namespace {

template <typename View> QList<View> fieldsBetweenBlanks(View line) {
    QList<View> fields;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isPadding(codeOf(line[i]), Padding::Blanks)) {
            ++i;
        }
        const qsizetype start = i;
        while (i < line.size() && !isPadding(codeOf(line[i]), Padding::Blanks)) {
            ++i;
        }
        if (i > start) {
            fields.append(line.sliced(start, i - start));
        }
    }
    return fields;
}

} // namespace

QList<QStringView> blankSeparatedFields(QStringView line) {
    return fieldsBetweenBlanks(line);
}

QList<QByteArrayView> blankSeparatedFields(QByteArrayView line) {
    return fieldsBetweenBlanks(line);
}

QList<QByteArrayView> separatedFields(QByteArrayView line, char separator) {
    QList<QByteArrayView> fields;
    for (qsizetype start = 0; start <= line.size();) {
        qsizetype end = line.indexOf(separator, start);
        if (end < 0) {
            end = line.size();
        }
        fields.append(line.sliced(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool hasDecimalForm(QStringView text, DecimalGrammar grammar) {
    const std::optional<std::string> bytes = ascii(text);
    return bytes && std::holds_alternative<Decimal>(scanDecimal(*bytes, grammar));
}

NumberRead<double> readDecimal(QStringView text, DecimalGrammar grammar) {
    const std::optional<std::string> bytes = ascii(text);
    if (!bytes) {
        return NumberFault::Malformed;
    }
    return readDecimalAs<double>(*bytes, grammar);
}

NumberRead<double> readDecimal(QByteArrayView text, DecimalGrammar grammar) {
    return readDecimalAs<double>(std::string_view(text.data(), std::size_t(text.size())), grammar);
}

NumberRead<float> readDecimalFloat(QStringView text, DecimalGrammar grammar) {
    const std::optional<std::string> bytes = ascii(text);
    if (!bytes) {
        return NumberFault::Malformed;
    }
    return readDecimalAs<float>(*bytes, grammar);
}

std::optional<std::int32_t> readInteger32(QStringView text, bool hex) {
    std::optional<std::string> bytes = ascii(text);
    if (!bytes) {
        return std::nullopt;
    }
    std::string& s = *bytes;
    // "0x" leads the whole text, before any sign; "$" follows the sign.
    if (hex && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.replace(0, 2, "$");
    }
    const char* first = s.data();
    const char* const last = first + s.size();
    bool negative = false;
    if (first != last && (*first == '-' || *first == '+')) {
        negative = *first == '-';
        ++first;
    }
    const bool isHex = hex && first != last && *first == '$';
    if (isHex) {
        ++first;
    }
    // from_chars would take a second sign.
    if (first == last || !std::all_of(first, last, [isHex](char c) {
            return isDigit(c) || (isHex && std::isxdigit(static_cast<unsigned char>(c)));
        })) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude, isHex ? 16 : 10);
    if (error != std::errc{} || end != last) {
        return std::nullopt;
    }
    if (isHex) {
        if (magnitude > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0U - bits : bits);
    }
    // The range is checked on the magnitude, before any sign is applied: negating a
    // magnitude of 2^63 or more would overflow.
    constexpr auto kLargestPositive = std::uint64_t{std::numeric_limits<std::int32_t>::max()};
    if (magnitude > (negative ? kLargestPositive + 1 : kLargestPositive)) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace vtl::platform
