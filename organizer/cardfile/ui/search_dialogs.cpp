/*
 * Turns the search and extract commands of the cardfile into dialogs, walks over the cards and
 * window updates. SearchCommand is the entry: it runs a modal dialog whose OK handler checks the
 * input and passes it back through a context struct, then starts a search or an extract on the
 * attached store. The criteria stay in the program's SearchState, so a repeat needs no new dialog;
 * the modeless find-next box asks for one by sending a command to the main window. A search brings
 * the found card to the front, while an extract replaces the stored set of cards and redraws the
 * view. Typed text has to be committed and the open note stored before an extract walks the cards.
 */
#include "organizer/cardfile/ui/search_dialogs.h"

#include "organizer/base/commands.h"
#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/cardfile/ui/dialog_lists.h"
#include "organizer/cardfile/ui/note_window.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"

#include <array>
#include <utility>

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr unsigned kWarning = plat::MbOk | plat::MbIconWarning;

// Control numbers are local to a dialog and repeat between them: 111 is an option here, a
// condition edit in the conditions dialog and the From edit in the index extract. An id therefore
// means something only together with the procedure that receives it. The note search dialog also
// uses kModeLabel.
enum StringSearchControl : int {
    kModeLabel = 100,
    kSearchEdit = 11,
    kOnIndex = 111,
    kOnCard = 112,
    kOnNote = 113
};
enum ConditionsControl : int {
    kFieldList = 12,
    kOperatorList = 140,
    kCondition11 = 110,
    kCondition12 = 111,
    kCondition21 = 120,
    kCondition22 = 121,
    kExampleButton = 38,
};
enum IndexExtractControl : int { kFromEdit = 111, kToEdit = 112 };
// kCalls to kLetter must stay consecutive, because CheckRadioButton gets them as the first and
// last id of one group.
enum NoteSearchControl : int {
    kCalls = 131,
    kCalendar = 132,
    kLetter = 133,
    kDateFrom = 141,
    kDateTo = 142
};

// The order is a contract: ConditionsOk hands the four texts to AcceptConditions in this order,
// and ToggleExamples pairs the edit at position i with list entry i and example part i.
constexpr std::array<int, 4> kConditionEdits = {kCondition11, kCondition12, kCondition21,
                                                kCondition22};
constexpr std::size_t kOperatorTargetMax = 30; // characters of the target edit read for an operator
constexpr std::size_t kNoteDateMax = 30;
// Longest piece kept of each tab-separated example; SplitAt cuts off the rest.
constexpr std::size_t kFieldExampleMax = 8;
constexpr std::size_t kCategoryExampleMax = 5;

// The store, index and windows the commands work on: the attached stack's.
CardStore& Store() {
    // Without an attached stack the program's own store is used, so extracts also work when no
    // card window is up. Index falls back in the same way.
    return Stack().store ? *Stack().store : Cardfile().store;
}
CardIndexList& Index() {
    return Cards().index ? *Cards().index : Cardfile().index;
}
// One state serves the whole program. It outlives the dialogs, which is what lets find-next repeat
// the last criteria.
SearchState& State() {
    return Cardfile().search;
}
HWnd Main() {
    return Shell().MainWindow;
}
HWnd CardEditWindow() {
    return Stack().cardEdit;
}

// Shows the wait cursor for the length of a scope and puts the former one back on every way out,
// early returns included. Copying is disabled because a copy would restore the cursor a second
// time.
class WaitCursor {
public:
    WaitCursor() : previous_(plat::SetCursor(plat::LoadCursor(plat::StandardCursor::Wait))) {}
    ~WaitCursor() { plat::SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    plat::HCursor previous_;
};

using dialogs::ContextOf;
using dialogs::ListSelection;
using dialogs::ListText;

// Cuts text at each separator and shortens every part to max characters. Empty parts are kept, so
// positions stay aligned: "ab,,cde" with max 2 gives "ab", "" and "cd". Empty text gives one empty
// part.
std::vector<std::string> SplitAt(std::string_view text, char separator, std::size_t max) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        auto end = text.find(separator, at);
        // After a trailing separator, at equals text.size(); substr still accepts that and yields
        // the empty last part.
        parts.emplace_back(text.substr(
            at, std::min(end == std::string_view::npos ? text.size() - at : end - at, max)));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return parts;
}

