#pragma once

// The map page's scripts for an FMS plan, without a browser: the marker with its
// info window per waypoint, the magenta route line and the zoom to the plan.
// Every text from the plan file is escaped for where it stands; plain idents give
// the page exactly the calls it expects. Positions are shown from the stored
// 32-bit values, as they always were.

#include "shared/FmsPlan.h"

#include <QList>
#include <QString>
#include <functional>

namespace vtl::skyplot {

enum class TWaypointKind { Departure = 0, Arrival = 1, Waypoint = 2 };

// The waypoint numbered from 1 of count: the first is the departure, the last
// the arrival (a plan of one is its arrival), the rest waypoints.
TWaypointKind waypointKind(int number, int count);
// The info window's heading, as text: "DEPARTURE AIRPORT", "WAYPOINT [3]".
QString waypointHeading(TWaypointKind kind, int number);
// The picture of the page's picture folder a waypoint of the kind shows.
QString waypointIconName(TWaypointKind kind);

// How the route line is drawn.
struct RouteStyle {
    QString color;
    int weight;
    double opacity;
};
inline const RouteStyle kRouteStyle{QStringLiteral("#FF00FF"), 5, 0.6};

// The stored 32-bit value printed like "%0.6f": "47.449001", "-122.308998".
QString planCoordinateText(float value);
// "-33.946110" -> "S33.946110", anything else gets "N" in front ("N0.000000").
QString LatToText(const QString& text);
// "-122.308998" -> "W122.308998", anything else gets "E" in front.
QString LonToText(const QString& text);

// The HTML of a marker's info window; the ident shows as text, whatever it holds.
QString BuildWaypointInfo(const QString& ident, const QString& latText, const QString& lonText,
                          int number, TWaypointKind kind);
QString AirportIconUrl();
QString WaypointIconUrl();
QString zoomToPlanScript(float lat1, float lon1, float lat2, float lon2);

// Takes one script for the map page, as the browser's ExecScript does.
using PlanScriptSink = std::function<void(const QString&)>;

// Sends a marker per waypoint of a read plan, in order, through sendMarker (the
// page answers each whether it drew it), then the route line through all of
// them through sendRoute; nothing for a plan without waypoints.
void sendPlanWaypoints(const QList<TPlanWaypoint>& waypoints, const PlanScriptSink& sendMarker,
                       const PlanScriptSink& sendRoute);

} // namespace vtl::skyplot
