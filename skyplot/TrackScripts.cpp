#include "skyplot/TrackScripts.h"

namespace vtl::skyplot {

namespace {

QString degrees(double value) {
    return QString::number(value, 'f', 7);
}

QString pair(const flight::TrackPoint& point) {
    return degrees(point.lat) + QStringLiteral(", ") + degrees(point.lon);
}

} // namespace

QString drawTrackScript(const flight::TrackSegments& segments) {
    QString text = QStringLiteral("drawTrack([");
    // About 26 characters a point: one allocation for a long track.
    qsizetype points = 0;
    for (const flight::TrackSegment& segment : segments) {
        points += segment.size();
    }
    text.reserve(16 + points * 26 + segments.size() * 4);
    for (qsizetype s = 0; s < segments.size(); ++s) {
        text += s == 0 ? QStringLiteral("[") : QStringLiteral(",[");
        const flight::TrackSegment& segment = segments[s];
        for (qsizetype i = 0; i < segment.size(); ++i) {
            if (i > 0) {
                text += QLatin1Char(',');
            }
            text += QLatin1Char('[') + degrees(segment[i].lat) + QLatin1Char(',') +
                    degrees(segment[i].lon) + QLatin1Char(']');
        }
        text += QLatin1Char(']');
    }
    text += QStringLiteral("])");
    return text;
}

QString extendTrackScript(const flight::TrackPoint& point, bool startsSegment) {
    return QStringLiteral("extendTrack(%1, %2)")
        .arg(pair(point), startsSegment ? QStringLiteral("true") : QStringLiteral("false"));
}

QString moveTrackEndScript(const flight::TrackPoint& point) {
    return QStringLiteral("moveTrackEnd(%1)").arg(pair(point));
}

} // namespace vtl::skyplot
