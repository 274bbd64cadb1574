/*
 * Shows a day's tasks beside the master tasks and edits both through a single edit control,
 * TaskEntry, laid over one row. The row it edits follows from its list, its place on the screen
 * and that list's scroll position, all kept in the one static TaskWindow. Whatever changes one of
 * these first commits the typed text, then leaves the old row, changes the layout and loads the
 * new row; in another order text would land in the wrong row. The tasks themselves belong to the
 * shared schedule state, so painting and the commands read and write them there.
 */
#include "organizer/views/ui/task_window.h"

#include "organizer/base/commands.h"
#include "organizer/base/data_directory.h"
#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/ui/display_resources.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/intl.h"
#include "organizer/schedule/predefined.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/predefined_text.h"
#include "organizer/views/task_buffer.h"
#include "organizer/views/task_sort.h"
#include "organizer/views/ui/day_page.h"
#include "organizer/views/ui/item_popup.h"
#include "organizer/views/ui/task_entry_dialogs.h"
#include "platform/gdi/bitmap_resources.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/cursor.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kIdTaskEntry = 730;
constexpr int kIdMonthBar = 810;
constexpr int kIdYearBar = 811;
constexpr int kIdDailyKey = 812;
constexpr int kIdMasterKey = 813;
constexpr int kIdPredefined = 814;
constexpr int kIdDailyBar = 1101;
constexpr int kIdMasterBar = 1201;
constexpr int kCheckBitmap = 82;
constexpr int kNoteBitmap = 71;
// Number of choices in each info combo. They are consecutive strings from kIdsInfoDueDate on, and
// a choice's position is used directly as its InfoKey.
constexpr int kInfoKeys = 4;

constexpr plat::Rgb kBlack{0, 0, 0};
constexpr plat::Rgb kWhite{255, 255, 255};
constexpr plat::Rgb kRed{255, 0, 0};
constexpr plat::Rgb kNavy{0, 0, 128};

// One instance serves the whole program. Assigning a fresh TaskWindow puts it back to its start
// state, which is done after a failed creation and when the window is destroyed.
struct TaskWindow {
    HWnd window = nullptr;
    HWnd entry = nullptr, monthBar = nullptr, yearBar = nullptr, dailyBar = nullptr,
         masterBar = nullptr, dailyKey = nullptr, masterKey = nullptr, predefined = nullptr;
    plat::WndProc entryProc = nullptr;
    DayPageFonts fonts;
    TaskGeometry g;
    TaskLayout layout;
    // What the info column shows, one entry per list, indexed by Index(list).
    std::array<InfoKey, kTaskLists> keys{InfoKey::DueDate, InfoKey::DueDate};
    IntlSettings intl;
    plat::TimeValue shownDay = 0; // the day the page showed last
    // Set by Size and used up by the next Paint, which then moves the three combos.
    bool placeCombos = true;
    bool hidden = false; // redraw off: the children hidden
    bool committing = false;
    bool entryStrike = false;         // TaskEntry has the struck-out font
    std::unique_ptr<plat::DC> memory; // for the small pictures
    plat::Bitmap check, note;
    TaskBuffer buffer;                    // kept over view and day changes
    TaskList popupList = TaskList::Daily; // the row the pop-up menu was opened on
    // -1 when no pop-up row is waiting; a pick from the menu uses the row once and puts -1 back.
    int popupRow = -1;
};

TaskWindow& Win() {
    static TaskWindow state;
    return state;
}

ScheduleDays& Days() {
    return Schedule().days;
}

bool Showing() {
    return Win().window && Shell().CurrentView == ViewTask;
}

// Gives access to the shared data itself, so whatever is written through it changes the day or the
// master list.
TaskRows RowsOf(TaskList list) {
    return list == TaskList::Daily ? DailyRows(Days().tasks.day)
                                   : MasterRows(Days().taskLists.master);
}

// Master tasks can be edited at any time, the daily ones only when the day has a file.
bool Editable(TaskList list) {
    return list == TaskList::Master || Days().tasks.state != kDayNoFile;
}

int& ScrollOf(TaskList list) {
    return Win().layout.scroll[static_cast<std::size_t>(Index(list))];
}

TaskList EntryList() {
    return Win().layout.spot.list;
}
// Clamped because TaskEntry's place can lie past the last slot of its list. Callers index the row
// arrays with the result without a further check.
int EntryRowNow() {
    return std::clamp(EntryRow(Win().layout.spot, Win().layout.scroll), 0,
                      SpecOf(EntryList()).rows - 1);
}

std::string DateText() {
    return FormatDateStamp(Days().taskDay, Win().intl);
}

// Rests on the edit control's own modify flag: typing sets it, SyncEntry and a successful Commit
// clear it.
bool Modified() {
    return Win().entry && plat::SendMessage(Win().entry, Msg::EditGetModify) != 0;
}

std::uint8_t FlagsOf(TaskList list, int row) {
    return RowsOf(list).flags[static_cast<std::size_t>(row)];
}

bool Done(TaskList list, int row) {
    return IsFlagSet(FlagsOf(list, row), TaskFlag::TaskDone);
}

bool Overdue(TaskList list, int row) {
    return IsOverdue(RowsOf(list).tasks[static_cast<std::size_t>(row)], plat::Now());
}

std::string TitleOf(TaskList list, int row) {
    return EntryTitle(RowsOf(list).text, static_cast<std::size_t>(row), kRowTitleMax);
}

void ShowStop(int id, std::string_view text = {}) {
    ShowMessage(id, text, plat::MbOk | plat::MbIconStop);
}

// Without erasing, since Paint fills the background itself.
void Repaint() {
    if (Win().window) plat::InvalidateRect(Win().window, nullptr, false);
}

// ---- TaskEntry ---------------------------------------------------------------

void PlaceEntry() {
    // Only positions the control; the text stays as it is. The insets of 2 pixels keep the cell's
    // edge visible around it, and a control hidden while redrawing is off stays hidden.
    TaskWindow& c = Win();
    if (!c.entry) return;
    const TaskCell title = c.g.Cell(EntryList(), TaskColumn::Title);
    const int y = c.g.RowTop(EntryList(), c.layout.spot.position) + 2;
    plat::MoveWindow(c.entry, title.x + 2, y, title.width - 4, c.g.L() - 1, true);
    plat::ShowWindow(c.entry, c.hidden ? plat::SwHide : plat::SwShow);
    // Its colours follow the row under it (red when overdue).
    plat::InvalidateRect(c.entry, nullptr, true);
}

void SetEntryFont(bool strike) {
    TaskWindow& c = Win();
    // Does nothing when the font is already right, which spares a redraw at each paint.
    if (!c.entry || strike == c.entryStrike) return;
    plat::SetWindowFont(c.entry, strike ? c.fonts.strike : c.fonts.normal, true);
    c.entryStrike = strike;
}

