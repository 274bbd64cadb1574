/*
 * Checks switching the Quick Menu on and off, which means adding its program to the "load" entry
 * of the Windows settings or taking it out of "load" or "run". ToggleQuickMenu reads those entries
 * to decide which way to go, and QuickMenuLabel reads them to name the next step. Finding a
 * window, posting, starting and refreshing go through QuickMenuServices, whose functions the
 * fixture replaces with recorders.
 */
#include "organizer/base/data_directory.h"
#include "organizer/base/profile_access.h"
#include "organizer/shell/quick_menu.h"

#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RemoveWordAt, RemovesTheWordWithOneSeparator) {
    struct Case {
        std::string_view value;
        std::string_view word; // the word to remove, found in value
        std::string_view left;
    } cases[] = {
        {"C:\\Q\\qlnqm.exe", "C:\\Q\\qlnqm.exe", ""},                    // the only word
        {"clock.exe C:\\Q\\QLNQM.EXE", "C:\\Q\\QLNQM.EXE", "clock.exe"}, // the last word
        {"C:\\Q\\qlnqm.exe clock.exe", "C:\\Q\\qlnqm.exe", "clock.exe"}, // the first word
        {"a.exe,qlnqm.exe,b.exe", "qlnqm.exe", "a.exe,b.exe"},
        {"a.exe  qlnqm.exe", "qlnqm.exe", "a.exe "}, // cut at the separator just before
        {"a.exe, qlnqm.exe b.exe", "qlnqm.exe", "a.exe, b.exe"},
    };
    for (const auto& c : cases) {
        auto at = c.value.find(c.word);
        ASSERT_NE(at, std::string_view::npos);
        // Any position inside the word names the same word.
        EXPECT_EQ(qln::RemoveWordAt(c.value, at), c.left) << c.value;
        EXPECT_EQ(qln::RemoveWordAt(c.value, at + c.word.size() - 3), c.left) << c.value;
    }
}

// The recorders capture this fixture, so `services` may be used just as long as the test runs.
class QuickMenu : public ::testing::Test {
protected:
    void SetUp() override {
        qln::SetDataDirectory("C:\\QUILLON\\DATA");
        services.findWindow = [this](std::string_view className) {
            // Stored as a std::string, because the view need not outlive the call.
            classesAsked.emplace_back(className);
            return quickMenuWindow;
        };
        services.postCommand = [this](plat::HWnd w, int command) {
            posted.push_back({w, command});
        };
        services.startHidden = [this](std::string_view path) {
            started.emplace_back(path);
            return true;
        };
        services.refreshMenu = [this] { ++refreshed; };
    }
    // The data directory is shared by the whole process and would otherwise leak into the next
    // test.
    void TearDown() override { qln::SetDataDirectory(""); }
    plat::testing::TempPrefix prefix;
    std::string Read(std::string_view key) {
        // The default text tells a missing key from one that is present but empty.
        return qln::profile::ReadWinIni("windows", key, "<absent>", 256);
    }

    qln::QuickMenuServices services;
    plat::HWnd quickMenuWindow = nullptr;
    std::vector<std::string> classesAsked;
    std::vector<std::pair<plat::HWnd, int>> posted;
    std::vector<std::string> started;
    int refreshed = 0;
};

TEST_F(QuickMenu, InstallingWithAnEmptyLoadWritesNoLeadingBlank) {
    EXPECT_EQ(qln::QuickMenuLabel(), "Install &Quick Menu");
    qln::ToggleQuickMenu(services);
    // The data directory was set without a closing backslash; the path still gets one.
    EXPECT_EQ(Read("load"), "C:\\QUILLON\\DATA\\qlnqm.exe");
    EXPECT_EQ(started, std::vector<std::string>{"C:\\QUILLON\\DATA\\qlnqm.exe"});
    EXPECT_GE(refreshed, 1);
    EXPECT_EQ(qln::QuickMenuLabel(), "Remove &Quick Menu");
}

TEST_F(QuickMenu, InstallingAppendsToLoadAfterABlank) {
    qln::profile::WriteWinIni("windows", "load", "clock.exe");
    qln::ToggleQuickMenu(services);
    EXPECT_EQ(Read("load"), "clock.exe C:\\QUILLON\\DATA\\qlnqm.exe");
}

TEST_F(QuickMenu, RemovingTheOnlyWordLeavesLoadEmptyAndEndsTheRunningQuickMenu) {
    int dummy = 0;
    // Any non-null handle will do: the fakes hand it on and compare it, and do not look behind it.
    quickMenuWindow = reinterpret_cast<plat::HWnd>(&dummy);
    // Section, key and file name differ in case from what is written on install, yet the entry is
    // found.
    qln::profile::WriteWinIni("Windows", "LOAD", "C:\\QUILLON\\DATA\\QLNQM.EXE");
    EXPECT_EQ(qln::QuickMenuLabel(), "Remove &Quick Menu");
    qln::ToggleQuickMenu(services);
    EXPECT_EQ(Read("load"), "");
    EXPECT_EQ(classesAsked, std::vector<std::string>{"QuickMenu_Class"});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, quickMenuWindow);
    EXPECT_EQ(posted[0].second, 0xEFFB);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(qln::QuickMenuLabel(), "Install &Quick Menu");
}

TEST_F(QuickMenu, AnEntryInRunIsRemovedFromRunNotFromLoad) {
    // The directory differs from the data directory, so the entry is known by its file name. With
    // one found in "run", nothing is added to "load".
    qln::profile::WriteWinIni("windows", "run", "calc.exe c:\\old\\qlnqm.exe");
    qln::profile::WriteWinIni("windows", "load", "clock.exe");
    qln::ToggleQuickMenu(services); // no Quick Menu window: nothing posted
    EXPECT_EQ(Read("run"), "calc.exe");
    EXPECT_EQ(Read("load"), "clock.exe");
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(started.empty());
}

} // namespace
