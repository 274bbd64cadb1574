// What row edits do to a task list, and the fourth column's texts.
#include "organizer/views/task_rows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using qln::InfoKey;
using qln::TaskFlag;

// Fills row 0 through the view that DailyRows gives on `day`, so the writes land in the record
// itself. The record goes back by value, which is why the tests build a new view on their own
// copy.
qln::TaskDay DayWithRow0(const std::string& entry, std::uint8_t flags) {
    qln::TaskDay day = qln::EmptyTaskRecord();
    const qln::TaskRows rows = qln::DailyRows(day);
    EXPECT_TRUE(qln::ReplaceEntry(rows.text, 0, entry));
    rows.flags[0] = flags;
    rows.tasks[0].due = {126, 5, 15};
    rows.tasks[0].priority = 2;
    return day;
}

TEST(TaskRows, AnErasedTitleClearsTheWholeRowAndATitleThatDoesNotFitChangesNothing) {
    // The TAB splits the entry into the title "Old" and a note, so the erase below has a note, a
    // due date, a priority and four flags to clear.
    qln::TaskDay day = DayWithRow0("Old\tits note", TaskFlag::TaskUsed | TaskFlag::TaskHasNote |
                                                        TaskFlag::TaskDone | TaskFlag::TaskDetails);
    qln::TaskRows rows = qln::DailyRows(day);
    EXPECT_EQ(qln::CommitTaskTitle(rows, 0, ""), 1);
    // The due date expected of an erased row is the one a freshly reset record has, not a value
    // written out here.
    qln::TodoStruct reset;
    qln::ResetTodoStruct(reset);
    EXPECT_EQ(rows.flags[0], 0);
    EXPECT_EQ(rows.tasks[0].due, reset.due);
    EXPECT_EQ(rows.tasks[0].priority, 0);
    EXPECT_EQ(qln::EntryText(rows.text, 0), "");

    // A title typed into an empty row gives it TaskUsed and no other flag.
    EXPECT_EQ(qln::CommitTaskTitle(rows, 3, "New"), 1);
    EXPECT_EQ(rows.flags[3], TaskFlag::TaskUsed);
    EXPECT_EQ(qln::EntryTitle(rows.text, 3), "New");

    // Fill the area to 825 bytes: a 10-character title would pass 829.
    const std::size_t length = qln::AreaLength(rows.text);
    // Row 5's empty entry is already counted in `length`, so 825 - length characters bring the
    // area to exactly 825.
    ASSERT_TRUE(qln::ReplaceEntry(rows.text, 5, std::string(825 - length, 'x')));
    ASSERT_EQ(qln::AreaLength(rows.text), 825u);
    // The copy takes in the whole array, including what follows the entries, so a refused title
    // must leave each byte alone. 825 + 10 would be 835.
    const std::string before(rows.text.begin(), rows.text.end());
    EXPECT_EQ(qln::CommitTaskTitle(rows, 6, "0123456789"), -1);
    EXPECT_EQ(std::string(rows.text.begin(), rows.text.end()), before);
    EXPECT_EQ(rows.flags[6], 0);
}

TEST(TaskRows, ARowHoldsAnItemWhenItsEntryOrTheTypedTextHasOne) {
    qln::TaskDay day = DayWithRow0("\t", 0);
    const qln::TaskRows rows = qln::DailyRows(day);
    EXPECT_FALSE(qln::TaskRowHasItem(rows, 0, nullptr)); // only a TAB
    const std::string typed = "Typed";
    // Typed text, when given, is judged in place of the stored entry. With nullptr the stored
    // entry decides, and there a note without a title is enough.
    EXPECT_TRUE(qln::TaskRowHasItem(rows, 0, &typed));
    ASSERT_TRUE(qln::ReplaceEntry(rows.text, 1, "\tjust a note"));
    EXPECT_TRUE(qln::TaskRowHasItem(rows, 1, nullptr));
    const std::string empty;
    EXPECT_FALSE(qln::TaskRowHasItem(rows, 1, &empty));
    EXPECT_TRUE(qln::ToggleTaskDone(rows, 1));
    EXPECT_FALSE(qln::ToggleTaskDone(rows, 1));
}

TEST(TaskRows, TheInfoColumnShowsDatesNamesAndTheAssignee) {
    qln::TaskNames names;
    const char categories[] = "Home\tWork\t";
    // sizeof counts the closing NUL, so it is copied too. Each name ends in a TAB, which makes
    // Home number 0 and Work number 1.
    std::memcpy(names.categories.data(), categories, sizeof categories);
    auto task = [](qln::DateYMD due, std::int8_t category, const char* assign) {
        qln::TodoStruct t;
        qln::ResetTodoStruct(t);
        t.due = due;
        t.enter = {99, 11, 31};
        t.category = category;
        std::strncpy(t.assign.data(), assign, t.assign.size() - 1);
        return t;
    };
    // Years count from 1900 and months from 0, so {126, 2, 5} reads 3/5/26, and year 100 gives a
    // bare 0. Year 0, day 0 or month 255 leaves the text empty.
    struct Case {
        qln::TodoStruct task;
        InfoKey key;
        const char* text;
    } cases[] = {
        {task({126, 2, 5}, -1, ""), InfoKey::DueDate, "3/5/26"},
        {task({100, 0, 1}, -1, ""), InfoKey::DueDate, "1/1/0"},
        {task({126, 255, 5}, -1, ""), InfoKey::DueDate, ""},
        {task({126, 2, 0}, -1, ""), InfoKey::DueDate, ""},
        {task({0, 2, 5}, -1, ""), InfoKey::DueDate, ""},
        {task({}, -1, ""), InfoKey::EnterDate, "12/31/99"},
        {task({}, 1, ""), InfoKey::Category, "Work"},
        {task({}, 0, ""), InfoKey::Category, "Home"},
        {task({}, 2, ""), InfoKey::Category, ""},   // past the names
        {task({}, 120, ""), InfoKey::Category, ""}, // far past them
        {task({}, -1, ""), InfoKey::Category, ""},
        {task({}, -1, "Ann"), InfoKey::Assign, "Ann"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::InfoColumnText(c.task, c.key, names), c.text) << c.text;
}

} // namespace
