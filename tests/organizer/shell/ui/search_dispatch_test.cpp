// The search commands through the organizer's dispatcher: F10 opens the
// string search, its find-next box lives only in the cardfile view.
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/search_dialogs.h"
#include "organizer/shell/commands.h"
#include "organizer/shell/data_directory.h"
#include "organizer/shell/settings.h"
#include "organizer/shell/shell_state.h"
#include "organizer/shell/ui/main_window.h"
#include "organizer/shell/ui/organizer_app.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::Msg;

class SearchDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        qln::WriteSetting("DATA", "C:\\");
        ASSERT_EQ(qln::StartOrganizer("", plat::SwShowNormal), qln::StartOutcome::Running);
        qln::CardStore& store = qln::Cardfile().store;
        for (const char* name : {"ALPHA", "BETA"}) {
            store.current = qln::CardHeader{};
            store.current.SetIndexText(name);
            int slot = qln::AddCardSlot(store);
            ASSERT_GE(slot, 0);
            ASSERT_TRUE(qln::AppendBody(store, store.current, std::string("Index:") + name + "\r\n", ""));
            store.headers[static_cast<std::size_t>(slot)] = store.current;
        }
        ASSERT_TRUE(qln::ShowFrontCard(0));
    }
    void TearDown() override {
        qln::TearDownOrganizer();
        qln::SetDataDirectory("");
    }
    HWnd Main() { return qln::Shell().MainWindow; }
    void PressF10() {
        auto command = plat::FindAccelerator(qln::MainUi().display.accel, plat::KeyF1 + 9, 0);
        ASSERT_EQ(command, std::optional<unsigned>(qln::CmdStringSearch));
        plat::SendMessage(Main(), Msg::Command, plat::MakeWParam(*command, plat::FromAccelerator));
    }

    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(SearchDispatch, TheFindNextBoxGoesWhenTheViewLeavesTheCardfile) {
    plat::testing::DialogDriver driver;
    driver.On(qln::kStringSearchTemplate, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "beta");
        plat::testing::PressButton(dlg, 112);
        plat::testing::PressButton(dlg, 1);
    });
    driver.On(qln::kFindNextStringTemplate, [](HWnd) {});
    PressF10();
    EXPECT_EQ(qln::Cardfile().store.frontCard, 1);
    EXPECT_EQ(plat::GetWindowText(qln::Stack().cardEdit), "Index:BETA\r\n");
    HWnd box = qln::FindNextBox();
    ASSERT_NE(box, nullptr);

    qln::DispatchCommand(qln::CmdViewCalendar);
    EXPECT_EQ(qln::Shell().CurrentView, qln::ViewCalendar);
    EXPECT_EQ(qln::FindNextBox(), nullptr);
    EXPECT_FALSE(plat::IsWindow(box));

    PressF10();
    EXPECT_EQ(std::count(driver.Opened().begin(), driver.Opened().end(), qln::kStringSearchTemplate), 1)
        << "no string search outside the cardfile view";
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
