/*
 * Finds cards by index text, card text, note text, conditions or dated note entries, and reduces
 * the store to the cards that pass such a test. The searches share one route: they go round from
 * the card after the front one, treat the front card separately, and show a message when nothing
 * is found. They return a hit and leave the store as it is. An extract takes a KeepCard made by
 * one of the KeepBy functions, and ExtractCards replaces the store's headers; CommitExtract then
 * detaches the result from the cardfile it came from.
 */
#include "organizer/cardfile/search.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/cardfile/body_reader.h"
#include "organizer/cardfile/card_format.h"
#include "organizer/cardfile/card_text.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

constexpr unsigned kWarning = plat::MbOk | plat::MbIconWarning;
constexpr long kIndexStarts = 50; // start positions tried in an index line
constexpr std::size_t kIndexExtractText = 39;
constexpr std::size_t kDateTextMax = 40;

// Calls `visit` for the cards after the front one, wrapping to the first,
// each once (the front card excluded); stops at the first true.
template <typename Visit> std::optional<int> VisitOtherCards(const CardStore& store, Visit visit) {
    // With five cards and card 3 in front the order is 4, 0, 1, 2. An empty store or a single card
    // gives no visit at all, so callers have to test the front card themselves.
    const int count = store.CardCount();
    for (int step = 1; step < count; ++step) {
        int card = (store.frontCard + step) % count;
        if (visit(card)) return card;
    }
    return std::nullopt;
}

void ShowNotFound(std::string_view what) {
    ShowMessage(kIdsCannotFind, what, kWarning);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

bool ReadStoredNote(const CardStore& store, int card, std::string& note) {
    std::string text;
    return ReadBody(store, store.headers[static_cast<std::size_t>(card)], text, note);
}

const CardHeader& HeaderOf(const CardStore& store, int card) {
    return store.headers[static_cast<std::size_t>(card)];
}

} // namespace

bool IndexHasText(std::string_view indexText, std::string_view searchText) {
    // Blanks are removed on both sides, so "SMITH JOHN" is found by "smithjohn" and the other way
    // round.
    std::string index = WithoutSpaces(indexText.substr(0, kMaxIndexText));
    return FindTextNoCase(index, WithoutSpaces(searchText), kIndexStarts).has_value();
}

bool NoteHasEntryInRange(std::string_view note, std::string_view category, TimeValue from,
                         TimeValue to) {
    // Each round finds the category, takes the text between the following colon and the next comma
    // as a date, and otherwise goes on after that line's end. The start moves forward every time,
    // so the loop ends.
    std::size_t at = 0;
    while (at < note.size()) {
        auto hit = FindTextNoCase(note.substr(at), category);
        if (!hit) return false;
        std::size_t pos = note.find_first_of(":\r", at + *hit);
        if (pos == std::string_view::npos) return false;
        ++pos;
        auto comma = note.find(',', pos);
        if (comma == std::string_view::npos) return false;
        std::string_view dateText = note.substr(pos, std::min(comma - pos, kDateTextMax));
        // For a text of blanks only the search gives npos, and the minimum turns that into
        // removing everything.
        dateText.remove_prefix(std::min(dateText.find_first_not_of(' '), dateText.size()));
        TimeValue date = ParseDate(dateText);
        // A date of 0 stands for text that is no date and never matches, even if the range starts
        // at 0. Both ends of the range count as inside.
        if (date != 0 && date >= from && date <= to) return true;
        auto lineEnd = note.find('\r', pos);
        if (lineEnd == std::string_view::npos) return false;
        at = lineEnd + 1;
    }
    return false;
}

std::optional<int> SearchIndex(const CardStore& store, std::string_view searchText) {
    auto matches = [&](int card) {
        return IndexHasText(store.headers[static_cast<std::size_t>(card)].IndexText(), searchText);
    };
    auto found = VisitOtherCards(store, matches);
    // The front card comes last, so repeating a search moves on to the next match and returns to
    // the same card only if no other one has the text.
    if (!found && store.CardCount() > 0 && matches(store.frontCard)) found = store.frontCard;
    if (!found) ShowNotFound(Quoted(searchText));
    return found;
}

