/*
 * Checks that calendar, call and task day records encode to exact byte images and decode back, and
 * that damaged images are mended on reading. The filled-record tests change an empty record,
 * encode it, compare it with bytes laid out by hand, then decode and expect a repair result of 0.
 * The damage tests start from bad bytes and check both the repair bits and the mended values. A
 * text area is a run of entries, each ended by 0x7F, with a NUL after the last.
 */
#include "common/day_records.h"
#include "tests/support/entry_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters without a closing NUL. The caller must leave room: at + s.size() may not
// pass the end of bytes.
void PutString(Bytes& bytes, std::size_t at, const std::string& s) {
    std::memcpy(bytes.data() + at, s.data(), s.size());
}

using qln::testing::SetText;
using qln::testing::TextOf;

TEST(DayRecords, EmptyCalendarRecordBytes) {
    std::array<std::uint8_t, qln::kCalendarDaySize> out{};
    // The 0xAA fill exposes any byte the encoder leaves unwritten; over a zeroed buffer, skipped
    // padding would pass unnoticed.
    out.fill(0xAA);
    qln::EncodeCalendarDay(qln::EmptyCalendarRecord(), out);
    Bytes expected(1500, 0);
    // The empty text is 70 end marks at offsets 150 to 219; everything after them stays 0.
    std::memset(expected.data() + 150, 0x7F, 70);
    EXPECT_EQ(Bytes(out.begin(), out.end()), expected);
}

TEST(DayRecords, EmptyCallRecordBytes) {
    std::array<std::uint8_t, qln::kCallDaySize> out{};
    out.fill(0xAA);
    qln::EncodeCallDay(qln::EmptyCallRecord(), out);
    Bytes expected(1000, 0);
    std::memset(expected.data() + 50, 0x7F, 30);
    EXPECT_EQ(Bytes(out.begin(), out.end()), expected);
}

// A two-hour event at 9:00 with a 15-minute alarm and a note, and a one-slot
// unconfirmed event at 12:30.
TEST(DayRecords, FilledCalendarDayBytesAndBack) {
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    day.status = qln::DayStatus::HasAlarm;
    // Slots are half hours with slot 8 at 9:00, so the two-hour event fills 8 to 11, its end flag
    // goes into slot 12, and 12:30 is slot 8 + 7 = 15.
    day.dayheader[8] = qln::SlotFlag::Use | qln::SlotFlag::EventStart | qln::SlotFlag::HasAlarm |
                       qln::SlotFlag::HasNote;
    for (int s = 9; s <= 11; ++s)
        day.dayheader[s] = qln::SlotFlag::Use;
    day.dayheader[12] = qln::SlotFlag::EventEnd;
    day.dayheader[15] = qln::SlotFlag::Use | qln::SlotFlag::Unconfirmed;
    day.leadtime[8] = 15;
    // Entry n belongs to slot n: eight empty entries, entry 8, six empty ones for 9 to 14, entry
    // 15, then 54 more, 70 in all. A tab parts the title from the note.
    SetText(day.text, std::string(8, '\x7f') + "Board meeting\tRoom 4\x7f" +
                          std::string(6, '\x7f') + "Lunch\xe9\x7f" + std::string(54, '\x7f'));

    std::array<std::uint8_t, qln::kCalendarDaySize> out{};
    qln::EncodeCalendarDay(day, out);

    Bytes expected(1500, 0);
    expected[0] = 0x08;
    // The four flags of slot 8 ORed into one byte. The plain numbers make the test fail if a
    // flag's value changes, which a round trip alone would not show.
    expected[1 + 8] = 0x2B;
    expected[1 + 9] = expected[1 + 10] = expected[1 + 11] = 0x01;
    expected[1 + 12] = 0x04;
    expected[1 + 15] = 0x41;
    expected[100 + 8] = 15;
    std::string text = std::string(8, '\x7f') + "Board meeting\tRoom 4\x7f" +
                       std::string(6, '\x7f') + "Lunch\xe9\x7f" + std::string(54, '\x7f');
    PutString(expected, 150, text);
    EXPECT_EQ(Bytes(out.begin(), out.end()), expected);

    qln::CalendarDay back;
    EXPECT_EQ(qln::DecodeCalendarDay(out, back), 0u);
    EXPECT_EQ(back.status, day.status);
    EXPECT_EQ(back.dayheader, day.dayheader);
    EXPECT_EQ(back.leadtime, day.leadtime);
    EXPECT_EQ(TextOf(back.text), text);
    // Worked out again from the slot flags, and has to agree with the status set by hand above.
    EXPECT_EQ(qln::CalendarStatusOf(back), qln::DayStatus::HasAlarm);
}

