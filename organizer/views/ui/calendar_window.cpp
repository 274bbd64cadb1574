/*
 * Draws one calendar day and lets the user edit it: calls on the left under the day page, events
 * on the right, with a single edit control, the RowEditor, laid over the current row of either
 * list. CALENDARWNDPROC takes the window's messages and ROWEDITORPROC the edit control's; both
 * work on the one state in Cal() and the day rows in Days(). Typed text stays in the edit control
 * until Commit stores it, so it must be committed before LoadEditor overwrites it. Likewise
 * SaveDays must run before ShowDay replaces the rows. Placing a newly shown day waits, through
 * dayChanged, until Size has supplied a height.
 */
#include "organizer/views/ui/calendar_window.h"

#include "organizer/base/commands.h"
#include "organizer/base/data_directory.h"
#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/card_stack.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/intl.h"
#include "organizer/schedule/predefined.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/calendar_buffer.h"
#include "organizer/views/calendar_page.h"
#include "organizer/views/calendar_slots.h"
#include "organizer/views/call_rows.h"
#include "organizer/views/predefined_text.h"
#include "organizer/views/special_days.h"
#include "organizer/views/ui/alarm_box.h"
#include "organizer/views/ui/calendar_entries.h"
#include "organizer/views/ui/day_page.h"
#include "organizer/views/ui/item_popup.h"
#include "platform/gdi/bitmap_resources.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"

#include <algorithm>
#include <map>
#include <string>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

// Control ids of the child windows. Of these, the window procedure compares only kIdPredefined, in
// Msg::Command; the scroll bars are told apart by their handles.
constexpr int kIdRowEditor = 130;
constexpr int kIdYearBar = 459;
constexpr int kIdMonthBar = 460;
constexpr int kIdCallBar = 1100;
constexpr int kIdEventBar = 1200;
constexpr int kIdPredefined = 463;
constexpr unsigned kAlarmTimer = 1;
// In milliseconds, so the alarms are looked at once a minute.
constexpr unsigned kAlarmPeriod = 60000;
// Step of Page Up and Page Down in the event list. Paging with the event scroll bar goes by the
// number of visible slots instead.
constexpr int kEventPageSlots = 6;

constexpr plat::Rgb kBlack{0, 0, 0};
constexpr plat::Rgb kWhite{255, 255, 255};
constexpr plat::Rgb kLightGrey{192, 192, 192};
constexpr plat::Rgb kBlue{0, 0, 255};
constexpr plat::Rgb kBanner{0, 0, 128};
// These two colours serve twice: for the first and the following slots of a stored event, and in
// the time column for the slots a drag covers.
constexpr plat::Rgb kStartColour{127, 255, 255};
constexpr plat::Rgb kInsideColour{255, 255, 192};

// Everything the window keeps between messages. The default values describe a window not yet
// created, and Msg::Destroy assigns them again, so a null handle is the usual test for a window
// that isn't there.
struct CalendarWindow {
    HWnd window = nullptr;
    HWnd editor = nullptr, yearBar = nullptr, monthBar = nullptr, callBar = nullptr,
         eventBar = nullptr, predefined = nullptr;
    // The edit control's own procedure, kept when ROWEDITORPROC replaced it. ROWEDITORPROC passes
    // on to it whatever it does not swallow.
    plat::WndProc editorProc = nullptr;
    DayPageFonts fonts;
    CalendarGeometry g;
    IntlSettings intl;
    // Index of the top row on the screen for each list. Row numbers elsewhere count from the start
    // of the list, so a row's screen position is its number less this one.
    int firstSlot = 0, firstCall = 0;
    // The list and row the RowEditor stands on. They must still name the old row while Commit and
    // LeaveRow run, since both work on the row given here.
    SlotKind side = SlotKind::Call;
    int row = 0;
    // The slot a drag began on and the one it has reached. An anchor of -1 means that no drag is
    // running.
    int dragAnchor = -1, dragTo = -1;
    // Set while the day shown has not yet had its first rows and RowEditor placed.
    // ResetForShownDay clears it once the window has a height.
    bool dayChanged = true;
    bool minimized = false;
    bool committing = false;
    SlotKind popupSide = SlotKind::Event; // the row the popup menu was opened on
    int popupRow = -1;
    CalendarBuffer buffer;
    // Icons by resource id, filled by Icon on first use and kept for later paints.
    std::map<int, plat::Bitmap> bitmaps;
};

// Built on the first call and alive until the program ends, so it can be asked before the window
// exists and after it is destroyed.
CalendarWindow& Cal() {
    static CalendarWindow state;
    return state;
}

ScheduleDays& Days() {
    return Schedule().days;
}

bool Showing() {
    return Cal().window && Shell().CurrentView == ViewCalendar;
}

std::string DateText() {
    return FormatDateStamp(Days().currentDay, Cal().intl);
}

// Any state but kDayNoFile counts as editable, including the quiet state used while the window is
// being created.
bool SideEditable(SlotKind side) {
    return (side == SlotKind::Event ? Days().calendar.state : Days().calls.state) != kDayNoFile;
}

int FirstOf(SlotKind side) {
    return side == SlotKind::Event ? Cal().firstSlot : Cal().firstCall;
}
int VisibleOf(SlotKind side) {
    return side == SlotKind::Event ? Cal().g.VisibleSlots() : Cal().g.VisibleCalls();
}
int RowsOf(SlotKind side) {
    return side == SlotKind::Event ? kSlotCount : kCallRows;
}
int TopOf(SlotKind side) {
    return side == SlotKind::Event ? Cal().g.EventTop() : Cal().g.CallTop();
}

// ---- the RowEditor ---------------------------------------------------------

std::string RowTitle(SlotKind side, int row) {
    // The limit is the same one the edit control gets in CreateChildren, so a title loaded from a
    // row can be edited at its full length.
    if (side == SlotKind::Event)
        return EntryTitle(Days().calendar.day.text, static_cast<std::size_t>(row), kRowTitleMax);
    return EntryTitle(Days().calls.day.text, static_cast<std::size_t>(row), kRowTitleMax);
}

// The RowEditor's place, counted from the list's first visible row. With a first row of 5, row 7
// lies two pitches below the top. For a row scrolled out of view the result lies outside the list,
// and PlaceEditor hides the control.
plat::Rect EditorRect() {
    const CalendarWindow& c = Cal();
    const int y = TopOf(c.side) + (c.row - FirstOf(c.side)) * c.g.RowPitch();
    if (c.side == SlotKind::Event)
        return {c.g.EventTextLeft(), y, c.g.EventTextRight(), y + c.g.RowPitch()};
    return {c.g.CallTextLeft(), y, c.g.CallStatusLeft() - 2, y + c.g.RowPitch()};
}

