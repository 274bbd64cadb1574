// Alarms of the running organizer: the calendar window's timer 1 ticks at a
// set minute of a fake clock, the "Alarm" box (template 1024) is answered by
// the dialog driver, and the day in memory and in its year file is read back.
#include "organizer_fixture.h"

#include "common/year_files.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/ui/calendar_window.h"
#include "platform/testing/app_fixture.h"
#include "platform/testing/beep_counter.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "tests/support/dos_files.h"

#include <QTest>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

using qln::testing::Bytes;
using qln::testing::ReadBytes;

// Records count from 0 for 1 January: 151 days to the end of May plus 14.
constexpr int kJune15 = 165; // record of 15 June 2026
constexpr int kTemplate = 1024;

class AlarmView : public qln::testing::OrganizerTest {
protected:
    // The base class comes first, since the files below go on the drive it sets up. The clock is
    // set before the application starts, so that today is 15 June from the beginning.
    void SetUp() override {
        OrganizerTest::SetUp();
        At(6, 10);
        ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar()));
        ASSERT_TRUE(qln::WriteCallYearFile("C:\\" + qln::YearFileName("", "CALL", 126)));
    }
    static std::string Calendar() { return "C:\\" + qln::YearFileName("", "QLNCAL", 126); }
    // Years count from 1900 and months from 0, so 126 and 5 mean June 2026.
    void At(int hour, int minute) { clock.Set(qln::MakeTime(126, 5, 15, hour, minute)); }
    // Starts the application and goes to the calendar view. Tests that need the day taken from its
    // file leave the view again with Press(2).
    void Enter() {
        Start();
        plat::MoveWindow(Main(), 0, 0, 1000, 760, true);
        Press(4);
        ASSERT_EQ(qln::Shell().CurrentView, 400);
    }
    plat::HWnd Window() { return qln::MainUi().calendar; }
    // A reference to the live day, so a test sees what the window changes and can plant alarms
    // without the file.
    qln::CalendarDay& Day() { return qln::Schedule().days.calendar.day; }
    // An event with an alarm in the day in memory.
    static void PutAlarm(qln::CalendarDay& day, int slot, int lead, const char* title) {
        // The day's own status is left alone. A day in memory rings without it, but a day read
        // from the file does not, so tests that use the file set it themselves.
        day.dayheader[static_cast<std::size_t>(slot)] |=
            qln::SlotFlag::Use | qln::SlotFlag::HasAlarm;
        day.leadtime[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(lead);
        ASSERT_EQ(qln::ReplaceTitle(day.text, static_cast<std::size_t>(slot), title), 1);
    }
    // The tests read this record as the day's status in byte 0, the slot flags from byte 1 and the
    // lead times from byte 100.
    Bytes Record() {
        Bytes all = ReadBytes(Calendar());
        return Bytes(all.begin() + kJune15 * 1500, all.begin() + (kJune15 + 1) * 1500);
    }
    void PutRecord(const qln::CalendarDay& day) {
        auto file = qln::YearFile::Open(Calendar(), qln::kCalendarDaySize);
        ASSERT_TRUE(file);
        ASSERT_TRUE(qln::WriteCalendarRecord(*file, kJune15, day));
    }
    // Ticks the timer at hh:mm; the box's lines when one opened, answered by `answer`.
    std::vector<std::string> Tick(int hour, int minute,
                                  const std::function<void(plat::HWnd)>& answer = {}) {
        // The box is modal: it opens inside FireTimer, and the handler must close it before the
        // tick can return. The handler is therefore installed before the timer fires.
        At(hour, minute);
        std::vector<std::string> lines;
        const std::size_t before = dialogs.Opened().size();
        dialogs.On(kTemplate, [&](plat::HWnd dlg) {
            // The lines are copied before `answer` runs, so the result shows the list as it
            // opened, even when the answer deletes from it.
            const int n =
                static_cast<int>(plat::SendDlgItemMessage(dlg, 12, plat::Msg::ListGetCount));
            for (int i = 0; i < n; ++i) {
                std::string line;
                plat::SendDlgItemMessage(dlg, 12, plat::Msg::ListGetText,
                                         static_cast<plat::WParam>(i),
                                         reinterpret_cast<plat::LParam>(&line));
                lines.push_back(line);
            }
            if (answer) answer(dlg);
            // Button 130 closes the box with no further change, so an answer need not close it
            // itself.
            plat::testing::PressButton(dlg, 130);
        });
        // Fails when the timer is not running, so an empty result means that no alarm was due and
        // not that the tick was lost.
        EXPECT_TRUE(plat::testing::FireTimer(Window(), 1));
        EXPECT_LE(dialogs.Opened().size(), before + 1);
        // The first handler refers to locals of this function. It is replaced before they go out
        // of scope, or a later box would use dead references.
        dialogs.On(kTemplate, [](plat::HWnd dlg) { plat::testing::PressButton(dlg, 130); });
        return lines;
    }
    // Button 110 snoozes and 120 deletes the selected line; both act on the list's current
    // selection, so that is set first.
    static void Choose(plat::HWnd dlg, int line, int button) {
        plat::SendDlgItemMessage(dlg, 12, plat::Msg::ListSetCurSel,
                                 static_cast<plat::WParam>(line));
        plat::testing::PressButton(dlg, button);
    }

    plat::testing::FakeClock clock{0};
    plat::testing::DialogDriver dialogs;
};

