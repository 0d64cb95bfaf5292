/*
 * Reads regular files into memory with a byte ceiling. readFileUpTo checks the path and reads one
 * byte past the limit to learn whether the file goes on. readFileLimited turns such a cut-off into
 * an error, and byteCountText writes the limit for that error.
 */
#include "platform/LimitedRead.h"

#include <QFile>
#include <QFileInfo>

namespace vtl::platform {

FileRead readFileUpTo(const QString& path, qint64 limit) {
    FileRead result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.missing = true;
        result.error = QStringLiteral("cannot open %1: no such file").arg(path);
        return result;
    }
    // A FIFO or a device could block or never end.
    if (!info.isFile()) {
        result.error = QStringLiteral("cannot open %1: not a regular file").arg(path);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return result;
    }
    // The one byte past the limit shows that the file goes on, without reading the rest of it.
    result.bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        result.bytes.clear();
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    if (result.bytes.size() > limit) {
        result.bytes.truncate(limit);
        result.cutOff = true;
    }
    return result;
}

FileRead readFileLimited(const QString& path, qint64 limit) {
    FileRead result = readFileUpTo(path, limit);
    // A read that failed earlier keeps its own error, and its bytes are already empty.
    if (result.ok() && result.cutOff) {
        result.bytes.clear();
        result.error = QStringLiteral("%1 is larger than %2, more than a file of its kind holds")
                           .arg(path, byteCountText(limit));
    }
    return result;
}

QString byteCountText(qint64 bytes) {
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = kKiB * kKiB;
    // Uses the largest unit that divides exactly: 262144 gives "256 KiB", 3072 gives "3 KiB", and
    // 1536 gives "1536 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) {
        return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    }
    if (bytes >= kKiB && bytes % kKiB == 0) {
        return QStringLiteral("%1 KiB").arg(bytes / kKiB);
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace vtl::platform