void PlaceEditor() {
    CalendarWindow& c = Cal();
    if (!c.editor) return;
    const int first = FirstOf(c.side);
    // With a first row of 5 and ten visible rows, rows 5 to 14 count as visible. A minimized
    // window never shows the RowEditor, even if a scroll or a reload gets here.
    const bool visible = c.row >= first && c.row < first + VisibleOf(c.side) && !c.minimized;
    const plat::Rect r = EditorRect();
    // One pixel is left free above and below, so the control stays inside its row.
    plat::MoveWindow(c.editor, r.left, r.top + 1, r.Width(), r.Height() - 2, true);
    plat::ShowWindow(c.editor, visible ? plat::SwShow : plat::SwHide);
}

// The RowEditor's font follows its row's done mark; the text typed stays.
void FollowDoneMark() {
    CalendarWindow& c = Cal();
    if (!c.editor) return;
    const bool done =
        c.side == SlotKind::Call &&
        IsFlagSet(Days().calls.day.callheader[static_cast<std::size_t>(c.row)], CallFlag::CallDone);
    plat::SetWindowFont(c.editor, done ? c.fonts.strike : c.fonts.normal, true);
}

// Replaces whatever is in the edit control with the stored title of the current row. Clearing the
// modify flag makes the next Commit a no-op until the user types; callers that want to keep typed
// text must have committed it before.
void LoadEditor() {
    CalendarWindow& c = Cal();
    if (!c.editor) return;
    FollowDoneMark();
    plat::SetWindowText(c.editor, RowTitle(c.side, c.row));
    plat::SendMessage(c.editor, Msg::EditSetModify, 0);
    PlaceEditor();
}

// Asks for a repaint of the whole window without erasing the background. The rows fill their own
// cells when painted, so skipping the erase avoids flicker.
void InvalidateLists() {
    if (Cal().window) plat::InvalidateRect(Cal().window, nullptr, false);
}

