#pragma once

// The script texts that draw the flown track on the map page. Positions go
// with seven decimals: a centimetre, far below what a pixel shows.

#include "flight/TrackPoint.h"

#include <QString>

namespace vtl::skyplot {

// "drawTrack([[[47.1,-122.3],[47.2,-122.3]],[[...]]])": the whole track anew.
QString drawTrackScript(const flight::TrackSegments& segments);
// "extendTrack(47.1, -122.3, false)": one kept point; true starts a segment.
QString extendTrackScript(const flight::TrackPoint& point, bool startsSegment);
// "moveTrackEnd(47.1, -122.3)": where the line's open end, the aircraft, is.
QString moveTrackEndScript(const flight::TrackPoint& point);
inline const QString kClearTrackScript = QStringLiteral("clearTrack()");

} // namespace vtl::skyplot
