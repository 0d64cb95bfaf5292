#pragma once

// Where the aircraft is, as every source hands it on: degrees, heading true.

#include "simbridge/Rejection.h"

#include <QByteArray>
#include <chrono>
#include <functional>

namespace vtl::simbridge {

struct Position {
    double lat = 0;     // degrees, -90..90
    double lon = 0;     // degrees, -180..180
    double heading = 0; // degrees true, 0..360

    friend bool operator==(const Position&, const Position&) = default;
};

// A position from raw numbers: finite, latitude within ±90 and longitude within
// ±180; any finite heading, brought into 0..360.
Parsed<Position> usablePosition(double lat, double lon, double heading);

// Time as the bridge reads it; tests hand in a clock they move themselves.
using SteadyTime = std::chrono::steady_clock::time_point;
using Clock = std::function<SteadyTime()>;
Clock steadyClock();

} // namespace vtl::simbridge
