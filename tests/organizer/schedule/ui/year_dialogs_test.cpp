#include "organizer/shell/string_ids.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"
#include "platform/user/resource_formats.h"

#include <gtest/gtest.h>

namespace {

plat::DialogTemplate Template(const char* name) {
    auto text = plat::FindEmbeddedFile("organizer", name);
    EXPECT_TRUE(text) << name;
    auto parsed = plat::ParseDialogTemplate(text ? *text : std::string_view{});
    EXPECT_TRUE(parsed) << name << ": " << parsed.error;
    return parsed.value.value_or(plat::DialogTemplate{});
}

const plat::DialogTemplateControl* ControlOf(const plat::DialogTemplate& t, int id) {
    for (const auto& c : t.controls)
        if (c.id == id) return &c;
    return nullptr;
}

TEST(YearDialogs, CreateYearsTemplateHasTheYearAndCountFields) {
    auto t = Template("dialogs/44.dlg");
    EXPECT_EQ(t.caption, "Create Calendar");
    for (int id : {100, 101}) {
        ASSERT_TRUE(ControlOf(t, id)) << id;
        EXPECT_EQ(ControlOf(t, id)->className, "edit");
    }
    ASSERT_TRUE(ControlOf(t, 1));
    ASSERT_TRUE(ControlOf(t, 2));
}

TEST(YearDialogs, ProgressTemplateHasTheTextAndTheCompletionBar) {
    auto t = Template("dialogs/1023.dlg");
    EXPECT_EQ(t.caption, "Creating");
    ASSERT_TRUE(ControlOf(t, 120));
    ASSERT_TRUE(ControlOf(t, 130));
    EXPECT_EQ(ControlOf(t, 130)->className, plat::LoadString(qln::kIdsClassCompletion));
}

}  // namespace
