/*
 * Turns typed conditions into a QuerySet and tests card texts against it, and also builds and
 * tests the range of the index extract. AcceptConditions passes the typed texts to ParseCondition,
 * which brings name, operator and value into one normal form; CardMatches later puts the card in
 * capitals and asks ConditionHolds about the stored conditions. ConditionHolds relies on that
 * form: a name in capitals ending in its colon, a value without spaces, a listed operator and two
 * bounds for a range. A QuerySet filled in another way must keep to it.
 */
#include "organizer/cardfile/conditions.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/cardfile/card_text.h"
#include "platform/kernel/collate.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qln {
namespace {

constexpr unsigned kWarning = plat::MbOk | plat::MbIconWarning;
constexpr std::size_t kNameMax = 39;      // characters of a name before its colon
constexpr std::size_t kNameScan = 60;     // characters read for a name
constexpr std::size_t kValueMax = 40;     // characters of a value
constexpr std::size_t kCardValueMax = 99; // characters of a card value
constexpr std::size_t kConditionTextMax = 79;

constexpr std::string_view kOperators[] = {">", ">=", "<", "<=", "=", "!=", "<>", "><"};

// An empty text passes as well, and NumberOf then gives 0 for it. A minus sign does not pass, so
// "-5" is compared as text.
bool IsNumeric(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '$' || c == ',' || c == '.';
    });
}

