// The alarm rules: warning windows, the due list, the marks, and where the
// marks of a check are written (the copy, the year file record in place).
#include "organizer/views/alarms.h"

#include "common/year_files.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/file.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <gtest/gtest.h>

namespace {

using qln::AlarmMark;
using qln::DayStatus;
using qln::SlotFlag;
using qln::testing::Bytes;
using qln::testing::DayValue;
using qln::testing::ReadBytes;
constexpr std::uint8_t U = SlotFlag::Use, A = SlotFlag::HasAlarm;
// Zero-based day of the year 2026: January to May have 151 days, and the 15th adds 14.
constexpr int kJune15 = 165;

// Each pair is a slot and its lead time in minutes. The status byte is not touched, so tests that
// store the day in the year file set HasAlarm themselves.
qln::CalendarDay DayWith(std::initializer_list<std::pair<int, int>> alarms) {
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    for (auto [slot, lead] : alarms) {
        day.dayheader[static_cast<std::size_t>(slot)] = U | A;
        day.leadtime[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(lead);
    }
    return day;
}

std::vector<int> DueSlots(const qln::CalendarDay& day, int minute) {
    std::vector<int> slots;
    for (const qln::DueAlarm& alarm : qln::DueAlarms(day, minute))
        slots.push_back(alarm.slot);
    return slots;
}

// Slot n starts at minute 300 + 30n, and an alarm is due from start minus lead up to and including
// the start. Slot 10 with lead 30 gives 570 to 600; slot 37 starts at 1410, so lead 255 opens it
// at 1155.
TEST(Alarms, WindowsHoldBothEndsAndLeadZeroIsTheStartMinute) {
    const struct {
        int slot, lead, minute;
        bool due;
    } cases[] = {
        {10, 30, 569, false}, {10, 30, 570, true},   {10, 30, 600, true},
        {10, 30, 601, false}, {0, 0, 299, false},    {0, 0, 300, true},
        {0, 0, 301, false},   {37, 255, 1155, true}, {37, 255, 1154, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DueSlots(DayWith({{c.slot, c.lead}}), c.minute).size(), c.due ? 1u : 0u)
            << c.slot << " " << c.lead << " " << c.minute;
    // Only slots 0-37 count, whatever bytes 38-98 of the flags hold.
    qln::CalendarDay day = DayWith({{12, 120}, {9, 60}});
    day.dayheader[38] = day.dayheader[98] = A;
    day.leadtime[38] = day.leadtime[49] = 255;
    // Slot 12 opens at 660 - 120 = 540 and slot 9 at 570 - 60 = 510, so both are due. The list
    // comes in slot order although 12 was set first.
    EXPECT_EQ(DueSlots(day, 540), (std::vector<int>{9, 12}));
    // If slot 38 counted, its window would run from 1185 to 1440 and take in 1300.
    EXPECT_TRUE(DueSlots(day, 1300).empty());
}

TEST(Alarms, MarksDeleteOrSnoozeNotBelowZero) {
    qln::CalendarDay day = DayWith({{10, 30}, {11, 10}, {12, 0}, {13, 45}});
    std::vector<qln::DueAlarm> due = qln::DueAlarms(day, 600);
    ASSERT_EQ(due.size(), 1u); // slot 11's window opens at 10:20
    // Filled by hand so that one pass covers the different marks, due or not. A snooze takes 15
    // minutes off the lead but stops at 0 (30 to 15, 10 to 0), and a delete wins when both bits
    // are set.
    due = {{0, 0, 10, AlarmMark::Snoozed},
           {0, 0, 11, AlarmMark::Snoozed},
           {0, 0, 12, AlarmMark::Deleted | AlarmMark::Snoozed},
           {0, 0, 13, 0}};
    EXPECT_TRUE(qln::ApplyAlarmMarks(day, due));
    EXPECT_EQ(day.leadtime[10], 15);
    EXPECT_EQ(day.leadtime[11], 0);
    EXPECT_EQ(day.dayheader[12], U);
    EXPECT_EQ(day.leadtime[12], 0);
    EXPECT_EQ(day.dayheader[13], U | A);
    EXPECT_EQ(day.leadtime[13], 45);
    // Slot 11 is already at lead 0, so another snooze changes nothing and the result is false.
    EXPECT_FALSE(qln::ApplyAlarmMarks(day, {{0, 0, 11, AlarmMark::Snoozed}}));
}

TEST(Alarms, LinesAreTheSlotTimeAndTheTitleUpToItsNote) {
    qln::CalendarDay day = DayWith({{14, 0}});
    // The tab parts title from note, and the alarm line stops there.
    ASSERT_TRUE(qln::ReplaceEntry(day.text, 14, "Lunch\twith Ann"));
    EXPECT_EQ(qln::AlarmLine(day, 14), "12:00p: Lunch");
    EXPECT_EQ(qln::AlarmLine(day, 1), "5:30a: ");
}

class AlarmWriteBack : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    void SetUp() override { ASSERT_TRUE(qln::WriteCalendarYearFile(File())); }
    std::string File() const { return qln::CalendarFileOf(days, 126); }
    // Reads the file anew, so it shows what is on disk and not the copy in memory. In a 1500-byte
    // record byte 0 is the status, flags start at byte 1 and lead times at 100.
    Bytes Record(int index) {
        const Bytes all = ReadBytes(File());
        return Bytes(all.begin() + index * 1500, all.begin() + (index + 1) * 1500);
    }
    void Put(int index, const qln::CalendarDay& day) {
        auto file = qln::YearFile::Open(File(), qln::kCalendarDaySize);
        ASSERT_TRUE(file);
        ASSERT_TRUE(qln::WriteCalendarRecord(*file, index, day));
    }
    static plat::TimeValue At(int hour, int minute) {
        return qln::MakeTime(126, 5, 15, hour, minute);
    }
};

TEST_F(AlarmWriteBack, AFileRecordIsMarkedInPlaceAndOnlyItsMarkedBytesChange) {
    qln::CalendarDay day = DayWith({{10, 30}, {20, 0}});
    ASSERT_TRUE(qln::ReplaceEntry(day.text, 10, "Dentist"));
    day.status = DayStatus::HasAlarm | DayStatus::InUse; // a stale in-use mark
    Put(kJune15, day);
    const Bytes before = Record(kJune15);

    auto check = qln::CollectDueAlarms(days, At(9, 30), false);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->source, qln::AlarmCheck::Source::File);
    ASSERT_EQ(check->due.size(), 1u);
    check->due[0].marks = AlarmMark::Deleted;
    EXPECT_TRUE(qln::WriteBackAlarmMarks(days, *check));
    Bytes expected = before;
    // Slot 10 loses its alarm bit and its lead time; comparing the whole record shows that status,
    // texts and other slots were left alone.
    expected[1 + 10] = U;
    expected[100 + 10] = 0;
    EXPECT_EQ(Record(kJune15), expected); // slot 20 keeps the day's alarm bit

    check = qln::CollectDueAlarms(days, At(15, 0), false);
    ASSERT_TRUE(check);
    check->due[0].marks = AlarmMark::Deleted;
    EXPECT_TRUE(qln::WriteBackAlarmMarks(days, *check));
    // That was the last alarm, so HasAlarm leaves the status byte too, while the in-use bit is
    // kept as found.
    expected[0] = DayStatus::InUse;
    expected[1 + 20] = U;
    EXPECT_EQ(Record(kJune15), expected);
    EXPECT_FALSE(qln::CollectDueAlarms(days, At(15, 0), false));
}

TEST_F(AlarmWriteBack, MarksGoToTheCheckedDayNeverToTheDayInMemoryNow) {
    qln::CalendarDay day = DayWith({{10, 30}});
    day.status = DayStatus::HasAlarm;
    Put(kJune15, day);
    days.currentDay = At(6, 0);
    ASSERT_EQ(qln::LoadCalendarDay(days, days.currentDay), 1);
    auto check = qln::CollectDueAlarms(days, At(9, 30), true);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->source, qln::AlarmCheck::Source::Memory);
    check->due[0].marks = AlarmMark::Snoozed;
    // Meanwhile the copy moved on to the next day, which has an alarm of its own at 10:00.
    ASSERT_EQ(qln::SaveCalendarDay(days), 1);
    Put(kJune15 + 1, day);
    ASSERT_EQ(qln::LoadCalendarDay(days, qln::AddDays(days.currentDay, 1)), 1);
    // The check remembers which day it was made for: record 165 goes from 30 to 15, while the copy
    // in memory and record 166, both June 16 by now, keep 30.
    EXPECT_TRUE(qln::WriteBackAlarmMarks(days, *check));
    EXPECT_EQ(days.calendar.day.leadtime[10], 30);
    EXPECT_EQ(Record(kJune15)[100 + 10], 15);
    EXPECT_EQ(Record(kJune15 + 1)[100 + 10], 30);
}