std::optional<SearchHit> SearchCardTexts(const CardStore& store, std::string_view searchText,
                                         std::string_view frontText, std::size_t selectionEnd) {
    // The search has three stages: the front text after the selection, the other cards, then the
    // front text from its beginning. Starting after the selection keeps a repeated search from
    // finding the same place again.
    selectionEnd = std::min(selectionEnd, frontText.size());
    // The hit is counted from the selection's end and must be shifted back: an end of 10 and a hit
    // at 4 give position 14.
    if (auto hit = FindTextNoCase(frontText.substr(selectionEnd), searchText))
        return SearchHit{store.frontCard, selectionEnd + *hit};

    CardBodyReader reader(store);
    std::string_view text;
    // The visitor can only answer yes or no, so the place of the hit leaves it through this
    // variable.
    std::size_t position = 0;
    auto found = VisitOtherCards(store, [&](int card) {
        // A card whose body cannot be read counts as no match, and the search goes on with the
        // next one.
        if (!reader.View(HeaderOf(store, card), &text, nullptr)) return false;
        auto hit = FindTextNoCase(text, searchText);
        if (hit) position = *hit;
        return hit.has_value();
    });
    if (found) return SearchHit{*found, position};

    // The limit allows only starts before the selection's end, since later ones were tried in the
    // first stage; a match may still run past that end.
    if (selectionEnd > 0)
        if (auto hit = FindTextNoCase(frontText, searchText, static_cast<long>(selectionEnd)))
            return SearchHit{store.frontCard, *hit};
    ShowNotFound(Quoted(searchText));
    return std::nullopt;
}

NoteSearchResult SearchNotes(const CardStore& store, std::string_view searchText,
                             std::optional<OpenNote> openNote) {
    NoteSearchResult result;
    // An open note is searched from its selection onwards, in the text given by the caller;
    // without one the front card's stored note is searched from its beginning.
    if (openNote) {
        std::size_t from = std::min(openNote->selectionEnd, openNote->text.size());
        if (auto hit = FindTextNoCase(openNote->text.substr(from), searchText)) {
            result.hit = SearchHit{store.frontCard, from + *hit};
            return result;
        }
        // The open note has no further hit, so its window is to be closed even if the other cards
        // turn out to have none either.
        result.closeNoteWindow = true;
    } else {
        std::string note;
        if (ReadStoredNote(store, store.frontCard, note))
            if (auto hit = FindTextNoCase(note, searchText)) {
                result.hit = SearchHit{store.frontCard, *hit};
                return result;
            }
    }

    CardBodyReader reader(store);
    std::string_view note;
    std::size_t position = 0;
    auto found = VisitOtherCards(store, [&](int card) {
        if (!reader.View(HeaderOf(store, card), nullptr, &note)) return false;
        auto hit = FindTextNoCase(note, searchText);
        if (hit) position = *hit;
        return hit.has_value();
    });
    if (found)
        result.hit = SearchHit{*found, position};
    else
        ShowNotFound(Quoted(searchText));
    return result;
}

std::optional<int> ConditionalSearchCards(const CardStore& store, SearchState& state,
                                          std::string_view frontText) {
    // On the first pass the front card may be the answer itself; on later passes it is tried only
    // after all the others, so the search moves on.
    if (state.searchPass == kFirstSearchPass && CardMatches(state.query, frontText))
        return store.frontCard;
    state.searchPass = kNextSearchPass;
    CardBodyReader reader(store);
    std::string_view text;
    auto found = VisitOtherCards(store, [&](int card) {
        return reader.View(HeaderOf(store, card), &text, nullptr) && CardMatches(state.query, text);
    });
    // Uses the text handed in rather than the stored body, as the first test does.
    if (!found && CardMatches(state.query, frontText)) found = store.frontCard;
    if (!found) ShowNotFound(plat::LoadString(kIdsTheData));
    return found;
}

std::optional<int> ConditionalSearchNotes(const CardStore& store, SearchState& state) {
    CardBodyReader reader(store);
    std::string_view note;
    // Unlike ConditionalSearchCards, this reads the front card from the store too, so one test
    // serves for all cards. A note that cannot be read does not match.
    auto matches = [&](int card) {
        return reader.View(HeaderOf(store, card), nullptr, &note) &&
               NoteHasEntryInRange(note, state.noteCategory, state.noteFrom, state.noteTo);
    };
    if (state.searchPass == kFirstSearchPass && matches(store.frontCard)) return store.frontCard;
    state.searchPass = kNextSearchPass;
    auto found = VisitOtherCards(store, matches);
    if (!found && matches(store.frontCard)) found = store.frontCard;
    if (!found) ShowNotFound(plat::LoadString(kIdsData));
    return found;
}