// Puts the RowEditor's text into its row: false when it could not be stored
// (it does not fit, or the list cannot be edited), the text staying typed.
bool Commit() {
    CalendarWindow& c = Cal();
    if (!c.editor || plat::SendMessage(c.editor, Msg::EditGetModify) == 0) return true;
    // A message box below takes the focus, which would commit again.
    if (c.committing) return false;
    // Sets the flag for the rest of Commit and clears it on every return below, so no exit can
    // leave committing stuck and block later commits.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(c.committing);
    // In a list without a file the typed text is given up: the row's title goes back and the
    // modify flag is cleared before the message is shown, so the next Commit finds nothing to do.
    if (!SideEditable(c.side)) {
        plat::SetWindowText(c.editor, RowTitle(c.side, c.row));
        plat::SendMessage(c.editor, Msg::EditSetModify, 0);
        ShowMessage(kIdsCannotEdit, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    const std::string title = plat::GetWindowText(c.editor);
    const int stored = c.side == SlotKind::Event
                           ? CommitEventTitle(Days().calendar.day, c.row, title)
                           : CommitCallTitle(Days().calls.day, c.row, title);
    // The modify flag stays set here, so the typed text remains pending and the next Commit tries
    // it again. Callers that get false stay on the row and let the user shorten it.
    if (stored < 0) {
        ShowMessage(kIdsNotEnoughSpaceFor, DateText(), plat::MbOk | plat::MbIconStop);
        return false;
    }
    plat::SendMessage(c.editor, Msg::EditSetModify, 0);
    InvalidateLists();
    return true;
}

void UpdateScrollBars() {
    CalendarWindow& c = Cal();
    if (c.callBar) plat::SetScrollPos(c.callBar, plat::SbCtl, c.firstCall);
    if (c.eventBar) plat::SetScrollPos(c.eventBar, plat::SbCtl, c.firstSlot);
}

// Moves a list to a new first row without touching the RowEditor's row or text. The RowEditor is
// placed again because its screen position depends on the first row, and it is hidden if its row
// has left the view.
void SetFirst(SlotKind side, int first) {
    first = ClampFirstVisible(first, VisibleOf(side), RowsOf(side));
    (side == SlotKind::Event ? Cal().firstSlot : Cal().firstCall) = first;
    UpdateScrollBars();
    PlaceEditor();
    InvalidateLists();
}

// A scroll of a list: the RowEditor keeps its place on the screen, so on that
// list its row moves with the scroll (its text was committed before).
// The RowEditor leaves its row: a call row left without a title keeps nothing.
void LeaveRow() {
    // Event rows are left as they are. For calls this must run after the commit and before side or
    // row changes; run earlier, it would judge the row by its old title.
    const CalendarWindow& c = Cal();
    if (c.side != SlotKind::Call || !SideEditable(SlotKind::Call)) return;
    if (EmptyLeftCallRow(Days().calls.day, c.row)) InvalidateLists();
}

void ScrollList(SlotKind side, int first) {
    CalendarWindow& c = Cal();
    const int before = FirstOf(side);
    SetFirst(side, first);
    if (c.side != side) return;
    // The row moves by what the list really scrolled, after clamping. Row 7 with the first row
    // going from 5 to 6 becomes row 8, which is at the same height on the screen.
    const int row = std::clamp(c.row + FirstOf(side) - before, 0, RowsOf(side) - 1);
    if (row != c.row) LeaveRow();
    c.row = row;
    LoadEditor();
}

// Puts the RowEditor on a row, scrolls just far enough to show it and loads its title. It does not
// commit, so the callers do that first.
void MoveEditorTo(SlotKind side, int row) {
    CalendarWindow& c = Cal();
    row = std::clamp(row, 0, RowsOf(side) - 1);
    if (side != c.side || row != c.row) LeaveRow();
    // Set before the scrolling below, because SetFirst places the RowEditor by these two fields.
    c.side = side;
    c.row = row;
    const int first = FirstOf(side);
    if (c.row < first) SetFirst(side, c.row);
    // The row becomes the last visible one. With ten visible rows from 5 on, moving to row 15
    // makes 15 - 10 + 1 = 6 the first row, so rows 6 to 15 show.
    if (c.row >= first + VisibleOf(side)) SetFirst(side, c.row - VisibleOf(side) + 1);
    LoadEditor();
}

// Leaving a row by the keyboard: its text stored, or 790 where the list
// cannot be edited; false when the text could not be stored.
bool CommitForMove() {
    if (!SideEditable(Cal().side)) {
        ShowMessage(kIdsCannotEdit, {}, plat::MbOk | plat::MbIconStop);
        // True although nothing was stored, so the keyboard can still walk through a list that
        // cannot be edited.
        return true;
    }
    return Commit();
}

// Commit, then move; nothing moves when the text could not be stored.
void StepRow(int delta) {
    CalendarWindow& c = Cal();
    const int target = c.row + delta;
    // Tested before the commit: at either end of the list the key only beeps, and the typed text
    // stays in the edit control as it was.
    if (target < 0 || target >= RowsOf(c.side)) {
        plat::Beep();
        return;
    }
    if (!CommitForMove()) return;
    MoveEditorTo(c.side, target);
}

void ScrollBy(SlotKind side, int delta) {
    const int before = FirstOf(side);
    // Clamped first to see whether the list would move at all. If not, there is a beep and no
    // commit; if so, the text must be stored before ScrollList loads another row.
    const int after = ClampFirstVisible(before + delta, VisibleOf(side), RowsOf(side));
    if (after == before) {
        plat::Beep();
        return;
    }
    if (!Commit()) return;
    ScrollList(side, after);
}

// ---- the day ----------------------------------------------------------------

// A day just shown: the RowEditor on call row 0, the events from the slot of
// now when the day is today (else from slot 0). Until the window has its size
// this waits for its first paint.
void ResetForShownDay() {
    CalendarWindow& c = Cal();
    c.dayChanged = true;
    if (c.window) plat::InvalidateRect(c.window, nullptr, true);
    // Without a height there are no visible rows to reckon with. dayChanged stays set, and Size or
    // Paint calls this again.
    if (c.g.height <= 0) return;
    c.dayChanged = false;
    const plat::TimeValue now = plat::Now();
    c.firstSlot =
        FirstSlotOnShow(IsSameDay(Days().currentDay, now), SlotOfTime(now), c.g.VisibleSlots());
    c.firstCall = 0;
    UpdateScrollBars();
    c.side = SlotKind::Call;
    c.row = 0;
    LoadEditor();
}

void SaveDays() {
    SaveCalendarDay(Days());
    SaveCallDay(Days());
}

// Replaces the rows in memory without saving them. Callers that want to keep the day held must
// call SaveDays first.
void ShowDay(plat::TimeValue day) {
    Days().currentDay = day;
    LoadCalendarDay(Days(), day);
    LoadCallDay(Days(), day);
    ResetForShownDay();
}

// The order matters: the typed title goes into the old day's row, an untitled call row is emptied,
// the old day is saved, and only then are its rows overwritten by the new day.
void ChangeDay(plat::TimeValue day) {
    Commit();
    LeaveRow();
    SaveDays();
    ShowDay(day);
}

void StepDay(int months) {
    // No result means that there is no such day to go to, and the day shown stays.
    auto stepped = StepMonths(Days().currentDay, months);
    if (!stepped) return;
    ChangeDay(*stepped);
}

// ---- drawing ----------------------------------------------------------------

void Fill(plat::DC& dc, const plat::Rect& r, plat::Rgb colour) {
    dc.FillRect(r, plat::Brush::Solid(colour));
}

// A row icon (bitmaps 70, 71, 97, 98, 81, 82), centred in its column.
void Icon(plat::DC& dc, int id, int x, int y, int size) {
    auto& loaded = Cal().bitmaps;
    auto it = loaded.find(id);
    // A bitmap that fails to load is kept too, as an empty one, so it is not looked for again at
    // each paint.
    if (it == loaded.end()) it = loaded.emplace(id, plat::LoadBitmap(id)).first;
    const plat::Bitmap& bitmap = it->second;
    if (!bitmap) return;
    auto memory = plat::DC::CreateCompatible(&dc);
    if (!memory) return;
    memory->SelectObject(bitmap);
    // The cell is size wide and size + 4 high. A 16 by 16 bitmap in a cell of size 20 is drawn 2
    // pixels from the left and 4 from the top; a larger one is cut off at its right and bottom.
    const int w = std::min(bitmap.Width(), size), h = std::min(bitmap.Height(), size + 4);
    dc.BitBlt(x + (size - w) / 2, y + (size + 4 - h) / 2, w, h, *memory, 0, 0,
              plat::RasterOp::SrcCopy);
}

void PaintEvents(plat::DC& dc) {
    CalendarWindow& c = Cal();
    const CalendarGeometry& g = c.g;
    const CalendarDay& day = Days().calendar.day;
    const int nowSlot = SlotOfTime(plat::Now());
    const int pitch = g.RowPitch();
    // The end of the drag highlight. An anchor at slot 4 dragged to slot 7 colours 4 as the start
    // and 5 to 7 as inside; dragged upwards to slot 2, it colours only slot 4.
    const int highlightEnd = c.dragAnchor >= 0 ? c.dragTo : -1;
    for (int i = 0; i < g.VisibleSlots(); ++i) {
        const int slot = c.firstSlot + i;
        if (slot >= kSlotCount) break;
        const int y = g.EventTop() + i * pitch;
        const std::uint8_t f = SlotFlags(day, slot);
        // Time column, highlighted while dragging.
        plat::Rgb timeBack = kLightGrey;
        if (c.dragAnchor >= 0 && slot == c.dragAnchor)
            timeBack = kStartColour;
        else if (c.dragAnchor >= 0 && slot > c.dragAnchor && slot <= highlightEnd)
            timeBack = kInsideColour;
        // The fills stop one pixel short of the pitch, which leaves a line of background between
        // the rows.
        Fill(dc, {g.TimeLeft(), y, g.IconLeft(), y + pitch - 1}, timeBack);
        dc.SetTextColor(slot == nowSlot ? kBlue : kBlack);
        dc.TextOut(g.TimeLeft() + 2, y + 2, TimeColumnText(slot));
        // Icons.
        Fill(dc, {g.IconLeft(), y, g.EventTextLeft(), y + pitch - 1}, kWhite);
        if (IsFlagSet(f, SlotFlag::HasAlarm)) Icon(dc, 70, g.IconLeft(), y, kIconColumnWidth);
        if (IsFlagSet(f, SlotFlag::HasNote))
            Icon(dc, 71, g.IconLeft() + kIconColumnWidth, y, kIconColumnWidth);
        const int third = g.IconLeft() + 2 * kIconColumnWidth;
        // The third icon column holds one mark, and the unconfirmed mark takes it from the
        // recurring one when a slot has both.
        if (IsFlagSet(f, SlotFlag::Unconfirmed))
            Icon(dc, 97, third, y, kIconColumnWidth);
        else if (IsFlagSet(f, SlotFlag::Recurring))
            Icon(dc, 98, third, y, kIconColumnWidth);
        // Text.
        plat::Rgb back = kWhite;
        // The start is tested first, so the first slot of an event keeps its own colour whatever
        // InsideEvent says of it.
        if (IsFlagSet(f, SlotFlag::EventStart))
            back = kStartColour;
        else if (InsideEvent(day, slot))
            back = kInsideColour;
        Fill(dc, {g.EventTextLeft(), y, g.EventTextRight(), y + pitch - 1}, back);
        dc.SetTextColor(kBlack);
        dc.TextOut(g.EventTextLeft() + 2, y + 2,
                   EntryTitle(day.text, static_cast<std::size_t>(slot), kRowTitleMax));
    }
}

// The status column: the urgent mark, the status word centred, the note mark.
void PaintCallStatus(plat::DC& dc, std::uint8_t f, int y) {
    const CalendarGeometry& g = Cal().g;
    const int left = g.CallStatusLeft(), right = g.CallScrollLeft();
    if (IsFlagSet(f, CallFlag::CallUrgent)) Icon(dc, 81, left, y, kIconColumnWidth);
    if (IsFlagSet(f, CallFlag::HasNote))
        Icon(dc, 71, right - kIconColumnWidth, y, kIconColumnWidth);
    const int id = CallStatusStringId(f);
    if (id == 0) return;
    std::string word = plat::LoadString(id);
    // Only the first four characters of this string are shown in the column.
    if (id == kIdsCalls) word = word.substr(0, 4);
    dc.SetTextColor(kBlack);
    // In a column from 200 to 280, a word 40 pixels wide starts at 200 + (80 - 40) / 2 = 220.
    dc.TextOut(left + (right - left - dc.GetTextExtent(word).cx) / 2, y + 2, word);
}

void PaintCalls(plat::DC& dc) {
    CalendarWindow& c = Cal();
    const CalendarGeometry& g = c.g;
    const CallDay& calls = Days().calls.day;
    const int pitch = g.RowPitch();
    // The banner above the list: white on the banner colour.
    const plat::Rect banner{g.CallLeft(), g.CallTop() - pitch,
                            g.CallScrollLeft() + kListScrollWidth, g.CallTop() - 1};
    Fill(dc, banner, kBanner);
    dc.SetTextColor(kWhite);
    plat::Rect bannerText = banner;
    dc.DrawText(plat::LoadString(kIdsCallsForToday), bannerText,
                plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                    plat::DrawTextFormat::SingleLine);
    for (int i = 0; i < g.VisibleCalls(); ++i) {
        const int row = c.firstCall + i;
        if (row >= kCallRows) break;
        const int y = g.CallTop() + i * pitch;
        const std::uint8_t f = calls.callheader[static_cast<std::size_t>(row)];
        Fill(dc, {g.CallLeft(), y, g.CallScrollLeft(), y + pitch - 1}, kWhite);
        if (IsFlagSet(f, CallFlag::CallDone)) Icon(dc, 82, g.CallLeft(), y, kIconColumnWidth);
        // Struck through for a call that is done. The old font is put back after the title, so the
        // status word is drawn in the normal font.
        plat::Font old =
            dc.SelectObject(IsFlagSet(f, CallFlag::CallDone) ? c.fonts.strike : c.fonts.normal);
        dc.SetTextColor(kBlack);
        dc.TextOut(g.CallTextLeft() + 2, y + 2,
                   EntryTitle(calls.text, static_cast<std::size_t>(row), kRowTitleMax));
        dc.SelectObject(old);
        PaintCallStatus(dc, f, y);
    }
}

void PaintStatusBar(plat::DC& dc) {
    const CalendarWindow& c = Cal();
    const CalendarGeometry& g = c.g;
    PaintStatusStrip(dc, g,
                     plat::LoadString(kIdsCallItemLabel) +
                         ShownItems(c.firstCall, g.VisibleCalls(), kCallRows),
                     plat::LoadString(kIdsCalendarItemLabel) +
                         ShownItems(c.firstSlot, g.VisibleSlots(), kSlotCount),
                     Days().currentDay);
}

void Paint(HWnd w) {
    plat::PaintStruct ps;
    plat::HDC dc = plat::BeginPaint(w, ps);
    if (!dc) return;
    CalendarWindow& c = Cal();
    // While another view is current nothing is drawn, yet BeginPaint and EndPaint still run, since
    // without them Windows would keep sending paint messages.
    if (Showing()) {
        if (c.dayChanged) ResetForShownDay();
        plat::Font old = dc->SelectObject(c.fonts.normal);
        dc->SetBkMode(plat::BkMode::Transparent);
        PaintDayPage(*dc, c.g, c.fonts, Days().currentDay, c.monthBar, c.yearBar);
        PaintCalls(*dc);
        PaintEvents(*dc);
        PaintStatusBar(*dc);
        dc->SelectObject(old);
    }
    plat::EndPaint(w, ps);
}

// ---- mouse ------------------------------------------------------------------

plat::Point PointOf(LParam lp) {
    return {plat::LowSigned(static_cast<std::uintmax_t>(lp)),
            plat::HighSigned(static_cast<std::uintmax_t>(lp))};
}

int SlotAt(int y) {
    return RowAt(Cal().g, y, Cal().g.EventTop(), Cal().firstSlot, Cal().g.VisibleSlots());
}
int CallAt(int y) {
    return RowAt(Cal().g, y, Cal().g.CallTop(), Cal().firstCall, Cal().g.VisibleCalls());
}

// A click under the list's last row (slot 37, call 19).
bool PastLastRow(SlotKind side, int y) {
    const int top = TopOf(side);
    // With the list's top at 100, a pitch of 20 and first call 15, a click at y 205 gives 105 / 20
    // + 15 = 20, one past call 19. The test against top keeps points above the list out of the
    // division.
    return y >= top && (y - top) / Cal().g.RowPitch() + FirstOf(side) >= RowsOf(side);
}

// The slot under y while dragging: the pane scrolls one slot per move beyond it.
int DragSlotAt(int y) {
    const CalendarGeometry& g = Cal().g;
    if (y < g.EventTop()) {
        if (Cal().firstSlot > 0) ScrollList(SlotKind::Event, Cal().firstSlot - 1);
        return Cal().firstSlot;
    }
    const int bottom = g.EventTop() + g.VisibleSlots() * g.RowPitch();
    if (y >= bottom) {
        if (Cal().firstSlot + g.VisibleSlots() < kSlotCount)
            ScrollList(SlotKind::Event, Cal().firstSlot + 1);
        return std::min(Cal().firstSlot + g.VisibleSlots() - 1, kSlotCount - 1);
    }
    return std::min((y - g.EventTop()) / g.RowPitch() + Cal().firstSlot, kSlotCount - 1);
}

bool AskOverlap() {
    return ShowMessage(kIdsOverlappedSchedule, {}, plat::MbYesNo | plat::MbIconQuestion) ==
           plat::IdYes;
}

// The event entry dialog on a slot; the RowEditor then shows its row anew,
// which a forward may have emptied.
void EventEntry(int slot) {
    CalendarWindow& c = Cal();
    OpenEventEntry(c.window, slot);
    if (c.side == SlotKind::Event) LoadEditor();
    InvalidateLists();
}

void EventClick(plat::Point p, bool control) {
    CalendarWindow& c = Cal();
    // Checked before anything else, so a click in the event half always explains the missing file,
    // with or without Ctrl.
    if (Days().calendar.state == kDayNoFile) {
        ShowMessage(kIdsCreateCalendarFileFirst, {}, plat::MbOk | plat::MbIconStop);
        return;
    }
    // A double click is preceded by an ordinary button press, so a Ctrl click has to do nothing
    // here for Ctrl + double click to reach its delete question undisturbed.
    if (control) return;
    if (PastLastRow(SlotKind::Event, p.y)) {
        plat::Beep();
        ShowMessage(kIdsNoMeetingPast, {}, plat::MbOk | plat::MbIconWarning);
        return;
    }
    const int slot = SlotAt(p.y);
    if (slot < 0) return;
    if (p.x < c.g.IconLeft()) {
        // The time column: a drag begins, unless inside an event.
        if (InsideEvent(Days().calendar.day, slot)) return;
        // Committed before the drag starts, because scrolling during the drag reloads the
        // RowEditor without a commit of its own.
        if (!Commit()) return;
        c.dragAnchor = c.dragTo = slot;
        // With the mouse captured, moves and the release arrive even outside the window. That is
        // what lets DragSlotAt scroll beyond the pane and EndDrag finish the drag.
        plat::SetCapture(c.window);
        InvalidateLists();
        return;
    }
    if (p.x < c.g.EventTextLeft()) {
        if (!Commit()) return;
        EventEntry(slot);
        return;
    }
    if (!Commit()) return;
    MoveEditorTo(SlotKind::Event, slot);
    plat::SetFocus(c.editor);
}

void CallClick(plat::Point p, bool control) {
    CalendarWindow& c = Cal();
    if (Days().calls.state == kDayNoFile) {
        ShowMessage(kIdsCreateCallFileFirst, {}, plat::MbOk | plat::MbIconStop);
        return;
    }
    if (control) return;
    if (PastLastRow(SlotKind::Call, p.y)) {
        plat::Beep();
        ShowMessage(kIdsTwentyCallsOnly, {}, plat::MbOk | plat::MbIconWarning);
        return;
    }
    const int row = CallAt(p.y);
    if (row < 0) return;
    // The done column toggles the mark without a commit or a move. FollowDoneMark changes just the
    // RowEditor's font, so a title still being typed in that row is not lost.
    if (p.x < c.g.CallTextLeft()) {
        ToggleCallDone(Days().calls.day, row);
        if (c.side == SlotKind::Call && c.row == row) FollowDoneMark();
        InvalidateLists();
        return;
    }
    if (p.x >= c.g.CallStatusLeft()) {
        // Stored first so that the dialog works on the row with the title just typed.
        if (!Commit()) return;
        OpenCallEntry(c.window, row);
        InvalidateLists();
        return;
    }
    if (!Commit()) return;
    MoveEditorTo(SlotKind::Call, row);
    plat::SetFocus(c.editor);
}

// Goes to the day clicked in the month grid and keeps the time of day. A click beside the days
// gives 0 and is ignored, as is one on the day already shown, which saves a pointless save and
// reload.
void DayPageClick(plat::Point p) {
    const int day = MonthGridDayAt(Cal().g, Days().currentDay, p.x, p.y);
    const std::tm tm = LocalTimeOf(Days().currentDay);
    if (day == 0 || day == tm.tm_mday) return;
    ChangeDay(MakeTime(tm.tm_year, tm.tm_mon, day, tm.tm_hour, tm.tm_min, tm.tm_sec));
}

// Splits the window: right of the middle only the event list reacts, on the left the call list or
// the day page above it. Clicks on the calls banner and beneath the lists do nothing.
void LeftButton(plat::Point p, bool control) {
    const CalendarGeometry& g = Cal().g;
    if (p.x >= g.Middle()) {
        if (p.y >= g.EventTop() && p.y < g.ListBottom()) EventClick(p, control);
        return;
    }
    if (p.y >= g.CallTop() && p.y < g.ListBottom())
        CallClick(p, control);
    else if (p.y < g.CallTop() - g.RowPitch())
        DayPageClick(p);
}

void EndDrag(plat::Point p) {
    CalendarWindow& c = Cal();
    // The release of an ordinary click arrives here as well and ends at this test.
    if (c.dragAnchor < 0) return;
    const int a = c.dragAnchor;
    const int b = DragSlotAt(p.y);
    // The drag is over before ReleaseDrag can ask about an overlap. The message box lets other
    // messages through, and a mouse move among them would otherwise carry the drag on.
    c.dragAnchor = c.dragTo = -1;
    plat::ReleaseCapture();
    ReleaseDrag(Days().calendar.day, a, b, AskOverlap);
    UpdateScrollBars();
    InvalidateLists();
}

// Ctrl + double click: delete the row after the question.
void DeleteRowAsked(plat::Point p) {
    CalendarWindow& c = Cal();
    const bool events = p.x >= c.g.Middle();
    const SlotKind side = events ? SlotKind::Event : SlotKind::Call;
    const int row = events ? SlotAt(p.y) : CallAt(p.y);
    if (row < 0) return;
    if (!SideEditable(side)) {
        ShowMessage(events ? kIdsCreateCalendarFileFirst : kIdsCreateCallFileFirst, {},
                    plat::MbOk | plat::MbIconStop);
        return;
    }
    // A slot within an event is refused; the event is deleted through its starting slot.
    if (events && InsideEvent(Days().calendar.day, row)) {
        plat::Beep();
        return;
    }
    // Done before the question, so that the title it quotes includes what was just typed.
    Commit();
    if (ShowMessage(kIdsDeleteQuoted, RowTitle(side, row), plat::MbYesNo | plat::MbIconQuestion) !=
        plat::IdYes)
        return;
    if (events)
        DeleteEvent(Days().calendar.day, row);
    else
        ClearCallRow(Days().calls.day, row);
    if (c.side == side && c.row == row) LoadEditor();
    InvalidateLists();
}

// ---- the popup and the buffer ---------------------------------------------

void RunBuffer(unsigned command, SlotKind side, int row) {
    CalendarWindow& c = Cal();
    // Clearing the buffer needs nothing from the row, so it goes ahead even when the typed text
    // cannot be stored. The other commands stop there, since they would work on an outdated row.
    if (command != CmdClearBuffer && !Commit()) return;
    if (RunBufferCommand(c.buffer, Days(), command, side, row, DateText())) {
        if (c.side == side && c.row == row) LoadEditor();
        InvalidateLists();
    }
}

void Popup(plat::Point client, SlotKind side, int row) {
    CalendarWindow& c = Cal();
    if (row < 0) return;
    // A click on an event row where no menu opens is answered with a beep; on a call row it is
    // passed over silently.
    if (!PopupOpens(c.buffer, Days(), side, row)) {
        if (side == SlotKind::Event) plat::Beep();
        return;
    }
    const PopupItems items = PopupItemsFor(c.buffer, side);
    // The menu's command comes back as Msg::Command with no row in it, so the row is noted here
    // for RunBuffer. It need not be the RowEditor's row.
    c.popupSide = side;
    c.popupRow = row;
    TrackItemPopup(c.window, client, side == SlotKind::Event ? kIdsPopupCutEvent : kIdsPopupCutCall,
                   {items.cut, items.copy, items.paste, items.remove, items.clear});
}

void PopupAt(plat::Point p) {
    const bool events = p.x >= Cal().g.Middle();
    Popup(p, events ? SlotKind::Event : SlotKind::Call, events ? SlotAt(p.y) : CallAt(p.y));
}

// ---- the RowEditor's procedure -------------------------------------------

LResult ROWEDITORPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    CalendarWindow& c = Cal();
    // After the calendar window went (its state with it) the control gets the default handling.
    if (w != c.editor || !c.editorProc) return plat::DefWindowProc(w, msg, wp, lp);
    const bool control = plat::IsKeyHeld(plat::KeyControl);
    switch (msg) {
    case Msg::KeyDown:
        switch (wp) {
        case plat::KeyTab: {
            if (!CommitForMove()) return 0;
            const SlotKind other = c.side == SlotKind::Event ? SlotKind::Call : SlotKind::Event;
            // Tab lands on the first visible row of the other list, so that list does not scroll.
            MoveEditorTo(other, FirstOf(other));
            return 0;
        }
        case plat::KeyReturn:
        case plat::KeyDown:
            StepRow(1);
            return 0;
        case plat::KeyUp:
            StepRow(-1);
            return 0;
        case plat::KeyPageUp:
        case plat::KeyPageDown: {
            // Page keys scroll the list and leave the RowEditor at the same height on the screen,
            // so it changes rows along with the list.
            const int page = c.side == SlotKind::Event ? kEventPageSlots : c.g.VisibleCalls();
            ScrollBy(c.side, wp == plat::KeyPageUp ? -page : page);
            return 0;
        }
        default:
            break;
        }
        // A key-down message carries the virtual key code, which for letters is the capital,
        // whether or not Shift is held.
        if (control && wp == 'E') {
            if (!Commit()) return 0;
            if (c.side == SlotKind::Event) {
                EventEntry(c.row);
                return 0;
            }
            OpenCallEntry(c.window, c.row);
            InvalidateLists();
            return 0;
        }
        if (control && wp == 'C') {
            if (c.side == SlotKind::Call && SideEditable(SlotKind::Call)) {
                // The title is stored first, but the mark is toggled even if that fails;
                // FollowDoneMark leaves the typed text in place.
                Commit();
                ToggleCallDone(Days().calls.day, c.row);
                FollowDoneMark();
                InvalidateLists();
            }
            return 0;
        }
        break;
    case Msg::Char:
        // These keys were dealt with as Msg::KeyDown. Passed on, their characters would reach a
        // single-line edit control that has no use for them and beeps.
        if (wp == '\r' || wp == '\t' || wp == '\n') return 0;
        // Swallows the control characters that Ctrl combinations produce, and all typing in a list
        // that cannot be edited.
        if (control || !SideEditable(c.side)) return 0;
        break;
    case Msg::MouseMove:
        if (control || !SideEditable(c.side)) return 0;
        break;
    case Msg::RButtonDown: {
        // The point is relative to the edit control, while Popup expects it relative to the
        // calendar window, hence the way through screen coordinates.
        const plat::Point p = plat::ScreenToClient(c.window, plat::ClientToScreen(w, PointOf(lp)));
        Popup(p, c.side, c.row);
        return 0;
    }
    case Msg::KillFocus:
        // Text is stored whenever the focus goes elsewhere. The message then continues to the edit
        // control, which must see it to take down its caret.
        Commit();
        break;
    default:
        break;
    }
    return plat::CallWindowProc(c.editorProc, w, msg, wp, lp);
}

// ---- creation and size ----------------------------------------------------

void CreateFonts(HWnd w) {
    CalendarWindow& c = Cal();
    c.fonts = CreateWindowDayPageFonts(w, c.g);
    plat::HDC dc = plat::GetDC(w);
    if (!dc) return;
    plat::Font old = dc->SelectObject(c.fonts.normal);
    int widest = 0;
    for (int s = 0; s < kSlotCount; ++s)
        widest = std::max(widest, dc->GetTextExtent(TimeColumnText(s)).cx);
    // PaintEvents draws the time 2 pixels in from the left, so 4 more leaves 2 free on each side
    // of the widest one.
    c.g.timeWidth = widest + 4;
    dc->SelectObject(old);
    plat::ReleaseDC(w, dc);
}

bool CreateChildren(HWnd w) {
    using namespace plat;
    CalendarWindow& c = Cal();
    c.editor =
        CreateWindow("edit", "", WsChild | WsVisible | EsAutoHScroll, 0, 0, 0, 0, w, kIdRowEditor);
    c.yearBar =
        CreateWindow("scrollbar", "", WsChild | WsVisible | SbsHorz, 0, 0, 0, 0, w, kIdYearBar);
    c.monthBar =
        CreateWindow("scrollbar", "", WsChild | WsVisible | SbsHorz, 0, 0, 0, 0, w, kIdMonthBar);
    c.callBar =
        CreateWindow("scrollbar", "", WsChild | WsVisible | SbsVert, 0, 0, 0, 0, w, kIdCallBar);
    c.eventBar =
        CreateWindow("scrollbar", "", WsChild | WsVisible | SbsVert, 0, 0, 0, 0, w, kIdEventBar);
    c.predefined = CreateWindow("combobox", plat::LoadString(kIdsPredefinedEvents),
                                WsChild | WsVisible | WsVScroll | CbsDropDownList, 0, 0, 0, 0, w,
                                kIdPredefined);
    // A single missing child fails the whole step, and the setup below is skipped. Functions used
    // later test the handles they need.
    if (!c.editor || !c.yearBar || !c.monthBar || !c.callBar || !c.eventBar || !c.predefined)
        return false;
    SendMessage(c.editor, Msg::EditLimitText, kRowTitleMax);
    SetWindowFont(c.editor, c.fonts.normal, false);
    // From here on the edit control's messages go through ROWEDITORPROC, which needs both the
    // handle and the procedure returned here.
    c.editorProc = SetWindowProc(c.editor, ROWEDITORPROC);
    // The month and year bars are used only for their arrows. Their range is 0 to 2 with the thumb
    // resting at 1, so both arrows stay usable, and the thumb is not moved after a step.
    SetScrollRange(c.yearBar, SbCtl, 0, 2, false);
    SetScrollRange(c.monthBar, SbCtl, 0, 2, false);
    SetScrollPos(c.yearBar, SbCtl, 1, false);
    SetScrollPos(c.monthBar, SbCtl, 1, false);
    SetScrollRange(c.callBar, SbCtl, 0, kCallRows - 1, false);
    SetScrollRange(c.eventBar, SbCtl, 0, kSlotCount - 1, false);
    RefillPredefinedEvents();
    return true;
}

void Create(HWnd w) {
    CalendarWindow& c = Cal();
    c.window = w;
    c.intl = LoadIntlSettings();
    CreateFonts(w);
    if (!CreateChildren(w)) ShowMessage(kIdsNotEnoughMemory, {}, plat::MbOk | plat::MbIconStop);
    ScheduleDays& days = Days();
    days.dataDirectory = DataDirectory();
    days.currentDay = plat::Now();
    // Both lists load quietly here and are set editable afterwards, whatever the loads made of the
    // state. The window can therefore take typing from the start.
    days.calendar.state = days.calls.state = kDayQuietLoad;
    LoadCalendarDay(days, days.currentDay);
    LoadCallDay(days, days.currentDay);
    days.calendar.state = days.calls.state = kDayEditable;
    // The two hooks let code that has only the schedule days get the typed text into the rows
    // first. Each acts just when the RowEditor stands on its own list.
    days.commitEventRow = [] {
        if (Cal().side == SlotKind::Event) Commit();
    };
    days.commitCallRow = [] {
        if (Cal().side == SlotKind::Call) Commit();
    };
    // Nothing is placed yet, as the window has no size; the first Size or Paint with a height does
    // it.
    c.dayChanged = true;
    plat::SetTimer(w, kAlarmTimer, kAlarmPeriod);
}

void Size(int width, int height) {
    CalendarWindow& c = Cal();
    c.g.width = width;
    c.g.height = height;
    // A taller window shows more rows, so a first row that was valid before may now be too far
    // down and is clamped again before anything is placed.
    c.firstSlot = ClampFirstVisible(c.firstSlot, c.g.VisibleSlots(), kSlotCount);
    c.firstCall = ClampFirstVisible(c.firstCall, c.g.VisibleCalls(), kCallRows);
    const CalendarGeometry& g = c.g;
    if (c.eventBar)
        plat::MoveWindow(c.eventBar, width - kListScrollWidth, g.EventTop(), kListScrollWidth,
                         g.VisibleSlots() * g.RowPitch(), false);
    if (c.callBar)
        plat::MoveWindow(c.callBar, g.CallScrollLeft(), g.CallTop(), kListScrollWidth,
                         g.VisibleCalls() * g.RowPitch(), false);
    if (c.predefined)
        plat::MoveWindow(c.predefined, g.EventTextLeft(), 2,
                         std::max(g.EventTextRight() - g.EventTextLeft(), 40), g.fontHeight + 6,
                         false);
    UpdateScrollBars();
    PlaceEditor();
    // A day shown before the window had its size.
    if (c.dayChanged) ResetForShownDay();
}

// The arrows and page areas go through ScrollBy, which beeps at the ends of the list. A bar other
// than the event bar counts as the call bar.
void VerticalScroll(HWnd bar, unsigned code, int position) {
    const SlotKind side = bar == Cal().eventBar ? SlotKind::Event : SlotKind::Call;
    const int page = VisibleOf(side);
    switch (code) {
    case plat::SbLineUp:
        ScrollBy(side, -1);
        break;
    case plat::SbLineDown:
        ScrollBy(side, 1);
        break;
    case plat::SbPageUp:
        ScrollBy(side, -page);
        break;
    case plat::SbPageDown:
        ScrollBy(side, page);
        break;
    case plat::SbThumbPosition:
    case plat::SbThumbTrack:
        // Dragging the thumb sends a stream of these messages. The first one stores the typed text
        // and the rest find nothing to commit; if it cannot be stored, the list stays where it is.
        if (Commit()) ScrollList(side, std::clamp(position, 0, RowsOf(side) - 1));
        break;
    default:
        break;
    }
}

// UsePredefinedText: the chosen item, filled in from the front card, becomes
// the RowEditor's row text and is committed.
void PredefinedPicked() {
    CalendarWindow& c = Cal();
    const LResult index = plat::SendMessage(c.predefined, Msg::ComboGetCurSel);
    if (index < 0) return;
    std::string item;
    // The platform layer takes the address of a std::string here, not of a character buffer.
    plat::SendMessage(c.predefined, Msg::ComboGetLBText, static_cast<WParam>(index),
                      reinterpret_cast<LParam>(&item));
    if (!SideEditable(c.side)) {
        ShowMessage(c.side == SlotKind::Event ? kIdsCreateCalendarFileFirst
                                              : kIdsCreateCallFileFirst,
                    {}, plat::MbOk | plat::MbIconStop);
        return;
    }
    const std::optional<std::string> text = PredefinedRowText(item, FrontCardText());
    // No text to fill in leaves the row as it was.
    if (!text) return;
    plat::SetWindowText(c.editor, *text);
    // Setting the text from code does not count as an edit, so the flag is set by hand; without it
    // Commit would return at once and store nothing.
    plat::SendMessage(c.editor, Msg::EditSetModify, 1);
    Commit();
    plat::SetFocus(c.editor);
}

} // namespace