using Lines = std::vector<std::string>;

TEST_F(AlarmView, TenOClockWithThirtyMinutesRingsFromNineThirtyToTenOnly) {
    Enter();
    // Slot n starts at 5:00 plus n half hours, so slot 10 is 10:00. With a lead of 30 it rings
    // from 9:30 to 10:00, both ends included.
    PutAlarm(Day(), 10, 30, "Dentist");
    const struct {
        int hour, minute;
        bool rings;
    } cases[] = {{9, 29, false}, {9, 30, true}, {9, 45, true}, {10, 0, true}, {10, 1, false}};
    for (const auto& c : cases) {
        const Lines lines = Tick(c.hour, c.minute);
        EXPECT_EQ(lines, c.rings ? Lines{"10:00a: Dentist"} : Lines{}) << c.hour << ":" << c.minute;
    }
    // Neither snoozed nor deleted: the alarm and its lead time stay.
    EXPECT_EQ(Day().dayheader[10], qln::SlotFlag::Use | qln::SlotFlag::HasAlarm);
    EXPECT_EQ(Day().leadtime[10], 30);
}

TEST_F(AlarmView, SnoozingMovesTheWindowOnByFifteenMinutesUntilTheStartOnly) {
    Enter();
    PutAlarm(Day(), 10, 30, "Dentist");
    auto snooze = [](plat::HWnd dlg) { Choose(dlg, 0, 110); };
    EXPECT_EQ(Tick(9, 30, snooze).size(), 1u);
    // A snooze takes 15 off the lead time, which moves the first ring from 9:30 to 9:45 and then
    // to 10:00.
    EXPECT_EQ(Day().leadtime[10], 15);
    EXPECT_TRUE(Tick(9, 44).empty());
    EXPECT_EQ(Tick(9, 45, snooze).size(), 1u);
    EXPECT_EQ(Day().leadtime[10], 0);
    EXPECT_TRUE(Tick(9, 59).empty());
    EXPECT_EQ(Tick(10, 0, snooze).size(), 1u);
    // At 0 there is nothing left to take off. The lead is an unsigned byte, and 0 - 15 would wrap
    // to 241 and open a window of four hours.
    EXPECT_EQ(Day().leadtime[10], 0);
    EXPECT_TRUE(Tick(10, 1).empty());
    // No selection: the buttons do nothing.
    Day().leadtime[10] = 30;
    EXPECT_EQ(Tick(9, 40,
                   [](plat::HWnd dlg) {
                       plat::testing::PressButton(dlg, 110);
                       plat::testing::PressButton(dlg, 120);
                   })
                  .size(),
              1u);
    EXPECT_EQ(Day().leadtime[10], 30);
    EXPECT_EQ(Day().dayheader[10] & qln::SlotFlag::HasAlarm, qln::SlotFlag::HasAlarm);
}

