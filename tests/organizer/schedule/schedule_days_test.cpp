/*
 * Exercises loading, saving and changing single days in fixed-size year files, 1500 bytes per
 * calendar record and 1000 per call record, through a shared `days` context. Most tests follow one
 * path: create a year file in the fixture's directory, load a day into memory, edit the copy, save
 * it, then compare raw file bytes and the recorded message boxes. A normal load marks the record
 * in use on disk, and saving replaces that mark, so the state set before a load and the load/save
 * order decide what the byte checks see. The tests near the end cover slot and row helpers without
 * files, then changes to days other than the one on screen.
 */
#include "organizer/schedule/schedule_days.h"

#include "common/year_files.h"
#include "platform/testing/message_box_recorder.h"
#include "schedule_test_support.h"
#include "tests/support/entry_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using Bytes = std::vector<std::uint8_t>;
using qln::testing::DayValue;
using qln::testing::ReadBytes;
using qln::testing::WriteBytes;

using qln::testing::SetText;
using qln::testing::TextOf;

class ScheduleDaysTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    // The year code is the year minus 1900: 2026 becomes 126 and its calendar file is
    // qlncal126.qln.
    std::string Calendar(int yearCode) { return qln::CalendarFileOf(days, yearCode); }
    std::string Calls(int yearCode) { return qln::CallFileOf(days, yearCode); }

    // Writes through its own handle, apart from the one `days` may be holding, so tests can alter
    // a file behind the loaded day. A failed ASSERT here leaves only this helper; the calling test
    // carries on.
    void PutCalendarRecord(int yearCode, int index, const qln::CalendarDay& day) {
        auto file = qln::YearFile::Open(Calendar(yearCode), qln::kCalendarDaySize);
        ASSERT_TRUE(file);
        ASSERT_TRUE(qln::WriteCalendarRecord(*file, index, day));
    }
    // Slices the raw file instead of decoding it, so status and padding bytes can be checked too.
    // The file must hold at least (index + 1) * 1500 bytes, since the iterators are not
    // bounds-checked.
    Bytes CalendarRecordBytes(int yearCode, int index) {
        Bytes all = ReadBytes(Calendar(yearCode));
        return Bytes(all.begin() + index * 1500, all.begin() + (index + 1) * 1500);
    }

    // Recorded boxes pile up until Clear(), so a test that counts them in a loop or after an
    // earlier message has to clear first.
    plat::testing::MessageBoxRecorder boxes;
};