// TaskEntry shows its row: the title and the font of its done mark, each
// set only when it differs (the caret stays where it is).
void SyncEntry() {
    TaskWindow& c = Win();
    if (!c.entry) return;
    const TaskList list = EntryList();
    const int row = EntryRowNow();
    SetEntryFont(Done(list, row));
    const std::string title = TitleOf(list, row);
    if (plat::GetWindowText(c.entry) != title) plat::SetWindowText(c.entry, title);
    // The text now equals the stored title, so the next Commit has nothing to write. Typed text is
    // lost here, which is why callers commit before or check Modified.
    plat::SendMessage(c.entry, Msg::EditSetModify, 0);
}

void LoadEntry() {
    SyncEntry();
    PlaceEntry();
}

// CommitTaskEntry: TaskEntry's text into its row. False when the title does
// not fit the list's text area (1046): the row keeps its stored entry and the
// text stays typed.
bool Commit() {
    TaskWindow& c = Win();
    if (!Modified()) return true;
    // A message box below takes the focus, which would commit again.
    if (c.committing) return false;
    // Clears the flag again on each way out of the function. A flag left set would make later
    // commits of changed text fail.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(c.committing);
    const TaskList list = EntryList();
    const int row = EntryRowNow();
    if (!Editable(list)) {
        // Nothing goes into a day that has no file to be saved to.
        LoadEntry();
        return true;
    }
    // A negative result means that the title was not stored. The modify flag is left set in that
    // case, so the text is tried again at the next Commit.
    if (CommitTaskTitle(RowsOf(list), row, plat::GetWindowText(c.entry)) < 0) {
        ShowMessage(kIdsNotEnoughSpaceFor, DateText(), plat::MbOk | plat::MbIconWarning);
        return false;
    }
    plat::SendMessage(c.entry, Msg::EditSetModify, 0);
    SetEntryFont(Done(list, row)); // an erased row is no longer done
    Repaint();
    return true;
}

// TaskEntry leaves its row (its text committed before): a row left without
// a title keeps nothing.
void LeaveRow() {
    TaskWindow& c = Win();
    if (!c.entry || !Editable(EntryList())) return;
    // The row is worked out from the current spot and scroll, so this has to run before either of
    // them changes.
    LeaveTaskRow(RowsOf(EntryList()), EntryRowNow(), plat::GetWindowText(c.entry));
}

// Moves TaskEntry to another row, committing first; false (nothing moved)
// when the text could not be stored.
bool MoveEntryTo(TaskEntrySpot to) {
    if (!Commit()) return false;
    // Leaving uses the old spot and loading the new one, so the assignment must stand between the
    // two calls.
    LeaveRow();
    Win().layout.spot = to;
    LoadEntry();
    Repaint();
    return true;
}

void UpdateScrollBars() {
    TaskWindow& c = Win();
    if (c.dailyBar) plat::SetScrollPos(c.dailyBar, plat::SbCtl, ScrollOf(TaskList::Daily));
    if (c.masterBar) plat::SetScrollPos(c.masterBar, plat::SbCtl, ScrollOf(TaskList::Master));
}

// Scrolls a list by `rows`; TaskEntry, when in it, keeps its place on the
// screen and so edits the row that comes under it. A scroll that cannot move beeps.
void ScrollList(TaskList list, int rows) {
    // With TaskEntry in place 2 of the list and the scroll going from 0 to 1, it edits row 2
    // before and row 3 after. It therefore commits and leaves its row before the scroll changes,
    // and loads afterwards. When TaskEntry is in the other list, its text is not touched.
    TaskWindow& c = Win();
    const bool entryHere = EntryList() == list;
    if (entryHere && !Commit()) return;
    const int before = ScrollOf(list);
    const int after = ScrolledBy(c.g, list, before, rows);
    if (after == before) {
        plat::Beep();
        return;
    }
    if (entryHere) LeaveRow();
    ScrollOf(list) = after;
    UpdateScrollBars();
    if (entryHere) LoadEntry();
    Repaint();
}

// ---- the day -------------------------------------------------------------------

void ResetEntryOnDay() {
    // Puts TaskEntry on the first daily row and leaves the master list's scroll alone. It does not
    // commit: LoadEntry replaces whatever is typed, so a caller that wants to keep the text
    // commits before the day changes.
    TaskWindow& c = Win();
    c.layout.spot = {TaskList::Daily, 0};
    ScrollOf(TaskList::Daily) = 0;
    // Tells Paint that this day is already shown, so that it does not reset the entry a second
    // time.
    c.shownDay = Days().taskDay;
    UpdateScrollBars();
    LoadEntry();
}

// Another day: the old one written back first; nothing changes when
// TaskEntry's text cannot be stored.
void ChangeTaskDay(plat::TimeValue day) {
    if (!Commit()) return;
    // The day in memory is saved after the commit, so that the file gets the typed text, and
    // before LoadTaskDay puts another day in its place.
    SaveTaskDay(Days());
    Days().taskDay = day;
    LoadTaskDay(Days(), day);
    ResetEntryOnDay();
    Repaint();
}

void StepTaskDay(int months) {
    // When StepMonths gives no date, the day stays as it is.
    if (auto stepped = StepMonths(Days().taskDay, months)) ChangeTaskDay(*stepped);
}

// ---- drawing --------------------------------------------------------------------

void Fill(plat::DC& dc, const plat::Rect& r, plat::Rgb colour) {
    dc.FillRect(r, plat::Brush::Solid(colour));
}

// The old pen is put back before the new one goes out of scope. GDI's LineTo does not draw the end
// point itself.
void Line(plat::DC& dc, plat::Rgb colour, plat::Point a, plat::Point b) {
    plat::Pen old = dc.SelectObject(plat::Pen::Create(plat::PenStyle::Solid, 1, colour));
    dc.MoveTo(a);
    dc.LineTo(b);
    dc.SelectObject(old);
}

// A picture that failed to load, or a missing memory DC, draws nothing. The bitmap stays selected
// in the memory DC until the next one replaces it.
void Picture(plat::DC& dc, const plat::Bitmap& bitmap, int x, int y) {
    TaskWindow& c = Win();
    if (!bitmap || !c.memory) return;
    c.memory->SelectObject(bitmap);
    dc.BitBlt(x, y, bitmap.Width(), bitmap.Height(), *c.memory, 0, 0, plat::RasterOp::SrcCopy);
}

