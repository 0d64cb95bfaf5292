#include "platform/AtomicFile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>

namespace vtl::platform {

bool isMarkedReadOnly(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    // The mode bits, not access(): root may write anything, and a rename would
    // replace the file without asking, yet a file nobody may write is meant to
    // stay as it is.
    return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const auto fail = [&path](const QString& why) {
        qWarning().noquote() << path + QStringLiteral(": not written: ") + why;
        return false;
    };
    if (isMarkedReadOnly(path)) {
        return fail(QStringLiteral("the file is marked read-only"));
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return fail(out.errorString());
    }
    if (out.write(bytes) != bytes.size()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return fail(why);
    }
    if (!out.commit()) {
        return fail(out.errorString());
    }
    return true;
}

} // namespace vtl::platform