LResult CALENDARWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    CalendarWindow& c = Cal();
    switch (msg) {
    case Msg::Create:
        Create(w);
        return 0;
    case Msg::Destroy:
        // The hooks go first, because they reach into the window state that is reset below.
        // Nothing is committed or saved here, so that must have happened before the window is
        // destroyed.
        Days().commitEventRow = nullptr;
        Days().commitCallRow = nullptr;
        plat::KillTimer(w, kAlarmTimer);
        c = CalendarWindow{};
        return 0;
    case Msg::Size:
        Size(plat::LowSigned(static_cast<std::uintmax_t>(lp)),
             plat::HighSigned(static_cast<std::uintmax_t>(lp)));
        return 0;
    case Msg::Paint:
        Paint(w);
        return 0;
    case Msg::SetFocus:
        // The calendar window takes no typing itself and hands the focus to the RowEditor.
        if (c.editor) plat::SetFocus(c.editor);
        return 0;
    case Msg::Timer:
        if (wp == kAlarmTimer)
            AlarmTimerTick(w, kAlarmTimer, Days(),
                           Showing() && IsSameDay(Days().currentDay, plat::Now()), [] {
                               if (Showing()) InvalidateLists();
                           });
        return 0;
    case Msg::VScroll:
        VerticalScroll(plat::HWndFrom(static_cast<std::uintmax_t>(lp)), plat::LowWord(wp),
                       static_cast<std::int16_t>(plat::HighWord(wp)));
        // The position travels in 16 bits and is read as signed, so a negative one is clamped to
        // row 0 by VerticalScroll.
        return 0;
    case Msg::HScroll: {
        HWnd bar = plat::HWndFrom(static_cast<std::uintmax_t>(lp));
        const unsigned code = plat::LowWord(wp);
        if (code != plat::SbLineUp && code != plat::SbLineDown) return 0;
        // Steps are in months: 12 for the year bar and 1 for the month bar, negative for the left
        // arrow.
        const int step = bar == c.yearBar ? 12 : 1;
        StepDay(code == plat::SbLineUp ? -step : step);
        return 0;
    }
    case Msg::LButtonDown:
        LeftButton(PointOf(lp), (wp & plat::MkControl) != 0);
        return 0;
    case Msg::MouseMove:
        if (c.dragAnchor >= 0) {
            const int to = DragSlotAt(PointOf(lp).y);
            // Redrawn only when the drag reaches another slot, not for each small move within one.
            if (to != c.dragTo) {
                c.dragTo = to;
                InvalidateLists();
            }
        }
        return 0;
    case Msg::LButtonUp:
        EndDrag(PointOf(lp));
        return 0;
    case Msg::LButtonDblClk:
        if (wp & plat::MkControl) DeleteRowAsked(PointOf(lp));
        return 0;
    case Msg::RButtonDown:
        PopupAt(PointOf(lp));
        return 0;
    case Msg::Command: {
        const unsigned id = plat::LowWord(wp);
        if (id == static_cast<unsigned>(kIdPredefined)) {
            if (plat::HighWord(wp) == plat::CbnSelChange) PredefinedPicked();
            return 0;
        }
        if (id == CmdItemCut || id == CmdItemCopy || id == CmdItemPaste || id == CmdItemDelete ||
            id == CmdClearBuffer) {
            RunBuffer(id, c.popupSide, c.popupRow);
            return 0;
        }
        return 0;
    }
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

void EnterCalendar(std::optional<plat::TimeValue> carried) {
    const plat::TimeValue day = carried ? *carried : plat::Now();
    // The day held stays as it is (it may hold what was typed before a
    // missing year file was noticed); another day is loaded in its place.
    const bool held = DayKeyOf(day) == Days().calendar.key && DayKeyOf(day) == Days().calls.key &&
                      Days().calendar.state != kDayNoFile && Days().calls.state != kDayNoFile;
    if (held) {
        // The date is the same but the time of day may differ, so the carried value is taken over
        // although no rows are loaded.
        Days().currentDay = day;
        ResetForShownDay();
        return;
    }
    // Going to a different day, the text and rows of the old one are stored first, as ShowDay
    // overwrites them.
    Commit();
    SaveDays();
    ShowDay(day);
}

// Commits before saving, so a title still in the edit control is written with its day.
void SaveCalendarAndCallDay() {
    Commit();
    SaveDays();
}

// Loads the current day again without a commit or a save, so changes held only in memory are
// replaced by what the load brings.
void ReloadCalendarDay() {
    ShowDay(Days().currentDay);
}

// Buffer commands that come from outside the popup act on the RowEditor's row. Without a window
// there is no current row, and nothing happens.
void CalendarBufferCommand(unsigned command) {
    const CalendarWindow& c = Cal();
    if (!c.window) return;
    RunBuffer(command, c.side, c.row);
}

void FillCalendarMenuContext(MenuContext& context) {
    const CalendarWindow& c = Cal();
    context.selectedKind = c.side;
    context.calendarBuffer = BufferKindFor(c.buffer, c.side);
}

void CalendarMinimized(bool minimized) {
    CalendarWindow& c = Cal();
    // Set before the windows are shown or hidden, since PlaceEditor reads it.
    c.minimized = minimized;
    for (HWnd child : {c.editor, c.yearBar, c.monthBar, c.predefined})
        if (child) plat::ShowWindow(child, minimized ? plat::SwHide : plat::SwShow);
    // The loop has just shown the RowEditor regardless of its row; this hides it again if that row
    // is scrolled out of view.
    if (!minimized) PlaceEditor();
}

// Fills the list from the file again. It is emptied first, so repeated calls add no duplicates,
// and without the combo box nothing is read.
void RefillPredefinedEvents() {
    const HWnd list = Cal().predefined;
    if (!list) return;
    plat::SendMessage(list, Msg::ComboResetContent);
    for (const std::string& item : ReadPredefinedList(DataPath(kIdsPredefinedEventsFile)))
        plat::SendMessage(list, Msg::ComboAddString, 0, reinterpret_cast<LParam>(item.c_str()));
}

// With no window the view has a null editor, the call side and zero for the row and both first
// rows.
CalendarWindowView CurrentCalendarView() {
    const CalendarWindow& c = Cal();
    return {c.g, c.firstSlot, c.firstCall, c.side, c.row, c.editor};
}

} // namespace qln
