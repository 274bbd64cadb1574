/*
 * Turns clicks, keys and list picks on the button bar into a change of front card, an opened or
 * closed note, or a dialled number. The handlers share the one state object that Bar() returns:
 * creating the bar fills in its handles and destroying the bar resets it. A search starts from
 * Enter in the quick-index box or from a focus change into it. The cardfile view then switches
 * cards through MakeCardCurrent, while the calendar and task views set the store's frontCard and
 * current together. A size message computes the rectangles that painting and hit testing use
 * later. An edited note lives only in the dialog's edit control until StoreCurrentCardNote writes
 * it back.
 */
#include "organizer/shell/ui/button_bar.h"

#include "organizer/base/messages.h"
#include "organizer/base/settings.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/cardfile/card_note.h"
#include "organizer/cardfile/ui/card_entry_form.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/cardfile/ui/note_window.h"
#include "organizer/shell/ui/main_window.h"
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

// The bar's colours in the calendar and task views where the display has no
// background brush for them.
constexpr plat::Rgb kCalendarBarColor{0, 96, 128};
constexpr plat::Rgb kTaskBarColor{96, 64, 128};
constexpr plat::Rgb kButtonShadow{128, 128, 128};

bool InScheduleView() {
    return Shell().CurrentView == ViewCalendar || Shell().CurrentView == ViewTask;
}

// Drops one leading blank, so " Find" is measured and drawn as "Find". Layout and Paint both take
// their labels from here, which keeps the measured width equal to the drawn one.
std::string LabelText(int id) {
    std::string text = plat::LoadString(id);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// Looks the edit up through Bar().cardNote, so it gives null as soon as that handle is cleared,
// even if the window itself still exists.
HWnd NoteEdit() {
    return Bar().cardNote ? plat::GetDlgItem(Bar().cardNote, kCardNoteEditId) : nullptr;
}

// The controls whose selection a focus change into the box searches with,
// and how much of it.
std::size_t SelectionLimitOf(HWnd from) {
    const CardWindows& c = Cards();
    // A null source has to leave here: the entry handles below may be null too and would compare
    // equal to it. Zero tells the caller that this control starts no search.
    if (!from) return 0;
    if (from == c.cardEdit) return kCardEditSelectionMax;
    if (from == c.note) return kNoteSelectionMax;
    if (from == Bar().calendarEntry || from == Bar().taskEntry) return kEntrySelectionMax;
    return 0;
}

// Calendar and task views: the bar's card changes; the dialog follows it.
void SetBarCard(int card) {
    CardStore& store = *Cards().store;
    if (card < 0 || card >= store.CardCount()) return;
    // The open note is stored before the header is copied below, so that store.current is taken
    // from the header as it stands after the note went in.
    if (CurrentCardNoteOpen()) StoreCurrentCardNote();
    store.frontCard = card;
    store.current = store.headers[static_cast<std::size_t>(card)];
    if (CurrentCardNoteOpen()) {
        std::string text, note;
        ReadBody(store, store.current, text, note);
        Bar().noteCard = card;
        plat::SetWindowText(NoteEdit(), note);
        // Filling the edit is not a change by the user. With the flag clear, StoreCurrentCardNote
        // leaves the card alone until something is typed.
        plat::SendMessage(NoteEdit(), Msg::EditSetModify, 0);
    }
}

void ShowCurrentIndexText() {
    if (Bar().quickIndex && Cards().store)
        plat::SetWindowText(Bar().quickIndex, std::string(Cards().store->current.IndexText()));
}

// Hands the focus to the current view's own entry control. In other views, or while that control
// does not exist, the focus stays where it is.
void FocusBack() {
    const CardWindows& c = Cards();
    HWnd target = nullptr;
    switch (Shell().CurrentView) {
    case ViewCardfile:
        target = c.cardEdit;
        break;
    case ViewCalendar:
        target = Bar().calendarEntry;
        break;
    case ViewTask:
        target = Bar().taskEntry;
        break;
    default:
        break;
    }
    if (target) plat::SetFocus(target);
}

// What the quick-index box's edit part and, where the window layer gives
// its keys and focus to the combo box, the combo box itself handle.
bool QuickIndexMessage(Msg msg, WParam wp, LParam lp) {
    // True means the message is used up and must not reach the replaced procedure.
    switch (msg) {
    case Msg::KeyDown:
        if (wp == plat::KeyReturn) {
            QuickIndexEnter();
            return true;
        }
        if (wp == plat::KeyTab) {
            FocusBack();
            return true;
        }
        return false;
    case Msg::Char:
        // Enter and Tab were already acted on at key-down. Their characters are swallowed here so
        // that the edit does not handle the same key again.
        return wp == '\r' || wp == '\t';
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar:
        // Alt combinations belong to the main window, which gets them unchanged. They count as
        // used up even when there is no main window.
        if (HWnd main = Shell().MainWindow) plat::SendMessage(main, msg, wp, lp);
        return true;
    default:
        return false;
    }
}

// The subclass procedure of the quick-index box's edit part and of the box
// itself, over the procedure it replaced: a focus coming in searches with the
// selection it comes from.
LResult QuickIndexSubclass(plat::WndProc previous, HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::SetFocus) {
        // The replaced procedure completes the focus change first, because a failed search moves
        // the focus back to the source from inside this handler. wParam is the window that loses
        // the focus. When the combo box passes the focus on to its own edit part, SelectionLimitOf
        // gives 0 for it, so no second search runs.
        LResult r = plat::CallWindowProc(previous, w, msg, wp, lp);
        SearchFromSelection(plat::HWndFrom(wp));
        return r;
    }
    if (QuickIndexMessage(msg, wp, lp)) return 0;
    return plat::CallWindowProc(previous, w, msg, wp, lp);
}

