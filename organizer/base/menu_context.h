#pragma once
// The state of the program that decides which menu items are enabled and how
// they are labelled. Each subsystem's window part fills its share; the shell
// prepares the menu from it.

namespace qln {

enum class SlotKind { Event, Call };
enum class ItemBuffer { Empty, SameKind, OtherKind };

struct MenuContext {
    int view = 141;
    bool printingAvailable = false;
    // cardfile
    bool fileNamed = false;    // CardfilePath is not empty
    bool cardfileOpen = false; // a cardfile was opened or saved in this run
    bool storeChanged = false; // dirty store, changed front card or modified CardEdit
    bool cardfileDirty = false;
    int cardCount = 1;
    bool frontCardTagged = false;
    bool cardBufferHasCard = false;
    // editing
    bool clipboardHasText = false;
    bool focusEditHasSelection = false; // the focused edit (or the open note) has a selection
    // task and calendar views
    bool taskBufferHasTask = false;
    SlotKind selectedKind = SlotKind::Event;
    ItemBuffer calendarBuffer = ItemBuffer::Empty;
    // report view
    bool reportNamedOrBuilt = false;
    bool reportLoadedAndDisplayed = false;
    bool reportHasSelection = false;
    // every view
    bool quickMenuInstalled = false;
    bool musicOn = true;
};

} // namespace qln
