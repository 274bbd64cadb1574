// The search commands through the organizer's dispatcher: F10 opens the
// string search, its find-next box lives only in the cardfile view.
#include "organizer/base/commands.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/search_dialogs.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/menu.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::Msg;

class SearchDispatch : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        Start();
        for (const char* name : {"ALPHA", "BETA"})
            AddCard(name, std::string("Index:") + name + "\r\n");
        // Card 0 is put in front so that a search for "beta" has to move to card 1 to succeed.
        ASSERT_TRUE(qln::ShowFrontCard(0));
    }
    void PressF10() {
        // KeyF1 + 9 is F10, looked up without modifiers. Checking the binding first makes a lost
        // accelerator fail here, not later as a search box that did not open.
        auto command = plat::FindAccelerator(qln::MainUi().display.accel, plat::KeyF1 + 9, 0);
        ASSERT_EQ(command, std::optional<unsigned>(qln::CmdStringSearch));
        Press(10);
    }
};

TEST_F(SearchDispatch, TheFindNextBoxGoesWhenTheViewLeavesTheCardfile) {
    plat::testing::DialogDriver driver;
    // Both handlers are registered before F10 is pressed, since the boxes open during that key
    // press.
    driver.On(qln::kStringSearchTemplate, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "beta");
        plat::testing::PressButton(dlg, 112);
        plat::testing::PressButton(dlg, 1);
    });
    // Doing nothing leaves the find-next box open, so it is still there when the view changes.
    driver.On(qln::kFindNextStringTemplate, [](HWnd) {});
    PressF10();
    EXPECT_EQ(qln::Cardfile().store.frontCard, 1);
    EXPECT_EQ(plat::GetWindowText(qln::Stack().cardEdit), "Index:BETA\r\n");
    HWnd box = qln::FindNextBox();
    ASSERT_NE(box, nullptr);

    qln::DispatchCommand(qln::CmdViewCalendar);
    EXPECT_EQ(qln::Shell().CurrentView, qln::ViewCalendar);
    EXPECT_EQ(qln::FindNextBox(), nullptr);
    // The handle saved earlier is tested as well: a null FindNextBox() alone would not show that
    // the window itself was destroyed.
    EXPECT_FALSE(plat::IsWindow(box));

    PressF10();
    // The count covers the whole test, so 1 means the first F10 opened the box and this second one
    // did not.
    EXPECT_EQ(
        std::count(driver.Opened().begin(), driver.Opened().end(), qln::kStringSearchTemplate), 1)
        << "no string search outside the cardfile view";
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
