#include "skyplot/ShareServer.h"

#include "skyplot/ByteRange.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QtDebug>
#include <map>

namespace vtl::skyplot {

namespace {

using Status = QHttpServerResponder::StatusCode;

const QByteArray kCookieName = QByteArrayLiteral("vtl_share");
const QString kLivePath = QStringLiteral("/live");
const QString kOfflinePath = QStringLiteral("/offline.pmtiles");
const QString kShareScript = QStringLiteral("skyplot-share.js");
// What a browser may send on the socket: nothing is read from it, so a
// message past this is a misbehaving one.
constexpr quint64 kLiveMessageBytes = 1024;
// The page itself and the files it loads are small; a larger one is not ours.
constexpr qint64 kPageFileBytes = 16 * 1024 * 1024;
constexpr qint64 kChartFileBytes = 256 * 1024 * 1024;

QByteArray mimeTypeOf(const QString& path) {
    static const std::map<QString, QByteArray> types = {
        {QStringLiteral("html"), "text/html; charset=utf-8"},
        {QStringLiteral("js"), "text/javascript; charset=utf-8"},
        {QStringLiteral("css"), "text/css; charset=utf-8"},
        {QStringLiteral("json"), "application/json"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("svg"), "image/svg+xml"},
    };
    const auto found = types.find(QFileInfo(path).suffix().toLower());
    return found == types.end() ? QByteArrayLiteral("application/octet-stream") : found->second;
}

// The file the path names inside folder, following no link out of it; none
// for anything else (a folder, a missing file, "..", a link that leaves).
std::optional<QString> fileInside(const QString& folder, const QString& relative) {
    if (relative.isEmpty() || relative.contains(QLatin1Char('\\')) ||
        relative.contains(QChar(u'\0')) || relative.split(u'/').contains(QStringLiteral(".."))) {
        return std::nullopt;
    }
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(relative));
    const QString real = file.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + QLatin1Char('/')) ||
        !QFileInfo(real).isFile()) {
        return std::nullopt;
    }
    return real;
}

void answerStatus(QHttpServerResponder& responder, Status status) {
    responder.write(QByteArray(), {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}},
                    status);
}

// Sends a file's bytes after the head already written, a chunk whenever the
// socket has drained. It is the socket's child: it ends with it, whether the
// file was sent or the browser went away. (The HTTP server's own file
// sending, in Qt 6.4, wrote to a socket already gone when a browser left in
// the middle.)
class FileSender : public QObject {
public:
    FileSender(std::unique_ptr<QFile> file, QTcpSocket* socket)
        : QObject(socket), m_file(std::move(file)), m_socket(*socket) {
        connect(socket, &QTcpSocket::bytesWritten, this, &FileSender::sendMore);
        sendMore();
    }

private:
    static constexpr qint64 kChunkBytes = 64 * 1024;
    static constexpr qint64 kQueuedBytes = 256 * 1024;

    void sendMore() {
        while (m_socket.bytesToWrite() < kQueuedBytes) {
            const QByteArray chunk = m_file->read(kChunkBytes);
            if (chunk.isEmpty()) {
                if (!m_file->atEnd()) {
                    // The length is promised: the browser cannot be told more.
                    qWarning().noquote() << m_file->fileName() + QStringLiteral(": read failed: ") +
                                                m_file->errorString();
                    m_socket.abort();
                }
                deleteLater();
                return;
            }
            m_socket.write(chunk);
        }
    }

    std::unique_ptr<QFile> m_file;
    QTcpSocket& m_socket;
};

} // namespace

// ---------------------------------------------------------------- connections

// Accepts connections within the caps and watches what each sends: a request
// larger than the bound, or a connection silent past the idle time, is closed.
class ShareServer::Listener : public QTcpServer {
public:
    Listener(ShareServer& owner) : QTcpServer(&owner), m_owner(owner) {}

    // The connections still open.
    int count() {
        prune();
        return static_cast<int>(m_connections.size());
    }

    void prune() {
        std::erase_if(m_connections, [](const Connection& c) {
            return !c.socket || c.socket->state() == QAbstractSocket::UnconnectedState;
        });
    }

    // The connection a browser's socket came through sends no more requests,
    // and is the socket's now, which deletes it: it stops being a child here.
    void handOver(const QHostAddress& address, quint16 port) {
        for (Connection& c : m_connections) {
            if (c.socket && c.address == address && c.socket->peerPort() == port) {
                c.live = true;
                c.socket->setParent(nullptr);
            }
        }
    }

