// The calendar view driven as a user drives it: F4, clicks, drags and typing
// in its window, F2 to leave it, the year files read back.
#include "organizer_fixture.h"

#include <functional>

#include "common/year_files.h"
#include "organizer/base/commands.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/intl.h"
#include "organizer/schedule/predefined.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/ui/calendar_window.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "tests/support/display_keys.h"
#include "tests/support/dos_files.h"
#include "tests/support/entry_text.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

using qln::testing::Bytes;
using qln::testing::ReadBytes;

// Records are numbered from zero by day of the year: January to May 2026 have 151 days, and 151 +
// 14 = 165.
constexpr int kJune15 = 165; // record of 15 June 2026

// Fixture for the calendar view. A test first writes the files it needs, then calls Enter, works
// in the window through messages, and presses F2 with Press(2) so that the day is saved before
// Record or CallRecord reads the file. Half-hour slots start at 5:00, so slot = (hour - 5) * 2:
// slot 8 is 9:00, slot 14 is noon, and the last one, 37, is 23:30.
class CalendarView : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        // Years count from 1900 and months from 0, so this is 15 June 2026, 6:10. The tests depend
        // on it for the day shown and for the first slot in view.
        clock.Set(qln::MakeTime(126, 5, 15, 6, 10));
    }
    // Writes the calendar and the call file of one year; code 126 stands for 2026. Tests that
    // check the behaviour without files leave this call out.
    void CreateYearFiles(int code = 126) {
        ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(code)));
        ASSERT_TRUE(qln::WriteCallYearFile("C:\\" + qln::YearFileName("", "CALL", code)));
    }
    static std::string Calendar(int code) { return "C:\\" + qln::YearFileName("", "QLNCAL", code); }
    // Starts the organizer, sizes the main window and presses F4. The height decides how many rows
    // are visible, so tests about scrolling or the end of the call list pass their own. Files the
    // window reads when it opens must be written before this.
    void Enter(int height = 760) {
        Start();
        plat::MoveWindow(Main(), 0, 0, 1000, height, true);
        Press(4);
        plat::UpdateWindow(Window());
        ASSERT_EQ(qln::Shell().CurrentView, 400);
    }
    plat::HWnd Window() { return qln::MainUi().calendar; }
    qln::CalendarWindowView View() { return qln::CurrentCalendarView(); }
    // The middle of a slot's row, in the time or the text column.
    plat::LParam SlotPoint(int slot, bool timeColumn) {
        const auto v = View();
        const auto& g = v.geometry;
        EXPECT_GE(slot, v.firstSlot);
        EXPECT_LT(slot, v.firstSlot + g.VisibleSlots());
        const int x = timeColumn ? g.TimeLeft() + 2 : g.EventTextLeft() + 10;
        return plat::MakeLParam(x, g.EventTop() + (slot - v.firstSlot) * g.RowPitch() +
                                       g.RowPitch() / 2);
    }
    // Works in both directions. The moves cover every slot from `from` up to but not including
    // `to`; the target itself is reached by the button release. Drag(8, 12) moves over 8, 9, 10
    // and 11 and lets go at 12.
    void Drag(int from, int to) {
        plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton, SlotPoint(from, true));
        for (int s = from; s != to; s += to > from ? 1 : -1)
            plat::SendMessage(Window(), plat::Msg::MouseMove, plat::MkLButton, SlotPoint(s, true));
        plat::SendMessage(Window(), plat::Msg::LButtonUp, 0, SlotPoint(to, true));
    }
    void ClickText(int slot) {
        plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton,
                          SlotPoint(slot, false));
        plat::SendMessage(Window(), plat::Msg::LButtonUp, 0, SlotPoint(slot, false));
    }
    // Typing goes through Qt key events to the row editor, while Key sends a platform message;
    // text needs the first, since it is the widget that turns keys into characters.
    void Type(const char* text) { QTest::keyClicks(plat::WidgetOf(View().editor), text); }
    void Key(unsigned key) { plat::SendMessage(View().editor, plat::Msg::KeyDown, key); }
    // Reads one 1500-byte day from the file on disk, so it shows what was saved and not what the
    // view holds. June 15 is bytes 247500 to 248999. A file too short for the record gives an
    // empty result, which is why callers check the size before indexing.
    Bytes Record(int code, int index) {
        Bytes all = ReadBytes(Calendar(code));
        if (all.size() < static_cast<std::size_t>(index + 1) * 1500) return {};
        return Bytes(all.begin() + index * 1500, all.begin() + (index + 1) * 1500);
    }
    // Gives the string ids of the message boxes in the order they appeared. They pile up until
    // boxes.Clear().
    std::vector<int> Shown() {
        std::vector<int> ids;
        for (const auto& b : boxes.Shown())
            ids.push_back(b.stringId);
        return ids;
    }

    // Puts a prepared day into the 2026 calendar file. The file must exist, and the call must come
    // before Enter if the view is to load the day.
    void PutRecord(int index, const qln::CalendarDay& day) {
        auto file = qln::YearFile::Open(Calendar(126), qln::kCalendarDaySize);
        ASSERT_TRUE(file);
        ASSERT_TRUE(qln::WriteCalendarRecord(*file, index, day));
    }
    static std::string Calls(int code) { return "C:\\" + qln::YearFileName("", "CALL", code); }
    // Same as Record, for the 1000-byte days of the call file. In a call day the flags start at
    // byte 1 and the texts at byte 50.
    Bytes CallRecord(int index) {
        Bytes all = ReadBytes(Calls(126));
        if (all.size() < static_cast<std::size_t>(index + 1) * 1000) return {};
        return Bytes(all.begin() + index * 1000, all.begin() + (index + 1) * 1000);
    }
    // A point on call row r: in the done column, the text or the status column.
    enum class Column { Done, Text, Status };
    plat::LParam CallPoint(int row, Column column) {
        const auto v = View();
        const auto& g = v.geometry;
        const int x = column == Column::Done   ? g.CallLeft() + 2
                      : column == Column::Text ? g.CallTextLeft() + 10
                                               : g.CallStatusLeft() + 4;
        return plat::MakeLParam(x, g.CallTop() + (row - v.firstCall) * g.RowPitch() +
                                       g.RowPitch() / 2);
    }
    void ClickCall(int row, Column column) {
        plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton,
                          CallPoint(row, column));
        plat::SendMessage(Window(), plat::Msg::LButtonUp, 0, CallPoint(row, column));
    }
    // A live reference to the day the page holds; it changes with each action, so a test that
    // compares before and after needs a copy.
    const qln::CallDay& CallDay() { return qln::Schedule().days.calls.day; }
    QImage Grab() { return plat::WidgetOf(Window())->grab().toImage(); }
    // Samples two pixels below the top of the slot's row. Callers pass an x near the right end of
    // the text column, beyond short titles, to get the background colour.
    QColor PixelOfSlot(const QImage& image, int slot, int x) {
        const auto v = View();
        const int y = v.geometry.EventTop() + (slot - v.firstSlot) * v.geometry.RowPitch() + 2;
        return image.pixelColor(x, y);
    }

    plat::testing::FakeClock clock{0};
};

