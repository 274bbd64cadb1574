/*
 * Exercises the editors for special days and for conferences without their dialogs. An editor
 * works on a list and on calendar grids that the caller owns: choosing, toggling and picking alter
 * the edited record and move the grid, while Add, Change and Delete act on the list and reset the
 * selection. A refusal shows up as a beep or a message in the recorder. Because inserting and
 * changing keep the list in date order, the tests check the selected index again after such calls.
 */
#include "organizer/views/special_day_editors.h"

#include "platform/testing/message_box_recorder.h"

#include <gtest/gtest.h>

namespace {

using qln::MakeTime;

// MakeTime takes years from 1900 and months from 0, so 126 and 4 mean May 2026.
const qln::TimeValue kToday = MakeTime(126, 4, 10, 9); // Sunday 10 May 2026

// Makes a record for a fixed day of the month. Tests that need an n-th weekday set week and
// weekday afterwards, and the day given here then stays as a stored value without deciding the
// date.
qln::SpecialDay Fixed(const char* name, std::uint8_t month, std::uint8_t day) {
    qln::SpecialDay record;
    record.name = name;
    record.month = record.chosenMonth = month;
    record.day = day;
    return record;
}

TEST(SpecialDayEditor, OpensOnTheRecordOfTodayOrANewOneForToday) {
    qln::DaySelectState grid;
    qln::SpecialDayList list;
    // The record falls on the 10th of every month and so on today, yet the editor must not open on
    // it.
    qln::InsertSpecialDay(list, Fixed("Rent", qln::kEveryMonth, 10), 126); // every month: not taken
    {
        qln::SpecialDayEditor editor(list, kToday, grid);
        EXPECT_FALSE(editor.Selected());
        EXPECT_EQ(editor.Edited().name, "");
        EXPECT_EQ(editor.Edited().month, 4);
        EXPECT_EQ(editor.Edited().day, 10);
        EXPECT_EQ(editor.Edited().week, qln::kNoWeek);
        // The new record takes today's month while chosenMonth stays 0; the two fields need not
        // agree before a month is chosen.
        EXPECT_EQ(editor.Edited().chosenMonth, 0);
        EXPECT_EQ(grid.day, 10);
        EXPECT_EQ(grid.mon, 4);
        EXPECT_EQ(grid.year, 126);
    }
    // The stored day is 1, but the 2nd Sunday of May 2026 is the 10th, so the record counts as
    // today's and the grid shows 10.
    qln::SpecialDay mothers = Fixed("Mother's Day", 4, 1);
    mothers.week = 2;
    mothers.weekday = 0;
    qln::InsertSpecialDay(list, mothers, 126);
    qln::SpecialDayEditor editor(list, kToday, grid);
    ASSERT_TRUE(editor.Selected());
    EXPECT_EQ(*editor.Selected(), 0u);
    EXPECT_EQ(editor.Edited(), mothers);
    EXPECT_EQ(grid.day, 10);
}

TEST(SpecialDayEditor, AddingARecordPutsItInListOrder) {
    plat::testing::MessageBoxRecorder boxes;
    qln::DaySelectState grid;
    qln::SpecialDayList list;
    qln::InsertSpecialDay(list, Fixed("New Year", 0, 1), 126);
    qln::InsertSpecialDay(list, Fixed("Christmas", 11, 25), 126);
    qln::SpecialDayEditor editor(list, kToday, grid);

    // A missing name is told in a message, not by a beep, and nothing is added.
    EXPECT_FALSE(editor.Add(""));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 805);
    EXPECT_EQ(boxes.Shown()[0].text, "Must define the activity.");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconStop);
    EXPECT_EQ(list.records.size(), 2u);

    editor.ChooseMonth(4);
    // Week and weekday behave like radio buttons that can be cleared: another value replaces the
    // old one, the same value again removes it. What remains is week 2 and weekday 0, the 2nd
    // Sunday.
    editor.ToggleWeek(3);
    editor.ToggleWeek(2); // another week replaces it
    editor.ToggleWeekday(1);
    editor.ToggleWeekday(1); // checked again: cleared
    editor.ToggleWeekday(0);
    ASSERT_TRUE(editor.Add("Mother's Day, a name longer than thirty characters"));
    ASSERT_EQ(list.records.size(), 3u);
    EXPECT_EQ(*editor.Selected(), 1u);
    const qln::SpecialDay& added = list.records[1];
    // The name is cut to 30 characters.
    EXPECT_EQ(added.name, "Mother's Day, a name longer th");
    EXPECT_EQ(added.month, 4);
    EXPECT_EQ(added.chosenMonth, 4);
    EXPECT_EQ(added.week, 2);
    EXPECT_EQ(added.weekday, 0);
    // The record is a rule and not a date: entered in 2026, it is found on 9 May 1993, the 2nd
    // Sunday of that month.
    EXPECT_EQ(qln::SpecialDayName(list, MakeTime(93, 4, 9, 12)), added.name);
    EXPECT_EQ(editor.Names(), (std::vector<std::string>{"New Year", added.name, "Christmas"}));
}

