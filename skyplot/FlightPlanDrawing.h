#pragma once

// Draws an FMS plan on the map page: a marker with an info window per waypoint,
// the magenta route line through them, and, while the map does not follow the
// aircraft, the zoom to the plan. The plan is read whole before anything is
// sent, so the map shows a whole plan or stays as it was. The scripts are
// FlightPlanScripts'.

#include "shared/FmsPlan.h"
#include "skyplot/FlightPlanScripts.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace vtl::platform {
class Browser;
}

namespace vtl::skyplot {

inline const QString kClearWaypointsScript = QStringLiteral("clearWptIcons()");
inline const QString kClearRouteScript = QStringLiteral("clearFlightPlan()");

class AircraftMarker;

// The stored plan name: lower case for the letters A to Z only, as it always was.
QString lowerCasedAsciiLetters(QString text);

class FlightPlanDrawing {
public:
    enum class LoadResult { Nothing, Drawn, Unreadable, NotDrawn };

    // The page gets answerLimit to answer the markers of a plan.
    FlightPlanDrawing(platform::Browser& browser, AircraftMarker& aircraft,
                      std::chrono::milliseconds answerLimit);

    // The Load button. No path: clears a shown plan and forgets the path
    // (Nothing). Otherwise reads the plan whole first. Unreadable: logs the
    // reader's cause and changes nothing at all, so a plan shown before stays
    // on the map, with PlanLoaded and PlanFileName as they were. Drawn: clears a
    // shown plan, keeps the path in PlanFileName, draws the new one and sets
    // PlanLoaded. NotDrawn: the page refused a marker or did not answer; the
    // new plan is taken off again, PlanLoaded stays false and the cause is logged.
    LoadResult Load(const QString& planPath, bool trackingOn);
    // The Clear button: the plan off the map and the aircraft drawn again where
    // its position is known.
    void Clear();

    // Keeps the read plan's waypoints and draws them. trackingOn leaves the
    // map where the aircraft keeps it; off, the aircraft position moves to the
    // departure and the map zooms to the plan. A plan without waypoints sends
    // nothing. The waypoint (from 1) the page did not draw, or none; then the
    // markers and route are taken off again and neither zoom nor aircraft change.
    std::optional<int> DrawFlightPlan(const FlightPlan& plan, bool trackingOn);
    void ZoomToPlan(float lat1, float lon1, float lat2, float lon2);
    // Sends the two clearing scripts when a plan is shown, nothing otherwise.
    void ClearPlanFromMap(bool planLoaded);

    // A plan is drawn and not cleared since.
    bool PlanLoaded() const { return m_planLoaded; }
    // The shown plan's path, lower-cased as it always was.
    const QString& PlanFileName() const { return m_planFileName; }
    // The waypoints of the plan drawn last.
    const QList<TPlanWaypoint>& Waypoints() const { return m_waypoints; }
    // Each is called whenever PlanLoaded turns on (a plan drawn) or off.
    void addChangeHandler(std::function<void()> handler) {
        m_changed.push_back(std::move(handler));
    }

private:
    void announceChange() const;

    platform::Browser& m_browser;
    AircraftMarker& m_aircraft;
    std::chrono::milliseconds m_answerLimit;
    bool m_planLoaded = false;
    QString m_planFileName;
    QList<TPlanWaypoint> m_waypoints;
    std::vector<std::function<void()>> m_changed;
};

} // namespace vtl::skyplot
