/*
 * Runs the forward dialog, template 1025, for calls and for tasks against year files and settings.
 * Steps registered with the dialog driver beforehand run inside RunForwardDialog, choose a month,
 * press buttons and close the dialog; the checks on files, settings, hooks and message boxes
 * follow once it has returned. Its result tells the outcomes apart: 1 when the calls were moved, 0
 * when the task file is missing, -1 after Cancel.
 */
#include "organizer/views/ui/forward_dialog.h"

#include "common/year_files.h"
#include "organizer/base/settings.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/entry_list.h"
#include "organizer/views/ui/day_select_window.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/organizer/schedule/schedule_test_support.h"
#include "tests/support/entry_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::HWnd;
using plat::Msg;
using qln::testing::DayValue;

// Joins the schedule fixture, which supplies `days`, with a fixed clock and recorders for dialogs
// and message boxes.
class ForwardDialogTest : public ::testing::Test, public qln::testing::ScheduleFixture {
protected:
    void SetUp() override {
        plat::InitWindowing();
        ASSERT_TRUE(qln::RegisterDaySelectClass());
    }
    // A call file for 2026 with one unfinished call on `day`.
    void PutCall(plat::TimeValue day, const std::string& text) {
        // The year file has to be written before it can be opened and given a record. 126 is 2026
        // counted from 1900.
        ASSERT_TRUE(qln::WriteCallYearFile(qln::CallFileOf(days, 126)));
        auto file = qln::YearFile::Open(qln::CallFileOf(days, 126), qln::kCallDaySize);
        ASSERT_TRUE(file);
        qln::CallDay d = qln::EmptyCallRecord();
        d.callheader[0] = qln::CallFlag::Use;
        // The first 0x7F ends the call's text in entry 0; the other 29 stand for empty entries
        // after it.
        qln::testing::SetText(d.text, text + std::string(30, '\x7f'));
        ASSERT_TRUE(qln::WriteCallRecord(*file, qln::DayKeyOf(day).index, d));
    }
    std::string CallText(plat::TimeValue day) {
        auto file = qln::YearFile::Open(qln::CallFileOf(days, 126), qln::kCallDaySize, false);
        qln::CallDay d;
        EXPECT_TRUE(file && qln::ReadCallRecord(*file, qln::DayKeyOf(day).index, d));
        return qln::EntryText(d.text, 0);
    }

    // The year list is built around this date: ten years either side of 2026 give 2016 to 2036, 21
    // items.
    plat::testing::FakeClock clock{DayValue(2026, 1, 10)};
    plat::testing::DialogDriver dialogs;
    plat::testing::MessageBoxRecorder boxes;
    std::vector<std::string> hooksRun;
    // Both hooks append to one list, so the tests can check their order as well as whether they
    // ran.
    qln::ForwardHooks hooks{[this] { hooksRun.push_back("save"); },
                            [this] { hooksRun.push_back("reload"); }};
};

// In Windows, setting a combo box's selection by message sends no notification, so CbnSelChange is
// sent by hand to let the dialog react to the choice.
void Choose(HWnd dlg, int id, int index) {
    plat::SendDlgItemMessage(dlg, id, Msg::ComboSetCurSel, static_cast<plat::WParam>(index));
    plat::SendMessage(dlg, Msg::Command,
                      plat::MakeWParam(static_cast<unsigned>(id), plat::CbnSelChange),
                      plat::ToLParam(plat::GetDlgItem(dlg, id)));
}

int Selected(HWnd dlg, int id) {
    return static_cast<int>(plat::SendDlgItemMessage(dlg, id, Msg::ComboGetCurSel));
}

// The message's last parameter carries a pointer to a std::string here, where Windows itself takes
// a character buffer.
std::string Item(HWnd dlg, int id, int index) {
    std::string text;
    plat::SendDlgItemMessage(dlg, id, Msg::ComboGetLBText, static_cast<plat::WParam>(index),
                             reinterpret_cast<plat::LParam>(&text));
    return text;
}