plat::Rect CellRect(TaskList list, TaskColumn column, int top) {
    const TaskCell cell = Win().g.Cell(list, column);
    // A cell is 2 pixels lower than the row pitch: with a pitch of 20 it is 18 high, and the strip
    // of 2 below it shows the fill brush as a grid line.
    return {cell.x, top, cell.x + cell.width, top + Win().g.Pitch() - 2};
}

// The grid of a list: white cells on the task fill brush, for every row
// whose box lies above B.
void PaintGrid(plat::DC& dc, TaskList list) {
    const TaskGeometry& g = Win().g;
    const int visible = g.Visible(list);
    const int left = g.Left(list);
    const TaskCell info = g.Cell(list, TaskColumn::Info);
    const int top = g.Top(list);
    // Stops at the lower end of the page when the last row would reach beyond it.
    const int bottom = std::min(g.RowTop(list, visible), g.Bottom());
    plat::FillWithBrush(&dc, {left, top, info.x + info.width, bottom}, Display().taskFill);
    for (int p = 0; p < visible; ++p)
        for (TaskColumn column :
             {TaskColumn::Done, TaskColumn::Priority, TaskColumn::Title, TaskColumn::Info})
            Fill(dc, CellRect(list, column, g.RowTop(list, p)), kWhite);
}

// The band above a list: white on navy, "Priority" over the priority column,
// the list's title centred; a small red tick left of it.
void PaintBand(plat::DC& dc, TaskList list) {
    const TaskWindow& c = Win();
    const TaskGeometry& g = c.g;
    const int L = g.L(), CW = g.CW(), W = g.page.width;
    const bool daily = list == TaskList::Daily;
    const int top = daily ? 35 * L / 4 : 2 * L;
    // With L = 16, CW = 8 and W = 640 the daily band starts at y = 35 * 16 / 4 = 140 and runs from
    // x = 56 to 320 - 68 = 252. The master band starts at y = 32 and runs from 376 to 572, so both
    // are 196 wide.
    plat::Rect band = daily ? plat::Rect{7 * CW, top, W / 2 - 17 * CW / 2, top + L}
                            : plat::Rect{W / 2 + 7 * CW, top, W - 17 * CW / 2, top + L};
    Fill(dc, band, kNavy);
    plat::Font old = dc.SelectObject(c.fonts.normal);
    dc.SetTextColor(kWhite);
    dc.SetBkColor(kNavy);
    dc.SetBkMode(plat::BkMode::Opaque);
    dc.TextOut(g.Cell(list, TaskColumn::Priority).x, top, plat::LoadString(kIdsPriorityHeading));
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.DrawText(plat::LoadString(SpecOf(list).titleId), band,
                plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                    plat::DrawTextFormat::SingleLine | plat::DrawTextFormat::NoPrefix);
    dc.SelectObject(old);
    const int x = daily ? 0 : W / 2;
    // With L = 16 and CW = 8 the daily tick goes from (20, 148) down to (22, 152) and up to (27,
    // 144). The master tick has the same shape, half a page to the right.
    const plat::Point a{x + 5 * CW / 2, daily ? 37 * L / 4 : 5 * L / 2};
    const plat::Point b{x + 11 * CW / 4, daily ? 19 * L / 2 : 11 * L / 4};
    const plat::Point d{x + 13 * CW / 4 + 1, daily ? 9 * L : 9 * L / 4};
    Line(dc, kRed, a, b);
    Line(dc, kRed, b, d);
}

// Can be called without PaintGrid, through RedrawDailyList and RedrawMasterList, and so whitens
// each cell before drawing in it; otherwise new text would lie over the old.
void PaintList(plat::DC& dc, TaskList list) {
    TaskWindow& c = Win();
    const TaskGeometry& g = c.g;
    const TaskRows rows = RowsOf(list);
    const int scroll = ScrollOf(list);
    const auto left = plat::DrawTextFormat::SingleLine | plat::DrawTextFormat::VCenter |
                      plat::DrawTextFormat::NoPrefix;
    plat::Font old = dc.SelectObject(c.fonts.normal);
    dc.SetBkMode(plat::BkMode::Transparent);
    for (int p = 0; p < g.Visible(list); ++p) {
        const int top = g.RowTop(list, p);
        for (TaskColumn column :
             {TaskColumn::Done, TaskColumn::Priority, TaskColumn::Title, TaskColumn::Info})
            Fill(dc, CellRect(list, column, top), kWhite);
        const int row = scroll + p;
        // Tested after the cells are whitened, so that a box past the end is cleared but gets no
        // text.
        if (row >= rows.Count()) continue; // an empty box past the last slot
        const std::uint8_t flags = rows.flags[static_cast<std::size_t>(row)];
        const TodoStruct& task = rows.tasks[static_cast<std::size_t>(row)];
        const bool done = IsFlagSet(flags, TaskFlag::TaskDone);
        const plat::Rgb colour = IsOverdue(task, plat::Now()) ? kRed : kBlack;
        if (done) Picture(dc, c.check, g.Cell(list, TaskColumn::Done).x + 2, top + 4);
        // The priority stays black on an overdue row too; red is for the title and the info
        // column.
        dc.SetTextColor(kBlack);
        plat::Rect priority = CellRect(list, TaskColumn::Priority, top);
        dc.DrawText(PriorityText(task), priority, left | plat::DrawTextFormat::Center);
        const TaskCell title = g.Cell(list, TaskColumn::Title);
        plat::Rect titleRect{title.x + 2, top, title.x + 2 + title.width - g.CW(),
                             top + g.Pitch() - 2};
        dc.SelectObject(done ? c.fonts.strike : c.fonts.normal);
        dc.SetTextColor(colour);
        dc.DrawText(EntryTitle(rows.text, static_cast<std::size_t>(row), kRowTitleMax), titleRect,
                    left);
        // Only the title of a done task is struck out, so the normal font comes back before the
        // info text.
        dc.SelectObject(c.fonts.normal);
        const TaskCell info = g.Cell(list, TaskColumn::Info);
        plat::Rect infoRect{info.x + 2, top, info.x + info.width, top + g.Pitch() - 2};
        dc.DrawText(InfoColumnText(task, c.keys[static_cast<std::size_t>(Index(list))],
                                   Days().taskLists.names),
                    infoRect, left);
        if (IsFlagSet(flags, TaskFlag::TaskHasNote))
            Picture(dc, c.note, info.x + info.width - (g.CW() + 4), top + 4);
    }
    dc.SelectObject(old);
    // Other code may have changed the stored row, so TaskEntry is brought up to date with the
    // painting. Text still being typed is left alone.
    if (EntryList() == list && !Modified()) SyncEntry();
    UpdateScrollBars();
}

