#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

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

QString scratchFolder() {
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        auto made = std::make_unique<QTemporaryDir>(base + QStringLiteral("/vtl-fuzz-XXXXXX"));
        check(made->isValid(), "the scratch folder could be made", made->errorString());
        return made;
    }();
    return folder->path();
}

void writeScratchFile(const QString& path, const std::uint8_t* data, std::size_t size) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "the scratch file opens", path);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        check(n > 0, "the scratch file takes the input", path);
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

QByteArray readScratchFile(const QString& path) {
    QFile file(path);
    check(file.open(QIODevice::ReadOnly), "the scratch file can be read back", path);
    return file.readAll();
}

} // namespace vtl::fuzz
