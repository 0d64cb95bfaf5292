// From a simulator's datagram to the aircraft record answered by a map window
// on the window bus, through the simulator bridge as its program builds it: a
// fake X-Plane (RREF answers) or a FlightGear sender on this thread, the map
// window on a thread of its own, as the map program is a process of its own.
// One datagram at a time, each waiting for its record, without a rate limit;
// then FlightGear's lines paced as a simulator sends them (10 a second with
// FlightGear's jitter, and 50 a second) through the default limit of 10 a
// second, against the same pace with no limit: what the limit adds.
//
//   build/bin/simbridge_bench [datagrams]

#include "FakeXPlane.h"
#include "FlightGearTiming.h"
#include "MapPeer.h"
#include "simbridge/Bridge.h"
#include "simbridge/FlightGearSource.h"
#include "simbridge/MapLink.h"
#include "simbridge/XPlaneSource.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vtl;
using namespace vtl::simbridge;
using namespace std::chrono_literals;
using WallClock = std::chrono::steady_clock;

namespace {

struct Figures {
    std::vector<double> latenciesMs;
    int lost = 0;
    int wrong = 0;
};

// Sends datagram i, waits for the map's record i, and notes the time between.
Figures measure(int count, test::MapPeer& map, const std::function<void(int)>& send,
                const std::function<bool(const test::MapPeer::Record&, int)>& matches) {
    Figures figures;
    figures.latenciesMs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::size_t before = map.recordCount();
        const auto sentAt = WallClock::now();
        send(i);
        if (!test::waitUntil([&] { return map.recordCount() > before; }, 5s)) {
            ++figures.lost;
            continue;
        }
        const auto record = map.records().back();
        if (!matches(record, i)) {
            ++figures.wrong;
        }
        figures.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(record.at - sentAt).count());
    }
    return figures;
}

void print(const char* what, Figures figures) {
    auto& ms = figures.latenciesMs;
    if (ms.empty()) {
        std::printf("%-28s no record arrived\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * double(ms.size())))];
    };
    std::printf("%-28s %zu datagrams: median %.3f ms, p99 %.3f ms, max %.3f ms"
                " (lost %d, wrong %d)\n",
                what, ms.size(), at(0.5), at(0.99), ms.back(), figures.lost, figures.wrong);
}

struct Paced {
    std::vector<double> delaysMs; // datagram to record, for each that went
    int thinned = 0;              // datagrams the limit took out
};

double flightGearLatitude(int i) {
    return 47.0 + 0.0001 * i;
}

// count datagrams at the given gaps, then the records they became.
Paced pace(int count, const std::function<std::chrono::microseconds(int)>& gap, test::MapPeer& map,
           quint16 port) {
    QUdpSocket flightgear;
    const std::size_t before = map.recordCount();
    std::vector<WallClock::time_point> sentAt(static_cast<std::size_t>(count));
    int next = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    const auto sendNext = [&] {
        sentAt[std::size_t(next)] = WallClock::now();
        flightgear.writeDatagram(QByteArray::number(flightGearLatitude(next), 'f', 8) +
                                     ",-122.30000000,90.00\n",
                                 QHostAddress::LocalHost, port);
        if (++next < count) {
            timer.start(std::chrono::ceil<std::chrono::milliseconds>(gap(next)));
        }
    };
    QObject::connect(&timer, &QTimer::timeout, sendNext);
    sendNext();
    test::waitUntil([&] { return next == count; }, std::chrono::minutes(5));
    // Long enough for the last, held until the stream is quiet, to go.
    test::waitUntil([] { return false; }, 500ms);

    Paced paced;
    std::vector<bool> arrived(static_cast<std::size_t>(count), false);
    const auto records = map.records();
    for (std::size_t r = before; r < records.size(); ++r) {
        const int i = int(std::lround((records[r].lat - 47.0) / 0.0001));
        if (i < 0 || i >= count || arrived[std::size_t(i)]) {
            continue;
        }
        arrived[std::size_t(i)] = true;
        // The last of a stream that stops waits for the quiet on purpose.
        if (i < count - 1) {
            paced.delaysMs.push_back(
                std::chrono::duration<double, std::milli>(records[r].at - sentAt[std::size_t(i)])
                    .count());
        }
    }
    paced.thinned = int(std::count(arrived.begin(), arrived.end(), false));
    return paced;
}

void printPaced(const char* what, Paced paced) {
    auto& ms = paced.delaysMs;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * double(ms.size())))];
    };
    std::printf("%-34s %zu went: median %.3f ms, p99 %.3f ms, max %.3f ms; thinned %d\n", what,
                ms.size(), at(0.5), at(0.99), ms.back(), paced.thinned);
}

