#pragma once

// A file's whole bytes, written and read back, for tests that check what a
// write left on disk byte for byte.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace vtl::test {

// False when the file could not be written whole.
inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// None when there is no file to read.
inline std::optional<QByteArray> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace vtl::test
