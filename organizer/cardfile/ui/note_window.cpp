/*
 * Keeps one card's note in an edit window laid over the main window beside the card stack, and
 * draws the pin that shows whether the front card has a note. Opening loads the stored note and
 * subclasses the edit; closing writes the text back if it was modified and then undoes the
 * subclassing. The window handle lives in `Cards()`, while the card number, the edit's former
 * procedure and the shadow area live in `Note()`. The edit's modify flag decides whether anything
 * is stored, so code that sets the text must also set or clear it.
 */
#include "organizer/cardfile/ui/note_window.h"

#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/keys.h"

#include <QFontMetrics>
#include <QWidget>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kShadow = 3;

struct NoteState {
    plat::WndProc previous = nullptr;
    // The card the note belongs to, or -1 when none is open. It can differ from the store's front
    // card if that changes while the note stays open.
    int card = -1;
    plat::Rect shadow; // in the main window, erased when the note closes
};

NoteState& Note() {
    static NoteState state;
    return state;
}

class NoteWindowNote final : public OpenNoteHolder {
public:
    int Card() const override { return Note().card; }
    std::string Text() const override { return plat::GetWindowText(Cards().note); }
    void Replace(const std::string& note) override {
        plat::SetWindowText(Cards().note, note);
        // Text set by the program is marked as an edit, so that closing the note stores it.
        plat::SendMessage(Cards().note, Msg::EditSetModify, 1);
    }
};

// An unreadable body gives an empty note, the same as a card without one, and leaves `*text`
// untouched.
std::string StoredNoteOf(const CardHeader& header, std::string* text = nullptr) {
    std::string cardText, note;
    if (!ReadBody(*Cards().store, header, cardText, note)) return {};
    if (text) *text = std::move(cardText);
    return note;
}

void DrawShadow(HWnd main, const plat::Rect& r) {
    plat::HDC dc = plat::GetDC(main);
    if (!dc) return;
    plat::Brush black = plat::GetStockBrush(plat::StockBrush::Black);
    dc->FillRect({r.right, r.top + kShadow, r.right + kShadow, r.bottom + kShadow}, black);
    dc->FillRect({r.left + kShadow, r.bottom, r.right + kShadow, r.bottom + kShadow}, black);
    plat::ReleaseDC(main, dc);
    // The whole area is remembered, not just the two strips. A note at {100, 33, 392, 392} gets
    // strips 3 wide along its right and bottom edges and records {100, 33, 395, 395}.
    Note().shadow = {r.left, r.top, r.right + kShadow, r.bottom + kShadow};
    plat::InvalidateRect(main, &Note().shadow, false);
}

} // namespace

bool NoteWindowOpen() {
    return Cards().note && plat::IsWindow(Cards().note);
}

OpenNoteHolder* NoteWindowHolder() {
    // The holder has no data of its own and reads the open note through `Note()` and `Cards()`, so
    // one object serves every note.
    static NoteWindowNote holder;
    return NoteWindowOpen() ? &holder : nullptr;
}

bool FrontCardHasNote() {
    const CardWindows& c = Cards();
    if (!c.store) return false;
    return !StoredNoteOf(c.store->current).empty();
}

bool OpenNoteWindow() {
    CardWindows& c = Cards();
    if (NoteWindowOpen()) return true;
    HWnd main = Shell().MainWindow;
    if (!c.store || !main) return false;
    const plat::Rect client = plat::GetClientRect(main);
    const int cardWidth = Stack().card.width;
    const int line = Stack().metrics.lineHeight;
    const int x = StackMainLayout().cardLeft + cardWidth;
    const int y = 2 * line + 1;
    const int width = client.Width() - cardWidth - 48;
    // With a line height of 16 and a client height of 400, y is 33 and the height 359, so the note
    // ends at 392. The 8 pixels left below it have room for the shadow.
    const int height = client.Height() - 2 * line - 9;
    HWnd note = plat::CreateWindow("edit", "",
                                   plat::WsChild | plat::WsVisible | plat::WsBorder |
                                       plat::WsVScroll | plat::EsMultiline | plat::EsAutoVScroll,
                                   x, y, width, height, main, kNoteWindowId);
    if (!note) {
        ShowWarning(kIdsNotEnoughMemory);
        return false;
    }
    c.note = note;
    plat::BringWindowToTop(note);
    Note().previous = plat::SetWindowProc(note, NOTEWNDPROC);
    plat::SendMessage(note, Msg::EditLimitText, kCardNoteMax);
    Note().card = c.store->frontCard;
    plat::SetWindowText(note, StoredNoteOf(c.store->current));
    // Cleared after the text is loaded, so that a note nobody edits is not written back on
    // closing.
    plat::SendMessage(note, Msg::EditSetModify, 0);
    DrawShadow(main, {x, y, x + width, y + height});
    plat::SetFocus(note);
    return true;
}