void PaintStatus(plat::DC& dc) {
    const TaskWindow& c = Win();
    const TaskGeometry& g = c.g;
    // Joins the list's label with the range of rows in view, worked out from its scroll, its
    // visible rows and its total.
    auto panel = [&](TaskList list) {
        return plat::LoadString(SpecOf(list).itemLabelId) +
               ShownItems(c.layout.scroll[static_cast<std::size_t>(Index(list))], g.Visible(list),
                          SpecOf(list).rows);
    };
    PaintStatusStrip(dc, g.page, panel(TaskList::Daily), panel(TaskList::Master), Days().taskDay);
}

void PlaceCombos() {
    TaskWindow& c = Win();
    // The height of 6 * L includes the drop-down part, as is usual for a combo box. The moves ask
    // for no repaint, because they happen while the page is being painted.
    const int L = c.g.L(), CW = c.g.CW(), W = c.g.page.width;
    if (c.dailyKey)
        plat::MoveWindow(c.dailyKey, W / 2 - 12 * CW, 17 * L / 2, 10 * CW, 6 * L, false);
    if (c.masterKey) plat::MoveWindow(c.masterKey, W - 12 * CW, 7 * L / 4, 10 * CW, 6 * L, false);
    if (c.predefined)
        plat::MoveWindow(c.predefined, W / 2 + 7 * CW, L / 2, W / 2 - 9 * CW, 6 * L, false);
}

void Paint(HWnd w) {
    plat::PaintStruct ps;
    plat::HDC dc = plat::BeginPaint(w, ps);
    if (!dc) return;
    TaskWindow& c = Win();
    // BeginPaint and EndPaint run even when the task view is not showing. Without them the window
    // would stay marked as needing paint and Windows would keep sending the message.
    if (Showing()) {
        if (c.placeCombos) {
            PlaceCombos();
            c.placeCombos = false;
        }
        // The day was changed elsewhere: TaskEntry back to the top.
        if (!IsSameDay(c.shownDay, Days().taskDay)) ResetEntryOnDay();
        const TaskGeometry& g = c.g;
        // The layers go from back to front: background, day page, bands, empty grids, then the
        // rows and the status strip.
        plat::FillWithBrush(dc, {8, 0, g.page.width - 8, g.Bottom()}, Display().taskBackground);
        plat::Font old = dc->SelectObject(c.fonts.normal);
        PaintDayPage(*dc, g.page, c.fonts, Days().taskDay, c.monthBar, c.yearBar);
        for (TaskList list : {TaskList::Daily, TaskList::Master}) {
            PaintBand(*dc, list);
            PaintGrid(*dc, list);
        }
        RedrawDailyList(*dc);
        RedrawMasterList(*dc);
        PaintStatus(*dc);
        dc->SelectObject(old);
    }
    plat::EndPaint(w, ps);
}

// ---- rows: check-off, the entry box, deleting --------------------------------

const std::string* EntryTextIfOn(TaskList list, int row, std::string& holder) {
    // Null means that TaskEntry is not on this row and the stored title counts. Otherwise the
    // pointer refers to the caller's holder and is good only as long as that string lives.
    if (EntryList() != list || EntryRowNow() != row || !Win().entry) return nullptr;
    holder = plat::GetWindowText(Win().entry);
    return &holder;
}

bool HasItem(TaskList list, int row) {
    std::string holder;
    // Text typed into the row but not yet committed counts as well, so a new task can be checked
    // off straight away.
    return TaskRowHasItem(RowsOf(list), row, EntryTextIfOn(list, row, holder));
}

// The message's sentence is completed with the given string, which says what could not be done.
void NoItem(int ending) {
    ShowMessage(kIdsNoItemInSlot, plat::LoadString(ending), plat::MbOk | plat::MbIconWarning);
}

void ToggleDone(TaskList list, int row) {
    if (!HasItem(list, row)) {
        NoItem(kIdsCheckItOff);
        return;
    }
    const bool done = ToggleTaskDone(RowsOf(list), row);
    // TaskEntry covers the title cell, so its own font has to follow the mark.
    if (EntryList() == list && EntryRowNow() == row) SetEntryFont(done);
    Repaint();
}

void EntryBox(TaskList list, int row) {
    TaskWindow& c = Win();
    // The box works on the stored row, so typed text in the same list is stored first. If that
    // fails, the box does not open.
    if (EntryList() == list && !Commit()) return;
    if (!HasItem(list, row)) {
        NoItem(kIdsThenAssign);
        return;
    }
    // The box gets pointers into the shared list, not copies, and writes through them on OK.
    const TaskRows rows = RowsOf(list);
    const auto r = static_cast<std::size_t>(row);
    OpenTaskEntryBox(Shell().MainWindow,
                     {list == TaskList::Master, &rows.flags[r], &rows.tasks[r], rows.text, r},
                     Days().taskLists.names);
    // The box is modal but messages still run, so the view may have changed or the window gone by
    // the time it closes.
    if (!Showing()) return;
    // TaskEntry in that list shows its row's title as stored now.
    if (EntryList() == list) LoadEntry();
    Repaint();
    if (c.entry) plat::SetFocus(c.entry);
}

// Ctrl + double click on a row's priority column: the row deleted after 758.
void DeleteAsked(TaskList list, int row) {
    std::string holder;
    const std::string* typed = EntryTextIfOn(list, row, holder);
    // The question quotes what stands on the screen, which may be typed text that differs from the
    // stored title. An empty title leaves nothing to delete.
    const std::string title = typed ? *typed : TitleOf(list, row);
    if (title.empty()) return;
    if (ShowMessage(kIdsDeleteTaskQuoted, title, plat::MbYesNo | plat::MbIconWarning) !=
        plat::IdYes)
        return;
    const TaskRows rows = RowsOf(list);
    const auto r = static_cast<std::size_t>(row);
    ClearTaskRow(rows.flags[r], rows.tasks[r], rows.text, r);
    // Loads the now empty row, which also clears the modify flag; otherwise the old text could be
    // committed back into it.
    if (typed) LoadEntry();
    Repaint();
}

// ---- mouse ----------------------------------------------------------------------

plat::Point PointOf(LParam lp) {
    // The halves are read as signed, because mouse coordinates can be negative.
    return {plat::LowSigned(static_cast<std::uintmax_t>(lp)),
            plat::HighSigned(static_cast<std::uintmax_t>(lp))};
}

bool InDailyArea(plat::Point p) {
    const TaskGeometry& g = Win().g;
    return p.x < g.Middle() && p.y > g.Top(TaskList::Daily) && p.y < g.Bottom();
}

// The row under a point, or -1; `list` is set to the list it lies in.
int RowAt(plat::Point p, TaskList& list) {
    const TaskGeometry& g = Win().g;
    list = g.ListAt(p.x);
    const int position = g.PositionAt(list, p.y);
    // The result can lie past the last slot when empty boxes are in view, so callers compare it
    // with SpecOf(list).rows. Scroll 5 and position 3 give row 8.
    return position < 0 ? -1 : ScrollOf(list) + position;
}

