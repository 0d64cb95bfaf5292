#include "skyplot/FlightPlanDrawing.h"

#include "platform/Browser.h"
#include "platform/PageAnswers.h"
#include "skyplot/AircraftMarker.h"

#include <QDebug>
#include <algorithm>
#include <utility>

namespace vtl::skyplot {

QString lowerCasedAsciiLetters(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return text;
}

FlightPlanDrawing::FlightPlanDrawing(platform::Browser& browser, AircraftMarker& aircraft,
                                     std::chrono::milliseconds answerLimit)
    : m_browser(browser), m_aircraft(aircraft), m_answerLimit(answerLimit) {}

FlightPlanDrawing::LoadResult FlightPlanDrawing::Load(const QString& planPath, bool trackingOn) {
    if (planPath.isEmpty()) {
        if (m_planLoaded) {
            Clear();
        }
        m_planFileName.clear();
        return LoadResult::Nothing;
    }
    const PlanReadResult read = readFlightPlan(planPath);
    if (!read.readable()) {
        qWarning().noquote() << read.error().cause;
        return LoadResult::Unreadable;
    }
    if (m_planLoaded) {
        Clear();
    }
    // Kept lower-cased, as it always was, for whatever compares it; the file is
    // opened by its real name, since Linux names differ by case.
    m_planFileName = lowerCasedAsciiLetters(planPath);
    if (const std::optional<int> refused = DrawFlightPlan(read.plan(), trackingOn)) {
        qWarning().noquote() << QStringLiteral("%1: the map page did not draw waypoint %2")
                                    .arg(planPath)
                                    .arg(*refused);
        return LoadResult::NotDrawn;
    }
    m_planLoaded = true;
    announceChange();
    return LoadResult::Drawn;
}

void FlightPlanDrawing::Clear() {
    ClearPlanFromMap(m_planLoaded);
    m_aircraft.DrawAircraftMarker();
    if (std::exchange(m_planLoaded, false)) {
        announceChange();
    }
}

void FlightPlanDrawing::announceChange() const {
    for (const auto& changed : m_changed) {
        changed();
    }
}

std::optional<int> FlightPlanDrawing::DrawFlightPlan(const FlightPlan& plan, bool trackingOn) {
    m_waypoints = plan.waypoints;
    const QList<TPlanWaypoint>& waypoints = m_waypoints;
    if (waypoints.isEmpty()) {
        return std::nullopt;
    }
    platform::PageAnswers markers(m_browser);
    sendPlanWaypoints(
        waypoints, [&markers](const QString& script) { markers.send(script); },
        [this](const QString& script) { m_browser.ExecScript(script); });
    const QList<QVariant> drawn = markers.wait(m_answerLimit);
    const auto refused = std::find_if(drawn.begin(), drawn.end(), [](const QVariant& answer) {
        return answer != QVariant(true);
    });
    if (refused != drawn.end()) {
        ClearPlanFromMap(true);
        return static_cast<int>(refused - drawn.begin()) + 1;
    }
    const TPlanWaypoint& first = waypoints.front();
    const TPlanWaypoint& last = waypoints.back();
    if (!trackingOn) {
        m_aircraft.SetAircraftPosition(first.Lat, first.Lon);
        ZoomToPlan(first.Lat, first.Lon, last.Lat, last.Lon);
    }
    // The next aircraft record puts the marker back where the aircraft is.
    m_aircraft.RemoveAircraftMarker();
    return std::nullopt;
}

void FlightPlanDrawing::ZoomToPlan(float lat1, float lon1, float lat2, float lon2) {
    m_browser.ExecScript(zoomToPlanScript(lat1, lon1, lat2, lon2));
}

void FlightPlanDrawing::ClearPlanFromMap(bool planLoaded) {
    if (planLoaded) {
        m_browser.ExecScript(kClearWaypointsScript);
        m_browser.ExecScript(kClearRouteScript);
    }
}

} // namespace vtl::skyplot
