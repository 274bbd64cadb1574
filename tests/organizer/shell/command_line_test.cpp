/*
 * Checks how a command line becomes a start request, and how that request picks the first card.
 * The line is parsed into an upper-case path, a position and an optional search text; StartCard
 * then takes the request, a second number that sets where the search begins, the card count and a
 * callback giving the index text of a card. The position is the typed number less 20, so "25"
 * gives 5, and it is the fallback when no text matches.
 */
#include "organizer/shell/command_line.h"
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommandLine, SplitsNamePositionAndText) {
    struct Case {
        std::string_view line;
        std::string_view path;
        std::size_t position;
        bool hasText;
        std::string_view text;
    } cases[] = {
        {"c:\\cards\\people.crd,25", "C:\\CARDS\\PEOPLE.CRD", 5, false, ""},
        {"  people", "PEOPLE", 0, false, ""},
        {",25", "", 5, false, ""}, // no file: the default cardfile is opened
        {"people,0,smi", "PEOPLE", 0, true, "smi"},
        {"people,3", "PEOPLE", 0, false, ""}, // 3 - 20 is clamped at 0
        // 13 characters make the number; what follows after one more is the text.
        {"people,99999999999999999999", "PEOPLE", 9999999999979u, true, "999999"},
        {"people,-5,a", "PEOPLE", 0, true, "a"},
        {"people,30,abcdefghijklmnopqrst", "PEOPLE", 10, true, "abcdefghijklmno"},
        {"", "", 0, false, ""},
        {"people\r\n", "PEOPLE\r\n", 0, false, ""},
    };
    for (const auto& c : cases) {
        auto r = qln::ParseCommandLine(c.line);
        EXPECT_EQ(r.cardfilePath, c.path) << c.line;
        EXPECT_EQ(r.startPosition, c.position) << c.line;
        EXPECT_EQ(r.hasStartText, c.hasText) << c.line;
        EXPECT_EQ(r.startText, c.text) << c.line;
    }
}

// The 303-character line is cut to 127 characters of name, then compared in upper case.
TEST(CommandLine, AnOverlongNameIsCutAt127Characters) {
    std::string line(300, 'a');
    line += ",25";
    auto r = qln::ParseCommandLine(line);
    EXPECT_EQ(r.cardfilePath, std::string(127, 'A'));
}

TEST(CommandLine, AHugePositionGivesAPositionThatStartCardKeepsInRange) {
    auto r = qln::ParseCommandLine("people,9999999999999");
    EXPECT_GT(r.startPosition, 1000000u);
    // The request carries no start text, so the result rests on the position alone: with 7 cards
    // it is held to 6, the last index.
    auto index = [](std::size_t) { return std::string("x"); };
    EXPECT_EQ(qln::StartCard(r, 0, 7, index), 6u);
}

TEST(CommandLine, StartTextFindsTheFirstMatchingCardIgnoringCase) {
    std::vector<std::string> cards = {"", "ADAMS", "Smith", "SMITHERS", "Young"};
    auto index = [&](std::size_t n) { return cards[n]; };
    auto r = qln::ParseCommandLine("people,0,smi");
    EXPECT_EQ(qln::StartCard(r, 0, cards.size(), index), 2u);
    r = qln::ParseCommandLine("people,24,zz"); // no match: the position
    EXPECT_EQ(qln::StartCard(r, 0, cards.size(), index), 4u);
    r = qln::ParseCommandLine("people,21,you");
    // The second argument also loses 20: 30 starts the search at 10, past the 5 cards, so the
    // position 21 - 20 = 1 is returned instead.
    EXPECT_EQ(qln::StartCard(r, 30, cards.size(), index), 1u); // searched from 10: none
    EXPECT_EQ(qln::StartCard(r, 21, cards.size(), index), 4u); // searched from 1
}

TEST(CommandLine, AHostPathIsTakenInItsDosFormBeforeItIsUpperCased) {
    plat::testing::TempPrefix prefix;
    const auto home = prefix.UseHome("home/ann");
    struct Case {
        std::string line, path;
    } cases[] = {
        {(home / "contacts.crd").string() + ",25", "H:\\CONTACTS.CRD"},
        {"~/Cards/people", "H:\\CARDS\\PEOPLE"},
        {"/usr/share/x.crd", "Z:\\USR\\SHARE\\X.CRD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::ParseCommandLine(c.line).cardfilePath, c.path) << c.line;
}

TEST(CommandLine, AHostPathWhoseDosFormPassesTheLimitStaysAsTyped) {
    plat::testing::TempPrefix prefix;
    const std::string typed = "/" + std::string(126, 'a'); // "Z:\AAA..." would be 128
    // The typed name has exactly 127 characters, so it passes the limit uncut; its slash stays and
    // just the letters change.
    const auto request = qln::ParseCommandLine(typed);
    EXPECT_EQ(request.cardfilePath, "/" + std::string(126, 'A'));
}

} // namespace
