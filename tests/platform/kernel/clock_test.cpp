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
