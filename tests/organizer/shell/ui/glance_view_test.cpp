// The week and month at a glance and the icon strip in the running
// organizer: painted views read back from a grab, presses in the main
// window and the strip, and the day change at midnight on a fake clock.
#include "organizer_fixture.h"

#include "common/year_files.h"
#include "organizer/base/commands.h"
#include "organizer/base/ui/display_resources.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/icon_strip.h"
#include "organizer/views/task_rows.h"
#include "organizer/views/ui/glance_views.h"
#include "platform/testing/app_fixture.h"
#include "platform/testing/fake_clock.h"
#include "tests/support/dos_files.h"
#include "tests/support/entry_text.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace {

using qln::testing::ReadBytes;

// Runs the organizer on a fake clock with year files the tests write themselves. A test sets the
// clock and writes its files first, then calls StartAt, and after that sends mouse messages or
// fires the strip's timer by hand.
class GlanceView : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        // MakeTime takes years from 1900 and months from 0, as std::tm does: this is 15 June 2026,
        // 06:10, a Monday.
        clock.Set(qln::MakeTime(126, 5, 15, 6, 10));
    }
    // The code is the year counted from 1900, the same number that MakeTime takes: 126 for 2026,
    // 92 for 1992.
    static std::string Calendar(int code) { return "C:\\" + qln::YearFileName("", "QLNCAL", code); }
    static std::string Calls(int code) { return "C:\\" + qln::YearFileName("", "CALL", code); }
    static std::string Tasks(int code) { return "C:\\" + qln::YearFileName("", "QLTASK", code); }
    // Gives the window a fixed size once it exists, so that the cells and arrows the tests aim at
    // are laid out in a known space.
    void StartAt(int width = 1000, int height = 700) {
        Start();
        plat::MoveWindow(Main(), 0, 0, width, height, true);
    }
    QImage Grab() {
        // Paints what is still pending, so that the picture shows the view as it stands after the
        // last command.
        plat::UpdateWindow(Main());
        return plat::WidgetOf(Main())->grab().toImage();
    }
    // Compares without the alpha byte. The right and bottom edges lie outside the box.
    static bool HasColour(const QImage& image, const qln::GlanceBox& box, QRgb colour) {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
        return false;
    }
    void DoubleClick(int x, int y) {
        plat::SendMessage(Main(), plat::Msg::LButtonDblClk, plat::MkLButton,
                          plat::MakeLParam(x, y));
        // The second pass handles what was posted while the first one ran.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    plat::HWnd Strip() { return qln::MainUi().iconStrip; }
    // Only the height decides which part of the strip is hit; x stays at 8.
    void PressStrip(int y) {
        plat::SendMessage(Strip(), plat::Msg::LButtonDown, plat::MkLButton, plat::MakeLParam(8, y));
        QApplication::processEvents();
        QApplication::processEvents();
    }

    plat::testing::FakeClock clock{0};
};

