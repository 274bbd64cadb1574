// The organizer's main window hands the card stack its views, keys and
// commands: F12 through the accelerator table, the menu's tag label, the
// index list entered and left through the view commands.
#include "organizer/base/commands.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "platform/user/menu.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace qln;
using plat::HWnd;
using plat::Msg;

class OrganizerStack : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        Start();
        for (const char* name : {"BAKER", "ADAMS", "YOUNG"})
            AddCard(name, "Index:" + std::string(name) + "\r\nName: x\r\n");
        EnterCardfileView();
    }
    std::string EditText() { return plat::GetWindowText(MainUi().cardEdit); }
};

TEST_F(OrganizerStack, F12TagsTheFrontCardAndTheMenuOffersToUntagIt) {
    ASSERT_EQ(EditText(), "Index:ADAMS\r\nName: x\r\n");
    auto f12 = plat::FindAccelerator(MainUi().display.accel, plat::KeyF1 + 11, 0);
    ASSERT_EQ(f12, std::optional<unsigned>(CmdTagOne));
    Dispatch(CmdViewIndexList);
    Dispatch(CmdViewCardfile);
    plat::SendMessage(Main(), Msg::KeyDown, plat::KeyEnd); // no Ctrl: the stack stays
    EXPECT_EQ(Cardfile().store.frontCard, 0);
    Dispatch(*f12, plat::FromAccelerator);
    EXPECT_EQ(Cardfile().store.headers[0].IndexText(), "**ADAMS");
    EXPECT_EQ(EditText(), "Index:**ADAMS\r\nName: x\r\n");
    plat::SendMessage(Main(), Msg::InitMenu, reinterpret_cast<plat::WParam>(plat::GetMenu(Main())));
    EXPECT_EQ(plat::GetMenuString(plat::GetMenu(Main()), CmdTagOne, plat::MfByCommand),
              "&Untag one    F12");
    EXPECT_EQ(plat::GetMenuState(plat::GetMenu(Main()), CmdSave, plat::MfByCommand) &
                  plat::MfGrayed,
              plat::MfGrayed)
        << "untitled: nothing to save under a name";
}

TEST_F(OrganizerStack, TheIndexListMovesTheFrontCardThatTheCardfileViewShows) {
    Dispatch(CmdViewIndexList);
    ASSERT_EQ(Shell().CurrentView, ViewIndexList);
    EXPECT_FALSE(plat::IsWindowVisible(MainUi().cardEdit));
    plat::SendMessage(Main(), Msg::KeyDown, plat::KeyEnd);
    EXPECT_EQ(Cardfile().store.frontCard, 2);
    plat::SendMessage(Main(), Msg::KeyDown, plat::KeyUp);
    EXPECT_EQ(Cardfile().store.frontCard, 1);
    plat::SendMessage(Main(), Msg::Char, 'y'); // a letter jumps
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

} // namespace