// Records are numbered from zero by day of the year, with no gap for a missing leap day. 31
// January days plus 28 February days give 59, which is 29 February in 1992 but 1 March in 1991.
TEST_F(ScheduleDaysTest, LeapDayAndFirstOfMarchInACommonYearBothReadRecord59) {
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(92)));
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(91)));
    for (int code : {91, 92}) {
        qln::CalendarDay marked = qln::EmptyCalendarRecord();
        // Byte 0x7f ends an entry and a calendar day has 70 of them. The 37 leading ends put the
        // label in entry 37, its own end makes 38, and 32 more complete the 70.
        SetText(marked.text, std::string(37, '\x7f') + "record 59 of " + std::to_string(code) +
                                 "\x7f" + std::string(32, '\x7f'));
        PutCalendarRecord(code, 59, marked);
    }
    struct Case {
        plat::TimeValue day;
        int code;
    } cases[] = {{DayValue(1992, 2, 29), 92}, {DayValue(1991, 3, 1), 91}};
    for (const auto& c : cases) {
        ASSERT_EQ(qln::LoadCalendarDay(days, c.day), 1);
        // The key pairs the year code with the record index, so the same index in two years stays
        // distinct.
        EXPECT_EQ(days.calendar.key, (qln::DayKey{c.code, 59}));
        EXPECT_NE(TextOf(days.calendar.day.text).find("record 59 of " + std::to_string(c.code)),
                  std::string::npos);
        EXPECT_EQ(CalendarRecordBytes(c.code, 59)[0], qln::DayStatus::InUse); // marked in use
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// 22 December is record 355: the eleven months before it have 334 days in 2026, plus 21 days
// counted from zero.
TEST_F(ScheduleDaysTest, SavingWritesTheAlarmSummaryAsStatusAndTheRecordExactly) {
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    const auto day = DayValue(2026, 12, 22);
    const int index = 355;

    // No alarm: status 0 although the load marked the day in use.
    ASSERT_EQ(qln::LoadCalendarDay(days, day), 1);
    EXPECT_EQ(CalendarRecordBytes(126, index)[0], 0x01);
    // An event without an alarm fills slots but adds nothing to the status byte, so the save must
    // leave 0 where the load had put 0x01.
    ASSERT_TRUE(qln::MarkEventSlots(days.calendar.day, 8, 4));
    ASSERT_EQ(qln::SaveCalendarDay(days), 1);
    Bytes record = CalendarRecordBytes(126, index);
    EXPECT_EQ(record[0], 0x00);

    // One alarm: status 0x08, every field at its offset.
    ASSERT_EQ(qln::LoadCalendarDay(days, day), 1);
    // The slot already holds EventStart (0x02) from the first save. Adding Use (0x01) and HasAlarm
    // (0x08) gives the 0x0B expected below.
    days.calendar.day.dayheader[8] |= qln::SlotFlag::HasAlarm | qln::SlotFlag::Use;
    days.calendar.day.leadtime[8] = 30;
    SetText(days.calendar.day.text,
            std::string(8, '\x7f') + "Dentist\x7f" + std::string(61, '\x7f'));
    ASSERT_EQ(qln::SaveCalendarDay(days), 1);
    // Starting from zeros makes the comparison cover the padding as well: a stray byte between the
    // fields or after the text fails the test.
    Bytes expected(1500, 0);
    expected[0] = 0x08;
    expected[1 + 8] = 0x0B; // Use, EventStart, HasAlarm
    expected[1 + 9] = expected[1 + 10] = expected[1 + 11] = 0x01;
    expected[1 + 12] = 0x04;
    // The layout is the status at 0, slot flags from 1, lead times from 100 and text from 150, so
    // slot 8 has its flags at 9 and its lead time at 108.
    expected[100 + 8] = 30;
    std::string text = std::string(8, '\x7f') + "Dentist\x7f" + std::string(61, '\x7f');
    std::memcpy(expected.data() + 150, text.data(), text.size());
    EXPECT_EQ(CalendarRecordBytes(126, index), expected);
    // 366 records of 1500 bytes. The file has room for a leap day even though 2026 has only 365
    // days, and saving must not change its length.
    EXPECT_EQ(ReadBytes(Calendar(126)).size(), 549000u);

    // Round trip.
    days.calendar.day = qln::EmptyCalendarRecord();
    ASSERT_EQ(qln::LoadCalendarDay(days, day), 1);
    EXPECT_EQ(TextOf(days.calendar.day.text), text);
    EXPECT_EQ(days.calendar.day.leadtime[8], 30);
}

TEST_F(ScheduleDaysTest, ReadersThatOnlyLookLeaveTheFileAsItWas) {
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    qln::CalendarDay marked = qln::EmptyCalendarRecord();
    marked.dayheader[2] = qln::SlotFlag::Use;
    PutCalendarRecord(126, 31, marked);
    const Bytes before = ReadBytes(Calendar(126));
    // With write permission removed, a reader that opened the file for writing or tried to set the
    // in-use mark would fail here.
    std::filesystem::permissions(dir.Host() / "qlncal126.qln", std::filesystem::perms::owner_read);
    qln::CalendarDay seen;
    ASSERT_TRUE(qln::ReadCalendarDay(days, DayValue(2026, 2, 1), seen));
    EXPECT_EQ(seen.dayheader[2], qln::SlotFlag::Use);
    EXPECT_EQ(ReadBytes(Calendar(126)), before);
    // No call file was created for 2026, so the read has to report failure through its return
    // value.
    qln::CallDay calls;
    EXPECT_FALSE(qln::ReadCallDay(days, DayValue(2026, 2, 1), calls));
    // Write access is given back because some platforms refuse to delete a read-only file.
    std::filesystem::permissions(dir.Host() / "qlncal126.qln", std::filesystem::perms::owner_all);
}

TEST_F(ScheduleDaysTest, SavingCommitsTheRowEditorFirst) {
    ASSERT_TRUE(qln::WriteCallYearFile(Calls(126)));
    ASSERT_EQ(qln::LoadCallDay(days, DayValue(2026, 1, 1)), 1);
    // Stands in for a row editor whose text has not reached the day yet. SaveCallDay has to run
    // this hook before it encodes the record; otherwise the file would get the empty day that was
    // loaded.
    days.commitCallRow = [this] {
        SetText(days.calls.day.text, "Peter\x7f" + std::string(29, '\x7f'));
        days.calls.day.callheader[0] = qln::CallFlag::Use;
    };
    ASSERT_EQ(qln::SaveCallDay(days), 1);
    // 1 January is record 0, so the offsets are those within a record: status at 0, row flags from
    // 1, text from 50.
    Bytes all = ReadBytes(Calls(126));
    EXPECT_EQ(all[0], 0); // calls are written with status 0
    EXPECT_EQ(all[1], qln::CallFlag::Use);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&all[50]), 6), "Peter\x7f");
}