TEST_F(CalendarView, DraggingOverTheTimeColumnMakesAndShrinksAnEventThatIsSaved) {
    CreateYearFiles();
    Enter();
    // The slot where the drag ends is the end mark and not part of the event. 0x03 is start and
    // use together, 0x01 a slot inside, 0x04 the end mark at slot 12.
    Drag(8, 12); // 9:00 to 11:00
    Press(2);
    Bytes record = Record(126, kJune15);
    ASSERT_EQ(record.size(), 1500u);
    EXPECT_EQ(record[1 + 8], 0x03);
    for (int s = 9; s <= 11; ++s)
        EXPECT_EQ(record[1 + static_cast<std::size_t>(s)], 0x01) << s;
    EXPECT_EQ(record[1 + 12], 0x04);

    Press(4);
    plat::UpdateWindow(Window());
    // An event of a single slot needs neither start nor end mark: slot 8 drops from 0x03 to plain
    // 0x01, and the old marks in 9 to 12 must be gone.
    Drag(8, 9); // back to 9:30
    Press(2);
    record = Record(126, kJune15);
    EXPECT_EQ(record[1 + 8], 0x01);
    for (int s = 9; s <= 12; ++s)
        EXPECT_EQ(record[1 + static_cast<std::size_t>(s)], 0) << s;
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CalendarView, ATitleTypedAtNoonIsInItsRecordAfterF2) {
    CreateYearFiles();
    Enter();
    ClickText(14);
    EXPECT_EQ(View().side, qln::SlotKind::Event);
    EXPECT_EQ(View().row, 14);
    Type("Lunch");
    Press(2);
    // Compares the whole record, so a stray byte anywhere would show.
    Bytes expected(1500, 0);
    expected[1 + 14] = 0x01;
    // Each title ends with 0x7F, and an empty slot is just that byte. Fourteen of them stand
    // before the title of slot 14 and 56 follow, 70 in all; the text starts at byte 150.
    std::string text = std::string(14, '\x7f') + "Lunch" + std::string(56, '\x7f');
    std::copy(text.begin(), text.end(), expected.begin() + 150);
    EXPECT_EQ(Record(126, kJune15), expected);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CalendarView, MonthAndYearStepsSaveTheOldDayAndStayInTheServedYears) {
    CreateYearFiles();
    clock.Set(qln::MakeTime(126, 2, 31, 9, 0));
    Enter();
    ClickText(20);
    Type("Dentist");
    plat::HWnd month = plat::GetDlgItem(Window(), 460);
    plat::HWnd year = plat::GetDlgItem(Window(), 459);
    ASSERT_TRUE(month && year);
    // One month back from 31 March has no 31st to go to, so the day is cut to 28 February.
    plat::SendMessage(Window(), plat::Msg::HScroll, plat::SbLineUp, plat::ToLParam(month));
    const std::tm shown = qln::LocalTimeOf(qln::Schedule().days.currentDay);
    EXPECT_EQ(shown.tm_mon, 1);
    EXPECT_EQ(shown.tm_mday, 28);
    // March 31 is record 31 + 28 + 30 = 89. The step itself must have saved it, as F2 was not
    // pressed.
    Bytes march31 = Record(126, 89);
    ASSERT_FALSE(march31.empty());
    EXPECT_EQ(march31[1 + 20], 0x01);
    EXPECT_NE(std::string(march31.begin(), march31.end()).find("Dentist"), std::string::npos);
    EXPECT_EQ(View().side, qln::SlotKind::Call); // back on call row 0
    EXPECT_EQ(View().row, 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CalendarView, StepsPastTheServedYearsChangeNothing) {
    struct Case {
        plat::TimeValue now;
        // The cases sit in the last and first served month, December 2105 and January 1971, so
        // that a single step of a month or a year would already leave the range.
        unsigned code;
    } cases[] = {{qln::MakeTime(205, 11, 10, 9, 0), plat::SbLineDown},
                 {qln::MakeTime(71, 0, 10, 9, 0), plat::SbLineUp}};
    for (const auto& c : cases) {
        clock.Set(c.now);
        Enter();
        for (int bar : {459, 460}) {
            plat::SendMessage(Window(), plat::Msg::HScroll, c.code,
                              plat::ToLParam(plat::GetDlgItem(Window(), bar)));
            EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.currentDay, c.now)) << bar;
        }
        EXPECT_TRUE(boxes.Shown().empty());
        // Ends this run so that the next Enter starts the organizer afresh under the other date.
        qln::TearDownOrganizer();
    }
}

// Without the year files the start is quiet; what is typed is not dropped
// without a word when the day changes.
TEST_F(CalendarView, WithoutACalendarFileTypingThenADayChangeSays3109Then838) {
    Enter();
    EXPECT_TRUE(boxes.Shown().empty());
    ClickText(14);
    Type("Lunch");
    // The day change is the moment the typed title has to be stored. With no file to take it, two
    // messages appear, in this order.
    plat::SendMessage(Window(), plat::Msg::HScroll, plat::SbLineDown,
                      plat::ToLParam(plat::GetDlgItem(Window(), 460)));
    const auto ids = Shown();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], 3109);
    EXPECT_EQ(ids[1], 838);
    // Now the list is not editable: a click says so.
    boxes.Clear();
    ClickText(14);
    ASSERT_EQ(Shown(), (std::vector<int>{838}));
}

