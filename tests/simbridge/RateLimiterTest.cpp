#include "simbridge/RateLimiter.h"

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

TEST(RateLimit, SendsAtMostSoManyASecondKeepingTheNewest) {
    RateLimiter limiter(10); // one every 100 ms
    // 60 a second for one second, as X-Plane could send them.
    std::vector<std::pair<SteadyTime, double>> sent;
    for (int i = 0; i < 60; ++i) {
        const SteadyTime now = kStart + std::chrono::microseconds(i * 16'667);
        if (const auto due = limiter.release(now)) {
            sent.push_back({now, due->lat});
        }
        if (const auto p = limiter.offer(at(i), now)) {
            sent.push_back({now, p->lat});
        }
    }
    ASSERT_GE(sent.size(), 9U);
    ASSERT_LE(sent.size(), 11U);
    EXPECT_EQ(sent.front().second, 0);
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_GE(sent[i].first - sent[i - 1].first, 100ms) << i;
        EXPECT_GT(sent[i].second, sent[i - 1].second) << "older after newer at " << i;
    }
    EXPECT_GT(limiter.replaced(), 40U);
}

TEST(RateLimit, HoldsOnlyTheNewestUntilItsTurn) {
    RateLimiter limiter(4); // 250 ms
    ASSERT_TRUE(limiter.offer(at(1), kStart));
    EXPECT_FALSE(limiter.heldUntil());
    EXPECT_FALSE(limiter.offer(at(2), kStart + 10ms));
    EXPECT_FALSE(limiter.offer(at(3), kStart + 20ms));
    EXPECT_EQ(limiter.replaced(), 1U);
    ASSERT_TRUE(limiter.heldUntil());
    EXPECT_EQ(*limiter.heldUntil(), kStart + 250ms);
    EXPECT_FALSE(limiter.release(kStart + 249ms));
    const auto released = limiter.release(kStart + 250ms);
    ASSERT_TRUE(released);
    EXPECT_EQ(released->lat, 3);
    EXPECT_FALSE(limiter.heldUntil());
    EXPECT_FALSE(limiter.release(kStart + 900ms)) << "nothing held, nothing released";
    // Its turn came unasked: the next position goes at once and the held one is dropped.
    EXPECT_FALSE(limiter.offer(at(4), kStart + 300ms));
    const auto next = limiter.offer(at(5), kStart + 600ms);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->lat, 5);
    EXPECT_FALSE(limiter.heldUntil());
}

TEST(RateLimit, NoLimitLetsEverythingThrough) {
    for (const double none : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        RateLimiter limiter(none);
        for (int i = 0; i < 100; ++i) {
            EXPECT_TRUE(limiter.offer(at(i), kStart)) << none;
        }
        EXPECT_EQ(limiter.replaced(), 0U);
    }
}
