#pragma once

// Draws an FMS plan on the map page: a marker with an info window per waypoint,
// the magenta route line through them, and, while the map does not follow the
// aircraft, the zoom to the plan. The scripts are FlightPlanScripts'.

#include "skyplot/FlightPlanScripts.h"

#include <QString>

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
    enum class LoadResult { Nothing, Drawn, Unreadable };

    FlightPlanDrawing(platform::Browser& browser, AircraftMarker& aircraft);

    // The Load button: clears a shown plan, keeps the chosen path in
    // PlanFileName, and draws the plan when its file exists. Unreadable leaves
    // PlanLoaded false and the markers drawn before the fault on the map.
    LoadResult Load(const QString& planPath, bool trackingOn);
    // The Clear button: the plan off the map and the aircraft drawn again.
    void Clear();

    // Reads the plan at path into Waypoints and draws it. trackingOn leaves the
    // map where the aircraft keeps it; off, the aircraft position moves to the
    // departure and the map zooms to the plan. A reader error (PlanReadError)
    // ends it at once, with the markers sent so far left on the map.
    void DrawFlightPlan(const QString& path, bool trackingOn);
    void ZoomToPlan(float lat1, float lon1, float lat2, float lon2);
    // Sends the two clearing scripts when a plan is shown, nothing otherwise.
    void ClearPlanFromMap(bool planLoaded);

private:
    platform::Browser& m_browser;
    AircraftMarker& m_aircraft;
};

} // namespace vtl::skyplot
