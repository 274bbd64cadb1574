#pragma once
// The user's regional date and time format (WIN.INI section "intl"), read
// once when the calendar window is created, and the stamps built with it.

#include "organizer/schedule/dates.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qln {

struct IntlSettings {
    int iDate = 0; // 0 month/day/year, 1 day/month/year, 2 year/month/day
    int iTime = 0; // 0 12-hour clock, 1 24-hour clock
    char sDate = '/';
    char sTime = ':';
    // Morning and afternoon suffixes (at most 4 characters), picked by hour / 12.
    std::array<std::string, 2> suffix{"AM", "PM"};
};

// Reads a key of the "intl" section; nothing when the key is absent.
using IntlKeyReader = std::function<std::optional<std::string>(std::string_view key)>;

// The settings from the keys `reader` finds; missing or unusable keys keep their defaults.
IntlSettings IntlSettingsFrom(const IntlKeyReader& reader);
// The settings from WIN.INI.
IntlSettings LoadIntlSettings();

// The date of `t` in the user's order, fields without leading zeros and the
// year modulo 100: 3/5/92, 5/3/92 or 92/3/5 for 5 March 1992.
std::string FormatDateStamp(TimeValue t, const IntlSettings& intl);
std::string FormatDateStamp(const IntlSettings& intl); // today

// The time of `t`: "14:05" on the 24-hour clock, "2:05 PM" on the 12-hour one.
std::string FormatTimeStamp(TimeValue t, const IntlSettings& intl);
std::string FormatTimeStamp(const IntlSettings& intl); // now

} // namespace qln
