// The task view driven as a user drives it: F5, clicks and typing in its
// window, the month and year bars, F2 or the program's end to leave it, the
// year file and the master list read back.
#include "organizer_fixture.h"

#include "common/year_files.h"
#include "organizer/base/commands.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/predefined.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/schedule/task_lists.h"
#include "organizer/views/ui/task_window.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "tests/support/display_keys.h"
#include "tests/support/dos_files.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

using qln::TaskColumn;
using qln::TaskFlag;
using qln::TaskList;
using qln::testing::Bytes;
using qln::testing::ReadBytes;

// Records are numbered by zero-based day of the year: January to May 2026 have 151 days, so 15
// June is 151 + 14 = 165 and 20 June is 170.
constexpr int kJune15 = 165; // record of 15 June 2026
constexpr int kJune20 = 170;

// Drives the task window through messages and key events. Day() shows the record in memory and
// Record() the one on disk, which lets a test tell an edit from a save. The usual order is
// CreateTaskFile, PutRecord, then Enter, because entering the view loads the day.
class TaskView : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        // The clock is set before any test calls Start, so the view opens on 15 June 2026 unless a
        // test changes the time first.
        clock.Set(qln::MakeTime(126, 5, 15, 9, 0));
    }
    // The code is the year counted from 1900, 126 being 2026.
    static std::string TaskFile(int code = 126) {
        return "C:\\" + qln::YearFileName("", "QLTASK", code);
    }
    void CreateTaskFile(int code = 126) { ASSERT_TRUE(qln::WriteTaskYearFile(TaskFile(code))); }
    // Needs the year file to exist already. A failed ASSERT leaves just this helper, and the test
    // body carries on.
    void PutRecord(int index, const qln::TaskDay& day) {
        auto file = qln::YearFile::Open(TaskFile(), qln::kTaskDaySize);
        ASSERT_TRUE(file);
        ASSERT_TRUE(qln::WriteTaskRecord(*file, index, day));
    }
    // Gives an empty vector when the file is missing that record, so callers check the size before
    // they index into the result.
    Bytes Record(int index) {
        Bytes all = ReadBytes(TaskFile());
        if (all.size() < static_cast<std::size_t>(index + 1) * qln::kTaskDaySize) return {};
        return Bytes(all.begin() + index * qln::kTaskDaySize,
                     all.begin() + (index + 1) * qln::kTaskDaySize);
    }
    // Starts the program, sizes the main window and goes to the task view with F5. The height
    // decides how many rows fit, and so whether a list can scroll; it is set before F5 so that the
    // view opens at that size.
    void Enter(int height = 760) {
        Start();
        plat::MoveWindow(Main(), 0, 0, 1000, height, true);
        Press(5);
        plat::UpdateWindow(Window());
        ASSERT_EQ(qln::Shell().CurrentView, 145);
    }
    plat::HWnd Window() { return qln::MainUi().task; }
    // Returned by value, so tests call it again after a step that scrolls, resizes or moves
    // TaskEntry.
    qln::TaskWindowView View() { return qln::CurrentTaskView(); }
    plat::HWnd Entry() { return View().entry; }
    // The list row, as opposed to the screen position: position 7 with the list scrolled by 1 is
    // row 8.
    int EntryRow() { return qln::EntryRow(View().layout.spot, View().layout.scroll); }
    // The middle of a cell of the row shown at `position`.
    plat::LParam CellPoint(TaskList list, int position, TaskColumn column) {
        const auto& g = View().geometry;
        const qln::TaskCell cell = g.Cell(list, column);
        // Half the width and half the pitch put the point in the middle of the cell, away from the
        // borders with its neighbours.
        return plat::MakeLParam(cell.x + cell.width / 2, g.RowTop(list, position) + g.Pitch() / 2);
    }
    void Click(TaskList list, int position, TaskColumn column) {
        plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton,
                          CellPoint(list, position, column));
        plat::SendMessage(Window(), plat::Msg::LButtonUp, 0, CellPoint(list, position, column));
    }
    // Goes through Qt's key events to the widget, so the text arrives as typing; Key() instead
    // sends a bare key-down message, for keys such as Return and Down.
    void Type(const char* text) { QTest::keyClicks(plat::WidgetOf(Entry()), text); }
    void Key(unsigned key) { plat::SendMessage(Entry(), plat::Msg::KeyDown, key); }
    // Sends what a scroll bar control sends its parent: the code in the first parameter and the
    // bar's own handle in the second, which tells the month bar (810) from the year bar (811).
    void StepBar(int bar, unsigned code) {
        plat::SendMessage(Window(), plat::Msg::HScroll, code,
                          plat::ToLParam(plat::GetDlgItem(Window(), bar)));
    }
    void PickPredefined(int index) {
        plat::HWnd list = plat::GetDlgItem(Window(), 814);
        ASSERT_TRUE(list);
        plat::SendMessage(list, plat::Msg::ComboSetCurSel, static_cast<plat::WParam>(index));
        // Under the Windows API, selecting an item by message does not notify the parent, so the
        // change notice is sent by hand.
        plat::SendMessage(Window(), plat::Msg::Command, plat::MakeWParam(814, plat::CbnSelChange),
                          plat::ToLParam(list));
    }
    // A reference to the loaded day, so a test sees edits here before they are written to the year
    // file.
    qln::TaskDay& Day() { return qln::Schedule().days.tasks.day; }
    // The string ids of the message boxes in the order they appeared; tests clear the recorder
    // when earlier boxes should not count.
    std::vector<int> Shown() {
        std::vector<int> ids;
        for (const auto& b : boxes.Shown())
            ids.push_back(b.stringId);
        return ids;
    }
    // Pixels of the title cell of a row shown at `position` that are red.
    int RedPixels(const QImage& image, TaskList list, int position) {
        const auto& g = View().geometry;
        const qln::TaskCell cell = g.Cell(list, TaskColumn::Title);
        int red = 0;
        // The last two pixel lines of the pitch are left out of the count.
        for (int y = g.RowTop(list, position); y < g.RowTop(list, position) + g.Pitch() - 2; ++y)
            for (int x = cell.x; x < cell.x + cell.width; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The limits accept the softened edges of red letters, while black text fails on
                // red and a white background fails on green and blue.
                if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++red;
            }
        return red;
    }
    // What the window answers TaskEntry's question for its colours.
    std::uint32_t EntryTextColour() {
        plat::ControlColors colors;
        colors.control = Entry();
        // EXPECT is used because gtest's ASSERT macros need a function returning void. The window
        // fills in the structure whose address it is given and answers 1.
        EXPECT_EQ(plat::SendMessage(Window(), plat::Msg::ControlColor, 0,
                                    reinterpret_cast<plat::LParam>(&colors)),
                  1);
        return colors.text;
    }
    // Builds a day from pairs of row and text, where a tab in the text separates title from note.
    // Just TaskUsed is set, so a test with a note adds the other flags itself.
    static qln::TaskDay DayWith(std::initializer_list<std::pair<int, const char*>> entries) {
        qln::TaskDay day = qln::EmptyTaskRecord();
        // The rows refer into the day, so writing through them changes the record that is
        // returned.
        const qln::TaskRows rows = qln::DailyRows(day);
        for (const auto& [row, text] : entries) {
            EXPECT_TRUE(qln::ReplaceEntry(rows.text, static_cast<std::size_t>(row), text));
            rows.flags[static_cast<std::size_t>(row)] = TaskFlag::TaskUsed;
        }
        return day;
    }

    plat::testing::FakeClock clock{0};
};

