// The processor time and memory the map program costs while it follows an
// aircraft, measured from outside as a user runs it, in the moments a pilot
// meets: the program is started from a throw-away installation and user
// folders, with three hours of flight already stored as its track; this bench
// plays the simulator and its plug-in on the window bus, SKYPLOT is clicked
// through the X server (the first record shows zoom 10), and an aircraft at
// 250 kt flies legs of a fixed length at each rate: straight and in a
// sustained 10 degree a second turn, over the Puget Sound coastline and over
// open sea. The program is started several times, since a start decides much
// of what follows. The processor time of each leg is that of the program and
// every process it started (the browser engine's zygote, renderer and GPU
// processes), from /proc/PID/stat; each leg is reported, then per rate the
// median and the worst. The memory is the summed PSS and RSS of the same
// processes at the end of each start.
//
//   QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/cpu_load_bench [seconds] [rates...]
//
// seconds per leg (20 unless given), rates 20 and 50 unless given;
// CPU_LOAD_STARTS sets the starts (3), CPU_LOAD_TRACK_HOURS the stored track's
// hours (3; 0 for none).

#include "flight/FlownTrack.h"
#include "flight/TrackStore.h"
#include "shared/AircraftData.h"
#include "shared/SimulatorWindow.h"
#include "support/TempInstallation.h"
#include "support/TopLevelWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <X11/Xlib.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <unistd.h>
#include <vector>

using namespace vtl;

namespace {

constexpr const char* kMainClass = "TfrmMain_Skyplot";
// Centres of the skin's buttons, in the main window.
constexpr int kSkyplotX = 56 + 248 + 52;
constexpr int kSkyplotY = 62 + 489 + 25;

struct ProcessTimes {
    long long ticks = 0;
    std::map<int, long long> perProcess;
};

QByteArray readProcFile(int pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// The fields after the command name in /proc/PID/stat (field 3 onwards).
QList<QByteArray> statFields(int pid) {
    const QByteArray stat = readProcFile(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) {
        return {};
    }
    return stat.mid(close + 2).split(' ');
}

// The program and every process below it.
std::vector<int> processTree(int root) {
    std::multimap<int, int> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok) {
            continue;
        }
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 1) {
            children.emplace(fields[1].toInt(), pid);
        }
    }
    std::vector<int> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i]);
        for (auto it = first; it != last; ++it) {
            tree.push_back(it->second);
        }
    }
    return tree;
}

ProcessTimes processTimes(int root) {
    ProcessTimes times;
    for (const int pid : processTree(root)) {
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 12) {
            // utime and stime are fields 14 and 15 of the whole line.
            const long long ticks = fields[11].toLongLong() + fields[12].toLongLong();
            times.ticks += ticks;
            times.perProcess[pid] = ticks;
        }
    }
    return times;
}

QString commandRole(int pid) {
    const QByteArray cmdline = readProcFile(pid, "cmdline");
    for (const QByteArray& arg : cmdline.split('\0')) {
        if (arg.startsWith("--type=")) {
            return QString::fromLatin1(arg.mid(7));
        }
    }
    return QFileInfo(QString::fromLocal8Bit(cmdline.split('\0').value(0))).fileName();
}

// A renderer forked by the zygote keeps the zygote's command line, so it is told
// by its parent.
QString processRole(int pid) {
    QString role = commandRole(pid);
    const QList<QByteArray> fields = statFields(pid);
    if (role == QLatin1String("zygote") && fields.size() > 1 &&
        commandRole(fields[1].toInt()) == QLatin1String("zygote")) {
        return QStringLiteral("renderer");
    }
    return role;
}