LResult QuickComboProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    return QuickIndexSubclass(Bar().quickComboPrevious, w, msg, wp, lp);
}

void DrawButton(plat::DC& dc, const BarButton& b, std::string_view caption, bool pressed) {
    const plat::Rect r{b.left, b.top, b.right, b.bottom};
    dc.FillRect(r, plat::Brush::Solid(plat::colors::kLightGray));
    const plat::Brush light = plat::Brush::Solid(plat::colors::kWhite);
    const plat::Brush dark = plat::Brush::Solid(kButtonShadow);
    // Swapping the two edge brushes makes the button look sunken. The bottom and right edges are
    // filled last and therefore own the corner pixels they share with the top and left edges.
    const plat::Brush& upperLeft = pressed ? dark : light;
    const plat::Brush& lowerRight = pressed ? light : dark;
    dc.FillRect({r.left, r.top, r.right, r.top + 1}, upperLeft);
    dc.FillRect({r.left, r.top, r.left + 1, r.bottom}, upperLeft);
    dc.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, lowerRight);
    dc.FillRect({r.right - 1, r.top, r.right, r.bottom}, lowerRight);
    plat::Rect text = pressed ? r.Offset(1, 1) : r;
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetTextColor(plat::colors::kBlack);
    dc.DrawText(caption, text,
                plat::DrawTextFormat::Center | plat::DrawTextFormat::VCenter |
                    plat::DrawTextFormat::SingleLine);
}

