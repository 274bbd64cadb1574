// The task entry box's rules as logic: what a row opens with, the priority
// toggle, the due date from month and year choices, OK's storing, and the
// category and assign set-up with the 200-byte lists.
#include "organizer/views/task_entry.h"

#include "organizer/schedule/dates.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using qln::SetupAnswer;
using qln::TaskFlag;
using qln::testing::DayValue;
using Items = std::vector<std::string>;

// The fill clears what follows the text, so nothing of a longer old list stays behind the NUL. The
// text has to fit in kNameListSize bytes together with its NUL.
void SetList(std::array<char, qln::kNameListSize>& list, const char* text) {
    list.fill('\0');
    std::strcpy(list.data(), text);
}

// Names in a list are each ended by a TAB, the last one too.
qln::TaskNames Names(const char* categories, const char* assignees) {
    qln::TaskNames names;
    SetList(names.categories, categories);
    SetList(names.assignees, assignees);
    return names;
}

// Row 2 of an otherwise empty day is used and titled, with neither details nor a note yet. Three
// categories and three assignees give valid indexes 0 to 2. StoreTaskEntry may add to names, so a
// later step in a test sees the list as the earlier one left it.
class TaskEntryRows : public ::testing::Test {
protected:
    void SetUp() override {
        // The last priority outlives a single test, so a test that sets it would otherwise change
        // what rows open with in later ones.
        qln::LastTaskPriority() = 0;
        day = qln::EmptyTaskRecord();
        day.dayheader[2] = TaskFlag::TaskUsed;
        ASSERT_EQ(qln::ReplaceTitle(day.text, 2, "Call bank"), 1);
    }
    qln::TaskEntryRow Row() { return qln::DailyTaskRow(day, 2); }
    qln::TaskDay day;
    qln::TaskNames names = Names("Home\tWork\tGarden\t", "Ann\tBob\tAbe\t");
    const plat::TimeValue today = DayValue(2026, 6, 15);
};

TEST_F(TaskEntryRows, StoredBytesDriveTheControlsOnlyWhenValid) {
    day.dayheader[2] |= TaskFlag::TaskDetails;
    // An impossible due date opens as no date: year 0, month 255, day 0. Out of range, priority
    // falls back to 0 and category to -1. An assignee is found by its beginning without regard to
    // case: b finds Bob at 1, and a finds Ann at 0 before Abe.
    struct Case {
        qln::DateYMD due;
        int priority, category;
        const char* assign;
        int dueYear, dueMon, dueDay, wantPriority, wantCategory, wantAssign;
    } cases[] = {
        {{126, 2, 31}, 2, 1, "Bob", 126, 2, 31, 2, 1, 1},
        {{126, 1, 30}, 4, 3, "b", 0, 255, 0, 0, -1, 1},   // 30 Feb, priority 4, category 3
        {{0, 5, 10}, 3, 2, "", 0, 255, 0, 3, 2, -1},      // no year; empty assign: none
        {{126, 12, 1}, 1, 0, "Zed", 0, 255, 0, 1, 0, -1}, // month 12
        {{250, 0, 1}, 0, -1, "a", 0, 255, 0, 0, -1, 0},   // year 2150 is not served
    };
    for (const Case& c : cases) {
        qln::TodoStruct& task = day.tasks[2];
        // The reset keeps values of one case from showing through in the next.
        qln::ResetTodoStruct(task);
        task.due = c.due;
        task.priority = static_cast<std::uint8_t>(c.priority);
        task.category = static_cast<std::int8_t>(c.category);
        std::strcpy(task.assign.data(), c.assign);
        const qln::TaskEntryState s = qln::OpenTaskEntry(Row(), names);
        EXPECT_EQ(s.dueYear, c.dueYear) << c.assign;
        EXPECT_EQ(s.dueMon, c.dueMon) << c.assign;
        EXPECT_EQ(s.dueDay, c.dueDay) << c.assign;
        EXPECT_EQ(s.priority, c.wantPriority) << c.assign;
        EXPECT_EQ(s.category, c.wantCategory) << c.assign;
        EXPECT_EQ(s.assign, c.wantAssign) << c.assign;
    }
}

