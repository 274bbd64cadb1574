/*
 * Computes where the stack's cards, letter tabs and counter panel lie, which card a click, key or
 * scroll leads to, and carries text commits, untagging and duplicating into the card store.
 * ComputeStackLayout fills one StackLayout that the tab and slot lookups read back, so drawing and
 * hit tests can share the same numbers; CardInSlot turns a slot into a card index. The scrolling
 * and search functions only return a target and leave the store alone. The store operations append
 * a body to the scratch file through a copy of the header, and put that copy in place only after
 * the append succeeded.
 */
#include "organizer/cardfile/card_stack.h"

#include "organizer/cardfile/card_text.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "platform/kernel/message_box.h"

#include <algorithm>
#include <new>

namespace qln {
namespace {

// The right and bottom edges lie outside, so a point on the border of two adjoining rectangles
// belongs to one of them.
bool Contains(const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// The remainder of a negative number is negative in C++, hence the second step: -1 of 5 cards
// gives -1, then 4. `count` must not be 0.
int Wrap(int index, int count) {
    return ((index % count) + count) % count;
}

} // namespace

// ---- geometry -----------------------------------------------------------------

int StackDepth(int cardTop, int lineHeight) {
    // Each card further back shows one line less a pixel, so neighbouring borders overlap. With
    // cardTop 200 and lineHeight 16 the step is 15, and (200 - 48) / 15 - 1 gives 9 cards. A line
    // height of 1 would divide by zero, hence the early return.
    const int step = lineHeight - 1;
    if (step <= 0) return 1;
    return std::max(1, (cardTop - 3 * lineHeight) / step - 1);
}

int MinimumTabWidth(int charWidth) {
    return 2 * std::max(1, charWidth) + 2;
}

int DepthForWidth(int cardWidth, int charWidth) {
    // Inverts the 8 pixels lost per card. Width 400 and charWidth 8 need 15 * 18 = 270 for the
    // tabs; 130 / 8 = 16 cards fit behind the front one, 17 in all, and the rearmost is 400 - 128
    // = 272 wide.
    return std::max(1, 1 + (cardWidth - 15 * MinimumTabWidth(charWidth)) / 8);
}

StackLayout ComputeStackLayout(int cardTop, CardSize card, int lineHeight, int charWidth) {
    StackLayout l;
    // Every card further back is 8 pixels narrower: on a tall window the
    // depth alone would leave the rearmost card (and its tabs) no width.
    l.depth = std::min(StackDepth(cardTop, lineHeight), DepthForWidth(card.width, charWidth));
    l.bandHeight = lineHeight;
    for (int i = 0; i < l.depth; ++i)
        l.cards.push_back({10 + 2 * charWidth * i, cardTop - (lineHeight - 1) * i,
                           std::max(1, card.width - 8 * i), card.height});
    const Rect& rear = l.cards.back();
    // The limit on the depth already leaves room for minimum tabs, except when a single card is
    // itself too narrow; then the tabs run past its edge. The width stays above zero, which
    // LetterTabAt needs for its division.
    l.tabWidth = std::max(MinimumTabWidth(charWidth), rear.width / 15);
    l.tabHeight = lineHeight;
    l.tabRowTop[0] = rear.y - 2 * lineHeight;
    l.tabRowTop[1] = rear.y - lineHeight;
    l.tabRowLeft[0] = rear.x;
    l.tabRowLeft[1] = rear.x + l.tabWidth / 2;
    l.panel = {10, cardTop + card.height + 8, 2 * charWidth + card.width + 1, 32};
    const int boxHeight = l.panel.height - 8;
    // The 12 pixels are the left margin, the gap and the right margin, 4 each. The second box
    // takes what is left, so an odd pixel goes there: a panel 417 wide gives 202 and 203.
    const int half = (l.panel.width - 12) / 2;
    l.counterBox = {l.panel.x + 4, l.panel.y + 4, half, boxHeight};
    l.secondBox = {l.panel.x + 8 + half, l.panel.y + 4, l.panel.width - 12 - half, boxHeight};
    return l;
}

Rect LetterTabRect(const StackLayout& l, int letter) {
    // `letter` must be 0 to 25, since the row indexes arrays of two.
    const int row = letter / 13;
    return {l.tabRowLeft[row] + (letter % 13) * l.tabWidth, l.tabRowTop[row], l.tabWidth,
            l.tabHeight};
}

int LetterTabAt(const StackLayout& l, int x, int y) {
    for (int row = 0; row < 2; ++row) {
        if (y < l.tabRowTop[row] || y >= l.tabRowTop[row] + l.tabHeight) continue;
        // Tested before the division, which truncates toward zero and would put a point just left
        // of the row into column 0.
        if (x < l.tabRowLeft[row]) continue;
        const int column = (x - l.tabRowLeft[row]) / l.tabWidth;
        if (column < 13) return row * 13 + column;
    }
    return -1;
}

int StackSlotAt(const StackLayout& l, int x, int y) {
    // The card nearest the front that covers the point is the one seen there.
    for (int i = 0; i < l.depth; ++i)
        if (Contains(l.cards[static_cast<std::size_t>(i)], x, y)) return i;
    return -1;
}

int CardInSlot(int slot, int frontCard, int cardCount) {
    // A slot past the last card would wrap round and show a card twice. Within the limit, slot 2
    // behind front card 3 of 4 is card 1.
    if (cardCount <= 0 || slot < 0 || slot >= cardCount) return -1;
    return (frontCard + slot) % cardCount;
}

std::string CounterText(const CardStore& store) {
    if (IsUntouchedEmpty(store)) return "NO  CARD";
    return std::to_string(store.frontCard + 1) + " / " + std::to_string(store.CardCount()) +
           " CARD";
}

// ---- moving the front card ------------------------------------------------------

int FindCardByLetter(const CardStore& store, char letter) {
    const int n = store.CardCount();
    const char wanted = UpperChar(letter);
    // Starting at 1 and running to n tests the front card last, so it is returned when it is the
    // only match. An empty store skips the loop and with it the remainder by zero.
    for (int k = 1; k <= n; ++k) {
        const int i = (store.frontCard + k) % n;
        std::string_view text = store.headers[static_cast<std::size_t>(i)].IndexText();
        if (!text.empty() && UpperChar(text[0]) == wanted) return i;
    }
    return -1;
}

std::vector<bool> LettersInUse(const CardStore& store) {
    std::vector<bool> used(26, false);
    for (const CardHeader& h : store.headers) {
        std::string_view text = h.IndexText();
        if (text.empty()) continue;
        const char c = UpperChar(text[0]);
        // The range test must come before the subtraction: digits, '*' and other characters would
        // index outside the 26 entries.
        if (c >= 'A' && c <= 'Z') used[static_cast<std::size_t>(c - 'A')] = true;
    }
    return used;
}

int ScrollTarget(Step step, int position, int frontCard, int cardCount, int depth) {
    if (cardCount < 2) return -1;
    int target = -1;
    switch (step) {
    case Step::LineUp:
        target = Wrap(frontCard - 1, cardCount);
        break;
    case Step::LineDown:
        target = Wrap(frontCard + 1, cardCount);
        break;
    case Step::PageUp:
        // With as many cards as slots a page leads back to the same card, so the target stays -1.
        // With fewer cards it still moves: 3 cards, depth 5 and front card 0 give Wrap(-5, 3) = 1.
        if (cardCount != depth) target = Wrap(frontCard - depth, cardCount);
        break;
    case Step::PageDown:
        if (cardCount != depth) target = Wrap(frontCard + depth, cardCount);
        break;
    case Step::Thumb:
        target = std::clamp(position, 0, cardCount - 1);
        break;
    case Step::First:
        target = 0;
        break;
    case Step::Last:
        target = cardCount - 1;
        break;
    }
    return target == frontCard ? -1 : target;
}

int IndexListKeyTarget(Step step, int current, int cardCount, int rows) {
    // Keeps the upper bound at 0 for an empty list; std::clamp is undefined when its bounds are
    // reversed.
    const int last = std::max(0, cardCount - 1);
    switch (step) {
    case Step::LineUp:
        return std::clamp(current - 1, 0, last);
    case Step::LineDown:
        return std::clamp(current + 1, 0, last);
    case Step::PageUp:
        return std::clamp(current - rows, 0, last);
    case Step::PageDown:
        return std::clamp(current + rows, 0, last);
    case Step::First:
        return 0;
    case Step::Last:
        return last;
    case Step::Thumb:
        return current;
    }
    return current;
}

int ClampFirstVisible(int firstVisible, int rows, int cardCount) {
    // The lower bound is applied last, so a list shorter than the window, where cardCount - rows
    // is negative, starts at 0.
    return std::max(0, std::min(firstVisible, cardCount - rows));
}

int FirstVisibleShowing(int firstVisible, int selected, int rows, int cardCount) {
    if (selected < firstVisible)
        firstVisible = selected;
    else if (selected >= firstVisible + rows)
        firstVisible = selected - rows + 1;
    return ClampFirstVisible(firstVisible, rows, cardCount);
}

int IndexListScroll(Step step, int position, int firstVisible, int rows, int cardCount) {
    int first = firstVisible;
    switch (step) {
    case Step::LineUp:
        first -= 1;
        break;
    case Step::LineDown:
        first += 1;
        break;
    case Step::PageUp:
        first -= rows;
        break;
    case Step::PageDown:
        first += rows;
        break;
    case Step::Thumb:
        first = position;
        break;
    case Step::First:
        first = 0;
        break;
    case Step::Last:
        // One window too far on purpose; the clamp below brings it back to cardCount - rows.
        first = cardCount;
        break;
    }
    return ClampFirstVisible(first, rows, cardCount);
}

// ---- card texts ------------------------------------------------------------------

std::string ToggleTagText(std::string_view text) {
    if (text.size() >= 2 && text[1] == '*') {
        std::size_t i = 2;
        while (i < text.size() && text[i] == ' ')
            ++i;
        return std::string(text.substr(i));
    }
    // The cut is made after the tag is put in front, so a text near the limit gives up its last
    // characters, not the tag.
    return ("**" + std::string(text)).substr(0, kMaxIndexText);
}

std::string UntagText(std::string_view text) {
    std::size_t i = 0;
    // Unlike ToggleTagText this keeps blanks after the asterisks: "** Smith" becomes " Smith".
    while (i < text.size() && text[i] == '*')
        ++i;
    return std::string(text.substr(i));
}

std::string ReplaceIndexValue(std::string_view card, std::string_view indexText) {
    auto line = FindFieldLine(card, "Index");
    if (!line) return std::string(card);
    std::size_t value = *line + 6; // past "Index:"
    while (value < card.size() && card[value] == ' ')
        ++value;
    const std::size_t end = LineEnd(card, value);
    std::string out(card.substr(0, *line + 6));
    out += indexText;
    out += card.substr(end);
    // The whole card comes back unchanged because cutting it to the limit would drop text from its
    // end.
    if (out.size() > kCardTextMax) return std::string(card);
    return out;
}

// ---- store operations --------------------------------------------------------------

bool CommitCardText(CardStore& store, int slot, std::string_view cardText) {
    if (slot < 0 || slot >= store.CardCount()) return false;
    std::string note;
    // The edit control holds no note, so it is fetched from the record that store.current points
    // to, before the append moves that pointer. `slot` must therefore be the slot of the current
    // card. A card without a body has no note to keep.
    if (!IsUntouchedEmpty(store) && !(store.current.flags & kCardNoBody)) {
        std::string oldText;
        if (!ReadBody(store, store.current, oldText, note)) {
            // Writing the card without its note would lose the note.
            ShowMessage(kIdsCannotOpenFile, {}, plat::MbOk | plat::MbIconStop);
            return false;
        }
    }
    // Marked changed; a failed append keeps the stored body's place, so
    // that the next commit still finds the note there.
    store.current.flags |= kCardChanged;
    // AppendBody sets the flags to kCardInScratch alone, so success also clears the changed and
    // no-body marks. After a failure the changed mark stays in store.current, where
    // AskToSaveChanges finds it.
    CardHeader written = store.current;
    if (!AppendBody(store, written, cardText.substr(0, kCardTextMax), note)) return false;
    store.current = written;
    store.headers[static_cast<std::size_t>(slot)] = written;
    return true;
}

bool UntagAllCards(CardStore& store) {
    std::vector<CardHeader> tagged;
    // Relies on the tagged cards sorting to the front, as the loop stops at the first untagged
    // one. All are taken out before any goes back: a card that failed returns still tagged and
    // would otherwise be met again.
    while (store.CardCount() > 0 && store.headers.front().IsTagged()) {
        tagged.push_back(store.headers.front());
        store.headers.erase(store.headers.begin());
    }
    bool ok = true;
    std::size_t done = 0;
    for (; done < tagged.size() && ok; ++done) {
        CardHeader header = tagged[done];
        std::string text, note;
        const std::string untagged = UntagText(header.IndexText());
        if (ReadBody(store, header, text, note)) {
            // The new text is set on a copy, so that a failed append leaves `header` with its old
            // text and body.
            CardHeader rewritten = header;
            rewritten.SetIndexText(untagged);
            // There is no stored text to correct, so the header alone changes.
            if (header.flags & kCardNoBody) {
                header = rewritten;
            } else if (AppendBody(store, rewritten, ReplaceIndexValue(text, untagged), note)) {
                header = rewritten;
            } else {
                ok = false;
            }
        } else {
            ok = false;
        }
        // InsertHeader takes its card from store.current, which is overwritten here and loaded
        // again from the first card at the end. Edits to the current card must have been committed
        // before.
        store.current = header;
        InsertHeader(store);
    }
    // What could not be rewritten goes back as it was.
    for (; done < tagged.size(); ++done) {
        store.current = tagged[done];
        InsertHeader(store);
    }
    store.cardfileDirty = true;
    store.frontCard = 0;
    store.current = store.headers.front();
    return ok;
}

bool DuplicateCurrentCard(CardStore& store, int copies, std::string_view cardText) {
    try {
        // Reserving for all the copies at once means the inserts below need no further growth that
        // could fail halfway.
        store.headers.reserve(store.headers.size() + static_cast<std::size_t>(copies));
    } catch (const std::bad_alloc&) {
        ShowWarning(kIdsNotEnoughMemory);
        return false;
    }
    const CardHeader original = store.current;
    for (int k = 0; k < copies; ++k) {
        store.current = original;
        // The copied offset belongs to the original's body; kCardNoBody keeps it from being read
        // until the append has set a new one.
        store.current.flags = kCardNoBody | kCardChanged;
        // InsertHeader goes before the first equal text, so the copy lands ahead of its original.
        // If no other card has that text, 3 copies of card 5 each go in at 5, and the original
        // ends at 8.
        const int slot = InsertHeader(store);
        CardHeader written = store.current;
        if (slot < 0 || !AppendBody(store, written, cardText.substr(0, kCardTextMax), {})) {
            // The insert shifted the cards behind it, so frontCard is right again only once the
            // unfinished copy is removed; store.current must be read after that.
            if (slot >= 0) RemoveHeader(store, slot);
            // The last copy written, or the card itself, stays at the front.
            store.current = store.headers[static_cast<std::size_t>(store.frontCard)];
            return false;
        }
        // The header in the slot still says no body; it has to be replaced by the one AppendBody
        // filled in.
        store.headers[static_cast<std::size_t>(slot)] = written;
        store.current = written;
        store.frontCard = slot;
    }
    store.cardfileDirty = true;
    return true;
}

} // namespace qln
