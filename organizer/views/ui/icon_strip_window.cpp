/*
 * Runs the strip with the clock and the buttons. Its state is a single static object, so the code
 * serves one strip window at a time; Create starts the clock timer and the day clock, and Destroy
 * ends them. A press marks its button, repaints at once and posts the button's command to the
 * parent, and a short second timer takes the mark off again. The minute timer redraws the clock
 * and asks the day clock whether the date has changed, in which case the hook is called.
 */
#include "organizer/views/ui/icon_strip_window.h"

#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/ui/display_resources.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/icon_strip.h"
#include "platform/gdi/bitmap_resources.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <map>
#include <memory>
#include <optional>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr unsigned kClockTimer = 2;
constexpr unsigned kClockPeriod = 60000;
constexpr unsigned kFlashTimer = 3;
constexpr unsigned kFlashPeriod = 150;

struct IconStripState {
    std::unique_ptr<plat::DC> memory; // the bitmaps are drawn from it
    std::map<int, plat::Bitmap> bitmaps;
    // Holds a value only between Create and Destroy.
    std::optional<DayChangeClock> dayClock;
    // An index into kIconButtons, or -1 when none is flashing.
    int pressed = -1; // the button flashing after a press
    std::function<void()> dayChange;
};

IconStripState& Strip() {
    static IconStripState state;
    return state;
}

int LineHeight() {
    return std::max(Display().metrics.lineHeight, 1);
}

plat::Font StripFont(plat::DC& dc, int weight) {
    plat::LogFont f;
    f.face = "Helv";
    f.height = std::max(dc.GetDeviceCaps(plat::DeviceCap::LogPixelsY) * 13 / 96, 1);
    f.weight = weight;
    return plat::Font::Create(f);
}

// Bitmaps are cached by id, and a failed load stays cached as empty. The memory context is made on
// first use and kept for later draws, so the bitmap drawn last stays selected in it until the next
// draw or until the window goes.
void DrawBitmap(plat::DC& dc, int id, int x, int y) {
    IconStripState& s = Strip();
    auto it = s.bitmaps.find(id);
    if (it == s.bitmaps.end()) it = s.bitmaps.emplace(id, plat::LoadBitmap(id)).first;
    if (!it->second) return;
    if (!s.memory) s.memory = plat::DC::CreateCompatible(&dc);
    if (!s.memory) return;
    s.memory->SelectObject(it->second);
    dc.BitBlt(x, y, it->second.Width(), it->second.Height(), *s.memory, 0, 0,
              plat::RasterOp::SrcCopy);
}

plat::Rect ClockRect(HWnd w) {
    return {1, 1, plat::GetClientRect(w).right, ClockBottom(LineHeight())};
}

void PaintClock(plat::DC& dc, HWnd w) {
    const plat::Rect box = ClockRect(w);
    plat::Brush oldBrush = dc.SelectObject(plat::Brush::Solid({0, 0, 0}));
    plat::Pen oldPen = dc.SelectObject(plat::Pen::Create(plat::PenStyle::Solid, 1, {0, 0, 0}));
    dc.RoundRect(box, 3, 3);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    const std::tm now = LocalTimeOf(plat::Now());
    const std::string text = ClockText(now.tm_hour, now.tm_min);
    plat::Font old = dc.SelectObject(StripFont(dc, 400));
    dc.SetBkMode(plat::BkMode::Transparent);
    const int x = (box.left + box.right - dc.GetTextExtent(text).cx) / 2, y = box.top + 5;
    const bool colour = Display().colour;
    dc.SetTextColor(colour ? plat::Rgb{255, 0, 0} : plat::Rgb{255, 255, 255});
    // Draws the text 24 times, at each offset of up to two pixels except the centre, to form a
    // border; the real text must follow or it would be covered. In colour that gives green on red.
    // Without colour both are white, so the digits just look thicker.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (dx || dy) dc.TextOut(x + dx, y + dy, text);
    dc.SetTextColor(colour ? plat::Rgb{0, 255, 0} : plat::Rgb{255, 255, 255});
    dc.TextOut(x, y, text);
    dc.SelectObject(old);
}

