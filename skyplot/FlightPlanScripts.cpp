#include "skyplot/FlightPlanScripts.h"

#include "shared/NumberText.h"
#include "shared/ScriptText.h"
#include "skyplot/globals.h"

namespace vtl::skyplot {

namespace {

QString headingOf(TWaypointKind kind, int number) {
    return QStringLiteral("<b>") + waypointHeading(kind, number) + QStringLiteral("</b><br><br>");
}

QString markerScript(const QString& icon, const QString& latFix, const QString& lonFix,
                     const QString& info) {
    return QStringLiteral("drawFltPlnMarker(\"") + icon + QStringLiteral("\", \"") + latFix +
           QStringLiteral("\", \"") + lonFix + QStringLiteral("\", \"") + info +
           QStringLiteral("\")");
}

} // namespace

TWaypointKind waypointKind(int number, int count) {
    // The last waypoint is tested first: a plan of one draws it as the arrival.
    return number == count ? TWaypointKind::Arrival
           : number == 1   ? TWaypointKind::Departure
                           : TWaypointKind::Waypoint;
}

QString waypointHeading(TWaypointKind kind, int number) {
    switch (kind) {
    case TWaypointKind::Departure:
        return QStringLiteral("DEPARTURE AIRPORT");
    case TWaypointKind::Arrival:
        return QStringLiteral("ARRIVAL AIRPORT");
    case TWaypointKind::Waypoint:
        break;
    }
    return QStringLiteral("WAYPOINT [%1]").arg(number);
}

QString waypointIconName(TWaypointKind kind) {
    return kind == TWaypointKind::Waypoint ? QStringLiteral("waypnt.png")
                                           : QStringLiteral("airport.png");
}

QString planCoordinateText(float value) {
    return FormatFixed6(static_cast<double>(value));
}

QString LatToText(const QString& text) {
    return text.startsWith(u'-') ? QStringLiteral("S") + text.mid(1) : QStringLiteral("N") + text;
}

QString LonToText(const QString& text) {
    return text.startsWith(u'-') ? QStringLiteral("W") + text.mid(1) : QStringLiteral("E") + text;
}

QString BuildWaypointInfo(const QString& ident, const QString& latText, const QString& lonText,
                          int number, TWaypointKind kind) {
    // The info text travels inside a script string and shows as HTML: the ident
    // is made plain text for both. The rest is our own and needs neither.
    const QString shownIdent = escapeForScriptString(escapeForHtml(ident));
    return headingOf(kind, number) + QStringLiteral("<b>IDENT:</b> ") + shownIdent +
           QStringLiteral("<br>") + QStringLiteral("<b>LAT:</b> ") + latText +
           QStringLiteral("<br>") + QStringLiteral("<b>LON:</b> ") + lonText;
}

QString AirportIconUrl() {
    return escapeForScriptString(AssetBaseUrl + waypointIconName(TWaypointKind::Arrival));
}

QString WaypointIconUrl() {
    return escapeForScriptString(AssetBaseUrl + waypointIconName(TWaypointKind::Waypoint));
}

QString zoomToPlanScript(float lat1, float lon1, float lat2, float lon2) {
    return QStringLiteral("zoomToPlan(%1, %2, %3, %4)")
        .arg(planCoordinateText(lat1), planCoordinateText(lon1), planCoordinateText(lat2),
             planCoordinateText(lon2));
}

void sendPlanWaypoints(const QList<TPlanWaypoint>& waypoints, const PlanScriptSink& sendMarker,
                       const PlanScriptSink& sendRoute) {
    if (waypoints.isEmpty()) {
        return;
    }
    const int count = static_cast<int>(waypoints.size());
    QString route;
    for (int i = 1; i <= count; ++i) {
        const TPlanWaypoint& waypoint = waypoints[i - 1];
        const QString latFix = planCoordinateText(waypoint.Lat);
        const QString lonFix = planCoordinateText(waypoint.Lon);
        const TWaypointKind kind = waypointKind(i, count);
        const QString info =
            BuildWaypointInfo(waypoint.Ident, LatToText(latFix), LonToText(lonFix), i, kind);
        const QString icon = kind == TWaypointKind::Waypoint ? WaypointIconUrl() : AirportIconUrl();
        sendMarker(markerScript(icon, latFix, lonFix, info));
        route += QStringLiteral("new google.maps.LatLng(") + latFix + QStringLiteral(", ") +
                 lonFix + (i == count ? QStringLiteral(")") : QStringLiteral("), "));
    }
    sendRoute(QStringLiteral("var flightplan = new google.maps.Polyline({ path: [") + route +
              QStringLiteral("], strokeColor: \"%1\", strokeWeight: %2, strokeOpacity: %3 })")
                  .arg(kRouteStyle.color)
                  .arg(kRouteStyle.weight)
                  .arg(kRouteStyle.opacity));
    sendRoute(QStringLiteral("flightplan.setMap(map)"));
}

} // namespace vtl::skyplot
