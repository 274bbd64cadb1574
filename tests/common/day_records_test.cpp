#include "common/day_records.h"
#include "tests/support/entry_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutString(Bytes& bytes, std::size_t at, const std::string& s) {
    std::memcpy(bytes.data() + at, s.data(), s.size());
}

using qln::testing::SetText;
using qln::testing::TextOf;

TEST(DayRecords, EmptyCalendarRecordBytes) {
    std::array<std::uint8_t, qln::kCalendarDaySize> out{};
    out.fill(0xAA);
    qln::EncodeCalendarDay(qln::EmptyCalendarRecord(), out);
    Bytes expected(1500, 0);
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
    day.dayheader[8] = qln::SlotFlag::Use | qln::SlotFlag::EventStart | qln::SlotFlag::HasAlarm |
                       qln::SlotFlag::HasNote;
    for (int s = 9; s <= 11; ++s)
        day.dayheader[s] = qln::SlotFlag::Use;
    day.dayheader[12] = qln::SlotFlag::EventEnd;
    day.dayheader[15] = qln::SlotFlag::Use | qln::SlotFlag::Unconfirmed;
    day.leadtime[8] = 15;
    SetText(day.text, std::string(8, '\x7f') + "Board meeting\tRoom 4\x7f" +
                          std::string(6, '\x7f') + "Lunch\xe9\x7f" + std::string(54, '\x7f'));

    std::array<std::uint8_t, qln::kCalendarDaySize> out{};
    qln::EncodeCalendarDay(day, out);

    Bytes expected(1500, 0);
    expected[0] = 0x08;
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
    EXPECT_EQ(qln::CalendarStatusOf(back), qln::DayStatus::HasAlarm);
}

TEST(DayRecords, FilledCallDayBytesAndBack) {
    qln::CallDay day = qln::EmptyCallRecord();
    day.status = qln::DayStatus::InUse;
    day.callheader[0] = qln::CallFlag::Use | qln::CallFlag::CallPlease | qln::CallFlag::CallUrgent;
    day.callheader[1] = qln::CallFlag::Use | qln::CallFlag::CallRYC | qln::CallFlag::HasNote |
                        qln::CallFlag::CallDone;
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
    day.dayheader[37] = qln::SlotFlag::Use | qln::SlotFlag::HasAlarm;
    EXPECT_EQ(qln::CalendarStatusOf(day), qln::DayStatus::HasAlarm);
}

// Damaged text areas are mended on load and never read past their end.
TEST(DayRecords, DamagedTextAreasAreRepaired) {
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
        std::memcpy(area.data(), c.area.data(), c.area.size());
        EXPECT_EQ(qln::RepairEntryArea(area, 4), c.repair) << c.what;
        EXPECT_EQ(std::string(area.data(), strnlen(area.data(), area.size())), c.text) << c.what;
        EXPECT_LT(strnlen(area.data(), area.size()), area.size()) << c.what;
    }
}

TEST(DayRecords, DecodingAnUnterminatedCallRecordKeepsItInsideTheRecord) {
    Bytes record(1000, 'x');
    record[0] = 0;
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
    day.text.fill('z');
    std::array<std::uint8_t, qln::kCallDaySize> out{};
    qln::EncodeCallDay(day, out);
    EXPECT_EQ(out[999], 0);
    EXPECT_EQ(out[998], 'z');
}

} // namespace
