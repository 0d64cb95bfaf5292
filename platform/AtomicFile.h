#pragma once

#include <QByteArray>
#include <QString>

namespace vtl::platform {

// Whether the file exists and its mode lets nobody write it.
bool isMarkedReadOnly(const QString& path);

// Replaces the file's contents through a temporary file and a rename, so that a
// crash leaves either the old file or the new one, never half of either. A file
// marked read-only is refused, also for root. A failure is logged with its cause.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace vtl::platform
