/*
 * Checks how typed search conditions are parsed, matched against card texts and collected from the
 * four edits of the conditions dialog, and how index ranges are built. Card texts are plain
 * "Label: value" lines, so no store or file is needed. Parsing is checked against kFormat, the
 * list of labels a condition may name. A MessageBoxRecorder captures the message boxes, because
 * whether a refusal is silent or shows a particular message is part of what is tested.
 */
#include "organizer/cardfile/conditions.h"
#include "platform/testing/message_box_recorder.h"

#include <gtest/gtest.h>

namespace {

// Both Name and Company Name are listed, so that tests can tell a whole label from the tail or the
// beginning of a longer one.
const std::string kFormat = "Name:\r\nCompany Name:\r\nAmount:\r\nZip:\r\nCity:\r\n";
// Three cards: an amount with thousands and cents, an empty amount, no amount line.
const std::string kSmith = "Index:Smith\r\nName: Smith, John\r\nCompany Name: Acme\r\nAmount: "
                           "1,250.00\r\nZip: 12345\r\nCity: Boston\r\nplays golf\r\n";
// Smithers stands only in the Company Name line, so a condition on NAME that looks for "smi" must
// not match this card.
const std::string kJones =
    "Index:Jones\r\nName: Jones\r\nCompany Name: Smithers\r\nAmount:\r\nZip: 19999\r\nCity: b\r\n";
// This card has no Amount and no City line, which is a different case from a line with an empty
// value.
const std::string kBrown = "Index:Brown\r\nName: Brown\r\nZip: 30000\r\n";

// Puts one parsed condition into the first slot and marks the second row as always true, so that
// the one condition alone decides the match. EXPECT is used because the ASSERT macros cannot
// return from a function with a result.
qln::QuerySet Query(std::string_view text) {
    auto parsed = qln::ParseCondition(text, kFormat);
    EXPECT_EQ(parsed.outcome, qln::ConditionParse::Accepted) << text;
    qln::QuerySet q;
    q.conditions[0] = parsed.condition;
    q.rowAlwaysTrue[1] = true;
    return q;
}

// The range operator "<>" includes its ends and takes them in either order: with 10000,19999
// Smith's 12345 and Jones's 19999 match, Brown's 30000 does not. "><" is the reverse and keeps
// only 30000. "<=" with Jon accepts Jones as well as Brown. The category #CATE finds golf in a
// line that has no label.
TEST(Conditions, MatchCardsAsTheOperatorsSay) {
    struct Case {
        const char* condition;
        bool smith, jones, brown;
    } cases[] = {
        {"NAME=smi", true, false, false}, // text "=" is contains, ignoring case
        {"name = SMITH", true, false, false},
        {"AMOUNT>1000", true, false, false}, // 1,250.00 is 1250
        {"AMOUNT>$1,000", true, false, false},
        {"AMOUNT<100", false, true, false}, // an empty value is 0
        {"AMOUNT=", false, true, false},    // only an empty line
        {"AMOUNT!=5", true, true, false},   // no line: never
        {"ZIP<>10000,19999", true, true, false},
        {"ZIP<>19999,10000", true, true, false},
        {"ZIP><10000,19999", false, false, true},
        {"CITY<>b,b", false, false, false},
        {"#CATE=golf", true, false, false},
        {"NAME>Jones", true, true, false}, // JONES (in capitals) orders after Jones
        {"NAME<=Jon", false, true, true},
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps the boxes of one condition from being counted for the
        // next.
        plat::testing::MessageBoxRecorder boxes;
        auto q = Query(c.condition);
        EXPECT_EQ(qln::CardMatches(q, kSmith), c.smith) << c.condition;
        EXPECT_EQ(qln::CardMatches(q, kJones), c.jones) << c.condition;
        EXPECT_EQ(qln::CardMatches(q, kBrown), c.brown) << c.condition;
        EXPECT_TRUE(boxes.Shown().empty()) << c.condition;
    }
}

TEST(Conditions, AFieldIsFoundByItsWholeLabel) {
    auto q = Query("NAME=smithers");
    EXPECT_FALSE(qln::CardMatches(q, kJones)) << "Company Name: Smithers is not the Name field";
}

// A message of -1 expects a silent outcome. A message of 0 goes with boxText, as that box is
// recognised by its words and not by a string id. Comparison and range conditions without complete
// values are refused silently, while an unknown field name is reported.
TEST(Conditions, ParsingRefusesWithTheRightMessage) {
    struct Case {
        const char* text;
        qln::ConditionParse outcome;
        int message;
        const char* boxText;
    } cases[] = {
        {"**", qln::ConditionParse::Wild, -1, nullptr},
        {"NAME=**", qln::ConditionParse::Wild, -1, nullptr},
        {"a**", qln::ConditionParse::Wild, -1, nullptr},
        {"NAME smith", qln::ConditionParse::Refused, 0, "Invalid Operator!"},
        {"FAX=1", qln::ConditionParse::Refused, 480, nullptr},
        {"COMPANY=x", qln::ConditionParse::Refused, 480, nullptr}, // only the tail of a label
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN=1", qln::ConditionParse::Refused, 480, nullptr},
        {"#CATE>golf", qln::ConditionParse::Refused, -1, nullptr},
        {"#CATE=", qln::ConditionParse::Refused, -1, nullptr},
        {"AMOUNT>", qln::ConditionParse::Refused, -1, nullptr},
        {"ZIP<>10000", qln::ConditionParse::Refused, -1, nullptr},
        {"ZIP<>10000,", qln::ConditionParse::Refused, -1, nullptr},
    };
    for (const auto& c : cases) {
        plat::testing::MessageBoxRecorder boxes;
        EXPECT_EQ(qln::ParseCondition(c.text, kFormat).outcome, c.outcome) << c.text;
        if (c.message < 0) {
            EXPECT_TRUE(boxes.Shown().empty()) << c.text;
            continue;
        }
        // Must be fatal: the next lines index the first box, which does not exist if none was
        // shown.
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.text;
        EXPECT_EQ(boxes.Shown()[0].stringId, c.message) << c.text;
        if (c.boxText) {
            EXPECT_EQ(boxes.Shown()[0].text, c.boxText);
        }
    }
    EXPECT_EQ(qln::ParseCondition("FAX=1", std::nullopt).outcome, qln::ConditionParse::Accepted)
        << "a cardfile without a format accepts every name";
    // Blanks around the name and inside the number are dropped, and the name matches its label in
    // either case.
    EXPECT_EQ(qln::ParseCondition("  amount = 1 000 ", kFormat).condition.value, "1000");
}

// Edits 0 and 1 form the first row, 2 and 3 the second. A condition that cannot be parsed keeps
// the dialog open, whereas a wrong combination of edits ends it as cancelled; both show one
// message. In the Ok case "**" in the third edit makes the second row always true.
TEST(Conditions, DialogOkFillsTheSlotsOrSaysWhy) {
    struct Case {
        std::array<std::string, 4> edits;
        qln::ConditionsDialogEnd end;
        int message;
    } cases[] = {
        {{"NAME=a", "**", "**", ""}, qln::ConditionsDialogEnd::Cancelled, 450},
        {{"", "", "**", ""}, qln::ConditionsDialogEnd::Cancelled, 464},
        {{"NAME=a", "", "", ""}, qln::ConditionsDialogEnd::Cancelled, 465},
        {{"NAME=a", "", "FAX=1", ""}, qln::ConditionsDialogEnd::StayOpen, 480},
        {{"NAME=a", "ZIP=1", "**", ""}, qln::ConditionsDialogEnd::Ok, -1},
    };
    for (const auto& c : cases) {
        plat::testing::MessageBoxRecorder boxes;
        qln::QuerySet q;
        EXPECT_EQ(qln::AcceptConditions(c.edits, kFormat, q), c.end) << c.edits[0];
        if (c.message < 0) {
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_TRUE(q.conditions[0] && q.conditions[1]);
            EXPECT_TRUE(q.rowAlwaysTrue[1]);
        } else {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].stringId, c.message);
        }
    }
}