TEST_F(ScheduleDaysTest, MissingYearFileShowsItsMessageAndEmptiesTheDay) {
    struct Case {
        bool calendar;
        int id;
        const char* text;
    } cases[] = {
        {true, 838, "Please go to EVENT MENU to create CALENDAR FILE first."},
        {false, 837, "Please go to CALL MENU to create CALL FILE first."},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        // Stale text goes into both copies so that a failed load has to clear it; an empty day is
        // 70 entry ends for the calendar and 30 for calls.
        SetText(days.calendar.day.text, "left over\x7f");
        SetText(days.calls.day.text, "left over\x7f");
        const auto day = DayValue(2030, 6, 1);
        int result = c.calendar ? qln::LoadCalendarDay(days, day) : qln::LoadCallDay(days, day);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, c.id);
        EXPECT_EQ(boxes.Shown()[0].text, c.text);
        EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconWarning);
        if (c.calendar) {
            EXPECT_EQ(days.calendar.state, qln::kDayNoFile);
            EXPECT_EQ(TextOf(days.calendar.day.text), std::string(70, '\x7f'));
        } else {
            EXPECT_EQ(days.calls.state, qln::kDayNoFile);
            EXPECT_EQ(TextOf(days.calls.day.text), std::string(30, '\x7f'));
        }
        // Saving in the no-file state does nothing and says nothing.
        boxes.Clear();
        EXPECT_EQ(c.calendar ? qln::SaveCalendarDay(days) : qln::SaveCallDay(days), 1);
        EXPECT_TRUE(boxes.Shown().empty());
    }
    // Neither the failed loads nor the saves may create a year file as a side effect.
    EXPECT_EQ(dir.FileCount(), 0u);
}

// The window's first load is quiet. Without a year file the day starts empty
// (not with what the copy held before), and what is typed there is not lost
// without a word.
TEST_F(ScheduleDaysTest, QuietLoadWithoutAFileStartsEmptyAndSavingSaysTheFileIsMissing) {
    // Leftovers of another day, in both a slot flag and the text, show that even a quiet failed
    // load resets the whole copy.
    days.calendar.day.dayheader[3] = qln::SlotFlag::Use;
    SetText(days.calendar.day.text, "\x7f\x7f\x7fof another day\x7f");
    days.calendar.state = qln::kDayQuietLoad;
    days.calls.state = qln::kDayQuietLoad;
    const auto today = DayValue(2026, 12, 22);
    EXPECT_EQ(qln::LoadCalendarDay(days, today), 0);
    EXPECT_EQ(qln::LoadCallDay(days, today), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(TextOf(days.calendar.day.text), std::string(70, '\x7f'));
    EXPECT_EQ(days.calendar.day.dayheader[3], 0);
    days.calendar.state = qln::kDayEditable; // as the window does afterwards
    days.calls.state = qln::kDayEditable;

    // Nothing typed: nothing to say.
    EXPECT_EQ(qln::SaveCalendarDay(days), 0);
    EXPECT_TRUE(boxes.Shown().empty());

    // Now both days hold typed data, so each save must name its missing file.
    days.calendar.day.dayheader[0] = qln::SlotFlag::Use;
    SetText(days.calendar.day.text, "Standup\x7f" + std::string(69, '\x7f'));
    days.calls.day.callheader[0] = qln::CallFlag::Use;
    SetText(days.calls.day.text, "Ann\x7f" + std::string(29, '\x7f'));
    EXPECT_EQ(qln::SaveCalendarDay(days), 0);
    EXPECT_EQ(qln::SaveCallDay(days), 0);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 3109);
    EXPECT_EQ(boxes.Shown()[0].text, Calendar(126) +
                                         " is missing, so what was typed on this day cannot be "
                                         "saved. Create the year file first.");
    EXPECT_EQ(boxes.Shown()[1].stringId, 3109);
    EXPECT_EQ(boxes.Shown()[1].text.substr(0, Calls(126).size()), Calls(126));
    // The two kinds of day differ after the failed save: the calendar stays editable, while the
    // calls drop to the no-file state, in which a further save returns 1 silently.
    EXPECT_EQ(days.calendar.state, qln::kDayEditable);
    EXPECT_EQ(days.calls.state, qln::kDayNoFile);
    EXPECT_EQ(dir.FileCount(), 0u);
}