long long smapsKb(int pid, const char* key) {
    for (const QByteArray& line : readProcFile(pid, "smaps_rollup").split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(static_cast<qsizetype>(std::strlen(key)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLongLong();
        }
    }
    return 0;
}

constexpr double kKnots = 250.0;

// An aircraft at 250 kt that turns at a steady rate (0 for straight).
struct Flight {
    double lat = 47.45;
    double lon = -122.30;
    double heading = 90;
    double turnDegreesPerSecond = 0;

    TAircraftData step(double dt) {
        heading = std::fmod(heading + turnDegreesPerSecond * dt + 360.0, 360.0);
        const double metres = kKnots * 1852.0 / 3600.0 * dt;
        const double rad = heading * std::numbers::pi / 180.0;
        lat += metres * std::cos(rad) / 111320.0;
        lon += metres * std::sin(rad) / (111320.0 * std::cos(lat * std::numbers::pi / 180.0));
        return TAircraftData::withPosition(lat, lon, heading);
    }
};

// The stored track's flight: heading swinging 40 degrees either way over four
// minutes, gentle turns at well under a standard rate.
struct GentleTurns {
    Flight flight;
    double seconds = 0;

    TAircraftData step(double dt) {
        seconds += dt;
        flight.heading = 90.0 + 40.0 * std::sin(seconds * 2 * std::numbers::pi / 240.0);
        return flight.step(dt);
    }
};

struct Leg {
    const char* name;
    Flight start;
};

// Along the sound's east shore, where the built-in map's coastline is most
// intricate, and far out over the Pacific, where it draws nothing but water.
const Leg kLegs[] = {
    {"coast, straight", {47.30, -122.42, 0, 0}},
    {"coast, 10 deg/s turn", {47.55, -122.42, 0, 10}},
    {"open sea, straight", {46.50, -127.50, 0, 0}},
    {"open sea, 10 deg/s turn", {46.50, -127.50, 0, 10}},
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Waits in the event loop, asleep between events: a bench that spun here would
// take a core from the program it measures.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > ms) {
            loop.quit();
        }
    });
    check.start(10);
    if (!done()) {
        loop.exec();
    }
    return done();
}

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The flight flown for `hours` at 20 records a second, as the program keeps
// it, written where the program finds its track. The track goes on from there.
qsizetype storeFlownTrack(double hours, const QString& dataHome) {
    GentleTurns track;
    flight::FlownTrack flown;
    qint64 timeMs = 1'700'000'000'000;
    const auto records = static_cast<long long>(hours * 3600 * 20);
    for (long long i = 0; i < records; ++i) {
        const TAircraftData record = track.step(0.05);
        timeMs += 50;
        flown.add({record.Latitude(), record.Longitude(), timeMs});
    }
    const flight::TrackStore store(dataHome + QStringLiteral("/vantrelle/track.txt"));
    return store.save(flown.snapshot()) ? flown.pointCount() : -1;
}

// One start of the program, up to the map registered with the simulator; the
// window's pid, or 0 when it did not come.
int startProgram(QProcess& program, const QString& exe, const QProcessEnvironment& env,
                 Display* display, protocol::SimulatorWindow& simulator) {
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(exe, {});
    if (!program.waitForStarted(10000)) {
        std::fprintf(stderr, "the program did not start\n");
        return 0;
    }
    const auto mainShown = [display] {
        const std::vector<bool> windows = test::topLevelWindowsOfClass(display, kMainClass);
        return std::find(windows.begin(), windows.end(), true) != windows.end();
    };
    if (!waitFor(mainShown, 60000)) {
        std::fprintf(stderr, "no main window\n");
        return 0;
    }
    runFor(1000);
    // The window of the start before stays registered until this one registers.
    const platform::WindowHandle before = simulator.mapWindow();
    test::clickInWindowOfClass(display, kMainClass, kSkyplotX, kSkyplotY);
    if (!waitFor([&] { return simulator.mapWindow() != 0 && simulator.mapWindow() != before; },
                 60000)) {
        std::fprintf(stderr, "the map window never registered\n");
        return 0;
    }
    runFor(1000);
    return static_cast<int>(program.processId());
}

