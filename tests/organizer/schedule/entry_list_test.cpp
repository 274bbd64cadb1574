/*
 * Edits lists of titles and notes that live as text in a fixed-size area, and compares the area
 * with what it should hold afterwards. Each entry ends with the byte 0x7F, a tab parts its title
 * from its note, and a NUL ends the list. Edits shift the entries behind them inside the same
 * buffer, so the tests also check what is refused near the capacity and that bytes past the end
 * stay untouched.
 */
#include "organizer/schedule/entry_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An area of `capacity` bytes inside a larger buffer whose guard bytes must never change.
class Area {
public:
    // text must be shorter than capacity, or the NUL lands outside the area. Bytes behind the NUL
    // keep the guard value, not zero.
    Area(std::string_view text, std::size_t capacity)
        : buffer_(capacity + kGuard, kGuardByte), capacity_(capacity) {
        std::copy(text.begin(), text.end(), buffer_.begin());
        buffer_[text.size()] = 0;
    }
    qln::EntryArea span() { return {buffer_.data(), capacity_}; }
    std::string text() const { return std::string(buffer_.data()); }
    // Unlike text(), this goes past the NUL and shows what lies in the rest of the area.
    std::string raw() const { return std::string(buffer_.data(), capacity_); }
    bool GuardIntact() const {
        for (std::size_t i = capacity_; i < buffer_.size(); ++i)
            if (buffer_[i] != kGuardByte) return false;
        return true;
    }

private:
    static constexpr std::size_t kGuard = 64;
    static constexpr char kGuardByte = 0x25;
    std::vector<char> buffer_;
    std::size_t capacity_;
};

TEST(EntryList, ReadsTheEntriesOfTheFixture) {
    Area area("a\tb\x7f\x7f", 16);
    EXPECT_EQ(qln::EntryTitle(area.span(), 0), "a");
    EXPECT_EQ(qln::EntryNote(area.span(), 0), "b");
    EXPECT_EQ(qln::EntryText(area.span(), 0), "a\tb");
    EXPECT_EQ(qln::EntryLength(area.span(), 0), 3u);
    EXPECT_EQ(qln::EntryText(area.span(), 1), "");
    // Entry 0 takes offsets 0 to 3 with its 0x7F, which the length of 3 leaves out, so entry 1
    // starts at 4.
    EXPECT_EQ(qln::EntryAt(area.span(), 1), 4u);
    // Past the last entry the walk stays on the NUL.
    EXPECT_EQ(qln::EntryAt(area.span(), 7), 5u);
    EXPECT_EQ(qln::EntryText(area.span(), 7), "");
    EXPECT_EQ(qln::EntryNote(area.span(), 1), "");
    // The tab goes with the note.
    qln::ClearNote(area.span(), 0);
    EXPECT_EQ(area.text(), "a\x7f\x7f");
}

TEST(EntryList, ClearsAndReplacements) {
    struct Case {
        const char* before;
        // Clearing an entry keeps its 0x7F, so later entries keep their numbers. Clearing a title
        // keeps the tab and the note. SetNote turns CR and LF into a space each.
        int op; // 0 ClearEntry, 1 ClearTitle, 2 ReplaceTitle "xyz", 3 SetNote "n\r\nm", 4
                // ReplaceEntry "t\tu"
        std::size_t n;
        const char* after;
    } cases[] = {
        {"a\tb\x7f"
         "c\x7f",
         0, 0,
         "\x7f"
         "c\x7f"},
        {"a\tb\x7f"
         "c\x7f",
         0, 1, "a\tb\x7f\x7f"},
        {"a\tb\x7f"
         "c\x7f",
         1, 0,
         "\tb\x7f"
         "c\x7f"},
        {"a\tb\x7f"
         "c\x7f",
         2, 0,
         "xyz\tb\x7f"
         "c\x7f"},
        {"a\tb\x7f"
         "c\x7f",
         2, 1, "a\tb\x7fxyz\x7f"},
        {"a\tb\x7f"
         "c\x7f",
         3, 0,
         "a\tn  m\x7f"
         "c\x7f"},
        {"a\tb\x7f"
         "c\x7f",
         3, 1,
         "a\tb\x7f"
         "c\tn  m\x7f"},
        {"a\tb\x7f"
         "c\x7f",
         4, 1, "a\tb\x7ft\tu\x7f"},
        {"\x7f\x7f\x7f", 2, 2, "\x7f\x7fxyz\x7f"},
        {"\x7f\x7f\x7f", 3, 0, "\tn  m\x7f\x7f\x7f"},
    };
    for (const auto& c : cases) {
        Area area(c.before, 64);
        switch (c.op) {
        case 0:
            qln::ClearEntry(area.span(), c.n);
            break;
        case 1:
            qln::ClearTitle(area.span(), c.n);
            break;
        case 2:
            EXPECT_EQ(qln::ReplaceTitle(area.span(), c.n, "xyz"), 1);
            break;
        case 3:
            EXPECT_TRUE(qln::SetNote(area.span(), c.n, "n\r\nm"));
            break;
        case 4:
            EXPECT_TRUE(qln::ReplaceEntry(area.span(), c.n, "t\tu"));
            break;
        }
        EXPECT_EQ(area.text(), c.after) << c.before << " op " << c.op << " n " << c.n;
    }
}

