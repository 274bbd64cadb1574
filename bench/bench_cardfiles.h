#pragma once
// The cardfile the benches measure: `cards` cards of random eight-letter
// names, card texts of 200 to 2000 characters and a note on every fifth card
// (6.7 MB at 5000 cards), the same for the same count on every run.

#include "organizer/cardfile/card_store.h"

#include <cstdlib>
#include <random>
#include <string>

namespace qlnbench {

inline void WriteBenchCardfile(const std::string& file, int cards) {
    qln::CardStore store;
    qln::CreateScratchFile(store);
    std::mt19937 random(5000);
    std::uniform_int_distribution<int> textLength(200, 2000), noteLength(300, 1500);
    std::uniform_int_distribution<int> letter('A', 'Z');
    for (int i = 0; i < cards; ++i) {
        std::string name;
        for (int k = 0; k < 8; ++k)
            name += static_cast<char>(letter(random));
        std::string text = "Index: " + name + "\r\nName: " + name + "\r\nNotes: ";
        text.resize(static_cast<std::size_t>(textLength(random)), 'x');
        std::string note(i % 5 == 0 ? static_cast<std::size_t>(noteLength(random)) : 0, 'n');
        store.current = qln::CardHeader{};
        store.current.SetIndexText(name);
        int slot = qln::AddCardSlot(store);
        if (slot < 0 || !qln::AppendBody(store, store.current, text, note)) std::abort();
        store.headers[static_cast<std::size_t>(slot)] = store.current;
    }
    if (!qln::SaveCardfile(store, file)) std::abort();
}

} // namespace qlnbench