TEST(DayRecords, FilledCallDayBytesAndBack) {
    qln::CallDay day = qln::EmptyCallRecord();
    day.status = qln::DayStatus::InUse;
    day.callheader[0] = qln::CallFlag::Use | qln::CallFlag::CallPlease | qln::CallFlag::CallUrgent;
    day.callheader[1] = qln::CallFlag::Use | qln::CallFlag::CallRYC | qln::CallFlag::HasNote |
                        qln::CallFlag::CallDone;
    // Two filled entries and 28 empty ones keep the count at the 30 of an empty call record.
    std::string text = "Smith\x7f"
                       "Jones\tabout the lease\x7f" +
                       std::string(28, '\x7f');
    SetText(day.text, text);

    std::array<std::uint8_t, qln::kCallDaySize> out{};
    qln::EncodeCallDay(day, out);
    Bytes expected(1000, 0);
    expected[0] = 0x01;
    expected[1] = 0x89;
    expected[2] = 0x65;
    PutString(expected, 50, text);
    EXPECT_EQ(Bytes(out.begin(), out.end()), expected);

    qln::CallDay back;
    EXPECT_EQ(qln::DecodeCallDay(out, back), 0u);
    EXPECT_EQ(back.callheader, day.callheader);
    EXPECT_EQ(TextOf(back.text), text);
}

TEST(DayRecords, CalendarStatusSummarisesOnlyTheThirtyEightSlots) {
    qln::CalendarDay day = qln::EmptyCalendarRecord();
    day.dayheader[38] = qln::SlotFlag::HasAlarm; // beyond the slots: not an alarm
    EXPECT_EQ(qln::CalendarStatusOf(day), 0);
    // Slot 37 is the last that counts. Its Use flag adds nothing: the result is HasAlarm alone.
    day.dayheader[37] = qln::SlotFlag::Use | qln::SlotFlag::HasAlarm;
    EXPECT_EQ(qln::CalendarStatusOf(day), qln::DayStatus::HasAlarm);
}

// Damaged text areas are mended on load and never read past their end.
TEST(DayRecords, DamagedTextAreasAreRepaired) {
    // Twelve bytes hold 11 characters and a NUL, and end marks win over letters: "abcdefghijkl"
    // needs 4 marks for 4 rows, so 7 letters stay (7 + 4 = 11) and "hijkl" is cut. Surplus entries
    // are left alone. One literal is split before "abc" because the \x escape would take those
    // letters as hex digits.
    struct Case {
        const char* what;
        std::string area; // the stored bytes of a 12-byte area, rows 4
        unsigned repair;
        std::string text; // what the area reads as afterwards
    } cases[] = {
        {"sound", "\x7f\x7f\x7f\x7f", 0, "\x7f\x7f\x7f\x7f"},
        {"more entries than rows", "a\x7f\x7f\x7f\x7f\x7f", 0, "a\x7f\x7f\x7f\x7f\x7f"},
        {"too few entries", "a\x7f", qln::TextRepair::Padded, "a\x7f\x7f\x7f\x7f"},
        {"empty", "", qln::TextRepair::Padded, "\x7f\x7f\x7f\x7f"},
        {"unended entry", "\x7f\x7f\x7f\x7fxy", qln::TextRepair::Closed, "\x7f\x7f\x7f\x7fxy\x7f"},
        {"no NUL", std::string(12, '\x7f'), qln::TextRepair::Terminated | qln::TextRepair::Cut,
         std::string(11, '\x7f')},
        {"no NUL, text to the end",
         "\x7f\x7f\x7f"
         "abcdefghi",
         qln::TextRepair::Terminated | qln::TextRepair::Closed | qln::TextRepair::Cut,
         "\x7f\x7f\x7f"
         "abcdefg\x7f"},
        {"no NUL, too few entries", "abcdefghijkl",
         qln::TextRepair::Terminated | qln::TextRepair::Closed | qln::TextRepair::Padded |
             qln::TextRepair::Cut,
         "abcdefg\x7f\x7f\x7f\x7f"},
    };
    for (const auto& c : cases) {
        std::array<char, 12> area{};
        // Shorter cases get their NUL from the zeroed array; the 12-byte ones fill it and have
        // none.
        std::memcpy(area.data(), c.area.data(), c.area.size());
        EXPECT_EQ(qln::RepairEntryArea(area, 4), c.repair) << c.what;
        // strnlen stays inside the array even if the repair left no NUL; the length would then be
        // 12 and the next check would fail.
        EXPECT_EQ(std::string(area.data(), strnlen(area.data(), area.size())), c.text) << c.what;
        EXPECT_LT(strnlen(area.data(), area.size()), area.size()) << c.what;
    }
}