void DaySelectorClick(plat::Point p) {
    const int day = MonthGridDayAt(Win().g.page, Days().taskDay, p.x, p.y);
    const std::tm tm = LocalTimeOf(Days().taskDay);
    // 0 means that the point is not on a day, and a click on the current day needs no reload.
    if (day == 0 || day == tm.tm_mday) return;
    // Only the day of the month changes; the time of day is carried over.
    ChangeTaskDay(MakeTime(tm.tm_year, tm.tm_mon, day, tm.tm_hour, tm.tm_min, tm.tm_sec));
}

void LeftButton(plat::Point p, bool control) {
    TaskWindow& c = Win();
    if (control) return; // it belongs to a Ctrl double click
    // Comes before all the other tests, so that a click anywhere in the daily list of a day
    // without a file gives just the message.
    if (InDailyArea(p) && !Editable(TaskList::Daily)) {
        ShowStop(kIdsCreateTaskFileFirst);
        return;
    }
    if (MonthGridDayAt(c.g.page, Days().taskDay, p.x, p.y) != 0) {
        DaySelectorClick(p);
        return;
    }
    TaskList list = TaskList::Daily;
    const int row = RowAt(p, list);
    if (row < 0) return;
    const int column = c.g.ColumnAt(list, p.x);
    if (column < 0) return;
    // The click hit an empty box below the last slot: the user is told the list's limit.
    if (row >= SpecOf(list).rows) {
        plat::Beep();
        ShowStop(SpecOf(list).limitId);
        return;
    }
    switch (static_cast<TaskColumn>(column)) {
    case TaskColumn::Title:
        // A spot holds a place on the screen, so the scroll is taken off again: row 8 under scroll
        // 5 is place 3. If the old text cannot be stored, the focus is not moved either.
        if (MoveEntryTo({list, row - ScrollOf(list)}) && c.entry) plat::SetFocus(c.entry);
        break;
    case TaskColumn::Info:
        EntryBox(list, row);
        break;
    case TaskColumn::Done:
        ToggleDone(list, row);
        break;
    case TaskColumn::Priority:
        break;
    }
}

void DoubleClick(plat::Point p, bool control) {
    // Double clicks count only with Ctrl held and on the priority column, where they ask to delete
    // the row.
    if (!control) return;
    TaskList list = TaskList::Daily;
    const int row = RowAt(p, list);
    if (row < 0 || row >= SpecOf(list).rows ||
        Win().g.ColumnAt(list, p.x) != static_cast<int>(TaskColumn::Priority))
        return;
    if (!Editable(list)) {
        ShowStop(kIdsCreateTaskFileFirst);
        return;
    }
    DeleteAsked(list, row);
}

// ---- the task clipboard and sorting ---------------------------------------------

bool RowShown(TaskList list, int row) {
    const int first = ScrollOf(list);
    // With scroll 5 and 10 visible boxes, rows 5 to 14 are in view; the last test leaves out boxes
    // past the end of the list.
    return row >= first && row < first + Win().g.Visible(list) && row < SpecOf(list).rows;
}

TaskTarget TargetOf(TaskList list, int row) {
    return {RowsOf(list), list, row, RowShown(list, row)};
}

bool IsBufferCommand(unsigned command) {
    return command == CmdItemCut || command == CmdItemCopy || command == CmdItemPaste ||
           command == CmdItemDelete || command == CmdClearBuffer;
}

// Commands 393-396 and 385 on a row: TaskEntry committed first when it is in
// the same list (a failed commit cancels), then the focus back to it.
void RunTaskBuffer(unsigned command, TaskList list, int row) {
    TaskWindow& c = Win();
    if (!Editable(list)) {
        ShowStop(kIdsCreateTaskFileFirst);
        return;
    }
    // Clearing the buffer touches no row, so it needs no commit. The other commands must see the
    // typed title as stored.
    if (command != CmdClearBuffer && EntryList() == list && !Commit()) return;
    const TaskTarget target = TargetOf(list, row);
    bool changed = false;
    switch (command) {
    case CmdItemCopy:
        CopyTask(c.buffer, target);
        break;
    case CmdItemCut:
        changed = CutTask(c.buffer, target);
        break;
    case CmdItemDelete:
        changed = DeleteTask(target);
        break;
    case CmdItemPaste:
        changed = PasteTask(c.buffer, target, DateText());
        break;
    case CmdClearBuffer:
        ClearTaskBuffer(c.buffer);
        break;
    default:
        break;
    }
    // TaskEntry is reloaded only when the changed row is the one under it; otherwise it would go
    // on showing the old title.
    if (changed && EntryList() == list && EntryRowNow() == row) LoadEntry();
    if (changed) Repaint();
    if (c.entry) plat::SetFocus(c.entry);
}

void TaskPopup(plat::Point p) {
    TaskWindow& c = Win();
    TaskList list = TaskList::Daily;
    const int row = RowAt(p, list);
    if (row < 0) return;
    if (!Editable(list)) {
        ShowStop(kIdsCreateTaskFileFirst);
        return;
    }
    // Stored first, so that the decision whether the menu opens takes a title just typed into
    // account.
    if (EntryList() == list && !Commit()) return;
    if (!TaskPopupOpens(c.buffer, TargetOf(list, row))) {
        plat::Beep();
        return;
    }
    const TaskPopupItems items = TaskPopupItemsFor(c.buffer);
    // Set before the menu opens, because the pick comes back as a separate Command message that
    // names no row.
    c.popupList = list;
    c.popupRow = row;
    TrackItemPopup(c.window, p, kIdsPopupCutTask,
                   {items.cut, items.copy, items.paste, items.remove, items.clear});
}

void SortList(TaskSortKey key, bool master) {
    TaskWindow& c = Win();
    if (!Commit()) return;
    const TaskList list = master ? TaskList::Master : TaskList::Daily;
    // Sorting moves the tasks to other rows, so the old row is left while its number still fits.
    if (EntryList() == list) LeaveRow();
    ScrollOf(list) = 0;
    UpdateScrollBars();
    if (master)
        SortMasterTasks(Days().taskLists.master, key);
    else
        SortDailyTasks(Days().tasks.day, key);
    if (key != TaskSortKey::Priority) {
        // The keys after Priority map to the info choices one lower: a key of value 2 gives 1, the
        // second combo item. The column then shows what the list was sorted by.
        const int info = static_cast<int>(key) - 1;
        c.keys[static_cast<std::size_t>(Index(list))] = static_cast<InfoKey>(info);
        // Selecting by message sends no change notification, so the key has to be set separately
        // above.
        plat::SendMessage(master ? c.masterKey : c.dailyKey, Msg::ComboSetCurSel,
                          static_cast<WParam>(info));
    }
    LoadEntry();
    if (Showing()) Repaint();
}

