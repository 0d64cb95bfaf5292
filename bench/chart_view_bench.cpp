// A large chart in the chart tool: time from the click in the chart list to the
// chart shown, against djpeg decoding the same file; time to switch to the fit
// view; peak resident memory against the size of the decoded bitmap; back in
// the actual-size view at scale 1.5, the first paint and a drag of small steps.
//
//   QT_QPA_PLATFORM=offscreen chart_view_bench [width height] ...
// With no sizes it runs 8000 x 8000 and 16000 x 12000.

#include "chartmanager/ChartViews.h"
#include "chartmanager/MainWindow.h"
#include "chartmanager/Pages.h"
#include "platform/ImageDecoders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

bool writeJpeg(const QString& path, int width, int height) {
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Grid lines and shading, something like a scanned chart.
            const bool line = x % 400 < 2 || y % 400 < 2;
            row[static_cast<size_t>(x) * 3] = line ? 40 : static_cast<unsigned char>(200 + x % 50);
            row[static_cast<size_t>(x) * 3 + 1] =
                line ? 40 : static_cast<unsigned char>(190 + y % 60);
            row[static_cast<size_t>(x) * 3 + 2] = line ? 90 : 170;
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return true;
}

long statusKiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

double djpegMilliseconds(const QString& path) {
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    // -bmp holds the whole decoded picture, as the viewer must.
    process.start(djpeg, {QStringLiteral("-bmp"), QStringLiteral("-outfile"),
                          QStringLiteral("/dev/null"), path});
    process.waitForFinished(-1);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void run(int width, int height) {
    QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("Bench")));
    const QString path = root.filePath(QStringLiteral("Bench/chart.jpg"));
    if (!writeJpeg(path, width, height)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return;
    }
    const double djpeg = djpegMilliseconds(path);

    using namespace vtl::chartmanager;
    TfrmMain_ChartManager::Options options;
    options.appFolder = root.path();
    TfrmMain_ChartManager window(options);
    window.show();
    QCoreApplication::processEvents();
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("cbCalibCharts"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Bench")));
    window.cbCalibChartsSelect();
    auto* list = window.findChild<ChartFileList*>(QStringLiteral("lstJPGFiles"));
    auto* view = window.findChild<ChartView*>(QStringLiteral("imgChart"));
    auto* fit = window.findChild<FitView*>(QStringLiteral("imgChartZoomToFit"));

    const long baseKiB = statusKiB("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    list->setCurrentRow(0);
    view->viewport()->repaint();
    const double shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    window.findChild<QCheckBox*>(QStringLiteral("cbZoomToFit"))->click();
    fit->repaint();
    const double toFit = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const long peakKiB = statusKiB("VmHWM:");
    // The decoder alone, after the click so that the click meets memory as a
    // user's first chart does.
    QElapsedTimer decoding;
    decoding.start();
    { const auto decoded = vtl::platform::decodeJpegFile(path); }
    const double decoderAlone = static_cast<double>(decoding.nsecsElapsed()) / 1e6;

    // Back to the actual-size view, five zoom steps in (1.5), then a drag as
    // the mouse gives it: a small scroll and a repaint per move.
    window.findChild<QCheckBox*>(QStringLiteral("cbZoomToFit"))->click();
    auto* zoomIn = window.findChild<QAbstractButton*>(QStringLiteral("btnZoomIn"));
    for (int i = 0; i < 5; ++i) {
        zoomIn->click();
    }
    view->scrollBy(view->bitmap().width() / 2, view->bitmap().height() / 2);
    timer.restart();
    view->viewport()->repaint();
    const double firstScaled = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    constexpr int kPanSteps = 50;
    timer.restart();
    for (int i = 0; i < kPanSteps; ++i) {
        view->scrollBy(10, 10);
        view->viewport()->repaint();
    }
    const double perPanStep = static_cast<double>(timer.nsecsElapsed()) / 1e6 / kPanSteps;

    const double bitmapMiB = static_cast<double>(view->bitmap().sizeInBytes()) / 1048576.0;
    const double peakMiB = static_cast<double>(peakKiB) / 1024.0;
    const double baseMiB = static_cast<double>(baseKiB) / 1024.0;
    std::printf("%d x %d: file %.1f MiB, bitmap %.1f MiB\n", width, height,
                static_cast<double>(QFileInfo(path).size()) / 1048576.0, bitmapMiB);
    std::printf("  click to chart shown  %8.1f ms\n", shown);
    if (djpeg >= 0) {
        std::printf("  djpeg                 %8.1f ms  (ratio %.2f, target <= 1.2)\n", djpeg,
                    shown / djpeg);
    } else {
        std::printf("  djpeg                 not found\n");
    }
    std::printf("  the decoder alone     %8.1f ms\n", decoderAlone);
    std::printf("  switch to fit view    %8.1f ms\n", toFit);
    std::printf("  scale %.2f, first paint %8.1f ms (view %d x %d)\n",
                static_cast<double>(view->scale()), firstScaled, view->viewport()->width(),
                view->viewport()->height());
    std::printf("  pan at that scale     %8.1f ms per step of 10 px\n", perPanStep);
    std::printf("  peak resident         %8.1f MiB (before the click %.1f MiB)\n", peakMiB,
                baseMiB);
    std::printf("  peak / bitmap         %8.2f (target <= 1.3); above the start %.2f\n",
                peakMiB / bitmapMiB, (peakMiB - baseMiB) / bitmapMiB);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 1; i + 1 < argc; i += 2) {
        sizes.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    }
    if (sizes.empty()) {
        sizes = {{8000, 8000}, {16000, 12000}};
    }
    for (const auto& [width, height] : sizes) {
        run(width, height);
    }
    return 0;
}
