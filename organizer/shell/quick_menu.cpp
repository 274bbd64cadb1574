/*
 * Finds, removes or adds the Quick Menu program in the "run" and "load" lines of WIN.INI. The
 * profile text alone decides whether the program counts as installed, for the label as well as for
 * the toggle. FindQuickMenuEntry supplies the line and the position that RemoveWordAt then cuts
 * at.
 */
#include "organizer/shell/quick_menu.h"

#include "organizer/base/data_directory.h"
#include "organizer/base/profile_access.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

constexpr std::size_t kValueSize = 256; // room for 255 characters
constexpr std::string_view kRun = "run";
constexpr std::string_view kLoad = "load";

std::string WindowsSection() {
    return plat::LoadString(kIdsWinIniWindows);
}
std::string ProgramName() {
    return plat::LoadString(kIdsQuickMenuProgram);
}

bool IsSeparator(char c) {
    return c == ' ' || c == ',';
}

} // namespace

std::optional<QuickMenuEntry> FindQuickMenuEntry() {
    const std::string program = ProgramName();
    // The first match wins, so a program named in both lines is removed from "run" first and from
    // "load" by the next toggle.
    for (std::string_view key : {kRun, kLoad}) {
        std::string value = profile::ReadWinIni(WindowsSection(), key, "", kValueSize);
        if (auto at = FindTextNoCase(value, program))
            return QuickMenuEntry{std::string(key), std::move(value), *at};
    }
    return std::nullopt;
}

std::string RemoveWordAt(std::string_view value, std::size_t at) {
    if (at > value.size()) at = value.size();
    // The match can lie inside a full path, so the search goes back to the start of the word. In
    // "C:\A\X.EXE,B.EXE" with at = 5, start is 0 and end is 10, and "B.EXE" remains.
    std::size_t start = at;
    while (start > 0 && !IsSeparator(value[start - 1]))
        --start;
    std::size_t end = at;
    while (end < value.size() && !IsSeparator(value[end]))
        ++end;
    std::string out(value);
    if (end < value.size()) {
        out.erase(start, end - start + 1); // the word and the separator after it
    } else if (start > 0) {
        out.resize(start - 1); // the last word: cut at the separator before it
    } else {
        out.clear(); // the only word
    }
    return out;
}

std::string QuickMenuLabel() {
    return plat::LoadString(FindQuickMenuEntry() ? kIdsRemoveQuickMenu : kIdsInstallQuickMenu);
}

// An empty function in services is skipped, so the profile is changed even when no window can be
// found or program started.
void ToggleQuickMenu(const QuickMenuServices& services) {
    if (auto entry = FindQuickMenuEntry()) {
        std::string shortened = RemoveWordAt(entry->value, entry->at);
        if (services.findWindow && services.postCommand) {
            if (plat::HWnd window = services.findWindow(plat::LoadString(kIdsQuickMenuClass)))
                services.postCommand(window, kCmdQuickMenuEnd);
        }
        profile::WriteWinIni(WindowsSection(), entry->key, shortened);
    } else {
        std::string load = profile::ReadWinIni(WindowsSection(), kLoad, "", kValueSize);
        // Programs already in the line stay, and the new path follows them after a blank.
        if (!load.empty()) load += ' ';
        load += DataDirectory() + ProgramName();
        profile::WriteWinIni(WindowsSection(), kLoad, load);
        if (services.startHidden) services.startHidden(DataDirectory() + ProgramName());
    }
    if (services.refreshMenu) services.refreshMenu();
}

} // namespace qln