TEST_F(ScheduleDaysTest, QuietLoadLeavesNoInUseMark) {
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    days.calendar.state = qln::kDayQuietLoad;
    // 2 January is record 1. Loading succeeds, yet its status byte stays 0 and the state is left
    // for the caller to change.
    ASSERT_EQ(qln::LoadCalendarDay(days, DayValue(2026, 1, 2)), 1);
    EXPECT_EQ(CalendarRecordBytes(126, 1)[0], 0);
    EXPECT_EQ(days.calendar.state, qln::kDayQuietLoad);
}

// Repair keeps the 950-byte area NUL-terminated with at least 20 entry ends, one for each call
// row. A full area of ends loses its last byte to the NUL, leaving 949. Two entries get 18 more.
// With 950 'x' bytes, text is cut to 929 so that 20 ends and the NUL fit: 929 + 20 + 1 = 950.
TEST_F(ScheduleDaysTest, DamagedRecordsAreRepairedOnLoadAndSavedSound) {
    ASSERT_TRUE(qln::WriteCallYearFile(Calls(126)));
    struct Case {
        const char* what;
        std::string text; // the stored bytes of the 950-byte area (rest filled as given)
        char fill;
        std::string expected; // the repaired area up to its NUL
    } cases[] = {
        {"no NUL", std::string(950, '\x7f'), '\x7f', std::string(949, '\x7f')},
        {"fewer entries than rows",
         "Ann\x7f"
         "Bob\x7f",
         '\0',
         "Ann\x7f"
         "Bob\x7f" +
             std::string(18, '\x7f')},
        {"no NUL and no entry ends", "", 'x', std::string(929, 'x') + std::string(20, '\x7f')},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        Bytes all = ReadBytes(Calls(126));
        // 5 January is record 4, so its text begins at 4 * 1000 + 50 = 4050. The fill comes first
        // because it also wipes what the previous case saved; the case's own text is then laid
        // over it.
        std::memset(&all[4 * 1000 + 50], c.fill, 950);
        std::memcpy(&all[4 * 1000 + 50], c.text.data(), c.text.size());
        WriteBytes(Calls(126), all);

        ASSERT_EQ(qln::LoadCallDay(days, DayValue(2026, 1, 5)), 1) << c.what;
        EXPECT_EQ(TextOf(days.calls.day.text), c.expected) << c.what;
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Shown()[0].stringId, 3104);
        EXPECT_EQ(boxes.Shown()[0].text, "The record of this day in " + Calls(126) +
                                             " was damaged and has been repaired.");

        ASSERT_EQ(qln::SaveCallDay(days), 1);
        Bytes saved = ReadBytes(Calls(126));
        // Building the string from a pointer reads up to the first NUL, so this comparison also
        // relies on the saved area being terminated.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[4 * 1000 + 50])), c.expected)
            << c.what;
    }
}

// 100 records end at byte 150000, while record 355 would begin at 532500. The load must refuse it
// and must not lengthen the file.
TEST_F(ScheduleDaysTest, ShortYearFileIsReportedNotReadPastItsEnd) {
    WriteBytes(Calendar(126), Bytes(1500 * 100, 0));
    EXPECT_EQ(qln::LoadCalendarDay(days, DayValue(2026, 12, 22)), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 3105);
    EXPECT_EQ(days.calendar.state, qln::kDayNoFile);
    EXPECT_EQ(ReadBytes(Calendar(126)).size(), 150000u);
}

