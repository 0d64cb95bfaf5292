#pragma once

// The overlay test: the map page in the map view pnlSkyplot over the chart
// area, the chosen chart laid over it, cleared, and the map zoomed. The map zoom
// value lives in the hidden seZoom and reaches the page only through
// sendZoom.

#include "platform/Registry.h"
#include "shared/Housekeeping.h"

#include <QObject>
#include <QWidget>
#include <functional>

class QSpinBox;

namespace vtl::platform {
class Browser;
}

namespace vtl::chartmanager {

class ChartStatusBar;
class TestChartGroup;

inline const QString kChartToolPageQuery = QStringLiteral("?type=1&apptype=SKYPLOT_CHART_UTIL");

// pnlSkyplot: holds the browser brwSkyplot, which fills it.
class MapView : public QWidget {
    Q_OBJECT
public:
    using BrowserFactory = std::function<platform::Browser*(QWidget* parent)>;
    MapView(const BrowserFactory& createBrowser, QWidget* parent);
    platform::Browser& browser() { return *m_browser; }

private:
    platform::Browser* m_browser = nullptr;
};

class MapTest : public QObject {
    Q_OBJECT
public:
    struct Host {
        // The full path of the chosen chart; empty when no row is selected.
        std::function<QString()> selectedChart;
        // Hides the two image views and shows the map view.
        std::function<void()> showMapView;
    };

    MapTest(MapView& view, TestChartGroup& controls, QSpinBox& seZoom, ChartStatusBar& status,
            platform::Registry registry, QString pageAddress, Host host);

    bool mapViewShown() const;
    void openSkyplot();
    void downloadBegin();
    void progressChange(int progress, int progressMax);
    void downloadComplete();
    void load();
    void clear();
    void zoomInButton();
    void zoomOutButton();
    void mapZoomIn();
    void mapZoomOut();
    // "map.setZoom(<seZoom>)".
    void sendZoom();

private:
    void changeZoom(int step);

    MapView& m_view;
    TestChartGroup& m_controls;
    QSpinBox& m_seZoom;
    ChartStatusBar& m_status;
    platform::Registry m_registry;
    CachedPageScriptSweep m_scriptSweep;
    QString m_pageAddress;
    Host m_host;
};

} // namespace vtl::chartmanager