TEST(SpecialDayEditor, MonthChoiceCutsTheDayAndEveryMonthKeepsIt) {
    qln::DaySelectState grid;
    qln::SpecialDayList list;
    qln::SpecialDayEditor editor(list, MakeTime(126, 2, 31, 9), grid);
    EXPECT_EQ(editor.Edited().day, 31);
    editor.ChooseMonth(1);
    // The stored day belongs to no particular year, so February allows 29, and the 31 of March is
    // cut to that. The grid shows 2026 and has nothing to mark.
    EXPECT_EQ(editor.Edited().day, 29);      // counted in a leap year
    EXPECT_FALSE(editor.GridHasSelection()); // February 2026 has no 29th
    EXPECT_TRUE(editor.GridEnabled());
    editor.ChooseMonth(qln::kEveryMonth);
    EXPECT_EQ(editor.Edited().day, 29);
    EXPECT_EQ(editor.Edited().chosenMonth, qln::kEveryMonth);
    EXPECT_FALSE(editor.GridEnabled());
    // The entry for every month follows the twelve months, which are 0 to 11.
    EXPECT_EQ(editor.MonthChoice(), 12);
    editor.ChooseMonth(3);
    editor.PickDay(12);
    EXPECT_EQ(editor.Edited().day, 12);
    EXPECT_EQ(grid.mon, 3);
}

// A record on the n-th weekday falls on a day of its own; the day it stores
// is only whatever was picked before (often the previous record's).
TEST(SpecialDayEditor, TheGridMarksTheDayARuleFallsOnNotItsStoredDay) {
    qln::DaySelectState grid;
    qln::SpecialDayList list;
    qln::InsertSpecialDay(list, Fixed("Christmas", 11, 25), 126);
    qln::SpecialDay thanksgiving = Fixed("Thanksgiving", 10, 25);
    thanksgiving.week = 4;
    thanksgiving.weekday = 4; // the 4th Thursday
    qln::InsertSpecialDay(list, thanksgiving, 126);
    ASSERT_EQ(list.records[0].name, "Thanksgiving");
    qln::SpecialDayEditor editor(list, kToday, grid);

    // Christmas goes first so that the grid holds 25, the same number Thanksgiving stores. The 26
    // that follows can then come from nowhere but the rule.
    editor.SelectName(1);
    EXPECT_EQ(grid.mon, 11);
    EXPECT_EQ(grid.day, 25);
    editor.SelectName(0);
    EXPECT_EQ(grid.mon, 10);
    EXPECT_EQ(grid.year, 126);
    EXPECT_EQ(grid.day, 26); // 26 November 2026
    // Column and row count from 1. November 2026 starts on a Sunday, so Thursday the 26th is in
    // the fifth column of the fourth row.
    EXPECT_EQ(grid.column, 5);
    EXPECT_EQ(grid.row, 4);

    // Set by the radios and the month list: the grid follows the rule, and
    // goes back to the stored day when the rule is cleared.
    editor.SelectName(1);
    editor.ChooseMonth(4);
    EXPECT_EQ(grid.day, 25);
    editor.ToggleWeek(2);
    EXPECT_EQ(grid.day, 25); // a week without a weekday names no day
    editor.ToggleWeekday(0);
    EXPECT_EQ(grid.day, 10); // the 2nd Sunday of May 2026
    // The rule is worked out again for the new month: February 2026 starts on a Sunday, so its 2nd
    // Sunday is the 8th.
    editor.ChooseMonth(1);
    EXPECT_EQ(grid.day, 8); // of February
    editor.ToggleWeek(2);
    // Clearing the week leaves the weekday without a rule, and the stored 25 returns, untouched by
    // the days the rule had marked.
    EXPECT_EQ(grid.day, 25);
}

