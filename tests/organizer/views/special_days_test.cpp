/*
 * Checks the organizer's special days and conferences, from insertion and lookup by day to their
 * bytes on disk. Insertion puts the records in order, and both the lookups and the encoders follow
 * that order, so several tests insert out of order. The file tests compare with byte vectors built
 * by hand, then use real files in a test directory while a recorder catches the message boxes. The
 * data directory is shared state, so tests that set it put back the empty string at their end.
 */
#include "organizer/views/special_days.h"

#include "organizer/base/data_directory.h"
#include "platform/kernel/file.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/support/dos_files.h"

#include <gtest/gtest.h>

namespace {

using qln::MakeTime;
using qln::YearCodeOf;

// Months count from 0, as in the records: Day(2026, 4, 10) is 10 May. YearCodeOf turns the full
// year into the code the lists use, 126 for 2026.
qln::TimeValue Day(int year, int mon, int day) {
    return MakeTime(YearCodeOf(year), mon, day, 12);
}

// Week and weekday keep the record's defaults, which make it a plain day of the month; the byte
// fixture shows both written as 99. chosenMonth follows month, so a record built here equals its
// decoded copy.
qln::SpecialDay Fixed(const char* name, std::uint8_t month, std::uint8_t day) {
    qln::SpecialDay record;
    record.name = name;
    record.month = month;
    record.day = day;
    record.chosenMonth = month;
    return record;
}

// Day stays 1 although week and weekday decide the date, and the byte fixture expects that 1 in
// the file. Week counts from 1 and weekday from Sunday as 0: (4, 2, 0) is the second Sunday in
// May.
qln::SpecialDay Nth(const char* name, std::uint8_t month, std::uint8_t week, std::uint8_t weekday) {
    qln::SpecialDay record = Fixed(name, month, 1);
    record.week = week;
    record.weekday = weekday;
    return record;
}

qln::Conference Conf(const char* text, qln::DateYMD start, qln::DateYMD end) {
    return {text, start, end};
}

TEST(SpecialDays, NthWeekdayOfAMonthFallsOnItsDayInEachYear) {
    qln::SpecialDayList list;
    // The last argument is the year code the list is ordered by, here 1992. The lookups ask about
    // other years too, so the date has to be worked out for the year of the day asked about.
    qln::InsertSpecialDay(list, Nth("Mother's Day", 4, 2, 0), 92);
    // May 1992 began on a Friday, so its Sundays were the 3rd and the 10th; May 1993 began on a
    // Saturday, so the second Sunday was the 9th. The false cases are a first Sunday, a Monday and
    // the second Sunday of June, which a rule blind to week, weekday or month would name.
    struct Case {
        int year, mon, day;
        bool named;
    } cases[] = {{1992, 4, 10, true}, {1993, 4, 9, true},   {2026, 4, 10, true}, {2100, 4, 9, true},
                 {1992, 4, 3, false}, {1993, 4, 10, false}, {2026, 5, 14, false}};
    for (auto c : cases)
        EXPECT_EQ(qln::SpecialDayName(list, Day(c.year, c.mon, c.day)),
                  c.named ? "Mother's Day" : "")
            << c.year << "-" << c.mon + 1 << "-" << c.day;
}

TEST(SpecialDays, EveryMonthDayMatchesEveryMonthAfterTheDatedOnes) {
    qln::SpecialDayList list;
    // Rent goes in first but must lose to Feast on 1 March, because the dated record is put ahead
    // of the monthly one.
    qln::InsertSpecialDay(list, Fixed("Rent", qln::kEveryMonth, 1), 126);
    qln::InsertSpecialDay(list, Fixed("Feast", 2, 1), 126); // dated, added later, same day in March
    for (int mon = 0; mon < 12; ++mon) {
        EXPECT_EQ(qln::SpecialDayName(list, Day(2026, mon, 1)), mon == 2 ? "Feast" : "Rent") << mon;
        EXPECT_EQ(qln::SpecialDayName(list, Day(2026, mon, 2)), "") << mon;
    }
}

TEST(SpecialDays, AWeekWithoutAWeekdayKeepsTheFixedDay) {
    qln::SpecialDayList list;
    qln::SpecialDay record = Fixed("Fixed", 6, 4);
    // A week with no weekday is half a rule. The 12th is the second Sunday of July 2026, so a
    // weekday taken as 0 would move the day there.
    record.week = 2;
    qln::InsertSpecialDay(list, record, 126);
    EXPECT_EQ(qln::SpecialDayName(list, Day(2026, 6, 4)), "Fixed");
    EXPECT_EQ(qln::SpecialDayName(list, Day(2026, 6, 12)), "");
}

TEST(SpecialDays, ListOrderByDayOfTheYearWithEveryMonthRecordsLast) {
    qln::SpecialDayList list;
    qln::InsertSpecialDay(list, Fixed("Rent", qln::kEveryMonth, 1), 126);
    qln::InsertSpecialDay(list, Fixed("Dec", 11, 25), 126);
    qln::InsertSpecialDay(list, Fixed("Pay", qln::kEveryMonth, 15), 126);
    // A floating day needs a date to be ordered by, and year code 126 gives it 10 May. It
    // therefore stands after May 9 and ties with May 10, which is added after it.
    qln::InsertSpecialDay(list, Nth("May 2nd Sunday", 4, 2, 0), 126); // 10 May in 2026
    qln::InsertSpecialDay(list, Fixed("May 9", 4, 9), 126);
    qln::InsertSpecialDay(list, Fixed("May 10", 4, 10), 126); // equal value: after the earlier one
    qln::InsertSpecialDay(list, Fixed("Jan", 0, 1), 126);
    std::vector<std::string> names;
    for (const auto& r : list.records)
        names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Jan", "May 9", "May 2nd Sunday", "May 10", "Dec",
                                               "Rent", "Pay"}));
    qln::RemoveSpecialDay(list, 0);
    qln::RemoveSpecialDay(list, 99);
    EXPECT_EQ(list.records.front().name, "May 9");
}