    void closeIdle(qint64 now, qint64 idleMs) {
        for (Connection& c : m_connections) {
            if (c.socket && !c.live && now - c.lastActivity > idleMs) {
                c.socket->abort();
            }
        }
        prune();
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        prune();
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(descriptor)) {
            return;
        }
        const QHostAddress address = socket->peerAddress();
        const auto fromAddress =
            std::count_if(m_connections.begin(), m_connections.end(),
                          [&](const Connection& c) { return c.socket && c.address == address; });
        if (count() >= m_owner.m_limits.connections ||
            fromAddress >= m_owner.m_limits.connectionsPerAddress) {
            socket->abort();
            return;
        }
        QTcpSocket* kept = socket.release();
        kept->setParent(this);
        m_connections.push_back({kept, address, m_owner.now(), 0, false});
        // Connected before the server's own handler: it sees what arrives first.
        connect(kept, &QTcpSocket::readyRead, this, [this, kept] { received(kept); });
        connect(kept, &QTcpSocket::bytesWritten, this, [this, kept] { answered(kept); });
        addPendingConnection(kept);
    }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QHostAddress address;
        qint64 lastActivity;
        qint64 sinceAnswer; // bytes received since the last answer went out
        bool live;
    };

    Connection* find(const QTcpSocket* socket) {
        for (Connection& c : m_connections) {
            if (c.socket == socket) {
                return &c;
            }
        }
        return nullptr;
    }

    void received(QTcpSocket* socket) {
        Connection* c = find(socket);
        if (!c) {
            return;
        }
        c->lastActivity = m_owner.now();
        c->sinceAnswer += socket->bytesAvailable();
        if (c->sinceAnswer > m_owner.m_limits.requestBytes) {
            qWarning().noquote() << QStringLiteral("Sharing: a request from %1 passed %2 bytes; "
                                                   "its connection is closed")
                                        .arg(c->address.toString())
                                        .arg(m_owner.m_limits.requestBytes);
            socket->abort();
        }
    }

    void answered(QTcpSocket* socket) {
        if (Connection* c = find(socket)) {
            c->sinceAnswer = 0;
            c->lastActivity = m_owner.now();
        }
    }

    ShareServer& m_owner;
    std::vector<Connection> m_connections;
};

// ---------------------------------------------------------------- requests

class ShareServer::Http : public QAbstractHttpServer {
public:
    explicit Http(ShareServer& owner) : m_owner(owner) {}

protected:
    // Also asked whether a socket's upgrade may go ahead: true hands the
    // connection to the live sockets; a refusal is answered here and false
    // returned, and the server then closes the connection.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        QHttpServerResponder responder = makeResponder(request, socket);
        return serve(request, responder);
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        if (isUpgrade(request)) {
            return; // refused and answered already
        }
        QHttpServerResponder responder = makeResponder(request, socket);
        answerStatus(responder, Status::NotFound);
    }

