/*
 * Feeds cell texts to a running tally and numbers to a formatter and compares the results with
 * tables. A column starts with a new tally and adds its cells one by one; the flag, the state byte
 * and the sum are read after the last cell. A number to be formatted goes in alone, and its text
 * is compared.
 */
#include "organizer/reports/report_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(ReportNumbers, CellsOfAColumnSumOrMakeItNotNumeric) {
    struct Case {
        std::vector<const char*> cells;
        bool numeric;
        double sum;
    };
    const Case cases[] = {
        {{"$1,200", "3.5", ""}, true, 1203.5},
        {{"$1,200", "3.5", "", "n/a"}, false, 0},
        {{"  -12", "1 000", "3m"}, true, -12 + 1000 + 3},
        {{"-", "$"}, true, 0},
        {{"1e5"}, false, 0},
        {{"--3"}, false, 0},
    };
    for (const Case& c : cases) {
        qln::NumericTally tally;
        // One bad cell is enough: "$1,200", "3.5" and "" add up to 1203.5, but a further "n/a"
        // makes the column not numeric.
        for (const char* cell : c.cells)
            tally.Add(cell);
        EXPECT_EQ(tally.numeric, c.numeric) << c.cells.front();
        EXPECT_EQ(tally.State(), c.numeric ? 0 : 255);
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(tally.sum, c.sum) << c.cells.front();
        }
    }
    // Sums that leave the doubles make the column not numeric.
    qln::NumericTally huge;
    // Four hundred nines are near 1e400, past the largest double of about 1.8e308, so the sum
    // can't stay finite.
    huge.Add(std::string(400, '9'));
    EXPECT_FALSE(huge.numeric);
}

TEST(ReportNumbers, FormatKeepsThePerDigitRuleAndCarries) {
    struct Case {
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {1250, "1250.0"},
        {2.5, "2.5"},
        {0.125, "0.125"},
        {1203.5, "1203.5"},
        {0.3 + 0.3 + 0.3 + 0.1, "1.0"}, // 0.9999999999999999 carries into the integer
        {1.9999996, "1.9999"},          // within the slack of no digit: kept as the rule says
        {0.12399996, "0.1239"},
        {9.99999999, "10.0"},
        {0.09999999, "0.1"},
        {qln::ReportNumberValue("100000000000000000000"), "100000000000000000000.0"},
        {-0.00001, "0.0"},
        {-0.0, "0.0"},
        {-2.25, "-2.25"},
        {0.00005, "0.0"},
        {12345.6789, "12345.6789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qln::FormatReportNumber(c.value), c.shown) << c.value;
    // Every finite value, without overflow; nothing for the others.
    const std::string largest = qln::FormatReportNumber(std::numeric_limits<double>::max());
    // The largest double has 309 digits before the point, and the point and one zero follow.
    EXPECT_EQ(largest.size(), 309u + 2u);
    EXPECT_EQ(largest.substr(largest.size() - 2), ".0");
    EXPECT_EQ(qln::FormatReportNumber(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(qln::FormatReportNumber(std::nan("")), "");
}

} // namespace
