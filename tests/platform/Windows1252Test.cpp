#include "platform/Windows1252.h"

#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

TEST(Windows1252, CharactersAndTheirBytes) {
    const struct {
        char byte;
        char16_t character;
    } cases[] = {
        {'A', u'A'},
        {'\x00', u'\0'},
        {'\x7F', u'\x7F'},
        {'\x80', u'\u20AC'},
        {'\x8A', u'\u0160'},
        {'\x93', u'\u201C'},
        {'\x9F', u'\u0178'},
        {'\xA0', u'\u00A0'},
        {'\xE9', u'\u00E9'},
        {'\xFF', u'\u00FF'},
        // Undefined in the code page: the control character of the same number.
        {'\x81', u'\u0081'},
        {'\x8D', u'\u008D'},
        {'\x8F', u'\u008F'},
        {'\x90', u'\u0090'},
        {'\x9D', u'\u009D'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.byte)));
        const QByteArray bytes(1, c.byte);
        EXPECT_EQ(fromWindows1252(bytes), QString(QChar(c.character)));
        EXPECT_EQ(toWindows1252(QString(QChar(c.character))), bytes);
    }
}

TEST(Windows1252, EveryByteComesBackUnchanged) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(Windows1252, CharactersWithoutAByteAreRefused) {
    for (const QString& text :
         {QStringLiteral("\u0080"), QStringLiteral("\u0085"), QStringLiteral("\u0100"),
          QStringLiteral("x\u03A9"), QStringLiteral("\U0001F600"), QStringLiteral("\uFFFD")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(toWindows1252(text), std::nullopt);
    }
}

} // namespace
} // namespace vtl::platform
