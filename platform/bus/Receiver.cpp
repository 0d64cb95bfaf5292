// The window bus's receiver: BusWindow publishes its entry, accepts connections,
// reads each request and runs the handler on its own thread's event loop.

#include "platform/UniqueFd.h"
#include "platform/WindowBus.h"
#include "platform/bus/BusFolder.h"
#include "platform/bus/WireFormat.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vtl::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxPendingConnections = 32;

} // namespace

struct BusWindow::Impl {
    // One message in flight: read exactly the request, answer once, close.
    struct Connection {
        UniqueFd fd;
        std::unique_ptr<QSocketNotifier> notifier;
        std::vector<char> buffer = std::vector<char>(bus::kHeaderSize);
        std::size_t received = 0;
        std::optional<bus::RequestHeader> header;
        Clock::time_point deadline;

        ~Connection() { close(); }

        // Safe from inside the notifier's own signal: the notifier is only
        // disabled here and deleted once control is back in the event loop.
        void close() {
            if (notifier) {
                notifier->setEnabled(false);
                notifier.release()->deleteLater();
            }
            fd.reset();
        }
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    explicit Impl(BusWindow* owner, QString windowClass, QString windowCaption)
        : q(owner), className(std::move(windowClass)), caption(std::move(windowCaption)) {}

    ~Impl() {
        listenNotifier.reset();
        listener.reset();
        if (handle != 0) {
            ::unlink(QFile::encodeName(bus::entryPath(folder, handle, ".sock")).constData());
            ::unlink(QFile::encodeName(bus::entryPath(folder, handle, ".win")).constData());
        }
        entryLock.reset();
        pending.clear();
    }

    void publish();
    bool listen();
    void acceptPeers();
    void readFrom(const ConnectionPtr& connection);
    void dispatch(ConnectionPtr connection);
    void drop(ConnectionPtr connection);
    void dropExpired();

    BusWindow* q;
    QString className;
    QString caption;
    QString folder;
    WindowHandle handle = 0;
    UniqueFd entryLock; // held for the window's life: marks the entry as live
    UniqueFd listener;
    std::unique_ptr<QSocketNotifier> listenNotifier;
    QTimer expiryTimer;
    std::chrono::milliseconds requestTimeLimit = kRequestTimeLimit;
    std::vector<ConnectionPtr> pending;
    Handler handler;
};

void BusWindow::Impl::publish() {
    folder = busFolder();
    if (folder.isEmpty()) {
        return;
    }
    auto claimed = bus::claimHandle(folder, className, caption);
    if (!claimed) {
        return;
    }
    handle = claimed->handle;
    entryLock = std::move(claimed->lock);
    if (!listen()) {
        ::unlink(QFile::encodeName(bus::entryPath(folder, handle, ".win")).constData());
        entryLock.reset();
        handle = 0;
        return;
    }
    expiryTimer.setInterval(500);
    QObject::connect(&expiryTimer, &QTimer::timeout, q, [this] { dropExpired(); });
}

bool BusWindow::Impl::listen() {
    const QString path = bus::entryPath(folder, handle, ".sock");
    auto socket = bus::socketFor(path, SOCK_NONBLOCK);
    if (!socket) {
        return false;
    }
    UniqueFd& fd = socket->fd;
    const QByteArray encoded = QFile::encodeName(path);
    ::unlink(encoded.constData()); // left over by a dead owner of this handle
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&socket->address),
               sizeof(socket->address)) != 0) {
        return false;
    }
    ::chmod(encoded.constData(), 0600);
    if (::listen(fd.get(), SOMAXCONN) != 0) {
        ::unlink(encoded.constData());
        return false;
    }
    listener = std::move(fd);
    listenNotifier = std::make_unique<QSocketNotifier>(listener.get(), QSocketNotifier::Read);
    QObject::connect(listenNotifier.get(), &QSocketNotifier::activated, q,
                     [this] { acceptPeers(); });
    return true;
}

