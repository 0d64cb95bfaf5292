// From a simulator's datagram to the aircraft record answered by a map window
// on the window bus, through the simulator bridge as its program builds it: a
// fake X-Plane (RREF answers) or a FlightGear sender on this thread, the map
// window on a thread of its own, as the map program is a process of its own.
// One datagram at a time, each waiting for its record, without a rate limit.
//
//   build/bin/simbridge_bench [datagrams]

#include "FakeXPlane.h"
#include "MapPeer.h"
#include "support/WaitUntil.h"
#include "simbridge/Bridge.h"
#include "simbridge/FlightGearSource.h"
#include "simbridge/MapLink.h"
#include "simbridge/XPlaneSource.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <algorithm>
#include <chrono>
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
    return ok ? 0 : 1;
}