private:
    struct Bucket {
        double tokens;
        qint64 last;
    };

    static bool isUpgrade(const QHttpServerRequest& request) {
        return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    }

    bool withinRate(const QHostAddress& address) {
        const qint64 now = m_owner.now();
        const double rate = m_owner.m_limits.requestsPerSecond;
        auto [it, added] = m_buckets.try_emplace(address.toString(), Bucket{rate, now});
        Bucket& bucket = it->second;
        bucket.tokens = std::min(rate, bucket.tokens + rate * double(now - bucket.last) / 1000.0);
        bucket.last = now;
        if (bucket.tokens < 1) {
            return false;
        }
        bucket.tokens -= 1;
        return true;
    }

    // Why a request is refused before its path is looked at; none when it is not.
    std::optional<Status> refusal(const QHttpServerRequest& request, const QUrlQuery& query) {
        if (!withinRate(request.remoteAddress())) {
            return Status::TooManyRequests;
        }
        if (!m_owner.keyAllowed(query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded),
                                request.value("cookie"))) {
            return Status::Forbidden;
        }
        if (request.method() != QHttpServerRequest::Method::Get) {
            return Status::MethodNotAllowed;
        }
        return std::nullopt;
    }

    bool serve(const QHttpServerRequest& request, QHttpServerResponder& responder) {
        const QUrlQuery query(request.url());
        const QString path = request.url().path(QUrl::FullyDecoded);
        std::optional<Status> refused = refusal(request, query);
        if (isUpgrade(request)) {
            if (!refused && path != kLivePath) {
                refused = Status::NotFound;
            } else if (!refused && m_owner.browserCount() >= m_owner.m_limits.browsers) {
                qWarning().noquote()
                    << QStringLiteral("Sharing: %1 browsers at once; %2 turned away")
                           .arg(m_owner.m_limits.browsers)
                           .arg(request.remoteAddress().toString());
                refused = Status::ServiceUnavailable;
            }
            if (refused) {
                answerStatus(responder, *refused);
                return false;
            }
            return true;
        }
        if (refused) {
            answerStatus(responder, *refused);
        } else if (path == QStringLiteral("/")) {
            servePage(query, responder);
        } else if (path == kLivePath) {
            answerStatus(responder, Status::UpgradeRequired);
        } else if (path == kOfflinePath && !m_owner.m_files.offlineMap.isEmpty()) {
            serveOfflineMap(request.value("range"), responder);
        } else if (path.startsWith(QStringLiteral("/chart/"))) {
            serveChart(path, responder);
        } else if (const auto file = fileInside(m_owner.m_files.pageFolder, path.mid(1))) {
            serveFile(*file, kPageFileBytes, "max-age=3600", responder);
        } else {
            answerStatus(responder, Status::NotFound);
        }
        return true;
    }

    // The bundled page with the script that takes the live parts; the offline
    // map, when there is one, goes in its address as for the program's page.
    void servePage(const QUrlQuery& query, QHttpServerResponder& responder) {
        if (!m_owner.m_files.offlineMap.isEmpty() &&
            !query.hasQueryItem(QStringLiteral("pmtiles"))) {
            QUrlQuery target;
            target.addQueryItem(QStringLiteral("key"), m_owner.m_key);
            target.addQueryItem(QStringLiteral("pmtiles"), kOfflinePath.mid(1));
            responder.write(QByteArray(),
                            {{"Location", "/?" + target.toString(QUrl::FullyEncoded).toLatin1()},
                             {"Cache-Control", "no-store"}},
                            Status::SeeOther);
            return;
        }
        QFile file(QDir(m_owner.m_files.pageFolder).filePath(QStringLiteral("index.html")));
        if (!file.open(QIODevice::ReadOnly) || file.size() > kPageFileBytes) {
            qWarning().noquote() << file.fileName() + QStringLiteral(": cannot read the page: ") +
                                        file.errorString();
            answerStatus(responder, Status::InternalServerError);
            return;
        }
        QByteArray page = file.readAll();
        const qsizetype end = page.lastIndexOf("</body>");
        page.insert(end < 0 ? page.size() : end,
                    "<script src=\"" + kShareScript.toLatin1() + "\"></script>\n");
        // The key travels on in a cookie, for the page's own files; the page's
        // address never goes to the tile servers.
        responder.write(page,
                        {{"Content-Type", "text/html; charset=utf-8"},
                         {"Cache-Control", "no-store"},
                         {"Referrer-Policy", "no-referrer"},
                         {"X-Content-Type-Options", "nosniff"},
                         {"Set-Cookie", kCookieName + '=' + m_owner.m_key.toLatin1() +
                                            "; Path=/; HttpOnly; SameSite=Strict"}},
                        Status::Ok);
    }

    void serveChart(const QString& path, QHttpServerResponder& responder) {
        const QString& chart = m_owner.m_map.chartFile();
        if (chart.isEmpty() || path != QLatin1Char('/') + m_owner.m_map.chartAddress()) {
            answerStatus(responder, Status::NotFound);
            return;
        }
        serveFile(chart, kChartFileBytes, "no-store", responder);
    }

    void serveFile(const QString& path, qint64 largest, const QByteArray& caching,
                   QHttpServerResponder& responder) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly) || file->size() > largest) {
            qWarning().noquote() << path + QStringLiteral(": not served: ") +
                                        (file->isOpen() ? QStringLiteral("larger than the limit")
                                                        : file->errorString());
            answerStatus(responder, Status::NotFound);
            return;
        }
        responder.writeStatusLine(Status::Ok);
        responder.writeHeaders({{"Content-Type", mimeTypeOf(path)},
                                {"Content-Length", QByteArray::number(file->size())},
                                {"Cache-Control", caching},
                                {"X-Content-Type-Options", "nosniff"}});
        responder.writeBody(QByteArray());
        new FileSender(std::move(file), responder.socket());
    }

    void serveOfflineMap(const QByteArray& rangeHeader, QHttpServerResponder& responder) {
        QFile file(m_owner.m_files.offlineMap);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << file.fileName() + QStringLiteral(": cannot share: ") +
                                        file.errorString();
            answerStatus(responder, Status::NotFound);
            return;
        }
        const qint64 size = file.size();
        if (rangeHeader.isEmpty()) {
            // The reader asks for ranges; the whole file is no page's to load.
            responder.write(QByteArray(),
                            {{"Accept-Ranges", "bytes"},
                             {"Content-Range", "bytes */" + QByteArray::number(size)}},
                            Status::RequestRangeNotSatisfiable);
            return;
        }
        const std::optional<ByteRange> range = byteRangeOf(rangeHeader, size);
        if (!range || range->count > m_owner.m_limits.rangeBytes) {
            responder.write(QByteArray(),
                            {{"Content-Range", "bytes */" + QByteArray::number(size)}},
                            Status::RequestRangeNotSatisfiable);
            return;
        }
        QByteArray bytes;
        if (file.seek(range->first)) {
            bytes = file.read(range->count);
        }
        if (bytes.size() != range->count) {
            qWarning().noquote() << file.fileName() + QStringLiteral(": short read: ") +
                                        file.errorString();
            answerStatus(responder, Status::InternalServerError);
            return;
        }
        const QByteArray contentRange = "bytes " + QByteArray::number(range->first) + '-' +
                                        QByteArray::number(range->first + range->count - 1) + '/' +
                                        QByteArray::number(size);
        responder.write(bytes,
                        {{"Content-Type", "application/octet-stream"},
                         {"Accept-Ranges", "bytes"},
                         {"Content-Range", contentRange},
                         {"Cache-Control", "no-store"}},
                        Status::PartialContent);
    }

    ShareServer& m_owner;
    std::map<QString, Bucket> m_buckets;

    friend class ShareServer;
};

