/*
 * Checks the embedded dialog templates and runs the year creation dialog through the windowing
 * layer. A test hands `Run` an action; the dialog driver performs it when dialog 44 comes up, and
 * `CreateYearFiles` returns after the dialog has closed. What the dialog, the progress box, the
 * callback and the message boxes showed is collected in the fixture and compared afterwards,
 * together with the files on disk. Because the call blocks, each action has to end in a command
 * that closes the dialog.
 */
#include "organizer/base/string_ids.h"
#include "organizer/schedule/ui/year_dialogs.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/user/dialog.h"
#include "platform/user/message_loop.h"
#include "platform/user/resource_formats.h"
#include "tests/organizer/schedule/schedule_test_support.h"
#include "tests/support/display_keys.h"

#include "tests/support/embedded_dialogs.h"
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using qln::testing::ControlOf;

plat::DialogTemplate Template(const char* name) {
    return qln::testing::EmbeddedDialog(name);
}

TEST(YearDialogs, CreateYearsTemplateHasTheYearAndCountFields) {
    auto t = Template("dialogs/44.dlg");
    EXPECT_EQ(t.caption, "Create Calendar");
    for (int id : {100, 101}) {
        // ASSERT rather than EXPECT, since the next line dereferences the result.
        ASSERT_TRUE(ControlOf(t, id)) << id;
        EXPECT_EQ(ControlOf(t, id)->className, "edit");
    }
    ASSERT_TRUE(ControlOf(t, 1));
    ASSERT_TRUE(ControlOf(t, 2));
}

// The forward dialog's template: its caption waits for "Call" or "Task".
TEST(YearDialogs, ForwardTemplateHasTheDateControlsAndTheCheckBox) {
    auto t = Template("dialogs/1025.dlg");
    // The trailing space belongs to the caption: the word added later follows it directly.
    EXPECT_EQ(t.caption, "Forward Daily ");
    struct Case {
        int id;
        const char* className;
        const char* text;
    } cases[] = {{100, "button", "Choose Date to Forward To"},
                 {300, "combobox", ""},
                 {301, "combobox", ""},
                 {110, "DAYSELECT", ""},
                 {130, "button", "&Automatic Forward from Yesterday"},
                 {1, "button", "&Forward"},
                 {2, "button", "Cancel"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ControlOf(t, c.id)) << c.id;
        EXPECT_EQ(ControlOf(t, c.id)->className, c.className) << c.id;
        EXPECT_EQ(ControlOf(t, c.id)->text, c.text) << c.id;
    }
}

void SetUpWindowingOnce() {
    // A function-level static runs its initialiser once per process, so windowing is set up and
    // the class registered a single time however many tests run. The result is kept, and a failed
    // registration is reported again in each later test.
    static const bool done = [] {
        plat::InitWindowing();
        return qln::RegisterCompletionClass();
    }();
    ASSERT_TRUE(done);
}

// Runs dialog 44 with `press` done to it once it is up; what was seen of it
// and of the progress box is kept.
class CreateYearsDialogTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    void SetUp() override { SetUpWindowingOnce(); }

    int Run(qln::YearFileKind kind, std::function<void(plat::HWnd)> press) {
        // The captions and fields are read before `press` acts, so `year` and `count` hold the
        // dialog's defaults even when the action types something else.
        dialogs.On(44, [this, press](plat::HWnd dlg) {
            caption = plat::GetWindowText(dlg);
            year = plat::GetDlgItemText(dlg, 100);
            count = plat::GetDlgItemText(dlg, 101);
            press(dlg);
        });
        // Called once for each progress box, which gives one caption per year created.
        dialogs.On(
            1023, [this](plat::HWnd dlg) { progressCaptions.push_back(plat::GetWindowText(dlg)); });
        // The context only points at the fixture's days, so a created year acts on the same object
        // the test holds.
        context.days = &days;
        context.kind = kind;
        context.pauseMs = 0;
        context.created = [this](int code) { created.push_back(code); };
        return qln::CreateYearFiles(nullptr, context);
    }
    static void Post(plat::HWnd dlg, int id) {
        // Posting queues the command: it is handled after the driver's action has returned, and
        // several posts are handled in their order.
        plat::PostMessage(dlg, plat::Msg::Command, plat::MakeWParam(static_cast<unsigned>(id), 0));
    }

    plat::testing::DialogDriver dialogs;
    // Fixes today's date, from which the dialog takes its default year, 2026.
    plat::testing::FakeClock clock{qln::testing::DayValue(2026, 12, 22)};
    plat::testing::MessageBoxRecorder boxes;
    qln::CreateYearsContext context;
    std::string caption, year, count;
    std::vector<std::string> progressCaptions;
    std::vector<int> created;
};

