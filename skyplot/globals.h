#pragma once

// The one run-wide value of the map program: set once at start, before the
// window is shown, and only read after. Everything that changes while the
// program runs belongs to the object it describes (the connection, the aircraft
// marker, the plan drawing, the tool bar, the window's settings).

#include <QString>

namespace vtl::skyplot {

// The address of the folder the map page's pictures are in (aircraft, airport,
// waypoint), ending in "/": GetAssetBaseUrl of the program's folder.
extern QString AssetBaseUrl;

} // namespace vtl::skyplot
