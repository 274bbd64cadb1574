// One process doing what a user waits on when searching a big cardfile: open
// it, then search the card texts and the notes for a word. Started and timed
// by bench_search, side by side with grep. Usage: probe_search FILE WORD
// (the prefix comes from $QUILLON_PREFIX). Prints how many searches found it.
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/search.h"
#include "platform/kernel/message_box.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    plat::SetMessageBoxBackend([](const plat::MessageBoxRequest&) { return plat::IdOk; });
    qln::CardStore store;
    qln::CardIndexList index;
    if (!qln::OpenCardfile(store, index, argv[1])) return 1;
    auto card = qln::SearchCardTexts(store, argv[2], "", 0);
    auto note = qln::SearchNotes(store, argv[2], std::nullopt);
    std::printf("%d\n", (card ? 1 : 0) + (note.hit ? 1 : 0));
    return 0;
}
