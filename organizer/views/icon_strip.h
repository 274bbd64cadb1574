#pragma once
// The icon strip's rules apart from its window: the clock's text, where the
// buttons and the "tools" band lie, what a press at a height hits, and when
// the day change at midnight is due.

#include "platform/kernel/clock.h"

#include <array>
#include <cstdint>
#include <string>

namespace qln {

struct IconButton {
    unsigned command;
    int bitmap;        // normal
    int currentBitmap; // while its view is current, and pressed
};

inline constexpr int kIconButtonCount = 6;
inline constexpr int kIconButtonPitch = 37;
inline constexpr int kToolsGap = 15;  // buttons 4 and 5 sit this much lower
inline constexpr int kToolsBand = 17; // the "tools" band's height
// Cardfile, calendar, task and report views; Run and Dial.
inline constexpr std::array<IconButton, kIconButtonCount> kIconButtons = {{
    {141, 52, 53},
    {400, 3, 4},
    {145, 17, 18},
    {200, 19, 20},
    {97, 33, 34},
    {181, 35, 36},
}};

// The clock box ends at 5L/3 (L the line height); the buttons follow.
int ClockBottom(int lineHeight);
int IconButtonTop(int button, int lineHeight);
// The band just above button 4.
int ToolsBandTop(int lineHeight);

// "12:30" at half past noon, "0:30" at half past midnight, "1:05" at 13:05.
std::string ClockText(int hour, int minute);

enum class StripPress { Beep, Nothing, Button };
struct StripHit {
    StripPress press = StripPress::Nothing;
    int button = -1;
};
// A press at height y: the clock and the band beep, below the last button
// nothing happens, anywhere else button (y - (5L/3 + 1)) / 37, or with the
// band's gap taken off when that passes 4.
StripHit StripHitAt(int y, int lineHeight);

// Once per date: at the first tick in hour 0 of a date other than the last
// change's, or at the first tick on a date later than it (a clock that skips
// midnight, a machine that slept through it). Made with the start-up time,
// which counts as a change.
class DayChangeClock {
public:
    explicit DayChangeClock(plat::TimeValue start);
    bool Tick(plat::TimeValue now);

private:
    std::int64_t lastDay_;
};

} // namespace qln
