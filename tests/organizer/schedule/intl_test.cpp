/*
 * Turns the "intl" settings into date and time stamps and checks both halves: how key values
 * become settings, and how settings shape the text. The first test feeds keys from a map, the
 * second goes through the WIN.INI access under a temporary prefix, and the last two set the fields
 * directly.
 */
#include "organizer/schedule/intl.h"

#include "organizer/base/profile_access.h"
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The map is captured by value, since the reader outlives the argument it was made from. A missing
// key gives nullopt, which is not the same as a key with an empty value.
qln::IntlKeyReader ReaderOf(std::map<std::string, std::string> keys) {
    return [keys](std::string_view key) -> std::optional<std::string> {
        auto it = keys.find(std::string(key));
        if (it == keys.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Intl, MissingKeysKeepTheDefaultsAndUnusableOnesAreIgnored) {
    qln::IntlSettings none = qln::IntlSettingsFrom(ReaderOf({}));
    EXPECT_EQ(none.iDate, 0);
    EXPECT_EQ(none.iTime, 0);
    EXPECT_EQ(none.sDate, '/');
    EXPECT_EQ(none.sTime, ':');
    EXPECT_EQ(none.suffix[0], "AM");
    EXPECT_EQ(none.suffix[1], "PM");

    // A separator is cut to its first character, ".." to '.', and a suffix to four, "vorm." to
    // "vorm". An empty suffix is accepted.
    qln::IntlSettings set = qln::IntlSettingsFrom(ReaderOf({{"iDate", "1"},
                                                            {"iTime", "1"},
                                                            {"sDate", ".."},
                                                            {"sTime", "."},
                                                            {"s1159", "vorm."},
                                                            {"s2359", ""}}));
    EXPECT_EQ(set.iDate, 1);
    EXPECT_EQ(set.iTime, 1);
    EXPECT_EQ(set.sDate, '.');
    EXPECT_EQ(set.sTime, '.');
    EXPECT_EQ(set.suffix[0], "vorm");
    EXPECT_EQ(set.suffix[1], "");

    // An empty separator, unlike an empty suffix, falls back to the default, as do an order out of
    // range and a value that is no number.
    qln::IntlSettings bad =
        qln::IntlSettingsFrom(ReaderOf({{"iDate", "7"}, {"iTime", "x"}, {"sDate", ""}}));
    EXPECT_EQ(bad.iDate, 0);
    EXPECT_EQ(bad.iTime, 0);
    EXPECT_EQ(bad.sDate, '/');
}

TEST(Intl, LoadsTheIntlSectionOfWinIni) {
    plat::testing::TempPrefix prefix;
    qln::IntlSettings none = qln::LoadIntlSettings();
    EXPECT_EQ(none.iDate, 0);
    EXPECT_EQ(none.sDate, '/');
    EXPECT_EQ(none.suffix[1], "PM");
    // Section and key are found whatever their case.
    qln::profile::WriteWinIni("Intl", "IDATE", "2");
    qln::profile::WriteWinIni("intl", "sDate", "-");
    qln::profile::WriteWinIni("intl", "s2359", "p.m.");
    qln::IntlSettings set = qln::LoadIntlSettings();
    EXPECT_EQ(set.iDate, 2);
    EXPECT_EQ(set.sDate, '-');
    EXPECT_EQ(set.sTime, ':');
    EXPECT_EQ(set.suffix[0], "AM");
    EXPECT_EQ(set.suffix[1], "p.m.");
    EXPECT_EQ(qln::FormatDateStamp(qln::MakeTime(92, 2, 5, 12), set), "92-3-5");
}

// The year is its last two digits without a leading zero, so 2000 and 2100 give 0 and 2105 gives
// 5. Months count from 0 in the table and from 1 in the text.
TEST(Intl, DateStampInTheThreeOrders) {
    struct Case {
        int year, mon, day, order;
        char sep;
        const char* text;
    } cases[] = {{1992, 2, 5, 0, '/', "3/5/92"},     {1992, 2, 5, 1, '/', "5/3/92"},
                 {1992, 2, 5, 2, '/', "92/3/5"},     {2000, 0, 1, 0, '/', "1/1/0"},
                 {2026, 11, 24, 1, '.', "24.12.26"}, {2105, 11, 31, 2, '-', "5-12-31"},
                 {2100, 1, 28, 0, '/', "2/28/0"}};
    for (auto c : cases) {
        qln::IntlSettings intl;
        intl.iDate = c.order;
        intl.sDate = c.sep;
        EXPECT_EQ(
            qln::FormatDateStamp(qln::MakeTime(qln::YearCodeOf(c.year), c.mon, c.day, 12), intl),
            c.text);
    }
}

// On the 12-hour clock hours 0 and 12 both show as 12, and the suffix changes at noon. Minutes
// keep two digits, hours don't.
TEST(Intl, TimeStampOnBothClocks) {
    struct Case {
        int hour, minute, clock;
        const char* text;
    } cases[] = {{0, 5, 0, "12:05 AM"},   {11, 59, 0, "11:59 AM"}, {12, 0, 0, "12:00 PM"},
                 {23, 30, 0, "11:30 PM"}, {9, 5, 1, "9:05"},       {0, 0, 1, "0:00"},
                 {23, 59, 1, "23:59"}};
    for (auto c : cases) {
        qln::IntlSettings intl;
        intl.iTime = c.clock;
        EXPECT_EQ(qln::FormatTimeStamp(qln::MakeTime(126, 5, 1, c.hour, c.minute), intl), c.text);
    }
    qln::IntlSettings dots;
    dots.sTime = '.';
    dots.suffix = {"vm", "nm"};
    EXPECT_EQ(qln::FormatTimeStamp(qln::MakeTime(126, 5, 1, 14, 7), dots), "2.07 nm");
}

} // namespace
