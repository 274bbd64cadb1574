#pragma once
// Menus: bars and popups loaded from menu resources or built item by item,
// items addressed by command id or by position, the system menu and popup
// menus tracked at the mouse. Choosing an item posts Msg::Command with its id
// to the window (Msg::SysCommand for the system menu).

#include "platform/user/window.h"

#include <string>
#include <string_view>

namespace plat {

// Item flags of the menu calls.
enum MenuFlag : unsigned {
    MfByCommand = 0x0000,
    MfByPosition = 0x0400,
    MfEnabled = 0x0000,
    MfGrayed = 0x0001,
    MfDisabled = 0x0002,
    MfUnchecked = 0x0000,
    MfChecked = 0x0008,
    MfString = 0x0000,
    MfPopup = 0x0010,
    MfSeparator = 0x0800,
};

inline constexpr unsigned kMenuItemMissing = 0xFFFFFFFFu;

// Menu resource `id` of the current resource set as a menu bar; nullptr when
// it is missing or does not parse.
HMenu LoadMenu(int id);
HMenu LoadMenu(const MenuTemplate& menu);
HMenu CreateMenu();      // an empty bar
HMenu CreatePopupMenu(); // an empty popup
bool DestroyMenu(HMenu menu);
bool IsMenu(HMenu menu);

// Appends an item (MfString with `command`), a separator (MfSeparator) or a
// popup (MfPopup with `popup`, which the menu then owns).
bool AppendMenu(HMenu menu, unsigned flags, unsigned command, std::string_view text,
                HMenu popup = nullptr);
// Changes an item's text, command and state in place.
bool ModifyMenu(HMenu menu, unsigned item, unsigned flags, unsigned command, std::string_view text);
bool DeleteMenu(HMenu menu, unsigned item, unsigned flags);

// Enables, grays or disables an item; returns its previous state (MfGrayed,
// MfDisabled bits) or kMenuItemMissing.
unsigned EnableMenuItem(HMenu menu, unsigned item, unsigned flags);
// MfGrayed, MfDisabled, MfChecked, MfSeparator, MfPopup bits, or kMenuItemMissing.
unsigned GetMenuState(HMenu menu, unsigned item, unsigned flags);
std::string GetMenuString(HMenu menu, unsigned item, unsigned flags);
int GetMenuItemCount(HMenu menu);
// The command of the item at a position; kMenuItemMissing for popups and
// missing items, 0 for separators.
unsigned GetMenuItemID(HMenu menu, int position);
HMenu GetSubMenu(HMenu menu, int position);

// Redraws the bar of a window after changes.
void DrawMenuBar(HWnd w);

// The window's system menu (created on first use with the standard items);
// `revert` puts the standard items back.
HMenu GetSystemMenu(HWnd w, bool revert = false);

enum TrackFlag : unsigned { TpmReturnCommand = 0x0100 };

// Shows a popup at a screen position and runs its loop until it closes; the
// chosen command is posted to `owner` (as Msg::SysCommand for the system
// menu), or only returned with TpmReturnCommand. Returns the command, 0 when
// nothing was chosen.
unsigned TrackPopupMenu(HMenu menu, unsigned flags, int x, int y, HWnd owner, bool system = false);

} // namespace plat