// ---- TaskEntry's procedure -----------------------------------------------------

// Tab, Enter, Down, Up, Page Up and Page Down.
void MoveKey(TaskKey key) {
    TaskWindow& c = Win();
    if (!Editable(EntryList())) {
        ShowStop(kIdsCreateTaskFileFirst);
        return;
    }
    // Committed before planning, so a key does nothing when the text cannot be stored. The
    // functions called below commit again, but then find nothing modified.
    if (!Commit()) return;
    const TaskMove move = PlanTaskKey(c.g, c.layout, key);
    switch (move.kind) {
    case TaskMove::Kind::Beep:
        plat::Beep();
        break;
    case TaskMove::Kind::MoveTo:
        MoveEntryTo(move.to);
        break;
    case TaskMove::Kind::Scroll:
        ScrollList(EntryList(), move.rowsBy);
        break;
    }
}

std::optional<TaskKey> MoveKeyOf(WParam key) {
    switch (key) {
    case plat::KeyTab:
        return TaskKey::Tab;
    case plat::KeyReturn:
    // Enter counts as Down, so a list can be typed row after row.
    case plat::KeyDown:
        return TaskKey::Down;
    case plat::KeyUp:
        return TaskKey::Up;
    case plat::KeyPageUp:
        return TaskKey::PageUp;
    case plat::KeyPageDown:
        return TaskKey::PageDown;
    default:
        return std::nullopt;
    }
}

// Ctrl+C switches the done mark of TaskEntry's row and Ctrl+E opens its entry box.
void ControlKey(WParam key) {
    const bool c = key == 67 || key == 99;
    const bool e = key == 69 || key == 101;
    if (!c && !e) return;
    if (!Editable(EntryList())) {
        ShowStop(kIdsCreateTaskFileFirst);
        return;
    }
    if (c)
        ToggleDone(EntryList(), EntryRowNow());
    else
        EntryBox(EntryList(), EntryRowNow());
}

// Stands in front of the edit control's procedure: it takes the keys that move between rows and
// leaves ordinary editing to the control.
LResult TODOTASKWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    TaskWindow& c = Win();
    // After the task window went (its state with it) the control gets the default handling.
    if (w != c.entry || !c.entryProc) return plat::DefWindowProc(w, msg, wp, lp);
    const bool control = plat::IsKeyHeld(plat::KeyControl);
    switch (msg) {
    case Msg::KeyDown:
        if (control) {
            // With Ctrl held no key press reaches the edit control, whether ControlKey uses it or
            // not.
            ControlKey(wp);
            return 0;
        }
        if (const auto key = MoveKeyOf(wp)) {
            MoveKey(*key);
            return 0;
        }
        break;
    case Msg::Char:
        // Tab and Enter were dealt with as key presses; a single-line edit control would only beep
        // at their characters. On a day without a file nothing can be typed.
        if (wp == '\r' || wp == '\t' || wp == '\n' || control || !Editable(EntryList())) return 0;
        break;
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar:
        // Alt keys go to the main window, so that its menu works while the focus is in TaskEntry.
        if (HWnd main = Shell().MainWindow) return plat::SendMessage(main, msg, wp, lp);
        return 0;
    case Msg::RButtonDown: {
        // The position is relative to the edit control and is converted to the task window, which
        // opens its own pop-up menu in place of the control's.
        const plat::Point p = plat::ScreenToClient(c.window, plat::ClientToScreen(w, PointOf(lp)));
        return plat::SendMessage(c.window, msg, wp, plat::MakeLParam(p.x, p.y));
    }
    case Msg::SetCursor:
        if (c.buffer.full) {
            plat::SetCursor(Display().cursors[1]);
            return 1;
        }
        break;
    case Msg::KillFocus:
        // Text is stored when the focus goes elsewhere. If it does not fit, it stays typed and the
        // focus change still goes on.
        Commit();
        break;
    default:
        break;
    }
    return plat::CallWindowProc(c.entryProc, w, msg, wp, lp);
}

// ---- creation, size, commands ---------------------------------------------------

void FillInfoKeys(HWnd combo) {
    // Filled in the order of the InfoKey values, since ControlCommand turns the selected position
    // straight into a key.
    for (int k = 0; k < kInfoKeys; ++k) {
        const std::string text = plat::LoadString(kIdsInfoDueDate + k);
        plat::SendMessage(combo, Msg::ComboAddString, 0, reinterpret_cast<LParam>(text.c_str()));
    }
    plat::SendMessage(combo, Msg::ComboSetCurSel, 0);
}

bool CreateChildren(HWnd w) {
    using namespace plat;
    TaskWindow& c = Win();
    // The children start with no size; Size, PlaceEntry and Paint put them in place later.
    c.entry =
        CreateWindow("edit", "", WsChild | WsVisible | EsAutoHScroll, 0, 0, 0, 0, w, kIdTaskEntry);
    c.monthBar =
        CreateWindow("scrollbar", "", WsChild | WsVisible | SbsHorz, 0, 0, 0, 0, w, kIdMonthBar);
    c.yearBar =
        CreateWindow("scrollbar", "", WsChild | WsVisible | SbsHorz, 0, 0, 0, 0, w, kIdYearBar);
    c.dailyBar =
        CreateWindow("scrollbar", "", WsChild | WsVisible | SbsVert, 0, 0, 0, 0, w, kIdDailyBar);
    c.masterBar =
        CreateWindow("scrollbar", "", WsChild | WsVisible | SbsVert, 0, 0, 0, 0, w, kIdMasterBar);
    const std::uint32_t list = WsChild | WsVisible | WsVScroll | CbsDropDownList;
    c.dailyKey = CreateWindow("combobox", "", list, 0, 0, 0, 0, w, kIdDailyKey);
    c.masterKey = CreateWindow("combobox", "", list, 0, 0, 0, 0, w, kIdMasterKey);
    c.predefined =
        CreateWindow("combobox", LoadString(kIdsPredefinedTasks),
                     WsChild | WsVisible | WsVScroll | CbsDropDown, 0, 0, 0, 0, w, kIdPredefined);
    c.memory = DC::CreateCompatible(nullptr);
    if (!c.entry || !c.monthBar || !c.yearBar || !c.dailyBar || !c.masterBar || !c.dailyKey ||
        !c.masterKey || !c.predefined || !c.memory)
        return false;
    SendMessage(c.entry, Msg::EditLimitText, kRowTitleMax);
    SetWindowFont(c.entry, c.fonts.normal, false);
    // Done only after all the children exist. The former procedure is kept, because unhandled
    // messages must still reach it.
    c.entryProc = SetWindowProc(c.entry, TODOTASKWNDPROC);
    for (HWnd bar : {c.monthBar, c.yearBar}) {
        // The thumb rests in the middle of a range of 0 to 2, as these bars serve for stepping:
        // the HScroll handler takes only their arrows.
        SetScrollRange(bar, SbCtl, 0, 2, false);
        SetScrollPos(bar, SbCtl, 1, false);
    }
    SetScrollRange(c.dailyBar, SbCtl, 0, kTaskRows - 1, false);
    SetScrollRange(c.masterBar, SbCtl, 0, kMasterRows - 1, false);
    FillInfoKeys(c.dailyKey);
    FillInfoKeys(c.masterKey);
    RefillPredefinedTasks();
    // A missing picture does not fail the creation; Picture just draws nothing for it.
    c.check = LoadBitmap(kCheckBitmap);
    c.note = LoadBitmap(kNoteBitmap);
    return true;
}

