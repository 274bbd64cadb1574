/*
 * Builds, parses, reads and writes the lists of predefined entries, kept as a two-byte count
 * followed by items that each end in a tab. The first tests work on bytes in memory, the last on
 * files, where damage is also told in a message box.
 */
#include "organizer/schedule/predefined.h"

#include "organizer/base/string_ids.h"
#include "platform/kernel/string_table.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/support/dos_files.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using qln::testing::ReadBytes;
using qln::testing::WriteBytes;

Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(PredefinedList, FileBytesOfAShortList) {
    // The count is the length of the text in bytes, not the number of items: 17 + 1 and 13 + 1
    // make 32, or 0x20. The string's length is given as 2 because the count holds a NUL.
    Bytes bytes = qln::BuildPredefinedList({"Lunch with \\Name\\", "Staff meeting"});
    EXPECT_EQ(bytes, BytesOf(std::string("\x20\x00", 2) + "Lunch with \\Name\\\tStaff meeting\t"));
    auto list = qln::ParsePredefinedList(bytes);
    EXPECT_FALSE(list.damaged);
    EXPECT_EQ(list.items, (std::vector<std::string>{"Lunch with \\Name\\", "Staff meeting"}));
}

// Items of 59 characters take 60 bytes each: 16 of them make 960 bytes, a
// 17th would make 1020 and is left out with everything after it.
TEST(PredefinedList, AListLongerThan1018BytesIsCutBeforeTheCrossingItem) {
    std::vector<std::string> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(std::string(59, static_cast<char>('a' + i)));
    items[16] = std::string(57, 'q'); // 960 + 58 = 1018: reaches the limit, so still left out
    items[17] = "short";
    Bytes bytes = qln::BuildPredefinedList(items);
    ASSERT_EQ(bytes.size(), 2u + 960u);
    // The count is stored low byte first.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 960);
    EXPECT_EQ(qln::ParsePredefinedList(bytes).items,
              std::vector<std::string>(items.begin(), items.begin() + 16));

    items[16] = std::string(56, 'q'); // 960 + 57 = 1017: still fits
    bytes = qln::BuildPredefinedList(items);
    EXPECT_EQ(bytes.size(), 2u + 1017u);
}

TEST(PredefinedList, DamagedCountsAreHeldToWhatIsThere) {
    // Damaged means that the count promises more than the file has; the whole items found are kept
    // all the same. A count of 4 covers just "Gym" and its tab, so "Doctor" is dropped without
    // being damage. In the last case 0x6e is 110, the 109 characters and the tab, and the item is
    // cut to 99.
    struct Case {
        const char* what;
        Bytes bytes;
        bool damaged;
        std::vector<std::string> items;
    } cases[] = {
        {"empty file", {}, false, {}},
        {"one byte", {5}, true, {}},
        {"count beyond the file",
         BytesOf(std::string("\x40\x00", 2) + "Gym\tDoctor\t"),
         true,
         {"Gym", "Doctor"}},
        {"count above 1019", BytesOf(std::string("\xff\xff", 2) + "Gym\t"), true, {"Gym"}},
        {"count shorter than the text",
         BytesOf(std::string("\x04\x00", 2) + "Gym\tDoctor\t"),
         false,
         {"Gym"}},
        {"long item",
         BytesOf(std::string("\x6e\x00", 2) + std::string(109, 'x') + "\t"),
         false,
         {std::string(99, 'x')}},
    };
    for (const auto& c : cases) {
        auto list = qln::ParsePredefinedList(c.bytes);
        EXPECT_EQ(list.damaged, c.damaged) << c.what;
        EXPECT_EQ(list.items, c.items) << c.what;
    }
}

TEST(PredefinedList, FilesAreReadAndWrittenWhole) {
    qln::testing::DataDirectoryPrefix dir;
    plat::testing::MessageBoxRecorder boxes;
    const std::string events = dir.File(plat::LoadString(qln::kIdsPredefinedEventsFile));
    const std::string tasks = dir.File(plat::LoadString(qln::kIdsPredefinedTasksFile));
    EXPECT_EQ(events, dir.File("CALACT.QLN"));
    EXPECT_EQ(tasks, dir.File("TASKACT.QLN"));

    EXPECT_TRUE(qln::ReadPredefinedList(events).empty()); // missing: an empty list
    // Longer than the new list, so a write that didn't shorten the file would leave old bytes
    // behind it.
    WriteBytes(events, Bytes(3000, 'z'));
    ASSERT_TRUE(qln::WritePredefinedList(events, {"Call \\Name\\", "Review"}));
    // "Call \Name\" takes 12 bytes with its tab and "Review" 7, so the count is 19, or 0x13.
    EXPECT_EQ(ReadBytes(events), BytesOf(std::string("\x13\x00", 2) + "Call \\Name\\\tReview\t"));
    EXPECT_EQ(qln::ReadPredefinedList(events),
              (std::vector<std::string>{"Call \\Name\\", "Review"}));
    ASSERT_TRUE(qln::WritePredefinedList(tasks, {"Pay bills"}));
    EXPECT_EQ(qln::ReadPredefinedList(tasks), (std::vector<std::string>{"Pay bills"}));
    EXPECT_TRUE(boxes.Shown().empty());

    // Promises 64 bytes where 4 follow: the item is kept and the user is told once.
    WriteBytes(events, BytesOf(std::string("\x40\x00", 2) + "Gym\t"));
    EXPECT_EQ(qln::ReadPredefinedList(events), (std::vector<std::string>{"Gym"}));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 3108);
    EXPECT_EQ(boxes.Shown()[0].text,
              "The list in " + events + " is damaged; what could be read has been kept.");
}

} // namespace