// Returns the start and end offsets of the selection; both are equal when there is just a caret.
// The message writes through the two pointers, so the variables must be of the 32-bit type it
// expects.
std::pair<std::size_t, std::size_t> EditSelection(HWnd edit) {
    unsigned start = 0, end = 0;
    plat::SendMessage(edit, Msg::EditGetSel, reinterpret_cast<WParam>(&start),
                      reinterpret_cast<LParam>(&end));
    return {start, end};
}

// Selects from position up to, but not including, position + length: 10 and 4 select offsets 10 to
// 13. A length of 0 merely places the caret.
void SelectInEdit(HWnd edit, std::size_t position, std::size_t length) {
    plat::SendMessage(edit, Msg::EditSetSel, static_cast<WParam>(position),
                      static_cast<LParam>(position + length));
}

// ---- bringing a found card to the front -------------------------------------------------

bool BringToFront(int card) {
    // A hit on the card already in front counts as success without making it current again.
    if (card == Store().frontCard) return true;
    if (!MakeCardCurrent(card)) {
        // The user is told here, so callers just return false, the same result as for no hit.
        ShowWarning(kIdsNotEnoughMemory);
        return false;
    }
    return true;
}

// Commits the front card and closes its note (storing it), so that the walk
// and the save prompt see what was typed.
bool CommitBeforeWalk() {
    if (NoteWindowOpen()) CloseNoteWindow(true);
    // Outside the cardfile view, or with no attached stack, there is no front card edit to commit.
    // That counts as success and the command goes on.
    if (Shell().CurrentView != ViewCardfile || !Stack().store) return true;
    return CommitFrontCard();
}

// ---- the find-next boxes ----------------------------------------------------------------

void OpenFindNextBox(int templateId) {
    // Taken by reference, so the new handle lands in the shared slot that FINDNEXTDLGPROC compares
    // itself with. A live box is kept, which holds the number of boxes to one.
    HWnd& box = Cards().findNext;
    if (box && plat::IsWindow(box)) return;
    box = plat::CreateDialog(templateId, Main(), FINDNEXTDLGPROC);
}

void CloseFindNextBox(bool focusCardEdit) {
    // The slot is emptied before the window is destroyed, so the Destroy message that arrives
    // during DestroyWindow finds nothing left to clear. A handle whose window is already gone is
    // simply forgotten.
    HWnd box = std::exchange(Cards().findNext, nullptr);
    if (box && plat::IsWindow(box)) plat::DestroyWindow(box);
    if (focusCardEdit && CardEditWindow()) plat::SetFocus(CardEditWindow());
}

// ---- the searches -----------------------------------------------------------------------

void ApplyNoteSelection() {
    // Selects the remembered hit again without a new search. Nothing happens when no hit is
    // remembered or the note window is closed.
    const NoteSelection& match = Cards().noteMatch;
    if (match.set && NoteWindowOpen()) SelectInEdit(Cards().note, match.position, match.length);
}

bool StringSearchOnIndex() {
    auto found = SearchIndex(Store(), State().searchText);
    return found && BringToFront(*found);
}

bool StringSearchOnCard() {
    const std::string& wanted = State().searchText;
    HWnd edit = CardEditWindow();
    if (!edit) return false;
    // The front card's text comes from the edit control, so typing that has not been committed to
    // the store is searched too.
    const std::string frontText = plat::GetWindowText(edit);
    // The end of the selection marks how far the last search got. After a hit at 10 of length 4
    // the selection is 10 to 14, so the next call passes 14 and not the start of the same hit.
    auto hit = SearchCardTexts(Store(), wanted, frontText, EditSelection(edit).second);
    if (!hit || !BringToFront(hit->card)) return false;
    // The card must be in front before this, as the offsets belong to its text. The handle was
    // fetched before the change of card, so this relies on MakeCardCurrent keeping the same edit
    // window.
    SelectInEdit(edit, hit->position, wanted.size());
    return true;
}