// The leading digits after "$" and "," are dropped; "." and what follows are ignored.
std::int32_t NumberOf(std::string_view text) {
    // Summed in 64 bits and capped at each digit, so a long run of digits stops at the 32-bit
    // maximum instead of overflowing. "$1,250.75" gives 1250.
    std::int64_t n = 0;
    for (char c : text) {
        if (c == ' ' || c == '$' || c == ',') continue;
        if (c < '0' || c > '9') break;
        n = std::min<std::int64_t>(n * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<std::int32_t>(n);
}

bool Contains(std::string_view x, std::string_view v) {
    return FindTextNoCase(x, v).has_value();
}

// Splits a range value into its two bounds at the first run of separators.
std::pair<std::string, std::string> RangeBounds(std::string_view v) {
    // "10;20" gives 10 and 20, and "10;;20" gives the same. A value without a second bound gives
    // an empty one, which ParseCondition refuses beforehand.
    auto sep = v.find_first_of(",; ");
    std::string low(v.substr(0, sep));
    if (sep == std::string_view::npos) return {low, {}};
    auto from = v.find_first_not_of(",; ", sep);
    if (from == std::string_view::npos) return {low, {}};
    auto end = v.find(' ', from);
    return {low, std::string(
                     v.substr(from, end == std::string_view::npos ? v.size() - from : end - from))};
}

// Both bounds belong to the range: with 10;20 the value 20 is inside and 21 outside. The
// comparison is numeric only if both bounds and the card's value are numeric; otherwise all three
// are compared as text.
bool InRange(std::string_view x, std::string_view v, bool outside) {
    auto [low, high] = RangeBounds(v);
    if (IsNumeric(low) && IsNumeric(high) && IsNumeric(x)) {
        auto lo = NumberOf(low), hi = NumberOf(high), n = NumberOf(x);
        // The bounds may be typed in either order, so 20;10 means the same as 10;20.
        if (lo > hi) std::swap(lo, hi);
        return outside ? (n < lo || n > hi) : (lo <= n && n <= hi);
    }
    // Text bounds that compare equal match no card, inside or outside, while equal numbers such as
    // 5;5 still match 5 inside.
    if (plat::CompareText(low, high) == 0) return false;
    if (plat::CompareText(low, high) > 0) std::swap(low, high);
    bool before = plat::CompareText(x, low) < 0;
    bool after = plat::CompareText(x, high) > 0;
    return outside ? (before || after) : (!before && !after);
}

} // namespace

ParsedCondition ParseCondition(std::string_view text, std::optional<std::string_view> format) {
    ParsedCondition result;
    auto start = text.find_first_not_of(' ');
    text = start == std::string_view::npos ? std::string_view{} : text.substr(start);

    // Only the first star within the scanned characters is looked at: "**" anywhere there makes
    // the whole text wild, but "A*B**" does not, because its first star stands alone.
    auto star = text.substr(0, kNameScan).find('*');
    if (star != std::string_view::npos && star + 1 < text.size() && text[star + 1] == '*') {
        result.outcome = ConditionParse::Wild;
        result.condition.name = "**";
        return result;
    }

    // The name ends at the first operator character or blank, so "age >= 30" yields AGE:, >= and
    // 30. The operator is looked for from nameEnd, not from the cut name, so an overlong name does
    // not shift it.
    auto nameEnd = std::min(text.find_first_of("<>=! "), text.size());
    std::string_view name = text.substr(0, std::min(nameEnd, kNameScan));
    std::size_t at = nameEnd;
    while (at < text.size() && text[at] == ' ')
        ++at;
    std::size_t opStart = at;
    while (at < text.size() && at - opStart < 2 &&
           std::string_view("<>!=").find(text[at]) != std::string_view::npos)
        ++at;
    std::string op(text.substr(opStart, at - opStart));
    while (at < text.size() && text[at] == ' ')
        ++at;
    // Blanks go before the cut, so the limit counts only the characters that are kept.
    std::string value = WithoutSpaces(text.substr(at)).substr(0, kValueMax);

    std::string upperName = UpperText(name) + ":";
    const bool isCategory = upperName == kCategoryName;
    // A missing value is accepted only for "=" on a field: "CITY =" becomes a test for an empty
    // field. Everything else without a value is refused, with no message.
    if (value.empty()) {
        if (op != "=" || isCategory) return result;
        value = kNullValue;
    }
    if (!isCategory) {
        // A name too long for its field, or not a label of the format.
        bool known =
            name.size() <= kNameMax &&
            (!format || FindFieldLine(UpperText(format->substr(0, 5120)), UpperText(name)));
        if (!known) {
            ShowMessage(kIdsFieldNotInFormat, {}, kWarning);
            return result;
        }
    } else if (op != "=") {
        return result;
    }
    // The scan above takes up to two operator characters in any combination, so pairs such as "=>"
    // and a missing operator are caught here.
    if (std::find(std::begin(kOperators), std::end(kOperators), op) == std::end(kOperators)) {
        // A box of its own, without the program's caption.
        plat::MessageBox(nullptr, plat::LoadString(kIdsInvalidOperator), "", kWarning);
        return result;
    }
    // A range needs something after its separator: "10;20" passes, "10" and "10;" are refused
    // without a message.
    if (op == "<>" || op == "><") {
        auto sep = value.find_first_of(",; ");
        if (sep == std::string::npos || value.find_first_not_of(",; ", sep) == std::string::npos)
            return result;
    }
    result.outcome = ConditionParse::Accepted;
    result.condition = QueryCondition{upperName, op, value};
    return result;
}

ConditionsDialogEnd AcceptConditions(const std::array<std::string, 4>& edits,
                                     std::optional<std::string_view> format, QuerySet& query) {
    // The caller's query is cleared before anything is checked and filled row by row, so it is
    // complete only when the answer is Ok.
    query = QuerySet{};
    for (int row = 0; row < 2; ++row) {
        std::string_view first = std::string_view(edits[row * 2]).substr(0, kConditionTextMax);
        std::string_view second = std::string_view(edits[row * 2 + 1]).substr(0, kConditionTextMax);
        if (first.empty()) {
            ShowMessage(row == 0 ? kIdsCondition11Empty : kIdsCondition21Empty, {}, kWarning);
            return ConditionsDialogEnd::Cancelled;
        }
        for (int k = 0; k < 2; ++k) {
            std::string_view text = k == 0 ? first : second;
            // The second condition of a row is optional; an empty one leaves its slot unset.
            if (k == 1 && (text.empty() || query.rowAlwaysTrue[row])) break;
            ParsedCondition parsed = ParseCondition(text, format);
            if (parsed.outcome == ConditionParse::Refused) return ConditionsDialogEnd::StayOpen;
            if (parsed.outcome == ConditionParse::Wild) {
                query.rowAlwaysTrue[row] = true;
                // Two wild rows would match every card, so the dialog ends as cancelled instead.
                if (row == 1 && query.rowAlwaysTrue[0]) {
                    ShowMessage(kIdsTwoWild, {}, kWarning);
                    return ConditionsDialogEnd::Cancelled;
                }
                if (k == 0) break; // the row's second condition is not read
            } else {
                // Slots run 1-1, 1-2, 2-1, 2-2: row 1 with k 0 goes to slot 2.
                query.conditions[row * 2 + k] = parsed.condition;
            }
        }
    }
    return ConditionsDialogEnd::Ok;
}

bool ConditionHolds(const QueryCondition& c, std::string_view upperCard) {
    // A category condition looks for its value anywhere in the card, not in one field. Its
    // operator need not be tested, since ParseCondition accepts only "=" here.
    if (c.name == kCategoryName) return Contains(upperCard, c.value);
    std::string_view label = std::string_view(c.name).substr(0, c.name.size() - 1);
    auto line = FindFieldLine(upperCard, label);
    // A card without the field fails every operator, "!=" included.
    if (!line) return false;
    // The stored name includes the colon, so adding its length steps over label and colon to the
    // value. The value then loses its blanks just as the typed one did, which lets "NEW YORK"
    // match in both.
    std::size_t from = *line + c.name.size();
    std::string x = WithoutSpaces(upperCard.substr(from, LineEnd(upperCard, from) - from))
                        .substr(0, kCardValueMax);
    const std::string& v = c.value;

    if (c.op == "=" && v == kNullValue) return x.empty();
    if (c.op == "<>" || c.op == "><") return InRange(x, v, c.op == "><");
    // Numbers are compared by size, so 9 comes before 10; as text the order would be the other way
    // round.
    if (IsNumeric(v) && IsNumeric(x)) {
        auto nx = NumberOf(x), nv = NumberOf(v);
        if (c.op == ">") return nx > nv;
        if (c.op == ">=") return nx >= nv;
        if (c.op == "<") return nx < nv;
        if (c.op == "<=") return nx <= nv;
        if (c.op == "=") return nx == nv;
        if (c.op == "!=") return nx != nv;
        return false;
    }
    // For text, "=" means contains: SMITHSON satisfies = SMITH. Accordingly ">=" and "<=" accept a
    // value that contains the text as well as one that sorts beyond it.
    int order = plat::CompareText(x, v);
    if (c.op == ">") return order > 0;
    if (c.op == ">=") return Contains(x, v) || order > 0;
    if (c.op == "<") return order < 0;
    if (c.op == "<=") return Contains(x, v) || order < 0;
    if (c.op == "=") return Contains(x, v);
    if (c.op == "!=") return !Contains(x, v);
    return false;
}

bool CardMatches(const QuerySet& query, std::string_view card) {
    std::string upper = UpperText(card);
    auto rowHolds = [&](int row) {
        if (query.rowAlwaysTrue[row]) return true;
        const auto& first = query.conditions[row * 2];
        const auto& second = query.conditions[row * 2 + 1];
        // An unset slot counts as false, so a row with neither a condition nor the wild mark
        // matches no card, and both rows must hold.
        return (first && ConditionHolds(*first, upper)) ||
               (second && ConditionHolds(*second, upper));
    };
    return rowHolds(0) && rowHolds(1);
}

std::optional<IndexRange> MakeIndexRange(std::string_view from, std::string_view to) {
    if (from.empty() || from.size() > 9) return std::nullopt;
    // A To that is empty, too long or "**" leaves the range open upwards, with "zzzzzz" as its
    // end.
    std::string high =
        to.empty() || to.size() > 9 || to == "**" ? std::string("zzzzzz") : std::string(to);
    std::string low(from);
    if (low == high) {
        ShowMessage(kIdsSameStrings, {}, kWarning);
        return std::nullopt;
    }
    if (plat::CompareText(low, high) > 0) std::swap(low, high);
    // The endings widen the range to texts that begin with an end: B and D become BAAA and Dzzz.
    // The ends must be in order by now, or each would get the wrong ending.
    return IndexRange{low.substr(0, 16) + "AAA", high.substr(0, 16) + "zzz"};
}

bool IndexInRange(const IndexRange& range, std::string_view indexText) {
    return plat::CompareText(indexText, range.low) >= 0 &&
           plat::CompareText(indexText, range.high) <= 0;
}

} // namespace qln
