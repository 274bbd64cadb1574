/*
 * Looks up three dialog templates by id and checks that each has the expected caption and, for
 * every listed id, a control of the expected window class.
 */
#include "platform/user/resource_formats.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool HasControl(const plat::DialogTemplate& dialog, int id, std::string_view className) {
    // Id and class have to match on the same control; a right id on the wrong class counts as
    // missing.
    return std::any_of(dialog.controls.begin(), dialog.controls.end(),
                       [&](const auto& c) { return c.id == id && c.className == className; });
}

TEST(CardfileDialogs, TemplatesCarryTheControlsTheirProceduresAddress) {
    // The lists are a lower bound: a template may hold more controls than named here and still
    // pass.
    struct Case {
        int templateId;
        const char* caption;
        std::vector<std::pair<int, const char*>> controls;
    } cases[] = {
        {1,
         "Open",
         {{11, "edit"},
          {12, "listbox"},
          {110, "listbox"},
          {10, "static"},
          {1, "button"},
          {2, "button"},
          {140, "button"}}},
        {2, "Save Cardfile As", {{10, "static"}, {11, "edit"}, {1, "button"}, {2, "button"}}},
        {8, "About Quillon", {{11, "static"}, {2, "button"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        auto dialog = plat::FindDialogTemplate(c.templateId);
        ASSERT_TRUE(dialog.has_value());
        EXPECT_EQ(dialog->caption, c.caption);
        for (const auto& [id, className] : c.controls)
            EXPECT_TRUE(HasControl(*dialog, id, className)) << id;
    }
}

} // namespace
