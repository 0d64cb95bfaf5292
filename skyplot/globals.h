#pragma once

// The map program's run-wide state. Each value has one owner that sets it; the
// rest of the program only reads it.

#include "platform/WindowBus.h"
#include "shared/AircraftData.h"
#include "shared/FmsPlan.h"

#include <QString>
#include <array>
#include <cstdint>

namespace vtl::skyplot {

// Folders and settings.
extern QString AppFolder;    // the executable's folder, ending in "/"
extern QString SettingsFile; // AppFolder + "VantrelleSkyplot.ini"
extern QString ChartFolder;  // chart library, ending in "/"
extern int MemLimitMB;

// Simulator link.
extern platform::WindowHandle XPlaneWindow;
extern bool IsConnected;
extern std::uint32_t RegisterWindowHandleMsg;

// Aircraft state. The position means something only once AircraftMarker knows
// it (a record came, or a plan set it); until then it is 0, 0.
extern TAircraftData AircraftData;
extern double AircraftLat;
extern double AircraftLon;
extern std::int32_t AircraftHeading;

// Map page.
extern QString AssetBaseUrl;
extern int MapTypeIndex;

// Flight plan: slots 1 to the waypoint count of the plan drawn last, copied from
// the read plan when it is drawn; slot 0 is never used and slots above the count
// keep what a longer plan left there.
extern std::array<TPlanWaypoint, 255> Waypoints;
extern bool PlanLoaded;      // a plan is drawn and not cleared since
extern QString PlanFileName; // the chosen plan's path, lower-cased as it always was

} // namespace vtl::skyplot
