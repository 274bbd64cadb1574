/*
 * Compares the writing and reading of vCard and iCalendar content lines with exact expected text:
 * folding at 75 octets, escaping, and parsing folded text into components. ParseComponents gives
 * either the components or nothing, and then `error` names the line at fault. The tests share no
 * state, so their order does not matter.
 */
#include "cli/content_lines.h"

#include <gtest/gtest.h>

namespace qln::cli {
namespace {

TEST(ContentLines, FoldsAt75OctetsWithoutSplittingACharacter) {
    const std::string ascii(80, 'a');
    // 80 octets become 75, a CR LF and a blank, then the remaining 5; FoldLine adds the closing CR
    // LF itself.
    EXPECT_EQ(FoldLine(ascii), std::string(75, 'a') + "\r\n " + std::string(5, 'a') + "\r\n");
    // "é" is two octets: at octets 75-76 it moves whole to the next line.
    const std::string accented = std::string(74, 'b') + "\xC3\xA9" + "c";
    // The literal is split before the c because a hex escape takes in each hex digit that follows
    // it.
    EXPECT_EQ(FoldLine(accented), std::string(74, 'b') + "\r\n \xC3\xA9"
                                                         "c\r\n");
    // A continuation line holds 74 octets after its blank.
    const std::string twice(75 + 74 + 1, 'd');
    EXPECT_EQ(FoldLine(twice),
              std::string(75, 'd') + "\r\n " + std::string(74, 'd') + "\r\n d\r\n");
    EXPECT_EQ(FoldLine(""), "\r\n");
}

TEST(ContentLines, EscapesTextAsTheRfcsSay) {
    struct Case {
        std::string text, escaped;
    } cases[] = {
        {"a;b,c\\d", "a\\;b\\,c\\\\d"},
        {"one\r\ntwo\nthree\rfour", "one\\ntwo\\nthree\\nfour"},
        {"bell\x07tab\t", "bell tab\t"},
    };
    // CR LF, a lone LF and a lone CR each become one \n; the bell turns into a blank, but the tab
    // stays.
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeText(c.text), c.escaped) << c.text;
    }
    EXPECT_EQ(UnescapeText("a\\;b\\,c\\\\d\\nE\\NF"), "a;b,c\\d\nE\nF");
    EXPECT_EQ(UnescapeText("ends in \\"), "ends in \\");
    // An escaped separator does not split and keeps its backslash, so the pieces are still escaped
    // text. The two closing separators give two empty pieces.
    EXPECT_EQ(SplitEscaped("a\\;b;c;;", ';'), (std::vector<std::string>{"a\\;b", "c", "", ""}));
}

TEST(ContentLines, ReadsParametersGroupsAndFoldedLines) {
    std::string error;
    auto parsed = ParseComponents("BEGIN:VCARD\r\nitem1.EMAIL;TYPE=\"work,pref\";X-A=1:a@b\r\n"
                                  "NOTE:long\r\n  line\n\t end\r\nEND:vcard\r\n",
                                  error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->size(), 1u);
    const Component& card = (*parsed)[0];
    EXPECT_EQ(card.name, "VCARD");
    ASSERT_EQ(card.lines.size(), 2u);
    // The group prefix "item1." is not part of the name.
    EXPECT_EQ(card.lines[0].name, "EMAIL");
    EXPECT_EQ(card.lines[0].Param("type"), "work,pref");
    EXPECT_EQ(card.lines[0].Param("X-A"), "1");
    EXPECT_EQ(card.lines[0].value, "a@b");
    // Unfolding drops one blank or tab after the break and keeps the second as text; a bare LF
    // breaks a line too.
    EXPECT_EQ(card.lines[1].value, "long line end");
}

TEST(ContentLines, NamesTheFirstFaultWithItsLine) {
    struct Case {
        std::string text, error;
    } cases[] = {
        {"BEGIN:VCARD\r\nFN:x\r\n", "line 1: BEGIN:VCARD without END (the file may be cut short)"},
        {"BEGIN:VCARD\r\nFN:x\r\nEND:VEVENT\r\n",
         "line 3: END:VEVENT where END:VCARD was expected"},
        {"END:VCARD\r\n", "line 1: END:VCARD without BEGIN"},
        {"FN:x\r\n", "line 1: FN outside BEGIN/END"},
        {" folded first\r\n", "line 1: continuation line without a line before it"},
        {"BEGIN:VCARD\r\nno colon here\r\nEND:VCARD\r\n",
         "line 2: not a content line (NAME:value expected)"},
        {"BEGIN:VCARD\r\nTEL;TYPE=\"open:1\r\nEND:VCARD\r\n", "line 2: parameter quote not closed"},
        {"BEGIN:VCARD\r\nTEL;=x:1\r\nEND:VCARD\r\n", "line 2: bad parameter"},
        {"BEGIN:VCARD\r\nFN:x\r\nDURATI",
         "line 1: BEGIN:VCARD without END (the file may be cut short)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseComponents(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string deep, error;
    for (int i = 0; i <= kMaxComponentDepth; ++i)
        deep += "BEGIN:X\r\n";
    EXPECT_FALSE(ParseComponents(deep, error));
    EXPECT_EQ(error, "line 9: components nested too deep");
}

} // namespace
} // namespace qln::cli
