/*
 * Pins down the text helpers by feeding them short literals and comparing exact results. Offsets
 * count from the start of the source passed in, and a cut's next is where the following read
 * resumes, so a caller can walk a line piece by piece. Searches report a miss as an empty
 * optional, which keeps position 0 a real hit. The editing helpers change the caller's string in
 * place. The last test leaves text behind and runs the platform's file calls in a chain, each step
 * relying on the one before.
 */
#include "organizer/base/text.h"

#include "platform/kernel/file.h"
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

namespace {

using qln::Cut;
using std::nullopt;
using std::optional;
using std::size_t;

// The limit counts allowed start positions, not characters of the match: Jo at offset 7 needs a
// limit of 8, though it ends at 9. With -1 the whole text is searched.
TEST(FindTextNoCase, FindsTheFirstPositionWithinTheLimit) {
    struct Case {
        std::string_view text, pattern;
        long limit;
        optional<size_t> found;
    } cases[] = {
        {"Smith, John", "JOHN", -1, 7},
        {"Smith, John", "smith", -1, 0},
        {"Smith, John", "Jo", 7, nullopt}, // only starts 0-6 allowed
        {"Smith, John", "Jo", 8, 7},
        {"abc", "abcd", -1, nullopt}, // pattern longer than the rest
        {"abab", "ab", -1, 0},
        {"", "a", -1, nullopt},
        {"\xE9t\xE9", "\xC9T", -1, 0},                         // é matches É
        {std::string_view("abc\0xyz", 7), "xyz", -1, nullopt}, // ends at its NUL
        {"abc", "", 0, nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::FindTextNoCase(c.text, c.pattern, c.limit), c.found)
            << c.text << " / " << c.pattern;
}

TEST(FindAtLineStart, SkipsMatchesInsideALine) {
    EXPECT_EQ(qln::FindAtLineStart("Phone: 1\r\nphone: 2", "PHONE"), 0u);
    // "Work phone: 1" has 13 characters, so the second line starts at 15 after CR LF and at 14
    // after a bare LF; the phone at offset 5 is passed over.
    EXPECT_EQ(qln::FindAtLineStart("Work phone: 1\r\nPhone: 2", "phone"), 15u);
    EXPECT_EQ(qln::FindAtLineStart("Work phone: 1\nPhone: 2", "phone"), 14u);
    EXPECT_EQ(qln::FindAtLineStart("Work phone: 1", "phone"), nullopt);
}

TEST(CompareN, ComparesAtMostNCharactersWithAndWithoutCase) {
    EXPECT_EQ(qln::CompareNoCaseN("smith", "SMITHERS", 5), 0);
    EXPECT_LT(qln::CompareNoCaseN("smith", "SMITHERS", 6), 0);
    EXPECT_EQ(qln::CompareNoCaseN("abc", "ABC", 10), 0); // common end
    EXPECT_GT(qln::CompareNoCaseN("b", "A", 1), 0);
    EXPECT_NE(qln::CompareN("smith", "SMITH", 5), 0);
    EXPECT_EQ(qln::CompareN("smith", "smiTH", 3), 0);
    EXPECT_EQ(qln::CompareN("abc", "abc", 10), 0);
    EXPECT_LT(qln::CompareN("ab", "abc", 10), 0);
    // 0xE9 is 233 unsigned but -23 as a signed char, which would sort it before e.
    EXPECT_GT(qln::CompareN("\xE9", "e", 1), 0); // unsigned bytes
}

// When the delimiter is reached, next steps over it, as in "name,25" where it is 5; without one it
// stops at the end, 4 for "name".
TEST(CopyUntil, StopsAtTheDelimiterOrTheMaximum) {
    struct Case {
        std::string_view source;
        char delimiter;
        size_t max;
        std::string_view text;
        size_t next;
    } cases[] = {
        {"name,25,Smi", ',', 127, "name", 5},
        {"name", ',', 127, "name", 4},
        {",25", ',', 127, "", 1},
        {"abcdef,x", ',', 3, "abc", 3}, // cut by the maximum: the delimiter is not reached
        {"abc,x", ',', 3, "abc", 4},    // the maximum lands on the delimiter: it is passed
    };
    for (const auto& c : cases) {
        Cut cut = qln::CopyUntil(c.source, c.delimiter, c.max);
        EXPECT_EQ(cut.text, c.text) << c.source;
        EXPECT_EQ(cut.next, c.next) << c.source;
    }
}

TEST(CopyAfter, CopiesWhatFollowsTheStartCharacter) {
    auto cut = qln::CopyAfter("Name: Smith\r\n", ':', '\r', 99);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->text, " Smith");
    // The colon is at 4 and the CR at 11, so next is 12, one past the CR and still counted from
    // the start of the source.
    EXPECT_EQ(cut->next, 12u);
    EXPECT_FALSE(qln::CopyAfter("no colon", ':', '\r', 99));
}

TEST(NextToken, SkipsEveryFollowingDelimiter) {
    // The second argument is a set of delimiters. The token ends at 3, then comma, blank and comma
    // are skipped, giving 6.
    Cut cut = qln::NextToken("one, ,two", ", ", 20);
    EXPECT_EQ(cut.text, "one");
    EXPECT_EQ(cut.next, 6u);
    cut = qln::NextToken("two", ", ", 20);
    EXPECT_EQ(cut.text, "two");
    EXPECT_EQ(cut.next, 3u);
    // Cut by the maximum, the token has no delimiter behind it, so next stays at 2 and the rest of
    // the word can still be read.
    cut = qln::NextToken("abcdef ", " ", 2);
    EXPECT_EQ(cut.text, "ab");
    EXPECT_EQ(cut.next, 2u);
}

TEST(WordLists, ContainsAllAndAny) {
    EXPECT_TRUE(qln::ListContains("smith", "Jones,SMITH Brown"));
    EXPECT_FALSE(qln::ListContains("smit", "Jones,SMITH Brown"));
    EXPECT_FALSE(qln::ListContains("smith", ""));
    EXPECT_TRUE(qln::AllFound("John Smith, Boston", "smith,boston"));
    EXPECT_FALSE(qln::AllFound("John Smith, Boston", "smith chicago"));
    EXPECT_TRUE(qln::AnyFound("John Smith, Boston", "chicago, BOSTON"));
    EXPECT_FALSE(qln::AnyFound("John Smith, Boston", "chicago denver"));
    EXPECT_TRUE(qln::AllFound("anything", " , ")); // no words: nothing is missing
    EXPECT_FALSE(qln::AnyFound("anything", ""));
}

TEST(EditingHelpers, ChangeTheTextInPlace) {
    std::string s = "Dear MR. Smith and Mr. Jones";
    EXPECT_TRUE(qln::ReplaceFirst(s, "mr.", "Dr."));
    EXPECT_EQ(s, "Dear Dr. Smith and Mr. Jones");
    EXPECT_FALSE(qln::ReplaceFirst(s, "Mrs.", "Ms."));

    // A blank is trimmed from the end only, leaving leading and inner ones, while a dash goes
    // wherever it stands.
    struct TrimCase {
        std::string in;
        char c;
        std::string out;
    } trims[] = {{"  a b  ", ' ', "  a b"}, {"   ", ' ', ""}, {"1-555-12-34", '-', "15551234"}};
    for (auto t : trims) {
        qln::Trim(t.in, t.c);
        EXPECT_EQ(t.in, t.out);
    }

    s = "abc";
    qln::InsertBlanks(s, 2);
    EXPECT_EQ(s, "  abc");
    s = "abc";
    qln::OpenRoom(s, 2);
    EXPECT_EQ(s.substr(2), "abc");
    EXPECT_EQ(s.size(), 5u);
    s = "a";
    qln::OpenRoom(s, 3);
    EXPECT_EQ(s.substr(3), "a");

    s = "(555) 123-4567";
    qln::ReplaceCharacters(s, "()-", ' ');
    EXPECT_EQ(s, " 555  123 4567");
}

TEST(TextTests, VisibleTextPathsAndFileNames) {
    EXPECT_FALSE(qln::HasVisibleText(" \r\n  "));
    EXPECT_FALSE(qln::HasVisibleText(""));
    EXPECT_TRUE(qln::HasVisibleText(" \r\nx"));
    EXPECT_TRUE(qln::PathHasDirectory("A:CARDS.CRD"));
    EXPECT_TRUE(qln::PathHasDirectory("data\\cards.crd"));
    EXPECT_FALSE(qln::PathHasDirectory("cards.crd"));
    EXPECT_TRUE(qln::IsValidFileName("C:\\CARDS.CRD"));
    for (auto bad : {"*.crd", "a?.crd", "a/b.crd"})
        EXPECT_FALSE(qln::IsValidFileName(bad)) << bad;
}

TEST(WordAround, StepsBackToTheStartDelimiter) {
    std::string_view text = "see letter.wpd today";
    // Offset 8 lies inside letter.wpd, which runs from after the blank at 3 to the blank at 14.
    EXPECT_EQ(qln::WordAround(text, 8, ' ', ' '), "letter.wpd");
    EXPECT_EQ(qln::WordAround(text, 1, ' ', ' '), "see"); // not before the text start
    EXPECT_EQ(qln::WordAround(text, 17, ' ', ' '), "today");
}

TEST(Names, MonthsAndWeekdaysWithSevenAsSunday) {
    EXPECT_EQ(qln::MonthName(0), "January");
    EXPECT_EQ(qln::MonthName(8), "September");
    EXPECT_EQ(qln::MonthName(11), "December");
    EXPECT_EQ(qln::WeekdayName(0), "Sunday");
    EXPECT_EQ(qln::WeekdayName(3), "Wednesday");
    EXPECT_EQ(qln::WeekdayName(6), "Saturday");
    EXPECT_EQ(qln::WeekdayName(7), "Sunday");
    EXPECT_EQ(qln::MonthName(12), "");
}

TEST(UpperText, FollowsWindows1252) {
    // 0xE0 and 0xFE drop by 0x20, but 0x9A goes to 0x8A and 0xFF to 0x9F. The division sign 0xF7
    // has to stay, since the same step of 0x20 would make it the multiplication sign 0xD7.
    EXPECT_EQ(qln::UpperText("abz\xE0\xFE\xF7\x9A\xFF\xDF"), "ABZ\xC0\xDE\xF7\x8A\x9F\xDF");
}

} // namespace

namespace {

TEST(FileHelpers, CreateRenameAndDeleteByDosName) {
    plat::testing::TempPrefix prefix;
    EXPECT_TRUE(plat::File::Open("C:\\NEW.TXT", plat::OpenMode::Create).Close());
    EXPECT_TRUE(plat::FileExists("c:\\new.txt"));
    EXPECT_EQ(plat::RenameFile("C:\\NEW.TXT", "C:\\OLD.TXT"), plat::FileError::None);
    EXPECT_FALSE(plat::FileExists("C:\\NEW.TXT"));
    EXPECT_EQ(plat::DeleteFile("C:\\OLD.TXT"), plat::FileError::None);
    // The second delete has to fail, which shows that the first one removed the file.
    EXPECT_NE(plat::DeleteFile("C:\\OLD.TXT"), plat::FileError::None);
    EXPECT_FALSE(plat::File::Open("C:\\NO\\SUCH\\DIR.TXT", plat::OpenMode::Create).IsOpen());
}

} // namespace