bool registerMap(test::MapPeer& map, const MapLink& link) {
    map.registerWith(link.simulatorWindow());
    return test::waitUntil([&] { return link.mapWindow() == map.handle(); }, 10s);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());

    test::MapPeer map;
    // Wakes this thread's wait as soon as a record is in.
    map.setOnRecord([] {
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    bool ok = true;

    {
        test::FakeXPlane xplane;
        XPlaneSettings settings;
        settings.port = xplane.port();
        XPlaneSource source(settings);
        MapLink link;
        Bridge bridge(source, link, BridgeSettings{0, steadyClock()});
        QString error;
        if (!source.start(&error) || !registerMap(map, link) ||
            !test::waitUntil([&] { return xplane.subscriptions().size() == 3; }, 10s)) {
            std::fprintf(stderr, "X-Plane setup failed: %s\n", qPrintable(error));
            return 1;
        }
        const auto latitude = [](int i) { return 47.0F + 0.0001F * float(i % 1000); };
        const Figures figures = measure(
            count, map,
            [&](int i) {
                xplane.answer({{0, latitude(i)}, {1, -122.3F}, {2, 90.0F}});
            },
            [&](const test::MapPeer::Record& r, int i) { return r.lat == double(latitude(i)); });
        ok = ok && figures.lost == 0 && figures.wrong == 0;
        print("X-Plane RREF to record:", figures);
    }
    {
        FlightGearSettings settings;
        settings.port = 0;
        FlightGearSource source(settings);
        MapLink link;
        Bridge bridge(source, link, BridgeSettings{0, steadyClock()});
        QString error;
        if (!source.start(&error) || !registerMap(map, link)) {
            std::fprintf(stderr, "FlightGear setup failed: %s\n", qPrintable(error));
            return 1;
        }
        QUdpSocket flightgear;
        const auto latitude = [](int i) { return 47.0 + 0.0001 * (i % 1000); };
        const Figures figures = measure(
            count, map,
            [&](int i) {
                flightgear.writeDatagram(QByteArray::number(latitude(i), 'f', 8) +
                                             ",-122.30000000,90.00\n",
                                         QHostAddress::LocalHost, source.localPort());
            },
            [&](const test::MapPeer::Record& r, int i) {
                return std::abs(r.lat - latitude(i)) < 1e-9;
            });
        ok = ok && figures.lost == 0 && figures.wrong == 0;
        print("FlightGear line to record:", figures);
    }
    for (const double limit : {0.0, 10.0}) {
        FlightGearSettings settings;
        settings.port = 0;
        FlightGearSource source(settings);
        MapLink link;
        Bridge bridge(source, link, BridgeSettings{limit, steadyClock()});
        QString error;
        if (!source.start(&error) || !registerMap(map, link)) {
            std::fprintf(stderr, "FlightGear setup failed: %s\n", qPrintable(error));
            return 1;
        }
        const int seconds = std::max(5, count / 100);
        const QByteArray jittered =
            limit > 0 ? "jittered 10/s, limit 10/s:" : "jittered 10/s, no limit:";
        printPaced(jittered.constData(),
                   pace(seconds * 10, test::flightGearGap, map, source.localPort()));
        const QByteArray fast = limit > 0 ? "50/s, limit 10/s:" : "50/s, no limit:";
        printPaced(fast.constData(),
                   pace(
                       seconds * 50, [](int) { return std::chrono::microseconds(20'000); }, map,
                       source.localPort()));
    }
    return ok ? 0 : 1;
}