TEST_F(CreateYearsDialogTest, OkCreatesTheYearsAndClosesTheDialog) {
    EXPECT_EQ(Run(qln::YearFileKind::Calendar,
                  [](plat::HWnd dlg) {
                      // Changes the count after the default was recorded, hence `count` is still
                      // "1" below while two years are made.
                      plat::SetDlgItemText(dlg, 101, "2");
                      Post(dlg, plat::IdOk);
                  }),
              1);
    EXPECT_EQ(caption, "Create Calendar");
    EXPECT_EQ(year, "2026");
    EXPECT_EQ(count, "1");
    EXPECT_EQ(progressCaptions,
              (std::vector<std::string>{"Creating Calendar", "Creating Calendar"}));
    // 366 records of 1500 bytes. The file has room for a leap year's days even though 2026 has
    // 365.
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("QLNCAL126.QLN")).size(), 549000u);
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("QLNCAL127.QLN")).size(), 549000u);
    // The callback gets year codes, the year less 1900, in the order of creation.
    EXPECT_EQ(created, (std::vector<int>{126, 127}));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CreateYearsDialogTest, TheCallsDialogIsCaptionedCreateCall) {
    EXPECT_EQ(Run(qln::YearFileKind::Calls, [](plat::HWnd dlg) { Post(dlg, plat::IdOk); }), 1);
    EXPECT_EQ(caption, "Create Call");
    EXPECT_EQ(progressCaptions, (std::vector<std::string>{"Creating Call"}));
    // 366000 bytes are 366 records of 1000.
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("CALL126.QLN")).size(), 366000u);
}

TEST_F(CreateYearsDialogTest, TheTasksDialogIsCaptionedCreateTask) {
    EXPECT_EQ(Run(qln::YearFileKind::Tasks, [](plat::HWnd dlg) { Post(dlg, plat::IdOk); }), 1);
    EXPECT_EQ(caption, "Create Task");
    EXPECT_EQ(year, "2026");
    EXPECT_EQ(progressCaptions, (std::vector<std::string>{"Creating Task"}));
    // 366 records of 1300 bytes.
    EXPECT_EQ(qln::testing::ReadBytes(dir.File("QLTASK126.QLN")).size(), 475800u);
    EXPECT_EQ(created, (std::vector<int>{126}));
}

TEST_F(CreateYearsDialogTest, AYearOutsideTheRangeIsToldAndTheDialogStays) {
    EXPECT_EQ(Run(qln::YearFileKind::Calendar,
                  [](plat::HWnd dlg) {
                      // The first year past the accepted range, which ends at 2105.
                      plat::SetDlgItemText(dlg, 100, "2106");
                      Post(dlg, plat::IdOk);
                      // Queued behind OK. It can only take effect if OK left the dialog open, and
                      // it is what lets `Run` return, with 0.
                      Post(dlg, plat::IdCancel);
                  }),
              0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 3102);
    EXPECT_TRUE(progressCaptions.empty());
    EXPECT_EQ(dir.FileCount(), 0u);
}

TEST_F(CreateYearsDialogTest, AYearThatIsNotANumberIsToldAndTheDialogStays) {
    for (auto kind : {qln::YearFileKind::Calendar, qln::YearFileKind::Calls}) {
        boxes.Clear();
        std::string yearAfter;
        EXPECT_EQ(Run(kind,
                      [&yearAfter](plat::HWnd dlg) {
                          plat::SetDlgItemText(dlg, 100, "abc");
                          // Sent, not posted: the command is fully handled before the next line
                          // reads the field. A posted OK would still be waiting, and the text
                          // would prove nothing.
                          plat::SendMessage(dlg, plat::Msg::Command,
                                            plat::MakeWParam(plat::IdOk, 0));
                          yearAfter = plat::GetDlgItemText(dlg, 100); // still up, the text kept
                          Post(dlg, plat::IdCancel);
                      }),
                  0);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 3102);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Year files can be created for the years 1971 to 2105 only.");
        EXPECT_EQ(yearAfter, "abc");
    }
    // The captions of both runs are gathered in one list, so this covers the calendar and the
    // calls.
    EXPECT_TRUE(progressCaptions.empty());
    EXPECT_EQ(dir.FileCount(), 0u);
}

// Typed on the display: Tab and Shift+Tab visit every tab stop once, so the
// number of years is reached from the starting year.
TEST_F(CreateYearsDialogTest, TabFromTheKeyboardReachesTheNumberOfYearsAndEveryStopOnce) {
    std::vector<int> forward, back;
    Run(qln::YearFileKind::Calendar, [&](plat::HWnd dlg) {
        // The focus before any key is recorded too: five entries for four presses, the last
        // showing the wrap back to the first field.
        forward.push_back(displaykeys::FocusId());
        for (int i = 0; i < 4; ++i) {
            displaykeys::Press(dlg, Qt::Key_Tab);
            forward.push_back(displaykeys::FocusId());
        }
        // Starts from field 100, where the forward round ended. Another tab stop in the dialog
        // means changing both loop counts and both lists.
        for (int i = 0; i < 4; ++i) {
            // Qt reports Shift+Tab as a key of its own, `Key_Backtab`, with the Shift modifier
            // set.
            displaykeys::Press(dlg, Qt::Key_Backtab, Qt::ShiftModifier);
            back.push_back(displaykeys::FocusId());
        }
        Post(dlg, plat::IdCancel);
    });
    EXPECT_EQ(forward, (std::vector<int>{100, 101, plat::IdOk, plat::IdCancel, 100}));
    EXPECT_EQ(back, (std::vector<int>{plat::IdCancel, plat::IdOk, 101, 100}));
}

TEST_F(CreateYearsDialogTest, CancelCreatesNothing) {
    EXPECT_EQ(Run(qln::YearFileKind::Calendar, [](plat::HWnd dlg) { Post(dlg, plat::IdCancel); }),
              0);
    // Checked on disk as well as through the callback, so a file made without being reported would
    // be noticed.
    EXPECT_EQ(dir.FileCount(), 0u);
    EXPECT_TRUE(created.empty());
}

} // namespace
