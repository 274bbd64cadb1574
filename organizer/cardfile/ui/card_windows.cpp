#include "organizer/cardfile/ui/card_windows.h"

#include "organizer/cardfile/ui/note_window.h"
#include "organizer/shell/messages.h"
#include "organizer/shell/shell_state.h"
#include "organizer/shell/string_ids.h"
#include "platform/kernel/message_box.h"

namespace qln {

CardWindows& Cards() {
    static CardWindows cards;
    return cards;
}

bool InCardfileView() { return Shell().CurrentView == ViewCardfile; }

bool MakeCardCurrent(int card) {
    CardWindows& c = Cards();
    if (!c.store || card < 0 || card >= c.store->CardCount()) return false;
    if (NoteWindowOpen()) CloseNoteWindow(true);
    if (!CommitFrontCard()) return false;
    ShowFrontCard(card);
    if (InCardfileView()) {
        if (c.redrawStack) c.redrawStack();
        if (c.pin) plat::InvalidateRect(c.pin, nullptr, true);
        if (c.cardEdit) plat::InvalidateRect(c.cardEdit, nullptr, true);
    }
    return true;
}

OpenNoteHolder* OpenNoteFor(int card) {
    CardWindows& c = Cards();
    OpenNoteHolder* open = nullptr;
    if (InCardfileView())
        open = NoteWindowHolder();
    else if (Shell().CurrentView == ViewCalendar || Shell().CurrentView == ViewTask)
        open = c.noteDialog;
    return open && open->Card() == card ? open : nullptr;
}

bool StampCardNote(int card, std::string_view entry, std::string_view heading) {
    CardWindows& c = Cards();
    if (!c.store) return false;
    return StampIntoNote(*c.store, card, entry, heading, OpenNoteFor(card));
}

}  // namespace qln
