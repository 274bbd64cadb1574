#include "organizer/cardfile/card_stack.h"

#include "organizer/base/string_ids.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qln;

TEST(StackGeometry, DepthAndCardRectangles) {
    EXPECT_EQ(StackDepth(200, 16), 9); // (200 - 48) / 15 - 1
    EXPECT_EQ(StackDepth(60, 16), 1);
    EXPECT_EQ(StackDepth(8, 16), 1); // never fewer than one card

    const StackLayout l = ComputeStackLayout(200, {360, 160}, 16, 7);
    ASSERT_EQ(l.depth, 9);
    EXPECT_EQ(l.Front(), (Rect{10, 200, 360, 160}));
    EXPECT_EQ(l.cards[1], (Rect{24, 185, 352, 160})); // 2w right, (lh - 1) up, 8 narrower
    EXPECT_EQ(l.Rearmost(), (Rect{10 + 8 * 14, 200 - 8 * 15, 360 - 64, 160}));
    EXPECT_EQ(l.tabWidth, (360 - 64) / 15);
    EXPECT_EQ(l.tabRowTop[0], 80 - 32);
    EXPECT_EQ(l.tabRowTop[1], 80 - 16);
    EXPECT_EQ(l.tabRowLeft[1], l.tabRowLeft[0] + l.tabWidth / 2);
    EXPECT_EQ(l.panel, (Rect{10, 368, 2 * 7 + 360 + 1, 32}));
}

// A tall window asks for more cards than the card's width has room for: each
// card further back is 8 pixels narrower, so the rearmost (and its tabs) would
// shrink to nothing. The stack stops where 15 readable tabs still fit.
TEST(StackGeometry, TallWindowsAndNarrowCardsKeepEveryLetterTabReadable) {
    struct Case {
        const char* what;
        int cardTop;
        CardSize card;
        int depth;
    } cases[] = {
        {"1200 x 840 window", 620, {315, 160}, 17}, // StackDepth alone: 37
        {"maximised on 1600 x 1000", 780, {315, 160}, 17},
        {"default window", 280, {315, 160}, 14}, // unchanged: (280 - 48) / 15 - 1
        {"card of five characters", 300, {35, 48}, 1},
    };
    const int lh = 16, cw = 5;
    for (const auto& c : cases) {
        const StackLayout l = ComputeStackLayout(c.cardTop, c.card, lh, cw);
        EXPECT_EQ(l.depth, c.depth) << c.what;
        EXPECT_GE(l.tabWidth, MinimumTabWidth(cw)) << c.what;
        if (l.depth > 1) {
            EXPECT_GE(l.Rearmost().width, 15 * MinimumTabWidth(cw)) << c.what;
        }
        for (int letter = 0; letter < 26; ++letter) {
            const Rect t = LetterTabRect(l, letter);
            if (letter % 13 != 12) {
                EXPECT_EQ(LetterTabRect(l, letter + 1).x, t.x + t.width) << c.what;
            }
            EXPECT_EQ(LetterTabAt(l, t.x + t.width / 2, t.y + t.height / 2), letter) << c.what;
        }
    }
    EXPECT_EQ(MinimumTabWidth(5), 12);
    EXPECT_EQ(StackDepth(620, lh), 37);
}

TEST(StackGeometry, TabsAndCardsUnderThePoint) {
    const StackLayout l = ComputeStackLayout(200, {360, 160}, 16, 7);
    for (int letter : {0, 12, 13, 25}) {
        const Rect t = LetterTabRect(l, letter);
        EXPECT_EQ(LetterTabAt(l, t.x + t.width / 2, t.y + t.height / 2), letter);
    }
    EXPECT_EQ(LetterTabAt(l, l.tabRowLeft[0] - 1, l.tabRowTop[0] + 2), -1);
    EXPECT_EQ(LetterTabAt(l, l.tabRowLeft[0] + 13 * l.tabWidth + 1, l.tabRowTop[0] + 2), -1);
    EXPECT_EQ(StackSlotAt(l, 100, 250), 0);          // on the front card
    EXPECT_EQ(StackSlotAt(l, 100, 190), 1);          // the band of the card behind
    EXPECT_EQ(StackSlotAt(l, 10 + 360 + 2, 250), 1); // its right edge beside the front card
    EXPECT_EQ(StackSlotAt(l, 5, 5), -1);
    EXPECT_EQ(CardInSlot(1, 2, 3), 0);  // the cards after the front card, wrapping
    EXPECT_EQ(CardInSlot(3, 0, 3), -1); // more slots than cards: blank
}

