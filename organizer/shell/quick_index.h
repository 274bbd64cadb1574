#pragma once
// The button bar's logic: the quick search of the quick-index box, the search
// from a selection, the message for a selection that finds nothing, the card
// numbers of the quick-index list, and the bar's layout.

#include "organizer/cardfile/card_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kQuickIndexLimit = 40;   // characters the box takes
inline constexpr std::size_t kQuickIndexTextMax = 49; // characters Enter searches with
inline constexpr std::size_t kQuickListMax = 10;      // cards a quick search lists
inline constexpr std::size_t kCardEditSelectionMax = 5120;
inline constexpr std::size_t kNoteSelectionMax = 10200;
inline constexpr std::size_t kEntrySelectionMax = 120; // calendar and task entry controls

// The cards whose index text contains the text (ignoring case), at most ten,
// in card order.
std::vector<int> QuickSearchCards(const CardStore& store, std::string_view text);

// Enter in the cardfile view: the next card after the front card whose index
// holds the text (the string search on index lines); message 97 when none.
std::optional<int> SearchIndexFromBox(const CardStore& store, std::string_view text);

// The first card whose index text contains every comma- or blank-separated
// word of the selection; nothing for a selection without words.
std::optional<int> CardForSelection(const CardStore& store, std::string_view selection);

// What message 100 shows in place of its marker: the selection in double
// quotes, cut so that the whole message fits its buffer.
std::string QuotedSelection(std::string_view messageText, std::string_view selection);
// Shows message 100 for the selection (a warning).
void ShowSelectionNotFound(std::string_view selection);

// After a card was added at `added`, the listed cards at or after it moved
// down one place.
void ShiftQuickListAfterAdd(std::vector<int>& cards, int added);

// Where the bar's parts go (pixels in the bar). W is the main window's client
// width less the icon strip and one pixel.
struct BarMetrics {
    int width = 0;       // W
    int averageChar = 8; // w
    int lineHeight = 16; // L
    int searchLabelWidth = 0;
    int dialLabelWidth = 0;
    int captionWidth = 0; // the wider of the two button captions
};

struct BarBox {
    int x = 0, width = 0;
    bool hidden = false;
};

struct BarButton {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct BarLayout {
    int barHeight = 0;
    int searchLabelX = 0;
    int dialLabelX = 0;
    BarButton note;
    BarButton card;
    BarBox quickIndex;
    BarBox quickDial;
    int boxDroppedHeight = 0; // ten line heights
};

BarLayout ComputeBarLayout(const BarMetrics& m);

} // namespace qln
