/*
 * Ties the card stack, the card store and the note window together through callbacks, so that the
 * stack and the store can open, store or close a note without calling its window code themselves.
 * The shared state is the single `CardWindows` behind `Cards()`, filled on connecting and emptied
 * on disconnecting. The lambdas capture nothing and look that state up when they run. Bringing a
 * card to the front and stamping a note work from the same state and the current view.
 */
#include "organizer/cardfile/ui/card_windows.h"

#include "organizer/base/shell_state.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/note_window.h"

namespace qln {

CardWindows& Cards() {
    static CardWindows cards;
    return cards;
}

bool InCardfileView() {
    return Shell().CurrentView == ViewCardfile;
}

void ConnectCardWindows(CardStore& store, CardIndexList& index, plat::HWnd cardEdit,
                        plat::HWnd pin) {
    CardWindows& c = Cards();
    c.store = &store;
    c.index = &index;
    c.cardEdit = cardEdit;
    c.pin = pin;
    c.intl = LoadIntlSettings();

    CardStackHooks& h = Stack().hooks;
    h.closeNote = [](bool storeIt) { CloseNoteWindow(true, storeIt); };
    h.storeNote = [] { CloseNoteWindow(false); };
    h.moveNoteToCard = [](int) { MoveNoteToFrontCard(); };
    h.openNote = [] { OpenNoteWindow(); };
    h.repaintPin = [] {
        if (Cards().pin) plat::InvalidateRect(Cards().pin, nullptr, true);
    };
    h.noteWindow = [] { return NoteWindowOpen() ? Cards().note : nullptr; };

    store.hooks.closeNote = [] { CloseNoteWindow(true); };
    // Outside the cardfile view CardEdit is not consulted: having nothing to commit counts as
    // success.
    store.hooks.commitFrontCard = [] { return !InCardfileView() || CommitFrontCard(); };
    store.hooks.cardEditModified = [] {
        return InCardfileView() && Cards().cardEdit &&
               plat::SendMessage(Cards().cardEdit, plat::Msg::EditGetModify) != 0;
    };
    store.hooks.headersReplaced = [] { ShowReplacedHeaders(); };
    store.hooks.openNoteFor = OpenNoteFor;
}

void DisconnectCardWindows() {
    // Comes first because storing the note still needs the store pointer and CardEdit, which are
    // cleared below.
    if (NoteWindowOpen()) CloseNoteWindow(true);
    if (CardStore* store = Cards().store) {
        store->hooks.closeNote = {};
        store->hooks.commitFrontCard = {};
        store->hooks.cardEditModified = {};
        store->hooks.headersReplaced = {};
        store->hooks.openNoteFor = {};
    }
    Stack().hooks = CardStackHooks{};
    Cards() = CardWindows{};
}

bool MakeCardCurrent(int card) {
    CardWindows& c = Cards();
    if (!c.store || card < 0 || card >= c.store->CardCount()) return false;
    if (NoteWindowOpen()) CloseNoteWindow(true);
    // The commit runs while CardEdit still holds the old card's text. A refusal leaves that card
    // in front, though the note is closed by then.
    if (!CommitFrontCard()) return false;
    ShowFrontCard(card);
    if (InCardfileView()) {
        if (plat::HWnd main = Shell().MainWindow) {
            plat::SetScrollPos(main, plat::SbHorz, card);
            plat::InvalidateRect(main, nullptr, true);
        }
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
    // With card 3's note open, asking for card 5 gives nullptr.
    return open && open->Card() == card ? open : nullptr;
}

bool StampCardNote(int card, std::string_view entry, std::string_view heading) {
    CardWindows& c = Cards();
    if (!c.store) return false;
    return StampIntoNote(*c.store, card, entry, heading, OpenNoteFor(card));
}

} // namespace qln