TEST_F(TaskView, ATaskDueTodayIsRedOneDueTomorrowAndOneWithoutADueDayAreNot) {
    CreateTaskFile();
    qln::TaskDay day = DayWith({{1, "Today"}, {2, "Tomorrow"}, {3, "Never"}});
    // Due dates use the clock's numbering, year from 1900 and month from 0: row 1 is due on the
    // clock's day, row 2 one day later, and row 3 keeps the empty record's due date.
    day.tasks[1].due = {126, 5, 15};
    day.tasks[2].due = {126, 5, 16};
    PutRecord(kJune15, day);
    Enter();
    // TaskEntry is on row 0 at this point, so rows 1 to 3 show the window's own painting and not
    // the edit control.
    const QImage image = plat::WidgetOf(Window())->grab().toImage();
    EXPECT_GT(RedPixels(image, TaskList::Daily, 1), 0);
    EXPECT_EQ(RedPixels(image, TaskList::Daily, 2), 0);
    EXPECT_EQ(RedPixels(image, TaskList::Daily, 3), 0);

    // Row 1 comes round again at the end to show that TaskEntry turns red once more after it has
    // been black.
    const struct {
        int row;
        std::uint32_t colour;
    } rows[] = {{1, 0xFF0000u}, {2, 0x000000u}, {3, 0x000000u}, {1, 0xFF0000u}};
    for (const auto& r : rows) {
        Click(TaskList::Daily, r.row, TaskColumn::Title);
        ASSERT_EQ(EntryRow(), r.row);
        EXPECT_EQ(EntryTextColour(), r.colour) << r.row;
        // The control shows it.
        const QColor text = plat::WidgetOf(Entry())->palette().color(QPalette::Text);
        // QColor::rgb() carries alpha in its top byte, which the mask removes before the
        // comparison.
        EXPECT_EQ(text.rgb() & 0xFFFFFFu, r.colour) << r.row;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TaskView, EnterOnTheLastVisibleRowScrollsByOneAndOnRow19Beeps) {
    CreateTaskFile();
    // A low window, so that fewer than the 20 daily rows fit and Return on the last visible one
    // has to scroll.
    Enter(500);
    const int visible = View().geometry.Visible(TaskList::Daily);
    ASSERT_LT(visible, 20);
    Click(TaskList::Daily, visible - 1, TaskColumn::Title);
    ASSERT_EQ(EntryRow(), visible - 1);
    Type("Last");
    Key(plat::KeyReturn);
    // The list moves, not TaskEntry. If 8 rows were visible, it would stay at position 7 while
    // scroll went from 0 to 1, taking it from row 7 to row 8.
    EXPECT_EQ(View().layout.scroll[0], 1);
    EXPECT_EQ(View().layout.spot.position, visible - 1);
    EXPECT_EQ(EntryRow(), visible);
    EXPECT_EQ(qln::EntryTitle(Day().text, static_cast<std::size_t>(visible - 1)), "Last");
    // Each Return has to advance one row for this loop to end.
    while (EntryRow() < 19)
        Key(plat::KeyReturn);
    // The furthest scroll puts row 19 at the bottom; with 8 visible rows that would be 12, and
    // position 7 + 12 = 19.
    EXPECT_EQ(View().layout.scroll[0], 20 - visible);
    const int beeps = boxes.Beeps();
    Key(plat::KeyReturn);
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
    EXPECT_EQ(EntryRow(), 19);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TaskView, ClearingATitleAndMovingAwayEmptiesTheSavedRow) {
    CreateTaskFile();
    qln::TaskDay day = DayWith({{0, "Old\tits note"}});
    // Every kind of leftover is planted in the row, flags, note, dates, priority and category, so
    // the byte comparison at the end shows whether clearing the title resets them as well.
    day.dayheader[0] =
        TaskFlag::TaskUsed | TaskFlag::TaskHasNote | TaskFlag::TaskDetails | TaskFlag::TaskDone;
    day.tasks[0].due = {126, 6, 1};
    day.tasks[0].enter = {126, 5, 1};
    day.tasks[0].priority = 3;
    day.tasks[0].category = 1;
    PutRecord(kJune15, day);
    Enter();
    ASSERT_EQ(plat::GetWindowText(Entry()), "Old");
    // End and three Backspaces remove "Old" letter by letter. The note is not in the control, so
    // nothing typed here touches it directly.
    displaykeys::Press(Entry(), Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        displaykeys::Press(Entry(), Qt::Key_Backspace);
    ASSERT_EQ(plat::GetWindowText(Entry()), "");
    // Moving down commits the emptied title; F2 below then leaves the view, after which the record
    // is read from disk.
    Key(plat::KeyDown);
    EXPECT_EQ(EntryRow(), 1);
    Press(2);
    // The record is now that of a day without tasks (its status aside).
    Bytes expected(qln::kTaskDaySize);
    qln::EncodeTaskDay(qln::EmptyTaskRecord(), std::span<std::uint8_t, qln::kTaskDaySize>(
                                                   expected.data(), expected.size()));
    Bytes record = Record(kJune15);
    ASSERT_EQ(record.size(), expected.size());
    for (std::size_t i = 1; i < record.size(); ++i)
        ASSERT_EQ(record[i], expected[i]) << "byte " << i;
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TaskView, CtrlCOnAnEmptyRowShows744CompletedBy756) {
    CreateTaskFile();
    Enter();
    ASSERT_EQ(plat::GetFocus(), Entry());
    // In this control Ctrl+C checks a task off and does not copy. Without a title there is nothing
    // to check, so the flags must stay 0.
    displaykeys::Press(Entry(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const auto& box = boxes.Shown()[0];
    EXPECT_EQ(box.stringId, 744);
    EXPECT_EQ(box.text,
              "No ITEM in this slot. Type in the ITEM first . Check it off when it is done.");
    EXPECT_EQ(box.style, plat::MbOk | plat::MbIconWarning);
    EXPECT_EQ(Day().dayheader[0], 0);

    // With a title the same keys check the row off and on.
    Type("Call Bob");
    displaykeys::Press(Entry(), Qt::Key_C, Qt::ControlModifier);
    // TaskDone stands alone because the typed title is still uncommitted; TaskUsed is set when the
    // title is stored.
    EXPECT_EQ(Day().dayheader[0], TaskFlag::TaskDone);
    displaykeys::Press(Entry(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Day().dayheader[0], 0);
    EXPECT_EQ(plat::GetWindowText(Entry()), "Call Bob"); // other Ctrl keys do nothing to it
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(TaskView, AWindowTallerThanTwentyDailyRowsShowsEmptyBoxesAndAClickThereSays824) {
    CreateTaskFile();
    // Tall enough for more than 20 positions, which leaves boxes on screen with no daily row
    // behind them.
    Enter(1000);
    const auto& g = View().geometry;
    ASSERT_GT(g.Visible(TaskList::Daily), 20);
    const QImage image = plat::WidgetOf(Window())->grab().toImage();
    const qln::TaskCell title = g.Cell(TaskList::Daily, TaskColumn::Title);
    EXPECT_EQ(image.pixelColor(title.x + 5, g.RowTop(TaskList::Daily, 20) + 5), QColor(Qt::white));
    const int beeps = boxes.Beeps();
    // Positions count from 0, so 20 is the first one past the last row, 19. TaskEntry has to stay
    // where it was.
    Click(TaskList::Daily, 20, TaskColumn::Title);
    ASSERT_EQ(Shown(), std::vector<int>{824});
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconStop);
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
    EXPECT_EQ(EntryRow(), 0);
}

TEST_F(TaskView, MonthAndYearStepsStayWithinTheServedYears) {
    // Years count from 1900 and months from 0. A step beyond 1971 or 2105 leaves the date alone,
    // and a day the target month lacks becomes its last day: 31 January gives 28 February in 2026,
    // 29 in 2028, and 28 in 2100, which is not a leap year.
    struct Case {
        const char* what;
        plat::TimeValue now;
        int bar;
        unsigned code;
        int year, mon, day;
    } cases[] = {
        {"January 1971 back", qln::MakeTime(71, 0, 10, 9, 0), 810, plat::SbLineUp, 71, 0, 10},
        {"1971 a year back", qln::MakeTime(71, 5, 10, 9, 0), 811, plat::SbLineUp, 71, 5, 10},
        {"31 January 2026", qln::MakeTime(126, 0, 31, 9, 0), 810, plat::SbLineDown, 126, 1, 28},
        {"31 January 2028", qln::MakeTime(128, 0, 31, 9, 0), 810, plat::SbLineDown, 128, 1, 29},
        {"31 January 2100", qln::MakeTime(200, 0, 31, 9, 0), 810, plat::SbLineDown, 200, 1, 28},
        {"29 February 2028 a year on", qln::MakeTime(128, 1, 29, 9, 0), 811, plat::SbLineDown, 129,
         1, 28},
        {"December 2105 on", qln::MakeTime(205, 11, 10, 9, 0), 810, plat::SbLineDown, 205, 11, 10},
        {"2105 a year on", qln::MakeTime(205, 3, 10, 9, 0), 811, plat::SbLineDown, 205, 3, 10},
    };
    for (const auto& c : cases) {
        // The clock has to be set before Enter, since the view opens on the current day; tearing
        // the organizer down at the end lets the next case start it afresh.
        clock.Set(c.now);
        Enter();
        boxes.Clear();
        StepBar(c.bar, c.code);
        const std::tm shown = qln::LocalTimeOf(qln::Schedule().days.taskDay);
        EXPECT_EQ(shown.tm_year, c.year) << c.what;
        EXPECT_EQ(shown.tm_mon, c.mon) << c.what;
        EXPECT_EQ(shown.tm_mday, c.day) << c.what;
        qln::TearDownOrganizer();
    }
}

TEST_F(TaskView, ADaySelectorClickSavesTheOldDayBeforeLoadingTheNewOne) {
    CreateTaskFile();
    PutRecord(kJune20, DayWith({{2, "Waiting"}}));
    Enter();
    // Left uncommitted on purpose: the click on another day must store it in the 15 June record
    // before that day is replaced in memory.
    Type("Dentist");
    // 20 June 2026 is the Saturday of the grid's third week.
    const auto& g = View().geometry;
    const qln::MonthGrid grid = qln::MonthGridOf(g.page);
    // With weeks starting on Sunday, 1 June 2026 is a Monday and the weeks run 1-6, 7-13 and
    // 14-20. The 20th is thus in column 6, and in row 3 because row 0 lies above the first week.
    // The halves aim at the middle of the cell.
    plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(grid.left + 6 * grid.column + grid.column / 2,
                                       grid.top + 3 * grid.rowHeight + grid.rowHeight / 2));
    EXPECT_EQ(qln::LocalTimeOf(qln::Schedule().days.taskDay).tm_mday, 20);
    const Bytes saved = Record(kJune15);
    ASSERT_EQ(saved.size(), qln::kTaskDaySize);
    // The flags follow the status byte, so row 0's flag is at offset 1.
    EXPECT_EQ(saved[1], TaskFlag::TaskUsed);
    // Row 0's text starts at offset 470: seven letters of "Dentist" and the 0x7F mark that ends an
    // entry make eight bytes.
    const std::string text(saved.begin() + 470, saved.begin() + 478);
    EXPECT_EQ(text, "Dentist\x7f");
    // The new day is shown, TaskEntry on its first row.
    EXPECT_EQ(qln::EntryTitle(Day().text, 2), "Waiting");
    EXPECT_EQ(EntryRow(), 0);
    EXPECT_EQ(plat::GetWindowText(Entry()), "");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TaskView, WithoutAYearFileTheDailyListRefusesAndTheMasterListIsSavedAtExit) {
    // No year file has been created, so merely entering the view gives the 839 warning; refused
    // edits below show the same string with a stop icon.
    Enter();
    ASSERT_EQ(Shown(), std::vector<int>{839});
    EXPECT_EQ(boxes.Shown()[0].style & plat::MbIconWarning, plat::MbIconWarning);
    boxes.Clear();
    Click(TaskList::Daily, 2, TaskColumn::Title);
    Key(plat::KeyReturn);
    Type("abc");
    // The click, the Return and the three typed letters raise two boxes between them, and none of
    // the letters reaches the control.
    EXPECT_EQ(Shown(), (std::vector<int>{839, 839}));
    for (const auto& b : boxes.Shown())
        EXPECT_EQ(b.style, plat::MbOk | plat::MbIconStop);
    EXPECT_EQ(plat::GetWindowText(Entry()), "");
    EXPECT_EQ(EntryRow(), 0);

    boxes.Clear();
    // The master list is kept in its own file, so it takes edits even when the year file is
    // missing.
    Click(TaskList::Master, 1, TaskColumn::Title);
    Type("Plan");
    plat::SendMessage(Main(), plat::Msg::Close);
    EXPECT_TRUE(boxes.Shown().empty());
    const Bytes master = ReadBytes("C:\\MASTERTK.QLN");
    ASSERT_EQ(master.size(), qln::kMasterFileSize);
    EXPECT_EQ(master[0], 0);
    EXPECT_EQ(master[1], TaskFlag::TaskUsed);
    const std::string text(master.begin() + qln::kMasterTextOffset,
                           master.begin() + qln::kMasterTextOffset + 7);
    // Empty rows still keep their end mark: one byte for row 0, "Plan" and its mark for row 1,
    // then the mark of row 2, seven bytes in total.
    EXPECT_EQ(text, "\x7fPlan\x7f\x7f");
}

TEST_F(TaskView, APredefinedTaskIsFilledInFromTheFrontCard) {
    CreateTaskFile();
    // A name between backslashes is replaced by that field of the front card: the card line "Name:
    // Smith" turns "Call \Name\" into "Call Smith".
    ASSERT_TRUE(qln::WritePredefinedList("C:\\TASKACT.QLN", {"Call \\Name\\"}));
    Enter();
    AddCard("Smith", "Name: Smith\r\nPhone: 555");
    PickPredefined(0);
    EXPECT_EQ(qln::EntryTitle(Day().text, 0), "Call Smith");
    // The picked task is stored and flagged at once; no key press or row change is needed to
    // commit it.
    EXPECT_EQ(Day().dayheader[0], TaskFlag::TaskUsed);
    EXPECT_EQ(plat::GetWindowText(Entry()), "Call Smith");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TaskView, APredefinedTaskForADayWithoutItsFileSays839AndChangesNothing) {
    ASSERT_TRUE(qln::WritePredefinedList("C:\\TASKACT.QLN", {"Dentist"}));
    Enter();
    // Entering without a year file has already shown 839 once, so it is cleared to leave just the
    // box caused by the pick.
    boxes.Clear();
    PickPredefined(0);
    EXPECT_EQ(Shown(), std::vector<int>{839});
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconStop);
    EXPECT_EQ(Day().dayheader[0], 0);
    EXPECT_EQ(qln::EntryTitle(Day().text, 0), "");
    EXPECT_EQ(plat::GetWindowText(Entry()), "");
}

TEST_F(TaskView, EnteringWithACarriedDateKeepsItAndOtherwiseShowsToday) {
    CreateTaskFile();
    PutRecord(kJune20, DayWith({{0, "Carried"}}));
    Start();
    // A day double-clicked in the week of tasks is carried to the task view.
    Dispatch(358);
    const plat::TimeValue june20 = qln::MakeTime(126, 5, 20, 10, 1, 30);
    // Set after the switch to view 358 and before the one to 145, which is where it is picked up.
    qln::Shell().carriedDate = june20;
    Dispatch(145);
    ASSERT_EQ(qln::Shell().CurrentView, 145);
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.taskDay, june20));
    EXPECT_EQ(plat::GetWindowText(Entry()), "Carried");
    Press(2);
    Press(5);
    // The carried date is used up by one entry: leaving with F2 and returning with F5 shows the
    // clock's day, 15 June, whose first row is empty.
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.taskDay, plat::Now()));
    EXPECT_EQ(plat::GetWindowText(Entry()), "");
}

