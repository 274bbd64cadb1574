#include "organizer/views/event_entry.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qln::DurationResult;
using qln::SlotFlag;
constexpr std::uint8_t U = SlotFlag::Use, S = SlotFlag::EventStart, E = SlotFlag::EventEnd;

qln::CalendarDay Day(const std::map<int, std::uint8_t>& flags) {
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    for (auto [b, f] : flags)
        day.dayheader[static_cast<std::size_t>(b)] = f;
    return day;
}

std::map<int, std::uint8_t> FlagsOf(const qln::CalendarDay& day) {
    std::map<int, std::uint8_t> out;
    for (int b = 0; b < 99; ++b)
        if (day.dayheader[static_cast<std::size_t>(b)])
            out[b] = day.dayheader[static_cast<std::size_t>(b)];
    return out;
}

TEST(LeadTime, DigitsAreClampedTo240WithoutOverflow) {
    const std::pair<const char*, int> cases[] = {
        {"15", 15}, {" 45 ", 45}, {"500", 240}, {"240", 240}, {"99999999999", 240},
        {"", 0},    {"abc", 0},   {"12a", 12},  {"0", 0},
    };
    for (auto [typed, want] : cases)
        EXPECT_EQ(qln::ParseLeadTime(typed), want) << typed;
}

TEST(Duration, SetsResizesAndRefusesAsTheSlotRuleSays) {
    const auto never = [] { return false; };
    struct Case {
        const char* name;
        std::map<int, std::uint8_t> before;
        int slot, hours, minutes;
        DurationResult result;
        std::map<int, std::uint8_t> after;
    };
    const Case cases[] = {
        {"10:30 PM, 1 hour",
         {{35, U}},
         35,
         1,
         0,
         DurationResult::Applied,
         {{35, U | S}, {36, U}, {37, E}}},
        {"10:30 PM, 1.5 hours",
         {{35, U}},
         35,
         1,
         30,
         DurationResult::Applied,
         {{35, U | S}, {36, U}, {37, U}, {38, E}}},
        {"10:30 PM, 2 hours", {{35, U}}, 35, 2, 0, DurationResult::TooLong, {{35, U}}},
        {"minutes past 60", {{10, U}}, 10, 0, 90, DurationResult::TooLong, {{10, U}}},
        {"over another event's start",
         {{10, U}, {12, S | U}, {13, U}, {14, E}},
         10,
         1,
         30,
         DurationResult::Conflict,
         {{10, U}, {12, S | U}, {13, U}, {14, E}}},
        {"30 minutes on a plain slot", {{10, U}}, 10, 0, 30, DurationResult::Applied, {{10, U}}},
        {"an event made shorter",
         {{8, S | U}, {9, U}, {10, U}, {11, E}},
         8,
         1,
         0,
         DurationResult::Applied,
         {{8, S | U}, {9, U}, {10, E}}},
        {"an event made one slot",
         {{8, S | U}, {9, U}, {10, E}},
         8,
         0,
         30,
         DurationResult::Applied,
         {{8, U}}},
    };
    for (const Case& c : cases) {
        qln::CalendarDay day = Day(c.before);
        EXPECT_EQ(qln::ApplyDuration(day, c.slot, c.hours, c.minutes, never), c.result) << c.name;
        EXPECT_EQ(FlagsOf(day), c.after) << c.name;
    }
}

} // namespace