TEST(StackMoves, ScrollStepsWrapAndPagesGoByTheDepth) {
    EXPECT_EQ(ScrollTarget(Step::LineUp, 0, 0, 5, 3), 4);
    EXPECT_EQ(ScrollTarget(Step::LineDown, 0, 4, 5, 3), 0);
    EXPECT_EQ(ScrollTarget(Step::PageDown, 0, 3, 5, 3), 1);
    EXPECT_EQ(ScrollTarget(Step::PageUp, 0, 1, 5, 3), 3);
    EXPECT_EQ(ScrollTarget(Step::PageDown, 0, 0, 3, 3), -1); // as many cards as slots
    EXPECT_EQ(ScrollTarget(Step::Thumb, 99, 0, 5, 3), 4);
    EXPECT_EQ(ScrollTarget(Step::LineDown, 0, 0, 1, 3), -1); // one card: nothing moves
}

TEST(StackMoves, IndexListKeysClampAndKeepTheHighlightInSight) {
    EXPECT_EQ(IndexListKeyTarget(Step::PageDown, 8, 10, 4), 9);
    EXPECT_EQ(IndexListKeyTarget(Step::PageUp, 2, 10, 4), 0);
    EXPECT_EQ(IndexListKeyTarget(Step::LineDown, 3, 10, 4), 4);
    EXPECT_EQ(IndexListKeyTarget(Step::Last, 3, 10, 4), 9);
    EXPECT_EQ(FirstVisibleShowing(0, 5, 4, 10), 2); // below: becomes the last line
    EXPECT_EQ(FirstVisibleShowing(5, 3, 4, 10), 3); // above: becomes the first line
    EXPECT_EQ(FirstVisibleShowing(2, 3, 4, 10), 2);
    EXPECT_EQ(IndexListScroll(Step::PageDown, 0, 5, 4, 10), 6);
    EXPECT_EQ(IndexListScroll(Step::LineUp, 0, 0, 4, 10), 0);
    EXPECT_EQ(IndexListScroll(Step::Thumb, 3, 0, 12, 10), 0); // all cards fit
}

TEST(StackTexts, TagMarksAndTheIndexLine) {
    EXPECT_EQ(ToggleTagText("SMITH"), "**SMITH");
    EXPECT_EQ(ToggleTagText("**SMITH"), "SMITH");
    EXPECT_EQ(ToggleTagText("**  SMITH"), "SMITH");
    EXPECT_EQ(ToggleTagText(std::string(50, 'A')), "**" + std::string(48, 'A'));
    EXPECT_EQ(UntagText("***SMITH"), "SMITH");
    EXPECT_EQ(ReplaceIndexValue("Index:  SMITH\r\nName: Smith\r\n", "**SMITH"),
              "Index:**SMITH\r\nName: Smith\r\n");
    EXPECT_EQ(ReplaceIndexValue("Name: Smith", "**SMITH"), "Name: Smith");
    const std::string full = "Index:A\r\n" + std::string(5110, 'x');
    EXPECT_EQ(ReplaceIndexValue(full, std::string(20, 'B')), full); // would grow past 5119
}

class StackStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateScratchFile(store)); }

    void AddCard(std::string_view index, std::string_view text, std::string_view note) {
        ASSERT_GE(cardtest::AddCard(store, index, text, note), 0);
    }
    std::vector<std::string> Order() const { return cardtest::IndexTexts(store); }
    std::pair<std::string, std::string> Body(int i) const {
        std::string text, note;
        EXPECT_TRUE(ReadBody(store, store.headers[static_cast<std::size_t>(i)], text, note));
        return {text, note};
    }
    void Front(int i) {
        store.frontCard = i;
        store.current = store.headers[static_cast<std::size_t>(i)];
    }

    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    CardStore store;
};

