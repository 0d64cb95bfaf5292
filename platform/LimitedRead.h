#pragma once

// Files read with a size fitted to their format, so that a huge or endless file
// (a log left beside a chart, a FIFO, a device) costs a clear error instead of
// the memory and the time to read it.

#include <QByteArray>
#include <QString>

namespace vtl::platform {

struct FileRead {
    QByteArray bytes;
    bool cutOff = false;  // the file goes on beyond the bytes read
    bool missing = false; // there is no file at all (an error too)
    QString error;        // empty when the bytes could be read; names the file and why

    bool ok() const { return error.isEmpty(); }
};

// At most limit bytes from the start of a regular file; cutOff tells that there
// is more. A missing file, a folder, a FIFO or a device is an error.
FileRead readFileUpTo(const QString& path, qint64 limit);

// The whole regular file, or an error naming the limit when it is larger.
FileRead readFileLimited(const QString& path, qint64 limit);

// "256 KiB", "1 MiB": a limit as a user reads it.
QString byteCountText(qint64 bytes);

} // namespace vtl::platform
