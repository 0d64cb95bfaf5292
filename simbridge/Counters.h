#pragma once

// What the bridge has seen and done since it started, for the status line.

#include "simbridge/Rejection.h"

#include <QtGlobal>
#include <array>
#include <numeric>

namespace vtl::simbridge {

struct Counters {
    quint64 positions = 0; // usable positions from the source
    std::array<quint64, kRejectionKinds> rejected{};
    quint64 sent = 0;     // handed to the map window
    quint64 answered = 0; // answered by it
    quint64 thinned = 0;  // taken out by the rate limit: a faster stream thinned to it
    quint64 replaced = 0; // waiting for a busy map, then replaced by a newer one
    quint64 lost = 0;     // maps that stopped answering

    quint64 rejectedTotal() const {
        return std::accumulate(rejected.begin(), rejected.end(), quint64(0));
    }
    quint64& rejectedFor(Rejection why) { return rejected[std::size_t(why)]; }
    quint64 rejectedFor(Rejection why) const { return rejected[std::size_t(why)]; }
};

} // namespace vtl::simbridge