// A title that does not fit stays typed on its row, whether another row's
// title is clicked or the window shrinks under it.
TEST_F(TaskView, ATitleThatDoesNotFitStaysTypedWhenClickedAwayOrResized) {
    CreateTaskFile();
    // 70 entry marks and 755 bytes of row 5: 825 bytes of daily text.
    qln::TaskDay day = DayWith({});
    // The ten characters typed below would bring the text to 835 bytes, which is more than the
    // area takes.
    ASSERT_TRUE(qln::ReplaceEntry(day.text, 5, "Big\t" + std::string(751, 'n')));
    day.dayheader[5] = TaskFlag::TaskUsed | TaskFlag::TaskHasNote;
    ASSERT_EQ(qln::AreaLength(day.text), 825u);
    PutRecord(kJune15, day);
    Enter();
    Click(TaskList::Daily, 1, TaskColumn::Title);
    Type("0123456789");
    Click(TaskList::Daily, 3, TaskColumn::Title);
    // Clicking row 3 first tries to commit row 1. That fails, so TaskEntry stays put with its
    // text, and the stored row and its flag remain untouched.
    ASSERT_EQ(Shown(), std::vector<int>{1046});
    EXPECT_EQ(boxes.Shown()[0].text, "Not enough space for 6/15/26.");
    EXPECT_EQ(EntryRow(), 1);
    EXPECT_EQ(plat::GetWindowText(Entry()), "0123456789");
    EXPECT_EQ(qln::EntryText(Day().text, 1), "");
    EXPECT_EQ(Day().dayheader[1], 0);

    // A window of one daily row: the list scrolls to keep row 1 under TaskEntry.
    boxes.Clear();
    const auto& g = View().geometry;
    // The height is everything above the daily list, one row, the status bar and one spare pixel,
    // which leaves room for exactly one row.
    plat::MoveWindow(Window(), 0, 0, 1000,
                     g.Top(TaskList::Daily) + g.Pitch() + qln::kStatusBarHeight + 1, true);
    ASSERT_EQ(View().geometry.Visible(TaskList::Daily), 1);
    // Resizing tries the commit again, so the same refusal appears once more.
    EXPECT_EQ(Shown(), std::vector<int>{1046});
    EXPECT_EQ(EntryRow(), 1);
    // With a single position on screen, row 1 can be shown only if the list is scrolled by 1.
    EXPECT_EQ(View().layout.scroll[0], 1);
    EXPECT_EQ(plat::GetWindowText(Entry()), "0123456789");
    EXPECT_EQ(qln::EntryText(Day().text, 5), "Big\t" + std::string(751, 'n'));
}

} // namespace

