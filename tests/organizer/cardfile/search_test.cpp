/*
 * Tests searching and extracting cards on a real CardStore with five cards whose bodies lie in a
 * scratch file. Searches start from store.frontCard and wrap around, and they return a slot or a
 * hit; the conditional ones also keep their progress in a SearchState. ExtractCards reduces the
 * store to the cards that a KeepBy predicate accepts, and CommitExtract then detaches the result
 * from its cardfile path. A recorder in the fixture collects message boxes for the whole test.
 */
#include "organizer/cardfile/search.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace qln;

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scratch file must exist first, because each added card appends its body to it.
        ASSERT_TRUE(CreateScratchFile(store));
        // The tests rely on where "offer" stands: twice in the text of EVANS, and in the notes of
        // BAKER and EVANS, nowhere else.
        AddCard("BA", "Index:BA\r\nName: Ba\r\n", "");
        AddCard("BAKER", "Index:BAKER\r\nName: Baker\r\nAmount: 1,250.00\r\n",
                "[CALLED]: 3/5/92, 10:30 AM, about the offer\r\n");
        AddCard("DZ", "Index:DZ\r\nName: Dz\r\nAmount:\r\n", "[CALENDAR]: 3/5/92, 9:00 AM\r\n");
        AddCard("EVANS", "Index:EVANS\r\nName: Evans\r\nnote: offer offer\r\n", "offer");
        AddCard("VAN BUREN, INC.", "Index:VAN BUREN, INC.\r\nName: Van Buren\r\n", "");
        std::string format = "Name:\r\nAmount:\r\n";
        ASSERT_TRUE(AppendFormatBlock(store, store.format, format));
        store.cardfilePath = "C:\\DATA\\PEOPLE.CRD";
        store.frontCard = 0;
    }

    // Turns the -1 of a failed addition into a fatal failure. ASSERT returns from this helper
    // only, so SetUp itself goes on.
    void AddCard(std::string_view index, std::string_view text, std::string_view note) {
        ASSERT_GE(cardtest::AddCard(store, index, text, note), 0);
    }

    std::vector<std::string> IndexOrder() const { return cardtest::IndexTexts(store); }

    // Tests ask for slots by index text because a card's slot depends on its sorted place. The
    // result is -1 when no card has exactly this text.
    int CardNamed(std::string_view index) const {
        for (int i = 0; i < store.CardCount(); ++i)
            if (store.headers[static_cast<std::size_t>(i)].IndexText() == index) return i;
        return -1;
    }

    // Members are destroyed in reverse order, so the prefix declared first outlives the store
    // whose scratch file lies in it.
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    CardStore store;
};

TEST_F(SearchTest, IndexSearchIgnoresSpacesOnBothSidesAndWraps) {
    // With the last card in front, the search has to wrap to reach BAKER. Finding VAN BUREN, INC.
    // itself takes a full round.
    store.frontCard = CardNamed("VAN BUREN, INC.");
    EXPECT_EQ(SearchIndex(store, "ba ker"), CardNamed("BAKER"));
    EXPECT_EQ(SearchIndex(store, "vanburen"), CardNamed("VAN BUREN, INC."))
        << "the front card comes last";
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(SearchIndex(store, "zz"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 97);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot find \"zz\"");
}

TEST_F(SearchTest, CardSearchGoesOnAfterTheSelectionAndWrapsToTheFront) {
    const int evans = CardNamed("EVANS");
    store.frontCard = evans;
    std::string front = "Index:EVANS\r\nName: Evans\r\nnote: offer offer\r\n";
    auto first = SearchCardTexts(store, "OFFER", front, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->card, evans);
    // Adding 5, the length of "offer", starts the search behind the last match; starting at the
    // match would find it again.
    auto second = SearchCardTexts(store, "offer", front, first->position + 5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->card, evans);
    EXPECT_GT(second->position, first->position) << "the second occurrence";
    auto wrapped = SearchCardTexts(store, "offer", front, second->position + 5);
    ASSERT_TRUE(wrapped) << "no other card has it: back to the front card before the caret";
    EXPECT_EQ(wrapped->card, evans);
    EXPECT_EQ(wrapped->position, first->position);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SearchTest, NoteSearchClosesAnOpenNoteWithoutAMatchAndMovesOn) {
    store.frontCard = CardNamed("EVANS");
    // The caret is at 5, the end of the open note, so nothing is left to find in it. VAN BUREN,
    // INC. and BA have no notes, which makes BAKER the next hit after the wrap.
    auto result = SearchNotes(store, "offer", OpenNote{"offer", 5});
    EXPECT_TRUE(result.closeNoteWindow);
    ASSERT_TRUE(result.hit);
    EXPECT_EQ(result.hit->card, CardNamed("BAKER"));
}

