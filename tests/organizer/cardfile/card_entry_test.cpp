/*
 * Follows a card from typed values to its stored record. A format text is split into labelled
 * fields, the values are cleaned, the index text is put together from the fields that the index
 * definition names, and the card text goes to the scratch file while the header takes its sorted
 * slot. The new card then becomes the front card. Two tests cut off the scratch file to check that
 * a failed add leaves the store as it was.
 */
#include "organizer/cardfile/card_entry.h"

#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

namespace {

using namespace qln;

// Starts each test with an empty store that has its own new scratch file and an index on Name and
// First. A failed assertion in SetUp keeps the test body from running.
class CardEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateScratchFile(store));
        SetIndexDefinition(index, store.indexEntry, "", "Name,First");
    }

    // Cleans the values as they go in, so tests can write raw typed text; labels are taken as
    // given and need their colon.
    std::vector<EntryField>
    Fields(std::initializer_list<std::pair<const char*, const char*>> values) {
        std::vector<EntryField> out;
        for (auto [label, value] : values)
            out.push_back({label, CleanEntryValue(value)});
        return out;
    }

    std::pair<std::string, std::string> Body(int card) {
        std::string text, note;
        EXPECT_TRUE(ReadBody(store, store.headers[static_cast<std::size_t>(card)], text, note));
        return {text, note};
    }

    // Declared before the store, so it is built first and destroyed last.
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    CardStore store;
    CardIndexList index;
};

TEST(CardEntryFields, FormatGivesOneRecordPerLabelWithItsColon) {
    auto fields = EntryFieldsOf("Name:\r\nFirst:\r\n  Phone :\r\n");
    ASSERT_TRUE(fields.has_value());
    ASSERT_EQ(fields->size(), 3u);
    EXPECT_EQ((*fields)[0].label, "Name:");
    EXPECT_EQ((*fields)[1].label, "First:");
    // Blanks before the label go, but the one before the colon stays.
    EXPECT_EQ((*fields)[2].label, "Phone :");
    EXPECT_FALSE(EntryFieldsOf("no labels here").has_value());
    EXPECT_FALSE(EntryFieldsOf("").has_value());
    auto longLabel = EntryFieldsOf(std::string(60, 'L') + ":");
    ASSERT_TRUE(longLabel.has_value());
    // 60 letters are cut to 49 and the colon still follows, 50 characters in all.
    EXPECT_EQ((*longLabel)[0].label, std::string(49, 'L') + ":");
}

