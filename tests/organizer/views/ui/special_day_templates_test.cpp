/*
 * Checks the templates of the special day and conference dialogs as data, without opening them:
 * caption, control ids and the DAYSELECT grids. The dialogs' code finds its controls by these ids,
 * so a changed id should show up here first.
 */
#include "platform/user/resource_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Gathers the ids into a set, so the order of the controls does not matter and a repeated id
// counts once.
std::set<int> IdsOf(const plat::DialogTemplate& dialog) {
    std::set<int> ids;
    for (const auto& control : dialog.controls)
        ids.insert(control.id);
    return ids;
}

TEST(SpecialDayTemplates, SpecialDayEntryBoxHasItsControls) {
    auto dialog = plat::FindDialogTemplate(1010);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, "Special Day Entry Box");
    std::set<int> want = {102, 104, 105, 106, 110, 300, 901, 131, 132, 133, 134,
                          140, 141, 142, 143, 144, 145, 146, 46,  38,  47,  2};
    EXPECT_EQ(IdsOf(*dialog), want);
    auto grid = std::find_if(dialog->controls.begin(), dialog->controls.end(),
                             [](auto& c) { return c.id == 901; });
    EXPECT_EQ(grid->className, "DAYSELECT");
}

TEST(SpecialDayTemplates, ConferenceDialogHasTwoGrids) {
    auto dialog = plat::FindDialogTemplate(1011);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, "Conferences, Business Trips, Vacations...");
    std::set<int> want = {102, 103, 104, 110, 300, 301, 901, 120, 121, 122, 46, 47, 38, 2};
    EXPECT_EQ(IdsOf(*dialog), want);
    int grids = 0;
    for (const auto& control : dialog->controls)
        grids += control.className == "DAYSELECT";
    EXPECT_EQ(grids, 2);
}

} // namespace