TEST_F(CalendarView, TheEditMenuFollowsTheRowEditorsSideAndTheBuffer) {
    CreateYearFiles();
    Enter();
    ClickText(14);
    Type("Lunch");
    // The copied event stays in the buffer after the editor moves to the call side, and that
    // shapes the menu: the texts speak of calls, but Cut and Copy find the buffer taken and an
    // event cannot be pasted as a call. Only Delete is left enabled.
    Dispatch(qln::CmdItemCopy);
    Key(plat::KeyTab);
    EXPECT_EQ(View().side, qln::SlotKind::Call);
    qln::PrepareMenuBar();
    plat::HMenu bar = plat::GetMenu(Main());
    const std::pair<unsigned, const char*> items[] = {{393, "C&ut call"},
                                                      {394, "Cop&y call"},
                                                      {395, "Pa&ste call"},
                                                      {396, "&Delete call"},
                                                      {385, "Cl&ear call"}};
    for (const auto& [command, label] : items) {
        EXPECT_EQ(plat::GetMenuString(bar, command, plat::MfByCommand), label);
        const bool grayed =
            (plat::GetMenuState(bar, command, plat::MfByCommand) & plat::MfGrayed) != 0;
        EXPECT_EQ(grayed, command != 396) << command;
    }
}

TEST_F(CalendarView, RightClickOnAnotherEventsContinuationSlotBeeps) {
    CreateYearFiles();
    Enter();
    Drag(8, 12);
    ClickText(14);
    Type("Gym");
    // Cutting Gym fills the buffer and empties slot 14. The right click then falls on slot 10,
    // inside the event that runs from slot 8 to 12, and gets a beep.
    Dispatch(qln::CmdItemCut);
    EXPECT_EQ(qln::Schedule().days.calendar.day.dayheader[14], 0);
    const int before = boxes.Beeps();
    plat::SendMessage(Window(), plat::Msg::RButtonDown, plat::MkRButton, SlotPoint(10, false));
    EXPECT_EQ(boxes.Beeps(), before + 1);
}

// Event rows: the start slot light cyan, the slots inside light yellow, the
// alarm bitmap in the first icon column.
TEST_F(CalendarView, EventRowsShowTheirBackgroundsAndIcons) {
    CreateYearFiles();
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    // Slots 4 to 6 are 7:00 to 8:00. The end mark at slot 6 belongs to no event row, so that row
    // keeps a white background.
    day.dayheader[4] = qln::SlotFlag::EventStart | qln::SlotFlag::Use | qln::SlotFlag::HasAlarm;
    day.dayheader[5] = qln::SlotFlag::Use;
    day.dayheader[6] = qln::SlotFlag::EventEnd;
    PutRecord(kJune15, day);
    Enter();
    const auto& g = View().geometry;
    const QImage image = Grab();
    EXPECT_EQ(PixelOfSlot(image, 4, g.EventTextRight() - 4), QColor(127, 255, 255));
    EXPECT_EQ(PixelOfSlot(image, 5, g.EventTextRight() - 4), QColor(255, 255, 192));
    EXPECT_EQ(PixelOfSlot(image, 6, g.EventTextRight() - 4), QColor(255, 255, 255));
    int bell = 0;
    // Counts the pixels of one yellow of the alarm bitmap over the icon column in the row of slot
    // 4. A lower bound is enough to tell the picture from an empty cell without tying the test to
    // its exact shape.
    for (int x = g.IconLeft(); x < g.IconLeft() + qln::kIconColumnWidth; ++x)
        for (int dy = 0; dy < g.RowPitch(); ++dy) {
            const int y = g.EventTop() + (4 - View().firstSlot) * g.RowPitch() + dy;
            if (image.pixelColor(x, y) == QColor(255, 200, 0)) ++bell;
        }
    EXPECT_GT(bell, 10);
}

// An event from 10:30 PM whose end mark lies at byte 47, as a recurrence may
// leave it: shown up to slot 37, deleted whole by Ctrl + double click.
TEST_F(CalendarView, AnEventWithItsEndMarkPastTheSlotsIsShownAndDeleted) {
    CreateYearFiles();
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    day.dayheader[35] = qln::SlotFlag::EventStart | qln::SlotFlag::Use;
    day.dayheader[36] = qln::SlotFlag::Use;
    day.dayheader[37] = qln::SlotFlag::Use;
    day.dayheader[47] = qln::SlotFlag::EventEnd;
    ASSERT_EQ(qln::ReplaceTitle(day.text, 35, "Late show"), 1);
    PutRecord(kJune15, day);
    Enter();
    // Asks for slot 37 on top. The list stops where its last row is slot 37, hence first slot plus
    // visible slots is 38, and slot 35 stays in view for the double click.
    plat::SendMessage(Window(), plat::Msg::VScroll, plat::MakeWParam(plat::SbThumbPosition, 37),
                      plat::ToLParam(plat::GetDlgItem(Window(), 1200)));
    ASSERT_LE(View().firstSlot, 35);
    ASSERT_EQ(View().firstSlot + View().geometry.VisibleSlots(), 38);
    const QImage image = Grab();
    EXPECT_EQ(PixelOfSlot(image, 37, View().geometry.EventTextRight() - 4), QColor(255, 255, 192));

    // The answer is set before the double click, because the question is asked while that message
    // is handled.
    boxes.Answer({plat::IdYes});
    plat::SendMessage(Window(), plat::Msg::LButtonDblClk, plat::MkLButton | plat::MkControl,
                      SlotPoint(35, false));
    ASSERT_EQ(Shown(), (std::vector<int>{0}));
    EXPECT_EQ(boxes.Shown()[0].text, "Delete \"Late show\"?");
    Press(2);
    Bytes record = Record(126, kJune15);
    ASSERT_EQ(record.size(), 1500u);
    // Goes over all header bytes up to the lead times at byte 100, not just the 38 slots, since
    // the end mark at byte 47 has to go too.
    for (int b = 0; b < 99; ++b)
        EXPECT_EQ(record[1 + static_cast<std::size_t>(b)], 0) << b;
    // The title is taken out but its terminator stays, so the text is back to 70 separators.
    EXPECT_EQ(std::string(record.begin() + 150, record.begin() + 220), std::string(70, '\x7f'));
}

