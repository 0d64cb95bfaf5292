#pragma once

// Serves the shared map to browsers on the local network, read-only: the
// bundled map page, its pictures, the offline map file (with ranges), the
// chart overlaid now, and the live parts of the map over a WebSocket. Every
// request and the socket need the access key. Runs in the program's event
// loop; a browser that reads slowly gets only the newest of each part, and
// one that stops reading is dropped.

#include "skyplot/ShareSettings.h"
#include "skyplot/SharedMap.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vtl::skyplot {

struct ShareFiles {
    QString pageFolder; // the bundled page: index.html, scripts, img/
    QString offlineMap; // a local offline map file; empty for none
};
struct ShareLimits {
    int browsers = 16;                           // live sockets at once
    int connections = 64;                        // connections at once, live sockets included
    int connectionsPerAddress = 24;              // of those, from one address
    int requestsPerSecond = 200;                 // per address, as many at once
    qint64 requestBytes = qint64{64} * 1024;     // what a connection may send between answers
    qint64 rangeBytes = qint64{4} * 1024 * 1024; // one range of the offline map
    qint64 backlogBytes = qint64{64} * 1024;     // unsent to one browser before it waits
    std::chrono::milliseconds stalled{10000};    // waiting that long drops it
    std::chrono::milliseconds idle{30000};       // a connection that sends nothing
};
class ShareServer : public QObject {
    Q_OBJECT
public:
    // Milliseconds on any steady clock.
    using Clock = std::function<qint64()>;

    ShareServer(const SharedMap& map, ShareFiles files, ShareLimits limits = {},
                QObject* parent = nullptr);
    ~ShareServer() override;

    // Listens as the settings say; the cause in words when it cannot (the port
    // taken, the address not this machine's). A running server is stopped first.
    std::optional<QString> start(const ShareSettings& settings);
    void stop();
    bool isRunning() const;
    // The port listened on (the settings', or the one the system chose for 0).
    quint16 port() const;
    int browserCount() const;
    // Browsers that have not read what they were sent and now get only the newest.
    int waitingBrowserCount() const;
    int connectionCount() const;

    // The drops and the idle checks, run every second; tests call it at their
    // own clock.
    void checkConnections();
    void setClock(Clock clock);

signals:
    void browsersChanged(int count);

private:
    class Listener;
    class Http;
    struct Browser;

    void acceptBrowsers();
    void partChanged(SharedMap::Part part);
    void flush(Browser& browser);
    void dropBrowser(const Browser* browser);
    bool keyAllowed(const QString& queryKey, const QByteArray& cookieHeader) const;
    qint64 now() const;

    const SharedMap& m_map;
    const ShareFiles m_files;
    const ShareLimits m_limits;
    QString m_key;
    Clock m_clock;
    std::unique_ptr<Http> m_http;
    Listener* m_listener = nullptr;
    std::vector<std::unique_ptr<Browser>> m_browsers;
    std::array<QByteArray, SharedMap::kPartCount> m_latest;
};

// The address a tablet opens: http://HOST:PORT/?key=KEY, HOST being this
// machine's first non-loopback IPv4 address (or the one listened on).
QString shareAddress(const ShareSettings& settings, quint16 port);

} // namespace vtl::skyplot