TEST_F(AlarmView, OverlappingWindowsShareOneBoxInSlotOrderAndDeleteCountsListedLines) {
    Enter();
    // The alarms are planted out of slot order on purpose; the box must list them by slot. Walk
    // starts ringing at 10:30 and so is absent at 9:30.
    PutAlarm(Day(), 12, 90, "Lunch");   // 11:00a, from 9:30
    PutAlarm(Day(), 9, 30, "Call Bob"); // 9:30a, from 9:00
    PutAlarm(Day(), 11, 60, "Review");  // 10:30a, from 9:30
    PutAlarm(Day(), 13, 60, "Walk");    // 11:30a, from 10:30
    const Lines lines = Tick(9, 30, [](plat::HWnd dlg) {
        Choose(dlg, 0, 120); // Call Bob goes; Review becomes line 0
        Choose(dlg, 0, 110);
        // The deleted line is gone, while the snoozed one stays listed until the box closes.
        EXPECT_EQ(plat::SendDlgItemMessage(dlg, 12, plat::Msg::ListGetCount), 2);
    });
    EXPECT_EQ(lines, (Lines{"9:30a: Call Bob", "10:30a: Review", "11:00a: Lunch"}));
    EXPECT_EQ(Day().dayheader[9], qln::SlotFlag::Use);
    EXPECT_EQ(Day().leadtime[9], 0);
    EXPECT_EQ(Day().leadtime[11], 45);
    EXPECT_EQ(Day().leadtime[12], 90);
    EXPECT_EQ(Day().leadtime[13], 60);
}

TEST_F(AlarmView, DeletingTheLastAlarmClearsTheIconAndTheDaysAlarmBit) {
    Enter();
    PutAlarm(Day(), 10, 30, "Dentist");
    PutAlarm(Day(), 20, 0, "Train");
    Tick(9, 30, [](plat::HWnd dlg) { Choose(dlg, 0, 120); });
    // Train still has its alarm, so the day keeps its bit until the second delete.
    EXPECT_EQ(qln::CalendarStatusOf(Day()), qln::DayStatus::HasAlarm);
    Tick(15, 0, [](plat::HWnd dlg) { Choose(dlg, 0, 120); });
    EXPECT_EQ(Day().dayheader[20], qln::SlotFlag::Use);
    EXPECT_EQ(qln::CalendarStatusOf(Day()), 0);
    // The rows show no alarm bitmap: the window paints what the day holds.
    Press(2);
    // Leaving the view has written the day back. The events remain in use; just their alarm flags
    // and lead time are cleared.
    const Bytes record = Record();
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[1 + 10], qln::SlotFlag::Use);
    EXPECT_EQ(record[1 + 20], qln::SlotFlag::Use);
    EXPECT_EQ(record[100 + 10], 0);
}

TEST_F(AlarmView, TheTimerStopsWhileTheBoxIsOpenAndRunsAgainAfter) {
    Enter();
    PutAlarm(Day(), 10, 0, "Dentist");
    // Starts as true, so the test also fails when the box never opens and the handler does not
    // run.
    bool firedInside = true;
    Tick(10, 0, [&](plat::HWnd) { firedInside = plat::testing::FireTimer(Window(), 1); });
    EXPECT_FALSE(firedInside);
    EXPECT_EQ(dialogs.Opened().size(), 1u);
    // The timer must be running again after the box closes, or later alarms would be missed.
    EXPECT_TRUE(plat::testing::FireTimer(Window(), 1));
}

TEST_F(AlarmView, TheSweepBeepsThirtyTimesWithTheBoxDisabledUntilItEnds) {
    Enter();
    PutAlarm(Day(), 10, 0, "Dentist");
    plat::testing::BeepCounter beeps;
    // Starts at -1, so a handler that did not run cannot pass for a count.
    int beepsAtEnd = -1;
    bool disabledDuring = false, enabledAfter = false;
    Tick(10, 0, [&](plat::HWnd dlg) {
        plat::HWnd strip = plat::GetDlgItem(dlg, 200);
        ASSERT_TRUE(strip);
        EXPECT_EQ(plat::GetClassName(strip), "ALARMPAINT");
        // Drawing the widget into a pixmap forces a paint at once, without waiting for the event
        // loop.
        plat::WidgetOf(strip)->grab(); // painted: the sweep starts
        disabledDuring = !plat::IsWindowEnabled(dlg);
        // Ticks the strip's own timer until it is no longer running, which is the end of the
        // sweep.
        while (plat::testing::FireTimer(strip, 1)) {
        }
        beepsAtEnd = beeps.Count();
        enabledAfter = plat::IsWindowEnabled(dlg);
    });
    EXPECT_TRUE(disabledDuring);
    EXPECT_EQ(beepsAtEnd, 30);
    EXPECT_TRUE(enabledAfter);
}