bool StringSearchOnNote() {
    const std::string& wanted = State().searchText;
    // The old hit is dropped first, so that a failed search leaves nothing for ApplyNoteSelection
    // to select.
    Cards().noteMatch = {};
    std::optional<OpenNote> open;
    std::string openText;
    if (NoteWindowOpen()) {
        openText = plat::GetWindowText(Cards().note);
        open = OpenNote{openText, EditSelection(Cards().note).second};
    }
    NoteSearchResult result = SearchNotes(Store(), wanted, open);
    // SearchNotes decides whether the open note has to go, and this is obeyed even without a hit.
    // Closing stores the note, and it happens before another card comes to the front.
    if (result.closeNoteWindow) CloseNoteWindow(true);
    if (!result.hit || !BringToFront(result.hit->card)) return false;
    // OpenNoteWindow opens the note of the front card, so it has to follow BringToFront. The hit
    // is remembered after both have succeeded.
    if (!OpenNoteWindow()) return false;
    Cards().noteMatch = {result.hit->position, wanted.size(), true};
    ApplyNoteSelection();
    return true;
}

bool RunStringSearch() {
    WaitCursor wait;
    switch (State().target) {
    case SearchTarget::Index:
        return StringSearchOnIndex();
    case SearchTarget::Card:
        return StringSearchOnCard();
    case SearchTarget::Note:
        return StringSearchOnNote();
    case SearchTarget::None:
        break;
    }
    return false;
}

// Runs the stored conditions from the pass in state.searchPass, which the caller sets beforehand:
// the first pass after the dialog, the next pass from the find-next box. Any target other than
// Note is treated as a card search.
bool RunConditionalSearch() {
    WaitCursor wait;
    SearchState& state = State();
    if (state.target == SearchTarget::Note) {
        // Closing the window stores its text, so the search of the stored notes sees what was just
        // typed.
        if (NoteWindowOpen()) CloseNoteWindow(true);
        auto found = ConditionalSearchNotes(Store(), state);
        // The chain runs in order and stops at the first failure: the card must be in front before
        // its note can be opened.
        return found && BringToFront(*found) && OpenNoteWindow();
    }
    HWnd edit = CardEditWindow();
    const std::string frontText = edit ? plat::GetWindowText(edit) : std::string();
    auto found = ConditionalSearchCards(Store(), state, frontText);
    return found && BringToFront(*found);
}

// ---- the extracts -----------------------------------------------------------------------

// The extracted store as the windows show it: untitled, the first card at the
// front, the focus in CardEdit.
void ShowExtract() {
    CardStore& store = Store();
    HWnd main = Main();
    if (main) plat::SetWindowText(main, CaptionOf(Shell().CurrentView, store.cardfilePath, {}));
    // The cards went to the front through the store's replaced-headers step;
    // committing the extract moved their bodies, so the front card is read again.
    if (Stack().store && Shell().CurrentView == ViewCardfile) {
        EnterCardfileView();
        if (HWnd edit = CardEditWindow()) plat::SetFocus(edit);
    }
    if (main) plat::InvalidateRect(main, nullptr, true);
}

// Keeps the cards that keep accepts. If ExtractCards fails, neither the commit nor the redraw
// takes place. The index extracts pass true for clearsChanged, the extracts by card or note
// content pass false.
void RunExtract(const KeepCard& keep, bool clearsChanged) {
    {
        // The inner block ends the wait cursor before ShowExtract rebuilds the view and moves the
        // focus.
        WaitCursor wait;
        if (!ExtractCards(Store(), keep, clearsChanged)) return;
        CommitExtract(Store(), State());
    }
    ShowExtract();
}

// The save prompt every extract starts with.
bool ReadyForExtract() {
    // A refusal at either step ends the command before its dialog appears.
    return CommitBeforeWalk() && AskToSaveChanges(Store(), Index());
}

// Gives nothing both for a cardfile marked as having no format and for a format that cannot be
// read, so the conditions dialog treats the two alike. An empty format text that was read is still
// a value.
std::optional<std::string> FormatOf(const CardStore& store) {
    if (store.format.flags & kFormatNone) return std::nullopt;
    std::string text;
    if (!ReadFormatText(store, text)) return std::nullopt;
    return text;
}

