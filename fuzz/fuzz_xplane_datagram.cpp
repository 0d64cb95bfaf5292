// X-Plane's RREF answers as the bridge reads them: at most kMaxAnswerSize bytes
// of a datagram, its pairs, and the position put together from them.

#include "fuzz/FuzzSupport.h"
#include "simbridge/XPlaneProtocol.h"

#include <cmath>

using namespace vtl::simbridge;
namespace fuzz = vtl::fuzz;

namespace {

void checkPosition(const Position& position) {
    fuzz::check(std::isfinite(position.lat) && std::abs(position.lat) <= 90,
                "a latitude within 90");
    fuzz::check(std::isfinite(position.lon) && std::abs(position.lon) <= 180,
                "a longitude within 180");
    fuzz::check(position.heading >= 0 && position.heading < 360, "a heading from 0 to below 360");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    vtl::fuzz::acceptInputsUpTo(argc, argv, xplane::kMaxAnswerSize + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The socket hands over at most this much of a datagram.
    const QByteArrayView datagram(data,
                                  static_cast<qsizetype>(std::min(size, xplane::kMaxAnswerSize)));
    const Parsed<xplane::RrefValues> values = xplane::parseRref(datagram);
    if (!values) {
        return 0;
    }
    fuzz::check(values->size() <= xplane::kMaxAnswerPairs, "no more pairs than an answer holds");
    // The same answer twice: the second may complete what the first began.
    xplane::RrefPositionTracker tracker;
    for (int round = 0; round < 2; ++round) {
        const std::optional<Position> before = tracker.position();
        if (tracker.take(*values)) {
            fuzz::check(tracker.position() == before, "a refused answer changes nothing");
            continue;
        }
        if (const auto position = tracker.position()) {
            checkPosition(*position);
        }
    }
    return 0;
}
