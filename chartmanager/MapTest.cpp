#include "chartmanager/MapTest.h"

#include "chartmanager/ChartCoordsPage.h"
#include "chartmanager/Messages.h"
#include "chartmanager/StatusBar.h"
#include "platform/Browser.h"
#include "platform/PageAnswers.h"
#include "shared/ChartOverlay.h"
#include "shared/Housekeeping.h"
#include "shared/MapZoom.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vtl::chartmanager {

namespace {
// The chart tool trims its memory after each test action above this many MB.
constexpr int kTrimLimitMB = 50;
} // namespace

MapView::MapView(const BrowserFactory& createBrowser, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlSkyplot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = createBrowser(this);
    m_browser->setObjectName(QStringLiteral("brwSkyplot"));
    layout->addWidget(m_browser->widget());
}

MapTest::MapTest(MapView& view, TestChartGroup& controls, QSpinBox& seZoom, ChartStatusBar& status,
                 platform::Registry registry, QString pageAddress, Host host)
    : QObject(&view), m_view(view), m_controls(controls), m_seZoom(seZoom), m_status(status),
      m_registry(std::move(registry)), m_pageAddress(std::move(pageAddress)),
      m_host(std::move(host)) {}

bool MapTest::mapViewShown() const {
    return !m_view.isHidden();
}

void MapTest::openSkyplot() {
    if (!mapViewShown()) {
        m_host.showMapView();
        m_view.browser().Navigate(m_pageAddress);
        m_controls.btnOpenSkyplot->setText(QStringLiteral("Refresh Google Map"));
        m_controls.btnOpenSkyplot->setAccessibleName(m_controls.btnOpenSkyplot->text());
    } else {
        m_view.browser().Refresh();
    }
    // The page starts at this zoom; nothing is sent for it.
    m_seZoom.setValue(kZoomStart);
}

void MapTest::downloadBegin() {
    m_status.showProgress();
}

void MapTest::progressChange(int progress, int progressMax) {
    m_status.setProgress(progress, progressMax);
}

void MapTest::downloadComplete() {
    m_scriptSweep.start(m_registry, m_view.browser().cacheFolder());
    if (mapViewShown()) {
        m_controls.enableTests();
    }
    m_status.showText();
}

void MapTest::load() {
    const QString chart = m_host.selectedChart();
    if (chart.isEmpty()) {
        showInformation(m_view.window(), kNoChartSelected);
        return;
    }
    if (!mapViewShown()) {
        m_host.showMapView();
    }
    TrimWorkingSet(kTrimLimitMB);
    platform::BrowserPageLink page(m_view.browser());
    ChartOverlayHost host;
    host.page = &page;
    if (!m_controls.cbNoZoomSkyplot->isChecked()) {
        host.setZoom = [this](int level) {
            m_seZoom.setValue(level);
            sendZoom();
        };
    }
    host.panToChart = !m_controls.cbNoCenterSkyplot->isChecked();
    const ChartOverlayResult result = LoadChartOverlay(chart, host);
    if (result != ChartOverlayResult::Shown) {
        showInformation(m_view.window(), chartOverlayNotice(result));
    }
}

void MapTest::clear() {
    if (m_host.selectedChart().isEmpty()) {
        showInformation(m_view.window(), kNoChartSelected);
        return;
    }
    if (mapViewShown()) {
        m_view.browser().ExecScript(kClearChartScript);
    }
    TrimWorkingSet(kTrimLimitMB);
}

void MapTest::zoomInButton() {
    if (mapViewShown()) {
        mapZoomIn();
        TrimWorkingSet(kTrimLimitMB);
    }
}

void MapTest::zoomOutButton() {
    if (mapViewShown()) {
        mapZoomOut();
        TrimWorkingSet(kTrimLimitMB);
    }
}

void MapTest::mapZoomIn() {
    changeZoom(+1);
}

void MapTest::mapZoomOut() {
    changeZoom(-1);
}

void MapTest::changeZoom(int step) {
    if (m_host.selectedChart().isEmpty()) {
        showInformation(m_view.window(), kNoChartSelected);
        return;
    }
    if (m_view.browser().Busy()) {
        return;
    }
    // The spin edit keeps the value within 1 to 20; at an end the same zoom is
    // sent again.
    m_seZoom.setValue(m_seZoom.value() + step);
    sendZoom();
}

void MapTest::sendZoom() {
    m_view.browser().ExecScript(setZoomScript(m_seZoom.value()));
}

} // namespace vtl::chartmanager
