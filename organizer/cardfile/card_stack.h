#pragma once
// The card stack's arithmetic and its operations on the card store, apart
// from any window: the geometry of the stack drawn in the cardfile view, the
// moves of the front card (scrolling, letter jumps, the index list's keys),
// tagging, untagging and duplicating, and committing the card text that the
// card edit control holds.

#include "organizer/base/layout.h"
#include "organizer/cardfile/card_store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

// ---- geometry -----------------------------------------------------------------

// The number of cards drawn: (card top - 3 line heights) / (line height - 1) - 1,
// at least 1.
int StackDepth(int cardTop, int lineHeight);

struct StackLayout {
    int depth = 1;           // D
    std::vector<Rect> cards; // slot 0 = the front card, then further back
    int bandHeight = 0;      // the index band at the top of every card
    int tabWidth = 1;        // letter tabs: width of the rearmost card / 15, or the minimum
    int tabHeight = 0;
    int tabRowTop[2] = {0, 0};  // A-M, then N-Z
    int tabRowLeft[2] = {0, 0}; // the second row half a tab to the right
    Rect panel;                 // the counter panel below the stack
    Rect counterBox;            // the left box of the panel, holding the counter
    Rect secondBox;             // the right box of the panel

    const Rect& Front() const { return cards.front(); }
    const Rect& Rearmost() const { return cards.back(); }
};

// A letter tab holds its letter and its two edges: two average characters
// of the card font and two pixels.
int MinimumTabWidth(int charWidth);
// The most cards a stack of this card width can show while its rearmost card
// still holds 15 tabs of the minimum width (at least 1).
int DepthForWidth(int cardWidth, int charWidth);

// `charWidth` is the average character width w of the card font. The depth
// is StackDepth, limited by DepthForWidth; tabs are never narrower than
// MinimumTabWidth.
StackLayout ComputeStackLayout(int cardTop, CardSize card, int lineHeight, int charWidth);

// The rectangle of the tab of letter 0 (A) ... 25 (Z).
Rect LetterTabRect(const StackLayout& layout, int letter);
// The letter (0-25) under a point, or -1.
int LetterTabAt(const StackLayout& layout, int x, int y);
// The slot (1 ... depth - 1) of a card behind the front card whose band or
// visible right edge lies under the point; 0 on the front card; -1 elsewhere.
int StackSlotAt(const StackLayout& layout, int x, int y);
// The index of the card in a slot: the cards after the front card, wrapping;
// -1 for the rearmost slots left blank when there are fewer cards than slots.
int CardInSlot(int slot, int frontCard, int cardCount);

// "2 / 3 CARD", or "NO  CARD" for the untouched empty store.
std::string CounterText(const CardStore& store);

// ---- moving the front card ------------------------------------------------------

// The card a letter jumps to: the first card after the front card (wrapping
// once) whose index text starts with the letter in either case; -1 when none.
// Tagged cards start with "**" and are never found.
int FindCardByLetter(const CardStore& store, char letter);

// Whether some card's index text starts with the letter (0-25), in either case.
std::vector<bool> LettersInUse(const CardStore& store);

// The steps of the scroll bars and of the keys that move through the cards.
enum class Step { LineUp, LineDown, PageUp, PageDown, Thumb, First, Last };

// The front card a step of the card scroll leads to (Thumb: the card at
// `position`); -1 when nothing moves.
int ScrollTarget(Step step, int position, int frontCard, int cardCount, int depth);

// Index list: the card the highlight moves to (LineUp/LineDown by one,
// PageUp/PageDown by `rows`, First/Last), clamped at the first and last card.
int IndexListKeyTarget(Step step, int current, int cardCount, int rows);
// The first visible line that shows `selected` (scrolled to be the first line
// when above, the last when below), kept within 0 ... cardCount - rows.
int FirstVisibleShowing(int firstVisible, int selected, int rows, int cardCount);
int ClampFirstVisible(int firstVisible, int rows, int cardCount);
// The first visible line after a step of the vertical scroll bar (Thumb: to
// `position`).
int IndexListScroll(Step step, int position, int firstVisible, int rows, int cardCount);

// ---- card texts ------------------------------------------------------------------

// Tag one: "**" is taken away (with the blanks after it) when the second
// character is '*', otherwise put in front (at most 50 characters).
std::string ToggleTagText(std::string_view indexText);
// Untag all: every leading '*' goes.
std::string UntagText(std::string_view indexText);
// The card text with the rest of its "Index:" line (and the blanks there)
// replaced by the index text; unchanged without such a line, or when the
// text would grow past 5119 characters.
std::string ReplaceIndexValue(std::string_view cardText, std::string_view indexText);

// ---- store operations --------------------------------------------------------------

// Commits `cardText` (the text of the card edit control) into slot `slot`:
// the current header is marked changed, card text and the card's stored note
// are appended to the scratch file, and the current header (now pointing
// there) is copied into the slot. False, with the message shown, when the
// note cannot be read or the append fails; the header then still points at
// the stored body, so that a later commit keeps the note.
bool CommitCardText(CardStore& store, int slot, std::string_view cardText);

// Tag one: the front card's index text tagged or untagged (ToggleTagText),
// the card marked changed and its header moved to its sorted place, which
// becomes the front card. The new index text, for the card text's "Index:" line.
std::string TagFrontCard(CardStore& store);

// Takes every tagged card out of the order, untags its index text and its
// "Index:" line, appends its body to the scratch file and puts it back at its
// sorted place; the first card becomes the front card. A card whose body
// cannot be rewritten stays as it was, and the rest are left tagged.
bool UntagAllCards(CardStore& store);

// The number of copies typed into the Duplicate dialog: nothing unless it is
// all digits; more than four digits after the leading zeros read as 10000.
std::optional<int> ParseCopies(std::string_view text);

// Inserts `copies` copies of the current header before the card they are made
// of, each committed with `cardText` and an empty note; the last copy becomes
// the front card. False when a copy could not be written (the copies made so
// far stay).
bool DuplicateCurrentCard(CardStore& store, int copies, std::string_view cardText);

} // namespace qln
