/*
 * Looks up dialog template 1003 and checks its set of control ids and one button's text, without
 * opening a window.
 */
#include "platform/user/resource_formats.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CallEntryTemplate, HasTheStatusButtonsUrgentNoteOkAndCancel) {
    auto dialog = plat::FindDialogTemplate(1003);
    ASSERT_TRUE(dialog);
    std::set<int> ids;
    for (const auto& control : dialog->controls)
        ids.insert(control.id);
    // Comparing sets makes a missing or an extra id fail, whatever the order of the controls.
    EXPECT_EQ(ids, (std::set<int>{100, 101, 102, 103, 104, 109, 11, 38, 2}));
    for (const auto& control : dialog->controls)
        if (control.id == 102) {
            EXPECT_EQ(control.text, "&Return Your Call (RYC)");
        }
}

} // namespace
