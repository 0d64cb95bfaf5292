#pragma once

// The flown track as a GPX 1.1 document (http://www.topografix.com/GPX/1/1):
// creator "Vantrelle Skyplot", the time it was made in its metadata, and one
// <trk> with the name given and a <trkseg> per segment; each point is a
// <trkpt lat lon> with its <time> in UTC to the millisecond
// ("2024-06-10T16:00:01.250Z"). Coordinates are plain decimals with the digits
// that read back as the same double.
//
// An empty track makes a valid document too: a <trk> with its name and no
// segment, which any reader opens as a track without points.

#include "flight/TrackPoint.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vtl::flight {

inline constexpr QStringView kGpxNamespace = u"http://www.topografix.com/GPX/1/1";
inline constexpr QStringView kGpxCreator = u"Vantrelle Skyplot";

QByteArray gpxTrack(const TrackSegments& segments, const QString& name,
                    const QDateTime& created = QDateTime::currentDateTimeUtc());

// Writes the document whole or not at all, the track named after the file
// ("EGLL-EGSH" for EGLL-EGSH.gpx). False, with a warning naming the file and
// why, when nothing was written.
bool exportGpx(const QString& path, const TrackSegments& segments);

} // namespace vtl::flight
