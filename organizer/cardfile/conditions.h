#pragma once
// The condition language of conditional search and extract: up to four
// conditions on field values, two rows of two alternatives, the rows joined by
// AND and the alternatives of a row by OR.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qln {

// One parsed condition: NAME: (in capitals, with its colon) or #CATE:, an
// operator among > >= < <= = != <> ><, and a value with its spaces removed.
struct QueryCondition {
    std::string name;
    std::string op;
    std::string value; // "QLNULL" stands for an empty field
};

inline constexpr std::string_view kNullValue = "QLNULL";
inline constexpr std::string_view kCategoryName = "#CATE:";

enum class ConditionParse { Accepted, Wild, Refused };

struct ParsedCondition {
    ConditionParse outcome = ConditionParse::Refused;
    QueryCondition condition;
};

// Parses a typed condition. `format` is the cardfile's format text, or nothing
// for a cardfile without one (every name is then accepted). A refusal has
// shown its message where it has one.
ParsedCondition ParseCondition(std::string_view text, std::optional<std::string_view> format);

// The accepted conditions: conditions 1-1, 1-2, 2-1, 2-2, and the rows made always
// true by the wild condition "**".
struct QuerySet {
    std::array<std::optional<QueryCondition>, 4> conditions;
    std::array<bool, 2> rowAlwaysTrue{};
};

enum class ConditionsDialogEnd { Ok, StayOpen, Cancelled };

// The condition dialog's OK on the texts of edits 1-1, 1-2, 2-1 and 2-2.
ConditionsDialogEnd AcceptConditions(const std::array<std::string, 4>& edits,
                                     std::optional<std::string_view> format, QuerySet& query);

// One condition on a card text already converted to capitals.
bool ConditionHolds(const QueryCondition& condition, std::string_view upperCard);

// The whole set on a card text.
bool CardMatches(const QuerySet& query, std::string_view card);

// The alphabetical range of the index extract, its ends extended so that
// "B" to "D" keeps BAKER and DZ.
struct IndexRange {
    std::string low;
    std::string high;
};

// From and To as typed; nothing when OK must do nothing or the dialog stays
// (equal ends: message 401).
std::optional<IndexRange> MakeIndexRange(std::string_view from, std::string_view to);
bool IndexInRange(const IndexRange& range, std::string_view indexText);

} // namespace qln