void BusWindow::Impl::acceptPeers() {
    for (;;) {
        UniqueFd fd(::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return; // EAGAIN, or out of descriptors until the next round
        }
        ucred peer{};
        socklen_t size = sizeof(peer);
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid()) {
            continue;
        }
        // Make room rather than refuse: the newest peer is the likeliest to be a
        // working one, the oldest the likeliest to be stuck.
        if (pending.size() >= kMaxPendingConnections) {
            drop(pending.front());
        }
        auto connection = std::make_shared<Connection>();
        connection->fd = std::move(fd);
        connection->deadline = Clock::now() + requestTimeLimit;
        connection->notifier =
            std::make_unique<QSocketNotifier>(connection->fd.get(), QSocketNotifier::Read);
        const std::weak_ptr<Connection> weak = connection;
        QObject::connect(connection->notifier.get(), &QSocketNotifier::activated, q, [this, weak] {
            if (const auto alive = weak.lock()) {
                readFrom(alive);
            }
        });
        pending.push_back(std::move(connection));
        if (!expiryTimer.isActive()) {
            expiryTimer.start();
        }
    }
}

// Reads only what the request announces; nothing past cbData is consumed.
void BusWindow::Impl::readFrom(const ConnectionPtr& connection) {
    Connection& c = *connection;
    for (;;) {
        if (c.received == c.buffer.size()) {
            if (c.header) {
                dispatch(connection);
                return;
            }
            c.header = bus::parseHeader(c.buffer.data());
            if (!c.header) {
                drop(connection);
                return;
            }
            c.buffer.resize(bus::kHeaderSize + c.header->cbData);
            continue;
        }
        const ssize_t n =
            ::recv(c.fd.get(), c.buffer.data() + c.received, c.buffer.size() - c.received, 0);
        if (n > 0) {
            c.received += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            return; // the rest comes with a later notification
        } else {
            drop(connection); // closed early or failed
            return;
        }
    }
}

// The handler may run a nested event loop, in which other connections are
// served and this window may even be destroyed. The connection stays alive
// through the local reference, and nothing of `this` is touched afterwards.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy is what keeps it alive
void BusWindow::Impl::dispatch(ConnectionPtr connection) {
    std::erase(pending, connection);
    connection->notifier->setEnabled(false);

    const BusMessage message =
        bus::decodeRequest(*connection->header, connection->buffer.data() + bus::kHeaderSize);

    const Handler current = handler; // setHandler() inside the handler must not free it
    std::int64_t result = 0;
    if (current) {
        try {
            result = current(message);
        } catch (const std::exception& error) {
            qWarning("Window bus: message %u failed: %s", message.message, error.what());
            connection->close();
            return;
        }
    }
    // A sender that already gave up is no error (and must not raise SIGPIPE).
    const QByteArray reply = bus::encodeReply(result);
    ::send(connection->fd.get(), reply.constData(), std::size_t(reply.size()), MSG_NOSIGNAL);
    connection->close();
}

// A copy, not a reference: the caller's may be the element erased here.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void BusWindow::Impl::drop(ConnectionPtr connection) {
    connection->close();
    std::erase(pending, connection);
}

void BusWindow::Impl::dropExpired() {
    const auto now = Clock::now();
    const std::vector<ConnectionPtr> snapshot = pending;
    for (const ConnectionPtr& connection : snapshot) {
        if (connection->deadline <= now) {
            drop(connection);
        }
    }
    if (pending.empty()) {
        expiryTimer.stop();
    }
}

// ---------------------------------------------------------------------------

void BusWindow::setRequestTimeLimit(std::chrono::milliseconds limit) {
    d->requestTimeLimit = limit;
    // Look often enough that a stalled peer goes soon after its limit.
    d->expiryTimer.setInterval(std::clamp<int>(static_cast<int>(limit.count() / 4), 1, 500));
}

BusWindow::BusWindow(const QString& className, const QString& caption, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(this, className, caption)) {
    d->publish();
}

BusWindow::~BusWindow() = default;

WindowHandle BusWindow::handle() const {
    return d->handle;
}

QString BusWindow::className() const {
    return d->className;
}

void BusWindow::setHandler(Handler handler) {
    d->handler = std::move(handler);
}

} // namespace vtl::platform
