#include "organizer/cardfile/label_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qln::GuardAnswer;

// Offsets: "Index:SMITH" 0-10, CR LF 11-12, "Phone: 555-1234" 13-27 (colon at
// 18, value from 20), CR LF 28-29, an empty line 30-31, "City: Paris" 32-42
// (colon at 36), end of text at 43.
const std::string kCard = "Index:SMITH\r\nPhone: 555-1234\r\n\r\nCity: Paris";

constexpr GuardAnswer P = GuardAnswer::Pass;
constexpr GuardAnswer R = GuardAnswer::Refuse;
constexpr GuardAnswer I = GuardAnswer::Ignore;

TEST(LabelGuard, TypedCharactersAtTheCaret) {
    struct Case {
        const char* what;
        std::size_t caret;
        unsigned char ch;
        GuardAnswer answer;
    } cases[] = {
        {"inside the label Phone", 15, 'x', R},
        {"on the label's first letter", 13, 'x', R},
        {"on the colon", 18, 'x', R},
        {"right after the colon", 19, 'x', P},
        {"after the colon and its blank", 20, 'x', P},
        {"inside the value", 24, '7', P},
        {"a colon inside the value", 24, ':', R},
        {"a TAB is dropped silently", 24, '\t', I},
        {"an empty line takes a character", 30, 'x', P},
        {"an empty line refuses a colon", 30, ':', R},
        {"the first label at the text start", 0, 'x', R},
        {"the end of the last line", 43, 'x', P},
        {"Enter right after a label's colon", 19, '\r', R},
        {"Enter after the colon and its blank", 20, '\r', R},
        {"Enter at the end of a line", 28, '\r', P},
        {"Enter on an empty line", 30, '\r', P},
        {"Enter at the text start", 0, '\r', P},
        {"Enter on the last line", 40, '\r', P},
        {"Enter inside a value splits it", 24, '\r', P},
        {"the Backspace character", 19, '\b', P},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::CheckTypedChar(kCard, c.caret, c.caret, c.ch), c.answer) << c.what;
}

TEST(LabelGuard, TypingOverASelection) {
    struct Case {
        std::size_t start, end;
        GuardAnswer answer;
    } cases[] = {
        {20, 24, P},  // part of a value
        {24, 28, P},  // the rest of a value
        {13, 20, R},  // takes the colon with it
        {24, 33, R},  // ends inside the label City
        {24, 32, R},  // ends at a line start, in that line's label
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::CheckTypedChar(kCard, c.start, c.end, 'x'), c.answer) << c.start << "-" << c.end;
}

TEST(LabelGuard, BackspaceAndDeleteKeys) {
    struct Case {
        const char* what;
        std::size_t caret;
        bool backspace;
        GuardAnswer answer;
    } cases[] = {
        {"Backspace right after the colon", 19, true, R},
        {"Backspace after the colon's blank", 20, true, R},
        {"Backspace inside the value", 24, true, P},
        {"Backspace at the end of a value", 28, true, P},
        {"Backspace at a line start", 13, true, R},
        {"Backspace at the start of the last line's label", 32, true, R},
        {"Backspace on an empty line", 30, true, P},
        {"Backspace at the text start", 0, true, R},
        {"Backspace after the last line's colon and blank", 38, true, R},
        {"Backspace at the end of the text", 43, true, P},
        {"Delete inside the value", 24, false, P},
        {"Delete on the colon", 18, false, R},
        {"Delete inside a label", 15, false, R},
        {"Delete at a line end joins lines", 28, false, R},
        {"Delete on an empty line", 30, false, P},
        {"Delete at the text start", 0, false, R},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::CheckDeleteKey(kCard, c.caret, c.caret, c.backspace), c.answer) << c.what;
    // A selection goes whole: never with a colon in it.
    EXPECT_EQ(qln::CheckDeleteKey(kCard, 13, 20, true), R);
    EXPECT_EQ(qln::CheckDeleteKey(kCard, 20, 24, false), P);
}

TEST(LabelGuard, CutAndPaste) {
    EXPECT_EQ(qln::CheckCutOrPaste(kCard, 24, 24), P);
    EXPECT_EQ(qln::CheckCutOrPaste(kCard, 15, 15), R);  // in a label
    EXPECT_EQ(qln::CheckCutOrPaste(kCard, 13, 13), R);  // at a line start
    EXPECT_EQ(qln::CheckCutOrPaste(kCard, 18, 18), R);  // on a colon
    EXPECT_EQ(qln::CheckCutOrPaste(kCard, 20, 27), P);
    EXPECT_EQ(qln::CheckCutOrPaste(kCard, 13, 27), R);
}

TEST(LabelGuard, CaretClassification) {
    auto p = qln::ClassifyCaret(kCard, 30);
    EXPECT_TRUE(p.lineStart && p.lineEnd && p.inValue);
    EXPECT_FALSE(p.inLabel || p.lastLine);
    p = qln::ClassifyCaret(kCard, 40);
    EXPECT_TRUE(p.lastLine);
    EXPECT_FALSE(p.inValue);  // the last line has no line break
    p = qln::ClassifyCaret("Note without label\r\n", 4);
    EXPECT_FALSE(p.inValue);  // the first line, no colon before its break
    p = qln::ClassifyCaret(kCard, 21);
    EXPECT_TRUE(p.inValue && !p.afterColon && !p.inLabel);
}

}  // namespace