TEST(Conferences, CoverStartAndEndAndNotTheDaysAround) {
    qln::ConferenceList list;
    // The span crosses the year end, so a comparison without the year would fail: the start month
    // 11 is greater than the end month 0.
    qln::InsertConference(list, Conf("Trip", {126, 11, 28}, {127, 0, 3}));
    struct Case {
        int year, mon, day;
        bool covered;
    } cases[] = {{2026, 11, 27, false}, {2026, 11, 28, true}, {2026, 11, 31, true},
                 {2027, 0, 1, true},    {2027, 0, 3, true},   {2027, 0, 4, false}};
    for (auto c : cases)
        EXPECT_EQ(qln::ConferenceText(list, Day(c.year, c.mon, c.day)), c.covered ? "Trip" : "")
            << c.year << "-" << c.mon + 1 << "-" << c.day;
}

TEST(Conferences, EarlierStartThenEarlierAddedGivesTheText) {
    qln::ConferenceList list;
    // 6 May 2026 lies in all three spans, and the text comes from the first covering record in
    // list order. By 15 May First added is over, so Second added wins over Later start, though
    // that one was inserted first.
    qln::InsertConference(list, Conf("Later start", {126, 4, 5}, {126, 4, 20}));
    qln::InsertConference(list, Conf("First added", {126, 4, 1}, {126, 4, 10}));
    qln::InsertConference(list, Conf("Second added", {126, 4, 1}, {126, 4, 30}));
    EXPECT_EQ(qln::ConferenceText(list, Day(2026, 4, 6)), "First added");
    EXPECT_EQ(qln::ConferenceText(list, Day(2026, 4, 15)), "Second added");
    EXPECT_EQ(list.records[0].text, "First added");
    EXPECT_EQ(list.records[1].text, "Second added");
    EXPECT_EQ(list.records[2].text, "Later start");
}

