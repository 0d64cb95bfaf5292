// The escaping of texts for a script's string literal: the escaped text, put
// between double quotes, is one literal that ends at the closing quote (no quote,
// backslash, line break or "</script" gets out of it) and reads back as the
// original text. The decoder below reads the literal the way a script engine does.

#include "fuzz/FuzzSupport.h"
#include "shared/ScriptText.h"

#include <optional>

using namespace vtl;

namespace {

bool isLineTerminator(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// The code unit of `count` hex digits at `at`, which moves past them.
std::optional<char16_t> hexDigits(QStringView text, qsizetype& at, int count) {
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexValue(text[at + i]);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    at += count;
    return static_cast<char16_t>(value);
}

std::optional<char16_t> escaped(QStringView text, qsizetype& at) {
    const char16_t c = text[at++].unicode();
    switch (c) {
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'v':
        return u'\v';
    case u'0':
        // "\0" followed by a digit is an octal escape, which strict code refuses.
        if (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            return std::nullopt;
        }
        return u'\0';
    case u'x':
        return hexDigits(text, at, 2);
    case u'u':
        return hexDigits(text, at, 4);
    default:
        // A line continuation or a legacy octal escape has no place in our output.
        if (isLineTerminator(c) || (c >= u'1' && c <= u'9')) {
            return std::nullopt;
        }
        return c;
    }
}

struct Literal {
    QString value;
    qsizetype end = -1; // index of the closing quote in the source
};

// Reads the string literal that opens at source[0]; none when it is not one.
std::optional<Literal> readLiteral(QStringView source) {
    const char16_t quote = source[0].unicode();
    Literal literal;
    qsizetype at = 1;
    while (at < source.size()) {
        const char16_t c = source[at].unicode();
        if (c == quote) {
            literal.end = at;
            return literal;
        }
        if (c == u'\n' || c == u'\r') {
            return std::nullopt;
        }
        ++at;
        if (c != u'\\') {
            literal.value += QChar(c);
            continue;
        }
        if (at == source.size()) {
            return std::nullopt;
        }
        const auto decoded = escaped(source, at);
        if (!decoded) {
            return std::nullopt;
        }
        literal.value += QChar(*decoded);
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // UTF-16 code units, so that lone surrogates and every control character come too.
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        text[i] = QChar(static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    }
    const QString escapedText = escapeForScriptString(text);
    for (const QChar c : escapedText) {
        fuzz::check(!isLineTerminator(c.unicode()), "no line break in the literal", escapedText);
    }
    fuzz::check(!escapedText.contains(QStringLiteral("</script"), Qt::CaseInsensitive),
                "no script element end in the literal", escapedText);
    for (const char16_t quote : {u'"', u'\''}) {
        const QString source = QChar(quote) + escapedText + QChar(quote) + QStringLiteral(")");
        const auto literal = readLiteral(source);
        fuzz::check(literal.has_value(), "the escaped text is one literal", escapedText);
        fuzz::check(literal->end == source.size() - 2, "the literal ends at its closing quote",
                    escapedText);
        fuzz::check(literal->value == text, "the literal reads back as the text", escapedText);
    }
    return 0;
}