bool ExtractCards(CardStore& store, const KeepCard& keep, bool clearsChanged) {
    // The kept headers are collected apart from the store, so a failed read returns with the
    // store's cards unchanged.
    std::vector<CardHeader> kept;
    CardBodyReader reader(store);
    std::string_view text, note;
    for (const auto& header : store.headers) {
        // A test on the header alone skips the reading; its text and note arguments are then
        // empty.
        if (keep.readsBodies && !reader.View(header, &text, &note)) {
            ShowMessage(kIdsMemoryToRead, {}, plat::MbOk | plat::MbIconStop);
            return false;
        }
        if (keep.test(header, text, note)) kept.push_back(header);
    }
    if (!kept.empty()) {
        store.headers = std::move(kept);
        store.frontCard = 0;
        // The working copy of the front header must follow the new list, or it would still
        // describe a card from before the extract.
        store.current = store.headers[0];
        store.cardfileDirty = true;
    } else {
        // With nothing kept the store falls back to an empty card. Only here can the changed mark
        // be cleared, and only if the caller asks for it.
        ResetToEmptyCard(store);
        if (clearsChanged) store.cardfileDirty = false;
    }
    // Called after either branch, once headers and front card are final.
    HeadersReplaced(store);
    return true;
}

KeepCard KeepByIndexText(std::string_view searchText) {
    std::string wanted = WithoutSpaces(searchText.substr(0, kIndexExtractText));
    // Only the header is looked at, so readsBodies is false and the extract needs no body. The cut
    // text is captured by value, because the test is run after this function has returned.
    return {[wanted](const CardHeader& h, std::string_view, std::string_view) {
                return FindTextNoCase(h.IndexText(), wanted).has_value();
            },
            false};
}

KeepCard KeepByCardText(std::string_view searchText) {
    // The search text is copied into the test; a captured view could outlive the caller's string.
    return {[wanted = std::string(searchText)](const CardHeader&, std::string_view text,
                                               std::string_view) {
        return FindTextNoCase(text, wanted).has_value();
    }};
}

KeepCard KeepByNoteText(std::string_view searchText) {
    return {[wanted = std::string(searchText)](const CardHeader&, std::string_view,
                                               std::string_view note) {
        return FindTextNoCase(note, wanted).has_value();
    }};
}

KeepCard KeepByIndexRange(IndexRange range) {
    return {[range = std::move(range)](const CardHeader& h, std::string_view, std::string_view) {
                return IndexInRange(range, h.IndexText());
            },
            false};
}

KeepCard KeepByConditions(const QuerySet& query) {
    // The test holds its own copy of the conditions, so later changes to the caller's query do not
    // affect it.
    return {[query](const CardHeader&, std::string_view text, std::string_view) {
        return CardMatches(query, text);
    }};
}

KeepCard KeepByNoteEntries(std::string category, TimeValue from, TimeValue to) {
    return {[category = std::move(category), from, to](const CardHeader&, std::string_view,
                                                       std::string_view note) {
        return NoteHasEntryInRange(note, category, from, to);
    }};
}

std::vector<std::string> FormatFieldList(const CardStore& store, bool withCategory) {
    std::vector<std::string> labels;
    // The category entry comes first and does not depend on the format, so it is listed even for a
    // cardfile without a format block.
    if (withCategory) labels.push_back(plat::LoadString(kIdsCategoryField));
    std::string format;
    if (!(store.format.flags & kFormatNone) && ReadFormatText(store, format))
        for (auto& label : FormatLabels(std::string_view(format).substr(0, kCardTextMax)))
            labels.push_back(std::move(label));
    return labels;
}

bool CommitExtract(CardStore& store, SearchState& state) {
    // Untitled whatever happens below: the store no longer holds the whole
    // cardfile it was read from.
    store.cardfilePath.clear();
    state.searchText.clear();
    std::string text, note;
    for (auto& header : store.headers) {
        // Each body is read through its header before AppendBody receives that same header. A
        // failure part way returns false with the earlier cards already appended and the path
        // already cleared.
        if (!ReadBody(store, header, text, note) || !AppendBody(store, header, text, note)) {
            ShowMessage(kIdsMemoryToRead, {}, plat::MbOk | plat::MbIconStop);
            return false;
        }
    }
    // The format text takes the same way as the bodies, unless the store has no format block.
    if (!(store.format.flags & kFormatNone)) {
        if (!ReadFormatText(store, text) || !AppendFormatBlock(store, store.format, text)) {
            ShowMessage(kIdsMemoryToRead, {}, plat::MbOk | plat::MbIconStop);
            return false;
        }
    }
    store.frontCard = 0;
    // Needs at least one header. Copied after the loop, so that it includes whatever the appending
    // changed in the first header.
    store.current = store.headers[0];
    return true;
}

} // namespace qln