TEST_F(GlanceView, TheWeekOfEventsShowsItsSlotsAndARedSunday) {
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    {
        // The block closes the file again before the organizer starts and opens it.
        auto file = qln::YearFile::Open(Calendar(126), qln::kCalendarDaySize);
        ASSERT_TRUE(file);
        qln::CalendarDay day = qln::EmptyCalendarRecord();
        ASSERT_TRUE(qln::ReplaceEntry(day.text, 9, "Dentist"));
        // The header flags and the text entries share an index: entry 9 holds the text, and
        // dayheader[9] marks it used and with an alarm.
        day.dayheader[9] = qln::SlotFlag::Use | qln::SlotFlag::HasAlarm;
        // Records count the days of the year from 0. In 2026, 151 days come before June, so 15
        // June is 151 + 14 = 165.
        ASSERT_TRUE(qln::WriteCalendarRecord(*file, 165, day));
    }
    StartAt();
    Dispatch(qln::CmdViewWeekEvents);
    ASSERT_EQ(plat::GetWindowText(Main()), "Quillon - GLANCE");
    const QImage image = Grab();
    int heading = 0;
    const auto cells = qln::WeekViewCells(Main(), &heading);
    // The cells run from Monday to Sunday. The box is cut down to the heading, so red elsewhere in
    // the cell does not count; Saturday serves as the counter-check.
    qln::GlanceBox sunday = cells[6];
    sunday.bottom = sunday.top + heading;
    EXPECT_TRUE(HasColour(image, sunday, qRgb(255, 0, 0)));
    qln::GlanceBox saturday = cells[5];
    saturday.bottom = saturday.top + heading;
    EXPECT_FALSE(HasColour(image, saturday, qRgb(255, 0, 0)));
    // Monday's body: the alarm bitmap first, the text 12 pixels further right.
    const qln::GlanceBox monday{cells[0].left, cells[0].top + heading + 9, cells[0].right,
                                cells[0].bottom};
    int bitmapLeft = -1, textLeft = -1;
    // Goes column by column through the top 20 rows. The first pixel that is not white, past the
    // cell's edge column, is the left side of the bitmap; the first black one at least
    // kAlarmIndent further right is the text.
    for (int x = monday.left; x < monday.right && textLeft < 0; ++x)
        for (int y = monday.top; y < monday.top + 20; ++y) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (bitmapLeft < 0 && p != 0xFFFFFF && x > monday.left) bitmapLeft = x;
            if (bitmapLeft >= 0 && x >= bitmapLeft + qln::kAlarmIndent && p == 0) textLeft = x;
        }
    ASSERT_GE(bitmapLeft, 0);
    // The scan accepts black only from that distance on, so this fails when no text was found
    // there and textLeft is still -1.
    EXPECT_GE(textLeft, bitmapLeft + qln::kAlarmIndent);
    EXPECT_TRUE(boxes.Shown().empty());
}

// The Friday of the week of 28 December 1992 is 1 January 1993: a double
// click on its heading opens that day in the calendar, marked in use.
TEST_F(GlanceView, ADoubleClickOnAHeadingOpensThatDayAcrossTheYearEnd) {
    clock.Set(qln::MakeTime(92, 11, 29, 9, 0));
    // The week lies in two years, so both years get their calendar and call files.
    for (int code : {92, 93}) {
        ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(code)));
        ASSERT_TRUE(qln::WriteCallYearFile(Calls(code)));
    }
    StartAt();
    Dispatch(qln::CmdViewWeekEvents);
    int heading = 0;
    // With Monday 28 December in cell 0, Friday is cell 4.
    const auto cells = qln::WeekViewCells(Main(), &heading);
    DoubleClick(cells[4].left + 10, cells[4].top + heading / 2);
    EXPECT_EQ(plat::GetWindowText(Main()), "Quillon - Calendar");
    const std::tm shown = qln::LocalTimeOf(qln::Schedule().days.currentDay);
    EXPECT_EQ(shown.tm_year, 93);
    EXPECT_EQ(shown.tm_mon, 0);
    EXPECT_EQ(shown.tm_mday, 1);
    const auto record = ReadBytes(Calendar(93));
    ASSERT_FALSE(record.empty());
    // The file begins with the record of 1 January, and that record with its status byte. The mask
    // lets other status bits be set.
    EXPECT_EQ(record[0] & qln::DayStatus::InUse, qln::DayStatus::InUse);
}

TEST_F(GlanceView, ArrowsStepWeeksAndMonthsAndTheMonthDoubleClickOpensADay) {
    StartAt();
    Dispatch(qln::CmdViewWeekEvents);
    const qln::GlanceBox area = qln::GlanceArea(Main());
    // The left arrow, 20 pixels in from the edge, goes back a week from the 15th to the 8th. The
    // right one is hit at right - 21, the mirrored spot, because right itself is outside the area;
    // two presses lead to the 22nd.
    plat::SendMessage(Main(), plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(area.left + 20, area.top + 12));
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.currentDay, qln::MakeTime(126, 5, 8, 6, 10)));
    plat::SendMessage(Main(), plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(area.right - 21, area.top + 12));
    plat::SendMessage(Main(), plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(area.right - 21, area.top + 12));
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.currentDay, qln::MakeTime(126, 5, 22, 6, 10)));
    // A press elsewhere steps nothing.
    plat::SendMessage(Main(), plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam((area.left + area.right) / 2, area.top + 12));
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.currentDay, qln::MakeTime(126, 5, 22, 6, 10)));

    Dispatch(qln::CmdViewMonth);
    // The same spot steps by a month in this view: from 22 June into July.
    plat::SendMessage(Main(), plat::Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(area.right - 21, area.top + 12));
    EXPECT_EQ(qln::LocalTimeOf(qln::Schedule().days.currentDay).tm_mon, 6); // July
    // July 2026 starts on a Wednesday: cell 3 + 9 is the 10th.
    const auto cells = qln::MonthViewCells(Main());
    DoubleClick(cells[12].left + 20, cells[12].top + 20);
    EXPECT_EQ(plat::GetWindowText(Main()), "Quillon - Calendar");
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.currentDay, qln::MakeTime(126, 6, 10, 12)));
}