// ---------------------------------------------------------------- browsers

struct ShareServer::Browser {
    std::unique_ptr<QWebSocket> socket;
    std::array<bool, SharedMap::kPartCount> due{};
    qint64 waitingSince = -1; // when its backlog passed the bound; -1 while it reads
};

ShareServer::ShareServer(const SharedMap& map, ShareFiles files, ShareLimits limits,
                         QObject* parent)
    : QObject(parent), m_map(map), m_files(std::move(files)), m_limits(limits) {
    QElapsedTimer steady;
    steady.start();
    m_clock = [steady] { return steady.elapsed(); };
    connect(&map, &SharedMap::changed, this, &ShareServer::partChanged);
    auto* checks = new QTimer(this);
    checks->setInterval(1000);
    connect(checks, &QTimer::timeout, this, &ShareServer::checkConnections);
    checks->start();
}

ShareServer::~ShareServer() {
    stop();
}

std::optional<QString> ShareServer::start(const ShareSettings& settings) {
    stop();
    if (!isShareKey(settings.key)) {
        return QStringLiteral("no access key");
    }
    m_key = settings.key;
    m_http = std::make_unique<Http>(*this);
    m_listener = new Listener(*this);
    if (!m_listener->listen(settings.listenAddress(), settings.port)) {
        const QString cause = m_listener->errorString();
        delete m_listener; // not bound yet: still this object's child
        stop();
        return cause;
    }
    m_http->bind(m_listener);
    connect(m_http.get(), &QAbstractHttpServer::newWebSocketConnection, this,
            &ShareServer::acceptBrowsers);
    for (int i = 0; i < SharedMap::kPartCount; ++i) {
        m_latest[i] = m_map.message(static_cast<SharedMap::Part>(i));
    }
    return std::nullopt;
}

void ShareServer::stop() {
    const bool hadBrowsers = !m_browsers.empty();
    // A socket closing as it goes says so at once: nothing here listens then.
    for (const auto& browser : std::exchange(m_browsers, {})) {
        browser->socket->disconnect(this);
    }
    // The listener, bound, is the HTTP server's child: it goes with it, and its
    // connections with it.
    m_http.reset();
    m_listener = nullptr;
    if (hadBrowsers) {
        emit browsersChanged(0);
    }
}

bool ShareServer::isRunning() const {
    return m_listener && m_listener->isListening();
}

quint16 ShareServer::port() const {
    return isRunning() ? m_listener->serverPort() : 0;
}

int ShareServer::browserCount() const {
    return static_cast<int>(m_browsers.size());
}

int ShareServer::waitingBrowserCount() const {
    return static_cast<int>(std::count_if(m_browsers.begin(), m_browsers.end(),
                                          [](const auto& b) { return b->waitingSince >= 0; }));
}

int ShareServer::connectionCount() const {
    return m_listener ? m_listener->count() : 0;
}

void ShareServer::setClock(Clock clock) {
    m_clock = std::move(clock);
}

qint64 ShareServer::now() const {
    return m_clock();
}