// Measures the texts with the bar's own device context, lets ComputeBarLayout place everything,
// then moves the two boxes. The drawn buttons have no windows, so their rectangles merely stay in
// b.layout for Paint and the mouse handler. Without a device context the previous layout remains
// in force.
void Layout(HWnd w) {
    ButtonBar& b = Bar();
    HWnd main = plat::GetParent(w);
    plat::HDC dc = plat::GetDC(w);
    if (!dc) return;
    const plat::TextMetrics tm = dc->GetTextMetrics();
    BarMetrics m;
    // The width comes from the main window less the icon strip and one pixel: a client width of
    // 640 with a strip of 32 leaves 607. Without a parent the bar's own width is used.
    m.width = (main ? plat::GetClientRect(main).Width() : plat::GetClientRect(w).Width()) -
              b.iconWidth - 1;
    m.averageChar = std::max(1, tm.aveCharWidth);
    m.lineHeight = std::max(1, tm.height + tm.externalLeading);
    m.searchLabelWidth = dc->GetTextExtent(LabelText(kIdsSearchCardLabel)).cx;
    m.dialLabelWidth = dc->GetTextExtent(LabelText(kIdsQuickDialLabel)).cx;
    for (int caption : {kIdsNoteButton, kIdsCardButton}) {
        plat::Rect extent{};
        // CalcRect draws nothing and only sets the extent to the size of the caption. The wider of
        // the two captions is kept, so one width fits both buttons.
        dc->DrawText(plat::LoadString(caption), extent,
                     plat::DrawTextFormat::CalcRect | plat::DrawTextFormat::SingleLine);
        m.captionWidth = std::max(m.captionWidth, extent.Width());
    }
    plat::ReleaseDC(w, dc);
    b.layout = ComputeBarLayout(m);
    auto place = [&](HWnd box, const BarBox& at) {
        if (!box) return;
        if (at.hidden) {
            plat::ShowWindow(box, plat::SwHide);
            return;
        }
        // The height given to a combo box includes its dropped list, hence boxDroppedHeight rather
        // than the height of the bar. The box is then shown without being activated, so a resize
        // does not take the focus.
        plat::MoveWindow(box, at.x, 2, at.width, b.layout.boxDroppedHeight, true);
        plat::ShowWindow(box, plat::SwShowNA);
    };
    place(b.quickIndex, b.layout.quickIndex);
    place(b.quickDial, b.layout.quickDial);
}

void Paint(HWnd w) {
    plat::PaintStruct ps;
    plat::HDC dc = plat::BeginPaint(w, ps);
    if (dc) {
        const plat::Rect r = plat::GetClientRect(w);
        const int view = Shell().CurrentView;
        const bool schedule = view == ViewCalendar || view == ViewTask;
        const plat::Rgb face = view == ViewCalendar ? kCalendarBarColor
                               : view == ViewTask   ? kTaskBarColor
                                                    : plat::colors::kLightGray;
        // The plain colour goes on first and remains visible when the view has no brush of its
        // own.
        dc->FillRect(r, plat::Brush::Solid(face));
        // the views' own background brushes, once the display has them
        const QBrush& viewBrush = view == ViewCalendar ? MainUi().display.calendarBackground
                                                       : MainUi().display.taskBackground;
        // Outside the calendar view viewBrush refers to the task brush, even in the cardfile view.
        // The schedule test is what keeps that brush off the grey bar.
        if (schedule && viewBrush.style() != Qt::NoBrush) plat::FillWithBrush(dc, r, viewBrush);
        dc->SetBkMode(plat::BkMode::Transparent);
        dc->SetTextColor(schedule ? plat::colors::kWhite : plat::colors::kBlack);
        const BarLayout& l = Bar().layout;
        const int textHeight = dc->GetTextMetrics().height;
        const int y = std::max(0, (r.Height() - textHeight) / 2);
        dc->TextOut(l.searchLabelX, y, LabelText(kIdsSearchCardLabel));
        dc->TextOut(l.dialLabelX, y, LabelText(kIdsQuickDialLabel));
        DrawButton(*dc, l.note, plat::LoadString(kIdsNoteButton),
                   Bar().pressed == BarButtonId::Note);
        DrawButton(*dc, l.card, plat::LoadString(kIdsCardButton),
                   Bar().pressed == BarButtonId::Card);
    }
    // EndPaint is called with or without a device context, to pair with BeginPaint.
    plat::EndPaint(w, ps);
}

