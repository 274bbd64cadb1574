/*
 * Checks the edit and list box helpers against real controls that are driven by window messages.
 */
#include "organizer/base/ui/edit_helpers.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace {

TEST(EditHelpers, SelectionAndListLength) {
    plat::InitWindowing();
    plat::HWnd edit = plat::CreateWindow("edit", "see letter.wpd today", plat::WsVisible, 0, 0, 200,
                                         20, nullptr, 0);
    ASSERT_NE(edit, nullptr);
    // Selects offsets 4 up to, but not including, 14: the ten characters of letter.wpd. The limit
    // of 6 then cuts them to "letter".
    plat::SendMessage(edit, plat::Msg::EditSetSel, 4, 14);
    EXPECT_EQ(qln::SelectedText(edit, 100), "letter.wpd");
    EXPECT_EQ(qln::SelectedText(edit, 6), "letter");
    plat::SendMessage(edit, plat::Msg::EditSetSel, 3, 3);
    EXPECT_FALSE(qln::SelectedText(edit, 100));
    plat::DestroyWindow(edit);

    plat::HWnd list =
        plat::CreateWindow("listbox", "", plat::WsVisible, 0, 0, 100, 100, nullptr, 0);
    ASSERT_NE(list, nullptr);
    for (const char* item : {"one", "three", ""})
        plat::SendMessage(list, plat::Msg::ListAddString, 0, reinterpret_cast<plat::LParam>(item));
    // 3 + 5 + 0: the item texts alone, with no separators or terminators counted.
    EXPECT_EQ(qln::ListBoxTextLength(list), 8u);
    plat::DestroyWindow(list);
}

} // namespace
