#pragma once
// The organizer's dialog templates as the program embeds them, for tests that
// check a template's controls.

#include "platform/kernel/resource_registry.h"
#include "platform/user/resource_formats.h"

#include <gtest/gtest.h>

#include <string_view>

namespace qln::testing {

// The parsed template of "dialogs/<n>.dlg"; an empty one (and a test failure) when missing.
inline plat::DialogTemplate EmbeddedDialog(const char* name) {
    auto text = plat::FindEmbeddedFile("organizer", name);
    EXPECT_TRUE(text) << name;
    auto parsed = plat::ParseDialogTemplate(text ? *text : std::string_view{});
    EXPECT_TRUE(parsed) << name << ": " << parsed.error;
    return parsed.value.value_or(plat::DialogTemplate{});
}

// The control with an id, or nullptr.
inline const plat::DialogTemplateControl* ControlOf(const plat::DialogTemplate& t, int id) {
    for (const auto& c : t.controls)
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace qln::testing