// Creates both boxes or neither. On failure all three handles end up null, which is what the other
// functions test for, and the bar goes on working with its two drawn buttons.
void CreateBoxes(HWnd w) {
    ButtonBar& b = Bar();
    b.quickIndex = plat::CreateWindow("combobox", "",
                                      plat::WsChild | plat::WsVisible | plat::WsVScroll |
                                          plat::WsTabStop | plat::CbsDropDown | plat::CbsSort,
                                      0, 2, 100, 160, w, kQuickIndexId);
    b.quickDial = plat::CreateWindow("combobox", "",
                                     plat::WsChild | plat::WsVisible | plat::WsVScroll |
                                         plat::WsTabStop | plat::CbsDropDownList,
                                     0, 2, 100, 160, w, kQuickDialId);
    b.quickIndexEdit = b.quickIndex ? plat::GetDlgItem(b.quickIndex, kComboEditId) : nullptr;
    if (!b.quickIndex || !b.quickDial || !b.quickIndexEdit) {
        // The edit part is a child of the quick-index box and goes with it, so it needs no destroy
        // call of its own.
        if (b.quickIndex) plat::DestroyWindow(b.quickIndex);
        if (b.quickDial) plat::DestroyWindow(b.quickDial);
        b.quickIndex = b.quickDial = b.quickIndexEdit = nullptr;
        ShowWarning(kIdsNotEnoughMemory);
        return;
    }
    plat::SendMessage(b.quickIndex, Msg::ComboLimitText, kQuickIndexLimit);
    // The edit and the combo box each get a procedure, and each replaced one is kept separately,
    // because the two subclass procedures must pass messages on to different originals.
    b.quickEditPrevious = plat::SetWindowProc(b.quickIndexEdit, QUICKINDEXWNDPROC);
    b.quickComboPrevious = plat::SetWindowProc(b.quickIndex, QuickComboProc);
    // Names handed to FillQuickDial before the box existed were stored but not listed. Passing
    // them through it again puts them into the new box.
    std::vector<QuickDialEntry> entries = std::move(b.quickDialEntries);
    FillQuickDial(std::move(entries));
}

void Act(BarButtonId button) {
    if (button == BarButtonId::Note) ToggleCardNote();
    if (button == BarButtonId::Card) AddCardFromBar();
}

// The entry form tells the bar of each card it adds.
void HookEntryForm() {
    CardWindows& c = Cards();
    c.cardAdded = [](int card) {
        if (Shell().CurrentView == ViewCardfile || !Bar().quickIndex) return;
        // A new card can change the numbers of cards already listed. The table is adjusted first
        // and then copied line by line into the box's item data, since both must name the same
        // cards.
        ShiftQuickListAfterAdd(Bar().quickCards, card);
        for (std::size_t i = 0; i < Bar().quickCards.size(); ++i)
            plat::SendMessage(Bar().quickIndex, Msg::ComboSetItemData, i, Bar().quickCards[i]);
    };
    c.entryFormClosed = [] {
        if (Shell().CurrentView != ViewCardfile) ShowCurrentIndexText();
    };
    c.noteDialog = nullptr;
    c.closeNoteDialog = [] { CloseCurrentCardNote(); };
}

} // namespace

ButtonBar& Bar() {
    static ButtonBar bar;
    return bar;
}

// Gives -1 while no dialog is open, because closing it resets noteCard.
int ButtonBar::DialogNote::Card() const {
    return Bar().noteCard;
}
std::string ButtonBar::DialogNote::Text() const {
    return plat::GetWindowText(NoteEdit());
}
// Marks the edit as modified, unlike the code that loads a card's note, so that the replaced text
// is written to the card at the next store.
void ButtonBar::DialogNote::Replace(const std::string& note) {
    plat::SetWindowText(NoteEdit(), note);
    plat::SendMessage(NoteEdit(), Msg::EditSetModify, 1);
}

bool RegisterBarClass() {
    const std::string name = plat::LoadString(kIdsClassBar1);
    // A class that is already registered counts as success, so this may be called again, for
    // instance by each CreateButtonBar.
    if (plat::FindClass(name)) return true;
    plat::WindowClass wc;
    wc.name = name;
    wc.proc = BAR1WNDPROC;
    wc.style = plat::CsHRedraw | plat::CsVRedraw;
    wc.background = QBrush(QColor(192, 192, 192));
    return plat::RegisterClass(wc);
}

HWnd CreateButtonBar(HWnd main, int x, int y, int width, int height) {
    if (!RegisterBarClass()) return nullptr;
    return plat::CreateWindow(plat::LoadString(kIdsClassBar1), "", plat::WsChild | plat::WsVisible,
                              x, y, width, height, main, kButtonBarId);
}