// The year file stays open between day switches; one that was replaced,
// deleted or cut short in the meantime is seen as it now is, never written
// to where nobody will read it.
TEST_F(ScheduleDaysTest, AYearFileKeptOpenFollowsReplacementDeletionAndTruncation) {
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    ASSERT_EQ(qln::LoadCalendarDay(days, DayValue(2026, 1, 2)), 1);

    // The day left as it was shown while the file was replaced by one that
    // holds something else there: the save puts the day down as shown.
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    qln::CalendarDay other = qln::EmptyCalendarRecord();
    SetText(other.text, "other\x7f" + std::string(69, '\x7f'));
    PutCalendarRecord(126, 1, other);
    ASSERT_EQ(qln::SaveCalendarDay(days), 1);
    // The expected bytes come from encoding an empty day, which is what the first load showed. The
    // vector needs exactly 1500 elements, because the span has a fixed extent.
    Bytes shown(1500);
    qln::EncodeCalendarDay(qln::EmptyCalendarRecord(), std::span<std::uint8_t, 1500>(shown));
    EXPECT_EQ(CalendarRecordBytes(126, 1), shown);

    ASSERT_EQ(qln::LoadCalendarDay(days, DayValue(2026, 1, 2)), 1);
    // The edit is made before the replacement, so the save must find the new file at the same path
    // instead of writing through the handle to the old one.
    days.calendar.day.dayheader[0] = qln::SlotFlag::Use;
    SetText(days.calendar.day.text, "typed\x7f" + std::string(69, '\x7f'));

    // Replaced whole (as year creation does), with a mark on record 2.
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    qln::CalendarDay marked = qln::EmptyCalendarRecord();
    SetText(marked.text, "of the new file\x7f" + std::string(69, '\x7f'));
    PutCalendarRecord(126, 2, marked);
    ASSERT_EQ(qln::SaveCalendarDay(days), 1);
    // Byte 1 of the record is the flag of slot 0, set in memory before the file was replaced.
    EXPECT_EQ(CalendarRecordBytes(126, 1)[1], qln::SlotFlag::Use) << "saved into the new file";
    ASSERT_EQ(qln::LoadCalendarDay(days, DayValue(2026, 1, 3)), 1);
    EXPECT_EQ(TextOf(days.calendar.day.text).substr(0, 16), "of the new file\x7f");
    EXPECT_EQ(CalendarRecordBytes(126, 2)[0], qln::DayStatus::InUse);

    // Cut short in place: the record past the end is not there any more.
    std::filesystem::resize_file(dir.Host() / "qlncal126.qln", 1500 * 100);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(qln::LoadCalendarDay(days, DayValue(2026, 12, 22)), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 3105);
    EXPECT_EQ(ReadBytes(Calendar(126)).size(), 150000u);

    // Deleted: the next load says the file is missing, and what is typed is
    // reported as not saved.
    ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    ASSERT_EQ(qln::LoadCalendarDay(days, DayValue(2026, 1, 2)), 1);
    std::filesystem::remove(dir.Host() / "qlncal126.qln");
    // A flag makes the day non-empty, which is what turns the failed save into a message.
    days.calendar.day.dayheader[0] = qln::SlotFlag::Use;
    boxes.Clear();
    EXPECT_EQ(qln::SaveCalendarDay(days), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 3109);
    boxes.Clear();
    EXPECT_EQ(qln::LoadCalendarDay(days, DayValue(2026, 1, 3)), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 838);
    // Neither the save nor the load may bring the deleted file back.
    EXPECT_EQ(dir.FileCount(), 0u);
}

