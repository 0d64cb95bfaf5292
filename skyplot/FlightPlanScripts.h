#pragma once

// The map page's scripts for an FMS plan, without a browser: the marker with its
// info window per waypoint, the magenta route line and the zoom to the plan.
// Every text from the plan file is escaped for where it stands; plain idents give
// the page exactly the calls it expects.

#include <QString>
#include <functional>

namespace vtl::skyplot {

class PlanFile;

enum class TWaypointKind { Departure = 0, Arrival = 1, Waypoint = 2 };

// The HTML of a marker's info window; the ident shows as text, whatever it holds.
QString BuildWaypointInfo(const QString& ident, const QString& latText, const QString& lonText,
                          int number, TWaypointKind kind);
QString AirportIconUrl();
QString WaypointIconUrl();
QString zoomToPlanScript(float lat1, float lon1, float lat2, float lon2);

// Takes one script for the map page, as the browser's ExecScript does.
using PlanScriptSink = std::function<void(const QString&)>;

// Reads waypoints 1 to count of the plan into Waypoints (globals.h), sending each
// one's marker as soon as it is read, then the route line through all of them.
// A reader error (PlanReadError) ends it at once, with the markers sent so far.
void sendPlanWaypoints(const PlanFile& plan, int count, const PlanScriptSink& sendScript);

} // namespace vtl::skyplot
