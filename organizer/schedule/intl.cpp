/*
 * Turns the user's regional settings into short date and time stamps. A reader callback delivers
 * the raw strings, which are checked one by one over built-in defaults, so the parsing does not
 * depend on where the keys come from; LoadIntlSettings plugs in WIN.INI. The formatters take the
 * finished settings and a time, and their shorter forms use the current time.
 */
#include "organizer/schedule/intl.h"

#include "organizer/base/profile_access.h"

#include <cstdlib>

namespace qln {
namespace {

constexpr std::size_t kSuffixMax = 4;

// An integer as the profile functions read one: leading digits, else the default.
int ProfileInt(const std::optional<std::string>& value, int fallback) {
    // "12x" gives 12, "-1" gives -1, and "x" or a lone "-" gives the fallback.
    if (!value || value->empty()) return fallback;
    std::size_t i = 0;
    bool negative = false;
    if ((*value)[0] == '-') negative = true, i = 1;
    int result = 0;
    bool any = false;
    // Stopping once the result reaches 100000 bounds it to 999999, so a long run of digits cannot
    // overflow the int.
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9' && result < 100000; ++i) {
        result = result * 10 + ((*value)[i] - '0');
        any = true;
    }
    if (!any) return fallback;
    return negative ? -result : result;
}

} // namespace

IntlSettings IntlSettingsFrom(const IntlKeyReader& reader) {
    IntlSettings intl;
    // Calling an empty std::function would throw, so without a reader the defaults are returned.
    if (!reader) return intl;
    int order = ProfileInt(reader("iDate"), intl.iDate);
    if (order >= 0 && order <= 2) intl.iDate = order;
    // Any number other than 1 selects the 12-hour clock.
    intl.iTime = ProfileInt(reader("iTime"), intl.iTime) == 1 ? 1 : 0;
    if (auto s = reader("sDate"); s && !s->empty()) intl.sDate = (*s)[0];
    if (auto s = reader("sTime"); s && !s->empty()) intl.sTime = (*s)[0];
    // Unlike the separators, a suffix that is present but empty is accepted and replaces the
    // default.
    if (auto s = reader("s1159")) intl.suffix[0] = s->substr(0, kSuffixMax);
    if (auto s = reader("s2359")) intl.suffix[1] = s->substr(0, kSuffixMax);
    return intl;
}

IntlSettings LoadIntlSettings() {
    IntlSettings defaults;
    return IntlSettingsFrom([&](std::string_view key) -> std::optional<std::string> {
        // An absent key reads as its default; the defaults parse to themselves.
        std::string fallback;
        if (key == "iDate")
            fallback = std::to_string(defaults.iDate);
        else if (key == "iTime")
            fallback = std::to_string(defaults.iTime);
        else if (key == "sDate")
            fallback = std::string(1, defaults.sDate);
        else if (key == "sTime")
            fallback = std::string(1, defaults.sTime);
        else if (key == "s1159")
            fallback = defaults.suffix[0];
        else if (key == "s2359")
            fallback = defaults.suffix[1];
        return profile::ReadWinIni("intl", key, fallback, 6);
    });
}

std::string FormatDateStamp(TimeValue t, const IntlSettings& intl) {
    std::tm tm = LocalTimeOf(t);
    std::string mon = std::to_string(tm.tm_mon + 1);
    std::string day = std::to_string(tm.tm_mday);
    // tm_year counts from 1900, so 2005 is 105 and prints as "5", without a leading zero.
    std::string year = std::to_string(tm.tm_year % 100);
    const std::string* order[3];
    switch (intl.iDate) {
    case 1:
        order[0] = &day, order[1] = &mon, order[2] = &year;
        break;
    case 2:
        order[0] = &year, order[1] = &mon, order[2] = &day;
        break;
    default:
        order[0] = &mon, order[1] = &day, order[2] = &year;
        break;
    }
    return *order[0] + intl.sDate + *order[1] + intl.sDate + *order[2];
}

std::string FormatDateStamp(const IntlSettings& intl) {
    return FormatDateStamp(plat::Now(), intl);
}

std::string FormatTimeStamp(TimeValue t, const IntlSettings& intl) {
    std::tm tm = LocalTimeOf(t);
    std::string minutes = (tm.tm_min < 10 ? "0" : "") + std::to_string(tm.tm_min);
    if (intl.iTime == 1) return std::to_string(tm.tm_hour) + intl.sTime + minutes;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    // Dividing the hour by 12 gives 0 up to 11 and 1 from 12 on, the index of the suffix.
    return std::to_string(hour) + intl.sTime + minutes + ' ' + intl.suffix[tm.tm_hour / 12];
}

std::string FormatTimeStamp(const IntlSettings& intl) {
    return FormatTimeStamp(plat::Now(), intl);
}

} // namespace qln
