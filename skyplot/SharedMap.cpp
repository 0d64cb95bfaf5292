/*
 * Holds what the shared map shows: the aircraft, the flight plan, the overlaid chart and the link
 * notice. Each setter stores its part and emits changed with that part. message turns one part
 * into compact JSON tagged with a "type" field, which a reader fetches after the signal. Some
 * setters skip the signal when nothing would change. Others always emit it, so a reader may get
 * the same message twice.
 */
#include "skyplot/SharedMap.h"

#include "skyplot/AircraftMarker.h"
#include "skyplot/FlightPlanScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vtl::skyplot {

namespace {

QByteArray compact(const QJsonObject& object) {
    // Compact output has no line breaks or indentation, so each part is one short line of text.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

SharedMap::SharedMap(QObject* parent) : QObject(parent) {}

void SharedMap::setAircraft(double latitude, double longitude, int heading, int pictureNumber) {
    // Always emits, even when the position is the same, because the aircraft is expected to move.
    m_aircraft = Aircraft{latitude, longitude, heading, pictureNumber};
    emit changed(Part::Aircraft);
}

void SharedMap::setPlan(const QList<TPlanWaypoint>& waypoints) {
    // Only the empty-to-empty case is skipped. An identical non-empty plan is stored and signalled
    // again.
    if (waypoints.isEmpty() && m_plan.isEmpty()) {
        return;
    }
    m_plan = waypoints;
    emit changed(Part::Plan);
}

void SharedMap::setChart(const QString& imagePath, double west, double east, double north,
                         double south) {
    m_chartFile = imagePath;
    m_chartEdges = {west, east, north, south};
    // Each new chart raises the generation, even when it comes from the same file, so chartAddress
    // changes (chart/4.jpg becomes chart/5.jpg) and a reader sees a new address.
    ++m_chartGeneration;
    emit changed(Part::Chart);
}

void SharedMap::clearChart() {
    // The edges are not cleared. message ignores them once the file is empty.
    if (m_chartFile.isEmpty()) {
        return;
    }
    m_chartFile.clear();
    ++m_chartGeneration;
    emit changed(Part::Chart);
}

void SharedMap::setLinkNotice(const QString& notice) {
    if (notice == m_linkNotice) {
        return;
    }
    m_linkNotice = notice;
    emit changed(Part::Link);
}

QByteArray SharedMap::message(Part part) const {
    switch (part) {
    case Part::Aircraft: {
        // Before the first setAircraft the message has only its type, meaning no position is known
        // yet.
        if (!m_aircraft) {
            return compact({{QStringLiteral("type"), QStringLiteral("aircraft")}});
        }
        return compact({{QStringLiteral("type"), QStringLiteral("aircraft")},
                        {QStringLiteral("lat"), m_aircraft->latitude},
                        {QStringLiteral("lon"), m_aircraft->longitude},
                        {QStringLiteral("heading"), m_aircraft->heading},
                        {QStringLiteral("picture"),
                         QStringLiteral("plane%1.png").arg(m_aircraft->pictureNumber)}});
    }
    case Part::Plan: {
        QJsonArray waypoints;
        const int count = static_cast<int>(m_plan.size());
        // Indices run from 1 because waypointKind and waypointHeading take the 1-based position
        // and the count to tell the first and last waypoints.
        for (int i = 1; i <= count; ++i) {
            const TPlanWaypoint& waypoint = m_plan[i - 1];
            const TWaypointKind kind = waypointKind(i, count);
            const QString latText = planCoordinateText(waypoint.Lat);
            const QString lonText = planCoordinateText(waypoint.Lon);
            // The numbers and the display texts both come from the same formatted text, so the
            // numbers and the shown coordinates always agree. For example, a latitude formatted as
            // some text T is sent both as the number T parses to and as LatToText(T).
            waypoints.append(QJsonObject{{QStringLiteral("lat"), latText.toDouble()},
                                         {QStringLiteral("lon"), lonText.toDouble()},
                                         {QStringLiteral("icon"), waypointIconName(kind)},
                                         {QStringLiteral("heading"), waypointHeading(kind, i)},
                                         {QStringLiteral("ident"), waypoint.Ident},
                                         {QStringLiteral("latText"), LatToText(latText)},
                                         {QStringLiteral("lonText"), LonToText(lonText)}});
        }
        // An empty plan still sends an empty waypoints array with the route style, which clears
        // any plan shown before.
        return compact({{QStringLiteral("type"), QStringLiteral("plan")},
                        {QStringLiteral("waypoints"), waypoints},
                        {QStringLiteral("route"),
                         QJsonObject{{QStringLiteral("color"), kRouteStyle.color},
                                     {QStringLiteral("weight"), kRouteStyle.weight},
                                     {QStringLiteral("opacity"), kRouteStyle.opacity}}}});
    }
    case Part::Chart: {
        if (m_chartFile.isEmpty()) {
            // With no chart the message carries no url or edges.
            return compact({{QStringLiteral("type"), QStringLiteral("chart")}});
        }
        return compact({{QStringLiteral("type"), QStringLiteral("chart")},
                        {QStringLiteral("url"), chartAddress()},
                        {QStringLiteral("west"), m_chartEdges.west},
                        {QStringLiteral("east"), m_chartEdges.east},
                        {QStringLiteral("north"), m_chartEdges.north},
                        {QStringLiteral("south"), m_chartEdges.south}});
    }
    case Part::Link:
        return compact({{QStringLiteral("type"), QStringLiteral("link")},
                        {QStringLiteral("notice"), m_linkNotice}});
    }
    // Reached only for a value outside the four parts; the empty result is not valid JSON.
    return {};
}

QString SharedMap::chartAddress() const {
    // The address is relative and has only the generation in it; the file path itself is never
    // sent.
    return QStringLiteral("chart/%1.jpg").arg(m_chartGeneration);
}

} // namespace vtl::skyplot
