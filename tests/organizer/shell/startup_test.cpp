/*
 * Checks the order of starting up and shutting down without real windows. StartUp and ShutDown
 * drive a host interface; the fakes here log the calls as text steps and fail or cancel on
 * request. A start checks for another instance, registers window classes, creates the main window,
 * then its children, shows the main window and opens a cardfile. Settings live in a temporary
 * prefix, and messages go to a recorder shared by the whole test.
 */
#include "organizer/base/data_directory.h"
#include "organizer/base/settings.h"
#include "organizer/shell/startup.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct FakeStartup : qln::StartupHost {
    bool running = false;
    // Zero fails nothing, because 0 is not among the ids that StartUp registers.
    int failClass = 0; // class id whose registration fails
    int failChild = 0; // class id whose child cannot be created
    bool failMain = false;
    std::vector<std::string> steps;
    std::vector<std::string> opened;
    qln::StartupSettings settings;
    std::optional<std::string> dataAnswer;

    bool AnotherInstanceRuns() override { return running; }
    // This step and the next are not logged, so the expected step lists say nothing of when they
    // run.
    bool CreateDisplayResources() override { return true; }
    bool LoadResources() override { return true; }
    bool RegisterWindowClass(int id) override {
        steps.push_back("class " + std::to_string(id));
        return id != failClass;
    }
    std::optional<std::string> AskDataDirectory() override {
        steps.push_back("ask data");
        return dataAnswer;
    }
    qln::DisplayMetrics Metrics() override { return {16, 8, 4, 32}; }
    bool CreateMainWindow(const qln::StartupSettings& s) override {
        settings = s;
        steps.push_back("main");
        return !failMain;
    }
    void ForwardTasks() override { steps.push_back("forward tasks"); }
    bool CreateChild(const qln::ChildSpec& c) override {
        steps.push_back("child " + std::to_string(c.controlId));
        // The log shows the control id, but the failure is chosen by class id.
        return c.classId != failChild;
    }
    void ShowMainWindow() override { steps.push_back("show"); }
    bool OpenCardfile(const qln::StartRequest& r) override {
        // Logged apart from `steps`, so that the order of files tried can be compared on its own.
        opened.push_back(r.cardfilePath);
        return r.cardfilePath != "C:\\BAD.CRD";
    }
};

class Startup : public ::testing::Test {
protected:
    void TearDown() override { qln::SetDataDirectory(""); }
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(Startup, ASecondInstanceIsRefusedWithMessage1284) {
    FakeStartup host;
    host.running = true;
    EXPECT_EQ(qln::StartUp(host, ""), qln::StartOutcome::Refused);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 1284);
    EXPECT_EQ(boxes.Shown()[0].text,
              "You have QUILLON running already. Cannot open second QUILLON.");
    EXPECT_EQ(boxes.Shown()[0].style & plat::MbIconMask, plat::MbIconStop);
    EXPECT_TRUE(boxes.Shown()[0].style & plat::MbSystemModal);
    // The refusal comes before the first class is registered and before the data directory is
    // asked for.
    EXPECT_TRUE(host.steps.empty());
}

TEST_F(Startup, StepsRunInOrderWithTheDefaultCardSize) {
    qln::WriteSetting("DATA", "C:\\QUILLON\\DATA");
    // Without this setting at "1" the step "forward tasks" would not be expected below.
    qln::WriteSetting("AUTOTASKFORWARD", "1");
    FakeStartup host;
    EXPECT_EQ(qln::StartUp(host, ""), qln::StartOutcome::Running);
    EXPECT_TRUE(boxes.Shown().empty());
    std::vector<std::string> expected = {
        "class 32",   "class 1125",    "class 1126", "class 1127", "class 1128", "class 1129",
        "class 1130", "class 1131",    "class 1132", "class 1133", "class 1134", "class 1135",
        "main",       "forward tasks", "child 500",  "child 410",  "child 400",  "child 145",
        "child 200",  "child 941",     "child 341",  "show"};
    EXPECT_EQ(host.steps, expected);
    // No card size was written beforehand, so this is the default one.
    EXPECT_EQ(host.settings.card, (qln::CardSize{360, 160}));
    EXPECT_TRUE(host.settings.hasModem);
    // The setting has no closing backslash; the directory in use has gained one.
    EXPECT_EQ(qln::DataDirectory(), "C:\\QUILLON\\DATA\\");
}