// A title that does not fit the day's text area: 1046 with the date, the row
// kept as it was, the editor keeping the text and staying on its row.
TEST_F(CalendarView, ATitleThatDoesNotFitShows1046AndTheEditorStays) {
    CreateYearFiles();
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    // Fills the day nearly full: 21 titles of 60 make 1260 bytes, and the 70 separators bring that
    // to 1330. The record has 1350 bytes after offset 150, so at most 20 are left; the title typed
    // below has 54 characters, while "Short" needs 5.
    for (int s = 0; s < 21; ++s)
        ASSERT_EQ(
            qln::ReplaceTitle(day.text, static_cast<std::size_t>(s), std::string(60, 'a' + s % 26)),
            1);
    PutRecord(kJune15, day);
    Enter();
    ClickText(25);
    Type("A title that will not fit into what is left of the day");
    // Down would leave the row, which first tries to store the text. The failed store cancels the
    // move, so nothing typed is lost.
    Key(plat::KeyDown);
    ASSERT_EQ(Shown(), (std::vector<int>{1046}));
    EXPECT_EQ(boxes.Shown()[0].text,
              "Not enough space for " + qln::FormatDateStamp(clock.Get(), qln::LoadIntlSettings()) +
                  ".");
    EXPECT_EQ(View().row, 25);
    EXPECT_EQ(plat::GetWindowText(View().editor),
              "A title that will not fit into what is left of the day");
    EXPECT_EQ(qln::EntryTitle(qln::Schedule().days.calendar.day.text, 25), "");
    // A shorter one goes in, and the move happens.
    plat::SetWindowText(View().editor, "Short");
    // Setting the text from code does not mark it as changed, so the flag is set as typing would
    // have set it.
    plat::SendMessage(View().editor, plat::Msg::EditSetModify, 1);
    Key(plat::KeyDown);
    EXPECT_EQ(View().row, 26);
    EXPECT_EQ(qln::EntryTitle(qln::Schedule().days.calendar.day.text, 25), "Short");
}

// The popup on an event row: the event texts, Cut and Copy while the buffer
// holds no event; then on an empty slot Paste.
TEST_F(CalendarView, ThePopupCopiesAnEventAndPastesItOnAnotherSlot) {
    CreateYearFiles();
    Enter();
    Drag(8, 10);
    ClickText(8);
    Type("Review");
    std::vector<std::pair<std::string, bool>> seen;
    // Queues the choice of a menu line and has to be called before the right click: the timer
    // fires only when events are processed, and by then the popup is open. It records the text and
    // state of each line in `seen` before triggering one, because the action may change what is
    // enabled.
    auto pick = [&seen](int index) {
        QTimer::singleShot(0, [&seen, index] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            seen.clear();
            for (QAction* a : popup->actions())
                seen.emplace_back(a->text().toStdString(), a->isEnabled());
            popup->actions()[index]->trigger();
            popup->close();
        });
    };
    pick(1); // Copy
    plat::SendMessage(Window(), plat::Msg::RButtonDown, plat::MkRButton, SlotPoint(8, false));
    plat::ProcessPendingMessages();
    ASSERT_EQ(seen.size(), 5u);
    const std::vector<std::pair<std::string, bool>> copying = {{"C&ut event", true},
                                                               {"Co&py event", true},
                                                               {"&Paste event", false},
                                                               {"&Delete event", true},
                                                               {"Clear &buffer", false}};
    EXPECT_EQ(seen, copying);
    pick(2); // Paste
    // The pasted event keeps its length: slots 8 to 10 become 16 to 18, with start at 16, use at
    // 17 and end mark at 18. Cut is disabled on this slot, Paste is enabled now that the buffer
    // holds an event.
    plat::SendMessage(Window(), plat::Msg::RButtonDown, plat::MkRButton, SlotPoint(16, false));
    plat::ProcessPendingMessages();
    EXPECT_TRUE(seen[2].second);
    EXPECT_FALSE(seen[0].second);
    const auto& day = qln::Schedule().days.calendar.day;
    EXPECT_EQ(day.dayheader[16], qln::SlotFlag::EventStart | qln::SlotFlag::Use);
    EXPECT_EQ(day.dayheader[17], qln::SlotFlag::Use);
    EXPECT_EQ(day.dayheader[18], qln::SlotFlag::EventEnd);
    EXPECT_EQ(qln::EntryTitle(day.text, 16), "Review");
    EXPECT_EQ(qln::EntryTitle(day.text, 8), "Review");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CalendarView, AClickInTheMonthGridSavesTheDayAndShowsTheOther) {
    CreateYearFiles();
    Enter();
    ClickText(14);
    Type("Lunch");
    // 20 June 2026 is the Saturday of the grid's third week.
    const auto& g = View().geometry;
    // Works out the grid from the view's own measures: seven equal columns whose right edge is
    // that of the call list's scroll bar. Column 6 counted from zero is Saturday, and the half
    // column added puts the click in the middle of the cell.
    const int column = g.width / 42 + 1;
    const int left = g.CallScrollLeft() + qln::kListScrollWidth - 7 * column;
    const int top = g.fontHeight * 3 / 2 + (g.fontHeight + 2) * 3 + 2;
    plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(left + 6 * column + column / 2, top));
    const std::tm shown = qln::LocalTimeOf(qln::Schedule().days.currentDay);
    EXPECT_EQ(shown.tm_mday, 20);
    EXPECT_EQ(shown.tm_mon, 5);
    EXPECT_EQ(Record(126, kJune15)[1 + 14], 0x01);
}

TEST_F(CalendarView, APredefinedEventGoesIntoTheCurrentRow) {
    CreateYearFiles();
    ASSERT_TRUE(qln::WritePredefinedList("C:\\CALACT.QLN", {"Staff meeting", "Dentist"}));
    Enter();
    plat::HWnd list = plat::GetDlgItem(Window(), 463);
    ASSERT_TRUE(list);
    ASSERT_EQ(plat::SendMessage(list, plat::Msg::ComboGetCount), 2);
    ClickText(12);
    // Selecting a line from code sends no notification, so the change command that a user's pick
    // would cause is sent to the window by hand.
    plat::SendMessage(list, plat::Msg::ComboSetCurSel, 1);
    plat::SendMessage(Window(), plat::Msg::Command, plat::MakeWParam(463, plat::CbnSelChange),
                      plat::ToLParam(list));
    const auto& day = qln::Schedule().days.calendar.day;
    EXPECT_EQ(qln::EntryTitle(day.text, 12), "Dentist");
    // A title put on a free slot makes an event of one slot: use only, with no start or end mark.
    EXPECT_EQ(day.dayheader[12], qln::SlotFlag::Use);
}