// With `close` false the note is stored and the window stays open for further typing.
void CloseNoteWindow(bool close, bool storeIt) {
    CardWindows& c = Cards();
    if (!NoteWindowOpen()) return;
    HWnd note = c.note;
    CardStore& store = *c.store;
    if (storeIt && plat::SendMessage(note, Msg::EditGetModify) != 0) {
        const std::string text = NoteToStore(plat::GetWindowText(note));
        // The note goes to the card it was opened for, even if another is now in front. The front
        // card is used only when that number is no longer a valid index.
        const int card =
            Note().card >= 0 && Note().card < store.CardCount() ? Note().card : store.frontCard;
        std::string cardText;
        StoredNoteOf(store.headers[static_cast<std::size_t>(card)], &cardText);
        // The card's text is stored along with the note. For the front card CardEdit may hold
        // typing that the stored body lacks, so its text is taken instead, cut to the store's
        // limit.
        if (c.cardEdit && card == store.frontCard && InCardfileView())
            cardText = plat::GetWindowText(c.cardEdit).substr(0, kCardTextMax);
        if (card == store.frontCard) store.current = store.headers[static_cast<std::size_t>(card)];
        // The flag is cleared only on success, so a note that stays open after a failed store is
        // tried again at the next one.
        if (StoreCardNote(store, card, cardText, text))
            plat::SendMessage(note, Msg::EditSetModify, 0);
        if (c.pin) plat::InvalidateRect(c.pin, nullptr, true);
    }
    plat::SendMessage(note, Msg::EditSetSel, static_cast<WParam>(-1), 0);
    if (!close) return;
    plat::SetWindowProc(note, Note().previous);
    // The handle is dropped before the window is destroyed, so that NoteWindowOpen already answers
    // false to code that runs during the destruction.
    c.note = nullptr;
    Note().card = -1;
    plat::DestroyWindow(note);
    // The shadow was painted on the main window outside the note, so that area has to be repainted
    // separately.
    if (HWnd main = Shell().MainWindow; main && !Note().shadow.IsEmpty()) {
        plat::InvalidateRect(main, &Note().shadow, true);
        Note().shadow = {};
    }
    if (InCardfileView() && c.cardEdit) plat::SetFocus(c.cardEdit);
}

// Replaces the note's text without storing it. A caller that wants to keep edits has to call
// CloseNoteWindow(false) first.
void MoveNoteToFrontCard() {
    CardWindows& c = Cards();
    if (!NoteWindowOpen()) return;
    Note().card = c.store->frontCard;
    plat::SetWindowText(c.note, StoredNoteOf(c.store->current));
    plat::SendMessage(c.note, Msg::EditSetModify, 0);
}

void ToggleNoteWindow() {
    if (NoteWindowOpen())
        CloseNoteWindow(true);
    else
        OpenNoteWindow();
}

void DrawNoteRules(HWnd edit, int top, int lineHeight) {
    QWidget* widget = plat::WidgetOf(edit);
    // A line height of 0 would keep the loop below from ever advancing.
    if (!widget || lineHeight <= 0) return;
    plat::HDC dc = plat::GetDC(edit);
    if (!dc) return;
    const int width = widget->width();
    const int height = widget->height();
    plat::Pen pen = plat::Pen::Create(plat::PenStyle::Solid, 0, kNoteRuleColor);
    plat::Pen old = dc->SelectObject(pen);
    // With top 3 and a line height of 16 the rules fall at 19, 35, 51 and so on, down to the
    // widget's bottom edge.
    for (int y = top + lineHeight; y < height; y += lineHeight) {
        dc->MoveTo({0, y});
        dc->LineTo({width, y});
    }
    dc->SelectObject(old);
    plat::ReleaseDC(edit, dc);
}

namespace {
int TextLineHeight(HWnd edit) {
    QWidget* widget = plat::WidgetOf(edit);
    return widget ? QFontMetrics(widget->font()).lineSpacing() : Stack().metrics.lineHeight;
}
} // namespace

void InsertDateStamp(HWnd edit) {
    const std::string stamp = DateStampText(Cards().intl);
    // With a limit of 100, a text of 95 and a stamp of 10 the sum is 105, so it beeps and inserts
    // nothing.
    if (plat::GetWindowTextLength(edit) + static_cast<int>(stamp.size()) >
        static_cast<int>(plat::SendMessage(edit, Msg::EditGetLimitText))) {
        plat::Beep();
        return;
    }
    plat::SendMessage(edit, Msg::EditReplaceSel, 0, reinterpret_cast<LParam>(stamp.c_str()));
    plat::SendMessage(edit, Msg::EditSetModify, 1);
}