// A slot is half an hour and slot 0 is 5:00, so slot 8 is 9:00 and slot 35 is 22:30. An event of n
// slots from s puts EventStart on s, Use on those between and EventEnd on s + n, the slot after
// its last half hour: 8 + 4 = 12.
TEST_F(ScheduleDaysTest, EventsAreMarkedOnTheirSlots) {
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    ASSERT_TRUE(qln::MarkEventSlots(day, 8, 4)); // 9:00 for 2 hours
    EXPECT_EQ(day.dayheader[8], qln::SlotFlag::EventStart);
    for (int s = 9; s <= 11; ++s)
        EXPECT_EQ(day.dayheader[s], qln::SlotFlag::Use) << s;
    EXPECT_EQ(day.dayheader[12], qln::SlotFlag::EventEnd);
    EXPECT_EQ(day.dayheader[7], 0);
    EXPECT_EQ(day.dayheader[13], 0);

    qln::CalendarDay late = qln::EmptyCalendarRecord();
    ASSERT_TRUE(qln::MarkEventSlots(late, 35, 3)); // 10:30 PM for 1.5 hours
    EXPECT_EQ(late.dayheader[38], qln::SlotFlag::EventEnd);
    // A one-slot event has no separate start and end: its slot gets plain Use and the next one
    // stays free.
    ASSERT_TRUE(qln::MarkEventSlots(late, 20, 1));
    EXPECT_EQ(late.dayheader[20], qln::SlotFlag::Use);
    EXPECT_EQ(late.dayheader[21], 0);

    qln::CalendarDay refused = qln::EmptyCalendarRecord();
    // The end mark must fit too. 35 + 3 = 38 was accepted above, but 36 + 3 = 39 is past the last
    // slot. A length of zero is refused as well, and a refusal leaves the flags untouched.
    EXPECT_FALSE(qln::MarkEventSlots(refused, 36, 3));
    EXPECT_FALSE(qln::MarkEventSlots(refused, 0, 0));
    EXPECT_EQ(refused.dayheader, qln::EmptyCalendarRecord().dayheader);
}

TEST(CallRows, ClearingStatusAndDone) {
    qln::CallDay day = qln::EmptyCallRecord();
    // The literal is split before "Bob" because a hex escape takes in every hex digit that
    // follows, and B is one.
    SetText(day.text, "Ann\tre lease\x7f"
                      "Bob\x7f" +
                          std::string(28, '\x7f'));
    day.callheader[0] = qln::CallFlag::Use | qln::CallFlag::HasNote | qln::CallFlag::CallDone |
                        qln::CallFlag::CallPlease;
    day.callheader[1] = qln::CallFlag::Use | qln::CallFlag::CallPlease;

    // Setting a status replaces the earlier one instead of adding to it; zero only removes it. Use
    // survives both, so the row still counts as filled.
    qln::SetCallStatus(day, 1, qln::CallFlag::CallRYC);
    EXPECT_EQ(day.callheader[1], qln::CallFlag::Use | qln::CallFlag::CallRYC);
    qln::SetCallStatus(day, 1, 0);
    EXPECT_EQ(day.callheader[1], qln::CallFlag::Use);

    qln::ToggleCallDone(day, 1);
    EXPECT_EQ(day.callheader[1], qln::CallFlag::Use | qln::CallFlag::CallDone);
    qln::ToggleCallDone(day, 1);
    EXPECT_EQ(day.callheader[1], qln::CallFlag::Use);

    // Clearing a row drops its flags and text but keeps its entry end. Removing that too would
    // move Bob up to row 0, away from his flags in row 1.
    qln::ClearCallRow(day, 0);
    EXPECT_EQ(day.callheader[0], 0);
    EXPECT_EQ(TextOf(day.text), "\x7f"
                                "Bob\x7f" +
                                    std::string(28, '\x7f'));
}

// Twenty filled rows and ten spare ends make 30 entries. Encoding must not trim the text to the 20
// visible rows, and decoding must return 0, with nothing to repair.
TEST(CallRows, AFullDayKeepsTheTenFurtherEmptyEntries) {
    qln::CallDay day = qln::EmptyCallRecord();
    std::string text;
    for (int r = 0; r < 20; ++r)
        text += "C" + std::to_string(r) + "\x7f";
    text += std::string(10, '\x7f');
    SetText(day.text, text);
    std::array<std::uint8_t, qln::kCallDaySize> record{};
    qln::EncodeCallDay(day, record);
    qln::CallDay back;
    EXPECT_EQ(qln::DecodeCallDay(record, back), 0u);
    EXPECT_EQ(TextOf(back.text), text);
}

