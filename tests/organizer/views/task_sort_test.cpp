// Sorting the task lists: a master list read from MASTERTK.QLN sorted by each
// key and written back, and a full daily record sorted without losing text.
#include "organizer/views/task_sort.h"

#include "organizer/schedule/entry_list.h"
#include "organizer/views/task_rows.h"
#include "tests/support/dos_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using qln::TaskFlag;
using qln::TaskSortKey;
using qln::testing::Bytes;

struct Row {
    const char* entry;
    std::uint8_t flags;
    std::int8_t category;
    std::uint8_t priority;
    qln::DateYMD due;
    const char* assign;
};

qln::MasterTasks MasterWith(const std::vector<Row>& rows) {
    qln::MasterTasks m = qln::EmptyMasterTasks();
    const qln::TaskRows view = qln::MasterRows(m);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(qln::ReplaceEntry(view.text, i, rows[i].entry));
        view.flags[i] = rows[i].flags;
        qln::TodoStruct& t = view.tasks[i];
        t.category = rows[i].category;
        t.priority = rows[i].priority;
        t.due = rows[i].due;
        std::strncpy(t.assign.data(), rows[i].assign, t.assign.size() - 1);
    }
    return m;
}

std::vector<std::string> Titles(qln::MasterTasks& m, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(qln::EntryTitle(qln::MasterRows(m).text, static_cast<std::size_t>(i)));
    return out;
}

constexpr qln::DateYMD kNoDate{};
constexpr std::uint8_t U = TaskFlag::TaskUsed, D = TaskFlag::TaskDetails, N = TaskFlag::TaskHasNote;

const std::vector<Row> kFixture = {
    {"gamma\tnote g", U | D | N, -1, 2, {126, 5, 20}, "bob"},
    {"alpha", U | D, 0, 0, {126, 5, 18}, "Carol"},
    {"delta", U | D, 2, 3, {126, 5, 18}, "alice"},
    {"beta", U | D, 1, 1, {125, 11, 30}, "Bob"},
};

TEST(TaskSort, EachKeyOrdersTheMasterListKeepingEqualRowsInOrder) {
    struct Case {
        TaskSortKey key;
        std::vector<std::string> titles;
    } cases[] = {
        {TaskSortKey::Category, {"gamma", "alpha", "beta", "delta"}}, // none, 0, 1, 2
        {TaskSortKey::Priority, {"alpha", "beta", "gamma", "delta"}}, // none, 1, 2, 3
        {TaskSortKey::DueDate, {"beta", "alpha", "delta", "gamma"}},  // 18th twice: as they were
        {TaskSortKey::Assign, {"delta", "gamma", "beta", "alpha"}},   // alice, bob, Bob, Carol
    };
    for (const Case& c : cases) {
        qln::MasterTasks m = MasterWith(kFixture);
        qln::SortMasterTasks(m, c.key);
        EXPECT_EQ(Titles(m, 4), c.titles) << static_cast<int>(c.key);
    }
}

// The whole file after a sort by category: entries moved whole with their
// notes, header bytes and records with them, empty entries up to 99, the NUL.
TEST(TaskSort, TheMasterFileAfterASortHoldsTheRowsInTheirNewPlaces) {
    qln::testing::DataDirectoryPrefix dir;
    qln::TaskLists lists;
    lists.master = MasterWith(kFixture);
    ASSERT_TRUE(qln::SaveMasterTasks(lists, dir.dir));
    qln::TaskLists read;
    qln::LoadMasterTasks(read, dir.dir);
    qln::SortMasterTasks(read.master, TaskSortKey::Category);
    ASSERT_TRUE(qln::SaveMasterTasks(read, dir.dir));

    const Bytes file = qln::testing::ReadBytes(dir.File("MASTERTK.QLN"));
    ASSERT_EQ(file.size(), qln::kMasterFileSize);
    const std::uint8_t headers[] = {U | D | N, U | D, U | D, U | D};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(file[i], headers[i]) << i;
    for (std::size_t i = 4; i < qln::kMasterFlagsSize; ++i)
        ASSERT_EQ(file[i], 0) << i;
    // Row 0's record is gamma's: no due date change, priority 2, category none.
    const std::size_t r0 = qln::kMasterRecordsOffset;
    EXPECT_EQ(file[r0], 126);
    EXPECT_EQ(file[r0 + 2], 20);
    EXPECT_EQ(file[r0 + 18], 0xFF);
    EXPECT_EQ(file[r0 + 19], 2);
    std::string text(file.begin() + qln::kMasterTextOffset, file.end());
    const std::string entries = "gamma\tnote g\x7f"
                                "alpha\x7f"
                                "beta\x7f"
                                "delta\x7f";
    EXPECT_EQ(text.substr(0, entries.size()), entries);
    EXPECT_EQ(text.substr(entries.size(), 95), std::string(95, '\x7f')); // up to 99 entries
    EXPECT_EQ(text[entries.size() + 95], '\0');
}

// A daily record whose text holds 828 bytes in exactly 20 entries: the sort
// keeps every entry whole and adds no filler past the capacity.
TEST(TaskSort, AFullDailyRecordKeepsEveryEntry) {
    qln::TaskDay day = qln::EmptyTaskRecord();
    std::string area;
    for (int i = 0; i < 20; ++i) {
        std::string entry = std::string(1, static_cast<char>('a' + i)) + std::string(39, 'x');
        if (i < 8) entry += "y";
        area += entry + '\x7f';
        day.dayheader[static_cast<std::size_t>(i)] = U;
        day.tasks[static_cast<std::size_t>(i)].priority = static_cast<std::uint8_t>(3 - i % 4);
    }
    ASSERT_EQ(area.size(), 828u);
    std::fill(day.text.begin(), day.text.end(), '\0');
    std::memcpy(day.text.data(), area.data(), area.size());
    qln::SortDailyTasks(day, TaskSortKey::Priority);
    const qln::TaskRows rows = qln::DailyRows(day);
    EXPECT_EQ(qln::AreaLength(rows.text), 828u);
    std::vector<std::string> sorted;
    for (std::size_t i = 0; i < 20; ++i)
        sorted.push_back(qln::EntryText(rows.text, i));
    std::vector<std::string> original;
    for (std::size_t at = 0; at < area.size();) {
        const std::size_t end = area.find('\x7f', at);
        original.push_back(area.substr(at, end - at));
        at = end + 1;
    }
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);
    EXPECT_EQ(day.tasks[0].priority, 0);
    EXPECT_EQ(day.tasks[19].priority, 3);
}

} // namespace