// The context can live on the stack because DialogBox returns after the dialog has ended. OK ends
// with 1 and Cancel with 0; anything but 1 counts as not accepted.
bool RunStringDialog(int mode) {
    StringSearchContext context{mode, &State()};
    return plat::DialogBox(kStringSearchTemplate, Main(), STRINGSEARCHDLGPROC,
                           reinterpret_cast<LParam>(&context)) == 1;
}

bool RunConditionsDialog(int mode) {
    // The dialog fills a local query, which replaces the stored one after OK. Cancel therefore
    // leaves the last accepted conditions and target in place.
    QuerySet query;
    ConditionsContext context{mode, FormatOf(Store()), &query};
    if (plat::DialogBox(kConditionsTemplate, Main(), QUERYDLG,
                        reinterpret_cast<LParam>(&context)) != 1)
        return false;
    State().query = query;
    State().target = SearchTarget::Card;
    return true;
}

bool RunNoteDialog(int mode) {
    NoteSearchContext context{mode, &State()};
    if (plat::DialogBox(kNoteSearchTemplate, Main(), NOTESEARCHDLGPROC,
                        reinterpret_cast<LParam>(&context)) != 1)
        return false;
    State().target = SearchTarget::Note;
    return true;
}

// ---- dialog procedures' parts -----------------------------------------------------------

void ChooseTarget(HWnd dlg, int button) {
    // The state is read before the loop clears all three. The buttons act as a group that can also
    // be empty: with Index checked, a click on Card leaves Card alone checked, and a click on
    // Index leaves none.
    const bool wasChecked = plat::IsDlgButtonChecked(dlg, button) == plat::Checked;
    for (int id : {kOnIndex, kOnCard, kOnNote})
        plat::CheckDlgButton(dlg, id, plat::Unchecked);
    if (!wasChecked) plat::CheckDlgButton(dlg, button, plat::Checked);
}

SearchTarget CheckedTarget(HWnd dlg) {
    if (plat::IsDlgButtonChecked(dlg, kOnIndex) == plat::Checked) return SearchTarget::Index;
    if (plat::IsDlgButtonChecked(dlg, kOnCard) == plat::Checked) return SearchTarget::Card;
    if (plat::IsDlgButtonChecked(dlg, kOnNote) == plat::Checked) return SearchTarget::Note;
    return SearchTarget::None;
}

void StringSearchOk(HWnd dlg) {
    auto& context = ContextOf<StringSearchContext>(dlg);
    const SearchTarget target = CheckedTarget(dlg);
    const std::string text = plat::GetDlgItemText(dlg, kSearchEdit);
    // Without a target or a text, OK does nothing and the dialog stays open. Later code relies on
    // this: after an accepted dialog the target is never None.
    if (target == SearchTarget::None || text.empty()) return;
    // A text of exactly kSearchTextMax characters still passes.
    if (text.size() > kSearchTextMax) {
        ShowMessage(kIdsStringTooLong, {}, plat::MbOk | plat::MbIconStop);
        plat::SetFocus(plat::GetDlgItem(dlg, kSearchEdit));
        return;
    }
    // Written after all checks, so a refused entry leaves the previous search intact.
    context.state->searchText = text;
    context.state->target = target;
    plat::EndDialog(dlg, 1);
}

void PickField(HWnd dlg) {
    auto sel = ListSelection(dlg, kFieldList);
    if (!sel) return;
    // Clicking the list has already taken the focus from the edit, so the target is the one
    // QUERYDLG noted on its loss of focus. A field replaces the whole text there, whereas an
    // operator is appended.
    const int target = ContextOf<ConditionsContext>(dlg).targetEdit;
    plat::SetDlgItemText(dlg, target, ListText(dlg, kFieldList, *sel));
    plat::SetFocus(plat::GetDlgItem(dlg, target));
}

