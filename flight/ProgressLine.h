#pragma once

// The one line of progress on the map, short enough for its narrowest width:
//
//     GS 248 kt   KSEA 12.4 NM 087°   ETE 3:00
//
// - The ground speed in whole knots; "GS -- kt" while there is none.
// - With a next waypoint: its ident, the distance (a tenth of a mile below
//   100 NM, whole miles from there), the true bearing in three digits (north is
//   360) and the time to go, "m:ss" below an hour and "h:mm:ss" from one on;
//   "ETE --" while there is none.
// - Past the last waypoint: "past last waypoint" and its ident.
// - Without a plan: the ground speed alone.

#include "flight/FlightProgress.h"

#include <QString>

namespace vtl::flight {

QString progressLineText(const ProgressFigures& figures);

} // namespace vtl::flight