LResult NOTEWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    plat::WndProc previous = Note().previous;
    switch (msg) {
    case Msg::KeyDown:
        // The key press is swallowed and the note closes on the character message instead. Closing
        // moves the focus to CardEdit, and this way no tab character is still to come when it
        // does.
        if (wp == plat::KeyTab) return 0;
        break;
    case Msg::Char:
        if (wp == '\t') {
            CloseNoteWindow(true);
            return 0;
        }
        if (wp == kDateStampChar) {
            InsertDateStamp(w);
            return 0;
        }
        break;
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar:
        // Alt key combinations go to the main window, so that its menu can be reached while the
        // note has the focus.
        if (HWnd main = Shell().MainWindow) return plat::SendMessage(main, msg, wp, lp);
        break;
    case Msg::Paint: {
        LResult r = plat::CallWindowProc(previous, w, msg, wp, lp);
        // Drawn after the edit has painted itself, which would otherwise cover the rules.
        DrawNoteRules(w, 3, TextLineHeight(w));
        return r;
    }
    default:
        break;
    }
    return plat::CallWindowProc(previous, w, msg, wp, lp);
}

std::optional<TimeValue> NoteSelectionAsDate() {
    if (!NoteWindowOpen()) return std::nullopt;
    // The selection has to be read before the close below destroys the window. The note is closed
    // whether or not a date was found.
    const std::string selection = SelectedText(Cards().note, kCardNoteMax).value_or("");
    std::optional<TimeValue> date;
    if (!selection.empty()) date = NoteSelectionDate(selection);
    CloseNoteWindow(true);
    return date;
}

DocumentLaunch NoteSelectionAsDocument(int* pid) {
    if (!NoteWindowOpen()) return DocumentLaunch::NoDocument;
    const std::string selection = SelectedText(Cards().note, kNoteDocumentMax).value_or("");
    DocumentLaunch result = DocumentLaunch::NoDocument;
    if (!selection.empty()) result = LaunchNoteDocument(selection, pid);
    CloseNoteWindow(true);
    return result;
}

// ---- the pin window ----------------------------------------------------------------

bool RegisterPinClass() {
    // A class that is already registered counts as success, so calling this again does no harm.
    if (plat::FindClass(plat::LoadString(kIdsClassPin))) return true;
    plat::WindowClass wc;
    wc.name = plat::LoadString(kIdsClassPin);
    wc.proc = PINWNDPROC;
    // Without CsDblClks the window would get no double-click messages, and PINWNDPROC closes the
    // note on one.
    wc.style = plat::CsDblClks | plat::CsHRedraw | plat::CsVRedraw;
    wc.background = QBrush(Qt::white);
    return plat::RegisterClass(wc);
}

LResult PINWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::Paint: {
        plat::PaintStruct ps;
        plat::HDC dc = plat::BeginPaint(w, ps);
        if (dc) {
            const plat::Rect r = plat::GetClientRect(w);
            // The stored note is looked up at each paint, so invalidating the pin is enough to
            // bring its colour up to date.
            dc->FillRect(
                r, plat::Brush::Solid(FrontCardHasNote() ? kPinNoteColor : plat::colors::kWhite));
            // the pin: a head and its needle, in our own drawing
            dc->SelectObject(plat::GetStockBrush(plat::StockBrush::Black));
            // A 24 by 30 pin gives a head 8 across, and the needle runs from (5, 9) to (9, 28).
            // The lower bound of 3 keeps the head visible in a tiny window.
            const int d = std::max(3, std::min(r.Width(), r.Height()) / 3);
            dc->Ellipse({1, 1, 1 + d, 1 + d});
            dc->MoveTo({1 + d / 2, 1 + d});
            dc->LineTo({1 + d, std::max(2 + d, r.Height() - 2)});
        }
        plat::EndPaint(w, ps);
        return 0;
    }
    case Msg::LButtonDown:
        // A press with the note already open does nothing, which leaves the closing to the double
        // click that may follow.
        if (InCardfileView() && !NoteWindowOpen()) OpenNoteWindow();
        return 0;
    case Msg::LButtonDblClk:
        if (InCardfileView()) {
            if (NoteWindowOpen()) {
                plat::SendMessage(Cards().note, Msg::EditSetSel, static_cast<WParam>(-1), 0);
                CloseNoteWindow(true);
            }
        } else if (Cards().closeNoteDialog) {
            Cards().closeNoteDialog();
        }
        return 0;
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

} // namespace qln
