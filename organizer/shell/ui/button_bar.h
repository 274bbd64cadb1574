#pragma once
// The button bar (class "BAR1") along the top of the main window in the
// cardfile, calendar and task views: the quick-index box with its subclassed
// edit, the "&Note" and "+ Card" buttons it draws, the quick-dial box, and the
// "Current Card Note" dialog of the calendar and task views.

#include "organizer/cardfile/card_note.h"
#include "organizer/shell/quick_index.h"
#include "platform/user/dialog.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qln {

inline constexpr int kQuickIndexId = 930;
inline constexpr int kQuickDialId = 962;
inline constexpr int kCardNoteTemplate = 1026;
inline constexpr int kCardNoteEditId = 11;
inline constexpr int kComboEditId = 1001; // the edit part of a combo box
// Posted to the main window after a modeless dialog went; wParam 1: the
// "Current Card Note" dialog.
inline constexpr unsigned kFreeDialogMessage = 5912;

enum class BarButtonId { None = -1, Note = 0, Card = 1 };

struct QuickDialEntry {
    std::string name;
    std::string number;
};

struct ButtonBar {
    plat::HWnd bar = nullptr;
    plat::HWnd quickIndex = nullptr;     // combo box 930
    plat::HWnd quickIndexEdit = nullptr; // its edit part
    plat::HWnd quickDial = nullptr;      // combo box 962
    plat::HWnd cardNote = nullptr;       // the "Current Card Note" dialog while open
    std::vector<int> quickCards;         // card numbers of the quick-index list, in list order
    std::vector<QuickDialEntry> quickDialEntries;
    BarButtonId pressed = BarButtonId::None;
    BarLayout layout;
    int iconWidth = 32; // of the icon strip the bar leaves room for
    // The views' entry controls (focus targets, selections to search with).
    plat::HWnd calendarEntry = nullptr;
    plat::HWnd taskEntry = nullptr;
    // Dials a number with the modem.
    std::function<void(std::string_view number)> dial;
    // The procedures the subclassed quick-index edit, quick-index box and note
    // edit had before.
    plat::WndProc quickEditPrevious = nullptr;
    plat::WndProc quickComboPrevious = nullptr;
    plat::WndProc editBoxPrevious = nullptr;
    int noteCard = -1; // the card the "Current Card Note" dialog shows
    // The dialog's note as the cardfile's stamps see it.
    class DialogNote final : public OpenNoteHolder {
    public:
        int Card() const override;
        std::string Text() const override;
        void Replace(const std::string& note) override;
    } noteHolder;
};

ButtonBar& Bar();

bool RegisterBarClass();
// Creates the bar as child 941 of the main window.
plat::HWnd CreateButtonBar(plat::HWnd main, int x, int y, int width, int height);

plat::LResult BAR1WNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult QUICKINDEXWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult CARDNOTEDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult EDITBOXWNDPROC(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Enter in the quick-index box.
void QuickIndexEnter();
// Calendar and task views: lists the cards whose index text holds the text.
void QuickSearch(std::string_view text);
// A line of the quick-index list was picked.
void PickQuickIndexLine(int line);
// Entering the cardfile view empties the list.
void ClearQuickIndexList();
// The quick-index box gets the focus from `from`: its selection finds a card.
void SearchFromSelection(plat::HWnd from);

// The quick-dial box lists these names.
void FillQuickDial(std::vector<QuickDialEntry> entries);
void PickQuickDial(int line);

// "&Note" and Alt+N: the note window (cardfile view) or the "Current Card
// Note" dialog (calendar and task views) opens or closes.
void ToggleCardNote();
// "+ Card": closes an open note, then Add.
void AddCardFromBar();

bool CurrentCardNoteOpen();
bool OpenCurrentCardNote();
// Stores the dialog's text into its card when it was modified.
bool StoreCurrentCardNote();
void CloseCurrentCardNote();

} // namespace qln