// The window procedure of the bar. Creation succeeds even if the boxes could not be made, and
// destruction has a fixed order: the note is closed while its handles are still known, the boxes
// get their procedures back, and only then is the state cleared.
LResult BAR1WNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    ButtonBar& b = Bar();
    switch (msg) {
    case Msg::Create:
        b.bar = w;
        CreateBoxes(w);
        HookEntryForm();
        return 0;
    case Msg::Destroy:
        if (b.cardNote) CloseCurrentCardNote();
        // The boxes go after the bar: they get their own procedures back first.
        if (b.quickIndexEdit && b.quickEditPrevious)
            plat::SetWindowProc(b.quickIndexEdit, b.quickEditPrevious);
        if (b.quickIndex && b.quickComboPrevious)
            plat::SetWindowProc(b.quickIndex, b.quickComboPrevious);
        // This clears the saved procedures that the subclass procedures look up in Bar(), so it
        // must come after both have been put back. It also drops the dial function, the entry
        // handles and the quick-dial names, which have to be supplied again for a new bar.
        b = ButtonBar{};
        return 0;
    case Msg::Size:
        Layout(w);
        return 0;
    case Msg::Paint:
        Paint(w);
        return 0;
    case Msg::LButtonDown: {
        const int x = plat::LowSigned(lp), y = plat::HighSigned(lp);
        BarButtonId hit = b.layout.note.Contains(x, y)   ? BarButtonId::Note
                          : b.layout.card.Contains(x, y) ? BarButtonId::Card
                                                         : BarButtonId::None;
        if (hit == BarButtonId::None) return 0;
        b.pressed = hit;
        // The capture brings the button-up message here even when the pointer has left the bar, so
        // a pressed button cannot stay drawn as sunken.
        plat::SetCapture(w);
        plat::InvalidateRect(w, nullptr, false);
        plat::UpdateWindow(w);
        return 0;
    }
    case Msg::LButtonUp: {
        if (b.pressed == BarButtonId::None) return 0;
        // The button is released, and the bar repainted, before the action runs. The action may
        // open a window or a form, and the bar should not look pressed behind it.
        const BarButtonId released = b.pressed;
        b.pressed = BarButtonId::None;
        plat::ReleaseCapture();
        plat::InvalidateRect(w, nullptr, false);
        plat::UpdateWindow(w);
        Act(released);
        return 0;
    }
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        const unsigned code = plat::HighWord(wp);
        // Other notifications from the boxes are ignored. With no line selected the query below
        // gives a negative number, which both pick functions reject.
        if (code != plat::CbnSelChange && code != plat::CbnDblClk) return 0;
        if (id == kQuickIndexId)
            PickQuickIndexLine(
                static_cast<int>(plat::SendMessage(b.quickIndex, Msg::ComboGetCurSel)));
        if (id == kQuickDialId)
            PickQuickDial(static_cast<int>(plat::SendMessage(b.quickDial, Msg::ComboGetCurSel)));
        return 0;
    }
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar:
        if (HWnd main = Shell().MainWindow) return plat::SendMessage(main, msg, wp, lp);
        return 0;
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

LResult QUICKINDEXWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    return QuickIndexSubclass(Bar().quickEditPrevious, w, msg, wp, lp);
}

void QuickIndexEnter() {
    CardWindows& c = Cards();
    if (!c.store || !Bar().quickIndex) return;
    // A store can exist without an open cardfile. The empty path shows that, and the user is told
    // to open one instead of getting a failed search.
    if (c.store->cardfilePath.empty()) {
        ShowMessage(kIdsOpenCardfileFirst, {}, plat::MbOk | plat::MbIconWarning);
        return;
    }
    const std::string text = plat::GetWindowText(Bar().quickIndex).substr(0, kQuickIndexTextMax);
    if (Shell().CurrentView == ViewCardfile) {
        // In this view Enter goes straight to the one card found and leaves the drop-down list
        // alone. The list of matches belongs to the calendar and task views.
        if (auto found = SearchIndexFromBox(*c.store, text)) MakeCardCurrent(*found);
    } else if (InScheduleView()) {
        QuickSearch(text);
    }
}

