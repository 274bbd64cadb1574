/*
 * Fetches the current card's text and expands a predefined item with it, cutting the result to row
 * length.
 */
#include "organizer/views/predefined_text.h"

#include "organizer/cardfile/card_fields.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/cardfile_state.h"

namespace qln {

std::string FrontCardText() {
    const CardStore& store = Cardfile().store;
    if (store.CardCount() == 0) return {};
    std::string text, note;
    if (!ReadBody(store, store.current, text, note)) return {};
    return text;
}

std::optional<std::string> PredefinedRowText(std::string_view item, std::string_view cardText) {
    // The length test is on the unexpanded item: one of 119 characters is still expanded and then
    // cut to 59.
    if (item.size() >= kPredefinedUsedMax) return std::nullopt;
    std::string text = ExpandCardFields(item, cardText);
    if (text.size() > kPredefinedRowMax) text.resize(kPredefinedRowMax);
    return text;
}

} // namespace qln