bool Create(HWnd w) {
    TaskWindow& c = Win();
    c.window = w;
    c.intl = LoadIntlSettings();
    c.fonts = CreateWindowDayPageFonts(w, c.g.page);
    if (!CreateChildren(w)) {
        ShowStop(kIdsNotEnoughMemory);
        // Forgets the window and its controls, so the Destroy message that follows finds another
        // window stored and leaves the schedule alone.
        c = TaskWindow{};
        return false;
    }
    ScheduleDays& days = Days();
    days.dataDirectory = DataDirectory();
    days.taskDay = plat::Now();
    // The first load runs in the quiet state; the day is then marked editable, so the daily list
    // takes text from the start.
    days.tasks.state = kDayQuietLoad;
    LoadTaskDay(days, days.taskDay);
    days.tasks.state = kDayEditable;
    c.shownDay = days.taskDay;
    // Lets code that works with the schedule pull in text still being typed. Each hook commits
    // only when TaskEntry is in its own list, and both are removed when the window is destroyed.
    days.commitDailyTaskRow = [] {
        if (EntryList() == TaskList::Daily) Commit();
    };
    days.taskLists.commitMasterRow = [] {
        if (EntryList() == TaskList::Master) Commit();
    };
    LoadEntry();
    return true;
}

void Size(int width, int height) {
    TaskWindow& c = Win();
    // Taken before the page size changes, since the row under TaskEntry has to be compared across
    // the change.
    const int before = EntryRowNow();
    c.g.page.width = width;
    c.g.page.height = height;
    // Worked out in a copy: Commit and LeaveRow still need c.layout to name the old row.
    TaskLayout after = LayoutAfterSize(c.g, c.layout);
    const bool moved = EntryRow(after.spot, after.scroll) != before;
    // The row under TaskEntry changes: its text is stored first, or, when it
    // does not fit, the list scrolls so that the row stays under it.
    if (moved && !Commit()) after = KeepEntryRow(c.g, after, before);
    // Asked again, because KeepEntryRow may have brought the old row back under TaskEntry.
    const bool left = EntryRow(after.spot, after.scroll) != before;
    if (left) LeaveRow();
    c.layout = after;
    if (left)
        LoadEntry();
    else
        PlaceEntry();
    const TaskGeometry& g = c.g;
    const int bar = 2 * g.CW();
    const int dailyTop = g.Top(TaskList::Daily), masterTop = g.Top(TaskList::Master);
    if (c.dailyBar) plat::MoveWindow(c.dailyBar, 0, dailyTop, bar, g.Bottom() - dailyTop, false);
    if (c.masterBar)
        plat::MoveWindow(c.masterBar, width - bar, masterTop, bar, g.Bottom() - masterTop, false);
    UpdateScrollBars();
    c.placeCombos = true;
}

void ShowChildren(bool show) {
    TaskWindow& c = Win();
    // Remembered so that PlaceEntry does not show TaskEntry again while redrawing is off.
    c.hidden = !show;
    for (HWnd child : {c.entry, c.dailyKey, c.masterKey, c.predefined, c.monthBar, c.yearBar,
                       c.dailyBar, c.masterBar})
        if (child) plat::ShowWindow(child, show ? plat::SwShow : plat::SwHide);
}

void VerticalScroll(HWnd bar, unsigned code, int position) {
    const TaskList list = bar == Win().masterBar ? TaskList::Master : TaskList::Daily;
    const int visible = Win().g.Visible(list);
    switch (code) {
    case plat::SbLineUp:
        ScrollList(list, -1);
        break;
    case plat::SbLineDown:
        ScrollList(list, 1);
        break;
    case plat::SbPageUp:
        ScrollList(list, -visible);
        break;
    case plat::SbPageDown:
        ScrollList(list, visible);
        break;
    case plat::SbThumbPosition:
        // ScrollList wants a distance: the thumb dropped at 12 with scroll 5 gives 7.
        ScrollList(list, position - ScrollOf(list));
        break;
    default:
        break; // thumb tracking is not followed
    }
}

// A predefined task, filled in from the front card, becomes TaskEntry's row title.
void PredefinedPicked() {
    TaskWindow& c = Win();
    const LResult index = plat::SendMessage(c.predefined, Msg::ComboGetCurSel);
    if (index < 0) return;
    std::string item;
    // The platform layer fills a std::string here, not a character buffer.
    plat::SendMessage(c.predefined, Msg::ComboGetLBText, static_cast<WParam>(index),
                      reinterpret_cast<LParam>(&item));
    if (!Editable(EntryList())) {
        ShowStop(kIdsCreateTaskFileFirst);
        return;
    }
    const std::optional<std::string> text = PredefinedRowText(item, FrontCardText());
    // Without a result the row keeps its text.
    if (!text) return;
    plat::SetWindowText(c.entry, *text);
    // Text set by the program does not count as typed, so the flag is set by hand; otherwise
    // Commit would find nothing to store.
    plat::SendMessage(c.entry, Msg::EditSetModify, 1);
    Commit(); // which marks the row used once the title is in

    plat::SetFocus(c.entry);
}

void ControlCommand(unsigned id, unsigned code) {
    TaskWindow& c = Win();
    const bool picked = code == plat::CbnSelChange || code == plat::CbnDblClk;
    if (!picked) return;
    if (id == static_cast<unsigned>(kIdDailyKey) || id == static_cast<unsigned>(kIdMasterKey)) {
        const TaskList list =
            id == static_cast<unsigned>(kIdDailyKey) ? TaskList::Daily : TaskList::Master;
        const LResult sel = plat::SendMessage(list == TaskList::Daily ? c.dailyKey : c.masterKey,
                                              Msg::ComboGetCurSel);
        // With no selection the index is negative and the column keeps its key.
        if (sel >= 0 && sel < kInfoKeys)
            c.keys[static_cast<std::size_t>(Index(list))] = static_cast<InfoKey>(sel);
        Repaint();
    } else if (id == static_cast<unsigned>(kIdPredefined)) {
        PredefinedPicked();
    }
}

} // namespace