TEST_F(CalendarView, TheRowEditorsKeysMoveScrollAndBeepAtTheEnds) {
    CreateYearFiles();
    Enter(480); // fewer rows than slots
    ASSERT_LT(View().geometry.VisibleSlots(), 30);
    // After F4: call row 0; Up beeps there.
    EXPECT_EQ(View().side, qln::SlotKind::Call);
    const int beeps = boxes.Beeps();
    Key(plat::KeyUp);
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
    // Tab: the first event row shown (6:00 at 6:10), typed text stored on the way.
    Type("Ann");
    Key(plat::KeyTab);
    EXPECT_EQ(View().side, qln::SlotKind::Event);
    EXPECT_EQ(View().row, View().firstSlot);
    EXPECT_EQ(View().row, 2);
    EXPECT_EQ(qln::EntryTitle(qln::Schedule().days.calls.day.text, 0), "Ann");
    // Page Down: six slots further, the editor keeping its place on the screen.
    Key(plat::KeyPageDown);
    EXPECT_EQ(View().firstSlot, 8);
    EXPECT_EQ(View().row, 8);
    // Down to the last slot: the list scrolls along; past it, a beep.
    for (int i = 0; i < 40; ++i)
        Key(plat::KeyDown);
    EXPECT_EQ(View().row, 37);
    EXPECT_EQ(View().firstSlot + View().geometry.VisibleSlots(), 38);
    EXPECT_GT(boxes.Beeps(), beeps + 1);
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace

namespace {

// The call entry dialog answered: the buttons pressed in order, the note typed.
void AnswerCallEntry(plat::testing::DialogDriver& dialogs, std::vector<int> presses,
                     std::optional<std::string> note = std::nullopt) {
    // The ids are control numbers of dialog 1003: 101 to 103 are the status buttons, 104 is
    // urgent, 11 the note, 38 stores and 2 cancels. Presses and note are captured by value because
    // the answer runs later, when the dialog opens.
    dialogs.On(1003, [presses, note](plat::HWnd dlg) {
        if (note) plat::SetDlgItemText(dlg, 11, *note);
        for (int id : presses)
            plat::testing::PressButton(dlg, id);
    });
}

TEST_F(CalendarView, TheCallEntryDialogSetsStatusUrgencyAndNoteOfTheSavedRow) {
    CreateYearFiles();
    Enter();
    Type("Smith");
    plat::testing::DialogDriver dialogs;
    AnswerCallEntry(dialogs, {101, 38});
    ClickCall(0, Column::Status);
    // 0x80 is the status set by button 101 and 0x01 the use flag that comes with the typed name.
    EXPECT_EQ(CallDay().callheader[0], 0x81);
    // RYC over Call, urgent, with a note: 0x81 -> 0x2D.
    AnswerCallEntry(dialogs, {102, 104, 38}, "ring after six");
    ClickCall(0, Column::Status);
    Press(2);
    Bytes record = CallRecord(kJune15);
    ASSERT_EQ(record.size(), 1000u);
    EXPECT_EQ(record[1], 0x2D);
    // Title and note share one entry: a tab divides them and 0x7F ends it.
    const std::string entry = "Smith\tring after six\x7F";
    EXPECT_EQ(std::string(record.begin() + 50, record.begin() + 50 + entry.size()), entry);

    // Cancel leaves the record byte-identical; unchecking the checked button
    // clears the status and keeps the rest.
    Press(4);
    plat::UpdateWindow(Window());
    AnswerCallEntry(dialogs, {101, 103, 2});
    ClickCall(0, Column::Status);
    Press(2);
    EXPECT_EQ(CallRecord(kJune15), record);
    Press(4);
    plat::UpdateWindow(Window());
    // Pressing the status that is already set takes it off: 0x2D less 0x04 is 0x29, with use,
    // urgent and note kept.
    AnswerCallEntry(dialogs, {102, 38});
    ClickCall(0, Column::Status);
    EXPECT_EQ(CallDay().callheader[0], 0x29);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CalendarView, AnErasedUrgentCallWithANoteLeavesAnEmptyRow) {
    CreateYearFiles();
    Enter();
    Type("Jones");
    plat::testing::DialogDriver dialogs;
    AnswerCallEntry(dialogs, {103, 104, 38}, "lease");
    ClickCall(0, Column::Status);
    // 0x01 for use, 0x02 for the status of button 103 and 0x28 for urgent and note.
    ASSERT_EQ(CallDay().callheader[0], 0x2B);
    plat::SetWindowText(View().editor, "");
    plat::SendMessage(View().editor, plat::Msg::EditSetModify, 1);
    // Leaving the row stores it. With the title erased, the flags and the note go as well, so no
    // urgent mark is left behind on an empty row.
    ClickCall(1, Column::Text);
    EXPECT_EQ(CallDay().callheader[0], 0);
    EXPECT_EQ(qln::EntryText(CallDay().text, 0), "");
}

TEST_F(CalendarView, ADoneMarkOnAnEmptyRowGoesWhenTheEditorLeavesIt) {
    CreateYearFiles();
    Enter();
    ClickCall(2, Column::Text);
    ClickCall(2, Column::Done);
    // The mark stands alone, without the use flag, because the row has no text. It lasts only
    // while the editor is on the row.
    EXPECT_EQ(CallDay().callheader[2], qln::CallFlag::CallDone);
    Key(plat::KeyDown);
    EXPECT_EQ(View().row, 3);
    EXPECT_EQ(CallDay().callheader[2], 0);
    // A titled row keeps its done mark, and the mark keeps the text typed.
    Type("Brown");
    EXPECT_EQ(plat::GetWindowText(View().editor), "Brown");
    ClickCall(3, Column::Done);
    EXPECT_EQ(plat::GetWindowText(View().editor), "Brown");
    Key(plat::KeyDown);
    EXPECT_EQ(CallDay().callheader[3], qln::CallFlag::CallDone | qln::CallFlag::Use);
    EXPECT_EQ(qln::EntryTitle(CallDay().text, 3), "Brown");
}

TEST_F(CalendarView, AClickPastTheTwentiethCallRowShows822) {
    CreateYearFiles();
    // The window has to be tall enough for all 20 call rows with some list area to spare below
    // them, so that the click can land where row 21 would be.
    Enter(1000);
    const auto v = View();
    ASSERT_EQ(v.geometry.VisibleCalls(), 20);
    const int y = v.geometry.CallTop() + 20 * v.geometry.RowPitch() + 2;
    ASSERT_LT(y, v.geometry.ListBottom());
    const int beeps = boxes.Beeps();
    plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(v.geometry.CallTextLeft() + 10, y));
    EXPECT_EQ(Shown(), std::vector<int>{822});
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
}

// Picks a line of the window's predefined list as a user would: the selection from code sends no
// notification, so the change command follows by hand. The text goes into the row the editor is
// on.
void PickPredefined(plat::HWnd window, int index) {
    plat::HWnd list = plat::GetDlgItem(window, 463);
    ASSERT_TRUE(list);
    plat::SendMessage(list, plat::Msg::ComboSetCurSel, static_cast<plat::WParam>(index));
    plat::SendMessage(window, plat::Msg::Command, plat::MakeWParam(463, plat::CbnSelChange),
                      plat::ToLParam(list));
}

TEST_F(CalendarView, APredefinedCallIsFilledInFromTheFrontCard) {
    CreateYearFiles();
    // A field name between backslashes is a placeholder. It is replaced by that field of the front
    // card, so "Call \Name\" becomes "Call Smith" in the stored row and in the editor alike.
    ASSERT_TRUE(qln::WritePredefinedList("C:\\CALACT.QLN", {"Call \\Name\\"}));
    Enter();
    AddCard("Smith", "Name: Smith\r\nPhone: 555");
    PickPredefined(Window(), 0);
    EXPECT_EQ(qln::EntryTitle(CallDay().text, 0), "Call Smith");
    EXPECT_EQ(CallDay().callheader[0], qln::CallFlag::Use);
    EXPECT_EQ(plat::GetWindowText(View().editor), "Call Smith");
}

TEST_F(CalendarView, APredefinedTextWithoutTheYearFilesSays837AndChangesNothing) {
    ASSERT_TRUE(qln::WritePredefinedList("C:\\CALACT.QLN", {"Dentist"}));
    Enter();
    // The day shown after a day change has no file to be read from.
    plat::SendMessage(Window(), plat::Msg::HScroll, plat::SbLineDown,
                      plat::ToLParam(plat::GetDlgItem(Window(), 460)));
    ASSERT_EQ(qln::Schedule().days.calls.state, qln::kDayNoFile);
    boxes.Clear();
    PickPredefined(Window(), 0);
    EXPECT_EQ(Shown(), std::vector<int>{837});
    EXPECT_EQ(qln::EntryTitle(CallDay().text, 0), "");
    EXPECT_EQ(plat::GetWindowText(View().editor), "");
}

TEST_F(CalendarView, TheSetupDialogWritesEachChangeAndOkRefillsTheWindowsList) {
    CreateYearFiles();
    ASSERT_TRUE(qln::WritePredefinedList("C:\\CALACT.QLN", {"Dentist"}));
    Enter();
    Type("Lunch");
    plat::testing::DialogDriver dialogs;
    std::vector<std::string> shownInDialog;
    dialogs.On(30, [&](plat::HWnd dlg) {
        // Opening committed the RowEditor's row.
        EXPECT_EQ(qln::EntryTitle(CallDay().text, 0), "Lunch");
        // The closing backslash is left out, so the text is refused with message 656 and not
        // added. The next one is complete and goes in.
        plat::SetDlgItemText(dlg, 11, "Call \\Name");
        plat::testing::PressButton(dlg, 110);
        plat::SetDlgItemText(dlg, 11, "Call \\Name\\");
        plat::testing::PressButton(dlg, 110);
        plat::testing::PressButton(dlg, 120); // nothing selected: a beep
        plat::testing::PickItem(dlg, 45, 0);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "Dentist");
        plat::testing::PressButton(dlg, 130);
        // Read while the dialog is still open: the file is rewritten with each change, not when
        // the dialog closes.
        EXPECT_EQ(qln::ReadPredefinedList("C:\\CALACT.QLN"),
                  std::vector<std::string>{"Call \\Name\\"});
        plat::testing::PressButton(dlg, 2);
    });
    const int beeps = boxes.Beeps();
    Dispatch(356);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{30});
    EXPECT_EQ(Shown(), std::vector<int>{656});
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
    plat::HWnd list = plat::GetDlgItem(Window(), 463);
    // The window's own list was loaded with "Dentist" at the start, so finding the new text there
    // shows it was filled again after the dialog closed.
    ASSERT_EQ(plat::SendMessage(list, plat::Msg::ComboGetCount), 1);
    std::string item;
    plat::SendMessage(list, plat::Msg::ComboGetLBText, 0, reinterpret_cast<plat::LParam>(&item));
    EXPECT_EQ(item, "Call \\Name\\");
}