TEST_F(TaskEntryRows, WithoutDetailsTheRowOpensEmptyWithTheLastPriorityAndItsNote) {
    // Without the details flag the stored category is ignored and the priority comes from the last
    // one used, while the note has a flag of its own and still shows.
    qln::LastTaskPriority() = 2;
    day.dayheader[2] |= TaskFlag::TaskHasNote;
    ASSERT_TRUE(qln::SetNote(day.text, 2, "bring card"));
    day.tasks[2].category = 1; // not details: not shown
    const qln::TaskEntryState s = qln::OpenTaskEntry(Row(), names);
    EXPECT_FALSE(s.HasDueDate());
    EXPECT_EQ(s.priority, 2);
    EXPECT_EQ(s.category, -1);
    EXPECT_EQ(s.assign, -1);
    EXPECT_EQ(s.note, "bring card");
}

TEST(TaskEntry, PriorityToggleAndDueDateFilledFromToday) {
    // Choosing the priority already set clears it to 0; another one replaces it.
    EXPECT_EQ(qln::TogglePriority(0, 2), 2);
    EXPECT_EQ(qln::TogglePriority(2, 2), 0);
    EXPECT_EQ(qln::TogglePriority(2, 3), 3);

    const plat::TimeValue may31 = DayValue(2026, 5, 31);
    qln::TaskEntryState s;
    qln::ChooseDueMonth(s, 2, may31); // March only: this year, today's day
    EXPECT_EQ((std::vector<int>{s.dueYear, s.dueMon, s.dueDay}), (std::vector<int>{126, 2, 31}));
    qln::ChooseDueMonth(s, 1, may31); // February cuts the day
    EXPECT_EQ(s.dueDay, 28);
    // 2028 is a leap year, but the day stays 28: the 31 that February cut is not remembered.
    qln::ChooseDueYear(s, 128, may31);
    EXPECT_EQ((std::vector<int>{s.dueYear, s.dueMon, s.dueDay}), (std::vector<int>{128, 1, 28}));
    qln::TaskEntryState y;
    qln::ChooseDueYear(y, 124, DayValue(2026, 2, 28)); // 28 Feb: year only
    EXPECT_EQ((std::vector<int>{y.dueYear, y.dueMon, y.dueDay}), (std::vector<int>{124, 1, 28}));
    qln::TaskEntryState g;
    qln::PickDueDay(g, 17, 5, 126);
    EXPECT_EQ((std::vector<int>{g.dueYear, g.dueMon, g.dueDay}), (std::vector<int>{126, 5, 17}));
}

