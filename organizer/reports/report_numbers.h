#pragma once
// The number rule of report cells and the form totals are shown in.

#include <string>
#include <string_view>

namespace qln {

// A cell is a number when, after leading spaces and an optional "-", each of
// its characters is a digit, ".", "$", ",", "m" or a space.
bool IsReportNumber(std::string_view cell);

// The value of a number cell: the minus sign, the digits and the points read
// as a decimal number ("$1,200" is 1200).
double ReportNumberValue(std::string_view cell);

// The numeric state and the sum of a column or a row, cell by cell: numeric
// while every non-empty cell is a number (and the sum stays finite).
struct NumericTally {
    bool numeric = true;
    double sum = 0;
    void Add(std::string_view cell);
    // 0 numeric, 255 not numeric.
    unsigned char State() const;
};

// An optional "-", the integer digits ("0" below 1), "." and up to four
// decimals, trailing zeros dropped down to one: 1250 is "1250.0", 0.125
// "0.125". A decimal within 0.000001 of the next whole digit counts as that
// digit, carrying into the digits before it; a value that shows as zero has
// no sign. Nothing for a value that is not finite.
std::string FormatReportNumber(double value);

} // namespace qln
