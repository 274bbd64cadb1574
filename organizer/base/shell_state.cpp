/*
 * Holds the shell's one shared state and composes the main window's caption from the view number
 * and the open paths.
 */
#include "organizer/base/shell_state.h"

#include "organizer/base/string_ids.h"
#include "platform/kernel/string_table.h"

namespace qln {

ShellState& Shell() {
    // Built on the first call; later calls return the same object, so changes through the
    // reference are seen by all callers.
    static ShellState state;
    return state;
}

std::string CaptionOf(int view, std::string_view cardfilePath, std::string_view reportPath) {
    std::string caption = plat::LoadString(kIdsProductCaption, 13) + " - ";
    auto orUntitled = [](std::string_view path) {
        return path.empty() ? plat::LoadString(kIdsUntitled) : std::string(path);
    };
    switch (view) {
    case ViewCardfile:
    case ViewIndexList:
        return caption + orUntitled(cardfilePath);
    case ViewCalendar:
        return caption + plat::LoadString(kIdsCaptionCalendar);
    case ViewTask:
        return caption + plat::LoadString(kIdsCaptionTask);
    case ViewReport:
        return caption + orUntitled(reportPath);
    // Takes the glance views 321, 322, 357 and 358, and also ViewNone.
    default:
        return caption + plat::LoadString(kIdsCaptionGlance);
    }
}

} // namespace qln
