/*
 * Formats the map's single line of progress text from ProgressFigures. Ground speed comes first,
 * then either the next waypoint's ident, distance, bearing and time to go, or the
 * past-last-waypoint notice. Each part comes from its own small formatter, and the parts are
 * joined with three spaces.
 */
#include "flight/ProgressLine.h"

#include <cmath>

namespace vtl::flight {

namespace {

const QString kGap = QStringLiteral("   ");
const QString kMissing = QStringLiteral("--");

QString groundSpeedText(std::optional<double> knots) {
    // lround rounds halves away from zero, so 247.5 kt shows as 248.
    const QString figure = knots ? QString::number(std::lround(*knots)) : kMissing;
    return QStringLiteral("GS %1 kt").arg(figure);
}

QString distanceText(double nauticalMiles) {
    const double tenths = std::round(nauticalMiles * 10.0) / 10.0;
    // The number of decimals is chosen from the rounded value, so 99.96 NM, which rounds to 100.0,
    // shows as "100" and not "100.0".
    const int decimals = tenths < 100.0 ? 1 : 0;
    return QString::number(nauticalMiles, 'f', decimals);
}

// "087°", "360°".
QString bearingText(int bearing) {
    return QStringLiteral("%1\u00B0").arg(bearing, 3, 10, QLatin1Char('0'));
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "0:07", "59:59", "1:00:00".
QString timeToGoText(int seconds) {
    // For example, 3725 s is 1 h, 2 min and 5 s, giving "1:02:05", and 425 s gives "7:05".
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const QString secondsText = twoDigits(seconds % 60);
    if (hours == 0) {
        return QString::number(minutes) + u':' + secondsText;
    }
    return QString::number(hours) + u':' + twoDigits(minutes) + u':' + secondsText;
}

} // namespace

QString progressLineText(const ProgressFigures& figures) {
    QString line = groundSpeedText(figures.groundSpeedKnots);
    if (figures.next) {
        const NextWaypointFigures& next = *figures.next;
        // Joined, not formatted: an ident is the plan's text and may hold a "%1".
        line += kGap + next.ident + u' ' + distanceText(next.distanceNm) + QStringLiteral(" NM ") +
                bearingText(next.bearing);
        line += kGap + QStringLiteral("ETE ") +
                (next.secondsToGo ? timeToGoText(*next.secondsToGo) : kMissing);
    } else if (figures.pastLastWaypoint) {
        line += kGap + QStringLiteral("past last waypoint ") + figures.lastWaypointIdent;
    }
    return line;
}

} // namespace vtl::flight