void PaintButtons(plat::DC& dc, HWnd w) {
    const int view = Shell().CurrentView;
    const int line = LineHeight();
    for (int b = 0; b < kIconButtonCount; ++b) {
        const IconButton& button = kIconButtons[static_cast<std::size_t>(b)];
        // The second picture marks the flashing button or the current view. Only the first four
        // buttons are compared, their commands being the same numbers as the views.
        const bool second =
            b == Strip().pressed || (b < 4 && button.command == static_cast<unsigned>(view));
        DrawBitmap(dc, second ? button.currentBitmap : button.bitmap, 0, IconButtonTop(b, line));
    }
    const DisplayResources& d = Display();
    const bool viewBand = view == ViewCalendar || view == ViewTask;
    const plat::Rect band{0, ToolsBandTop(line), plat::GetClientRect(w).right,
                          ToolsBandTop(line) + kToolsBand};
    // The band takes the fill of the calendar or task view when one is shown and the main
    // background otherwise; the text is white on the first two and black on the last.
    plat::FillWithBrush(&dc, band,
                        view == ViewCalendar ? d.calendarFill
                        : view == ViewTask   ? d.taskFill
                                             : d.mainBackground);
    plat::Font old = dc.SelectObject(StripFont(dc, 700));
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetTextColor(viewBand ? plat::Rgb{255, 255, 255} : plat::Rgb{0, 0, 0});
    plat::Rect r = band;
    dc.DrawText(plat::LoadString(kIdsTools), r,
                plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                    plat::DrawTextFormat::SingleLine);
    dc.SelectObject(old);
}

// Only the height of the press counts, as the buttons are stacked. Pressing the button of the view
// already shown does nothing.
void Press(HWnd w, int y) {
    const StripHit hit = StripHitAt(y, LineHeight());
    if (hit.press == StripPress::Beep) {
        plat::Beep();
        return;
    }
    if (hit.press != StripPress::Button) return;
    const unsigned command = kIconButtons[static_cast<std::size_t>(hit.button)].command;
    if (command == static_cast<unsigned>(Shell().CurrentView)) return;
    Strip().pressed = hit.button;
    plat::InvalidateRect(w, nullptr, true);
    // Paints the pressed look now. Left to an ordinary paint message, it might appear only after
    // the posted command had been handled.
    plat::UpdateWindow(w);
    plat::SetTimer(w, kFlashTimer, kFlashPeriod);
    if (HWnd main = plat::GetParent(w)) plat::PostMessage(main, Msg::Command, command);
}

void Tick(HWnd w) {
    IconStripState& s = Strip();
    // A hidden strip skips the redraw but still checks for the day change below.
    if (plat::IsWindowVisible(w)) {
        const plat::Rect clock = ClockRect(w);
        plat::InvalidateRect(w, &clock, true);
    }
    // The day clock is asked before the hook is looked at, so it keeps up with the date even when
    // no hook is set.
    if (s.dayClock && s.dayClock->Tick(plat::Now()) && s.dayChange) s.dayChange();
}

} // namespace

// The hook is kept apart from the window's life: it can be set before the strip exists and
// survives its end, so whatever it captures must live until it is replaced.
void SetDayChangeHook(std::function<void()> dayChange) {
    Strip().dayChange = std::move(dayChange);
}

// The strip shows the main window's background, its pattern aligned with the
// main window's.
LResult ICONWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    IconStripState& s = Strip();
    switch (msg) {
    case Msg::Create:
        s.memory.reset();
        s.pressed = -1;
        // Starts from the present time, so a change counts from the day the window was made.
        s.dayClock.emplace(plat::Now());
        plat::SetTimer(w, kClockTimer, kClockPeriod);
        return 0;
    case Msg::EraseBackground: {
        if (!wp) return 0;
        auto dc = reinterpret_cast<plat::HDC>(wp);
        HWnd parent = plat::GetParent(w);
        const plat::Point at =
            parent ? plat::ScreenToClient(parent, plat::ClientToScreen(w, {0, 0})) : plat::Point{};
        // The pattern's origin is moved back by the strip's place in the parent: a strip at 750, 0
        // gets the origin -750, 0, and the pattern runs on without a seam.
        dc->SetBrushOrg({-at.x, -at.y});
        plat::FillWithBrush(dc, plat::GetClientRect(w), Display().mainBackground);
        return 1;
    }
    case Msg::Paint: {
        plat::PaintStruct ps;
        plat::HDC dc = plat::BeginPaint(w, ps);
        if (dc) {
            PaintClock(*dc, w);
            PaintButtons(*dc, w);
        }
        plat::EndPaint(w, ps);
        return 0;
    }
    case Msg::LButtonDown:
        // The high word of the parameter is the vertical position.
        Press(w, plat::HighSigned(static_cast<std::uintmax_t>(lp)));
        return 0;
    case Msg::Timer:
        if (wp == kClockTimer) {
            Tick(w);
        } else if (wp == kFlashTimer) {
            // Timers repeat, so this one is stopped at its first tick to make the flash happen
            // once.
            plat::KillTimer(w, kFlashTimer);
            s.pressed = -1;
            plat::InvalidateRect(w, nullptr, true);
        }
        return 0;
    case Msg::Destroy:
        // The bitmaps and the hook stay for a later window; the timers, the memory context and the
        // day clock go.
        plat::KillTimer(w, kClockTimer);
        plat::KillTimer(w, kFlashTimer);
        s.memory.reset();
        s.dayClock.reset();
        return 0;
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

} // namespace qln