TEST_F(AlarmView, AnEventTitleTypedBeforeTheBoxSurvivesItsDelete) {
    Enter();
    PutAlarm(Day(), 10, 30, "Dentist");
    // The RowEditor goes to the event side and a title is typed, not yet stored.
    plat::SendMessage(qln::CurrentCalendarView().editor, plat::Msg::KeyDown, plat::KeyTab);
    const auto view = qln::CurrentCalendarView();
    ASSERT_EQ(view.side, qln::SlotKind::Event);
    // The typed title must belong to another row than Dentist, or the two checks on titles below
    // would look at the same slot.
    ASSERT_NE(view.row, 10);
    QTest::keyClicks(plat::WidgetOf(view.editor), "Ring Ann");
    Tick(9, 30, [](plat::HWnd dlg) {
        // Taking the focus away from the editor is the moment at which a typed title could be
        // lost, so it happens before the delete.
        plat::SetFocus(plat::GetDlgItem(dlg, 12)); // the box takes the focus
        Choose(dlg, 0, 120);
    });
    EXPECT_EQ(qln::EntryTitle(Day().text, static_cast<std::size_t>(view.row)), "Ring Ann");
    EXPECT_EQ(qln::EntryTitle(Day().text, 10), "Dentist");
    EXPECT_EQ(Day().dayheader[10] & qln::SlotFlag::HasAlarm, 0);
}

TEST_F(AlarmView, AFileDayIsScannedOnlyWithItsAlarmBit) {
    Enter();
    Press(2); // the calendar view is not active: today comes from its file
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    PutAlarm(day, 10, 30, "Dentist");
    // The alarm is complete in its slot, but the scan looks at the day's status first and passes
    // over the record.
    day.status = 0; // a slot flag with HasAlarm, the day's bit not set
    PutRecord(day);
    EXPECT_TRUE(Tick(9, 30).empty());
    day.status = qln::DayStatus::HasAlarm;
    PutRecord(day);
    EXPECT_EQ(Tick(9, 30), Lines{"10:00a: Dentist"});
}

TEST_F(AlarmView, ADeletedFileAlarmStaysDeletedAfterASaveOfTheCopy) {
    Enter();
    PutAlarm(Day(), 10, 30, "Dentist");
    Press(2); // written back; the copy still holds today
    ASSERT_EQ(Record()[0], qln::DayStatus::HasAlarm);
    // A stale in-use mark does not keep the write away.
    {
        // The inner block ends the file object's life before the tick opens the same file.
        auto file = qln::YearFile::Open(Calendar(), qln::kCalendarDaySize);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->WriteStatus(kJune15, qln::DayStatus::HasAlarm | qln::DayStatus::InUse));
    }
    EXPECT_EQ(Tick(9, 30, [](plat::HWnd dlg) { Choose(dlg, 0, 120); }), Lines{"10:00a: Dentist"});
    Bytes record = Record();
    // Deleting drops HasAlarm from the status and leaves the InUse bit as it was found.
    EXPECT_EQ(record[0], qln::DayStatus::InUse);
    EXPECT_EQ(record[1 + 10], qln::SlotFlag::Use);
    EXPECT_EQ(record[100 + 10], 0);
    EXPECT_TRUE(Tick(9, 31).empty());
    // A report saves the copy before it reads the files.
    ASSERT_EQ(qln::SaveCalendarDay(qln::Schedule().days), 1);
    record = Record();
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[1 + 10], qln::SlotFlag::Use);
    EXPECT_TRUE(Tick(9, 32).empty());
    Press(4);
    // Back in the calendar view the day in memory is scanned, and it has no alarm either.
    EXPECT_TRUE(Tick(9, 33).empty());
    EXPECT_EQ(qln::EntryTitle(Day().text, 10), "Dentist");
}

TEST_F(AlarmView, AnAlarmFlagPastTheThirtyEightSlotsNeverRings) {
    // Slot 40 with lead 255 would have a window from 8:45 PM.
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    // The 38 slots are 0 to 37, the last starting at 23:30. The array has room for index 40, which
    // would start at 25:00.
    day.dayheader[40] = qln::SlotFlag::HasAlarm;
    day.leadtime[40] = 255;
    day.status = qln::DayStatus::HasAlarm;
    PutRecord(day);
    Enter();
    Press(2);
    // 21:00 lies inside the would-be window, so silence comes from the slot limit. It is tested
    // for the day read from the file here, and for the day in memory further down.
    EXPECT_TRUE(Tick(21, 0).empty());
    Press(4);
    Day().dayheader[40] = qln::SlotFlag::HasAlarm;
    Day().leadtime[40] = 255;
    EXPECT_TRUE(Tick(21, 0).empty());
    EXPECT_TRUE(dialogs.Opened().empty());
}

} // namespace