TEST_F(StackStore, LetterJumpWrapsAndSkipsTaggedCards) {
    AddCard("Adams", "Index:Adams", "");
    AddCard("sanders", "Index:sanders", "");
    AddCard("Smith", "Index:Smith", "");
    AddCard("**Stone", "Index:**Stone", "");
    ASSERT_EQ(Order(), (std::vector<std::string>{"**Stone", "Adams", "sanders", "Smith"}));
    Front(2);
    EXPECT_EQ(FindCardByLetter(store, 'S'), 3);
    Front(3);
    EXPECT_EQ(FindCardByLetter(store, 's'), 2); // wraps past the last card
    EXPECT_EQ(FindCardByLetter(store, 'Z'), -1);
    const auto used = LettersInUse(store);
    EXPECT_TRUE(used[0] && used['S' - 'A']);
    EXPECT_FALSE(used['Z' - 'A']);
    EXPECT_EQ(CounterText(store), "4 / 4 CARD");
}

TEST_F(StackStore, CommitKeepsTheStoredNoteAndPointsTheSlotAtTheScratchFile) {
    AddCard("Smith", "Index:Smith\r\nName: Smith", "the note");
    Front(0);
    ASSERT_TRUE(CommitCardText(store, 0, "Index:Smith\r\nName: Smithers"));
    EXPECT_EQ(Body(0),
              (std::pair<std::string, std::string>{"Index:Smith\r\nName: Smithers", "the note"}));
    EXPECT_EQ(store.headers[0].flags, kCardInScratch);
    EXPECT_EQ(store.current, store.headers[0]);
    EXPECT_TRUE(store.cardfileDirty);

    // A failed append leaves the header on its stored body: the note is
    // still there for the next commit.
    store.noScratch = true;
    EXPECT_FALSE(CommitCardText(store, 0, "Index:Smith\r\nName: S"));
    EXPECT_EQ(store.current.flags, kCardInScratch | kCardChanged);
    store.noScratch = false;
    ASSERT_TRUE(CommitCardText(store, 0, "Index:Smith\r\nName: S"));
    EXPECT_EQ(Body(0), (std::pair<std::string, std::string>{"Index:Smith\r\nName: S", "the note"}));
}

TEST_F(StackStore, UntagAllRestoresEveryCardAndItsIndexLine) {
    AddCard("Brown", "Index:Brown\r\nName: Brown", "b");
    AddCard("**Smith", "Index:**Smith\r\nName: Smith", "s");
    AddCard("**Adams", "Index:**Adams\r\nName: Adams", "a");
    ASSERT_TRUE(UntagAllCards(store));
    EXPECT_EQ(Order(), (std::vector<std::string>{"Adams", "Brown", "Smith"}));
    EXPECT_EQ(Body(2), (std::pair<std::string, std::string>{"Index:Smith\r\nName: Smith", "s"}));
    EXPECT_EQ(store.frontCard, 0);
    EXPECT_EQ(store.current.IndexText(), "Adams");
}

TEST_F(StackStore, DuplicatesGoBeforeTheOriginalWithoutTheNote) {
    AddCard("Adams", "Index:Adams", "");
    AddCard("Smith", "Index:Smith\r\nName: Smith", "the note");
    AddCard("Young", "Index:Young", "");
    Front(1);
    ASSERT_TRUE(DuplicateCurrentCard(store, 3, "Index:Smith\r\nName: Smith"));
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"Adams", "Smith", "Smith", "Smith", "Smith", "Young"}));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Body(i), (std::pair<std::string, std::string>{"Index:Smith\r\nName: Smith", ""}));
    EXPECT_EQ(Body(4).second, "the note"); // the card they were made from, last of its name
    EXPECT_EQ(store.frontCard, 1);         // the last copy
}

} // namespace