TEST(Conferences, InRangeGivesTheShownDaysOfEachOverlap) {
    qln::ConferenceList list;
    qln::InsertConference(list, Conf("Before", {126, 11, 1}, {126, 11, 27}));
    qln::InsertConference(list, Conf("Across new year", {126, 11, 28}, {127, 0, 3}));
    qln::InsertConference(list, Conf("Long", {126, 10, 1}, {127, 1, 1}));
    qln::InsertConference(list, Conf("Midweek", {126, 11, 30}, {126, 11, 31}));
    qln::InsertConference(list, Conf("Ends inside", {126, 11, 20}, {126, 11, 29}));
    qln::InsertConference(list, Conf("Starts inside", {127, 0, 2}, {127, 0, 20}));
    // The week from Monday 28 December 2026.
    auto spans = qln::ConferencesInRange(list, MakeTime(126, 11, 28, 0, 1, 30), 7);
    // Days are numbered from 28 December as 0 to 3 January as 6, although the range starts some
    // time after midnight. Spans are cut to the range and keep the list's order by start: Midweek,
    // 30 to 31 December, is 2 to 3, and Starts inside runs from 2 January, day 5, past the end and
    // stops at 6.
    struct Want {
        const char* text;
        int first, last;
    } want[] = {{"Long", 0, 6},
                {"Ends inside", 0, 1},
                {"Across new year", 0, 6},
                {"Midweek", 2, 3},
                {"Starts inside", 5, 6}};
    ASSERT_EQ(spans.size(), std::size(want));
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].text, want[i].text);
        EXPECT_EQ(spans[i].firstDay, want[i].first) << want[i].text;
        EXPECT_EQ(spans[i].lastDay, want[i].last) << want[i].text;
    }
    EXPECT_TRUE(qln::ConferencesInRange(list, MakeTime(126, 11, 28), 0).empty());
    EXPECT_TRUE(qln::ConferencesInRange(qln::ConferenceList{}, MakeTime(126, 11, 28), 7).empty());
}

// The two files of a small fixture, byte for byte.
std::vector<std::uint8_t> SpecialDayFixtureBytes() {
    std::vector<std::uint8_t> bytes = {'@', 'Q', 'L', 'N', 2, 0};
    auto record = [&](std::string_view name, std::uint8_t m, std::uint8_t d, std::uint8_t w,
                      std::uint8_t wd, std::uint8_t chosen) {
        // A record is 36 bytes, zero filled, so the name is followed by NULs up to byte 30 and the
        // five numbers take bytes 31 to 35. With the tag and the two count bytes, low byte first,
        // the file has 6 + 2 x 36 = 78 bytes.
        std::vector<std::uint8_t> r(36, 0);
        std::copy(name.begin(), name.end(), r.begin());
        r[31] = m, r[32] = d, r[33] = w, r[34] = wd, r[35] = chosen;
        bytes.insert(bytes.end(), r.begin(), r.end());
    };
    record("Mother's Day", 4, 1, 2, 0, 4);
    // Month 12 is what kEveryMonth stores, and 99 stands for a week or weekday that is not set.
    record("Rent", 12, 1, 99, 99, 12);
    return bytes;
}

std::vector<std::uint8_t> ConferenceFixtureBytes() {
    std::vector<std::uint8_t> bytes = {'@', 'Q', 'L', 'N', 1, 0};
    // A record is 58 bytes: the text from byte 0, the start as year code, month and day at 51 to
    // 53, the end at 54 to 56. Byte 57 stays 0.
    std::vector<std::uint8_t> r(58, 0);
    std::string_view text = "Trip";
    std::copy(text.begin(), text.end(), r.begin());
    r[51] = 126, r[52] = 11, r[53] = 28, r[54] = 127, r[55] = 0, r[56] = 3;
    bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

qln::SpecialDayList SpecialDayFixture() {
    qln::SpecialDayList list;
    // Inserted in the opposite order to the bytes above: the dated record moves ahead of the
    // monthly one, and the file follows the list.
    qln::InsertSpecialDay(list, Fixed("Rent", qln::kEveryMonth, 1), 126);
    qln::InsertSpecialDay(list, Nth("Mother's Day", 4, 2, 0), 126);
    return list;
}

TEST(ListFiles, ExactBytesOfBothFiles) {
    EXPECT_EQ(qln::EncodeSpecialDays(SpecialDayFixture()), SpecialDayFixtureBytes());
    qln::ConferenceList conferences;
    qln::InsertConference(conferences, Conf("Trip", {126, 11, 28}, {127, 0, 3}));
    EXPECT_EQ(qln::EncodeConferences(conferences), ConferenceFixtureBytes());

    auto days = qln::DecodeSpecialDays(SpecialDayFixtureBytes());
    ASSERT_TRUE(days);
    EXPECT_EQ(*days, SpecialDayFixture().records);
    auto confs = qln::DecodeConferences(ConferenceFixtureBytes());
    ASSERT_TRUE(confs);
    EXPECT_EQ(*confs, conferences.records);
}

TEST(ListFiles, DecodingChecksTheCountAgainstTheSize) {
    auto bytes = SpecialDayFixtureBytes();
    // The decoder can give no records in two ways. An empty optional means damage: the right tag
    // with fewer bytes than the count calls for, such as 77 where 78 are needed. A present but
    // empty vector means a count of 0 or content without the tag. The load tests below depend on
    // that difference.
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool ok;
        std::size_t count;
    } cases[] = {
        {bytes, true, 2},
        {std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1), false, 0}, // last record cut
        {{'@', 'Q', 'L', 'N', 0xFF, 0xFF}, false, 0}, // count without records
        {{'@', 'Q', 'L', 'N', 0}, false, 0},          // count cut
        {{'@', 'q', 'l', 'n', 0, 0}, true, 0},        // tag ignores case
        {{'Q', 'L', 'N', 0, 0, 0}, true, 0},          // foreign: empty list
        {{}, true, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto decoded = qln::DecodeSpecialDays(cases[i].bytes);
        EXPECT_EQ(decoded.has_value(), cases[i].ok) << i;
        if (decoded) {
            EXPECT_EQ(decoded->size(), cases[i].count) << i;
        }
    }
    // Trailing bytes after the counted records are left alone.
    bytes.push_back(7);
    // There are now 79 bytes for a count of 2, so the size check is a lower bound.
    EXPECT_EQ(qln::DecodeSpecialDays(bytes)->size(), 2u);
    // A name field without its NUL keeps 30 characters.
    std::vector<std::uint8_t> unterminated = {'@', 'Q', 'L', 'N', 1, 0};
    unterminated.resize(6 + 36, 'x');
    EXPECT_EQ((*qln::DecodeSpecialDays(unterminated))[0].name, std::string(30, 'x'));
}