TEST_F(GlanceView, TheStripsPressesBeepSwitchOrDoNothing) {
    StartAt();
    const int line = qln::Display().metrics.lineHeight;
    // Beeps are counted from here, so any made during the start do not matter.
    const int beeps = boxes.Beeps();
    PressStrip(2); // the clock
    PressStrip(qln::ToolsBandTop(line) + 3);
    EXPECT_EQ(boxes.Beeps(), beeps + 2);
    PressStrip(qln::IconButtonTop(0, line) + 5); // the cardfile button in the cardfile view
    EXPECT_EQ(plat::GetWindowText(Main()), "Quillon - (untitled)");
    // Each press goes to a view that is not the current one, and the calendar comes last because
    // its button is the one compared with the bitmap below.
    PressStrip(qln::IconButtonTop(2, line) + 5);
    EXPECT_EQ(plat::GetWindowText(Main()), "Quillon - Task");
    PressStrip(qln::IconButtonTop(1, line) + 5);
    EXPECT_EQ(plat::GetWindowText(Main()), "Quillon - Calendar");
    // The current view's button shows its second bitmap: bitmap 4's pixels.
    const QImage strip = plat::WidgetOf(Strip())->grab().toImage();
    const QString art = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../organizer/resources/bitmaps/");
    const QImage second(art + "4.bmp");
    ASSERT_FALSE(second.isNull());
    const int top = qln::IconButtonTop(1, line);
    // Both pictures are brought to one format first, since the loaded bitmap and the grab may
    // store the same pixels differently.
    EXPECT_EQ(strip.copy(0, top, 32, 32).convertToFormat(QImage::Format_RGB32),
              second.convertToFormat(QImage::Format_RGB32));
    // Still two: neither the view buttons nor the press on the current view's own button made a
    // beep.
    EXPECT_EQ(boxes.Beeps(), beeps + 2);
}

// A call left unfinished on 15 June moves to the 16th at the first tick of
// midnight with the automatic forward on, once; the calendar keeps its day.
TEST_F(GlanceView, MidnightForwardsTheUnfinishedCallOnceAndTheViewKeepsItsDay) {
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    ASSERT_TRUE(qln::WriteCallYearFile(Calls(126)));
    {
        auto file = qln::YearFile::Open(Calls(126), qln::kCallDaySize);
        ASSERT_TRUE(file);
        qln::CallDay day = qln::EmptyCallRecord();
        day.callheader[0] = qln::CallFlag::Use;
        qln::testing::SetText(day.text, "Ring the bank" + std::string(30, '\x7f'));
        ASSERT_TRUE(qln::WriteCallRecord(*file, 165, day));
    }
    // Written before the start, like the year files; the task test further down uses setting 807
    // in the same way.
    qln::WriteSetting(808, "1");
    clock.Set(qln::MakeTime(126, 5, 15, 23, 58));
    StartAt();
    Press(4);
    // Moves the clock first and then fires timer 2 of the strip, so midnight comes without
    // waiting. A failed ASSERT in here leaves only the lambda, and the test goes on.
    const auto tick = [&](int day, int hour, int minute) {
        clock.Set(qln::MakeTime(126, 5, day, hour, minute));
        ASSERT_TRUE(plat::testing::FireTimer(Strip(), 2));
    };
    // One minute before midnight the call must still be in its place, which ties the move to the
    // change of day.
    tick(15, 23, 59);
    EXPECT_EQ(qln::Schedule().days.calls.day.callheader[0], qln::CallFlag::Use);
    tick(16, 0, 0);
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.currentDay, qln::MakeTime(126, 5, 15)));
    EXPECT_EQ(qln::Schedule().days.calls.day.callheader[0], 0); // read again, the call gone
    auto target = ReadBytes(Calls(126));
    // A call record takes 1000 bytes and 16 June is record 166, so the file must reach to the end
    // of that record, 167 * 1000.
    ASSERT_GE(target.size(), 167u * 1000);
    // Offset 1 in the record is the flag of the first call: the forwarded call took the first
    // place of the empty day.
    EXPECT_EQ(target[166 * 1000 + 1], qln::CallFlag::Use);
    // Once: a second tick that night, or at one, moves nothing more.
    const auto after = ReadBytes(Calls(126));
    // Tries a later minute of the same hour and then another hour. Comparing the whole file would
    // show a second copy of the call on any day.
    tick(16, 0, 1);
    tick(16, 1, 0);
    EXPECT_EQ(ReadBytes(Calls(126)), after);
    EXPECT_TRUE(boxes.Shown().empty());
}