TEST_F(CalendarView, InTaskModeTheSetupDialogKeepsTheTaskList) {
    Enter();
    plat::testing::DialogDriver dialogs;
    dialogs.On(30, [&](plat::HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "Predefined Task Setup");
        plat::SetDlgItemText(dlg, 11, "Report");
        plat::testing::PressButton(dlg, 110);
        plat::testing::PressButton(dlg, 2);
    });
    // The same dialog 30 serves both lists. This command opens it for tasks, so the entry goes to
    // the task file and the calendar's list stays empty.
    Dispatch(144);
    EXPECT_EQ(qln::ReadPredefinedList("C:\\TASKACT.QLN"), std::vector<std::string>{"Report"});
    EXPECT_EQ(qln::ReadPredefinedList("C:\\CALACT.QLN"), std::vector<std::string>{});
}

// "Forward Daily Calls...": the call shown on 15 June goes to the 17th picked
// in the grid, in the file and on the page; the check box is the setting.
TEST_F(CalendarView, ForwardDailyCallsMovesTheShownDaysUnfinishedCall) {
    CreateYearFiles();
    {
        auto file = qln::YearFile::Open(Calls(126), qln::kCallDaySize);
        ASSERT_TRUE(file);
        qln::CallDay day = qln::EmptyCallRecord();
        day.callheader[0] = qln::CallFlag::Use | qln::CallFlag::CallUrgent;
        // The day is written before Enter so that the page loads it. The 13 letters and 30
        // separators take 43 bytes; with the closing zero that is 44, the range 50 to 93 compared
        // below.
        qln::testing::SetText(day.text, "Ring the bank" + std::string(30, '\x7f'));
        ASSERT_TRUE(qln::WriteCallRecord(*file, kJune15, day));
    }
    Enter();
    ASSERT_EQ(CallDay().callheader[0], qln::CallFlag::Use | qln::CallFlag::CallUrgent);
    plat::testing::DialogDriver dialogs;
    dialogs.On(1025, [](plat::HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "Forward Daily Call");
        // June 2026 starts on a Monday: the 17th is column 4 of row 3 of 5.
        plat::HWnd grid = plat::GetDlgItem(dlg, 110);
        const plat::Rect r = plat::GetClientRect(grid);
        const int w = r.Width() / 7, h = r.Height() / 5;
        // Column 4 and row 3 are indexes 3 and 2, and the half cells aim at the middle: in a grid
        // of 140 by 100 the cells are 20 by 20 and the click goes to (70, 50).
        plat::SendMessage(grid, plat::Msg::LButtonDown, plat::MkLButton,
                          plat::MakeLParam(3 * w + w / 2, 2 * h + h / 2));
        plat::testing::PressButton(dlg, 130);
        plat::testing::PressButton(dlg, 1);
    });
    Dispatch(qln::CmdForwardDailyCalls);
    ASSERT_EQ(dialogs.Opened(), std::vector<int>{1025});
    const Bytes target = CallRecord(kJune15 + 2);
    ASSERT_EQ(target.size(), 1000u);
    EXPECT_EQ(target[1], qln::CallFlag::Use | qln::CallFlag::CallUrgent);
    EXPECT_EQ(std::string(target.begin() + 50, target.begin() + 94),
              "Ring the bank" + std::string(30, '\x7f') + '\0');
    // The row has moved and not been copied: the flag is 0, and the text is down to its 30
    // separators.
    const Bytes source = CallRecord(kJune15);
    ASSERT_EQ(source.size(), 1000u);
    EXPECT_EQ(source[0], qln::DayStatus::InUse); // marked again by the page showing it
    EXPECT_EQ(source[1], 0);
    EXPECT_EQ(std::string(source.begin() + 50, source.begin() + 81),
              std::string(30, '\x7f') + '\0');
    EXPECT_EQ(CallDay().callheader[0], 0); // the page read its day again
    EXPECT_EQ(qln::ReadSetting(808, 8), "1");

    dialogs.On(1025, [](plat::HWnd dlg) {
        // The box opens checked because the first run stored the setting as "1". Unchecking it and
        // pressing OK writes "0".
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 130), plat::Checked);
        plat::testing::PressButton(dlg, 130);
        plat::testing::PressButton(dlg, 1);
    });
    Dispatch(qln::CmdForwardDailyCalls);
    EXPECT_EQ(qln::ReadSetting(808, 8), "0");
    EXPECT_TRUE(boxes.Shown().empty());
}

