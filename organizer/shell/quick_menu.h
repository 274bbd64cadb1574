#pragma once
// The Quick Menu entry in WIN.INI: the loader program "qlnqm.exe" named in
// "windows" "run" or "load". Command 377 removes it when it is there (and
// tells a running Quick Menu to end) or adds it to "load" and starts it.

#include "platform/kernel/handles.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qln {

inline constexpr int kCmdQuickMenuEnd = 61435; // 0xEFFB: tells the Quick Menu program to end

struct QuickMenuEntry {
    std::string key;    // "run" or "load"
    std::string value;  // the key's whole value
    std::size_t at = 0; // where the program name starts in it
};

// Looks for the program name, ignoring case, in "run" and then in "load".
std::optional<QuickMenuEntry> FindQuickMenuEntry();

// Removes the blank- or comma-separated word around `at`: with the separator
// that follows it, or, for the last word, from the separator before it.
std::string RemoveWordAt(std::string_view value, std::size_t at);

// The label of menu item 377 (string 901 or 902).
std::string QuickMenuLabel();

// What the command needs beyond the profile.
struct QuickMenuServices {
    std::function<plat::HWnd(std::string_view className)> findWindow;
    std::function<void(plat::HWnd window, int command)> postCommand;
    std::function<bool(std::string_view dosPath)> startHidden;
    std::function<void()> refreshMenu;
};

// Command 377.
void ToggleQuickMenu(const QuickMenuServices& services);

} // namespace qln