LResult TODOWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    TaskWindow& c = Win();
    switch (msg) {
    case Msg::Create:
        // -1 makes Windows give up creating the window.
        return Create(w) ? 0 : -1;
    case Msg::Destroy:
        // The hooks act on this window's TaskEntry, so they are taken away before the state is
        // cleared.
        if (c.window == w) {
            Days().commitDailyTaskRow = nullptr;
            Days().taskLists.commitMasterRow = nullptr;
            c = TaskWindow{};
        }
        return 0;
    case Msg::Size:
        Size(plat::LowSigned(static_cast<std::uintmax_t>(lp)),
             plat::HighSigned(static_cast<std::uintmax_t>(lp)));
        return 0;
    case Msg::SetRedraw:
        // Child windows paint themselves, so switching off the parent's redraw would not keep them
        // from showing; they are hidden as well.
        ShowChildren(wp != 0);
        return plat::DefWindowProc(w, msg, wp, lp);
    case Msg::Paint:
        Paint(w);
        return 0;
    case Msg::SetFocus:
        // The window passes the focus on, so typing goes to TaskEntry at once.
        if (c.entry) plat::SetFocus(c.entry);
        return 0;
    case Msg::ControlColor: {
        auto* colors = reinterpret_cast<plat::ControlColors*>(lp);
        if (!colors || !c.entry || colors->control != c.entry)
            return plat::DefWindowProc(w, msg, wp, lp);
        // Red when the row under TaskEntry is overdue, matching the colour PaintList gives the
        // title. Returning 1 tells the caller that colours were set.
        colors->text = Overdue(EntryList(), EntryRowNow()) ? 0xFF0000u : 0x000000u;
        colors->background = 0xFFFFFFu;
        return 1;
    }
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar:
        if (HWnd main = Shell().MainWindow) return plat::SendMessage(main, msg, wp, lp);
        return 0;
    case Msg::VScroll:
        VerticalScroll(plat::HWndFrom(static_cast<std::uintmax_t>(lp)), plat::LowWord(wp),
                       static_cast<std::int16_t>(plat::HighWord(wp)));
        return 0;
    case Msg::HScroll: {
        HWnd bar = plat::HWndFrom(static_cast<std::uintmax_t>(lp));
        const unsigned code = plat::LowWord(wp);
        if (code != plat::SbLineUp && code != plat::SbLineDown) return 0;
        // The year bar steps by 12 months and the month bar by 1, both by way of StepTaskDay.
        const int step = bar == c.yearBar ? 12 : 1;
        StepTaskDay(code == plat::SbLineUp ? -step : step);
        return 0;
    }
    case Msg::LButtonDown:
        LeftButton(PointOf(lp), (wp & plat::MkControl) != 0);
        return 0;
    case Msg::LButtonDblClk:
        DoubleClick(PointOf(lp), (wp & plat::MkControl) != 0);
        return 0;
    case Msg::RButtonDown:
        TaskPopup(PointOf(lp));
        return 0;
    case Msg::SetCursor:
        if (c.buffer.full) {
            plat::SetCursor(Display().cursors[1]);
            return 1;
        }
        return plat::DefWindowProc(w, msg, wp, lp);
    case Msg::Command:
        if (IsBufferCommand(plat::LowWord(wp)) && c.popupRow >= 0) {
            // A pick in the pop-up menu: it acts on the row it was opened on.
            const int row = std::exchange(c.popupRow, -1);
            RunTaskBuffer(plat::LowWord(wp), c.popupList, row);
            return 0;
        }
        ControlCommand(plat::LowWord(wp), plat::HighWord(wp));
        return 0;
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

void EnterTask(std::optional<plat::TimeValue> carried) {
    TaskWindow& c = Win();
    // What other parts changed in the day held in memory goes to its file first.
    Commit();
    SaveTaskDay(Days());
    // Opens on the day carried over from elsewhere, or on today when there is none.
    Days().taskDay = carried ? *carried : plat::Now();
    LoadTaskDay(Days(), Days().taskDay);
    ResetEntryOnDay();
    Repaint();
    if (c.entry) plat::SetFocus(c.entry);
}

void SaveTaskWindowDay() {
    // Brings the typed text into the day in memory first, so that it is part of what is saved.
    Commit();
    SaveTaskDay(Days());
}

void ReloadTaskWindowDay() {
    ScheduleDays& days = Days();
    // With a negative key index there is nothing to reload. Otherwise the day in memory is
    // replaced without being saved first, and TaskEntry goes back to the first row.
    if (days.tasks.key.index < 0) return;
    LoadTaskDay(days, days.taskDay);
    ResetEntryOnDay();
    Repaint();
}

bool TaskViewCommand(unsigned command) {
    if (!Win().window) return false;
    if (IsBufferCommand(command)) {
        // From the main menu a buffer command acts on TaskEntry's row, while a pick in the pop-up
        // menu acts on the row that was clicked. False tells the caller that the command was not
        // used.
        RunTaskBuffer(command, EntryList(), EntryRowNow());
        return true;
    }
    bool master = false;
    if (const auto key = SortKeyOfCommand(command, &master)) {
        SortList(*key, master);
        return true;
    }
    return false;
}

void FillTaskMenuContext(MenuContext& context) {
    context.taskBufferHasTask = Win().buffer.full;
}

void RefillPredefinedTasks() {
    const HWnd list = Win().predefined;
    if (!list) return;
    plat::SendMessage(list, Msg::ComboResetContent);
    for (const std::string& item : ReadPredefinedList(DataPath(kIdsPredefinedTasksFile)))
        plat::SendMessage(list, Msg::ComboAddString, 0, reinterpret_cast<LParam>(item.c_str()));
    // Emptying the combo also clears its edit field, so the heading is put back.
    plat::SetWindowText(list, plat::LoadString(kIdsPredefinedTasks));
}

void RedrawDailyList(plat::DC& dc) {
    PaintList(dc, TaskList::Daily);
}

void RedrawMasterList(plat::DC& dc) {
    PaintList(dc, TaskList::Master);
}

void ResetTaskEntry() {
    // Does not commit, so text typed but not stored is replaced by the row's stored title.
    ResetEntryOnDay();
    Repaint();
}

TaskWindowView CurrentTaskView() {
    const TaskWindow& c = Win();
    return {c.g, c.layout, c.keys, c.entry};
}

} // namespace qln
