#pragma once
// The card stack window: the stack of cards painted in the main window's
// client area in the cardfile view, the card edit control `CardEdit` over the
// front card (subclassed by CARDWNDPROC so that field labels cannot be
// edited), the index list view, and the operations every other part uses to
// move text between CardEdit and the card store: show the front card and
// commit it. The main window hands this file the messages of these two views
// (CardStackMessage) and the card-level commands (CardStackCommand).

#include "organizer/base/layout.h"
#include "organizer/base/menu_context.h"
#include "organizer/cardfile/card_stack.h"
#include "organizer/cardfile/card_store.h"
#include "platform/gdi/dc.h"
#include "platform/user/window.h"

#include <functional>

namespace qln {

// What the stack asks of the note window and the card clipboard buffer;
// each does nothing until those parts connect it.
struct CardStackHooks {
    std::function<void(bool store)> closeNote; // close the note window, storing it or not
    std::function<void()> storeNote;           // store the open note and keep it open
    std::function<void(int card)> moveNoteToCard;
    std::function<void()> openNote; // as a click on the pin window
    std::function<void()> repaintPin;
    std::function<plat::HWnd()> noteWindow; // the open note window, or nullptr
    std::function<bool()> cardBufferHasCard;
};

struct CardStackWindow {
    plat::HWnd main = nullptr;     // the window the stack is painted in
    plat::HWnd cardEdit = nullptr; // CardEdit
    CardStore* store = nullptr;
    DisplayMetrics metrics;           // line height and average width of the system font
    CardSize card;                    // CardWidth, CardHeight
    plat::Font cardFont;              // the bold font of CardEdit and the bands
    int charWidth = 8;                // average width of the card font
    int firstVisible = 0;             // FirstVisible of the index list
    bool scrolling = false;           // inside a card scroll sequence
    int scrollStart = 0;              // the front card when the sequence began
    bool blanked = false;             // CardEdit is covered while the sequence moves cards
    unsigned shownGeneration = 0;     // the store's generation whose card CardEdit shows
    plat::WndProc editProc = nullptr; // CardEdit's own procedure, behind CARDWNDPROC
    bool swallowChar = false;         // a refused key takes its character message with it
    bool noteStored = false;          // a card scroll has stored the open note, which stays open
    CardStackHooks hooks;
};

// The one stack of the program.
CardStackWindow& Stack();

// The bold card font (the normal font's description with weight 700) and the
// metrics of the display's system font.
plat::Font CreateCardFont();
DisplayMetrics MeasureDisplayMetrics();

// Connects the stack to the main window and CardEdit (which it subclasses
// with CARDWNDPROC and limits to 5120 characters).
void AttachCardStack(plat::HWnd main, plat::HWnd cardEdit, CardStore& store,
                     const DisplayMetrics& metrics, CardSize card);
// Gives CardEdit its own procedure back and forgets the windows.
void DetachCardStack();

plat::LResult CARDWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// The main window's layout for its present client size.
MainLayout StackMainLayout();
StackLayout CurrentStackLayout();
// Places CardEdit over the front card (the cardfile view's part of the layout).
void PlaceCardEdit();

// Messages of the main window in the cardfile and index list views: paint,
// keys, characters, scrolling, left-button clicks, focus. True when handled
// here. (The right button's card pop-up menu is the main window's.)
bool CardStackMessage(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp,
                      plat::LResult* result);
// Untag All (98), Cut (122), Copy (123), Paste (125), Duplicate (204), Tag
// One (417). True when handled here.
bool CardStackCommand(unsigned command);

// The painting of the two views.
void PaintCardfileView(plat::HDC dc);
void PaintIndexList(plat::HDC dc);

// Show the front card: the header becomes the current header and, in the
// cardfile view, its card text goes into CardEdit.
bool ShowFrontCard(int index);
// After the store's headers were replaced by another set: CardEdit, the pin,
// the stack and the index list show the store's front card, and nothing shown
// before is left to be committed.
void ShowReplacedHeaders();
// Commit the front card into slot `slot` (the front card's own by default).
bool CommitFrontCard(int slot);
bool CommitFrontCard();

// The view switches' part: the front card shown with the horizontal scroll
// range, or the index list's first line and vertical scroll range.
void EnterCardfileView();
void EnterIndexListView();

// Jump to letter 'A'-'Z' (either case): in the cardfile view the found card
// comes to the front, in the index list the highlight moves.
void JumpToLetter(char letter);
// Card scroll: a horizontal scroll code and position.
void CardScroll(unsigned code, int position);
// The index list's highlight moves to a card (scrolled into sight).
void SelectInIndexList(int card);

// The menu conditions that depend on the front card and CardEdit.
void FillFrontCardMenuContext(MenuContext& context);

// The Duplicate dialog (template 14): the number of copies, 0 for none.
plat::LResult DUPLICATECARDDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

} // namespace qln