void PickOperator(HWnd dlg) {
    auto sel = ListSelection(dlg, kOperatorList);
    if (!sel) return;
    const std::string op = ListText(dlg, kOperatorList, *sel);
    const int target = ContextOf<ConditionsContext>(dlg).targetEdit;
    const std::string text = plat::GetDlgItemText(dlg, target).substr(0, kOperatorTargetMax);
    // An operator needs something to follow: with an empty edit nothing is written and just the
    // focus goes back.
    if (!text.empty()) {
        const bool hasOperator = text.find_first_of("=!><") != std::string::npos;
        // A condition takes one operator: "Name" and "=" become "Name=", but adding "<" to that
        // only beeps. A text starting with "#C" also refuses an operator containing !, > or <,
        // which leaves plain "=" for it.
        const bool categoryOrder =
            text.starts_with("#C") && op.find_first_of("!><") != std::string::npos;
        if (hasOperator || categoryOrder) {
            plat::Beep();
            plat::Beep();
        } else {
            plat::SetDlgItemText(dlg, target, text + op);
        }
    }
    plat::SetFocus(plat::GetDlgItem(dlg, target));
}

void ToggleExamples(HWnd dlg) {
    bool& shown = ContextOf<ConditionsContext>(dlg).examplesShown;
    if (shown) {
        for (int id : kConditionEdits)
            plat::SetDlgItemText(dlg, id, "");
        // Comes after the loop, which blanks this edit as well, and restores the "**" that the
        // dialog starts with.
        plat::SetDlgItemText(dlg, kCondition21, "**");
        plat::SetDlgItemText(dlg, kExampleButton, plat::LoadString(kIdsExampleButton));
        shown = false;
        return;
    }
    const auto fieldParts = SplitAt(plat::LoadString(kIdsFieldExamples), '\t', kFieldExampleMax);
    const auto categoryParts =
        SplitAt(plat::LoadString(kIdsCategoryExamples), '\t', kCategoryExampleMax);
    const auto count = plat::SendDlgItemMessage(dlg, kFieldList, Msg::ListGetCount);
    // Edit i gets list entry i followed by field example i. Once the list runs out, "#cate" and
    // category example i are used: with two entries, the third and fourth edits get the third and
    // fourth category parts.
    for (std::size_t i = 0; i < kConditionEdits.size(); ++i) {
        auto part = [](const std::vector<std::string>& parts, std::size_t k) {
            return k < parts.size() ? parts[k] : std::string();
        };
        // The comparison is signed on purpose: should the list report an error as -1, no index is
        // below it and no entry is read.
        std::string item =
            static_cast<LResult>(i) < count ? ListText(dlg, kFieldList, static_cast<int>(i)) : "";
        plat::SetDlgItemText(dlg, kConditionEdits[i],
                             item.empty() ? "#cate" + part(categoryParts, i)
                                          : item + part(fieldParts, i));
    }
    plat::SetDlgItemText(dlg, kExampleButton, plat::LoadString(kIdsDeleteExampleButton));
    shown = true;
}

void ConditionsOk(HWnd dlg) {
    auto& context = ContextOf<ConditionsContext>(dlg);
    std::array<std::string, 4> edits;
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i] = plat::GetDlgItemText(dlg, kConditionEdits[i]);
    std::optional<std::string_view> format;
    if (context.format) format = *context.format;
    // AcceptConditions both judges the four texts and fills the query. StayOpen keeps the dialog
    // up for a correction, and Cancelled ends it exactly as the Cancel button does.
    switch (AcceptConditions(edits, format, *context.query)) {
    case ConditionsDialogEnd::Ok:
        plat::EndDialog(dlg, 1);
        break;
    case ConditionsDialogEnd::Cancelled:
        plat::EndDialog(dlg, 0);
        break;
    case ConditionsDialogEnd::StayOpen:
        break;
    }
}