// The event entry dialog answered: filled and pressed by `act`.
void AnswerEventEntry(plat::testing::DialogDriver& dialogs, std::function<void(plat::HWnd)> act) {
    dialogs.On(28, std::move(act));
}

// A click on the 17th of June 2026 in a month grid (June starts on a Monday:
// the 17th is column 4 of row 3 of 5).
void PickJune17(plat::HWnd grid) {
    const plat::Rect r = plat::GetClientRect(grid);
    const int w = r.Width() / 7, h = r.Height() / 5;
    plat::SendMessage(grid, plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(3 * w + w / 2, 2 * h + h / 2));
}

// Fixture that starts in the calendar view with "Dentist" stored at slot 10, 10:00, without an
// alarm, and the editor one row higher. The tests open the event entry dialog, 28, from the icon
// column. There button 38 stores and 2 cancels, 120 is the alarm, 160 its lead time, 150 the stamp
// box and 170 opens the forward dialog, 1001.
class EventEntryView : public CalendarView {
protected:
    void SetUp() override {
        CalendarView::SetUp();
        CreateYearFiles();
        Enter();
        ClickText(10);
        Type("Dentist");
        Key(plat::KeyUp); // stored by leaving the row
    }
    // Clicks the first icon of a slot, which opens its event entry dialog. The slot has to be in
    // view; nothing here checks it, unlike SlotPoint.
    void ClickIcon(int slot) {
        const auto v = View();
        const plat::LParam at = plat::MakeLParam(
            v.geometry.IconLeft() + 2,
            v.geometry.EventTop() + (slot - v.firstSlot) * v.geometry.RowPitch() + 2);
        plat::SendMessage(Window(), plat::Msg::LButtonDown, plat::MkLButton, at);
        plat::SendMessage(Window(), plat::Msg::LButtonUp, 0, at);
    }
    const qln::CalendarDay& Day() { return qln::Schedule().days.calendar.day; }
    plat::testing::DialogDriver dialogs;
};

TEST_F(EventEntryView, AlarmAndLeadTimeReachTheSavedRecord) {
    AnswerEventEntry(dialogs, [](plat::HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 180), "Event Time: 10:00a");
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 120), plat::Unchecked);
        plat::testing::PressButton(dlg, 120);
        // 500 is above the limit and is stored as 240 without a message. Lead times take one byte
        // each, from byte 100 of the record on.
        plat::SetDlgItemText(dlg, 160, "500");
        plat::testing::PressButton(dlg, 38);
    });
    ClickIcon(10);
    ASSERT_EQ(dialogs.Opened(), std::vector<int>{28});
    Press(2);
    Bytes record = Record(126, kJune15);
    ASSERT_EQ(record.size(), 1500u);
    // 0x01 for use and 0x08 for the alarm. Byte 0 of the record carries 0x08 too, marking the day
    // as one that has an alarm.
    EXPECT_EQ(record[1 + 10], 0x09);
    EXPECT_EQ(record[100 + 10], 240);
    EXPECT_EQ(record[0] & 0x08, 0x08);
    // Ten separators for slots 0 to 9 stand in front, so the title begins at 150 + 10.
    EXPECT_EQ(std::string(record.begin() + 160, record.begin() + 168), "Dentist\x7f");

    // Unchecking the alarm takes the lead time with it; Ctrl+E opens the dialog too.
    Press(4);
    ClickText(10);
    AnswerEventEntry(dialogs, [](plat::HWnd dlg) {
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 120), plat::Checked);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 160), "240");
        plat::testing::PressButton(dlg, 120);
        plat::testing::PressButton(dlg, 38);
    });
    displaykeys::Press(View().editor, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Opened(), (std::vector<int>{28, 28}));
    EXPECT_EQ(Day().dayheader[10], 0x01);
    EXPECT_EQ(Day().leadtime[10], 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(EventEntryView, ADurationOverAnotherEventIs1333AndTheDialogStaysOpen) {
    ClickText(12);
    Type("Lunch");
    Drag(12, 14); // 11:00 to 12:00
    // A copy, because Day() refers to the live day that the dialog might change.
    const qln::CalendarDay before = Day();
    int shownWhileOpen = -1;
    AnswerEventEntry(dialogs, [&](plat::HWnd dlg) {
        // From 10:00 an hour and a half reaches 11:30, half an hour into Lunch, which starts at
        // 11:00.
        plat::testing::PickItem(dlg, 130, 1); // 1 hour
        plat::testing::PickItem(dlg, 131, 1); // 30 minutes
        plat::testing::PressButton(dlg, 120);
        plat::testing::PressButton(dlg, 38);
        // Taken inside the answer, while the dialog is up. The -1 it starts with would show that
        // the dialog never opened, and 0 that no message came.
        shownWhileOpen = boxes.Shown().empty() ? 0 : boxes.Shown().back().stringId;
        EXPECT_TRUE(plat::IsWindow(dlg));
        plat::testing::PressButton(dlg, 2);
    });
    ClickIcon(10);
    EXPECT_EQ(shownWhileOpen, 1333);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().text,
              "The duration of event is conflict with other event. Please enter again.");
    // The alarm checked in the same attempt must not be stored either: a refused duration leaves
    // flags and lead times as they were.
    EXPECT_EQ(Day().dayheader, before.dayheader);
    EXPECT_EQ(Day().leadtime, before.leadtime);
}

