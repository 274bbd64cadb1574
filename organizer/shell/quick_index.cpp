/*
 * Searches the index text of the cards for typed or selected text, and works out where the parts
 * of the button bar go. The searches only read the store and return card numbers counted from 0.
 * The layout is computed from the given metrics alone.
 */
#include "organizer/shell/quick_index.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/cardfile/search.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <algorithm>

namespace qln {

std::vector<int> QuickSearchCards(const CardStore& store, std::string_view text) {
    std::vector<int> found;
    for (int i = 0; i < store.CardCount() && found.size() < kQuickListMax; ++i)
        if (FindTextNoCase(store.headers[static_cast<std::size_t>(i)].IndexText(), text))
            found.push_back(i);
    return found;
}

std::optional<int> SearchIndexFromBox(const CardStore& store, std::string_view text) {
    return SearchIndex(store, text);
}

std::optional<int> CardForSelection(const CardStore& store, std::string_view selection) {
    // A selection of nothing but separators is turned away before any card is compared.
    if (selection.find_first_not_of(", \t\r\n") == std::string_view::npos) return std::nullopt;
    for (int i = 0; i < store.CardCount(); ++i)
        if (AllFound(store.headers[static_cast<std::size_t>(i)].IndexText(), selection)) return i;
    return std::nullopt;
}

namespace {
// What ShowMessage's buffer holds of a message, its terminator not counted.
constexpr std::size_t kMessageRoom = 257;
} // namespace

std::string QuotedSelection(std::string_view messageText, std::string_view selection) {
    // The marker's two characters give way to the selection and do not count. A message of 30
    // characters with its marker has 28 fixed ones, which leaves 257 - 28 - 2 = 227 for the
    // selection between its quotes.
    const std::size_t fixed =
        messageText.size() - (messageText.find("%%") != std::string_view::npos ? 2 : 0);
    // Compared before subtracting, since the unsigned difference would wrap around for a long
    // message.
    const std::size_t room = fixed + 2 < kMessageRoom ? kMessageRoom - fixed - 2 : 0;
    std::string quoted = "\"";
    quoted += selection.substr(0, room);
    quoted += '"';
    return quoted;
}

void ShowSelectionNotFound(std::string_view selection) {
    plat::Beep();
    // Loaded only to measure it; ShowMessage loads the string again by its id.
    const std::string text = plat::LoadString(kIdsSelectionNotFound);
    ShowMessage(kIdsSelectionNotFound, QuotedSelection(text, selection),
                plat::MbOk | plat::MbIconWarning);
}

void ShiftQuickListAfterAdd(std::vector<int>& cards, int added) {
    // The card that stood at the added place moves too: after adding at 3, the list 1, 3, 5
    // becomes 1, 4, 6.
    for (int& c : cards)
        if (c >= added) ++c;
}

BarLayout ComputeBarLayout(const BarMetrics& m) {
    BarLayout out;
    const int W = m.width, w = m.averageChar, L = m.lineHeight;
    out.barHeight = L * 5 / 3;
    out.searchLabelX = 0;
    out.dialLabelX = 17 * W / 24;
    // A narrow window would squeeze the captions out of their buttons and
    // over each other: a button always holds its caption and half a
    // character either side.
    const int buttonWidth = std::max((W / 2 - 24) / 6, m.captionWidth + w);
    out.note = {7 * W / 18, L / 6 + 1, 7 * W / 18 + buttonWidth, 3 * L / 2 - 4};
    out.card = {out.note.right + 3, out.note.top, out.note.right + 3 + buttonWidth,
                out.note.bottom};
    out.quickIndex.x = out.searchLabelX + m.searchLabelWidth;
    // The box ends one average character before the note button. In a narrow bar the width can
    // turn negative, and the test for three characters then hides the box.
    out.quickIndex.width = 7 * W / 18 - m.searchLabelWidth - w;
    out.quickIndex.hidden = out.quickIndex.width < 3 * w;
    out.quickDial.x = out.dialLabelX + m.dialLabelWidth;
    out.quickDial.width = 7 * W / 24 - m.dialLabelWidth - w;
    out.quickDial.hidden = out.quickDial.width < 3 * w;
    out.boxDroppedHeight = 10 * L;
    return out;
}

} // namespace qln