// Gives each of its tests fresh, empty 2026 files of both kinds. Tests defined on the base fixture
// are not run again for this class.
class OtherDayTest : public ScheduleDaysTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(qln::WriteCallYearFile(Calls(126)));
        ASSERT_TRUE(qln::WriteCalendarYearFile(Calendar(126)));
    }
    // The callback edits the day it is handed and returns true to have it written; returning false
    // means there is nothing to write. Use and Recurring together give the 0x11 checked in the
    // tests.
    static bool AddCall(qln::CallDay& day) {
        day.callheader[0] = qln::CallFlag::Use | qln::CallFlag::Recurring;
        SetText(day.text, "Weekly report\x7f" + std::string(29, '\x7f'));
        return true;
    }
};

TEST_F(OtherDayTest, AFreeDayIsMarkedChangedAndWrittenBackWithStatusZero) {
    // 2 March 2026 is record 31 + 28 + 1 = 60, so its call record begins at byte 60000. The day is
    // not loaded in `days`, so the change goes straight to the file.
    EXPECT_EQ(qln::ChangeCallDay(days, DayValue(2026, 3, 2), AddCall), qln::DayChange::Changed);
    Bytes all = ReadBytes(Calls(126));
    EXPECT_EQ(all[60 * 1000], 0);
    EXPECT_EQ(all[60 * 1000 + 1], 0x11);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&all[60 * 1000 + 50]), 14),
              "Weekly report\x7f");

    // A calendar day is written back with its alarm summary.
    auto alarm = [](qln::CalendarDay& day) {
        day.dayheader[4] = qln::SlotFlag::Use | qln::SlotFlag::HasAlarm;
        return true;
    };
    EXPECT_EQ(qln::ChangeCalendarDay(days, DayValue(2026, 3, 2), alarm), qln::DayChange::Changed);
    EXPECT_EQ(CalendarRecordBytes(126, 60)[0], 0x08);
}

TEST_F(OtherDayTest, ADayInUseIsLeftAlone) {
    Bytes all = ReadBytes(Calls(126));
    // The mark is set directly in the file, so the refusal has to come from the stored status.
    // Comparing all bytes shows that neither the day nor the mark was touched.
    all[60 * 1000] = qln::DayStatus::InUse;
    WriteBytes(Calls(126), all);
    EXPECT_EQ(qln::ChangeCallDay(days, DayValue(2026, 3, 2), AddCall), qln::DayChange::InUse);
    EXPECT_EQ(ReadBytes(Calls(126)), all);
}

TEST_F(OtherDayTest, NothingToWriteRestoresTheStatus) {
    auto nothing = [](qln::CallDay&) { return false; };
    EXPECT_EQ(qln::ChangeCallDay(days, DayValue(2026, 3, 2), nothing), qln::DayChange::Unchanged);
    EXPECT_EQ(ReadBytes(Calls(126))[60 * 1000], 0);
    // There is no file for 2031, which is reported as its own result, distinct from an unchanged
    // day.
    EXPECT_EQ(qln::ChangeCallDay(days, DayValue(2031, 3, 2), AddCall), qln::DayChange::NoFile);
}

// The day in memory (even one loaded quietly, which leaves no in-use mark) is
// changed in memory, so that saving it does not undo the change.
TEST_F(OtherDayTest, TheDayInMemoryIsChangedInMemory) {
    const auto day = DayValue(2026, 3, 2);
    // A quiet load leaves status 0 on disk, so the status byte cannot show that this day is held;
    // the change has to recognise it as the one in `days`.
    days.calls.state = qln::kDayQuietLoad;
    ASSERT_EQ(qln::LoadCallDay(days, day), 1);
    days.calls.state = qln::kDayEditable;
    const Bytes before = ReadBytes(Calls(126));
    EXPECT_EQ(qln::ChangeCallDay(days, day, AddCall), qln::DayChange::Changed);
    // The file stays as it was until SaveCallDay. Changing only the file would be undone by that
    // save, which writes the copy in memory.
    EXPECT_EQ(ReadBytes(Calls(126)), before);
    EXPECT_EQ(days.calls.day.callheader[0], 0x11);
    ASSERT_EQ(qln::SaveCallDay(days), 1);
    EXPECT_EQ(ReadBytes(Calls(126))[60 * 1000 + 1], 0x11);
}

} // namespace
