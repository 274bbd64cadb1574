#pragma once
// The pin window at the top right of the front card and the note window it
// opens beside the card: a lined notepad with Ctrl+D for the date and TAB to
// close it.

#include "organizer/cardfile/card_note.h"
#include "platform/user/window.h"

namespace qln {

inline constexpr int kNoteWindowId = 100;
inline constexpr plat::Rgb kPinNoteColor{255, 0, 0};
inline constexpr plat::Rgb kNoteRuleColor{0, 90, 255};

// Class "Pin" with PINWNDPROC.
bool RegisterPinClass();
plat::LResult PINWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult NOTEWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

bool NoteWindowOpen();
// Opens the front card's note beside the card (as a click on the pin).
bool OpenNoteWindow();
// Stores the note when it was modified (unless `store` is false); with
// `close` the window goes too.
void CloseNoteWindow(bool close, bool store = true);
// The open note follows the front card.
void MoveNoteToFrontCard();
// Alt+N and the "&Note" button in the cardfile view.
void ToggleNoteWindow();
// The open note window as a stamp target.
OpenNoteHolder* NoteWindowHolder();

// The front card has a non-empty stored note (the pin shows red).
bool FrontCardHasNote();

// Ruled lines every `lineHeight` pixels from `top`, across an edit control.
void DrawNoteRules(plat::HWnd edit, int top, int lineHeight);
// Ctrl+D: the date stamp at the caret.
inline constexpr plat::WParam kDateStampChar = 4; // the character Ctrl+D types
void InsertDateStamp(plat::HWnd edit);

// Before the calendar opens: a selected date in the open note. The note is
// closed (stored) in every case.
std::optional<TimeValue> NoteSelectionAsDate();
// Command 97: a selected document in the open note is opened; the note is
// closed (stored). NoDocument when the Run dialog is to open instead.
DocumentLaunch NoteSelectionAsDocument(int* pid = nullptr);

} // namespace qln
