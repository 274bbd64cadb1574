#pragma once
// Carrying a change of the card format into every card: the Define Cardfile
// changes (renames, deletions, additions, the index) and the rearranged field
// order. The rewritten bodies are appended to the scratch file in one
// sequential pass; the headers move to them only when every write succeeded,
// so a failure leaves the store as it was.

#include "organizer/cardfile/card_format.h"
#include "organizer/cardfile/card_index.h"
#include "organizer/cardfile/card_store.h"

#include <functional>
#include <string>

namespace qln {

// What the progress box ("Creating", template 1023) is told.
struct RewriteProgress {
    std::function<void(int titleId)> title;        // "Updating Cardfile...", "Sorting..."
    std::function<void(int done, int total)> step; // every 20 cards and at the end
};

// After OK in Define Cardfile: asks before deleting fields, rewrites every card
// (when a cardfile is open), stores the new format and clears the changes.
// `format` is the dialog's format text; the locator's "changed" bit says
// whether it is to be stored. False when the rewrite could not be done.
bool ApplyCardFormat(CardStore& store, const CardIndexList& index, std::string format,
                     PendingFieldChanges& changes, const RewriteProgress& progress = {});

// After "&Rearrange": every card rebuilt in the order of the new format, and
// the format stored.
bool ReorderCards(CardStore& store, const std::string& format,
                  const RewriteProgress& progress = {});

// Sorts the headers by index text in the platform's case-insensitive
// collating order, by selection sort: among equal texts the order is the one
// that sort leaves.
void SortHeadersByIndex(CardStore& store);

} // namespace qln
