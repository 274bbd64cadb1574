/*
 * Looks up dialog templates 59 and 8 and checks their parsed contents: caption, explanatory text
 * and control ids for the first, the closing control for the second.
 */
#include "platform/user/resource_formats.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellDialogs, DataDirectoryTemplateHasItsControls) {
    auto dialog = plat::FindDialogTemplate(59);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, "Data Directory");
    std::vector<int> ids;
    bool explained = false;
    for (const auto& c : dialog->controls) {
        ids.push_back(c.id);
        explained |=
            c.text == "Your have changed your WIN.INI file, please specify quillon data directory.";
    }
    EXPECT_TRUE(explained);
    // Comparing whole vectors fixes order and count too, so an added, dropped or moved control
    // fails here.
    EXPECT_EQ(ids, (std::vector<int>{-1, 11, 1, 2}));
}

TEST(ShellDialogs, AboutTemplateParses) {
    auto dialog = plat::FindDialogTemplate(8);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->controls.back().id, 2) << "the About box's OK button is id 2";
}

} // namespace
