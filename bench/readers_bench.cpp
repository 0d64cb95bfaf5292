// What the bounded readers cost at their limits, and what the page load's
// housekeeping costs the user-interface thread with a full tile cache:
//   readers_bench [cache files]
// The cache is laid out as the browser engine lays out its disk cache (one file
// per large entry in Cache/Cache_Data), 15,000 files by default: a 300 MB cache
// of 20 KB tiles.

#include "platform/Registry.h"
#include "shared/ChartCalibration.h"
#include "shared/Housekeeping.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int cacheFiles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15000;
    QTemporaryDir dir;

    // A calibration file of ten million line ends beside a chart.
    const QString huge = dir.filePath(QStringLiteral("huge.dat"));
    writeFile(huge, QByteArray(10'000'000, '\n'));
    std::printf("10 MB calibration file of line ends read: %.2f ms\n",
                medianMs(5, [&] { (void)vtl::readChartCalibration(huge); }));

    // The page load's housekeeping with a full cache.
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const QString data = cache + QStringLiteral("/Cache/Cache_Data");
    QDir().mkpath(data);
    for (int i = 0; i < cacheFiles; ++i) {
        writeFile(data + QStringLiteral("/f_%1").arg(i, 6, 16, QLatin1Char('0')), "tile");
    }
    writeFile(data + QStringLiteral("/index"), "index");
    const vtl::platform::Registry registry(dir.filePath(QStringLiteral("registry.json")),
                                           cache + QLatin1Char('/'));
    const double walk = medianMs(9, [&] { vtl::DeleteCachedPageScripts(registry, cache); });
    vtl::CachedPageScriptSweep sweep;
    std::vector<double> starts;
    for (int i = 0; i < 9; ++i) {
        // Only the call is the thread's cost; the walk goes on on the worker.
        starts.push_back(medianMs(1, [&] { sweep.start(registry, cache); }));
        sweep.waitForDone();
    }
    std::sort(starts.begin(), starts.end());
    const double onUiThread = starts[starts.size() / 2];
    std::printf("page load housekeeping, %d cache files: %.2f ms on the user-interface thread "
                "(the walk itself %.2f ms, on a worker)\n",
                cacheFiles, onUiThread, walk);
    return 0;
}