void NoteSearchOk(HWnd dlg) {
    auto& context = ContextOf<NoteSearchContext>(dlg);
    // Calls is the default, so its button needs no test of its own; the two checks below override
    // it.
    int category = kIdsCalledHeading;
    if (plat::IsDlgButtonChecked(dlg, kCalendar) == plat::Checked) category = kIdsCalendarHeading;
    if (plat::IsDlgButtonChecked(dlg, kLetter) == plat::Checked) category = kIdsLetterHeading;
    const std::string from = plat::GetDlgItemText(dlg, kDateFrom).substr(0, kNoteDateMax);
    const std::string to = plat::GetDlgItemText(dlg, kDateTo).substr(0, kNoteDateMax);
    if (from.empty() || to.empty()) {
        ShowMessage(kIdsTextBoxEmpty, {}, kWarning);
        return;
    }
    // A result of 0 means no usable date. The dialog then stays open, and the state is untouched
    // because it is written after both dates have passed.
    TimeValue fromDate = ParseDate(from);
    if (fromDate == 0) return;
    TimeValue toDate = ParseDate(to);
    if (toDate == 0) return;
    // The category is kept as the heading's text, not its string id; the note extract later passes
    // this text on to KeepByNoteEntries.
    context.state->noteCategory = plat::LoadString(category);
    context.state->noteFrom = fromDate;
    context.state->noteTo = toDate;
    plat::EndDialog(dlg, 1);
}

} // namespace

void ListFormatFields(HWnd dlg, bool withCategory) {
    for (const auto& label : FormatFieldList(Store(), withCategory))
        dialogs::AddListItem(dlg, kFieldList, label);
}

LResult STRINGSEARCHDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        // The context pointer is attached to the window first, because the later handlers get at
        // it through the window.
        plat::SetWindowData(dlg, lp);
        const auto& context = *reinterpret_cast<StringSearchContext*>(lp);
        const bool extract = context.mode == kSearchModeExtract;
        plat::SetWindowText(
            dlg, plat::LoadString(extract ? kIdsStringExtractCaption : kIdsStringSearchCaption));
        plat::SetDlgItemText(dlg, kModeLabel,
                             plat::LoadString(extract ? kIdsExtractFrom : kIdsSearchFor));
        // Offers the last search text again, so a repeat needs no typing.
        plat::SetDlgItemText(dlg, kSearchEdit, context.state->searchText);
        return 1; // the focus to edit 11, its text selected
    }
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        if (plat::HighWord(wp) != plat::BnClicked) return 1;
        if (id == kOnIndex || id == kOnCard || id == kOnNote) ChooseTarget(dlg, id);
        if (id == plat::IdOk) StringSearchOk(dlg);
        if (id == plat::IdCancel) plat::EndDialog(dlg, 0);
        return 1;
    }
    default:
        return 0;
    }
}

LResult QUERYDLG(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        plat::SetWindowData(dlg, lp);
        auto& context = *reinterpret_cast<ConditionsContext*>(lp);
        plat::SetWindowText(dlg, plat::LoadString(context.mode == kSearchModeExtract
                                                      ? kIdsConditionalExtractCaption
                                                      : kIdsConditionalSearchCaption));
        ListFormatFields(dlg, true);
        // Operators are at most two characters long; a list "=,>=" would give the entries "=" and
        // ">=".
        for (const auto& op : SplitAt(plat::LoadString(kIdsOperatorList), ',', 2))
            dialogs::AddListItem(dlg, kOperatorList, op);
        plat::SetDlgItemText(dlg, kCondition21, "**");
        // Gives picks a destination before any edit has lost the focus: a field chosen straight
        // away goes to edit 110.
        context.targetEdit = kCondition11;
        context.examplesShown = false;
        return 1; // the focus to edit 110, the first tab stop
    }
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        const unsigned code = plat::HighWord(wp);
        if (id == kCondition11 || id == kCondition12 || id == kCondition21 || id == kCondition22) {
            // Remembered on leaving rather than on entering, since by the time a list reports a
            // choice the focus is already on the list.
            if (code == plat::EnKillFocus) ContextOf<ConditionsContext>(dlg).targetEdit = id;
            return 1;
        }
        if (id == kFieldList || id == kOperatorList) {
            if (code != plat::LbnSelChange && code != plat::LbnDblClk) return 1;
            if (id == kFieldList)
                PickField(dlg);
            else
                PickOperator(dlg);
            return 1;
        }
        if (code != plat::BnClicked) return 1;
        if (id == kExampleButton) ToggleExamples(dlg);
        if (id == plat::IdOk) ConditionsOk(dlg);
        if (id == plat::IdCancel) plat::EndDialog(dlg, 0);
        return 1;
    }
    default:
        return 0;
    }
}

