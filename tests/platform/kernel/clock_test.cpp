/*
 * Checks that a scoped fake clock takes over both time sources, the wall clock in seconds and the
 * monotonic clock in milliseconds, moves the two together, and hands the real ones back when its
 * scope ends.
 */
#include "platform/kernel/clock.h"
#include "platform/testing/fake_clock.h"

#include <ctime>
#include <gtest/gtest.h>

TEST(Clock, FakeClockReplacesAndRestoresNow) {
    {
        plat::testing::FakeClock clock(1'000'000);
        EXPECT_EQ(plat::Now(), 1'000'000);
        clock.Advance(60);
        EXPECT_EQ(plat::Now(), 1'000'060);
    }
    EXPECT_NEAR(static_cast<double>(plat::Now()), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST(Clock, FakeClockDrivesTheMonotonicMillisecondsWithNow) {
    const std::int64_t realBefore = plat::MonotonicMilliseconds();
    {
        plat::testing::FakeClock clock(1'000'000);
        const std::int64_t start = plat::MonotonicMilliseconds();
        clock.Advance(2);
        EXPECT_EQ(plat::MonotonicMilliseconds() - start, 2000);
        // 2000 + 1500 ms make 3.5 s, of which Now() shows three; the odd 500 ms are kept, so the
        // next 500 complete the fourth second.
        clock.AdvanceMilliseconds(1500);
        EXPECT_EQ(plat::MonotonicMilliseconds() - start, 3500);
        EXPECT_EQ(plat::Now(), 1'000'003); // whole seconds only
        clock.AdvanceMilliseconds(500);
        EXPECT_EQ(plat::Now(), 1'000'004);
    }
    const std::int64_t realAfter = plat::MonotonicMilliseconds();
    EXPECT_GE(realAfter, realBefore);
    EXPECT_LT(realAfter - realBefore, 5000);
}
