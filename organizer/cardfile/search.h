#pragma once
// String and conditional search and extract over the card store: which card
// a search brings to the front, which cards an extract keeps, and committing
// an extract into an untitled cardfile. The windows hand in the front card's
// edit text and selection (it may hold unsaved changes) and act on the result.

#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/conditions.h"
#include "organizer/schedule/dates.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kSearchTextMax = 38;

enum class SearchTarget { None, Index, Card, Note };

// SearchPass of a conditional search: before its first step (which tries the
// front card's edit text), and for every find-next step after it.
inline constexpr int kFirstSearchPass = 20;
inline constexpr int kNextSearchPass = 30;

// The search state kept between uses and find-next steps.
struct SearchState {
    std::string searchText;
    SearchTarget target = SearchTarget::None;
    int searchPass = kFirstSearchPass;
    QuerySet query;
    std::string noteCategory = "CALLED";
    TimeValue noteFrom = 0;
    TimeValue noteTo = 0;
};

// The index text holds the search text, spaces removed on both sides.
bool IndexHasText(std::string_view indexText, std::string_view searchText);

// The note has an entry of the category dated within [from, to].
bool NoteHasEntryInRange(std::string_view note, std::string_view category, TimeValue from,
                         TimeValue to);

// Where a search found its text: the card and the position in its card text
// (On Card) or note (On Note).
struct SearchHit {
    int card = 0;
    std::size_t position = 0;
};

// String search on the index lines: the next card after the front one whose
// index holds the text; message 97 when none does.
std::optional<int> SearchIndex(const CardStore& store, std::string_view searchText);

// String search on card texts: from the end of the selection in the front
// card's edit text, then the other cards, then the front card again before
// the selection. Message 97 when nothing matches.
std::optional<SearchHit> SearchCardTexts(const CardStore& store, std::string_view searchText,
                                         std::string_view frontText, std::size_t selectionEnd);

// What the note window holds while a note search runs.
struct OpenNote {
    std::string_view text;
    std::size_t selectionEnd = 0;
};

struct NoteSearchResult {
    std::optional<SearchHit> hit;
    bool closeNoteWindow = false; // the open note had no match and is to be closed
};

// String search on notes: the open note window from its selection (or the
// front card's stored note), then the other cards' notes. Message 97 when
// nothing matches.
NoteSearchResult SearchNotes(const CardStore& store, std::string_view searchText,
                             std::optional<OpenNote> openNote);

// One step of the conditional search on cards, from the front card.
std::optional<int> ConditionalSearchCards(const CardStore& store, SearchState& state,
                                          std::string_view frontText);
// One step of the conditional search on notes.
std::optional<int> ConditionalSearchNotes(const CardStore& store, SearchState& state);

// Removes from the store every card that does not satisfy `keep` (given its
// header, card text and note), keeping the order of the others; the front card
// becomes the first. `clearsChanged`: an index extract that keeps nothing also
// clears the changed mark. False when a body could not be read (nothing removed).
struct KeepCard {
    std::function<bool(const CardHeader&, std::string_view text, std::string_view note)> test;
    bool readsBodies = true; // false: the test looks at the header only
};
bool ExtractCards(CardStore& store, const KeepCard& keep, bool clearsChanged);

// The tests of the six extracts.
KeepCard KeepByIndexText(std::string_view searchText);
KeepCard KeepByCardText(std::string_view searchText);
KeepCard KeepByNoteText(std::string_view searchText);
KeepCard KeepByIndexRange(IndexRange range);
KeepCard KeepByConditions(const QuerySet& query);
KeepCard KeepByNoteEntries(std::string category, TimeValue from, TimeValue to);

// The labels of the store's card format (at most its first 5119
// characters) as the field lists show them, with "#CATE" first when asked.
std::vector<std::string> FormatFieldList(const CardStore& store, bool withCategory);

// Copies every kept body and the format into the scratch file and leaves the
// store untitled. When a copy fails the store is still left untitled, so that
// saving can never put the extract in place of the cardfile it came from.
bool CommitExtract(CardStore& store, SearchState& state);

} // namespace qln
