#include "platform/RuntimeFolder.h"

#include "platform/UniqueFd.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vtl::platform {

QString runtimeFolderPath(const QString& name) {
    // Plug-ins find the bus by this same rule (docs/plugin-protocol.md): a set
    // variable is used as it is, and a relative one then makes no usable folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        return QStringLiteral("/tmp/%1-%2").arg(name).arg(::geteuid());
    }
    return QFile::decodeName(runtime) + QLatin1Char('/') + name;
}

bool makePrivateFolder(const QString& path, LooseFolder loose) {
    if (!path.startsWith(QLatin1Char('/'))) {
        return false;
    }
    const QByteArray encoded = QFile::encodeName(path);
    const bool created = ::mkdir(encoded.constData(), 0700) == 0;
    if (!created && errno != EEXIST) {
        return false;
    }
    // Opened without following links: a symlink or someone else's folder in a
    // shared /tmp must never become ours.
    const UniqueFd dir(
        ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!dir || ::fstat(dir.get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return false;
    }
    if ((info.st_mode & 07777) == 0700) {
        return true;
    }
    // A folder we have just made only differs by the umask; an older one may have
    // let others put files in it already.
    if (!created && loose == LooseFolder::Refuse) {
        return false;
    }
    return ::fchmod(dir.get(), 0700) == 0;
}

QString privateRuntimeFolder(const QString& name, LooseFolder loose) {
    QString path = runtimeFolderPath(name);
    return makePrivateFolder(path, loose) ? path : QString();
}

} // namespace vtl::platform
