/*
 * Checks the main window's geometry as plain arithmetic, from the stored card size through its
 * bounds to the child rectangles and the index list's scroll position.
 */
#include "organizer/base/layout.h"

#include <gtest/gtest.h>

namespace {

// Lines are 16 pixels high and characters 8 wide, so the default card is 45 * 8 = 360 by 10 * 16 =
// 160.
const qln::DisplayMetrics kMetrics{16, 8, 4, 32};

TEST(CardSize, ZeroStandsForFortyFiveCharactersByTenLines) {
    EXPECT_EQ(qln::CardSizeFromSettings(0, 0, kMetrics), (qln::CardSize{360, 160}));
    EXPECT_EQ(qln::CardSizeFromSettings(400, 0, kMetrics), (qln::CardSize{400, 160}));
    EXPECT_EQ(qln::CardSizeFromSettings(0, 200, kMetrics), (qln::CardSize{360, 200}));
}

TEST(CardSize, BoundsKeepTheCardInsideAndTheLowerBoundWinsOnATinyWindow) {
    // The lower bound is applied last: at 60 by 40 the upper limits are 60 - 51 = 9 and 40 - 112 =
    // -72, so the card gets 40 by 48.
    struct Case {
        int w, h;
        qln::CardSize in, out;
    } cases[] = {
        {800, 600, {360, 160}, {360, 160}}, {300, 600, {360, 160}, {249, 160}}, // W - 51
        {800, 200, {360, 160}, {360, 88}},                                      // H - 7 lines
        {60, 40, {360, 160}, {40, 48}}, // 5 characters by 3 lines
        {800, 600, {10, 10}, {40, 48}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::BoundCardSize(c.in, c.w, c.h, kMetrics), c.out) << c.w << "x" << c.h;
}

TEST(Layout, PlacesThePermanentChildren) {
    auto l = qln::ComputeLayout(640, 480, {360, 160}, kMetrics);
    EXPECT_EQ(l.barHeight, 26);
    // Rectangles hold x, y, width and height: the view window starts under the 26-pixel bar and
    // ends at 26 + 454 = 480.
    EXPECT_EQ(l.iconStrip, (qln::Rect{607, 0, 32, 264}));
    EXPECT_EQ(l.viewWindow, (qln::Rect{0, 26, 604, 454}));
    EXPECT_EQ(l.reportWindow, (qln::Rect{0, 0, 604, 480}));
    EXPECT_EQ(l.buttonBar, (qln::Rect{0, 0, 604, 26}));
    EXPECT_EQ(l.cardTop, 280);
    EXPECT_EQ(l.cardEdit, (qln::Rect{11, 300, 359, 140}));
    EXPECT_EQ(l.pin, (qln::Rect{340, 282, 29, 14}));
    EXPECT_EQ(l.cardTextHeight, 141);
    // A short window: the card top does not go above half a line.
    EXPECT_EQ(qln::ComputeLayout(640, 100, {360, 160}, kMetrics).cardTop, 8);
}

TEST(Layout, IndexListCentresTheFrontCard) {
    EXPECT_EQ(qln::IndexListRows(100, kMetrics), 6);
    EXPECT_EQ(qln::IndexListRows(5, kMetrics), 1);
    // Half of the 11 rows go above the front card: 50 - 5 = 45.
    EXPECT_EQ(qln::IndexListFirstVisible(50, 100, 11), 45);
    EXPECT_EQ(qln::IndexListFirstVisible(98, 100, 11), 89); // limited to count - rows
    EXPECT_EQ(qln::IndexListFirstVisible(2, 100, 11), 0);
    EXPECT_EQ(qln::IndexListFirstVisible(3, 5, 11), 0); // all cards fit
}

} // namespace
