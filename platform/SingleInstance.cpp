#include "platform/SingleInstance.h"

#include "platform/RuntimeFolder.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vtl::platform {

namespace {

// In a folder of the user's own, per session: in a shared folder another user
// could create the file first and keep the program from ever starting, and
// separate sessions (each with its own runtime folder) must not block each other.
// A loosened folder is refused, since others may already have put files in it.
QString blockFolder() {
    return privateRuntimeFolder(QStringLiteral("vantrelle"), LooseFolder::Refuse);
}

// Block names may contain anything a Windows object name may ("Global\..."); only
// '/' and NUL cannot appear in a file name. Escaping '%' as well keeps different
// names on different files.
QString fileNameFor(const QString& name) {
    QString escaped;
    escaped.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('%')) {
            escaped += QStringLiteral("%25");
        } else if (c == QLatin1Char('/')) {
            escaped += QStringLiteral("%2F");
        } else if (c.isNull()) {
            escaped += QStringLiteral("%00");
        } else {
            escaped += c;
        }
    }
    // The suffix keeps "", "." and ".." off the folder's own entries.
    return escaped + QStringLiteral(".lock");
}

} // namespace

NamedInstanceBlock::NamedInstanceBlock(const QString& name) {
    const QString folder = blockFolder();
    if (folder.isEmpty()) {
        return;
    }
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + fileNameFor(name));
    UniqueFd fd(::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    // Only our own regular file may decide, whatever else is found under the name.
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return;
    }
    // The file stays when the block goes: after an unlink, a process that had
    // opened the old file and one that creates a new file could both get a lock.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        m_fd = std::move(fd);
        m_state = State::Created;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::AlreadyExists : State::Failed;
}

} // namespace vtl::platform