// Needs a store, which QuickIndexEnter has checked. With no match the old list and the front card
// stay as they were.
void QuickSearch(std::string_view text) {
    ButtonBar& b = Bar();
    CardStore& store = *Cards().store;
    const std::vector<int> found = QuickSearchCards(store, text);
    if (found.empty()) {
        ShowSelectionNotFound(text);
        return;
    }
    const std::string typed(text);
    plat::SendMessage(b.quickIndex, Msg::ComboResetContent);
    for (int card : found) {
        const std::string index(store.headers[static_cast<std::size_t>(card)].IndexText());
        LResult line = plat::SendMessage(b.quickIndex, Msg::ComboAddString, 0,
                                         reinterpret_cast<LParam>(index.c_str()));
        if (line >= 0)
            plat::SendMessage(b.quickIndex, Msg::ComboSetItemData, static_cast<WParam>(line), card);
    }
    // the table of card numbers follows the list's (sorted) order
    b.quickCards.clear();
    const int count = static_cast<int>(plat::SendMessage(b.quickIndex, Msg::ComboGetCount));
    for (int i = 0; i < count; ++i)
        b.quickCards.push_back(
            static_cast<int>(plat::SendMessage(b.quickIndex, Msg::ComboGetItemData, i)));
    plat::SetWindowText(b.quickIndex, typed);
    // The first card in search order becomes the front card, which need not be the top line of the
    // sorted list. In the example with 4 found before 9, card 4 comes to the front.
    SetBarCard(found.front());
    plat::SendMessage(b.quickIndex, Msg::ComboShowDropDown, 1);
}

void PickQuickIndexLine(int line) {
    ButtonBar& b = Bar();
    // The upper bound also covers an empty table, and -1 stands for no selection.
    if (line < 0 || line >= static_cast<int>(b.quickCards.size())) return;
    SetBarCard(b.quickCards[static_cast<std::size_t>(line)]);
}

// The list and its table of card numbers are emptied together, since a line number is used as an
// index into the table.
void ClearQuickIndexList() {
    ButtonBar& b = Bar();
    if (b.quickIndex) plat::SendMessage(b.quickIndex, Msg::ComboResetContent);
    b.quickCards.clear();
}

void SearchFromSelection(HWnd from) {
    CardWindows& c = Cards();
    // A limit of 0 means the focus came from a control that is not searched with. Nothing happens
    // then, nor when the selection is empty.
    const std::size_t limit = SelectionLimitOf(from);
    if (!limit || !c.store || !Bar().quickIndex) return;
    const std::string selection = SelectedText(from, limit).value_or("");
    if (selection.empty()) return;
    const auto found = CardForSelection(*c.store, selection);
    if (!found) {
        ShowSelectionNotFound(selection);
        // Returns the user to the control with the selection, as there is no card to show in the
        // box.
        plat::SetFocus(from);
        return;
    }
    CardStore& store = *c.store;
    plat::SetWindowText(Bar().quickIndex,
                        std::string(store.headers[static_cast<std::size_t>(*found)].IndexText()));
    // The box already shows the card's index text at this point, so the front card needs nothing
    // more.
    if (*found == store.frontCard) return;
    if (Shell().CurrentView == ViewCardfile) {
        MakeCardCurrent(*found);
    } else {
        if (CurrentCardNoteOpen()) CloseCurrentCardNote();
        // The note was closed above and the old front card is committed here, both before
        // frontCard moves. If the commit fails, the old card stays in front.
        if (!CommitFrontCard()) return;
        store.frontCard = *found;
        store.current = store.headers[static_cast<std::size_t>(*found)];
    }
}

void FillQuickDial(std::vector<QuickDialEntry> entries) {
    ButtonBar& b = Bar();
    b.quickDialEntries = std::move(entries);
    // Without a box the entries are still kept, and CreateBoxes lists them later.
    if (!b.quickDial) return;
    plat::SendMessage(b.quickDial, Msg::ComboResetContent);
    for (std::size_t i = 0; i < b.quickDialEntries.size(); ++i) {
        LResult line =
            plat::SendMessage(b.quickDial, Msg::ComboAddString, 0,
                              reinterpret_cast<LParam>(b.quickDialEntries[i].name.c_str()));
        if (line >= 0)
            plat::SendMessage(b.quickDial, Msg::ComboSetItemData, static_cast<WParam>(line),
                              static_cast<LParam>(i));
    }
}

