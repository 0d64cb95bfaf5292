#pragma once

// What the tests of the running bridge share: a private window bus, the time
// limits, and the map window registered with the bridge's simulator window.

#include "MapPeer.h"
#include "support/ScopedRuntimeDir.h"
#include "support/WaitUntil.h"
#include "simbridge/Bridge.h"
#include "simbridge/MapLink.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace vtl::test {

using namespace std::chrono_literals;

// Generous: there only so that a fault shows as a failure instead of a hang.
inline constexpr auto kHangLimit = 20s;

// A window bus of the test's own.
class PrivateBus {
public:
    PrivateBus() : m_runtime(m_dir.path().toUtf8()) {}
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ScopedRuntimeDir m_runtime;
};

// Registers the map window with the bridge's simulator window, serving the
// bridge meanwhile, as the map program's SKYPLOT button does.
inline ::testing::AssertionResult registerMap(MapPeer& map, const simbridge::MapLink& link) {
    const int before = map.registrations();
    map.registerWith(link.simulatorWindow());
    if (!waitUntil([&] { return map.registrations() > before || map.failedRegistrations() > 0; },
                   kHangLimit)) {
        return ::testing::AssertionFailure() << "registration hung";
    }
    if (map.registrations() == before) {
        return ::testing::AssertionFailure() << "registration not answered";
    }
    // The bridge hears of it once the answer has gone.
    if (!waitUntil([&] { return link.mapWindow() == map.handle(); }, kHangLimit)) {
        return ::testing::AssertionFailure() << "the bridge did not take the map window";
    }
    return ::testing::AssertionSuccess();
}

} // namespace vtl::test
