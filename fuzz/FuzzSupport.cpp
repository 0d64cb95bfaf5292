#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

void acceptInputsUpTo(int* argc, char*** argv, std::size_t bytes) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) {
            return;
        }
    }
    // libFuzzer reads the flags after this returns; what they point at must
    // live as long as the run.
    static std::string flag;
    static std::vector<char*> arguments;
    flag = "-max_len=" + std::to_string(bytes);
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(flag.data());
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
}

} // namespace vtl::fuzz
