/*
 * Drives a PredefinedSetup against a list file and compares its answers, its items in memory and
 * the bytes on disk. An accepted add, change or delete is in the file when the call returns, so
 * the tests read it straight afterwards. A refused one must leave both copies alone. Calls within
 * a test build on the list left by those before.
 */
#include "organizer/views/predefined_setup.h"

#include "organizer/schedule/predefined.h"
#include "platform/testing/temp_prefix.h"
#include "tests/support/dos_files.h"

#include <gtest/gtest.h>

namespace {

using qln::SetupResult;
using qln::testing::Bytes;

constexpr const char* kPath = "C:\\CALACT.QLN";

class PredefinedSetupTest : public ::testing::Test {
protected:
    plat::testing::TempPrefix prefix;
};

TEST_F(PredefinedSetupTest, EachChangeIsWrittenAtOnce) {
    qln::PredefinedSetup setup(kPath); // no file yet: an empty list
    EXPECT_EQ(setup.Add("Dentist"), SetupResult::Changed);
    // The file opens with a two-byte length, low byte first, that does not count itself: seven
    // letters and the closing TAB make 8.
    EXPECT_EQ(qln::testing::ReadBytes(kPath),
              (Bytes{8, 0, 'D', 'e', 'n', 't', 'i', 's', 't', '\t'}));
    EXPECT_EQ(setup.Add("Call \\Name\\"), SetupResult::Changed);
    EXPECT_EQ(setup.Change(0, "Gym\tnow"), SetupResult::Changed); // a TAB would split it
    EXPECT_EQ(qln::ReadPredefinedList(kPath),
              (std::vector<std::string>{"Gym now", "Call \\Name\\"}));
    EXPECT_EQ(setup.Delete(1), SetupResult::Changed);
    EXPECT_EQ(qln::testing::ReadBytes(kPath),
              (Bytes{8, 0, 'G', 'y', 'm', ' ', 'n', 'o', 'w', '\t'}));
    // Longer text is accepted but cut to 59 characters, not refused.
    EXPECT_EQ(setup.Add(std::string(70, 'x')), SetupResult::Changed);
    EXPECT_EQ(setup.Items().back(), std::string(59, 'x'));
}

TEST_F(PredefinedSetupTest, RefusedChangesLeaveListAndFileAlone) {
    qln::PredefinedSetup setup(kPath);
    ASSERT_EQ(setup.Add("Lunch"), SetupResult::Changed);
    const Bytes before = qln::testing::ReadBytes(kPath);
    // The calls run while the table is filled, in the order written, all on the same one-item
    // list; the loop below merely compares their answers.
    struct Case {
        const char* name;
        SetupResult result;
    } cases[] = {
        {"odd backslashes", setup.Add("Call \\Name")},
        {"odd backslashes on change", setup.Change(0, "a\\b")},
        {"empty add", setup.Add("")},
        {"change without a selection", setup.Change(-1, "Tea")},
        {"delete without a selection", setup.Delete(-1)},
        {"delete past the end", setup.Delete(1)},
    };
    const SetupResult want[] = {SetupResult::OddBackslashes, SetupResult::OddBackslashes,
                                SetupResult::Nothing,        SetupResult::Beep,
                                SetupResult::Beep,           SetupResult::Beep};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].result, want[i]) << cases[i].name;
    EXPECT_EQ(setup.Items(), std::vector<std::string>{"Lunch"});
    EXPECT_EQ(qln::testing::ReadBytes(kPath), before);
}

TEST_F(PredefinedSetupTest, AnItemThatWouldTakeTheFileTo1018BytesIsRefused) {
    qln::PredefinedSetup setup(kPath);
    // 16 items of 59 characters and a TAB: 960 bytes.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(setup.Add(std::string(59, static_cast<char>('a' + i))), SetupResult::Changed);
    // 960 and 56 letters and a TAB make 1017, the most the list accepts. Change is held to the
    // same limit as Add.
    EXPECT_EQ(setup.Add(std::string(56, 'y')), SetupResult::Changed);     // 1017 bytes
    EXPECT_EQ(setup.Add("z"), SetupResult::Beep);                         // would be 1019
    EXPECT_EQ(setup.Change(16, std::string(57, 'y')), SetupResult::Beep); // 1018
    EXPECT_EQ(setup.Items().size(), 17u);
    EXPECT_EQ(qln::ReadPredefinedList(kPath), setup.Items());
}

} // namespace