TEST(ListFiles, SaveAndLoadInTheDataDirectory) {
    qln::testing::DataDirectoryPrefix dir;
    plat::testing::MessageBoxRecorder boxes;
    qln::SpecialDayList days;
    ASSERT_TRUE(qln::LoadSpecialDays(days, dir.File("speciday.qln"))); // missing: empty
    EXPECT_TRUE(days.records.empty());
    ASSERT_TRUE(qln::SaveSpecialDays(SpecialDayFixture(), dir.File("speciday.qln")));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("speciday.qln")), SpecialDayFixtureBytes());
    ASSERT_TRUE(qln::LoadSpecialDays(days, dir.File("speciday.qln")));
    EXPECT_EQ(days.records, SpecialDayFixture().records);

    qln::ConferenceList confs;
    qln::InsertConference(confs, Conf("Trip", {126, 11, 28}, {127, 0, 3}));
    ASSERT_TRUE(qln::SaveConferences(confs, dir.File("conferen.qln")));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("conferen.qln")), ConferenceFixtureBytes());
    qln::ConferenceList loaded;
    ASSERT_TRUE(qln::LoadConferences(loaded, dir.File("conferen.qln")));
    EXPECT_EQ(loaded.records, confs.records);
    // An empty list is written as the header alone; nothing else is left in the directory.
    ASSERT_TRUE(qln::SaveConferences(qln::ConferenceList{}, dir.File("conferen.qln")));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("conferen.qln")),
              (std::vector<std::uint8_t>{'@', 'Q', 'L', 'N', 0, 0}));
    EXPECT_EQ(dir.FileCount(), 2u);
    EXPECT_TRUE(boxes.Shown().empty());

    // The data directory's files by their string-table names.
    qln::SetDataDirectory(dir.dir);
    ASSERT_TRUE(qln::SaveSpecialDays(qln::SpecialDayList{}));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("speciday.qln")),
              (std::vector<std::uint8_t>{'@', 'Q', 'L', 'N', 0, 0}));
    ASSERT_TRUE(qln::LoadConferences(loaded));
    EXPECT_TRUE(loaded.records.empty());
    qln::SetDataDirectory("");
}

TEST(ListFiles, AForeignFileIsIgnoredAndReplacedAtTheEnd) {
    qln::testing::DataDirectoryPrefix dir;
    plat::testing::MessageBoxRecorder boxes;
    std::vector<std::uint8_t> foreign = {'Q', 'C', 'F', 'X', 9, 9, 9};
    qln::testing::WriteBytes(dir.File("speciday.qln"), foreign);
    // The list starts with records to show that loading a foreign file clears it. The load counts
    // as a success, without a message, and the file stays untouched until a save replaces it.
    qln::SpecialDayList days = SpecialDayFixture();
    EXPECT_TRUE(qln::LoadSpecialDays(days, dir.File("speciday.qln")));
    EXPECT_TRUE(days.records.empty());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("speciday.qln")), foreign);
    ASSERT_TRUE(qln::SaveSpecialDays(SpecialDayFixture(), dir.File("speciday.qln")));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("speciday.qln")), SpecialDayFixtureBytes());
}