namespace {

TEST_F(TaskView, CtrlDoubleClickOnThePriorityColumnDeletesTheRowAfter758) {
    CreateTaskFile();
    qln::TaskDay day = DayWith({{0, "Keep"}, {1, "Drop\twith a note"}});
    day.dayheader[1] |= TaskFlag::TaskHasNote | TaskFlag::TaskDetails;
    day.tasks[1].priority = 2;
    PutRecord(kJune15, day);
    Enter();
    const plat::LParam at = CellPoint(TaskList::Daily, 1, TaskColumn::Priority);
    // Follows the Windows order for a double click: a full press and release, then a double-click
    // message in place of the second press, with Ctrl held throughout.
    auto ctrlDoubleClick = [&] {
        plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton | plat::MkControl, at);
        plat::SendMessage(Window(), plat::Msg::LButtonUp, plat::MkControl, at);
        plat::SendMessage(Window(), plat::Msg::LButtonDblClk, plat::MkLButton | plat::MkControl,
                          at);
    };
    // The answer is queued beforehand because the box is answered while the double click is still
    // being handled.
    boxes.Answer({plat::IdNo});
    ctrlDoubleClick();
    ASSERT_EQ(Shown(), std::vector<int>{758});
    // Just the title is quoted; the note after the tab is left out.
    EXPECT_EQ(boxes.Shown()[0].text, "Delete task \"Drop\"?");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbYesNo | plat::MbIconWarning);
    EXPECT_EQ(qln::EntryText(Day().text, 1), "Drop\twith a note");
    boxes.Answer({plat::IdYes});
    ctrlDoubleClick();
    EXPECT_EQ(Day().dayheader[1], 0);
    EXPECT_EQ(qln::EntryText(Day().text, 1), "");
    // Deleting resets the row's details along with its text and flags, so a later task in this row
    // does not inherit the priority.
    EXPECT_EQ(Day().tasks[1].priority, 0);
    EXPECT_EQ(qln::EntryTitle(Day().text, 0), "Keep");
    EXPECT_EQ(EntryRow(), 0); // the press with Ctrl held did not move TaskEntry
}

