#pragma once
// The cardfile subsystem's state for the running program: the card store of
// the open cardfile, the card index list of all cardfiles, and the search
// state kept between searches. One instance, made at start-up, kept to the end.

#include "organizer/cardfile/card_index.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/search.h"

namespace qln {

struct CardfileState {
    CardStore store;
    CardIndexList index;
    SearchState search;
};

CardfileState& Cardfile();

// A fresh state (the old store's scratch file deleted), for a new start and for tests.
void ResetCardfileState();

}  // namespace qln