bool ShareServer::keyAllowed(const QString& queryKey, const QByteArray& cookieHeader) const {
    if (sameShareKey(queryKey, m_key)) {
        return true;
    }
    for (const QByteArray& pair : cookieHeader.split(';')) {
        const QByteArray trimmed = pair.trimmed();
        if (trimmed.startsWith(kCookieName + '=') &&
            sameShareKey(QString::fromLatin1(trimmed.mid(kCookieName.size() + 1)), m_key)) {
            return true;
        }
    }
    return false;
}

void ShareServer::acceptBrowsers() {
    while (m_http && m_http->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_http->nextPendingWebSocketConnection();
        if (!socket) {
            continue;
        }
        m_listener->handOver(socket->peerAddress(), socket->peerPort());
        // The key and the cap were checked before the upgrade; two upgrades at
        // once may still pass the cap.
        if (browserCount() >= m_limits.browsers) {
            socket->abort();
            continue;
        }
        socket->setMaxAllowedIncomingMessageSize(kLiveMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kLiveMessageBytes);
        auto browser = std::make_unique<Browser>();
        Browser* raw = browser.get();
        browser->socket = std::move(socket);
        browser->due.fill(true);
        // Nothing a browser sends changes anything here.
        connect(raw->socket.get(), &QWebSocket::bytesWritten, this, [this, raw] { flush(*raw); });
        connect(raw->socket.get(), &QWebSocket::disconnected, this,
                [this, raw] { dropBrowser(raw); });
        m_browsers.push_back(std::move(browser));
        flush(*raw);
        emit browsersChanged(browserCount());
    }
}

void ShareServer::partChanged(SharedMap::Part part) {
    if (!isRunning()) {
        return; // start() takes every part as it is then
    }
    const auto index = static_cast<std::size_t>(part);
    m_latest[index] = m_map.message(part);
    for (const auto& browser : m_browsers) {
        browser->due[index] = true;
        flush(*browser);
    }
}

void ShareServer::flush(Browser& browser) {
    if (browser.socket->bytesToWrite() > m_limits.backlogBytes) {
        if (browser.waitingSince < 0) {
            browser.waitingSince = now();
        }
        return; // it gets the newest of each part once it has read
    }
    browser.waitingSince = -1;
    for (const SharedMap::Part part : SharedMap::kJoinOrder) {
        const auto index = static_cast<std::size_t>(part);
        if (browser.due[index]) {
            browser.due[index] = false;
            browser.socket->sendTextMessage(QString::fromUtf8(m_latest[index]));
        }
    }
}

void ShareServer::dropBrowser(const Browser* browser) {
    const auto found = std::find_if(m_browsers.begin(), m_browsers.end(),
                                    [browser](const auto& b) { return b.get() == browser; });
    if (found == m_browsers.end()) {
        return;
    }
    // Deleted once its own signal has returned.
    (*found)->socket->disconnect(this);
    (*found)->socket.release()->deleteLater();
    m_browsers.erase(found);
    emit browsersChanged(browserCount());
}

void ShareServer::checkConnections() {
    if (!m_listener) {
        return;
    }
    const qint64 at = now();
    std::vector<const Browser*> stalled;
    for (const auto& browser : m_browsers) {
        if (browser->waitingSince >= 0 && at - browser->waitingSince >= m_limits.stalled.count()) {
            stalled.push_back(browser.get());
        }
    }
    for (const Browser* browser : stalled) {
        qWarning().noquote() << QStringLiteral("Sharing: %1 stopped reading; dropped")
                                    .arg(browser->socket->peerAddress().toString());
        browser->socket->abort();
        dropBrowser(browser);
    }
    m_listener->closeIdle(at, m_limits.idle.count());
    if (m_http) {
        // The rate buckets of addresses quiet for a while are full again anyway.
        std::erase_if(m_http->m_buckets,
                      [at](const auto& entry) { return at - entry.second.last > 60000; });
    }
}

QString shareAddress(const ShareSettings& settings, quint16 port) {
    QString host = settings.listen;
    const QHostAddress listen = settings.listenAddress();
    if (listen == QHostAddress(QHostAddress::Any) ||
        listen == QHostAddress(QHostAddress::AnyIPv4) ||
        listen == QHostAddress(QHostAddress::AnyIPv6)) {
        host = QStringLiteral("localhost");
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
                host = address.toString();
                break;
            }
        }
    } else if (listen.protocol() == QAbstractSocket::IPv6Protocol) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    return QStringLiteral("http://%1:%2/?key=%3").arg(host).arg(port).arg(settings.key);
}

} // namespace vtl::skyplot