TEST(DayRecords, DecodingAnUnterminatedCallRecordKeepsItInsideTheRecord) {
    Bytes record(1000, 'x');
    record[0] = 0;
    // Zeroed flags leave the text as the only damage: 950 'x' with neither an end mark nor a NUL.
    std::memset(record.data() + 1, 0, 49);
    qln::CallDay day;
    unsigned repair =
        qln::DecodeCallDay(std::span<const std::uint8_t, 1000>(record.data(), 1000), day);
    EXPECT_TRUE(repair & qln::TextRepair::Terminated);
    EXPECT_TRUE(repair & qln::TextRepair::Padded);
    std::string text(day.text.data(), strnlen(day.text.data(), day.text.size()));
    ASSERT_LT(text.size(), 950u);
    EXPECT_EQ(text.size(), 949u);
    EXPECT_EQ(text.substr(text.size() - 20), std::string(20, '\x7f')); // 19 padded + the closed one
}

TEST(DayRecords, EncodingNeverWritesAnUnterminatedArea) {
    qln::CallDay day;
    // Fills all 950 characters, leaving no NUL. The encoder has to give up the last one: byte 50 +
    // 949 = 999 becomes 0, while 998 keeps its 'z'.
    day.text.fill('z');
    std::array<std::uint8_t, qln::kCallDaySize> out{};
    qln::EncodeCallDay(day, out);
    EXPECT_EQ(out[999], 0);
    EXPECT_EQ(out[998], 'z');
}

// A task day with one detailed task, due 5 March 1992, assigned, category 2,
// priority 3, and a note; encoded byte for byte and read back.
TEST(DayRecords, FilledTaskDayBytesAndBack) {
    qln::TaskDay day = qln::EmptyTaskRecord();
    day.dayheader[1] =
        qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDetails | qln::TaskFlag::TaskHasNote;
    qln::TodoStruct& task = day.tasks[1];
    // Months count from 0 and years from 1900, so this is 5 March 1992 and the entry date is 28
    // February.
    task.due = {92, 2, 5};
    task.enter = {92, 1, 28};
    std::memcpy(task.assign.data(), "Anna", 5);
    task.category = 2;
    task.priority = 3;
    SetText(day.text, "\x7f"
                      "Report\tdraft first\x7f" +
                          std::string(68, '\x7f'));

    std::array<std::uint8_t, qln::kTaskDaySize> out{};
    qln::EncodeTaskDay(day, out);
    std::array<std::uint8_t, qln::kTaskDaySize> empty{};
    qln::EncodeTaskDay(qln::EmptyTaskRecord(), empty);
    // Starting from an encoded empty record, only the bytes that the one task changes need
    // spelling out.
    Bytes expected(empty.begin(), empty.end());
    expected[1 + 1] = 0x23;
    const Bytes record = {92, 2, 5, 92, 1, 28, 'A', 'n', 'n', 'a', 0,
                          0,  0, 0, 0,  0, 0,  0,   2,   3,   0,   0};
    // Task rows follow 30 leading bytes at 22 bytes each, so row 1 starts at 52 and the 20 rows
    // end at 470, where the text begins.
    std::copy(record.begin(), record.end(), expected.begin() + 30 + 22);
    PutString(expected, 470,
              "\x7f"
              "Report\tdraft first\x7f" +
                  std::string(68, '\x7f'));
    EXPECT_EQ(Bytes(out.begin(), out.end()), expected);

    qln::TaskDay back;
    EXPECT_EQ(qln::DecodeTaskDay(out, back), 0u);
    EXPECT_EQ(back.dayheader, day.dayheader);
    EXPECT_EQ(back.tasks[1].due, task.due);
    EXPECT_EQ(back.tasks[1].enter, task.enter);
    EXPECT_STREQ(back.tasks[1].assign.data(), "Anna");
    EXPECT_EQ(back.tasks[1].category, 2);
    EXPECT_EQ(back.tasks[1].priority, 3);
    // Row 0 was left empty; its category byte 0xFF has to come back as a signed -1.
    EXPECT_EQ(back.tasks[0].category, -1);
    EXPECT_TRUE(back.tasks[0].due.IsNoDate());
    EXPECT_EQ(TextOf(back.text), TextOf(day.text));
}