LResult INDEXEXTRACTDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog:
        plat::SetWindowData(dlg, lp);
        return 1; // the focus to From, the first tab stop
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        if (plat::HighWord(wp) != plat::BnClicked) return 1;
        if (id == plat::IdOk) {
            auto range = MakeIndexRange(plat::GetDlgItemText(dlg, kFromEdit),
                                        plat::GetDlgItemText(dlg, kToEdit));
            // Without a range from MakeIndexRange the dialog stays open; ending with 1 implies
            // that the context holds a range.
            if (range) {
                ContextOf<IndexExtractContext>(dlg).range = std::move(range);
                plat::EndDialog(dlg, 1);
            }
        }
        if (id == plat::IdCancel) plat::EndDialog(dlg, 0);
        return 1;
    }
    default:
        return 0;
    }
}

LResult NOTESEARCHDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        plat::SetWindowData(dlg, lp);
        const bool extract = reinterpret_cast<NoteSearchContext*>(lp)->mode == kSearchModeExtract;
        plat::SetWindowText(
            dlg, plat::LoadString(extract ? kIdsNoteExtractCaption : kIdsNoteSearchCaption));
        plat::SetDlgItemText(dlg, kModeLabel,
                             plat::LoadString(extract ? kIdsExtractFrom : kIdsSearchOn));
        // Checks Calls to begin with, the same choice NoteSearchOk falls back to.
        plat::CheckRadioButton(dlg, kCalls, kLetter, kCalls);
        plat::SetDlgItemText(dlg, kDateFrom, plat::LoadString(kIdsDatePattern));
        plat::SetDlgItemText(dlg, kDateTo, plat::LoadString(kIdsDatePattern));
        return 1;
    }
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        const unsigned code = plat::HighWord(wp);
        if (id == kDateFrom || id == kDateTo) {
            // 0 and -1 select the whole text when the field gets the focus, so typing replaces the
            // date pattern.
            if (code == plat::EnSetFocus) plat::SendDlgItemMessage(dlg, id, Msg::EditSetSel, 0, -1);
            return 1;
        }
        if (code != plat::BnClicked) return 1;
        if (id == kCalls || id == kCalendar || id == kLetter)
            plat::CheckRadioButton(dlg, kCalls, kLetter, id);
        if (id == plat::IdOk) NoteSearchOk(dlg);
        if (id == plat::IdCancel) plat::EndDialog(dlg, 0);
        return 1;
    }
    default:
        return 0;
    }
}

// Serves both find-next templates. The box is modeless, so it ends through DestroyWindow and not
// through EndDialog.
LResult FINDNEXTDLGPROC(HWnd dlg, Msg msg, WParam wp, LParam) {
    switch (msg) {
    case Msg::InitDialog:
        return 1;
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        if (plat::HighWord(wp) != plat::BnClicked) return 1;
        if (id == plat::IdOk) {
            WaitCursor wait;
            unsigned command = CmdSearchNext;
            if (plat::DialogTemplateId(dlg) == kFindNextConditionTemplate) {
                if (NoteWindowOpen()) CloseNoteWindow(true);
                // Must be set before the message goes out, because SendMessage returns after the
                // command has been handled and the search reads the pass while it runs.
                State().searchPass = kNextSearchPass;
                command = CmdSearchContinue;
            }
            // The repeat goes through the main window's command handling, like a menu choice. A
            // box without a main window does nothing.
            if (HWnd main = Main())
                plat::SendMessage(main, Msg::Command, plat::MakeWParam(command, 0));
        } else if (id == plat::IdCancel) {
            // The registered box goes through CloseFindNextBox, which also empties the slot and
            // returns the focus to the card edit. Any other box just destroys itself.
            if (Cards().findNext == dlg)
                CloseFindNextBox(true);
            else
                plat::DestroyWindow(dlg);
        }
        return 1;
    }
    case Msg::Destroy:
        // Covers a box destroyed by some other route than CloseFindNextBox, so that no dead handle
        // stays in the slot. The comparison keeps a different box's handle from being cleared.
        if (Cards().findNext == dlg) Cards().findNext = nullptr;
        return 0;
    default:
        return 0;
    }
}

HWnd FindNextBox() {
    HWnd box = Cards().findNext;
    return box && plat::IsWindow(box) ? box : nullptr;
}