TEST_F(TaskView, TheEntryBoxOfAnEmptyRowShows744CompletedBy757) {
    CreateTaskFile();
    Enter();
    // The same refusal is reached by two routes: the key on an empty daily row and a click in the
    // info column of an empty master row.
    displaykeys::Press(Entry(), Qt::Key_E, Qt::ControlModifier);
    Click(TaskList::Master, 3, TaskColumn::Info);
    ASSERT_EQ(Shown(), (std::vector<int>{744, 744}));
    for (const auto& box : boxes.Shown()) {
        EXPECT_EQ(box.text, "No ITEM in this slot. Type in the ITEM first  then Assign features "
                            "to it.");
        EXPECT_EQ(box.style, plat::MbOk | plat::MbIconWarning);
    }
    // A row with a title: TaskEntry's text is committed before the box, which
    // sees it as stored.
    boxes.Clear();
    Type("Report");
    plat::testing::DialogDriver dialogs;
    std::string stored;
    dialogs.On(1005, [&](plat::HWnd dlg) {
        // Read while the box is open, which is the moment that shows the typed title was committed
        // before the box came up.
        stored = qln::EntryTitle(Day().text, 0);
        plat::SetDlgItemText(dlg, 11, "by Friday");
        plat::testing::PressButton(dlg, 38);
    });
    displaykeys::Press(Entry(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{1005});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(stored, "Report");
    // The box's text is stored behind the title, separated by a tab, so TaskEntry goes on showing
    // the title alone.
    EXPECT_EQ(qln::EntryText(Day().text, 0), "Report\tby Friday");
    EXPECT_EQ(Day().dayheader[0],
              TaskFlag::TaskUsed | TaskFlag::TaskDetails | TaskFlag::TaskHasNote);
    EXPECT_EQ(plat::GetWindowText(Entry()), "Report");
}

TEST_F(TaskView, TheInfoKeyBoxesPickWhatTheFourthColumnShows) {
    CreateTaskFile();
    Enter();
    // 812 belongs to the daily list and 813 to the master list. Both offer the same four keys,
    // with index 0 the due date, 2 the category and 3 the assignee.
    for (int id : {812, 813}) {
        plat::HWnd combo = plat::GetDlgItem(Window(), id);
        ASSERT_TRUE(combo);
        ASSERT_EQ(plat::SendMessage(combo, plat::Msg::ComboGetCount), 4);
        std::string item;
        plat::SendMessage(combo, plat::Msg::ComboGetLBText, 2,
                          reinterpret_cast<plat::LParam>(&item));
        EXPECT_EQ(item, "Category");
        EXPECT_EQ(plat::SendMessage(combo, plat::Msg::ComboGetCurSel), 0);
    }
    plat::HWnd master = plat::GetDlgItem(Window(), 813);
    plat::SendMessage(master, plat::Msg::ComboSetCurSel, 3);
    plat::SendMessage(Window(), plat::Msg::Command, plat::MakeWParam(813, plat::CbnSelChange),
                      plat::ToLParam(master));
    EXPECT_EQ(View().infoKeys[1], qln::InfoKey::Assign);
    // Index 0 is the daily list, which must keep its key when the master list's box changes.
    EXPECT_EQ(View().infoKeys[0], qln::InfoKey::DueDate);
}

TEST_F(TaskView, TheListScrollBarsMoveTheListUnderTaskEntryAndBeepAtTheEnds) {
    CreateTaskFile();
    PutRecord(kJune15, DayWith({{0, "First"}, {1, "Second"}}));
    Enter(500);
    plat::HWnd bar = plat::GetDlgItem(Window(), 1101);
    ASSERT_TRUE(bar);
    const int beeps = boxes.Beeps();
    // The list is already at the top, so this step can only beep.
    plat::SendMessage(Window(), plat::Msg::VScroll, plat::SbLineUp, plat::ToLParam(bar));
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
    plat::SendMessage(Window(), plat::Msg::VScroll, plat::SbLineDown, plat::ToLParam(bar));
    EXPECT_EQ(View().layout.scroll[0], 1);
    EXPECT_EQ(plat::GetWindowText(Entry()), "Second"); // TaskEntry stays on its screen row
    EXPECT_EQ(plat::GetScrollPos(bar, plat::SbCtl), 1);
    const int visible = View().geometry.Visible(TaskList::Daily);
    plat::SendMessage(Window(), plat::Msg::VScroll, plat::SbPageDown, plat::ToLParam(bar));
    // A page moves by the number of visible rows but stops where row 19 is at the bottom. With 8
    // visible it would go from 1 to 9; with 12 it would stop at 8 instead of 13.
    EXPECT_EQ(View().layout.scroll[0], std::min(1 + visible, 20 - visible));
    // The high word carries the thumb position, here 0, which takes the list straight back to its
    // top.
    plat::SendMessage(Window(), plat::Msg::VScroll, plat::MakeWParam(plat::SbThumbPosition, 0),
                      plat::ToLParam(bar));
    EXPECT_EQ(View().layout.scroll[0], 0);
    EXPECT_EQ(plat::GetWindowText(Entry()), "First");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TaskView, RedrawOffHidesTheChildrenAndOnShowsThemAgain) {
    CreateTaskFile();
    Enter();
    // Switching redraw off is expected to hide the child controls themselves and not merely hold
    // back their painting; the second loop catches one that stays hidden.
    plat::SetRedraw(Window(), false);
    for (int id : {730, 810, 811, 812, 813, 814, 1101, 1201})
        EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(Window(), id))) << id;
    plat::SetRedraw(Window(), true);
    for (int id : {730, 810, 811, 812, 813, 814, 1101, 1201})
        EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(Window(), id))) << id;
}

