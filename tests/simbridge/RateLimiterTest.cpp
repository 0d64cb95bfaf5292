#include "simbridge/RateLimiter.h"

#include "FlightGearTiming.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace vtl::simbridge;
using namespace std::chrono_literals;

namespace {

Position at(double lat) {
    return {lat, 0, 0};
}

const SteadyTime kStart{};

} // namespace

// A stream at the limit goes through whole and at once, jitter and all: ten
// minutes of it, not one position held.
TEST(RateLimit, AStreamAtTheLimitPassesUndelayed) {
    RateLimiter limiter(10);
    SteadyTime now = kStart;
    for (int i = 0; i < 6000; ++i) {
        now += vtl::test::flightGearGap(i);
        ASSERT_TRUE(limiter.offer(at(i), now)) << "held at " << i;
    }
    EXPECT_FALSE(limiter.heldUntil());
    EXPECT_EQ(limiter.thinned(), 0U);
}

// A faster stream is thinned to the limit; what goes, goes at once, newest
// last, and what was taken out is counted.
TEST(RateLimit, AFasterStreamIsThinnedToTheLimit) {
    RateLimiter limiter(10);
    std::vector<double> sent;
    constexpr int kOffered = 500; // 50 a second for 10 s
    SteadyTime now = kStart;
    for (int i = 0; i < kOffered; ++i) {
        now += 20ms;
        if (const auto released = limiter.release(now)) {
            sent.push_back(released->lat);
        }
        if (const auto p = limiter.offer(at(i), now)) {
            sent.push_back(p->lat);
        }
    }
    // Ten a second, and at the start the allowance of one second's worth.
    EXPECT_GE(sent.size(), 100U);
    EXPECT_LE(sent.size(), 111U);
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_GT(sent[i], sent[i - 1]) << "older after newer at " << i;
    }
    // What is neither sent nor thinned is the newest, held for its turn.
    const std::size_t held = limiter.heldUntil() ? 1 : 0;
    EXPECT_EQ(limiter.thinned() + sent.size() + held, std::size_t(kOffered));
}

// Beyond the allowance, only the newest waits, and only until the stream has
// been quiet for an interval and the allowance has one position again.
TEST(RateLimit, HoldsOnlyTheNewestUntilTheStreamIsQuiet) {
    RateLimiter limiter(4); // 250 ms; an allowance of four
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(limiter.offer(at(i), kStart));
    }
    EXPECT_FALSE(limiter.offer(at(4), kStart + 10ms));
    EXPECT_FALSE(limiter.offer(at(5), kStart + 20ms));
    EXPECT_EQ(limiter.thinned(), 1U);
    // One position's allowance again at 250 ms; quiet for an interval at 270 ms.
    ASSERT_TRUE(limiter.heldUntil());
    EXPECT_EQ(*limiter.heldUntil(), kStart + 270ms);
    EXPECT_FALSE(limiter.release(kStart + 269ms));
    const auto released = limiter.release(kStart + 270ms);
    ASSERT_TRUE(released);
    EXPECT_EQ(released->lat, 5);
    EXPECT_FALSE(limiter.release(kStart + 900ms)) << "nothing held, nothing released";
    // The allowance refills with time: after a quiet second, four go at once again.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(limiter.offer(at(10 + i), kStart + 1300ms)) << i;
    }
}

TEST(RateLimit, NoLimitLetsEverythingThrough) {
    for (const double none : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        RateLimiter limiter(none);
        for (int i = 0; i < 100; ++i) {
            EXPECT_TRUE(limiter.offer(at(i), kStart)) << none;
        }
        EXPECT_EQ(limiter.thinned(), 0U);
    }
}