void DestroyFindNextBox() {
    CloseFindNextBox(false);
}

// Returning true means the command belongs here, not that it succeeded: a cancelled dialog, a
// wrong view and a search without a hit all return true. The searches need the cardfile view; the
// extracts do not test for it.
bool SearchCommand(unsigned command) {
    const bool cardfileView = Shell().CurrentView == ViewCardfile;
    SearchState& state = State();
    switch (command) {
    case CmdStringSearch: {
        if (!cardfileView || !RunStringDialog(kSearchModeSearch)) return true;
        const bool found = RunStringSearch();
        // An index search is complete once the card is in front, so it opens no find-next box.
        if (state.target == SearchTarget::Index) return true;
        if (found)
            OpenFindNextBox(kFindNextStringTemplate);
        else if (FindNextBox())
            CloseFindNextBox(true);
        // Repeats the selection in the note after the box has been created. For a hit on a card
        // StringSearchOnCard has already set the selection in the card edit.
        if (found) ApplyNoteSelection();
        return true;
    }
    case CmdSearchNext:
        if (!cardfileView) return true;
        if (RunStringSearch() && state.target == SearchTarget::Note) ApplyNoteSelection();
        return true;
    case CmdSearchOnCard:
    case CmdSearchOnNote: {
        if (!cardfileView) return true;
        const bool accepted = command == CmdSearchOnCard ? RunConditionsDialog(kSearchModeSearch)
                                                         : RunNoteDialog(kSearchModeSearch);
        if (!accepted) return true;
        // Set after the dialog was accepted, so a cancelled dialog does not restart a running
        // sequence of find-next steps.
        state.searchPass = kFirstSearchPass;
        if (RunConditionalSearch()) OpenFindNextBox(kFindNextConditionTemplate);
        return true;
    }
    case CmdSearchContinue:
        // Index and None are kept out, because RunConditionalSearch would take them for a card
        // search. The pass is left as the sender set it.
        if (cardfileView &&
            (state.target == SearchTarget::Card || state.target == SearchTarget::Note))
            RunConditionalSearch();
        return true;
    case CmdStringExtract:
        // The save prompt comes before the dialog, so changes are dealt with even if the dialog is
        // then cancelled.
        if (!ReadyForExtract() || !RunStringDialog(kSearchModeExtract)) return true;
        // The last branch can stand for Note without a test, as StringSearchOk does not accept a
        // missing target.
        if (state.target == SearchTarget::Index)
            RunExtract(KeepByIndexText(state.searchText), true);
        else if (state.target == SearchTarget::Card)
            RunExtract(KeepByCardText(state.searchText), false);
        else
            RunExtract(KeepByNoteText(state.searchText), false);
        return true;
    case CmdExtractOnCard:
        if (!ReadyForExtract() || !RunConditionsDialog(kSearchModeExtract)) return true;
        RunExtract(KeepByConditions(state.query), false);
        return true;
    case CmdExtractOnNote:
        if (!ReadyForExtract() || !RunNoteDialog(kSearchModeExtract)) return true;
        RunExtract(KeepByNoteEntries(state.noteCategory, state.noteFrom, state.noteTo), false);
        return true;
    case CmdExtractOnIndex: {
        if (!ReadyForExtract()) return true;
        IndexExtractContext context;
        if (plat::DialogBox(kIndexExtractTemplate, Main(), INDEXEXTRACTDLGPROC,
                            reinterpret_cast<LParam>(&context)) != 1 ||
            !context.range)
            return true;
        RunExtract(KeepByIndexRange(*context.range), true);
        return true;
    }
    case CmdRemoveNoteHighlight:
        if (NoteWindowOpen()) {
            // Collapses the selection to its end, which leaves the caret just behind the hit. A
            // following note search then goes on from there.
            auto [start, end] = EditSelection(Cards().note);
            (void)start;
            SelectInEdit(Cards().note, end, 0);
        }
        // Forgotten even when no note window is open, so that a later ApplyNoteSelection does not
        // bring the highlight back.
        Cards().noteMatch = {};
        return true;
    default:
        return false;
    }
}

} // namespace qln
