#include "organizer/cardfile/card_fields.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kCard = "Index:Smith\r\nFirstName: Bob\r\nName: Smith   "
                              "\r\nPhone:\r\nHomePhone: 555-1234\r\nCity: Köln";

TEST(ExpandCardFields, ReplacesPlaceholdersByTheCardsValues) {
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"Call \\Name\\", "Call Smith"},
        {"Call \\ Home Phone \\ now", "Call 555-1234 now"},
        {"\\name\\/\\FIRSTNAME\\", "Smith/Bob"},
        {"Fax \\Fax\\!", "Fax !"},     // no such field
        {"Dial \\Phone\\.", "Dial ."}, // empty value
        {"In\\City\\", "InKöln"},      // value runs to the end of the text
        {"a\\b", "a\\b"},              // unmatched backslash stays
        {"x\\\\y", "xy"},              // empty name
        {"no fields", "no fields"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::ExpandCardFields(c.text, kCard), c.expanded) << c.text;
}

TEST(ExpandCardFields, MatchesALabelOnlyAtTheStartOfALine) {
    // "Name:" also ends "FirstName:", which comes first in the card.
    EXPECT_EQ(qln::ExpandCardFields("\\Name\\", "FirstName: Bob\r\nName: Smith"), "Smith");
}

TEST(ExpandCardFields, OutputStopsAt110Characters) {
    std::string card = "Note: " + std::string(200, 'x');
    std::string out = qln::ExpandCardFields("See \\Note\\ and more", card);
    EXPECT_EQ(out.size(), qln::kExpandedTextMax);
    EXPECT_EQ(out.substr(0, 6), "See xx");
}

} // namespace