// Both ends of the date range count: 3/31/92 and 3/1/1992 match, and two-digit and four-digit
// years mean the same. One entry in range is enough, even behind an entry that is too late.
// Another category in range does not count.
TEST_F(SearchTest, HistoryEntriesMatchByCategoryAndDateRange) {
    TimeValue from = ParseDate("3/1/92"), to = ParseDate("3/31/92");
    struct Case {
        const char* note;
        const char* category;
        bool match;
    } cases[] = {
        {"[CALLED]: 3/5/92, 10:30 AM, about the offer\r\n", "CALLED", true},
        {"[CALENDAR]: 3/5/92, 9:00 AM\r\n", "CALLED", false},
        {"[CALLED]: 4/1/92, 10:30 AM\r\n[CALLED]: 3/31/92, 11:00 AM\r\n", "CALLED", true},
        {"[CALLED]: 2/29/92, 10:30 AM\r\n", "CALLED", false},
        {"[LETTER]: 3/1/1992, 8:00 AM, offer\r\n", "LETTER", true},
        {"[CALLED]: 3/5/92", "CALLED", false}, // no comma: the entry has no end
    };
    for (auto c : cases)
        EXPECT_EQ(NoteHasEntryInRange(c.note, c.category, from, to), c.match) << c.note;

    SearchState state;
    state.noteFrom = from;
    state.noteTo = to;
    EXPECT_EQ(ConditionalSearchNotes(store, state), CardNamed("BAKER"));
    // The search leaves the pass at 30, the value with which the next test makes a search step
    // past the front card.
    EXPECT_EQ(state.searchPass, 30);
    // DZ also has an entry in this range, but under CALENDAR, so only BAKER is kept.
    ASSERT_TRUE(ExtractCards(store, KeepByNoteEntries("CALLED", from, to), false));
    EXPECT_EQ(IndexOrder(), std::vector<std::string>{"BAKER"});
}

TEST_F(SearchTest, ConditionalSearchStartsWithTheFrontCardOnlyOnTheFirstStep) {
    SearchState state;
    // "=" means contains, so "ba" fits the names Ba and Baker and no other. The "**" makes the
    // second row always true.
    std::array<std::string, 4> edits = {"NAME=ba", "", "**", ""};
    std::string format = "Name:\r\nAmount:\r\n";
    ASSERT_EQ(AcceptConditions(edits, format, state.query), ConditionsDialogEnd::Ok);
    store.frontCard = CardNamed("BA");
    std::string front = "Index:BA\r\nName: Ba\r\n";
    EXPECT_EQ(ConditionalSearchCards(store, state, front), CardNamed("BA"));
    state.searchPass = 30; // as the find-next box does
    EXPECT_EQ(ConditionalSearchCards(store, state, front), CardNamed("BAKER"));
    // A search does not move the front card itself, so the test does. From BAKER no later card
    // matches, and the search wraps to BA.
    store.frontCard = CardNamed("BAKER");
    EXPECT_EQ(ConditionalSearchCards(store, state, "Index:BAKER\r\nName: Baker\r\n"),
              CardNamed("BA"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SearchTest, IndexRangeExtractKeepsTheRangeInOrder) {
    // The extended ends leave out BA and take in DZ, as in the conditions tests.
    auto range = MakeIndexRange("B", "D");
    ASSERT_TRUE(range);
    // Cleared first so that the check below shows the extract itself setting the flag.
    store.cardfileDirty = false;
    ASSERT_TRUE(ExtractCards(store, KeepByIndexRange(*range), true));
    EXPECT_EQ(IndexOrder(), (std::vector<std::string>{"BAKER", "DZ"}));
    EXPECT_TRUE(store.cardfileDirty);
    EXPECT_EQ(store.frontCard, 0);
}

// The store does not become empty: a single card without index text or body takes the place of the
// removed ones, so slot 0 still exists.
TEST_F(SearchTest, AnExtractThatKeepsNothingLeavesOneEmptyCard) {
    store.cardfileDirty = false;
    ASSERT_TRUE(ExtractCards(store, KeepByCardText("nobody has this"), false));
    ASSERT_EQ(store.CardCount(), 1);
    EXPECT_TRUE(store.headers[0].flags & kCardNoBody);
    EXPECT_EQ(store.headers[0].IndexText(), "");
}

TEST_F(SearchTest, CommitExtractLeavesTheStoreUntitledWithItsBodiesInTheScratchFile) {
    SearchState state;
    state.searchText = "offer";
    // Only BAKER and EVANS have "offer" in their notes. The extract comes first, as the commit
    // works on the cards it leaves.
    ASSERT_TRUE(ExtractCards(store, KeepByNoteText("offer"), false));
    ASSERT_TRUE(CommitExtract(store, state));
    EXPECT_EQ(store.cardfilePath, "");
    EXPECT_EQ(state.searchText, "");
    EXPECT_EQ(IndexOrder(), (std::vector<std::string>{"BAKER", "EVANS"}));
    for (const auto& h : store.headers)
        EXPECT_EQ(h.flags, kCardInScratch);
    std::string text, note;
    // Reading the EVANS card back shows that its header still points at its own body after the
    // commit.
    ASSERT_TRUE(ReadBody(store, store.headers[1], text, note));
    EXPECT_EQ(note, "offer");
}

TEST_F(SearchTest, AFailedCommitStillLeavesTheStoreUntitled) {
    SearchState state;
    // Every card text contains "Name", so the extract keeps all five cards and succeeds; only the
    // commit is meant to fail.
    ASSERT_TRUE(ExtractCards(store, KeepByCardText("Name"), false));
    const std::string scratch = cardtest::Host(store.scratchRecord.path);
    // A directory of the same name replaces the file, so opening it as a file fails. This has to
    // follow the extract, or the extract could meet the failure instead.
    std::filesystem::remove(scratch);
    std::filesystem::create_directory(scratch); // the scratch file cannot be opened
    EXPECT_FALSE(CommitExtract(store, state));
    EXPECT_EQ(store.cardfilePath, "")
        << "a later Save must not overwrite the cardfile with the extract";
    ASSERT_FALSE(boxes.Shown().empty());
    // Only the last box is checked, so other messages may come before it.
    EXPECT_EQ(boxes.Shown().back().stringId, 98);
    std::filesystem::remove(scratch);
}

} // namespace
