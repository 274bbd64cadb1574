/*
 * Checks the numbered string table built from embedded text files, and the conversion between
 * UTF-8 and Windows-1252 that its texts go through. A small resource set is registered before the
 * tests run; the fixture selects it for each string table test and puts the "organizer" set back
 * afterwards. The code page test needs no resources and stands outside the fixture.
 */
#include "platform/kernel/codepage.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kStrings = "# a comment\n"
                                      "1\tSave current changes?\r\n"
                                      "2\tLine one\\nLine two\\t\\\\\n"
                                      "3\tCaf\xC3\xA9 \xE2\x82\xAC\n"
                                      "oops\n"
                                      "1\tagain\n";
// The second file lies outside strings/, so its number 9 must not be found.
const plat::EmbeddedFile kFiles[] = {{"strings/test.txt", kStrings},
                                     {"other.txt", "9\tnot a string"}};
// Registration happens while the executable initialises its globals; SetUp checks the result,
// since a failure here cannot fail a test by itself.
const bool kRegistered = plat::RegisterEmbeddedFiles("string-table-test", kFiles);

class StringTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        plat::UseResourceSet("string-table-test");
    }
    void TearDown() override { plat::UseResourceSet("organizer"); }
};

TEST_F(StringTable, ReadsNumberedTextsWithEscapesAsWindows1252) {
    EXPECT_EQ(plat::FindString(1), "Save current changes?");
    EXPECT_EQ(plat::FindString(2), "Line one\nLine two\t\\");
    // The two UTF-8 bytes C3 A9 become E9, and the three bytes E2 82 AC become 80, the euro sign
    // in Windows-1252.
    EXPECT_EQ(plat::FindString(3), "Caf\xE9 \x80");
    EXPECT_FALSE(plat::FindString(9).has_value()) << "only strings/*.txt are the table";
    // For a missing number LoadString gives an empty text, where FindString gives no value.
    EXPECT_EQ(plat::LoadString(4), "");
}

TEST_F(StringTable, LoadStringCutsToTheBufferSize) {
    EXPECT_EQ(plat::LoadString(1, 5), "Save");
    EXPECT_EQ(plat::LoadString(1, 1), "");
    EXPECT_EQ(plat::LoadString(1, 0), "");
}

TEST_F(StringTable, ReportsBadLinesAndDuplicates) {
    auto problems = plat::StringTableProblems();
    ASSERT_EQ(problems.size(), 2u);
    // Line numbers start at 1 and comment lines count.
    EXPECT_NE(problems[0].find("test.txt:5"), std::string::npos);
    EXPECT_NE(problems[1].find("defined twice"), std::string::npos);
    EXPECT_EQ(plat::FindString(1), "Save current changes?") << "the first definition stands";
}

TEST(Codepage, RoundTripsEveryByteThroughUtf8) {
    std::string all;
    // Bytes that Windows-1252 leaves undefined, such as 0x81, are in this range too and must
    // survive the round trip.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(plat::Utf8ToAnsi(plat::AnsiToUtf8(all)), all);
    EXPECT_EQ(plat::Utf8ToAnsi("\xE4\xB8\xAD"), "?") << "no Windows-1252 form";
    EXPECT_EQ(plat::Utf8ToAnsi("a\xC3"), "a?") << "a cut sequence";
    // Overlong forms of TAB and of the entry end 0x7F, a surrogate, past U+10FFFF.
    EXPECT_EQ(plat::Utf8ToAnsi("a\xC0\x89"
                               "b\xC1\xBF"),
              "a?b?");
    // Ten bytes give three marks: each malformed sequence is replaced as a whole, not byte by
    // byte.
    EXPECT_EQ(plat::Utf8ToAnsi("\xE0\x80\xBF\xED\xA0\x80\xF4\x90\x80\x80"), "???");
}

} // namespace