// A colon or tab becomes a blank. Star pairs are stripped from the front only, two at a time: four
// stars leave none, three leave one, and a pair inside the text stays. Values are cut at 99
// characters.
TEST(CardEntryFields, ValuesCannotFakeALabelOrTheTagMark) {
    struct Case {
        std::string typed, stored;
    } cases[] = {
        {"Smith", "Smith"},
        {"10:30 a.m.", "10 30 a.m."},
        {"a\tb", "a b"},
        {"**Smith", "Smith"},
        {"****Smith", "Smith"},
        {"***Smith", "*Smith"},
        {"Sm**ith", "Sm**ith"},
        {"*:*", "* *"},
        {std::string(120, 'x'), std::string(99, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanEntryValue(c.typed), c.stored) << c.typed;
}

TEST_F(CardEntryTest, SmithJohnGivesItsIndexTextAndTheStandardCardText) {
    auto fields = Fields({{"Name:", "Smith"}, {"First:", "John"}, {"Phone:", ""}});
    std::string shown;
    ASSERT_TRUE(AddEntryCard(store, index, fields, &shown));

    ASSERT_EQ(store.CardCount(), 1); // the untouched empty card's slot is used
    EXPECT_EQ(store.headers[0].IndexText(), "Smith,John");
    EXPECT_EQ(store.headers[0].flags, kCardInScratch);
    EXPECT_EQ(store.current, store.headers[0]);
    EXPECT_EQ(store.frontCard, 0);
    EXPECT_TRUE(store.cardfileDirty);
    EXPECT_TRUE(store.cardfileOpen);
    const std::string expected = "Index:Smith,John\r\nName: Smith\r\nFirst: John\r\nPhone: \r\n";
    EXPECT_EQ(shown, expected);
    auto [text, note] = Body(0);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(note, "");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CardEntryTest, TheFirstCardOfANewCardfileWithAFormatTakesTheEmptyCardsPlace) {
    ASSERT_TRUE(AppendFormatBlock(store, store.format, "Name:\r\nFirst:\r\n"));
    ASSERT_TRUE(AddEntryCard(store, index, Fields({{"Name:", "Smith"}, {"First:", "John"}})));
    // The stored format must not make the empty card look used, or the count would be 2.
    ASSERT_EQ(store.CardCount(), 1);
    EXPECT_EQ(store.headers[0].IndexText(), "Smith,John");
    EXPECT_TRUE(store.cardfileOpen);
}

TEST_F(CardEntryTest, CleanedValuesAreWhatTheCardAndItsIndexHold) {
    auto fields = Fields({{"Name:", "**Smith"}, {"First:", "J:R"}});
    ASSERT_TRUE(AddEntryCard(store, index, fields));
    EXPECT_EQ(store.headers[0].IndexText(), "Smith,J R");
    EXPECT_FALSE(store.headers[0].IsTagged());
    EXPECT_EQ(Body(0).first, "Index:Smith,J R\r\nName: Smith\r\nFirst: J R\r\n");
}

TEST_F(CardEntryTest, CardsGoToTheirSortedPlaceAndBecomeTheFrontCard) {
    ASSERT_TRUE(AddEntryCard(store, index, Fields({{"Name:", "Smith"}, {"First:", "John"}})));
    ASSERT_TRUE(AddEntryCard(store, index, Fields({{"Name:", "Adams"}, {"First:", "Ann"}})));
    ASSERT_TRUE(AddEntryCard(store, index, Fields({{"Name:", "Miller"}, {"First:", ""}})));
    ASSERT_EQ(store.CardCount(), 3);
    EXPECT_EQ(store.headers[0].IndexText(), "Adams,Ann");
    // The comma stays even though First is empty.
    EXPECT_EQ(store.headers[1].IndexText(), "Miller,");
    EXPECT_EQ(store.headers[2].IndexText(), "Smith,John");
    EXPECT_EQ(store.frontCard, 1);
    // Smith was stored first and moved from slot 0 to 2; its header must still lead to its own
    // body.
    EXPECT_EQ(Body(2).first, "Index:Smith,John\r\nName: Smith\r\nFirst: John\r\n");
}

TEST_F(CardEntryTest, WithoutAnIndexDefinitionTheIndexTextIsEmpty) {
    CardIndexList none;
    ASSERT_TRUE(AddEntryCard(store, none, Fields({{"Name:", "Smith"}})));
    EXPECT_EQ(store.headers[0].IndexText(), "");
    EXPECT_EQ(Body(0).first, "Index:\r\nName: Smith\r\n");
}

TEST_F(CardEntryTest, FieldsStopWhereTheTextWouldPassItsLimit) {
    std::vector<EntryField> fields;
    for (int i = 0; i < 60; ++i)
        fields.push_back({"Field" + std::to_string(i) + ":", std::string(99, 'v')});
    const std::string text = BuildEntryCardText("X", fields);
    EXPECT_LE(text.size(), kEntryCardTextMax);
    // A line with a two-digit number takes 8 + 1 + 99 + 2 = 110 characters, so a text 110 or more
    // below the limit would have had room for another.
    EXPECT_GT(text.size(), kEntryCardTextMax - 110);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n"); // whole lines only
    EXPECT_EQ(text.find("Field59:"), std::string::npos);
}

TEST_F(CardEntryTest, AFailedAppendLeavesTheStoreAsItWas) {
    ASSERT_TRUE(AddEntryCard(store, index, Fields({{"Name:", "Smith"}, {"First:", "John"}})));
    const auto headers = store.headers;
    const auto current = store.current;
    store.noScratch = true;
    EXPECT_FALSE(AddEntryCard(store, index, Fields({{"Name:", "Adams"}, {"First:", "Ann"}})));
    // Adams would sort in front of Smith, so a header inserted before the append failed would show
    // up here.
    EXPECT_EQ(store.headers, headers);
    EXPECT_EQ(store.current, current);
    EXPECT_EQ(store.frontCard, 0);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().stringId, 81);
}

TEST_F(CardEntryTest, AFailedFirstCardLeavesTheUntouchedEmptyStore) {
    store.noScratch = true;
    EXPECT_FALSE(AddEntryCard(store, index, Fields({{"Name:", "Smith"}})));
    EXPECT_TRUE(IsUntouchedEmpty(store));
}

} // namespace
