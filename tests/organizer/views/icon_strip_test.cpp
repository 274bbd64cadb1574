// The icon strip's rules: the clock text, what a press hits, and when the
// day change at midnight comes.
#include "organizer/views/icon_strip.h"

#include "organizer/schedule/dates.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

namespace {

TEST(IconStrip, ClockTextKeepsHoursOneToTwelveAndMidnightAsZero) {
    const struct {
        int hour, minute;
        const char* text;
    } cases[] = {{12, 30, "12:30"}, {0, 30, "0:30"}, {13, 5, "1:05"},
                 {0, 5, "0:05"},    {9, 0, "9:00"},  {23, 59, "11:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(qln::ClockText(c.hour, c.minute), c.text);
}

TEST(IconStrip, PressesHitTheClockTheBandTheButtonsOrNothing) {
    const int line = 15; // the clock ends at 25, button 0 starts at 26
    using qln::StripPress;
    const struct {
        int y;
        StripPress press;
        int button;
    } cases[] = {
        {0, StripPress::Beep, -1},
        {24, StripPress::Beep, -1},
        {26, StripPress::Button, 0},
        {26 + 37, StripPress::Button, 1},
        {26 + 3 * 37 + 31, StripPress::Button, 3},
        {26 + 4 * 37 - 1, StripPress::Beep, -1}, // the "tools" band
        {26 + 4 * 37 + 15, StripPress::Button, 4},
        {26 + 5 * 37 + 15, StripPress::Button, 5},
        {26 + 6 * 37 + 15, StripPress::Nothing, -1},
    };
    for (const auto& c : cases) {
        const qln::StripHit hit = qln::StripHitAt(c.y, line);
        EXPECT_EQ(hit.press, c.press) << c.y;
        EXPECT_EQ(hit.button, c.button) << c.y;
    }
    EXPECT_EQ(qln::IconButtonTop(4, line), 26 + 4 * 37 + 15);
    EXPECT_EQ(qln::ToolsBandTop(line), qln::IconButtonTop(4, line) - 17);
}

TEST(DayChange, OncePerDateAtHourZeroOrTheFirstTickOnALaterDate) {
    const auto at = [](int day, int hour, int minute) {
        return qln::MakeTime(126, 5, day, hour, minute);
    };
    qln::DayChangeClock clock(at(15, 9, 0)); // start-up counts as the 15th's change
    const struct {
        plat::TimeValue now;
        bool due;
    } ticks[] = {
        {at(15, 23, 59), false},
        {at(16, 0, 0), true},
        {at(16, 0, 1), false},
        {at(16, 1, 0), false},
        {at(17, 0, 0), true},
        {at(17, 0, 30), false},
        // The machine slept through the 18th's midnight.
        {at(18, 7, 15), true},
    };
    for (const auto& t : ticks)
        EXPECT_EQ(clock.Tick(t.now), t.due)
            << qln::LocalTimeOf(t.now).tm_mday << " " << qln::LocalTimeOf(t.now).tm_hour;
}

// Havana's clock goes from 23:59:59 on 9 March 2024 to 1:00 on the 10th: no
// tick in hour 0 comes that day, the first one on the 10th brings the change.
TEST(DayChange, AClockThatSkipsMidnightStillChangesTheDay) {
    qln::testing::TimeZone zone("America/Havana");
    qln::DayChangeClock clock(qln::MakeTime(124, 2, 9, 12, 0));
    const plat::TimeValue lastOfNinth = qln::MakeTime(124, 2, 9, 23, 59);
    EXPECT_FALSE(clock.Tick(lastOfNinth));
    const plat::TimeValue next = lastOfNinth + 60; // the next minute's tick
    EXPECT_EQ(qln::LocalTimeOf(next).tm_mday, 10);
    EXPECT_EQ(qln::LocalTimeOf(next).tm_hour, 1);
    EXPECT_TRUE(clock.Tick(next));
    EXPECT_FALSE(clock.Tick(next + 60));
}

} // namespace