TEST(SpecialDayEditor, ChangeAndDeleteWorkOnTheSelectedRecord) {
    plat::testing::MessageBoxRecorder boxes;
    qln::DaySelectState grid;
    qln::SpecialDayList list;
    {
        qln::SpecialDayEditor empty(list, kToday, grid);
        // With nothing selected, Change and Delete each beep and answer false, without a message
        // box.
        EXPECT_FALSE(empty.Change("x"));
        EXPECT_FALSE(empty.Delete());
        EXPECT_EQ(boxes.Beeps(), 2);
    }
    qln::InsertSpecialDay(list, Fixed("A", 0, 5), 126);
    qln::InsertSpecialDay(list, Fixed("B", 5, 5), 126);
    qln::InsertSpecialDay(list, Fixed("C", 8, 5), 126);
    qln::SpecialDayEditor editor(list, kToday, grid);
    editor.SelectName(0);
    EXPECT_EQ(grid.mon, 0);
    EXPECT_EQ(grid.day, 5);
    // Moving A from January to November puts it behind B and C. The selection has to follow the
    // record to index 2, or the Delete below would remove another one.
    editor.ChooseMonth(10);
    ASSERT_TRUE(editor.Change("A moved"));
    EXPECT_EQ(editor.Names(), (std::vector<std::string>{"B", "C", "A moved"}));
    EXPECT_EQ(*editor.Selected(), 2u);
    ASSERT_TRUE(editor.Delete()); // the last one: the new last is selected
    EXPECT_EQ(*editor.Selected(), 1u);
    EXPECT_EQ(editor.Edited().name, "C");
    ASSERT_TRUE(editor.Delete());
    ASSERT_TRUE(editor.Delete());
    EXPECT_TRUE(list.records.empty());
    EXPECT_FALSE(editor.Selected());
    // An emptied list leaves no month at all, and so no choice in the month list. That differs
    // from an editor opened without a match, which starts on today's month.
    EXPECT_EQ(editor.Edited().month, 255);
    EXPECT_EQ(editor.MonthChoice(), -1);
}