void PickQuickDial(int line) {
    ButtonBar& b = Bar();
    if (line < 0 || !b.quickDial) return;
    const auto entry =
        static_cast<std::size_t>(plat::SendMessage(b.quickDial, Msg::ComboGetItemData, line));
    // A negative result from the query becomes a very large unsigned value and is turned away here
    // as well.
    if (entry >= b.quickDialEntries.size()) return;
    const std::string& number = b.quickDialEntries[entry].number;
    // Dialling needs both the modem setting and a dial function. Otherwise the number is shown in
    // a message box for the user to dial by hand.
    if (ReadSettingInt(keys::HasModem) && b.dial) {
        b.dial(number);
        return;
    }
    plat::MessageBoxRequest box;
    box.owner = plat::GetFocus();
    box.text = number;
    box.caption = plat::LoadString(kIdsQuickDialLabel);
    box.style = plat::MbOk | plat::MbIconInformation;
    plat::MessageBox(box);
}

void ToggleCardNote() {
    if (Shell().CurrentView == ViewCardfile) {
        ToggleNoteWindow();
    } else if (InScheduleView()) {
        if (CurrentCardNoteOpen())
            CloseCurrentCardNote();
        else
            OpenCurrentCardNote();
    }
}

void AddCardFromBar() {
    if (NoteWindowOpen()) CloseNoteWindow(true);
    // Closing stores an edited note under its present card number, before an added card can shift
    // the numbering.
    if (CurrentCardNoteOpen()) CloseCurrentCardNote();
    RunAddCommand();
}

// ---- the "Current Card Note" dialog ----------------------------------------------

bool CurrentCardNoteOpen() {
    // The handle alone is not enough: IsWindow also rules out a dialog that was destroyed without
    // CloseCurrentCardNote.
    return Bar().cardNote && plat::IsWindow(Bar().cardNote);
}

bool OpenCurrentCardNote() {
    if (CurrentCardNoteOpen()) return true;
    if (!InScheduleView() || !Cards().store) return false;
    // The dialog records its own handle in Bar().cardNote during InitDialog, so the handle
    // returned here serves only to detect failure.
    HWnd dlg = plat::CreateDialog(kCardNoteTemplate, Shell().MainWindow, CARDNOTEDLGPROC);
    if (!dlg) {
        ShowWarning(kIdsNotEnoughMemory);
        return false;
    }
    return true;
}

// True means that the card is up to date, including the case of no open or no modified note. False
// means that the text could not be stored and is still marked as modified.
bool StoreCurrentCardNote() {
    HWnd edit = NoteEdit();
    CardStore* store = Cards().store;
    if (!edit || !store || plat::SendMessage(edit, Msg::EditGetModify) == 0) return true;
    const int card = Bar().noteCard;
    if (card < 0 || card >= store->CardCount()) return false;
    std::string text, old;
    // StoreCardNote takes the card's text and note together, so the unchanged text is read back
    // first. The old note is read along with it and dropped.
    if (!ReadBody(*store, store->headers[static_cast<std::size_t>(card)], text, old)) {
        ShowWarning(kIdsNotEnoughMemory);
        return false;
    }
    if (!StoreCardNote(*store, card, text, NoteToStore(plat::GetWindowText(edit)))) return false;
    // Cleared only after a successful store, so a failed one can be tried again.
    plat::SendMessage(edit, Msg::EditSetModify, 0);
    return true;
}

