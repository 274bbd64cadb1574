/*
 * Checks the quick index in two parts: searching and renumbering cards, and placing the bar's
 * buttons and boxes. The search tests fill a CardStore with index texts and compare the card
 * indexes that come back, counted from 0. The layout tests pass measured sizes to
 * ComputeBarLayout, which needs no window, and follow the integer arithmetic by hand.
 */
#include "organizer/shell/quick_index.h"

#include "platform/kernel/string_table.h"
#include "platform/testing/message_box_recorder.h"

#include <gtest/gtest.h>

namespace {

using namespace qln;

void Fill(CardStore& store, std::initializer_list<const char*> indexTexts) {
    // Emptying first makes the first text card 0, whatever headers the store began with.
    store.headers.clear();
    for (const char* t : indexTexts) {
        CardHeader h;
        h.SetIndexText(t);
        store.headers.push_back(h);
    }
}

TEST(QuickIndex, QuickSearchListsAtMostTenMatchesInCardOrder) {
    CardStore store;
    Fill(store, {"ADAMS,ANN", "SMITH,JOHN", "SMITHERS,A", "BLACKSMITH", "JONES"});
    // A match may start inside a word, so BLACKSMITH counts, and case is ignored.
    EXPECT_EQ(QuickSearchCards(store, "smith"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(QuickSearchCards(store, "zzz"), std::vector<int>{});

    CardStore many;
    many.headers.clear();
    for (int i = 0; i < 25; ++i) {
        CardHeader h;
        h.SetIndexText(i % 2 ? "MILLER" : "OTHER");
        many.headers.push_back(h);
    }
    auto found = QuickSearchCards(many, "mill");
    ASSERT_EQ(found.size(), kQuickListMax);
    EXPECT_EQ(found.front(), 1);
    // The odd cards match: 1, 3, 5 and so on up to 23, twelve in number. The tenth is card 19,
    // where the list stops.
    EXPECT_EQ(found.back(), 19);
}

TEST(QuickIndex, ASelectionFindsTheFirstCardHoldingEveryWord) {
    CardStore store;
    Fill(store, {"ADAMS,ANN", "SMITH,ANN", "SMITH,JOHN"});
    EXPECT_EQ(CardForSelection(store, "smith"), 1);
    // The order of the words does not matter, and blanks and commas both part them. Card 1 holds
    // "smith" but not "john", so the search goes on to card 2.
    EXPECT_EQ(CardForSelection(store, "john smith"), 2);
    EXPECT_EQ(CardForSelection(store, "Smith,John"), 2);
    EXPECT_EQ(CardForSelection(store, "ann"), 0);
    EXPECT_FALSE(CardForSelection(store, "smith mary").has_value());
    // A selection without words must give no card; "holds every word" would otherwise be true of
    // card 0.
    EXPECT_FALSE(CardForSelection(store, " , ").has_value());
    EXPECT_FALSE(CardForSelection(store, "").has_value());
}

TEST(QuickIndex, ALongSelectionIsCutSoThatMessage100StillFits) {
    plat::testing::MessageBoxRecorder boxes;
    ShowSelectionNotFound("Smith");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 100);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot find the SELECTION \"Smith\". Please Select again.");
    EXPECT_EQ(boxes.Shown()[0].style & plat::MbIconMask, plat::MbIconWarning);
    EXPECT_EQ(boxes.Beeps(), 1);

    boxes.Clear();
    const std::string selection(5120, 'x');
    ShowSelectionNotFound(selection);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const std::string& text = boxes.Shown()[0].text;
    // The fixed words take 27 + 23 = 50 characters, which leaves at most 207 of the 5120 for the
    // selection. The two checks below prove that the cut falls in the selection and not in the
    // closing words.
    EXPECT_LE(text.size(), 257u);
    EXPECT_EQ(text.substr(0, 27), "Cannot find the SELECTION \"");
    EXPECT_EQ(text.substr(text.size() - 23), "\". Please Select again.");
}

TEST(QuickIndex, AnAddedCardMovesTheListedCardsAfterIt) {
    std::vector<int> list{0, 3, 4, 9};
    ShiftQuickListAfterAdd(list, 4);
    // The new card takes index 4, so the card that was 4 becomes 5 and 9 becomes 10, while 0 and 3
    // stay.
    EXPECT_EQ(list, (std::vector<int>{0, 3, 5, 10}));
}

TEST(BarLayout, PartsSitAtTheirProportionsAndNarrowBoxesHide) {
    BarMetrics m{720, 8, 18, 80, 70};
    BarLayout l = ComputeBarLayout(m);
    EXPECT_EQ(l.barHeight, 30);
    // 7 x 720 / 18 = 280. The index box fills the space from 80 to 8 short of this edge, 192 wide.
    EXPECT_EQ(l.note.left, 280);
    EXPECT_EQ(l.note.right - l.note.left, (360 - 24) / 6);
    EXPECT_EQ(l.card.left, l.note.right + 3);
    EXPECT_EQ(l.note.top, 4);
    EXPECT_EQ(l.note.bottom, 23);
    EXPECT_EQ(l.dialLabelX, 510);
    EXPECT_EQ(l.quickIndex.x, 80);
    EXPECT_EQ(l.quickIndex.width, 280 - 80 - 8);
    EXPECT_FALSE(l.quickIndex.hidden);
    EXPECT_EQ(l.quickDial.x, 580);
    EXPECT_EQ(l.quickDial.width, 210 - 70 - 8);
    EXPECT_EQ(l.boxDroppedHeight, 180);

    // 7W/18 - 80 - 8 < 24 once W < 288; the dial box goes first
    struct Case {
        int width;
        bool indexHidden, dialHidden;
    } cases[] = {{330, false, true}, {290, false, true}, {287, true, true}};
    for (const auto& c : cases) {
        // At 290 the index box gets 7 x 290 / 18 = 112, less 88, which is 24 and just enough; at
        // 287 it gets 23 and hides.
        m.width = c.width;
        l = ComputeBarLayout(m);
        EXPECT_EQ(l.quickIndex.hidden, c.indexHidden) << c.width;
        EXPECT_EQ(l.quickDial.hidden, c.dialHidden) << c.width;
    }
}

// The proportional width leaves "+ Card" no room in a narrow window: each
// button is at least as wide as the wider caption and a character.
TEST(BarLayout, ButtonsHoldTheirCaptionsAndStayApartInANarrowWindow) {
    struct Case {
        int width, buttonWidth;
    } cases[] = {{447, 34 + 7}, {720, (360 - 24) / 6}, {1167, (583 - 24) / 6}};
    for (const auto& c : cases) {
        BarMetrics m{c.width, 7, 16, 74, 70, 34};
        const BarLayout l = ComputeBarLayout(m);
        EXPECT_EQ(l.note.left, 7 * c.width / 18) << c.width;
        EXPECT_EQ(l.note.right - l.note.left, c.buttonWidth) << c.width;
        EXPECT_EQ(l.card.right - l.card.left, c.buttonWidth) << c.width;
        EXPECT_EQ(l.card.left, l.note.right + 3) << c.width;
        EXPECT_LT(l.card.right, l.dialLabelX) << c.width;
    }
}

} // namespace