TEST(ConferenceEditor, OpensOnTheConferenceOfTodayAndOffersYearsAroundToday) {
    qln::DaySelectState start, end;
    qln::ConferenceList list;
    {
        qln::ConferenceEditor editor(list, kToday, start, end);
        EXPECT_FALSE(editor.Selected());
        EXPECT_EQ(editor.Start(), (qln::DateYMD{126, 4, 10}));
        EXPECT_EQ(editor.End(), (qln::DateYMD{126, 4, 10}));
        // Ten years either side of today's 126 are offered.
        EXPECT_EQ(editor.YearChoices().front(), 116);
        EXPECT_EQ(editor.YearChoices().back(), 136);
    }
    qln::InsertConference(list, {"Old", {85, 0, 1}, {85, 0, 2}});
    qln::InsertConference(list, {"Fair", {126, 4, 8}, {126, 4, 12}});
    qln::ConferenceEditor editor(list, kToday, start, end);
    ASSERT_TRUE(editor.Selected());
    EXPECT_EQ(*editor.Selected(), 1u);
    EXPECT_EQ(editor.Start(), (qln::DateYMD{126, 4, 8}));
    EXPECT_EQ(start.day, 8);
    EXPECT_EQ(end.day, 12);
    // An older conference stretches the list back to its own year, so that it can still be edited.
    EXPECT_EQ(editor.YearChoices().front(), 85);
    // Ten years on from 205 would be 215, but the choices end at 205, the year 2105.
    EXPECT_EQ(qln::ConferenceEditor(list, MakeTime(205, 5, 1), start, end).YearChoices().back(),
              205);
}

TEST(ConferenceEditor, AddRefusesAStartAfterTheEnd) {
    plat::testing::MessageBoxRecorder boxes;
    qln::DaySelectState start, end;
    qln::ConferenceList list;
    qln::ConferenceEditor editor(list, kToday, start, end);
    // The start becomes 10 June while the end is still 10 May, so Add beeps and keeps the list
    // empty.
    editor.SetStartMonth(5);
    EXPECT_FALSE(editor.Add("Trip"));
    EXPECT_EQ(boxes.Beeps(), 1);
    EXPECT_TRUE(list.records.empty());
    // The end is moved to 3 January 2027. With the dates in order, the empty name is what stops
    // the next Add, and that is told in a message.
    editor.SetEndYear(127);
    editor.SetEndMonth(0);
    editor.PickEndDay(3);
    EXPECT_FALSE(editor.Add(""));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    ASSERT_TRUE(editor.Add("Trip"));
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].start, (qln::DateYMD{126, 5, 10}));
    EXPECT_EQ(list.records[0].end, (qln::DateYMD{127, 0, 3}));
    EXPECT_EQ(*editor.Selected(), 0u);
}

TEST(ConferenceEditor, MonthAndYearCutTheDayAndChangeRestoresBadDates) {
    plat::testing::MessageBoxRecorder boxes;
    qln::DaySelectState start, end;
    qln::ConferenceList list;
    qln::InsertConference(list, {"Fair", {126, 0, 31}, {126, 2, 31}});
    qln::ConferenceEditor editor(list, MakeTime(126, 1, 1), start, end);
    ASSERT_TRUE(editor.Selected());
    // Unlike a special day, a conference has a year, so the day is cut to 28 for February 2026. In
    // 100, the year 2000, the 29th can be picked.
    editor.SetStartMonth(1);
    EXPECT_EQ(editor.Start().day, 28);
    editor.SetStartYear(100);
    editor.PickStartDay(29);
    EXPECT_EQ(editor.Start(), (qln::DateYMD{100, 1, 29}));
    editor.SetStartYear(127); // after the end
    EXPECT_FALSE(editor.Change("Fair"));
    // A refused Change brings back the dates of the stored record, so the edits to month, year and
    // day made since are lost.
    EXPECT_EQ(editor.Start(), (qln::DateYMD{126, 0, 31}));
    EXPECT_EQ(list.records[0].text, "Fair");
    editor.SetEndMonth(1);
    EXPECT_EQ(editor.End().day, 28);
    ASSERT_TRUE(editor.Change("Fair, shorter"));
    EXPECT_EQ(list.records[0].end, (qln::DateYMD{126, 1, 28}));
    ASSERT_TRUE(editor.Delete());
    EXPECT_TRUE(list.records.empty());
    EXPECT_FALSE(editor.Delete());
    // The count covers the whole test: the refused Change and the refused Delete together gave one
    // beep.
    EXPECT_EQ(boxes.Beeps(), 1);
}

} // namespace
