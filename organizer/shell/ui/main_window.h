#pragma once
// The main window: its permanent children, the display resources they share,
// the layout, the view switching, the menu preparation and the one command
// dispatcher.

#include "organizer/base/layout.h"
#include "organizer/base/ui/display_resources.h"
#include "organizer/cardfile/card_index.h"
#include "organizer/cardfile/card_store.h"
#include "platform/user/menu.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

namespace qln {

struct MainWindowState {
    plat::HWnd cardEdit = nullptr, pin = nullptr, calendar = nullptr, task = nullptr,
               report = nullptr, bar = nullptr, iconStrip = nullptr;
    DisplayResources& display = Display(); // the program's one set
    DisplayMetrics& metrics = Display().metrics;
    CardSize card;
    int clientWidth = 0, clientHeight = 0;
    int dayCellWidth = 0, dayCellHeight = 0; // of the month grids, set when the window shows
    bool minimized = false;
    int showCommand = plat::SwShowNormal;
    bool printingAvailable = false;
    plat::HWnd help = nullptr;
    plat::WndProc helpEditPrevious = nullptr; // the help text's edit procedure, behind ours
    plat::HMenu cardPopup = nullptr;          // the card pop-up of the right button
};

MainWindowState& MainUi();

// The card pop-up menu: cut, copy, paste, delete, clear buffer.
plat::HMenu CreateCardPopup();

// Everything a menu command does goes through here.
void DispatchCommand(unsigned command);

// Switches views as the menu commands of the views do.
bool ShowView(int view);

// Enables, grays and relabels the items of the current menu bar.
void PrepareMenuBar();

// Reads WIN.INI "windows" "device" and enables or grays the print items.
void CheckPrinter();

// The full name of the card index list, "crdindex.qln" in the data directory.
std::string CardIndexFile();

// The shutdown sequence; false when the user cancelled it.
bool RunShutdown(bool closing);

// Opens the help window at a context (0: the index); false when the help
// text cannot be had (message 1288 then).
bool ShowHelp(int context);

} // namespace qln
