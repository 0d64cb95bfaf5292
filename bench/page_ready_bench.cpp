// How long the bundled map page takes to become ready (from the navigation to
// the end of its load, every script run) with the built-in world map and
// without it, loaded in turn in the real browser. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" page_ready_bench [runs]
// (as root, also QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox).

#include "platform/BrowserEngineLibrary.h"
#include "platform/WebBrowser.h"
#include "shared/FileUrl.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono_literals;

const QString kPageFolder = QStringLiteral(VTL_APP_DIR "/mappage");

// The page without the world map's scripts, beside the real one so that every
// relative address still holds. Removed again at the end.
class PageWithoutWorld {
public:
    PageWithoutWorld() : m_path(QDir(kPageFolder).filePath(QStringLiteral("bench-no-world.html"))) {
        QFile page(QDir(kPageFolder).filePath(QStringLiteral("index.html")));
        page.open(QIODevice::ReadOnly);
        QString html = QString::fromUtf8(page.readAll());
        html.remove(QRegularExpression(
            QStringLiteral("<script src=\"(world/[^\"]+|skyplot-world\\.js)\"></script>\n")));
        QFile out(m_path);
        out.open(QIODevice::WriteOnly);
        out.write(html.toUtf8());
    }
    ~PageWithoutWorld() { QFile::remove(m_path); }
    PageWithoutWorld(const PageWithoutWorld&) = delete;
    PageWithoutWorld& operator=(const PageWithoutWorld&) = delete;
    QString url() const { return vtl::FileToUrl(m_path); }

private:
    QString m_path;
};

double loadMilliseconds(const QString& url) {
    QWidget host;
    host.resize(490, 470);
    vtl::platform::WebBrowser browser(&host);
    browser.widget()->resize(host.size());
    host.show();
    bool done = false;
    QObject::connect(&browser, &vtl::platform::Browser::downloadComplete, [&] { done = true; });
    QElapsedTimer timer;
    timer.start();
    browser.Navigate(url);
    if (!vtl::test::waitUntil([&] { return done; }, 60s)) {
        return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vtl::platform::setBrowserEngineFolder(QStringLiteral(VTL_APP_DIR));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const PageWithoutWorld bare;
    const QString withWorld =
        vtl::FileToUrl(QDir(kPageFolder).filePath(QStringLiteral("index.html")));
    // A first load of each warms the engine and the file cache.
    loadMilliseconds(withWorld);
    loadMilliseconds(bare.url());
    std::vector<double> with;
    std::vector<double> without;
    for (int i = 0; i < runs; ++i) {
        with.push_back(loadMilliseconds(withWorld));
        without.push_back(loadMilliseconds(bare.url()));
    }
    std::printf("page ready, median of %d loads each:\n", runs);
    std::printf("  with the built-in world map     %7.1f ms\n", median(with));
    std::printf("  without it                      %7.1f ms\n", median(without));
    std::printf("  difference                      %7.1f ms (target <= 300)\n",
                median(with) - median(without));
    return 0;
}