TEST_F(TaskView, TheSetupDialogInTaskModeRefillsThePredefinedTasks) {
    CreateTaskFile();
    Enter();
    plat::testing::DialogDriver dialogs;
    // Button 110 adds the typed task and button 2 closes the box; the addition must survive
    // closing that way.
    dialogs.On(30, [&](plat::HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "Report");
        plat::testing::PressButton(dlg, 110);
        plat::testing::PressButton(dlg, 2);
    });
    Dispatch(144);
    plat::HWnd list = plat::GetDlgItem(Window(), 814);
    // No predefined list was written beforehand, so the single item has to be the one just added,
    // and the open view picked it up without being entered again.
    ASSERT_EQ(plat::SendMessage(list, plat::Msg::ComboGetCount), 1);
    std::string item;
    plat::SendMessage(list, plat::Msg::ComboGetLBText, 0, reinterpret_cast<plat::LParam>(&item));
    EXPECT_EQ(item, "Report");
    // The box still shows its caption, so refilling it did not select the new task.
    EXPECT_EQ(plat::GetWindowText(list), "Predefined Tasks");
}

TEST_F(TaskView, EndingTheProgramInTheTaskViewSavesTheTypedDailyTask) {
    CreateTaskFile();
    Enter();
    Type("Taxes");
    // The title is still uncommitted when the window closes, so closing has to store the row and
    // write the day's record.
    plat::SendMessage(Main(), plat::Msg::Close);
    const Bytes record = Record(kJune15);
    ASSERT_EQ(record.size(), qln::kTaskDaySize);
    EXPECT_EQ(record[1], TaskFlag::TaskUsed);
    EXPECT_EQ(std::string(record.begin() + 470, record.begin() + 476), "Taxes\x7f");
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace

namespace {

using TaskClipboard = TaskView;

// The pop-up on a daily row copies it; the Edit menu's paste puts it on the
// master row TaskEntry sits on; the menu items gray with the buffer.
TEST_F(TaskClipboard, ThePopUpCopiesAndTheEditMenuPastesIntoTheOtherList) {
    CreateTaskFile();
    PutRecord(kJune15, DayWith({{0, "Water the plants"}}));
    Enter();
    std::vector<std::pair<std::string, bool>> seen;
    // Queued before the right click so that it fires while the menu is up, whether events run
    // inside that message or in the ProcessPendingMessages call after it.
    QTimer::singleShot(0, [&seen] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions())
            seen.emplace_back(a->text().toStdString(), a->isEnabled());
        popup->actions()[1]->trigger(); // Copy
        popup->close();
    });
    plat::SendMessage(Window(), plat::Msg::RButtonDown, plat::MkRButton,
                      CellPoint(TaskList::Daily, 0, TaskColumn::Title));
    plat::ProcessPendingMessages();
    // The states were read before Copy was triggered, with the buffer still empty, which is why
    // Paste and Clear buffer are gray.
    const std::vector<std::pair<std::string, bool>> items = {{"C&ut task", true},
                                                             {"Co&py task", true},
                                                             {"&Paste task", false},
                                                             {"&Delete task", true},
                                                             {"Clear &buffer", false}};
    EXPECT_EQ(seen, items);
    // The menu bar is not really opened here, so the message that precedes opening it is sent by
    // hand to bring the gray states up to date.
    plat::SendMessage(Main(), plat::Msg::InitMenu,
                      reinterpret_cast<plat::WParam>(plat::GetMenu(Main())));
    const plat::HMenu menu = plat::GetMenu(Main());
    // With a task in the buffer the states swap: Copy is gray and Paste is available.
    EXPECT_TRUE(plat::GetMenuState(menu, qln::CmdItemCopy, plat::MfByCommand) & plat::MfGrayed);
    EXPECT_FALSE(plat::GetMenuState(menu, qln::CmdItemPaste, plat::MfByCommand) & plat::MfGrayed);
    // Paste goes to the row under TaskEntry, so this click chooses the destination, master row 2.
    Click(TaskList::Master, 2, TaskColumn::Title);
    Dispatch(qln::CmdItemPaste);
    const qln::MasterTasks& master = qln::Schedule().days.taskLists.master;
    EXPECT_EQ(master.flags[2], qln::TaskFlag::TaskUsed);
    EXPECT_EQ(qln::EntryTitle(master.text, 2), "Water the plants");
    EXPECT_EQ(plat::GetWindowText(Entry()), "Water the plants");
    EXPECT_EQ(qln::EntryTitle(qln::DailyRows(Day()).text, 0), "Water the plants"); // a copy
    EXPECT_TRUE(boxes.Shown().empty());
}