TEST_F(AlarmWriteBack, AFileCheckOfTheDayInMemoryMarksBoth) {
    qln::CalendarDay day = DayWith({{10, 30}});
    day.status = DayStatus::HasAlarm;
    Put(kJune15, day);
    days.currentDay = At(6, 0);
    ASSERT_EQ(qln::LoadCalendarDay(days, days.currentDay), 1);
    ASSERT_EQ(qln::SaveCalendarDay(days), 1);
    auto check = qln::CollectDueAlarms(days, At(9, 30), false);
    ASSERT_TRUE(check);
    check->due[0].marks = AlarmMark::Deleted;
    EXPECT_TRUE(qln::WriteBackAlarmMarks(days, *check));
    EXPECT_EQ(days.calendar.day.dayheader[10], U);
    // Saves the copy over the record once more. Had the marks gone to the file alone, this would
    // bring the deleted alarm back.
    ASSERT_EQ(qln::SaveCalendarDay(days), 1);
    EXPECT_EQ(Record(kJune15)[0], 0);
    EXPECT_EQ(Record(kJune15)[1 + 10], U);
}

TEST_F(AlarmWriteBack, NoFileNoCheck) {
    plat::DeleteFile(File());
    EXPECT_FALSE(qln::CollectDueAlarms(days, At(9, 30), false));
}

} // namespace