// Opened on 31 January: February keeps the day at the 28th, and the rows
// land there; the check box goes to AUTOCALLFORWARD.
TEST_F(ForwardDialogTest, MonthChangeCutsTheDayAndTheCallsLandOnIt) {
    const auto source = DayValue(2026, 1, 31);
    PutCall(source, "ring back");
    days.currentDay = source;
    std::string caption;
    int years = 0;
    // The locals captured by reference are filled while the dialog is open and compared after it
    // closes.
    dialogs.On(1025, [&](HWnd dlg) {
        caption = plat::GetWindowText(dlg);
        EXPECT_EQ(Selected(dlg, 300), 0);
        years = static_cast<int>(plat::SendDlgItemMessage(dlg, 301, Msg::ComboGetCount));
        EXPECT_EQ(Item(dlg, 301, 0), "2016");
        EXPECT_EQ(Item(dlg, 301, Selected(dlg, 301)), "2026");
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 130), plat::Unchecked);
        Choose(dlg, 300, 1);
        plat::testing::PressButton(dlg, 130);
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 130), plat::Checked);
        plat::testing::PressButton(dlg, 1);
    });
    EXPECT_EQ(qln::RunForwardDialog(nullptr, days, qln::ForwardKind::Calls, hooks), 1);
    EXPECT_EQ(caption, "Forward Daily Call");
    EXPECT_EQ(years, 21); // 2016-2036
    EXPECT_EQ(CallText(DayValue(2026, 2, 28)), "ring back");
    // Entry 0 of the source day is empty afterwards: the call is moved, not copied.
    EXPECT_EQ(CallText(source), "");
    EXPECT_EQ(hooksRun, (std::vector<std::string>{"save", "reload"}));
    EXPECT_EQ(qln::ReadSetting(808, 8), "1");
    EXPECT_TRUE(boxes.Shown().empty());
}

// A task day long ago widens the years to take it in; Cancel moves and
// stores nothing; "&Forward" without a task file says so (839).
TEST_F(ForwardDialogTest, TaskDialogCancelAndMissingTaskFile) {
    // Starting from "1" shows that the check box is read from the setting. The steps then clear
    // the box and cancel, so a "1" afterwards proves that Cancel stored nothing.
    ASSERT_TRUE(qln::WriteSetting(qln::keys::AutoTaskForward, "1"));
    days.taskDay = DayValue(2003, 5, 31);
    std::string caption, firstYear;
    bool checked = false;
    dialogs.On(1025, [&](HWnd dlg) {
        caption = plat::GetWindowText(dlg);
        firstYear = Item(dlg, 301, 0);
        checked = plat::IsDlgButtonChecked(dlg, 130) == plat::Checked;
        plat::testing::PressButton(dlg, 130);
        plat::testing::PressButton(dlg, 2);
    });
    EXPECT_EQ(qln::RunForwardDialog(nullptr, days, qln::ForwardKind::Tasks, hooks), -1);
    EXPECT_EQ(caption, "Forward Daily Task");
    // The list still centres on the clock's year and is only stretched back to 2003. Centred on
    // the task day it would begin at 1993.
    EXPECT_EQ(firstYear, "2003");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(hooksRun.empty());
    EXPECT_EQ(qln::ReadSetting(807, 8), "1");

    // The box opens checked again because Cancel left the setting at "1", so this one press clears
    // it. Button 1 then stores "0" even though the forward itself fails.
    dialogs.On(1025, [&](HWnd dlg) {
        Choose(dlg, 300, 5); // 30 June: onto the same day nothing would happen
        plat::testing::PressButton(dlg, 130);
        plat::testing::PressButton(dlg, 1);
    });
    EXPECT_EQ(qln::RunForwardDialog(nullptr, days, qln::ForwardKind::Tasks, hooks), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsCreateTaskFileFirst);
    // The list was empty after Cancel, so both entries come from this run: save and reload are
    // called even when there is no task file.
    EXPECT_EQ(hooksRun, (std::vector<std::string>{"save", "reload"}));
    EXPECT_EQ(qln::ReadSetting(807, 8), "0");
}

} // namespace
