#pragma once
// The cardfile's windows as the entry form, the note window and the button
// bar see them: the store, CardEdit, the pin and note windows, and the card
// stack's operations (commit and show the front card) they call.

#include "organizer/cardfile/card_index.h"
#include "organizer/cardfile/card_note.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/schedule/intl.h"
#include "platform/user/window.h"

#include <functional>
#include <optional>

namespace qln {

// A selection in the note window.
struct NoteSelection {
    std::size_t position = 0;
    std::size_t length = 0;
    bool set = false;
};

struct CardWindows {
    CardStore* store = nullptr;
    CardIndexList* index = nullptr;
    plat::HWnd cardEdit = nullptr; // CardEdit
    plat::HWnd pin = nullptr;      // the pin window
    plat::HWnd note = nullptr;     // the note window while a note is open
    IntlSettings intl;             // for the date stamps

    // Told of every card the entry form adds, and when the form closes.
    std::function<void(int card)> cardAdded;
    std::function<void()> entryFormClosed;
    // The "Current Card Note" dialog's note while it is open, and its closing
    // (storing it) for a double click on the pin window.
    OpenNoteHolder* noteDialog = nullptr;
    std::function<void()> closeNoteDialog;
    // The modeless find-next box while it is open, and where the last note
    // search selected its match (selected again after a find-next step).
    plat::HWnd findNext = nullptr;
    NoteSelection noteMatch;
};

CardWindows& Cards();

// Connects the note window and the pin to the card stack (which must be
// attached to the main window and CardEdit) and to the store's hooks.
void ConnectCardWindows(CardStore& store, CardIndexList& index, plat::HWnd cardEdit,
                        plat::HWnd pin);
void DisconnectCardWindows();

bool InCardfileView();
// Brings a card to the front as a jump does: the open note is stored and
// closed, the old front card committed, the new one shown.
bool MakeCardCurrent(int card);

// The note a stamp for `card` goes into when it is open (the note window in
// the cardfile view, the "Current Card Note" dialog in the others).
OpenNoteHolder* OpenNoteFor(int card);
// Stamps an entry into a card's note (CALLED, CALENDAR, LETTER, ...).
bool StampCardNote(int card, std::string_view entry, std::string_view heading);

} // namespace qln