void CloseCurrentCardNote() {
    ButtonBar& b = Bar();
    if (!CurrentCardNoteOpen()) return;
    StoreCurrentCardNote();
    HWnd dlg = b.cardNote;
    // The original procedure goes back while cardNote is still set, because NoteEdit finds the
    // edit through it.
    if (HWnd edit = NoteEdit(); edit && b.editBoxPrevious)
        plat::SetWindowProc(edit, b.editBoxPrevious);
    // All references to the dialog are dropped before its window is destroyed. Messages sent
    // during the destruction then find it closed, and a nested call of this function returns at
    // once.
    b.cardNote = nullptr;
    Cards().noteDialog = nullptr;
    b.noteCard = -1;
    plat::DestroyWindow(dlg);
    if (HWnd main = Shell().MainWindow)
        plat::PostMessage(main, static_cast<Msg>(kFreeDialogMessage), 1, 0);
    if (Shell().CurrentView == ViewCalendar && b.calendarEntry) plat::SetFocus(b.calendarEntry);
    if (Shell().CurrentView == ViewTask && b.taskEntry) plat::SetFocus(b.taskEntry);
}

LResult CARDNOTEDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    (void)lp;
    switch (msg) {
    // Fills the dialog from the front card. The handle and card number are set before noteHolder
    // is published, since its methods read both. OpenCurrentCardNote has made sure that a store
    // exists.
    case Msg::InitDialog: {
        ButtonBar& b = Bar();
        b.cardNote = dlg;
        HWnd edit = plat::GetDlgItem(dlg, kCardNoteEditId);
        b.editBoxPrevious = plat::SetWindowProc(edit, EDITBOXWNDPROC);
        plat::SendMessage(edit, Msg::EditLimitText, kCurrentNoteEditLimit);
        CardStore& store = *Cards().store;
        b.noteCard = store.frontCard;
        std::string text, note;
        ReadBody(store, store.current, text, note);
        plat::SetWindowText(edit, note);
        // Loading the note must not count as an edit, or closing an untouched dialog would write
        // the card.
        plat::SendMessage(edit, Msg::EditSetModify, 0);
        plat::SendMessage(edit, Msg::EditSetSel, 0, 0);
        Cards().noteDialog = &b.noteHolder;
        return 1;
    }
    case Msg::Command:
        if (plat::LowWord(wp) == static_cast<unsigned>(plat::IdCancel)) {
            CloseCurrentCardNote();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

LResult EDITBOXWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    // Claims Enter and Tab from the dialog's keyboard handling. Without this they would press a
    // default button or move the focus and never arrive as the characters handled below.
    case Msg::GetDialogCode: {
        LResult code = plat::CallWindowProc(Bar().editBoxPrevious, w, msg, wp, lp);
        if (wp == plat::KeyReturn) code |= plat::DlgcWantAllKeys;
        if (wp == plat::KeyTab) code |= plat::DlgcWantTab;
        return code;
    }
    case Msg::KeyDown:
        if (wp == plat::KeyTab) return 0;
        break;
    case Msg::Char:
        if (wp == '\r') {
            // a line break while the note has room for it, up to its own limit
            if (plat::GetWindowTextLength(w) + 2 <= static_cast<int>(kCurrentNoteEditLimit)) {
                plat::SendMessage(w, Msg::EditReplaceSel, 0, reinterpret_cast<LParam>("\r\n"));
                plat::SendMessage(w, Msg::EditSetModify, 1);
            } else {
                plat::Beep();
            }
            return 0;
        }
        if (wp == '\t') {
            // as the note window's TAB: a double click on the pin closes the note
            if (Cards().pin)
                plat::PostMessage(Cards().pin, Msg::LButtonDblClk, 0, 0);
            else
                CloseCurrentCardNote();
            // Closing may already have destroyed this window, so the message ends here and is not
            // passed on to the replaced procedure.
            return 0;
        }
        if (wp == kDateStampChar) {
            InsertDateStamp(w);
            return 0;
        }
        break;
    case Msg::Paint: {
        // The edit paints itself first. The ruled lines are drawn afterwards, since its own
        // painting would otherwise cover them, and use the font's line spacing, or 16 when there
        // is no widget to ask.
        LResult r = plat::CallWindowProc(Bar().editBoxPrevious, w, msg, wp, lp);
        QWidget* widget = plat::WidgetOf(w);
        DrawNoteRules(w, 0, widget ? QFontMetrics(widget->font()).lineSpacing() : 16);
        return r;
    }
    default:
        break;
    }
    return plat::CallWindowProc(Bar().editBoxPrevious, w, msg, wp, lp);
}

} // namespace qln
