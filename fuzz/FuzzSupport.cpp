#include "fuzz/FuzzSupport.h"

#include <cstdio>

namespace vtl::fuzz {

namespace {

// Control characters and everything beyond ASCII as escapes, so that the
// detail survives any terminal and log.
QByteArray printable(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || (u >= 0x20 && u < 0x7F)) {
            out += static_cast<char>(u);
        } else {
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')).toLatin1();
        }
    }
    return out;
}

} // namespace

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, printable(detail).constData());
    std::fflush(stderr);
    __builtin_trap();
}

} // namespace vtl::fuzz
