// Sharing the map with browsers on the network: what it costs the map program,
// and how late the browsers are.
//
//   build/bin/share_bench [seconds]
//
// This process plays the program's sharing part: the shared map and its server,
// on the loopback, fed an aircraft record 20 times a second from a timer in its
// event loop, as the window feeds it. A second process (this program again)
// plays the browsers: ten sockets on the live address that read every message
// and note when each record arrived. Three legs of `seconds` (20 by default):
// no browser; ten browsers; nine browsers and one that never reads. Each leg
// gives this process's processor time as a share of one core, and the
// browsers' record-to-browser delay (median, p99, worst) on the same steady
// clock; the last leg also the records this process sent on time.

#include "skyplot/ShareServer.h"
#include "skyplot/SharedMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kKey = QStringLiteral("BenchBenchBenchBenchBe");
constexpr int kRecordsPerSecond = 20;
constexpr double kFirstLatitude = 47.0;
constexpr double kStepDegrees = 1e-6; // a record's number, in its latitude

qint64 steadyNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64{now.tv_sec} * 1000000000 + now.tv_nsec;
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// ---- the browsers' side --------------------------------------------------------------

// Reads until stdin closes, then prints "record arrival-ns" per aircraft
// message each reading socket got.
int runBrowsers(quint16 port, int reading, int stalled) {
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    std::vector<std::pair<qint64, qint64>> arrivals;
    const QUrl live(QStringLiteral("ws://127.0.0.1:%1/live?key=%2").arg(port).arg(kKey));
    for (int i = 0; i < reading; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(
            socket.get(), &QWebSocket::textMessageReceived, [&arrivals](const QString& text) {
                const qint64 at = steadyNs();
                const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                if (message.contains(QStringLiteral("lat"))) {
                    const double lat = message[QStringLiteral("lat")].toDouble();
                    arrivals.emplace_back(qRound64((lat - kFirstLatitude) / kStepDegrees), at);
                }
            });
        socket->open(live);
        sockets.push_back(std::move(socket));
    }
    // A browser that stops reading: its handshake sent, nothing read after.
    std::vector<std::unique_ptr<QTcpSocket>> stalledSockets;
    for (int i = 0; i < stalled; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        socket->setReadBufferSize(1);
        socket->connectToHost(QHostAddress::LocalHost, port);
        socket->waitForConnected(5000);
        socket->write("GET /live?key=" + kKey.toLatin1() +
                      " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                      "Sec-WebSocket-Version: 13\r\n\r\n");
        stalledSockets.push_back(std::move(socket));
    }
    // The parent closes our stdin when the leg is over.
    QSocketNotifier closed(fileno(stdin), QSocketNotifier::Read);
    QObject::connect(&closed, &QSocketNotifier::activated, [] {
        char byte = 0;
        if (read(fileno(stdin), &byte, 1) <= 0) {
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();
    for (const auto& [record, at] : arrivals) {
        std::printf("%lld %lld\n", static_cast<long long>(record), static_cast<long long>(at));
    }
    return 0;
}

// ---- the program's side -----------------------------------------------------------------

// Handles events, sleeping between them, for that long.
void waitFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Leg {
    const char* name;
    int reading;
    int stalled;
};

struct LegFigures {
    double cpuPercent = 0;
    int sent = 0;
    int late = 0; // records sent more than a period after they were due
    std::vector<double> delaysMs;
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * double(values.size() - 1));
    return values[index];
}

LegFigures runLeg(const Leg& leg, vtl::skyplot::SharedMap& map, vtl::skyplot::ShareServer& server,
                  int seconds) {
    QProcess browsers;
    browsers.setProgram(QCoreApplication::applicationFilePath());
    browsers.setArguments({QStringLiteral("--browsers"), QString::number(server.port()),
                           QString::number(leg.reading), QString::number(leg.stalled)});
    browsers.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (leg.reading + leg.stalled > 0) {
        browsers.start();
        browsers.waitForStarted();
        QElapsedTimer joined;
        joined.start();
        while (server.browserCount() < leg.reading + leg.stalled && joined.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    LegFigures figures;
    std::map<qint64, qint64> sentAt;
    static qint64 record = 0;
    const qint64 periodNs = 1000000000 / kRecordsPerSecond;
    const qint64 startNs = steadyNs();
    const double startCpu = processCpuSeconds();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1000 / kRecordsPerSecond);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = steadyNs();
        ++record;
        sentAt[record] = now;
        map.setAircraft(kFirstLatitude + double(record) * kStepDegrees, -122.3, 90, 90);
        const qint64 due = startNs + qint64{figures.sent + 1} * periodNs;
        figures.late += now - due > periodNs ? 1 : 0;
        ++figures.sent;
    });
    tick.start();
    waitFor(seconds * 1000);
    tick.stop();
    const double cpu = processCpuSeconds() - startCpu;
    figures.cpuPercent = 100.0 * cpu / (double(steadyNs() - startNs) / 1e9);

    if (browsers.state() != QProcess::NotRunning) {
        // The last messages reach the browsers; then they report.
        waitFor(500);
        browsers.closeWriteChannel();
        while (!browsers.waitForFinished(50)) {
            QCoreApplication::processEvents();
        }
        for (const QByteArray& line : browsers.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2) {
                const auto sent = sentAt.find(fields[0].toLongLong());
                if (sent != sentAt.end()) {
                    figures.delaysMs.push_back(double(fields[1].toLongLong() - sent->second) / 1e6);
                }
            }
        }
        while (server.browserCount() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QStringLiteral("--browsers")) {
        return runBrowsers(static_cast<quint16>(args[2].toUInt()), args[3].toInt(),
                           args[4].toInt());
    }
    const int seconds = args.size() > 1 ? std::max(1, args[1].toInt()) : 20;

    vtl::skyplot::SharedMap map;
    vtl::skyplot::ShareServer server(
        map, {QDir(QStringLiteral(VTL_APP_DIR)).filePath(QStringLiteral("mappage")), {}});
    vtl::skyplot::ShareSettings settings;
    settings.port = 0;
    settings.listen = QStringLiteral("127.0.0.1");
    settings.key = kKey;
    if (const auto cause = server.start(settings)) {
        std::fprintf(stderr, "cannot share: %s\n", qPrintable(*cause));
        return 1;
    }
    // A plan as the program shares one, so that joining costs what it would.
    QList<vtl::TPlanWaypoint> plan;
    for (int i = 0; i < 20; ++i) {
        plan.append({47.0F + float(i) * 0.05F, -122.0F, QStringLiteral("WPT%1").arg(i)});
    }
    map.setPlan(plan);

    std::printf("%d records/s, %d s legs, loopback\n", kRecordsPerSecond, seconds);
    const Leg legs[] = {
        {"no browser", 0, 0}, {"10 browsers", 10, 0}, {"9 browsers, 1 stalled", 9, 1}};
    double baseline = 0;
    for (const Leg& leg : legs) {
        const LegFigures f = runLeg(leg, map, server, seconds);
        if (leg.reading + leg.stalled == 0) {
            baseline = f.cpuPercent;
        }
        std::printf("%-24s cpu %5.2f %% of one core (%+.2f %% over none); %d records sent, %d late",
                    leg.name, f.cpuPercent, f.cpuPercent - baseline, f.sent, f.late);
        if (!f.delaysMs.empty()) {
            std::printf("; record to browser: median %.2f ms, p99 %.2f ms, worst %.2f ms (%zu)",
                        percentile(f.delaysMs, 0.5), percentile(f.delaysMs, 0.99),
                        percentile(f.delaysMs, 1.0), f.delaysMs.size());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
