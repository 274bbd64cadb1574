/*
 * Holds the icon strip's layout, hit test and clock text, all derived from the line height or the
 * time passed in, and a small state machine that reports each day change once.
 */
#include "organizer/views/icon_strip.h"

#include "organizer/schedule/dates.h"

namespace qln {
namespace {

std::int64_t DayOf(const std::tm& tm) {
    return DayNumberOf(tm.tm_year, tm.tm_mon, tm.tm_mday);
}

} // namespace

int ClockBottom(int lineHeight) {
    return 5 * lineHeight / 3;
}

int IconButtonTop(int button, int lineHeight) {
    return ClockBottom(lineHeight) + 1 + kIconButtonPitch * button + (button >= 4 ? kToolsGap : 0);
}

int ToolsBandTop(int lineHeight) {
    return IconButtonTop(4, lineHeight) - kToolsBand;
}

std::string ClockText(int hour, int minute) {
    const int shown = hour >= 1 && hour <= 12 ? hour : hour % 12;
    return std::to_string(shown) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

StripHit StripHitAt(int y, int lineHeight) {
    const int base = ClockBottom(lineHeight) + 1;
    if (y < base) return {StripPress::Beep, -1};
    // Tested before the division because the band overlaps button 3's pitch: at line height 16
    // that button spans 138 to 174, but the band starts at 173.
    if (y >= ToolsBandTop(lineHeight) && y < IconButtonTop(4, lineHeight))
        return {StripPress::Beep, -1};
    int b = (y - base) / kIconButtonPitch;
    if (b > 4) b = (y - base - kToolsGap) / kIconButtonPitch;
    if (b >= kIconButtonCount) return {StripPress::Nothing, -1};
    return {StripPress::Button, b};
}

DayChangeClock::DayChangeClock(plat::TimeValue start) : lastDay_(DayOf(LocalTimeOf(start))) {}

bool DayChangeClock::Tick(plat::TimeValue now) {
    const std::tm tm = LocalTimeOf(now);
    const std::int64_t day = DayOf(tm);
    // In hour 0 a different date counts even if earlier; at other hours a clock set back is
    // ignored.
    if (day == lastDay_ || (tm.tm_hour != 0 && day < lastDay_)) return false;
    lastDay_ = day;
    return true;
}

} // namespace qln