// Records out of range are read in range; sound ones, the reset record and the
// edges of every range, are read as they are.
TEST(DayRecords, TaskRecordsAreBroughtIntoRange) {
    // A bad month or day turns that whole date into the no-date value {0, 255, 0} and leaves the
    // other date alone. Twelve letters in assign lose the last to make room for the NUL, while
    // bytes after a NUL, as behind "Bob", do not count as damage.
    struct Case {
        const char* what;
        Bytes in;
        bool mended;
        qln::DateYMD due;
        qln::DateYMD enter;
        std::string assign;
        int priority;
    } cases[] = {
        {"reset",
         {0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0},
         false,
         {0, 255, 0},
         {0, 255, 0},
         "",
         0},
        {"edges",
         {205, 11,  31,  0,   0,   1,   'B', 'o', 'b', 0, 'x',
          'x', 'x', 'x', 'x', 'x', 'x', 'x', 7,   3,   5, 0},
         false,
         {205, 11, 31},
         {0, 0, 1},
         "Bob",
         3},
        {"month 12",
         {92, 12, 5, 92, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true,
         {0, 255, 0},
         {92, 2, 5},
         "",
         0},
        {"day 32",
         {92, 2, 5, 92, 2, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true,
         {92, 2, 5},
         {0, 255, 0},
         "",
         0},
        {"unterminated assign",
         {0,   255, 0,   0,   255, 0,   'A', 'B', 'C', 'D', 'E',
          'F', 'G', 'H', 'I', 'J', 'K', 'L', 0,   0,   0,   0},
         true,
         {0, 255, 0},
         {0, 255, 0},
         "ABCDEFGHIJK",
         0},
        {"priority 4",
         {0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0},
         true,
         {0, 255, 0},
         {0, 255, 0},
         "",
         0},
    };
    for (const auto& c : cases) {
        // Stops the test on a wrong length, since the span below is made with a fixed 22 and would
        // run past a shorter vector.
        ASSERT_EQ(c.in.size(), qln::kTodoStructSize) << c.what;
        qln::TodoStruct task;
        EXPECT_EQ(qln::DecodeTodoStruct(std::span<const std::uint8_t, 22>(c.in.data(), 22), task),
                  c.mended)
            << c.what;
        EXPECT_EQ(task.due, c.due) << c.what;
        EXPECT_EQ(task.enter, c.enter) << c.what;
        EXPECT_EQ(std::string(task.assign.data()), c.assign) << c.what;
        EXPECT_EQ(task.priority, c.priority) << c.what;
    }

    // In a day record the mend is reported and the text is repaired over 20 rows.
    std::array<std::uint8_t, qln::kTaskDaySize> bytes{};
    qln::EncodeTaskDay(qln::EmptyTaskRecord(), bytes);
    bytes[30 + 22 * 19 + 19] = 9;                     // priority of row 19
    std::fill(bytes.begin() + 470, bytes.end(), 'x'); // no NUL, no entry ends
    qln::TaskDay day;
    const unsigned repair = qln::DecodeTaskDay(bytes, day);
    EXPECT_TRUE(repair & qln::TextRepair::Fields);
    EXPECT_TRUE(repair & qln::TextRepair::Terminated);
    EXPECT_EQ(day.tasks[19].priority, 0);
    // At least one end mark for each of the 20 task rows, all fitted in before the final NUL.
    EXPECT_GE(std::count(day.text.begin(), day.text.end(), '\x7f'), 20);
    EXPECT_EQ(day.text.back(), '\0');
}

} // namespace
