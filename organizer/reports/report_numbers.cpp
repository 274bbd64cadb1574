/*
 * Decides whether the text of a report cell counts as a number, adds such cells up and turns a sum
 * back into text. NumericTally tests each cell before reading its value, because the value reader
 * simply drops characters it does not know. Formatting cuts after four decimals instead of
 * rounding, apart from a small slack for binary fractions.
 */
#include "organizer/reports/report_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qln {
namespace {

constexpr int kDecimals = 4;
constexpr double kNextDigitSlack = 0.000001;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The part after the leading spaces and the optional minus sign.
std::string_view Body(std::string_view cell, bool* negative) {
    std::size_t i = 0;
    while (i < cell.size() && cell[i] == ' ')
        ++i;
    *negative = i < cell.size() && cell[i] == '-';
    // One minus is taken off; a second stays in the body and makes IsReportNumber refuse the cell.
    if (*negative) ++i;
    return cell.substr(i);
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached when every digit was 9: 99 has become 00, and the 1 in front makes 100.
    digits.insert(digits.begin(), '1');
}

} // namespace

bool IsReportNumber(std::string_view cell) {
    bool negative = false;
    // Empty cells, blanks and a lone "-" pass, and ReportNumberValue reads them as 0.
    for (char c : Body(cell, &negative))
        if (!IsDigit(c) && c != '.' && c != '$' && c != ',' && c != 'm' && c != ' ') return false;
    return true;
}

double ReportNumberValue(std::string_view cell) {
    bool negative = false;
    std::string_view body = Body(cell, &negative);
    std::string text = negative ? "-" : "";
    for (char c : body)
        if (IsDigit(c) || c == '.') text += c;
    if (text.empty() || text == "-") return 0;
    // strtod stops at a second point, so 1.2.3 reads as 1.2. An "m" does not scale the value: 5m
    // is 5.
    return std::strtod(text.c_str(), nullptr);
}

void NumericTally::Add(std::string_view cell) {
    if (!numeric || cell.empty()) return;
    if (!IsReportNumber(cell)) {
        numeric = false;
        return;
    }
    sum += ReportNumberValue(cell);
    // Once numeric is false later cells are ignored, and sum keeps whatever it had reached.
    if (!std::isfinite(sum)) numeric = false;
}

unsigned char NumericTally::State() const {
    return numeric ? 0 : 255;
}

std::string FormatReportNumber(double value) {
    if (!std::isfinite(value)) return {};
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    std::string integer = buffer;
    std::string decimals;
    double fraction = magnitude - whole;
    for (int i = 0; i < kDecimals; ++i) {
        const double product = fraction * 10;
        int digit = static_cast<int>(product);
        // For 0.29999999 the product is 2.9999999, so the digit becomes 3 and the negative
        // remainder is set to 0. 0.12345 has no such near miss and is cut to 0.1234.
        if (product - digit > 1 - kNextDigitSlack) ++digit;
        fraction = std::max(product - digit, 0.0);
        if (digit < 10) {
            decimals += static_cast<char>('0' + digit);
            continue;
        }
        // A ten carries into the digits before it.
        decimals += '0';
        std::size_t at = decimals.size() - 1;
        bool carry = true;
        while (carry && at-- > 0) {
            if (decimals[at] == '9') {
                decimals[at] = '0';
            } else {
                ++decimals[at];
                carry = false;
            }
        }
        // 1.99999999 gives a ten at its first decimal, which has no decimal before it, so the
        // integer part goes from 1 to 2 and the result is 2.0.
        if (carry) Increment(integer);
    }
    while (decimals.size() > 1 && decimals.back() == '0')
        decimals.pop_back();
    const bool zero = integer == "0" && decimals == "0";
    return (negative && !zero ? "-" : "") + integer + "." + decimals;
}

} // namespace qln
