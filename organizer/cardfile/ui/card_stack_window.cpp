/*
 * Runs the card stack inside the main window: it paints the cardfile view or the index list and
 * turns keys, clicks and scroll codes into moves of the front card. State sits in the one object
 * that Stack() returns, and most entry points do nothing until AttachCardStack has given it a
 * store. Messages arrive through CardStackMessage and CardStackCommand for the main window, and
 * through CARDWNDPROC for CardEdit, whose own procedure it replaces. Moves in the cardfile view
 * first store CardEdit's text with CommitFrontCard, then load the next card with ShowFrontCard; a
 * refused commit stops the move.
 */
#include "organizer/cardfile/ui/card_stack_window.h"

#include "organizer/base/commands.h"
#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/label_guard.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/clipboard.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/keys.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace qln {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

namespace {

constexpr int kCardEditLimit = 5120;
constexpr int kIndexListHighlightChars = 52; // width of the index list's highlight
constexpr int kCardBufferCursor = 1; // the cursor over CardEdit while the card buffer holds a card
constexpr int kDuplicateTemplate = 14;
constexpr int kCopiesEdit = 11;
// Duplicate accepts this many copies and refuses the next number: 100 passes, 101 brings a
// message.
constexpr int kMaxCopies = 100;

bool InView(int view) {
    return Shell().CurrentView == view;
}
bool CardfileView() {
    return InView(ViewCardfile);
}
bool IndexListView() {
    return InView(ViewIndexList);
}

// Hooks are optional, so an unset one is skipped here. A result is thrown away, which is why
// noteWindow and cardBufferHasCard are tested and called directly where they are used.
template <typename F, typename... A> void Call(const std::function<F>& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

// Turns an origin and size into edges. A box at x 10 with width 5 gets left 10 and right 15, so
// right and bottom lie just outside the box.
plat::Rect ToPlat(const Rect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// CardEdit's text and selection.
std::tuple<std::string, std::size_t, std::size_t> EditState(HWnd edit) {
    // The control writes the selection through these two pointers. Equal values mean a caret with
    // nothing selected.
    unsigned start = 0, end = 0;
    plat::SendMessage(edit, Msg::EditGetSel, reinterpret_cast<WParam>(&start),
                      reinterpret_cast<LParam>(&end));
    return {plat::GetWindowText(edit), start, end};
}

// Without a CardEdit the answer is false. The control raises the flag when the user edits; the
// code here clears it once the text is stored or dropped.
bool EditModified() {
    HWnd e = Stack().cardEdit;
    return e && plat::SendMessage(e, Msg::EditGetModify) != 0;
}

// Works from the client height at the time of the call, so no row count has to be kept up to date
// when the window is resized.
int IndexRows() {
    auto& s = Stack();
    return IndexListRows(plat::GetClientRect(s.main).Height(), s.metrics);
}

// The range runs from 0 to the last card, so a scroll position is a card index as it stands.
// Outside the cardfile view the horizontal bar is left alone.
void SetCardScrollRange() {
    auto& s = Stack();
    if (!CardfileView()) return;
    const int n = s.store->CardCount();
    plat::SetScrollRange(s.main, plat::SbHorz, 0, n - 1, false);
    plat::SetScrollPage(s.main, plat::SbHorz, CurrentStackLayout().depth);
    plat::SetScrollPos(s.main, plat::SbHorz, s.store->frontCard);
}

void SetIndexScrollRange() {
    auto& s = Stack();
    const int rows = IndexRows();
    const int n = s.store->CardCount();
    // The first line is clamped before the bar is set, because the card count or the window height
    // may have changed since it was chosen. With 30 cards and 20 rows the range is 0 to 10; when
    // all cards fit, max keeps it at 0.
    s.firstVisible = ClampFirstVisible(s.firstVisible, rows, n);
    plat::SetScrollRange(s.main, plat::SbVert, 0, std::max(0, n - rows), false);
    plat::SetScrollPage(s.main, plat::SbVert, rows);
    plat::SetScrollPos(s.main, plat::SbVert, s.firstVisible);
}

void RepaintStack() {
    auto& s = Stack();
    plat::InvalidateRect(s.main, nullptr, true);
    if (s.cardEdit && CardfileView()) plat::InvalidateRect(s.cardEdit, nullptr, true);
    Call(s.hooks.repaintPin);
}

// A raised or sunken box: light edges on the lit side, dark on the other.
void Bevel(plat::DC& dc, const plat::Rect& r, bool raised) {
    const plat::Pen light = plat::Pen::Create(plat::PenStyle::Solid, 0, plat::colors::kWhite);
    const plat::Pen dark = plat::Pen::Create(plat::PenStyle::Solid, 0, plat::colors::kGray);
    // The dc's own pen is kept and put back at the end, since light and dark are destroyed when
    // this function returns and must not still be selected then.
    plat::Pen old = dc.SelectObject(raised ? light : dark);
    // The first two lines draw the left and top edges, the two after the pen change the right and
    // bottom ones. The -1 keeps those inside the box, whose right and bottom are exclusive.
    dc.MoveTo({r.left, r.bottom - 1});
    dc.LineTo({r.left, r.top});
    dc.LineTo({r.right - 1, r.top});
    dc.SelectObject(raised ? dark : light);
    dc.LineTo({r.right - 1, r.bottom - 1});
    dc.LineTo({r.left, r.bottom - 1});
    dc.SelectObject(old);
}

// Commits the front card into a slot with an open note stored but left open,
// for the moves that the note follows (scrolls, letter jumps).
bool CommitKeepingNote(int slot) {
    auto& s = Stack();
    Call(s.hooks.storeNote);
    // Tells CommitFrontCard(slot) not to close the note. It is lowered again whatever the commit
    // answers, or later commits would leave the note open too.
    s.noteStored = true;
    const bool committed = CommitFrontCard(slot);
    s.noteStored = false;
    return committed;
}

// While a scroll sequence moves the cards, CardEdit still holds the starting
// card's text; it is covered in white until the sequence ends.
void BlankCardEdit(bool blank) {
    auto& s = Stack();
    // An unchanged state returns early, so a long scroll does not repaint CardEdit at each step.
    // The white itself is drawn in the Paint case of CARDWNDPROC, which reads blanked.
    if (!s.cardEdit || s.blanked == blank) return;
    s.blanked = blank;
    plat::InvalidateRect(s.cardEdit, nullptr, false);
}

// Moves the front card in the cardfile view: a whole scroll sequence.
void StepFrontCard(plat::ScrollCode code, int position = 0) {
    // A line step only moves the bands until the end code loads the card. A thumb position ends
    // the sequence by itself, and the end code after it is then ignored.
    CardScroll(code, position);
    CardScroll(plat::SbEndScroll, 0);
}

bool StackKey(unsigned key) {
    switch (key) {
    case plat::KeyPageUp:
        StepFrontCard(plat::SbLineUp);
        return true;
    case plat::KeyPageDown:
        StepFrontCard(plat::SbLineDown);
        return true;
    case plat::KeyHome:
        StepFrontCard(plat::SbThumbPosition, 0);
        return true;
    case plat::KeyEnd:
        // Thumb positions are card indexes, so with 8 cards this asks for 7.
        StepFrontCard(plat::SbThumbPosition, Stack().store->CardCount() - 1);
        return true;
    default:
        return false;
    }
}

// The step of a scroll bar's code; nothing for the codes that move nothing.
std::optional<Step> StepOfScrollCode(unsigned code) {
    switch (code) {
    case plat::SbLineUp:
        return Step::LineUp;
    case plat::SbLineDown:
        return Step::LineDown;
    case plat::SbPageUp:
        return Step::PageUp;
    case plat::SbPageDown:
        return Step::PageDown;
    case plat::SbThumbTrack:
    case plat::SbThumbPosition:
        return Step::Thumb;
    case plat::SbTop:
        return Step::First;
    case plat::SbBottom:
        return Step::Last;
    // SbEndScroll comes here as well: CardScroll then moves nothing but still ends its sequence.
    default:
        return std::nullopt;
    }
}

// The step of a key in the index list.
std::optional<Step> StepOfIndexListKey(unsigned key) {
    switch (key) {
    case plat::KeyPageUp:
        return Step::PageUp;
    case plat::KeyPageDown:
        return Step::PageDown;
    case plat::KeyHome:
        return Step::First;
    case plat::KeyEnd:
        return Step::Last;
    case plat::KeyUp:
        return Step::LineUp;
    case plat::KeyDown:
        return Step::LineDown;
    default:
        return std::nullopt;
    }
}

// Moves the selection, not just the view. A key with no step gives false, so CardStackMessage
// reports it as not handled.
bool IndexListKey(unsigned key) {
    auto& s = Stack();
    const std::optional<Step> step = StepOfIndexListKey(key);
    if (!step) return false;
    SelectInIndexList(
        IndexListKeyTarget(*step, s.store->frontCard, s.store->CardCount(), IndexRows()));
    return true;
}

// Scrolls the lines without touching frontCard, so the highlighted line can leave the window. If
// the first line stays the same nothing is repainted.
void IndexListVScroll(unsigned code, int position) {
    auto& s = Stack();
    const std::optional<Step> step = StepOfScrollCode(code);
    if (!step) return;
    const int first =
        IndexListScroll(*step, position, s.firstVisible, IndexRows(), s.store->CardCount());
    if (first == s.firstVisible) return;
    s.firstVisible = first;
    plat::SetScrollPos(s.main, plat::SbVert, first);
    plat::InvalidateRect(s.main, nullptr, true);
}

// The line of the index list under a point, or -1.
int IndexLineAt(int y) {
    auto& s = Stack();
    // A line height of 0, as before any metrics are set, would divide by zero below.
    if (y < 0 || s.metrics.lineHeight <= 0) return -1;
    const int card = s.firstVisible + y / s.metrics.lineHeight;
    return card < s.store->CardCount() ? card : -1;
}

void StackClick(int x, int y) {
    auto& s = Stack();
    const StackLayout layout = CurrentStackLayout();
    const int letter = LetterTabAt(layout, x, y);
    if (letter >= 0) {
        JumpToLetter(static_cast<char>('A' + letter));
    } else {
        const int slot = StackSlotAt(layout, x, y);
        // Slot 0 is the card already in front, so only slots behind it lead to a move.
        const int card = slot > 0 ? CardInSlot(slot, s.store->frontCard, s.store->CardCount()) : -1;
        if (card >= 0) {
            // Plays a whole thumb drag: the track code commits the old card and moves the bands,
            // the position code loads the clicked card. The end code then finds no sequence
            // running and does nothing.
            CardScroll(plat::SbThumbTrack, card);
            CardScroll(plat::SbThumbPosition, card);
            CardScroll(plat::SbEndScroll, 0);
        }
    }
    // The focus returns to CardEdit whatever was hit, so typing goes on in the front card.
    if (s.cardEdit) plat::SetFocus(s.cardEdit);
}

void TagOne() {
    auto& s = Stack();
    CardStore& store = *s.store;
    if (!CardfileView()) {
        plat::Beep();
        return;
    }
    // Text typed so far has to be stored before the card is tagged; if it is refused, nothing is
    // tagged.
    if (!CommitFrontCard()) return;
    Call(s.hooks.closeNote, true);
    const std::string index = TagFrontCard(store);
    // TagFrontCard returned the new index text, and CardEdit must show it too. Otherwise a later
    // commit of the old text would bring back the old index.
    plat::SetWindowText(s.cardEdit, ReplaceIndexValue(plat::GetWindowText(s.cardEdit), index));
    CommitFrontCard(store.frontCard);
    SetCardScrollRange();
    RepaintStack();
}

void UntagAll() {
    auto& s = Stack();
    // The commit comes before the question, so typed text is stored even when the answer is no.
    if (!CommitFrontCard()) return;
    if (ShowMessage(kIdsUntagAllQuestion, {}, plat::MbYesNo | plat::MbIconQuestion) != plat::IdYes)
        return;
    UntagAllCards(*s.store);
    // The list and the front card both go back to the start, card 0.
    s.firstVisible = 0;
    ShowFrontCard(0);
    SetCardScrollRange();
    RepaintStack();
}

void Duplicate() {
    auto& s = Stack();
    CardStore& store = *s.store;
    if (!CardfileView()) {
        plat::Beep();
        return;
    }
    const int copies = plat::DialogBox(kDuplicateTemplate, s.main, DUPLICATECARDDLGPROC);
    // Cancel ends the dialog with 0, which stops here before anything has changed.
    if (copies <= 0) return;
    if (copies > kMaxCopies) {
        ShowMessage(kIdsTooManyCopies, {}, plat::MbOk | plat::MbIconStop);
        return;
    }
    // Checked against the whole number of copies, so either all of them are added or none.
    if (store.CardCount() + copies > kMaxCards) {
        ShowMessage(kIdsTooManyCards, {}, plat::MbOk | plat::MbIconStop);
        return;
    }
    if (!CommitFrontCard()) return;
    Call(s.hooks.closeNote, true);
    DuplicateCurrentCard(store, copies, plat::GetWindowText(s.cardEdit));
    // The text has been committed and copied by now, so it must not count as an unsaved edit.
    plat::SendMessage(s.cardEdit, Msg::EditSetModify, 0);
    SetCardScrollRange();
    RepaintStack();
}

void EditCommand(unsigned command) {
    auto& s = Stack();
    HWnd target = s.cardEdit;
    HWnd note = s.hooks.noteWindow ? s.hooks.noteWindow() : nullptr;
    // The note gets the command only while it has the focus; otherwise CardEdit does. Cut and
    // Paste sent to CardEdit pass through the label checks in CARDWNDPROC.
    if (note && plat::GetFocus() == note) target = note;
    if (!target) return;
    switch (command) {
    case CmdCut:
        plat::SendMessage(target, Msg::Cut);
        break;
    case CmdCopy:
        plat::SendMessage(target, Msg::Copy);
        break;
    case CmdPaste:
        // An answer of 0 counts as a paste that did not happen. CARDWNDPROC gives it when the
        // label check refuses.
        if (plat::SendMessage(target, Msg::Paste) == 0) {
            plat::Beep();
            ShowMessage(kIdsCannotPaste, {}, plat::MbOk | plat::MbIconStop);
        }
        break;
    default:
        break;
    }
}

// The character of a key with Ctrl held that the stack takes for itself;
// everything else reaches the edit control unchecked.
bool CtrlKey(HWnd w, unsigned key) {
    switch (key) {
    case plat::KeyPageUp:
    case plat::KeyPageDown:
    case plat::KeyHome:
    case plat::KeyEnd:
        return StackKey(key);
    // Word deletion would cross labels.
    case plat::KeyBack:
    case plat::KeyDelete:
        return true;
    default:
        break;
    }
    // Other keys go back to the edit control. Of the letters, V, X and C serve the clipboard and
    // the rest jump, so Ctrl with those three does not reach JumpToLetter from CardEdit.
    if (key < plat::KeyA || key >= plat::KeyA + 26) return false;
    // The edit control's own clipboard keys go through the label checks.
    if (key == 'V')
        plat::SendMessage(w, Msg::Paste);
    else if (key == 'X')
        plat::SendMessage(w, Msg::Cut);
    else if (key == 'C')
        plat::SendMessage(w, Msg::Copy);
    else
        JumpToLetter(static_cast<char>(key));
    return true;
}

} // namespace

// Built on first use and kept until the program ends. Attaching and detaching fill and reset this
// same object.
CardStackWindow& Stack() {
    static CardStackWindow stack;
    return stack;
}

plat::Font CreateCardFont() {
    auto info = plat::DC::CreateInformation(nullptr);
    plat::LogFont f;
    // The sizes are given for 96 dots per inch and scaled in whole numbers: at 120 the height is
    // 13 * 120 / 96 = 16 and the width 5 * 120 / 96 = 6.
    f.height = info->GetDeviceCaps(plat::DeviceCap::LogPixelsY) * 13 / 96;
    f.width = info->GetDeviceCaps(plat::DeviceCap::LogPixelsX) * 5 / 96;
    f.weight = plat::fontweight::kBold;
    f.charSet = plat::charset::kAnsi;
    f.pitchAndFamily = plat::pitchfamily::kVariablePitch | plat::pitchfamily::kSwiss;
    f.face = plat::LoadString(kIdsFontHelv, 5);
    // Without the string resource the font still needs a face name.
    if (f.face.empty()) f.face = "Helv";
    return plat::Font::Create(f);
}

DisplayMetrics MeasureDisplayMetrics() {
    auto info = plat::DC::CreateInformation(nullptr);
    // PaintIndexList draws with this same system font, so the measured line height fits the lines
    // it paints.
    info->SelectObject(plat::GetStockFont(plat::StockFont::System));
    const plat::TextMetrics tm = info->GetTextMetrics();
    DisplayMetrics m;
    // At least 1, because IndexLineAt divides by the line height.
    m.lineHeight = std::max(1, tm.height + tm.externalLeading);
    m.averageChar = std::max(1, tm.aveCharWidth);
    return m;
}

// Keeps only a pointer to the store, so the store must outlive the attachment or be detached
// first. Attaching again resets the scroll state and reuses the card font.
void AttachCardStack(HWnd main, HWnd cardEdit, CardStore& store, const DisplayMetrics& metrics,
                     CardSize card) {
    auto& s = Stack();
    s.main = main;
    s.cardEdit = cardEdit;
    s.store = &store;
    s.metrics = metrics;
    s.card = card;
    s.firstVisible = 0;
    s.scrolling = false;
    if (!s.cardFont) s.cardFont = CreateCardFont();
    {
        auto info = plat::DC::CreateInformation(nullptr);
        info->SelectObject(s.cardFont);
        s.charWidth = std::max(1, info->GetTextMetrics().aveCharWidth);
    }
    if (cardEdit) {
        plat::SendMessage(cardEdit, Msg::EditLimitText, kCardEditLimit);
        // The control is handed the address of the font object in Stack(), so cardFont has to stay
        // in place while CardEdit uses it.
        plat::SendMessage(cardEdit, Msg::SetFont, reinterpret_cast<WParam>(&s.cardFont), 0);
        // If CARDWNDPROC were already installed, a second attach would save it as its own
        // editProc, and each forwarded message would call it again without end.
        if (plat::GetWindowProc(cardEdit) != CARDWNDPROC)
            s.editProc = plat::SetWindowProc(cardEdit, CARDWNDPROC);
    }
}

// Gives CardEdit its own procedure back before the state is wiped, since editProc is part of that
// state and forwarding needs it. The hooks are cleared too, so a later attach has to be followed
// by setting them again.
void DetachCardStack() {
    auto& s = Stack();
    if (s.cardEdit && plat::IsWindow(s.cardEdit) && s.editProc)
        plat::SetWindowProc(s.cardEdit, s.editProc);
    s = CardStackWindow{};
}

// Computed from the client area on each call. Painting, hit tests and CardEdit's place therefore
// agree after a resize without a stored layout.
MainLayout StackMainLayout() {
    auto& s = Stack();
    const plat::Rect client = plat::GetClientRect(s.main);
    return ComputeLayout(client.Width(), client.Height(), s.card, s.metrics);
}

StackLayout CurrentStackLayout() {
    auto& s = Stack();
    return ComputeStackLayout(StackMainLayout().cardTop, s.card, s.metrics.lineHeight, s.charWidth);
}

void PlaceCardEdit() {
    auto& s = Stack();
    if (!s.cardEdit) return;
    const Rect r = StackMainLayout().cardEdit;
    // A change of position reaches CARDWNDPROC as Msg::Move, which closes an open note.
    plat::MoveWindow(s.cardEdit, r.x, r.y, r.width, r.height, true);
}

// ---- painting ---------------------------------------------------------------------

void PaintCardfileView(plat::HDC hdc) {
    auto& s = Stack();
    plat::DC& dc = *hdc;
    const CardStore& store = *s.store;
    const StackLayout layout = CurrentStackLayout();
    // RestoreDC at the end puts the dc's own pen, brush and font back before the local ones
    // selected here are destroyed.
    const int saved = dc.SaveDC();
    dc.SelectObject(s.cardFont);
    dc.SetBkMode(plat::BkMode::Transparent);
    const plat::Pen black = plat::Pen::Create(plat::PenStyle::Solid, 0, plat::colors::kBlack);
    dc.SelectObject(black);
    const plat::Brush white = plat::Brush::Solid(plat::colors::kWhite);
    const plat::Brush lightGray = plat::Brush::Solid(plat::colors::kLightGray);

    // The counter panel and the sides that join the stack to it.
    const plat::Rect panel = ToPlat(layout.panel);
    dc.FillRect(panel, lightGray);
    const plat::Rect front = ToPlat(layout.Front());
    const plat::Rect rear = ToPlat(layout.Rearmost());
    dc.MoveTo({front.left, front.bottom});
    dc.LineTo({panel.left, panel.top});
    dc.MoveTo({rear.right - 1, rear.bottom});
    dc.LineTo({panel.right - 1, panel.top});
    Bevel(dc, ToPlat(layout.counterBox), false);
    Bevel(dc, ToPlat(layout.secondBox), false);

    // Letter tabs.
    const std::vector<bool> used = LettersInUse(store);
    for (int letter = 0; letter < 26; ++letter) {
        plat::Rect tab = ToPlat(LetterTabRect(layout, letter));
        dc.FillRect(tab, lightGray);
        // A letter in use gets a raised tab with black text, the others a sunken one in gray.
        const bool up = used[static_cast<std::size_t>(letter)];
        Bevel(dc, tab, up);
        dc.SetTextColor(up ? plat::colors::kBlack : plat::colors::kGray);
        const char name[2] = {static_cast<char>('A' + letter), 0};
        dc.DrawText(name, tab,
                    plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                        plat::DrawTextFormat::SingleLine | plat::DrawTextFormat::NoPrefix);
    }

    // Cards from the rearmost to the front.
    dc.SelectObject(white);
    dc.SetTextColor(plat::colors::kBlack);
    // Drawn from back to front, so each nearer card covers part of the one behind it and slot 0
    // ends up whole.
    for (int slot = layout.depth - 1; slot >= 0; --slot) {
        const plat::Rect r = ToPlat(layout.cards[static_cast<std::size_t>(slot)]);
        dc.Rectangle(r);
        const int card = CardInSlot(slot, store.frontCard, store.CardCount());
        // With fewer cards than slots, the spare slots keep their blank rectangle and get no index
        // text.
        if (card < 0) continue;
        // The band lies one pixel inside the card's border, and the text is clipped to it, so a
        // long index line cannot run over the edge.
        const plat::Rect band{r.left + 1, r.top + 1, r.right - 1, r.top + layout.bandHeight};
        dc.ExtTextOut(band.left + s.charWidth, band.top, plat::TextOutOptions::Clipped, &band,
                      store.headers[static_cast<std::size_t>(card)].IndexText());
    }
    dc.MoveTo({front.left, front.top + layout.bandHeight + 2});
    dc.LineTo({front.right, front.top + layout.bandHeight + 2});

    // The counter.
    plat::Rect box = ToPlat(layout.counterBox).Inflate(-1, -1);
    dc.FillRect(box, lightGray);
    dc.DrawText(CounterText(store), box,
                plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                    plat::DrawTextFormat::SingleLine | plat::DrawTextFormat::NoPrefix);
    dc.RestoreDC(saved);
}

void PaintIndexList(plat::HDC hdc) {
    auto& s = Stack();
    plat::DC& dc = *hdc;
    const CardStore& store = *s.store;
    const int lh = s.metrics.lineHeight;
    const int rows = IndexRows();
    const int saved = dc.SaveDC();
    dc.SelectObject(plat::GetStockFont(plat::StockFont::System));
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetTextColor(plat::colors::kBlack);
    // Goes one line past the rows counted, so a partly visible line at the bottom is drawn as
    // well.
    for (int i = s.firstVisible; i < store.CardCount() && i <= s.firstVisible + rows; ++i)
        dc.TextOut(s.metrics.averageChar, (i - s.firstVisible) * lh,
                   store.headers[static_cast<std::size_t>(i)].IndexText());
    if (plat::GetFocus() == s.main && store.frontCard >= s.firstVisible) {
        const int y = (store.frontCard - s.firstVisible) * lh;
        dc.InvertRect({0, y, kIndexListHighlightChars * s.metrics.averageChar, y + lh});
    }
    dc.RestoreDC(saved);
}

// ---- showing and committing ---------------------------------------------------------

bool ShowFrontCard(int index) {
    // Makes a card the front one without storing what CardEdit holds, so callers that may have
    // unsaved text must commit first. An index out of range changes nothing and gives false.
    if (!Stack().store) return false;
    auto& s = Stack();
    CardStore& store = *s.store;
    if (index < 0 || index >= store.CardCount()) return false;
    store.frontCard = index;
    // current is a copy of the header, so flags set on it do not reach the headers array by
    // themselves.
    store.current = store.headers[static_cast<std::size_t>(index)];
    // In other views only the header is taken over; the body is read when EnterCardfileView calls
    // this again.
    if (!CardfileView()) return true;
    std::string text, note;
    const bool read = ReadBody(store, store.current, text, note);
    if (!(store.current.flags & kCardNoBody) && s.cardEdit) {
        plat::SetWindowText(s.cardEdit, text);
        // Records which set of headers the text in CardEdit came from. CommitFrontCard compares it
        // before it writes anything.
        s.shownGeneration = store.generation;
    }
    if (read && text.empty() && note.empty() && store.CardCount() == 1 && index == 0)
        ForgetBlankOnlyCard(store);
    return read;
}

// Stores CardEdit's text in the given slot. True means the caller may go on, either because the
// text was stored or because there was nothing to store; false means it must stay on this card.
bool CommitFrontCard(int slot) {
    if (!Stack().store) return true;
    auto& s = Stack();
    CardStore& store = *s.store;
    // Runs before the test for changes, so flags that the hook sets on the current card are seen.
    // CommitKeepingNote has already stored the note and skips this.
    if (!s.noteStored) Call(s.hooks.closeNote, true);
    if (!(store.current.flags & kCardChanged) && !EditModified()) return true;
    // Text loaded at generation 3 must not be written into a store now at 4. It is dropped, and
    // the answer is still true so that the caller goes on.
    if (s.shownGeneration != store.generation) {
        // CardEdit holds a card of headers that are gone: it belongs to no card here.
        if (s.cardEdit) plat::SendMessage(s.cardEdit, Msg::EditSetModify, 0);
        return true;
    }
    // Outside the cardfile view the text cannot be stored: the card stays marked as changed and
    // the caller is held back. A change therefore has to be committed before the view is switched.
    if (!CardfileView() || !s.cardEdit) {
        store.current.flags |= kCardChanged;
        return false;
    }
    if (!CommitCardText(store, slot, plat::GetWindowText(s.cardEdit))) return false;
    // Cleared only after success; a refused commit leaves the text marked, so the next attempt
    // tries it again.
    plat::SendMessage(s.cardEdit, Msg::EditSetModify, 0);
    return true;
}

bool CommitFrontCard() {
    return !Stack().store || CommitFrontCard(Stack().store->frontCard);
}

// Brings the window in line after the store's headers were replaced. Whatever CardEdit held is
// dropped without a commit, because its card is gone.
void ShowReplacedHeaders() {
    if (!Stack().store) return;
    auto& s = Stack();
    CardStore& store = *s.store;
    // A note still open belongs to a card of the old headers.
    Call(s.hooks.closeNote, false);
    // A scroll still running is abandoned, since scrollStart is an index into the old headers.
    s.scrolling = false;
    BlankCardEdit(false);
    if (s.cardEdit) {
        plat::SetWindowText(s.cardEdit, "");
        plat::SendMessage(s.cardEdit, Msg::EditSetModify, 0);
    }
    // The emptied CardEdit now counts as belonging to the new headers, even if no body is loaded
    // below.
    s.shownGeneration = store.generation;
    // Keeps the old position where it still exists. The store must hold at least one card, or the
    // upper bound would be below the lower one.
    store.frontCard = std::clamp(store.frontCard, 0, store.CardCount() - 1);
    if (CardfileView()) {
        EnterCardfileView();
    } else {
        store.current = store.headers[static_cast<std::size_t>(store.frontCard)];
        if (IndexListView()) EnterIndexListView();
    }
    if (s.cardEdit) plat::SendMessage(s.cardEdit, Msg::EditSetModify, 0);
    RepaintStack();
}

// The current view must already be the cardfile view when this runs, since ShowFrontCard and
// SetCardScrollRange both test it.
void EnterCardfileView() {
    if (!Stack().store) return;
    auto& s = Stack();
    ShowFrontCard(std::clamp(s.store->frontCard, 0, s.store->CardCount() - 1));
    // A range of 0 to 0 makes the vertical bar disappear, as it belongs to the index list.
    plat::SetScrollRange(s.main, plat::SbVert, 0, 0, false);
    SetCardScrollRange();
    PlaceCardEdit();
}

void EnterIndexListView() {
    if (!Stack().store) return;
    auto& s = Stack();
    const int rows = IndexRows();
    // Chosen before SetIndexScrollRange, which clamps it and copies it to the bar.
    s.firstVisible = IndexListFirstVisible(s.store->frontCard, s.store->CardCount(), rows);
    plat::SetScrollRange(s.main, plat::SbHorz, 0, 0, false);
    SetIndexScrollRange();
}

// ---- moving the front card ------------------------------------------------------------

void JumpToLetter(char letter) {
    if (!Stack().store) return;
    auto& s = Stack();
    const int found = FindCardByLetter(*s.store, letter);
    // No card for the letter: nothing is committed and the front card stays.
    if (found < 0) return;
    if (IndexListView()) {
        SelectInIndexList(found);
        return;
    }
    // A refused commit keeps the user on the card whose text could not be stored.
    if (!CardfileView() || !CommitKeepingNote(s.store->frontCard)) return;
    ShowFrontCard(found);
    plat::SetScrollPos(s.main, plat::SbHorz, found);
    RepaintStack();
    // The note moves last, when the new card is already in front.
    Call(s.hooks.moveNoteToCard, found);
}

// Handles one code of a scroll sequence. The first code commits the starting card, those between
// only change frontCard, and SbThumbPosition or SbEndScroll loads the card reached. Reading bodies
// and filling CardEdit thus happens once, however far the thumb is dragged.
void CardScroll(unsigned code, int position) {
    if (!Stack().store) return;
    auto& s = Stack();
    CardStore& store = *s.store;
    if (!CardfileView() || store.CardCount() < 2) return;
    // An end code with no sequence running must not start one; it follows each SbThumbPosition,
    // which has already ended the sequence.
    if (code == plat::SbEndScroll && !s.scrolling) return;
    if (!s.scrolling) {
        // The open note is stored and follows the front card through the scroll.
        if (!CommitKeepingNote(store.frontCard)) return;
        s.scrolling = true;
        // Remembers whose text CardEdit holds while frontCard moves on.
        s.scrollStart = store.frontCard;
    }
    int target = -1;
    if (const std::optional<Step> step = StepOfScrollCode(code)) {
        // The position means something only for the thumb codes, so the other steps get 0.
        const int at = *step == Step::Thumb ? position : 0;
        target =
            ScrollTarget(*step, at, store.frontCard, store.CardCount(), CurrentStackLayout().depth);
    }
    if (target >= 0) {
        // Only the bands and the counter follow while the sequence runs;
        // CardEdit keeps the starting card's text until it ends.
        store.frontCard = target;
        BlankCardEdit(true);
        plat::SetScrollPos(s.main, plat::SbHorz, target);
        plat::InvalidateRect(s.main, nullptr, false);
        Call(s.hooks.repaintPin);
        Call(s.hooks.moveNoteToCard, target);
    }
    if (code != plat::SbThumbPosition && code != plat::SbEndScroll) return;

    s.scrolling = false;
    BlankCardEdit(false);
    const int now = store.frontCard;
    if (now != s.scrollStart) {
        // CardEdit still holds the starting card, so frontCard goes back to it for the commit.
        // With a start at 3 and the thumb at 7, card 3 is committed and then 7 is shown; if the
        // commit is refused, 3 stays in front and the note returns to it.
        store.frontCard = s.scrollStart;
        if (CommitKeepingNote(s.scrollStart))
            ShowFrontCard(now);
        else
            Call(s.hooks.moveNoteToCard, s.scrollStart);
    }
    // Reads frontCard afresh, so after a refused commit the bar goes back to the starting card.
    plat::SetScrollPos(s.main, plat::SbHorz, store.frontCard);
    RepaintStack();
}

// Takes over the header only: no commit and no reading of the body, as the list shows just index
// lines. The view scrolls only if the card would otherwise lie outside it.
void SelectInIndexList(int card) {
    if (!Stack().store) return;
    auto& s = Stack();
    CardStore& store = *s.store;
    if (card < 0 || card >= store.CardCount()) return;
    store.frontCard = card;
    store.current = store.headers[static_cast<std::size_t>(card)];
    const int first = FirstVisibleShowing(s.firstVisible, card, IndexRows(), store.CardCount());
    if (first != s.firstVisible) {
        s.firstVisible = first;
        plat::SetScrollPos(s.main, plat::SbVert, first);
    }
    plat::InvalidateRect(s.main, nullptr, true);
}

// ---- the main window's messages ------------------------------------------------------------

bool CardStackMessage(HWnd w, Msg msg, WParam wp, LParam lp, LResult* result) {
    // True means the message is finished and *result holds the answer; false leaves it to the
    // caller, even where something was done here first. result may be null.
    auto& s = Stack();
    if (!s.store || w != s.main) return false;
    const bool cardfile = CardfileView();
    const bool list = IndexListView();
    if (!cardfile && !list) return false;
    if (result) *result = 0;
    switch (msg) {
    case Msg::Paint: {
        plat::PaintStruct ps;
        // BeginPaint and EndPaint mark the area as painted; without the pair Windows would keep
        // sending Paint.
        plat::HDC dc = plat::BeginPaint(w, ps);
        if (cardfile)
            PaintCardfileView(dc);
        else
            PaintIndexList(dc);
        plat::EndPaint(w, ps);
        return true;
    }
    case Msg::KeyDown:
        if (list) return IndexListKey(static_cast<unsigned>(wp));
        if (wp == plat::KeyTab) {
            Call(s.hooks.openNote);
            return true;
        }
        // In the cardfile view the paging keys work only with Ctrl held; without it the key is
        // reported as not handled.
        return plat::IsKeyHeld(plat::KeyControl) && StackKey(static_cast<unsigned>(wp));
    case Msg::Char: {
        const unsigned ch = static_cast<unsigned>(wp);
        // Ctrl with a letter arrives as a control code: 3 gives 'A' + 3 - 1 = 'C'. The test for
        // Ctrl keeps Tab, Enter and Backspace, which have codes in the same range, from jumping.
        if (ch >= 1 && ch <= 26 && plat::IsKeyHeld(plat::KeyControl))
            JumpToLetter(static_cast<char>('A' + ch - 1));
        else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
            JumpToLetter(static_cast<char>(ch));
        else
            return false;
        return true;
    }
    case Msg::HScroll:
        if (!cardfile) return false;
        // The low word is the scroll code, the high word the thumb position.
        CardScroll(plat::LowWord(wp), static_cast<int>(plat::HighWord(wp)));
        return true;
    case Msg::VScroll:
        if (!list) return false;
        IndexListVScroll(plat::LowWord(wp), static_cast<int>(plat::HighWord(wp)));
        return true;
    case Msg::LButtonDown:
        if (cardfile) {
            StackClick(plat::LowSigned(static_cast<std::uintmax_t>(lp)),
                       plat::HighSigned(static_cast<std::uintmax_t>(lp)));
        } else {
            SelectInIndexList(IndexLineAt(plat::HighSigned(static_cast<std::uintmax_t>(lp))));
        }
        return true;
    case Msg::LButtonDblClk:
        if (list) {
            const int card = IndexLineAt(plat::HighSigned(static_cast<std::uintmax_t>(lp)));
            // The first click of the pair has already selected the line, so a mismatch means the
            // double click hit no card or another one. The command is posted, so the view changes
            // after this message is done.
            if (card >= 0 && card == s.store->frontCard)
                plat::PostMessage(s.main, Msg::Command, plat::MakeWParam(CmdViewCardfile, 0));
            return true;
        }
        return false;
    case Msg::SetFocus:
    case Msg::KillFocus:
        // Gaining or losing the focus turns the highlight on or off. The answer is false so that
        // the caller can do its own focus handling.
        if (list) plat::InvalidateRect(s.main, nullptr, true);
        return false;
    case Msg::Size:
        // The height decides how many rows fit, and with it the scroll range and the first line.
        if (list) SetIndexScrollRange();
        return false;
    default:
        return false;
    }
}

// The tag and duplicate commands count as handled even when they only beep or are cancelled.
// Clipboard commands outside the cardfile view are left to the caller.
bool CardStackCommand(unsigned command) {
    if (!Stack().store) return false;
    switch (command) {
    case CmdTagOne:
        TagOne();
        return true;
    case CmdUntagAll:
        UntagAll();
        return true;
    case CmdDuplicate:
        Duplicate();
        return true;
    case CmdCut:
    case CmdCopy:
    case CmdPaste:
        if (!CardfileView()) return false;
        EditCommand(command);
        return true;
    default:
        return false;
    }
}

// ---- CardEdit ------------------------------------------------------------------------

namespace {

// Calls the control's own procedure directly; sending the message to the window would come back to
// CARDWNDPROC.
LResult ForwardToEdit(HWnd w, Msg msg, WParam wp, LParam lp) {
    return plat::CallWindowProc(Stack().editProc, w, msg, wp, lp);
}

// A key in CardEdit: Tab opens the note, Ctrl keys move through the stack,
// deleting keys go through the label checks. A refused key swallows the
// character message that follows it.
LResult CardEditKeyDown(HWnd w, WParam wp, LParam lp) {
    auto& s = Stack();
    // A refused key may produce no character, as with Ctrl+Page Down. Its leftover flag would
    // otherwise swallow the next key's character.
    s.swallowChar = false;
    const unsigned key = static_cast<unsigned>(wp);
    if (key == plat::KeyTab) {
        Call(s.hooks.openNote);
        s.swallowChar = true;
        return 0;
    }
    if (plat::IsKeyHeld(plat::KeyControl)) {
        if (key == plat::KeyInsert) return ForwardToEdit(w, Msg::KeyDown, wp, lp); // copy
        if (CtrlKey(w, key)) {
            s.swallowChar = true;
            return 0;
        }
        return ForwardToEdit(w, Msg::KeyDown, wp, lp);
    }
    // Sent to the window itself so that the checks in CARDWNDPROC apply. This has to come before
    // the test below, which would take Shift+Delete for a plain Delete.
    if (plat::IsKeyHeld(plat::KeyShift) && (key == plat::KeyInsert || key == plat::KeyDelete)) {
        plat::SendMessage(w, key == plat::KeyInsert ? Msg::Paste : Msg::Cut);
        return 0;
    }
    if (key == plat::KeyBack || key == plat::KeyDelete) {
        auto [text, start, end] = EditState(w);
        if (CheckDeleteKey(text, start, end, key == plat::KeyBack) != GuardAnswer::Pass) {
            plat::Beep();
            // Backspace also sends a character, which would delete after all if it were let
            // through.
            s.swallowChar = true;
            return 0;
        }
    }
    return ForwardToEdit(w, Msg::KeyDown, wp, lp);
}

// A typed character in CardEdit, through the label checks.
LResult CardEditChar(HWnd w, WParam wp, LParam lp) {
    auto& s = Stack();
    if (s.swallowChar) {
        s.swallowChar = false;
        return 0;
    }
    const unsigned ch = static_cast<unsigned>(wp);
    // Other control characters skip the label checks; Backspace, Tab and Enter can change the text
    // and are checked.
    if (ch < ' ' && ch != '\b' && ch != '\t' && ch != '\r')
        return ForwardToEdit(w, Msg::Char, wp, lp);
    auto [text, start, end] = EditState(w);
    const GuardAnswer answer = CheckTypedChar(text, start, end, static_cast<unsigned char>(ch));
    // Only an outright refusal beeps; any other answer but Pass drops the character silently.
    if (answer == GuardAnswer::Refuse) plat::Beep();
    if (answer != GuardAnswer::Pass) return 0;
    return ForwardToEdit(w, Msg::Char, wp, lp);
}

} // namespace

// Stands in front of CardEdit's own procedure. The first switch hands system keys to the main
// window, and in the index list the ordinary keys too; the second applies the label checks and
// drawing rules, and what is left goes to the control.
LResult CARDWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    auto& s = Stack();
    auto forward = [&] { return ForwardToEdit(w, msg, wp, lp); };
    switch (msg) {
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar:
        return s.main ? plat::SendMessage(s.main, msg, wp, lp) : 0;
    case Msg::KeyDown:
    case Msg::KeyUp:
    case Msg::Char:
        if (IndexListView() && s.main) return plat::SendMessage(s.main, msg, wp, lp);
        break;
    default:
        break;
    }

    switch (msg) {
    case Msg::KeyDown:
        return CardEditKeyDown(w, wp, lp);
    case Msg::Char:
        return CardEditChar(w, wp, lp);
    case Msg::Cut:
    case Msg::Paste: {
        auto [text, start, end] = EditState(w);
        // Menu commands, Ctrl letters and Shift keys all end here, so one check covers them. Copy
        // changes no text and needs none.
        if (CheckCutOrPaste(text, start, end) != GuardAnswer::Pass) {
            plat::Beep();
            return 0;
        }
        return forward();
    }
    case Msg::RButtonDown:
        if (s.main && CardfileView()) {
            // The point is relative to CardEdit, so it goes by way of screen coordinates to reach
            // the main window's own.
            const plat::Point screen =
                plat::ClientToScreen(w, {plat::LowSigned(static_cast<std::uintmax_t>(lp)),
                                         plat::HighSigned(static_cast<std::uintmax_t>(lp))});
            const plat::Point p = plat::ScreenToClient(s.main, screen);
            return plat::SendMessage(s.main, Msg::RButtonDown, wp, plat::MakeLParam(p.x, p.y));
        }
        return 0;
    case Msg::Paint: {
        // The control paints first, which also marks its area as painted; the white then goes over
        // the finished text.
        const LResult r = forward();
        if (s.blanked) {
            plat::HDC dc = plat::GetDC(w);
            if (dc) dc->FillRect(plat::GetClientRect(w), plat::Brush::Solid(plat::colors::kWhite));
            plat::ReleaseDC(w, dc);
        }
        return r;
    }
    case Msg::Move:
        // The note window sits beside the card: moving the card closes it.
        Call(s.hooks.closeNote, true);
        return forward();
    case Msg::SetCursor:
        if (s.hooks.cardBufferHasCard && s.hooks.cardBufferHasCard()) {
            plat::SetCursor(plat::LoadCursorOr(kCardBufferCursor, plat::StandardCursor::Arrow));
            // A nonzero answer tells Windows that the cursor is set, so nothing replaces it.
            return 1;
        }
        return forward();
    default:
        return forward();
    }
}

// ---- menus and the Duplicate dialog ----------------------------------------------------

void FillFrontCardMenuContext(MenuContext& c) {
    auto& s = Stack();
    if (!s.store) return;
    c.frontCardTagged = s.store->current.IsTagged();
    if (c.view != ViewCardfile) return;
    // Typing not yet committed counts as a change. storeChanged is only raised here, so a value
    // set earlier by the caller survives.
    if ((s.store->current.flags & kCardChanged) || EditModified()) c.storeChanged = true;
    auto hasSelection = [](HWnd edit) {
        if (!edit) return false;
        auto [text, start, end] = EditState(edit);
        return start != end;
    };
    HWnd focus = plat::GetFocus();
    HWnd note = s.hooks.noteWindow ? s.hooks.noteWindow() : nullptr;
    if ((focus == s.cardEdit && hasSelection(s.cardEdit)) || hasSelection(note))
        c.focusEditHasSelection = true;
}

// Ends with the number of copies, or 0 for Cancel, and DialogBox hands that value to Duplicate,
// which checks its upper limits.
LResult DUPLICATECARDDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam) {
    switch (msg) {
    case Msg::InitDialog:
        plat::SetDlgItemText(dlg, kCopiesEdit, "1");
        // 1 lets Windows set the focus to the dialog's first control.
        return 1;
    case Msg::Command:
        switch (plat::LowWord(wp)) {
        case plat::IdOk: {
            const std::optional<int> copies = ParseCopies(plat::GetDlgItemText(dlg, kCopiesEdit));
            if (!copies) {
                ShowMessage(kIdsCopiesNotNumerical, {}, plat::MbOk | plat::MbIconWarning);
                // The dialog stays open after a wrong entry, so it can be corrected.
                return 1;
            }
            plat::EndDialog(dlg, *copies);
            return 1;
        }
        case plat::IdCancel:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace qln
