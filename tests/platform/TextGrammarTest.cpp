#include "platform/TextGrammar.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace vtl::platform {
namespace {

// What each grammar makes of a text: a value, or the fault. One row per text,
// so that the grammars' differences stand side by side.
struct DecimalCase {
    const char* text;
    std::optional<double> plain; // kPlainDecimal
    std::optional<double> plan;  // kPlanDecimal
    std::optional<double> any;   // kAnyDecimal
};

TEST(TextGrammarDecimal, EachGrammarTakesItsOwnForms) {
    const std::nullopt_t no = std::nullopt;
    const DecimalCase cases[] = {
        {"47.449", 47.449, 47.449, 47.449},
        {"-122.309", -122.309, -122.309, -122.309},
        {"+3", 3, 3, 3},
        {"007", 7, 7, 7},
        {".5", no, 0.5, 0.5},
        {"7.", no, 7, 7},
        {"-.5", no, -0.5, -0.5},
        {"1e5", no, no, 1e5},
        {"2.5E-3", no, no, 2.5e-3},
        {"1e", no, no, no},
        {"1e+", no, no, no},
        {"", no, no, no},
        {"+", no, no, no},
        {".", no, no, no},
        {"+-1", no, no, no},
        {"--1", no, no, no},
        {"1.2.3", no, no, no},
        {" 47", no, no, no},
        {"47 ", no, no, no},
        {"47,5", no, no, no},
        {"0x10", no, no, no},
        {"0x1p3", no, no, no},
        {"\u0663", no, no, no}, // an Arabic-Indic digit
        {"\uFF11", no, no, no}, // a full-width digit
    };
    for (const DecimalCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(readDecimal(text, kPlainDecimal).toOptional(), c.plain) << c.text;
        EXPECT_EQ(readDecimal(text, kPlanDecimal).toOptional(), c.plan) << c.text;
        EXPECT_EQ(readDecimal(text, kAnyDecimal).toOptional(), c.any) << c.text;
        // The byte reader reads ASCII alike.
        EXPECT_EQ(readDecimal(QByteArrayView(c.text), kAnyDecimal).toOptional(), c.any) << c.text;
    }
}

TEST(TextGrammarDecimal, FaultsTellWhatIsWrong) {
    struct Case {
        const char* text;
        NumberFault fault;
    } const cases[] = {
        {"nan", NumberFault::NotFinite},
        {"-INF", NumberFault::NotFinite},
        {"+Infinity", NumberFault::NotFinite},
        {"1e400", NumberFault::OutOfRange},
        {"-1e999999999999999999", NumberFault::OutOfRange},
        {"north", NumberFault::Malformed},
        {"12abc", NumberFault::Malformed},
    };
    for (const auto& c : cases) {
        const NumberRead<double> read = readDecimal(QString::fromUtf8(c.text), kAnyDecimal);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.fault(), c.fault) << c.text;
    }
    // Out of range in the plain form too: a value too long for a double.
    const QString huge = QStringLiteral("1") + QString(400, u'0');
    EXPECT_EQ(readDecimal(huge, kPlainDecimal).fault(), NumberFault::OutOfRange);
    EXPECT_TRUE(hasDecimalForm(huge, kPlainDecimal));
    EXPECT_FALSE(hasDecimalForm(u"nan", kAnyDecimal));
}

// A number too small for the type is the nearest the type holds, zero, with its
// sign; one too large is refused.
TEST(TextGrammarDecimal, TooSmallIsZeroTooLargeIsRefused) {
    const QString tiny = QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1");
    EXPECT_EQ(readDecimal(tiny, kPlanDecimal).toOptional(), 0.0);
    EXPECT_EQ(readDecimal(u"1e-400", kAnyDecimal).toOptional(), 0.0);
    const NumberRead<double> negative = readDecimal(u"-1e-400", kAnyDecimal);
    ASSERT_TRUE(negative.ok());
    EXPECT_TRUE(std::signbit(negative.value()));

    EXPECT_EQ(readDecimalFloat(u"1e-50", kAnyDecimal).toOptional(), 0.0F);
    EXPECT_EQ(readDecimalFloat(u"1e39", kAnyDecimal).fault(), NumberFault::OutOfRange);
    EXPECT_EQ(
        readDecimalFloat(u"340282346638528859811704183484516925440", kPlanDecimal).toOptional(),
        std::numeric_limits<float>::max());
    // Rounded once, to the nearest float, not through a double.
    EXPECT_EQ(readDecimalFloat(u"47.449", kPlanDecimal).toOptional(), 47.449F);
}

TEST(TextGrammarInteger, DecimalAndTheWindowsHexForms) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> decimal;
        std::optional<std::int32_t> hex;
    } const cases[] = {
        {"12", 12, 12},
        {"+5", 5, 5},
        {"-3", -3, -3},
        {"-0", 0, 0},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483647 - 1, -2147483647 - 1},
        {"2147483648", std::nullopt, std::nullopt},
        {"-9223372036854775808", std::nullopt, std::nullopt},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"0x0A", std::nullopt, 10},
        {"0X1f", std::nullopt, 31},
        {"$10", std::nullopt, 16},
        {"-$10", std::nullopt, -16},
        {"0xFFFFFFFF", std::nullopt, -1},
        {"0x100000000", std::nullopt, std::nullopt},
        {"0x", std::nullopt, std::nullopt},
        {"-0x10", std::nullopt, std::nullopt}, // "0x" leads the text, before any sign
        {"$-5", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"7.5", std::nullopt, std::nullopt},
        {"1e2", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"\u0663", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(readInteger32(text), c.decimal) << c.text;
        EXPECT_EQ(readInteger32(text, true), c.hex) << c.text;
    }
}

TEST(TextGrammarBlanks, TrimmingAndFields) {
    EXPECT_EQ(trimmed(u" \t a b \t"), u"a b");
    EXPECT_EQ(trimmed(QByteArrayView(" \ta b\t ")), QByteArrayView("a b"));
    // Settings keep other control characters; plan lines drop them.
    EXPECT_EQ(trimmed(u"\r\x01 a \x7F\r"), u"\r\x01 a \x7F\r");
    EXPECT_EQ(trimmed(u"\r\x01 a \x7F\r", Padding::ControlsAndBlanks), u"a \x7F");
    EXPECT_EQ(trimmed(u"  "), u"");

    const QList<QStringView> fields = blankSeparatedFields(u"28 WP_Ridge  4900\t\t40.68  -75.93 ");
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[2], u"4900");
    EXPECT_EQ(fields[4], u"-75.93");
    EXPECT_TRUE(blankSeparatedFields(u" \t ").isEmpty());
    EXPECT_EQ(blankSeparatedFields(QByteArrayView("0.0\t47.449  -122.309 ")).size(), 3);

    // Between separators every field counts, the empty ones too.
    const QList<QByteArrayView> commas = separatedFields(QByteArrayView("1,,2 ,"), ',');
    ASSERT_EQ(commas.size(), 4);
    EXPECT_EQ(commas[1], QByteArrayView(""));
    EXPECT_EQ(commas[2], QByteArrayView("2 "));
    EXPECT_EQ(separatedFields(QByteArrayView(""), ',').size(), 1);
}

} // namespace
} // namespace vtl::platform
