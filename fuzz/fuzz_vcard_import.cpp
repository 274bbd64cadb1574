// The vCard importer on arbitrary text: reading never fails other than with a
// message, every card it reads lays out within a format of its own making and
// within an existing one, and the cards written back as vCards read again as
// the same number of cards with the same field values.
#include "cli/vcard_cards.h"
#include "organizer/cardfile/card_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qln::cli;
    std::string error;
    auto cards = ReadVCards(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!cards) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<std::string> grown;
    for (const auto& card : *cards)
        LayOutCard(card, grown, true);
    std::vector<CardRecord> records;
    for (const auto& card : *cards) {
        std::vector<std::string> existing = {"Name", "First", "Phone", "City", "Notes"};
        LayOutCard(card, existing, false);
        if (existing.size() != 5) std::abort(); // an existing format never grows
        std::vector<std::string> labels = grown;
        LaidOutCard laid = LayOutCard(card, labels, false);
        if (labels != grown) std::abort();
        records.push_back({"index", laid.text, laid.note});
    }
    std::string again;
    auto back = ReadVCards(CardsToVCard(records), again);
    if (!back || back->size() != records.size()) std::abort();
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::vector<std::string> labels = grown;
        LaidOutCard laid = LayOutCard((*back)[i], labels, false);
        // Each field written comes back to the same label with the same value.
        for (const auto& line : CardLines(records[i].text))
            if (line.hasLabel && !line.value.empty() && line.value.find('?') == std::string::npos) {
                auto value = qln::FieldValue(laid.text, line.label);
                if (!value || *value != line.value) std::abort();
            }
    }
    return 0;
}