// A removed note leaves nothing behind the NUL: the whole area goes to the file.
TEST(EntryList, WhatAShrinkGivesUpIsZeroed) {
    // The literal is split because a hex escape takes in the hex digits that follow it, and the b
    // would be read as part of \x7f.
    const std::string text = "a\x7f"
                             "b\tsecret\x7f";
    // The constructor leaves 0x25 behind the NUL, so zeros are supplied up to the last byte;
    // otherwise raw() couldn't match.
    Area area(text + std::string(15 - text.size(), '\0'), 16);
    qln::ClearNote(area.span(), 1);
    EXPECT_EQ(area.raw(), std::string("a\x7f"
                                      "b\x7f") +
                              std::string(12, '\0'));
    qln::ClearEntry(area.span(), 0);
    EXPECT_EQ(area.raw(), std::string("\x7f"
                                      "b\x7f") +
                              std::string(13, '\0'));
    EXPECT_TRUE(area.GuardIntact());
}

TEST(EntryList, InsertionsReachingCapacityMinusOneAreRefused) {
    // 8 bytes of capacity: at most 6 bytes of text before the NUL.
    Area full("abcd\x7f", 8);                                 // 5 bytes: capacity - 3
    EXPECT_EQ(qln::ReplaceTitle(full.span(), 0, "abcde"), 1); // 6 bytes
    EXPECT_EQ(full.text(), "abcde\x7f");
    EXPECT_EQ(qln::ReplaceTitle(full.span(), 0, "abcdef"), -1); // would be 7
    EXPECT_EQ(full.text(), "abcde\x7f");
    // The count is for the new entry without its 0x7F: 6 + 1 = 7 is over the limit of 6, and 5 + 1
    // fits.
    EXPECT_TRUE(qln::WouldOverflow(full.span(), 0, 6));
    EXPECT_FALSE(qln::WouldOverflow(full.span(), 0, 5));
    EXPECT_FALSE(qln::ReplaceEntryChecked(full.span(), 0, "abcdef"));
    EXPECT_TRUE(qln::ReplaceEntryChecked(full.span(), 0, "ab\tcd"));
    EXPECT_EQ(full.text(), "ab\tcd\x7f");
    EXPECT_FALSE(qln::SetNote(full.span(), 0, "xyz")); // 7 bytes
    EXPECT_EQ(full.text(), "ab\tcd\x7f");
    EXPECT_TRUE(full.GuardIntact());
}

TEST(EntryList, ReplaceTitleCountsTheNoteThatStays) {
    // Entry 0 has a long note; a longer title must not push the text past the area.
    Area area("t\t0123456789\x7f\x7f", 16); // 14 bytes: capacity - 2
    // Counting the title alone would let it pass, as 12 bytes fit into 16. With the note and both
    // end bytes the text would be 14 - 1 + 12 = 25, over the limit of 14.
    EXPECT_EQ(qln::ReplaceTitle(area.span(), 0, "longer title"), -1);
    EXPECT_EQ(area.text(), "t\t0123456789\x7f\x7f");
    EXPECT_EQ(qln::ReplaceTitle(area.span(), 0, ""), 1);
    EXPECT_EQ(area.text(), "\t0123456789\x7f\x7f");
    EXPECT_TRUE(area.GuardIntact());
}

TEST(EntryList, SetNoteThatCannotStoreReportsFailureAndKeepsTheOldNote) {
    Area area("t\told\x7f", 10); // 6 bytes, at most 8
    // The size has to be checked before the old note is removed, or a refusal would lose it. Here
    // 1 + 1 + 13 + 1 = 16 exceeds 8.
    EXPECT_FALSE(qln::SetNote(area.span(), 0, "a longer note"));
    EXPECT_EQ(area.text(), "t\told\x7f");
    // A note of the same size replaces the old one even when the area is nearly full.
    EXPECT_TRUE(qln::SetNote(area.span(), 0, "new"));
    EXPECT_EQ(area.text(), "t\tnew\x7f");
    EXPECT_TRUE(qln::SetNote(area.span(), 0, "newer"));
    EXPECT_EQ(area.text(), "t\tnewer\x7f");
    EXPECT_TRUE(area.GuardIntact());
}

TEST(EntryList, TextsNeverBreakTheLayoutAndMissingEntriesAreNotWritten) {
    Area area("\x7f\x7f", 32);
    // The length 7 is given because the text has a NUL inside. Tab, 0x7F and NUL would break the
    // layout, so each becomes a space.
    EXPECT_EQ(qln::ReplaceTitle(area.span(), 0,
                                std::string_view("a\tb\x7f"
                                                 "c\0d",
                                                 7)),
              1);
    EXPECT_EQ(area.text(), "a b c d\x7f\x7f");
    EXPECT_EQ(qln::ReplaceTitle(area.span(), 2, "x"), -1);
    EXPECT_FALSE(qln::SetNote(area.span(), 5, "x"));
    EXPECT_FALSE(qln::ReplaceEntry(area.span(), 2, "x"));
    qln::ClearEntry(area.span(), 9);
    EXPECT_EQ(area.text(), "a b c d\x7f\x7f");
    // An area without its NUL is read up to its capacity and not grown.
    char raw[4] = {'a', 0x7F, 'b', 'c'};
    EXPECT_EQ(qln::EntryText(raw, 1), "bc");
    EXPECT_EQ(qln::ReplaceTitle(raw, 0, "xy"), -1);
}

TEST(EntryList, InitAndFirstFreeRow) {
    Area area("", 8);
    EXPECT_TRUE(qln::InitEntryList(area.span(), 3));
    EXPECT_EQ(area.text(), "\x7f\x7f\x7f");
    // Eight end bytes exceed the 6 bytes of text that an area of 8 takes.
    EXPECT_FALSE(qln::InitEntryList(area.span(), 8));
    std::uint8_t flags[] = {1, 0x41, 0, 1};
    // A flag byte of 0 marks row 2 as free, while 0x41 counts as taken.
    EXPECT_EQ(qln::FirstFreeRow(flags), 2);
    std::uint8_t full[] = {1, 1};
    EXPECT_EQ(qln::FirstFreeRow(full), -1);
}

} // namespace