TEST_F(Startup, FailuresNameTheClassOrTheWindow) {
    struct Case {
        int failClass, failChild;
        bool failMain;
        int message;
        const char* text;
    } cases[] = {
        {1129, 0, false, 1300,
         "Cannot register the \"REPORT\" CLASS! Contact technical support in CORVEX."},
        {0, 0, true, 1301,
         "Cannot create \"Quillon\" WINDOW! Contact technical support in CORVEX."},
        {0, 1126, false, 1301,
         "Cannot create \"CALENDAR\" WINDOW! Contact technical support in CORVEX."},
    };
    for (const auto& c : cases) {
        // The recorder outlives the loop pass, so the box of the previous case must go before
        // counting.
        boxes.Clear();
        FakeStartup host;
        host.failClass = c.failClass;
        host.failChild = c.failChild;
        host.failMain = c.failMain;
        EXPECT_EQ(qln::StartUp(host, ""), qln::StartOutcome::Failed);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, c.message);
        EXPECT_EQ(boxes.Shown()[0].text, c.text);
        // A failure in registering or creating ends the start before the main window is shown.
        EXPECT_EQ(std::count(host.steps.begin(), host.steps.end(), "show"), 0);
    }
}

TEST_F(Startup, TheCommandLineFileComesFirstThenTheDefaultCardfile) {
    qln::WriteSetting("DATA", "C:\\");
    qln::WriteSetting("default_cardfile", "c:\\last.crd");
    struct Case {
        const char* line;
        std::vector<std::string> opened;
    } cases[] = {
        {"c:\\people.crd,25", {"C:\\PEOPLE.CRD"}},
        {"c:\\bad.crd", {"C:\\BAD.CRD", "C:\\LAST.CRD"}},
        {",25", {"C:\\LAST.CRD"}},
    };
    for (const auto& c : cases) {
        FakeStartup host;
        qln::StartUp(host, c.line);
        EXPECT_EQ(host.opened, c.opened) << c.line;
    }
}

TEST_F(Startup, AnEmptyDataSettingAsksOnce) {
    FakeStartup host;
    host.dataAnswer = "D:\\ORG";
    // No DATA setting was written, so the host is asked, and its answer becomes the data directory
    // with a backslash added.
    qln::StartUp(host, "");
    EXPECT_EQ(std::count(host.steps.begin(), host.steps.end(), "ask data"), 1);
    EXPECT_EQ(qln::DataDirectory(), "D:\\ORG\\");
}

struct FakeShutdown : qln::ShutdownHost {
    bool cancel = false;
    std::vector<std::string> steps;
    std::string CardfilePath() override { return "C:\\PEOPLE.CRD"; }
    qln::CardSize CurrentCardSize() override { return {400, 170}; }
    bool AskToSaveCardfile() override {
        steps.push_back("ask");
        // A false return stands for Cancel and makes ShutDown return false as well.
        return !cancel;
    }
    void WriteBackLists() override { steps.push_back("lists"); }
    void SaveRecentCardfiles() override { steps.push_back("recent"); }
    void Close() override { steps.push_back("close"); }
};

TEST_F(Startup, ShutdownWritesTheSettingsAndCancelKeepsTheWindow) {
    FakeShutdown host;
    host.cancel = true;
    EXPECT_FALSE(qln::ShutDown(host, true));
    EXPECT_EQ(host.steps, std::vector<std::string>{"ask"});
    // The cardfile and card size are in the settings even though the user cancelled; a cancel
    // holds back the lists, the recent files and the closing.
    EXPECT_EQ(qln::ReadSetting("default_cardfile", 129), "C:\\PEOPLE.CRD");
    EXPECT_EQ(qln::ReadSetting("CardWidth", 10), "400");
    EXPECT_EQ(qln::ReadSetting("CardHeight", 10), "170");

    host.cancel = false;
    host.steps.clear();
    // The second argument decides whether the window is closed at the end; the saving steps are
    // the same without it.
    EXPECT_TRUE(qln::ShutDown(host, false)); // the shutdown query destroys nothing
    EXPECT_EQ(host.steps, (std::vector<std::string>{"ask", "lists", "recent"}));
    host.steps.clear();
    EXPECT_TRUE(qln::ShutDown(host, true));
    // Closing has to come last, after the steps that still need the host.
    EXPECT_EQ(host.steps.back(), "close");
}

} // namespace
