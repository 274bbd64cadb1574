#include "platform/kernel/collate.h"

#include <gtest/gtest.h>

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(Collate, OrdersPunctuationDigitsThenLettersAlphabetically) {
    struct Case {
        const char* a;
        const char* b;
        int noCase;
        int withCase;
    } cases[] = {
        {"apple", "Banana", -1, -1}, // letters first, case does not decide
        {"Zeta", "alpha", 1, 1},
        {"smith", "SMITH", 0, -1},     // a tie: lower case first
        {"Smith", "smithers", -1, -1}, // a prefix sorts first
        {"**Zed", "Adam", -1, -1},     // tagged cards before letters
        {"9 Lives", "Able", -1, -1},   // digits before letters
        {" x", "0", -1, -1},
        {"Caf\xE9", "Cafe", 1, 1}, // the accent decides after the letters tie
        {"\xC9toile", "Etoile", 1, 1},
        {"\xC9toile", "Ezra", -1, -1}, // an accented letter sorts beside its base letter
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(plat::CompareTextNoCase(c.a, c.b)), c.noCase) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(plat::CompareText(c.a, c.b)), c.withCase) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(plat::CompareTextNoCase(c.b, c.a)), -c.noCase) << "symmetric";
    }
}

} // namespace