TEST_F(EventEntryView, AStampedEventFindsTheStampBoxDisabledTheSecondTime) {
    // The stamp goes into the note of a card, so there has to be one.
    AddCard("Smith", "Name: Smith");
    AnswerEventEntry(dialogs, [](plat::HWnd dlg) {
        EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 150)));
        plat::testing::PressButton(dlg, 150);
        plat::testing::PressButton(dlg, 38);
    });
    ClickIcon(10);
    qln::CardStore& store = qln::Cardfile().store;
    std::string text, note;
    ASSERT_TRUE(qln::ReadBody(store, store.headers[0], text, note));
    EXPECT_EQ(note, "[CALENDAR]: 6/15/26, 10:00a, Dentist\r\n");
    bool enabled = true;
    AnswerEventEntry(dialogs, [&](plat::HWnd dlg) {
        enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 150));
        plat::testing::PressButton(dlg, 2);
    });
    ClickIcon(10);
    EXPECT_FALSE(enabled);
}

// The shown day carries no in-use mark after the quiet first load; the
// forward is refused by its date all the same, before and after a day change.
TEST_F(EventEntryView, ForwardingToTheShownDayIsCalendarInUse) {
    // The first pass uses the day as loaded at the start. The second leaves the view, steps to
    // July and back so that the day is read again, and returns with F4.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            Press(2);
            plat::SendMessage(Window(), plat::Msg::HScroll, plat::SbLineDown,
                              plat::ToLParam(plat::GetDlgItem(Window(), 460)));
            plat::SendMessage(Window(), plat::Msg::HScroll, plat::SbLineUp,
                              plat::ToLParam(plat::GetDlgItem(Window(), 460)));
            Press(4);
        }
        boxes.Clear();
        const qln::CalendarDay before = Day();
        AnswerEventEntry(dialogs, [](plat::HWnd dlg) {
            plat::testing::PressButton(dlg, 170);
            plat::testing::PressButton(dlg, 2);
        });
        dialogs.On(1001, [](plat::HWnd dlg) {
            EXPECT_EQ(plat::GetDlgItemText(dlg, 304), "June 15, 2026");
            EXPECT_EQ(plat::GetDlgItemText(dlg, 305), "6:00");
            // Item 9 is 14:00 because the hours begin at 5. That slot is free, so the refusal can
            // only come from the date.
            plat::testing::PickItem(dlg, 302, 9); // 14:00
            plat::testing::PressButton(dlg, 1);
        });
        ClickIcon(10);
        EXPECT_EQ(Shown(), std::vector<int>{776}) << pass;
        EXPECT_EQ(Day().dayheader, before.dayheader) << pass;
        EXPECT_EQ(Day().text, before.text) << pass;
    }
}

TEST_F(EventEntryView, DentistGoesToThe17thAtHalfPastNine) {
    // Gives the event an alarm and a lead time of 15 first, to check that both travel with it.
    AnswerEventEntry(dialogs, [](plat::HWnd dlg) {
        plat::testing::PressButton(dlg, 120);
        plat::SetDlgItemText(dlg, 160, "15");
        plat::testing::PressButton(dlg, 38);
    });
    ClickIcon(10);
    int cancelResultFlags = -1;
    AnswerEventEntry(dialogs, [&](plat::HWnd dlg) {
        // The forward runs while the entry dialog is open and takes effect at once. The Cancel
        // that follows does not bring the event back, as the flags read after it show.
        plat::testing::PressButton(dlg, 170);
        // The dialog now stands for the emptied slot.
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 120), plat::Unchecked);
        plat::testing::PressButton(dlg, 2);
        cancelResultFlags = Day().dayheader[10];
    });
    dialogs.On(1001, [](plat::HWnd dlg) {
        PickJune17(plat::GetDlgItem(dlg, 901));
        // Item 4 is 9 o'clock and item 1 of the minutes is 30, so the target is slot 9.
        plat::testing::PickItem(dlg, 302, 4); // 9
        plat::testing::PickItem(dlg, 303, 1); // 30
        EXPECT_EQ(plat::GetDlgItemText(dlg, 304), "June 17, 2026");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 305), "9:30");
        plat::testing::PressButton(dlg, 1);
    });
    ClickIcon(10);
    EXPECT_EQ(cancelResultFlags, 0);
    EXPECT_EQ(plat::GetWindowText(View().editor), "");
    const Bytes target = Record(126, kJune15 + 2);
    ASSERT_EQ(target.size(), 1500u);
    EXPECT_EQ(target[0], 0x08);
    // Use and alarm arrive together at slot 9, with the lead time at 100 + 9 and the title after
    // nine separators at 150 + 9.
    EXPECT_EQ(target[1 + 9], 0x09);
    EXPECT_EQ(target[100 + 9], 15);
    EXPECT_EQ(std::string(target.begin() + 150 + 9, target.begin() + 150 + 17), "Dentist\x7f");
    Press(2);
    const Bytes source = Record(126, kJune15);
    EXPECT_EQ(source[1 + 10], 0);
    EXPECT_EQ(source[100 + 10], 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
