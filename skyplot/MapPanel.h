#pragma once

// The map panel (pnlSkyplot): the embedded browser above the tool bar, the
// hidden zoom value, the flight plan and chart panels, and the page's status
// panels (loading bar, disconnected banner, reload question, busy notice, the
// unreadable plan notice).

#include <QString>
#include <QWidget>
#include <functional>

class QSpinBox;

namespace vtl::platform {
class Browser;
}

namespace vtl::skyplot {

class ChartPanel;
class FlightPlanPanel;
class MapToolBar;

// The red bar's own text, for a map the user has switched off.
inline const QString kDisconnectedText = QStringLiteral("Google Map Disconnected...");

class MapPanel : public QWidget {
    Q_OBJECT
public:
    using BrowserFactory = std::function<platform::Browser*(QWidget* parent)>;

    MapPanel(QWidget* parent, const BrowserFactory& createBrowser);

    platform::Browser& browser() const { return *m_browser; }
    MapToolBar& toolBar() const { return *m_toolBar; }
    QSpinBox& zoom() const { return *m_zoom; }

    QWidget* loadingBar() const { return m_loading; }
    QWidget* disconnectedBar() const { return m_disconnected; }
    QWidget* reloadQuestion() const { return m_reload; }
    QWidget* busyNotice() const { return m_busy; }
    FlightPlanPanel& planPanel() const { return *m_planPanel; }
    ChartPanel& chartPanel() const { return *m_chartPanel; }
    QWidget* planUnreadable() const { return m_planUnreadable; }

    // Shows one of the status panels above the map.
    static void showOnTop(QWidget* panel);
    // The red bar at the map's foot, saying why no aircraft moves.
    void showDisconnected(const QString& text);

signals:
    void reloadYesClicked();
    void reloadNoClicked();

private:
    void buildStatusPanels();

    platform::Browser* m_browser = nullptr;
    MapToolBar* m_toolBar = nullptr;
    QSpinBox* m_zoom = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_disconnected = nullptr;
    QWidget* m_reload = nullptr;
    QWidget* m_busy = nullptr;
    FlightPlanPanel* m_planPanel = nullptr;
    ChartPanel* m_chartPanel = nullptr;
    QWidget* m_planUnreadable = nullptr;
};

} // namespace vtl::skyplot
