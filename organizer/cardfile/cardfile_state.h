#pragma once
// The cardfile subsystem's state for the running program: the card store of
// the open cardfile, the card index list of all cardfiles, the search state
// kept between searches and the recent cardfiles of the File menu. One instance, made at start-up,
// kept to the end.

#include "organizer/cardfile/card_index.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/recent_cardfiles.h"
#include "organizer/cardfile/search.h"

namespace qln {

struct CardfileState {
    CardStore store;
    CardIndexList index;
    SearchState search;
    RecentCardfiles recent;
};

CardfileState& Cardfile();

// A fresh state (the old store's scratch file deleted), for a new start and for tests.
void ResetCardfileState();

} // namespace qln
