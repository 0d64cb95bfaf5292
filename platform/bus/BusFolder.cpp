// The window bus's folder: where it is, claiming a handle, searching for a
// window and clearing the entries of windows that are gone.

#include "platform/bus/BusFolder.h"

#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vtl::platform {

struct BusWatcher::Impl {
    QFileSystemWatcher watcher;
};

namespace {

// Handles stay positive even when a peer reads them as signed 32-bit numbers.
constexpr WindowHandle kHighestHandle = 0x7FFFFFFF;
constexpr int kClaimAttempts = 64;
// An unlocked entry this young may belong to a publisher that has not started
// listening yet; it is not taken for stale.
constexpr std::time_t kStaleGraceSeconds = 2;
constexpr qint64 kMaxEntryBytes = 8192;

// A live window's socket accepts a connection (or has a full backlog, which also
// means someone listens); a dead one refuses or is missing.
bool socketAnswers(const QString& path) {
    const auto socket = bus::socketFor(path, SOCK_NONBLOCK);
    if (!socket) {
        return false;
    }
    return bus::connectTo(socket->fd.get(), socket->address) || errno == EAGAIN ||
           errno == EINPROGRESS;
}

struct EntryText {
    QString className;
    QString caption;
};

std::optional<EntryText> readEntry(const QString& path) {
    // O_NONBLOCK keeps a FIFO planted in the folder from blocking the search.
    UniqueFd fd(::open(QFile::encodeName(path).constData(),
                       O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    QByteArray text;
    std::array<char, 1024> chunk{};
    while (text.size() < kMaxEntryBytes) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(chunk.data(), n);
    }
    const QList<QByteArray> lines = text.split('\n');
    const auto line = [&lines](qsizetype index) {
        QByteArray value = index < lines.size() ? lines[index] : QByteArray();
        if (value.endsWith('\r')) {
            value.chop(1);
        }
        return QString::fromUtf8(value);
    };
    return EntryText{line(0), line(1)};
}

// One line each: a line break inside a name would shift the caption line.
QByteArray entryContent(const QString& className, const QString& caption) {
    const auto oneLine = [](QString text) {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return text.toUtf8();
    };
    return oneLine(className) + '\n' + oneLine(caption) + '\n';
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// Live publishers hold an exclusive flock on their description. An entry is
// removed only when nobody holds it, it is not brand new and its socket is dead;
// the inode check keeps us from deleting an entry that someone just re-created.
bool removeIfStale(const QString& folder, WindowHandle handle) {
    const QByteArray winPath = QFile::encodeName(bus::entryPath(folder, handle, ".win"));
    UniqueFd fd(::open(winPath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        return errno == ENOENT;
    }
    struct stat held {};
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(fd.get(), &held) != 0) {
        return false;
    }
    if (std::time(nullptr) - held.st_mtime < kStaleGraceSeconds) {
        return false;
    }
    const QString sockPath = bus::entryPath(folder, handle, ".sock");
    if (socketAnswers(sockPath)) {
        return false;
    }
    struct stat current {};
    if (::lstat(winPath.constData(), &current) != 0 || current.st_ino != held.st_ino ||
        current.st_dev != held.st_dev) {
        return false;
    }
    // The socket first: while the old description exists nobody else can claim
    // the handle, so the socket file still belongs to the dead owner.
    ::unlink(QFile::encodeName(sockPath).constData());
    ::unlink(winPath.constData());
    return true;
}

std::optional<WindowHandle> parseHandle(const QString& fileName) {
    const QString base = fileName.chopped(4); // ".win"
    bool ok = false;
    const uint value = base.toUInt(&ok, 10);
    // Only the canonical spelling names the matching socket file.
    if (!ok || value == 0 || QString::number(value) != base) {
        return std::nullopt;
    }
    return WindowHandle(value);
}

} // namespace

QString busFolder() {
    return privateRuntimeFolder(QStringLiteral("vantrelle-windows"), LooseFolder::Tighten);
}

WindowHandle findWindow(const QString& className, const std::optional<QString>& caption) {
    const QString folder = busFolder();
    if (folder.isEmpty()) {
        return 0;
    }
    std::vector<WindowHandle> handles;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.win")},
                                                     QDir::Files | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (const auto handle = parseHandle(name)) {
            handles.push_back(*handle);
        }
    }
    std::sort(handles.begin(), handles.end());
    for (const WindowHandle handle : handles) {
        const auto entry = readEntry(bus::entryPath(folder, handle, ".win"));
        if (!entry || entry->className != className || (caption && entry->caption != *caption)) {
            continue;
        }
        if (socketAnswers(bus::entryPath(folder, handle, ".sock"))) {
            return handle;
        }
        removeIfStale(folder, handle);
    }
    return 0;
}

bool isWindow(WindowHandle handle) {
    const QString folder = busFolder();
    if (handle == 0 || folder.isEmpty()) {
        return false;
    }
    const QByteArray winPath = QFile::encodeName(bus::entryPath(folder, handle, ".win"));
    const UniqueFd fd(::open(winPath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        return false;
    }
    // The lock is ours only when nobody holds it: then the publisher is gone
    // (and closing our descriptor gives the lock up again).
    return ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

BusWatcher::BusWatcher(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    const QString folder = busFolder();
    if (!folder.isEmpty()) {
        d->watcher.addPath(folder);
    }
    connect(&d->watcher, &QFileSystemWatcher::directoryChanged, this, &BusWatcher::windowsChanged);
}

BusWatcher::~BusWatcher() = default;

namespace bus {

QString entryPath(const QString& folder, WindowHandle handle, const char* suffix) {
    return folder + QLatin1Char('/') + QString::number(handle) + QLatin1String(suffix);
}

std::optional<sockaddr_un> socketAddress(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || std::size_t(encoded.size()) >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, encoded.constData(), std::size_t(encoded.size()));
    return address;
}

std::optional<PathSocket> socketFor(const QString& path, int extraFlags) {
    const auto address = socketAddress(path);
    if (!address) {
        return std::nullopt;
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | extraFlags, 0));
    if (!fd) {
        return std::nullopt;
    }
    return PathSocket{std::move(fd), *address};
}

bool connectTo(int fd, const sockaddr_un& address) {
    int rc = 0;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// The description is written and locked under a private name first, then linked
// to <handle>.win: link() fails on an existing name, so the claim is exclusive
// and a reader never sees half a description.
std::optional<ClaimedHandle> claimHandle(const QString& folder, const QString& className,
                                         const QString& caption) {
    QByteArray scratch = QFile::encodeName(folder + QStringLiteral("/.claim-XXXXXX"));
    UniqueFd fd(::mkostemp(scratch.data(), O_CLOEXEC));
    if (!fd) {
        return std::nullopt;
    }
    const bool ready = ::fchmod(fd.get(), 0600) == 0 && ::flock(fd.get(), LOCK_EX) == 0 &&
                       writeAll(fd.get(), entryContent(className, caption));
    WindowHandle handle = 0;
    for (int attempt = 0; ready && handle == 0 && attempt < kClaimAttempts; ++attempt) {
        const WindowHandle candidate = QRandomGenerator::global()->bounded(1u, kHighestHandle + 1u);
        const QByteArray target = QFile::encodeName(entryPath(folder, candidate, ".win"));
        bool claimed = ::link(scratch.constData(), target.constData()) == 0;
        if (!claimed && errno == EEXIST && removeIfStale(folder, candidate)) {
            claimed = ::link(scratch.constData(), target.constData()) == 0;
        }
        if (claimed) {
            handle = candidate;
        } else if (errno != EEXIST) {
            break;
        }
    }
    ::unlink(scratch.constData());
    if (handle == 0) {
        return std::nullopt;
    }
    return ClaimedHandle{handle, std::move(fd)};
}

} // namespace bus

} // namespace vtl::platform