TEST_F(TaskEntryRows, OkStoresTheDetailsTheEnterDateOnceAndTheNoteWithABlank) {
    qln::TaskEntryState s = qln::OpenTaskEntry(Row(), names);
    qln::ChooseDueMonth(s, 6, today);
    s.priority = 1;
    qln::TaskEntryRow row = Row();
    // True here goes with a note that was stored. The name is cut to 10 characters and enters the
    // list in that same form, so the task's assignee can be found there again; the line break in
    // the note becomes one blank.
    EXPECT_TRUE(qln::StoreTaskEntry(row, s, 2, "Christopher Robin", "ab\r\ncd", names, today));
    const qln::TodoStruct& task = day.tasks[2];
    EXPECT_EQ(task.due, (qln::DateYMD{126, 6, 15}));
    EXPECT_EQ(task.enter, (qln::DateYMD{126, 5, 15}));
    EXPECT_EQ(task.priority, 1);
    EXPECT_EQ(task.category, 2);
    EXPECT_STREQ(task.assign.data(), "Christophe");
    EXPECT_STREQ(names.assignees.data(), "Ann\tBob\tAbe\tChristophe\t");
    EXPECT_EQ(qln::EntryText(day.text, 2), "Call bank\tab cd");
    EXPECT_EQ(day.dayheader[2], TaskFlag::TaskUsed | TaskFlag::TaskDetails | TaskFlag::TaskHasNote);

    // A second OK a day later: the enter date stays; an empty assignee stays
    // empty; "an" is the beginning of Ann and is not added; the note goes.
    s = qln::OpenTaskEntry(Row(), names);
    EXPECT_FALSE(qln::StoreTaskEntry(row, s, -1, "", "", names, DayValue(2026, 6, 16)));
    EXPECT_EQ(task.enter, (qln::DateYMD{126, 5, 15}));
    EXPECT_EQ(task.assign[0], '\0');
    EXPECT_EQ(task.category, -1);
    EXPECT_EQ(qln::EntryText(day.text, 2), "Call bank");
    EXPECT_EQ(day.dayheader[2], TaskFlag::TaskUsed | TaskFlag::TaskDetails);
    qln::StoreTaskEntry(row, s, -1, "an", "", names, today);
    EXPECT_STREQ(names.assignees.data(), "Ann\tBob\tAbe\tChristophe\t");
    EXPECT_EQ(qln::OpenTaskEntry(Row(), names).assign, 0);
}

TEST_F(TaskEntryRows, ANoteThatDoesNotFitKeepsTheOldNoteAndItsMark) {
    qln::TaskEntryRow row = Row();
    qln::TaskEntryState s = qln::OpenTaskEntry(row, names);
    ASSERT_TRUE(qln::StoreTaskEntry(row, s, -1, "", "old", names, today));
    // Fill the area to its last bytes through another row's title.
    const std::size_t room = qln::kTaskAreaCapacity - 2 - qln::AreaLength(day.text);
    // This title leaves the area 5 bytes below its capacity. The new note has 18 characters, which
    // do not fit even with the 3 of the old note given back.
    ASSERT_EQ(qln::ReplaceTitle(day.text, 5, std::string(room - 3, 'x')), 1);
    EXPECT_FALSE(qln::StoreTaskEntry(row, s, -1, "", "a much longer note", names, today));
    EXPECT_EQ(qln::EntryNote(day.text, 2), "old");
    EXPECT_TRUE(day.dayheader[2] & TaskFlag::TaskHasNote);
    // Without an old note the mark goes.
    qln::ClearNote(day.text, 2);
    EXPECT_FALSE(qln::StoreTaskEntry(row, s, -1, "", "a much longer note", names, today));
    EXPECT_FALSE(day.dayheader[2] & TaskFlag::TaskHasNote);
}

TEST(TaskEntry, AnAssigneeThatDoesNotFitStaysOutOfTheListAndOnTheTask) {
    // 19 names of 9 letters with their TABs: 190 bytes, the NUL 191.
    std::string list;
    for (int i = 0; i < 19; ++i)
        list += std::string(9, static_cast<char>('a' + i)) + "\t";
    qln::TaskNames names = Names("", list.c_str());
    qln::TaskDay day = qln::EmptyTaskRecord();
    day.dayheader[0] = TaskFlag::TaskUsed;
    qln::TaskEntryRow row = qln::DailyTaskRow(day, 0);
    const qln::TaskEntryState s = qln::OpenTaskEntry(row, names);
    // Nine letters and a TAB bring 190 to 200, and the NUL would need a byte more than the list
    // has. The task keeps the name even so.
    qln::StoreTaskEntry(row, s, -1, "Zoe Smith", "", names, DayValue(2026, 6, 15)); // 200: no room
    EXPECT_EQ(std::string(names.assignees.data()), list);
    EXPECT_STREQ(day.tasks[0].assign.data(), "Zoe Smith");
    // This depends on the longer name having stayed out: as its beginning, Zoe Smit would count as
    // already there.
    qln::StoreTaskEntry(row, s, -1, "Zoe Smit", "", names, DayValue(2026, 6, 15)); // 199 + NUL
    EXPECT_EQ(std::string(names.assignees.data()), list + "Zoe Smit\t");
}

