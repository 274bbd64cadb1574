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

namespace {

bool DefaultCommit() {
    CardWindows& c = Cards();
    CardStore& store = *c.store;
    if (NoteWindowOpen()) CloseNoteWindow(true);
    const bool edited = c.cardEdit && plat::SendMessage(c.cardEdit, plat::Msg::EditGetModify) != 0;
    if (!(store.current.flags & kCardChanged) && !edited) return true;
    if (!InCardfileView() || !c.cardEdit) return false;
    std::string text, note;
    if (!IsUntouchedEmpty(store) && !(store.current.flags & kCardNoBody) &&
        !ReadBody(store, store.current, text, note)) {
        ShowWarning(kIdsMemoryCardNotSaved);
        return false;
    }
    store.current.flags = kCardNoBody | kCardChanged;
    text = plat::GetWindowText(c.cardEdit).substr(0, kCardTextMax);
    if (!AppendBody(store, store.current, text, note)) return false;
    store.cardfileDirty = true;
    plat::SendMessage(c.cardEdit, plat::Msg::EditSetModify, 0);
    store.headers[static_cast<std::size_t>(store.frontCard)] = store.current;
    return true;
}

void DefaultShow(int card) {
    CardWindows& c = Cards();
    CardStore& store = *c.store;
    store.current = store.headers[static_cast<std::size_t>(card)];
    if (!InCardfileView() || !c.cardEdit) return;
    std::string text, note;
    if (!ReadBody(store, store.current, text, note)) {
        ShowMessage(kIdsMemoryToRead, {}, plat::MbOk | plat::MbIconStop);
        return;
    }
    if (!(store.current.flags & kCardNoBody)) plat::SetWindowText(c.cardEdit, text);
}

}  // namespace

bool CommitFrontCard() {
    CardWindows& c = Cards();
    if (!c.store) return false;
    return c.commitFrontCard ? c.commitFrontCard() : DefaultCommit();
}

void ShowFrontCard(int card) {
    CardWindows& c = Cards();
    if (!c.store || card < 0 || card >= c.store->CardCount()) return;
    c.store->frontCard = card;
    if (c.showFrontCard)
        c.showFrontCard(card);
    else
        DefaultShow(card);
}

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