// The week of tasks: a double click on Wednesday's heading opens the task
// view on that day.
TEST_F(GlanceView, TheWeekOfTasksOpensTheTaskView) {
    ASSERT_TRUE(qln::WriteTaskYearFile(Tasks(126)));
    StartAt();
    Dispatch(qln::CmdViewWeekTasks);
    int heading = 0;
    const auto cells = qln::WeekViewCells(Main(), &heading);
    // Cell 2 of a week that starts on Monday the 15th is Wednesday the 17th. The task view keeps
    // its day in taskDay, apart from currentDay.
    DoubleClick(cells[2].left + 10, cells[2].top + heading / 2);
    EXPECT_EQ(plat::GetWindowText(Main()), "Quillon - Task");
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.taskDay, qln::MakeTime(126, 5, 17, 12)));
}

// In the task view the unfinished task of 15 June moves to the 16th at
// midnight with the automatic forward on; the view reads its day again.
TEST_F(GlanceView, MidnightInTheTaskViewForwardsTheUnfinishedTask) {
    ASSERT_TRUE(qln::WriteTaskYearFile(Tasks(126)));
    {
        auto file = qln::YearFile::Open(Tasks(126), qln::kTaskDaySize);
        ASSERT_TRUE(file);
        qln::TaskDay day = qln::EmptyTaskRecord();
        // The rows refer into day instead of holding a copy, so the text and the flag set through
        // them are part of the record written below.
        const qln::TaskRows rows = qln::DailyRows(day);
        ASSERT_TRUE(qln::ReplaceEntry(rows.text, 0, "File the taxes"));
        rows.flags[0] = qln::TaskFlag::TaskUsed;
        ASSERT_TRUE(qln::WriteTaskRecord(*file, 165, day));
    }
    qln::WriteSetting(807, "1");
    clock.Set(qln::MakeTime(126, 5, 15, 23, 58));
    StartAt();
    Press(5);
    // Without this the zero expected after midnight would prove nothing, as a task that was never
    // read also leaves the flag at 0.
    ASSERT_EQ(qln::DailyRows(qln::Schedule().days.tasks.day).flags[0], qln::TaskFlag::TaskUsed);
    clock.Set(qln::MakeTime(126, 5, 16, 0, 0));
    ASSERT_TRUE(plat::testing::FireTimer(Strip(), 2));
    EXPECT_TRUE(qln::IsSameDay(qln::Schedule().days.taskDay, qln::MakeTime(126, 5, 15)));
    EXPECT_EQ(qln::DailyRows(qln::Schedule().days.tasks.day).flags[0], 0); // read again
    qln::TaskDay target;
    // Reads the 16th through the organizer's own day state, separately from the day on view, to
    // see that the task arrived and did not merely vanish.
    ASSERT_TRUE(qln::ReadTaskDay(qln::Schedule().days, qln::MakeTime(126, 5, 16, 12), target));
    EXPECT_EQ(qln::EntryTitle(qln::DailyRows(target).text, 0), "File the taxes");
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
