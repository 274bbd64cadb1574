/*
 * Computes card sizes, child window rectangles and index list scrolling from plain numbers,
 * without touching a window or keeping state. A stored card size is first resolved against the
 * default, then bounded to the client area, then placed. The placing step does not bound the card
 * itself, so it relies on the caller having done so.
 */
#include "organizer/base/layout.h"

#include <algorithm>

namespace qln {

CardSize DefaultCardSize(const DisplayMetrics& m) {
    return {45 * m.averageChar, 10 * m.lineHeight};
}

CardSize CardSizeFromSettings(int width, int height, const DisplayMetrics& m) {
    CardSize card{width, height};
    CardSize standard = DefaultCardSize(m);
    if (card.width == 0) card.width = standard.width;
    if (card.height == 0) card.height = standard.height;
    return card;
}

CardSize BoundCardSize(CardSize card, int w, int h, const DisplayMetrics& m) {
    // With w 640, a width of 590 or more becomes 589.
    if (card.width >= w - 50) card.width = w - 51;
    if (5 * m.averageChar >= card.width) card.width = 5 * m.averageChar;
    if (card.height >= h - 7 * m.lineHeight) card.height = h - 7 * m.lineHeight;
    if (3 * m.lineHeight >= card.height) card.height = 3 * m.lineHeight;
    return card;
}

MainLayout ComputeLayout(int w, int h, CardSize card, const DisplayMetrics& m) {
    MainLayout l;
    // Multiplying first keeps the fraction: a line height of 16 gives 80 / 3 = 26.
    l.barHeight = m.lineHeight * 5 / 3;
    l.iconStrip = {w - m.iconStripWidth - 1, 0, m.iconStripWidth, l.barHeight + 238};
    l.viewWindow = {0, l.barHeight, w - 36, h - l.barHeight};
    l.reportWindow = {0, 0, w - 36, h};
    l.buttonBar = {0, 0, w - 36, l.barHeight};
    l.cardLeft = 10;
    l.cardTop = std::max(h - card.height - 40, m.lineHeight / 2);
    l.cardEdit = {l.cardLeft + 1, m.lineHeight + l.cardTop + 4, card.width - 1,
                  card.height - m.lineHeight - 3 - 1};
    int pinH = m.lineHeight - 1;
    l.pin = {l.cardLeft + card.width - 2 * pinH, l.cardTop + 2, 2 * pinH - 1, pinH - 1};
    l.cardTextWidth = card.width;
    l.cardTextHeight = card.height - m.lineHeight - 3;
    return l;
}

int IndexListRows(int clientHeight, const DisplayMetrics& m) {
    return std::max(1, m.lineHeight > 0 ? clientHeight / m.lineHeight : 1);
}

// Centres the front card, then stops at the list's end: card 10 of 12 with 5 rows gives 8, cut to
// 7. The clamp to 0 comes last because fewer cards than rows make the limit negative.
int IndexListFirstVisible(int frontCard, int cardCount, int rows) {
    int first = frontCard - (rows - 1) / 2;
    first = std::min(first, cardCount - rows);
    return std::max(first, 0);
}

} // namespace qln
