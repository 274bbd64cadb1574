#pragma once
// Menu preparation: which items of the view's menu are enabled and which
// carry a changed label, from the state the program is in. The main window
// applies the result when a menu is about to open.

#include "organizer/base/menu_context.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

struct MenuItemState {
    unsigned command;
    bool enabled;
    std::optional<std::string> label; // a new text for the item
};

// A submenu, named by a command it holds.
struct SubmenuState {
    unsigned holding;
    bool enabled;
};

struct MenuPreparation {
    std::vector<MenuItemState> items;
    std::vector<SubmenuState> submenus;

    const MenuItemState* Find(unsigned command) const;
};

// `labelOf` gives an item's current text, for the labels built from it.
MenuPreparation PrepareMenu(const MenuContext& context,
                            const std::function<std::string(unsigned command)>& labelOf = {});

// The calendar view's item labels: the text after the first blank (a blank
// added when there is none) becomes the selected slot's kind in lower case.
std::string LabelForKind(std::string_view text, SlotKind kind);

} // namespace qln
