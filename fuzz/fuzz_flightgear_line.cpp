// FlightGear's generic-protocol lines as the bridge reads them: at most
// kMaxLineSize bytes of a datagram, three numbers, a usable position or a
// rejection.

#include "fuzz/FuzzSupport.h"
#include "simbridge/FlightGearProtocol.h"

#include <cmath>

using namespace vtl::simbridge;
namespace fuzz = vtl::fuzz;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    vtl::fuzz::acceptInputsUpTo(argc, argv, static_cast<std::size_t>(flightgear::kMaxLineSize) + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The socket hands over at most this much of a datagram.
    const auto limit = static_cast<std::size_t>(flightgear::kMaxLineSize);
    const QByteArrayView datagram(data, static_cast<qsizetype>(std::min(size, limit)));
    const Parsed<Position> position = flightgear::parseFlightGearLine(datagram);
    if (!position) {
        return 0;
    }
    fuzz::check(datagram.endsWith('\n'), "a line ends in a line break");
    fuzz::check(std::isfinite(position->lat) && std::abs(position->lat) <= 90,
                "a latitude within 90");
    fuzz::check(std::isfinite(position->lon) && std::abs(position->lon) <= 180,
                "a longitude within 180");
    fuzz::check(position->heading >= 0 && position->heading < 360, "a heading from 0 to below 360");
    return 0;
}
