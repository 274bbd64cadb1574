#pragma once
// The dialogs and commands of search and extract: the string search dialog
// (template 6), the condition dialog (41), the index extract (47), the note
// search dialog (49), the modeless find-next boxes (31 for the string search,
// 42 for the conditional ones) and the commands 160-164, 315, 317, 318, 332
// and 413 over the attached card stack and the program's search state.

#include "organizer/cardfile/search.h"
#include "platform/user/window.h"

#include <optional>
#include <string>

namespace qln {

inline constexpr int kStringSearchTemplate = 6;
inline constexpr int kConditionsTemplate = 41;
inline constexpr int kIndexExtractTemplate = 47;
inline constexpr int kNoteSearchTemplate = 49;
inline constexpr int kFindNextStringTemplate = 31;
inline constexpr int kFindNextConditionTemplate = 42;

inline constexpr int kSearchModeSearch = 100;
inline constexpr int kSearchModeExtract = 200;

// Fills list box 12 of a dialog with the front cardfile's field labels,
// "#CATE" first when asked.
void ListFormatFields(plat::HWnd dlg, bool withCategory);

// What each dialog starts from and gives back.
struct StringSearchContext {
    int mode = kSearchModeSearch;
    SearchState* state = nullptr; // OK sets searchText and target
};
struct ConditionsContext {
    int mode = kSearchModeSearch;
    std::optional<std::string> format; // nothing: the cardfile has no format block
    QuerySet* query = nullptr;         // OK fills it
    // While the dialog runs: the condition edit that last lost the focus (a
    // picked field or operator goes there) and whether the examples show.
    int targetEdit = 0;
    bool examplesShown = false;
};
struct IndexExtractContext {
    std::optional<IndexRange> range; // set by OK
};
struct NoteSearchContext {
    int mode = kSearchModeSearch;
    SearchState* state = nullptr; // OK sets the category and the date range
};

plat::LResult STRINGSEARCHDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult QUERYDLG(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult INDEXEXTRACTDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult NOTESEARCHDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);
plat::LResult FINDNEXTDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// The find-next box while one exists, and its end (as by its Cancel, without
// moving the focus) when the main window leaves the cardfile view.
plat::HWnd FindNextBox();
void DestroyFindNextBox();

// Commands 160, 161, 162, 163, 164, 315, 317, 318, 332 and 413; false for
// any other command.
bool SearchCommand(unsigned command);

} // namespace qln