TEST(Conditions, IndexRangeExtendsItsEnds) {
    plat::testing::MessageBoxRecorder boxes;
    // The ends are given in reverse and still form a range. The upper end D is extended to take in
    // DZ, and the lower end is extended too: BAKER is kept but BA is not.
    auto range = qln::MakeIndexRange("D", "B");
    ASSERT_TRUE(range);
    struct Case {
        const char* index;
        bool kept;
    } cases[] = {{"BAKER", true}, {"DZ", true}, {"BA", false}, {"EVANS", false}, {"CARTER", true}};
    for (auto c : cases)
        EXPECT_EQ(qln::IndexInRange(*range, c.index), c.kept) << c.index;
    EXPECT_FALSE(qln::MakeIndexRange("", "B"));
    EXPECT_FALSE(qln::MakeIndexRange("ABCDEFGHIJ", "B"));
    // Checked before the next call, because an empty or ten-character end is refused silently,
    // while two equal ends show a message.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(qln::MakeIndexRange("B", "B"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 401);
    // "**" as the second end leaves the range open upwards, so everything from S on is kept.
    auto open = qln::MakeIndexRange("S", "**");
    ASSERT_TRUE(open);
    EXPECT_TRUE(qln::IndexInRange(*open, "ZIMMER"));
}

} // namespace