// On a day without its task file the Edit menu's commands say 839 and
// change nothing, as the pop-up does.
TEST_F(TaskClipboard, TheEditMenuOnADailyListWithoutAFileSays839) {
    Enter();
    boxes.Clear();
    for (unsigned command : {qln::CmdItemCut, qln::CmdItemCopy, qln::CmdItemPaste,
                             qln::CmdItemDelete, qln::CmdClearBuffer})
        Dispatch(command);
    // One box for each command; copying and clearing the buffer are refused too, although neither
    // would alter the day.
    EXPECT_EQ(Shown(), std::vector<int>(5, 839));
}

// Sorting the master list by category: none first, then 0, 1, 2; the fourth
// column's box shows the key and the list is at its top.
TEST_F(TaskClipboard, ASortByCategoryOrdersTheMasterListAndShowsTheKey) {
    CreateTaskFile();
    Enter();
    qln::MasterTasks& master = qln::Schedule().days.taskLists.master;
    // A category of -1 means none and so sorts before 0. Two and one start in the wrong order, so
    // the sort has to move something.
    const std::pair<const char*, std::int8_t> rows[] = {
        {"none", -1}, {"zero", 0}, {"two", 2}, {"one", 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(qln::ReplaceEntry(master.text, i, rows[i].first));
        master.flags[i] = qln::TaskFlag::TaskUsed;
        master.tasks[i].category = rows[i].second;
    }
    Dispatch(qln::CmdSortMasterByCategory);
    const char* want[] = {"none", "zero", "one", "two"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(qln::EntryTitle(master.text, i), want[i]);
    // Index 2 is "Category" in the master list's key box, so the sort command changed the visible
    // selection along with the stored key.
    EXPECT_EQ(plat::SendMessage(plat::GetDlgItem(Window(), 813), plat::Msg::ComboGetCurSel), 2);
    EXPECT_EQ(View().layout.scroll[1], 0);
    EXPECT_EQ(View().infoKeys[1], qln::InfoKey::Category);
    // Priority leaves the box as it is.
    Dispatch(qln::CmdSortMasterByPriority);
    EXPECT_EQ(View().infoKeys[1], qln::InfoKey::Category);
}

} // namespace
