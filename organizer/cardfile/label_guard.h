#pragma once
// The label protection of the card edit control: a card line holds a label,
// its colon and a value, and only values and empty lines may be edited. Each
// check classifies the caret (the start of the selection) in the card text
// and answers whether the keystroke, character, cut or paste may go on.

#include <cstddef>
#include <string_view>

namespace qln {

// Where the caret stands in the card text (CR LF line breaks).
struct CaretPlace {
    bool textStart = false;  // at offset 0
    bool afterColon = false; // ':' (or ':' and only blanks) right before the caret
    bool lineStart = false;  // CR or LF right before the caret
    bool onColon = false;    // ':' at the caret
    bool lineEnd = false;    // CR or LF at the caret
    bool inLabel = false;    // a ':' follows on the caret's line
    bool lastLine = false;   // the text ends before any ':' or line break
    bool inValue = false;    // past the label of a line that ends with a line break
};

CaretPlace ClassifyCaret(std::string_view text, std::size_t caret);

enum class GuardAnswer {
    Pass,   // the control may act
    Refuse, // beep and drop it
    Ignore, // drop it without a sound
};

// A typed character (Enter is 13, Backspace 8, TAB 9) with the selection
// [selStart, selEnd).
GuardAnswer CheckTypedChar(std::string_view text, std::size_t selStart, std::size_t selEnd,
                           unsigned char ch);

// The Backspace (`backspace`) or Delete key.
GuardAnswer CheckDeleteKey(std::string_view text, std::size_t selStart, std::size_t selEnd,
                           bool backspace);

// Cut or Paste.
GuardAnswer CheckCutOrPaste(std::string_view text, std::size_t selStart, std::size_t selEnd);

} // namespace qln
