// The organizer's main window hands the card stack its views, keys and
// commands: F12 through the accelerator table, the menu's tag label, the
// index list entered and left through the view commands.
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/shell/commands.h"
#include "organizer/shell/data_directory.h"
#include "organizer/shell/settings.h"
#include "organizer/shell/shell_state.h"
#include "organizer/shell/ui/main_window.h"
#include "organizer/shell/ui/organizer_app.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"
#include "platform/user/message_loop.h"

#include <gtest/gtest.h>

namespace {

using namespace qln;
using plat::HWnd;
using plat::Msg;

class OrganizerStack : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCardfileState();
        WriteSetting("DATA", "C:\\");
        ASSERT_EQ(StartOrganizer("", plat::SwShowNormal), StartOutcome::Running);
        // The stack over the organizer's own windows, as start-up attaches it.
        AttachCardStack(Main(), MainUi().cardEdit, Cardfile().store, MainUi().metrics, MainUi().card);
        for (const char* name : {"BAKER", "ADAMS", "YOUNG"}) {
            CardStore& store = Cardfile().store;
            store.current = CardHeader{};
            store.current.SetIndexText(name);
            const int slot = AddCardSlot(store);
            ASSERT_GE(slot, 0);
            ASSERT_TRUE(AppendBody(store, store.current, "Index:" + std::string(name) + "\r\nName: x\r\n", ""));
            store.headers[static_cast<std::size_t>(slot)] = store.current;
        }
        EnterCardfileView();
    }
    void TearDown() override {
        TearDownOrganizer();
        ResetCardfileState();  // the scratch file goes while its prefix is there
        SetDataDirectory("");
    }
    HWnd Main() { return Shell().MainWindow; }
    std::string EditText() { return plat::GetWindowText(MainUi().cardEdit); }
    void Dispatch(unsigned command, unsigned from = 0) {
        plat::SendMessage(Main(), Msg::Command, plat::MakeWParam(command, from));
    }

    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(OrganizerStack, F12TagsTheFrontCardAndTheMenuOffersToUntagIt) {
    ASSERT_EQ(EditText(), "Index:ADAMS\r\nName: x\r\n");
    auto f12 = plat::FindAccelerator(MainUi().display.accel, plat::KeyF1 + 11, 0);
    ASSERT_EQ(f12, std::optional<unsigned>(CmdTagOne));
    Dispatch(CmdViewIndexList);
    Dispatch(CmdViewCardfile);
    plat::SendMessage(Main(), Msg::KeyDown, plat::KeyEnd);  // no Ctrl: the stack stays
    EXPECT_EQ(Cardfile().store.frontCard, 0);
    Dispatch(*f12, plat::FromAccelerator);
    EXPECT_EQ(Cardfile().store.headers[0].IndexText(), "**ADAMS");
    EXPECT_EQ(EditText(), "Index:**ADAMS\r\nName: x\r\n");
    plat::SendMessage(Main(), Msg::InitMenu, reinterpret_cast<plat::WParam>(plat::GetMenu(Main())));
    EXPECT_EQ(plat::GetMenuString(plat::GetMenu(Main()), CmdTagOne, plat::MfByCommand),
              "&Untag one    F12");
    EXPECT_EQ(plat::GetMenuState(plat::GetMenu(Main()), CmdSave, plat::MfByCommand) & plat::MfGrayed,
              plat::MfGrayed) << "untitled: nothing to save under a name";
}

TEST_F(OrganizerStack, TheIndexListMovesTheFrontCardThatTheCardfileViewShows) {
    Dispatch(CmdViewIndexList);
    ASSERT_EQ(Shell().CurrentView, ViewIndexList);
    EXPECT_FALSE(plat::IsWindowVisible(MainUi().cardEdit));
    plat::SendMessage(Main(), Msg::KeyDown, plat::KeyEnd);
    EXPECT_EQ(Cardfile().store.frontCard, 2);
    plat::SendMessage(Main(), Msg::KeyDown, plat::KeyUp);
    EXPECT_EQ(Cardfile().store.frontCard, 1);
    plat::SendMessage(Main(), Msg::Char, 'y');  // a letter jumps
    EXPECT_EQ(Cardfile().store.frontCard, 2);
    Dispatch(CmdViewCardfile);
    ASSERT_EQ(Shell().CurrentView, ViewCardfile);
    EXPECT_EQ(EditText(), "Index:YOUNG\r\nName: x\r\n");
    EXPECT_EQ(plat::GetScrollPos(Main(), plat::SbHorz), 2);
    // Duplicate and tag beep outside the cardfile view; in it they work.
    Dispatch(CmdViewIndexList);
    boxes.Clear();
    Dispatch(CmdTagOne);
    EXPECT_EQ(boxes.Beeps(), 1);
    EXPECT_EQ(Cardfile().store.headers[2].IndexText(), "YOUNG");
}

}  // namespace