TEST(CategorySetupRules, AddRefusesABeginningAndCountsTabsAndTheNul) {
    qln::TaskNames names = Names("Abc\tHome\t", "Ann\t");
    qln::CategorySetup setup = qln::OpenCategorySetup(names);
    EXPECT_EQ(setup.items, (Items{"Abc", "Home"}));
    // The check runs one way: Ab begins Abc and is refused, but Abcd, which Abc begins, is
    // accepted.
    EXPECT_EQ(qln::SetupAdd(setup, "Ab"), SetupAnswer::AlreadyHave);
    EXPECT_EQ(qln::SetupAdd(setup, "ho"), SetupAnswer::AlreadyHave);
    EXPECT_EQ(qln::SetupAdd(setup, ""), SetupAnswer::Nothing);
    EXPECT_EQ(qln::SetupAdd(setup, "Abcd"), SetupAnswer::Done);
    // Many short names: 14 + 33 x 5 (four letters and a TAB) + the NUL = 180 bytes.
    for (int i = 0; i < 33; ++i)
        ASSERT_EQ(qln::SetupAdd(setup, std::string(1, static_cast<char>('a' + i % 26)) +
                                           std::to_string(100 + i)),
                  SetupAnswer::Done)
            << i;
    EXPECT_EQ(qln::NameListBytes(setup.items), 180u);
    EXPECT_EQ(qln::SetupAdd(setup, std::string(20, 'z')), SetupAnswer::Beep); // 201
    EXPECT_EQ(qln::SetupAdd(setup, std::string(19, 'z')), SetupAnswer::Done); // 200
    // y is the beginning of y124, added at i = 24, yet the answer is Beep and not AlreadyHave, so
    // the check for room comes first.
    EXPECT_EQ(qln::SetupAdd(setup, "y"), SetupAnswer::Beep);
    qln::SetupOk(setup, names);
    // The list fills its 200 bytes: the last TAB at 198, the NUL at 199.
    EXPECT_EQ(names.categories[198], '\t');
    EXPECT_EQ(names.categories[199], '\0');
}

TEST(CategorySetupRules, ChangeNeedsARememberedItemAndSwitchingWritesTheShownList) {
    qln::TaskNames names = Names("Home\tWork\t", "Ann\t");
    qln::CategorySetup setup = qln::OpenCategorySetup(names);
    EXPECT_EQ(qln::SetupChange(setup, "Play"), SetupAnswer::Beep);
    // A change needs both a selected item and a text; the refused empty text leaves the selection
    // in place for the next call.
    qln::SelectSetupItem(setup, 1);
    EXPECT_EQ(qln::SetupChange(setup, ""), SetupAnswer::Beep);
    EXPECT_EQ(qln::SetupChange(setup, "Play"), SetupAnswer::Done);
    // False asks for the category list, which is already shown, so nothing is switched. True goes
    // to the assignees, and the edited categories reach names at this point, without SetupOk.
    EXPECT_FALSE(qln::SwitchSetupList(setup, names, false));
    EXPECT_TRUE(qln::SwitchSetupList(setup, names, true));
    EXPECT_STREQ(names.categories.data(), "Home\tPlay\t");
    EXPECT_EQ(setup.items, Items{"Ann"});
    EXPECT_EQ(qln::SetupChange(setup, "Bo"), SetupAnswer::Beep); // nothing remembered here
    EXPECT_EQ(qln::SetupLabel("CATEGORY"), "Category");
    EXPECT_EQ(qln::SetupLabel("ASSIGN"), "Assign");
}

} // namespace