void printMemory(int pid) {
    long long pss = 0;
    long long rss = 0;
    for (const int p : processTree(pid)) {
        const long long processPss = smapsKb(p, "Pss:");
        pss += processPss;
        rss += smapsKb(p, "Rss:");
        std::printf("      %-22s PSS %6.1f MB\n", qPrintable(processRole(p)),
                    static_cast<double>(processPss) / 1024.0);
    }
    std::printf("   memory with the map shown: PSS %.1f MB, RSS %.1f MB (program and engine "
                "processes)\n",
                static_cast<double>(pss) / 1024.0, static_cast<double>(rss) / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<int> rates;
    for (int i = 2; i < argc; ++i) {
        rates.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (rates.empty()) {
        rates = {20, 50};
    }
    const int starts = qEnvironmentVariableIsSet("CPU_LOAD_STARTS")
                           ? std::max(1, qEnvironmentVariableIntValue("CPU_LOAD_STARTS"))
                           : 3;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "needs an X display (run under xvfb-run)\n");
        return 1;
    }

    // A real installation: the program and its page, the plug-in's file in the
    // simulator's folder, and the bus in a runtime folder of its own.
    test::TempInstallation install;
    install.addXPlaneFile(QStringLiteral("Resources/plugins/VantrelleVARS/lin.xpl"));
    const QString exe = install.executablePath();
    if (!install.addMapProgram()) {
        std::fprintf(stderr, "cannot copy the map program from %s\n", VTL_APP_DIR);
        return 1;
    }
    qputenv("XDG_RUNTIME_DIR", install.runtimeFolder().toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The user's own settings, zoom and track stay out of it.
    const QString userHome = install.runtimeFolder() + QStringLiteral("/home");
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        env.insert(QString::fromLatin1(folder),
                   userHome + QLatin1Char('/') + QLatin1String(folder));
    }
    const double trackHours = qEnvironmentVariableIsSet("CPU_LOAD_TRACK_HOURS")
                                  ? qEnvironmentVariable("CPU_LOAD_TRACK_HOURS").toDouble()
                                  : 3.0;
    if (trackHours > 0) {
        const qsizetype kept =
            storeFlownTrack(trackHours, env.value(QStringLiteral("XDG_DATA_HOME")));
        if (kept < 0) {
            std::fprintf(stderr, "cannot store the flown track\n");
            return 1;
        }
        std::printf("stored track: %.1f hours, %lld points kept\n", trackHours,
                    static_cast<long long>(kept));
    }

    protocol::SimulatorWindow simulator;
    if (simulator.handle() == 0) {
        std::fprintf(stderr, "cannot publish the simulator window on the window bus\n");
        return 1;
    }

    const auto ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("zoom 10, %.0f kt, %d s legs, %d starts, %d-core machine\n", kKnots, seconds,
                starts, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    std::map<int, std::vector<double>> legShares; // by rate
    long long unanswered = 0;
    for (int run = 1; run <= starts; ++run) {
        QProcess program;
        const int pid = startProgram(program, exe, env, display, simulator);
        if (pid == 0) {
            return 1;
        }
        for (const int rate : rates) {
            for (const Leg& leg : kLegs) {
                Flight flight = leg.start;
                long long sent = 0;
                QTimer ticker;
                ticker.setTimerType(Qt::PreciseTimer);
                ticker.setInterval(1000 / rate);
                QObject::connect(&ticker, &QTimer::timeout, [&] {
                    if (simulator.sendRecord(flight.step(1.0 / rate))) {
                        ++sent;
                    } else {
                        ++unanswered;
                    }
                });
                ticker.start();
                runFor(2000); // the map reaches the leg and the rate settles
                const long long sentBefore = sent;
                const ProcessTimes before = processTimes(pid);
                QElapsedTimer clock;
                clock.start();
                runFor(seconds * 1000);
                const ProcessTimes after = processTimes(pid);
                const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
                ticker.stop();
                const double share =
                    100.0 * static_cast<double>(after.ticks - before.ticks) / ticksPerSecond / wall;
                legShares[rate].push_back(share);
                std::printf("start %d, %2d records/s, %-24s %5.1f %% of one core (%.1f records/s "
                            "delivered)\n",
                            run, rate, leg.name, share,
                            static_cast<double>(sent - sentBefore) / wall);
                for (const auto& [p, ticks] : after.perProcess) {
                    const auto was = before.perProcess.find(p);
                    const long long used =
                        ticks - (was == before.perProcess.end() ? 0 : was->second);
                    if (used > 0) {
                        std::printf("      %-22s %5.1f %%\n", qPrintable(processRole(p)),
                                    100.0 * static_cast<double>(used) / ticksPerSecond / wall);
                    }
                }
                std::fflush(stdout);
            }
        }
        printMemory(pid);
        program.kill();
        program.waitForFinished();
        // The next start finds the bus as a new simulator session would.
        runFor(1000);
    }
    for (const auto& [rate, shares] : legShares) {
        std::printf("%2d records/s over %zu legs: median %.1f %%, worst %.1f %% of one core\n",
                    rate, shares.size(), median(shares),
                    *std::max_element(shares.begin(), shares.end()));
    }
    if (unanswered > 0) {
        std::printf("records not answered: %lld\n", unanswered);
    }
    XCloseDisplay(display);
    return 0;
}