TEST(ListFiles, ADamagedFileIsKeptAsideAndTheListStartsEmpty) {
    qln::testing::DataDirectoryPrefix dir;
    plat::testing::MessageBoxRecorder boxes;
    auto damaged = ConferenceFixtureBytes();
    damaged[4] = 3; // three records counted, one present
    qln::testing::WriteBytes(dir.File("conferen.qln"), damaged);
    qln::ConferenceList confs;
    qln::InsertConference(confs, Conf("old", {126, 0, 1}, {126, 0, 2}));
    // Unlike a foreign file, a damaged one makes the load fail, tells the user and is moved out of
    // the way, so its bytes survive the next save.
    EXPECT_FALSE(qln::LoadConferences(confs, dir.File("conferen.qln")));
    EXPECT_TRUE(confs.records.empty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 4600);
    EXPECT_EQ(
        boxes.Shown()[0].text,
        "The file conferen.qln is damaged. It was kept as conferen.bad and the list starts empty.");
    EXPECT_FALSE(plat::FileExists(dir.File("conferen.qln")));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("conferen.bad")), damaged);

    // Saving writes a fresh file and leaves the damaged one where it was put.
    ASSERT_TRUE(qln::SaveConferences(confs, dir.File("conferen.qln")));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("conferen.bad")), damaged);

    // A second damaged file does not replace the first one kept.
    qln::testing::WriteBytes(dir.File("conferen.qln"), {'@', 'Q', 'L', 'N', 1});
    EXPECT_FALSE(qln::LoadConferences(confs, dir.File("conferen.qln")));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("conferen.bad")), damaged);
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("conferen.ba1")),
              (std::vector<std::uint8_t>{'@', 'Q', 'L', 'N', 1}));
}

TEST(ListFiles, AListThatCannotBeWrittenIntoTheDataDirectoryIsNamedInMessage4603) {
    qln::testing::DataDirectoryPrefix dir;
    plat::testing::MessageBoxRecorder boxes;
    qln::SetDataDirectory("C:\\MISSING");
    EXPECT_FALSE(qln::SaveSpecialDays(SpecialDayFixture()));
    qln::ConferenceList confs;
    qln::InsertConference(confs, Conf("Trip", {126, 11, 28}, {127, 0, 3}));
    EXPECT_FALSE(qln::SaveConferences(confs));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 4603);
    EXPECT_EQ(boxes.Shown()[0].text, "Could not write C:\\MISSING\\speciday.qln. The changes made "
                                     "to its list this session are lost.");
    EXPECT_EQ(boxes.Shown()[1].text, "Could not write C:\\MISSING\\conferen.qln. The changes made "
                                     "to its list this session are lost.");

    // A list whose damaged file was left in place was announced when it was read.
    boxes.Clear();
    // This directory can be written, so the refusal below comes from protectFile and not from the
    // path.
    qln::SetDataDirectory(dir.dir);
    qln::SpecialDayList protectedList = SpecialDayFixture();
    protectedList.protectFile = true;
    EXPECT_FALSE(qln::SaveSpecialDays(protectedList));
    EXPECT_TRUE(boxes.Shown().empty());
    qln::SetDataDirectory("");
}

TEST(ListFiles, AFailedSaveKeepsTheOldFile) {
    qln::testing::DataDirectoryPrefix dir;
    EXPECT_FALSE(qln::SaveSpecialDays(SpecialDayFixture(), "C:\\MISSING\\speciday.qln"));
    qln::SpecialDayList protectedList = SpecialDayFixture();
    protectedList.protectFile = true;
    // A short file still in place: protectFile makes the save fail, and these five bytes must be
    // there afterwards.
    qln::testing::WriteBytes(dir.File("speciday.qln"), {'@', 'Q', 'L', 'N', 5});
    EXPECT_FALSE(qln::SaveSpecialDays(protectedList, dir.File("speciday.qln")));
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("speciday.qln")),
              (std::vector<std::uint8_t>{'@', 'Q', 'L', 'N', 5}));
}

} // namespace
