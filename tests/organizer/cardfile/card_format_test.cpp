/*
 * Covers two layers of format editing. Plain functions read, rename, add, delete and reorder field
 * lines in a card's text. CardFormatEditor works on the format alone: it keeps the labels, the
 * index definition and the pending adds, renames and deletes, and touches no card. Accept checks
 * the index and returns the new format text. ApplyFieldChanges carries the pending lists over to a
 * card, and RestoreDeletedFields can put deleted fields back into the format.
 */
#include "organizer/cardfile/card_format.h"
#include "organizer/cardfile/card_text.h"
#include "platform/testing/message_box_recorder.h"

#include <gtest/gtest.h>

namespace {

using qln::CardFormatEditor;

// Two more labels end in Name besides Name itself, so a search for part of a label would hit the
// wrong line. Positions count from 0: Name 0, FirstName 1, Phone 2, Company Name 3.
const std::string kFormat = "Name:\r\nFirstName:\r\nPhone:\r\nCompany Name:\r\n";
const std::string kCard = "Index:Smith,John\r\nName: Smith\r\nFirstName: John\r\nPhone: "
                          "555-1234\r\nCompany Name: Acme\r\n";

TEST(CardText, FindsAFieldOnlyByItsWholeLabelAtALineStart) {
    EXPECT_EQ(qln::FieldValue(kCard, "name"), "Smith");
    EXPECT_EQ(qln::FieldValue(kCard, "FirstName"), "John");
    EXPECT_EQ(qln::FieldValue(kCard, "Company Name"), "Acme");
    EXPECT_FALSE(qln::FieldValue(kCard, "First").has_value());
    EXPECT_FALSE(qln::FieldValue("Name", "Name").has_value()) << "a label without its colon";
    // An empty value is still a found field and gives an empty text, unlike a missing field, which
    // gives no value.
    EXPECT_EQ(qln::FieldValue("X: 1\nName:", "Name"), "") << "an empty last value";
}

// Blanks, colons and the marks . , * & are dropped, and the label is cut at 39 characters: the 43
// typed in the last case lose "9xyz".
TEST(CardFormat, TypedLabelsAreCleaned) {
    struct Case {
        const char* typed;
        const char* cleaned;
    } cases[] = {
        {"Home Phone:", "HomePhone"},
        {"a.b,c*d&e", "abcde"},
        {" : ", ""},
        {"0123456789012345678901234567890123456789xyz", "012345678901234567890123456789012345678"}};
    for (auto c : cases)
        EXPECT_EQ(qln::CleanFieldLabel(c.typed), c.cleaned) << c.typed;
}

// Leading blanks and empty lines are dropped and the last label needs no line end, so the rebuilt
// text is a tidied form, not a copy.
TEST(CardFormat, FormatTextSplitsIntoLabelsAndBack) {
    auto labels = qln::FormatLabels("Name:\r\n  Phone:\r\n\r\nFax:");
    EXPECT_EQ(labels, (std::vector<std::string>{"Name", "Phone", "Fax"}));
    EXPECT_EQ(qln::BuildCardFormat(labels), "Name:\r\nPhone:\r\nFax:\r\n");
}

// Positions count field lines without the Index line: 1 puts Fax behind Name, and 4 behind the
// last of the four. A rename writes the new label with a colon and a blank and keeps the blank
// already there, hence the two blanks after Tel.
TEST(CardFormat, LineEditsTouchOnlyTheirOwnField) {
    struct Case {
        const char* what;
        std::function<bool(std::string&)> edit;
        const char* result;
    } cases[] = {
        {"rename Phone to Tel",
         [](std::string& c) { return qln::RenameFieldLine(c, "Phone", "Tel"); },
         "Index:Smith,John\r\nName: Smith\r\nFirstName: John\r\nTel:  555-1234\r\nCompany Name: "
         "Acme\r\n"},
        {"rename Name keeps FirstName and Company Name",
         [](std::string& c) { return qln::RenameFieldLine(c, "Name", "Last"); },
         "Index:Smith,John\r\nLast:  Smith\r\nFirstName: John\r\nPhone: 555-1234\r\nCompany Name: "
         "Acme\r\n"},
        {"delete Name", [](std::string& c) { return qln::DeleteFieldLine(c, "Name"); },
         "Index:Smith,John\r\nFirstName: John\r\nPhone: 555-1234\r\nCompany Name: Acme\r\n"},
        {"add Fax at position 1", [](std::string& c) { return qln::AddFieldLine(c, "Fax", 1); },
         "Index:Smith,John\r\nName: Smith\r\nFax:\r\nFirstName: John\r\nPhone: 555-1234\r\nCompany "
         "Name: Acme\r\n"},
        {"add at the end", [](std::string& c) { return qln::AddFieldLine(c, "Fax", 4); },
         "Index:Smith,John\r\nName: Smith\r\nFirstName: John\r\nPhone: 555-1234\r\nCompany Name: "
         "Acme\r\nFax:\r\n"},
    };
    for (const auto& c : cases) {
        std::string card = kCard;
        EXPECT_TRUE(c.edit(card)) << c.what;
        EXPECT_EQ(card, c.result) << c.what;
    }
}

TEST(CardFormat, LineEditsOnACardThatLacksTheField) {
    std::string card = "Index:X\r\nFirstName: John";
    EXPECT_FALSE(qln::RenameFieldLine(card, "Name", "Last"));
    EXPECT_FALSE(qln::DeleteFieldLine(card, "Name"));
    EXPECT_EQ(card, "Index:X\r\nFirstName: John");
    // Position 5 lies past the only field, so the line goes to the end, after the missing CR LF is
    // added.
    EXPECT_TRUE(qln::AddFieldLine(card, "Name", 5));
    EXPECT_EQ(card, "Index:X\r\nFirstName: John\r\nName:\r\n") << "never runs into the last value";
    EXPECT_FALSE(qln::AddFieldLine(card, "Name", 0)) << "already there";
}

TEST(CardFormat, AnEditThatWouldPassTheCardLimitIsLeftUndone) {
    std::string card =
        "Name: " + std::string(qln::kCardTextMax - 15, 'x') + "\r\n"; // 5112 characters
    ASSERT_EQ(card.size(), qln::kCardTextMax - 7);
    std::string fits = card;
    EXPECT_TRUE(qln::AddFieldLine(fits, "Fax", 1)) << "5112 + 6 = 5118";
    std::string full = card;
    EXPECT_FALSE(qln::AddFieldLine(full, "Telex", 1)) << "5112 + 8 = 5120";
    EXPECT_EQ(full, card);
    EXPECT_TRUE(qln::RenameFieldLine(card, "Name", "Nom"));
    // The rename to Nom kept the length at 5112. This one would put 13 characters, "LongerLabel:
    // ", in place of the 4 of "Nom:", and 5121 is over the limit of 5119.
    EXPECT_FALSE(qln::RenameFieldLine(card, "Nom", "LongerLabel"));
}

// The Index line stays first. Fax is in the order but not on the card and leaves an empty line in
// its place; Company Name is not in the order and goes to the end.
TEST(CardFormat, ReorderPutsLinesInFormatOrderAndKeepsTheRest) {
    std::vector<std::string> order = {"Phone", "Name", "Fax", "FirstName"};
    std::string card =
        "Index:Smith\r\nName: Smith\r\nCompany Name: Acme\r\nFirstName: John\r\nPhone: 555\r\n";
    EXPECT_EQ(qln::ReorderCardText(card, order),
              "Index:Smith\r\nPhone: 555\r\nName: Smith\r\n\r\nFirstName: John\r\nCompany Name: "
              "Acme\r\n");
}

TEST(CardFormatEditor, AddChangeDeleteKeepThePendingLists) {
    plat::testing::MessageBoxRecorder boxes;
    CardFormatEditor editor(kFormat, "Name,FirstName");
    std::string cleaned;
    ASSERT_TRUE(editor.Add("Home Phone:", std::nullopt, &cleaned));
    EXPECT_EQ(cleaned, "HomePhone");
    ASSERT_TRUE(editor.Add("Fax", 1));
    ASSERT_TRUE(editor.Change("Tel", 3)); // Phone, now at 3
    ASSERT_TRUE(editor.Delete(2));        // FirstName
    EXPECT_TRUE(boxes.Shown().empty());

    EXPECT_EQ(editor.Labels(),
              (std::vector<std::string>{"Name", "Fax", "Tel", "Company Name", "HomePhone"}));
    EXPECT_EQ(editor.Index(), "Name") << "the deleted field left the index";
    const auto& c = editor.Changes();
    // The adds stand in list order, so Fax comes first though it was added later. HomePhone went
    // in at 4, was pushed to 5 by Fax and came back to 4 when FirstName was deleted.
    ASSERT_EQ(c.added.size(), 2u);
    EXPECT_EQ(c.added[0].label, "Fax");
    EXPECT_EQ(c.added[0].position, 1);
    EXPECT_EQ(c.added[1].label, "HomePhone");
    EXPECT_EQ(c.added[1].position, 4);
    ASSERT_EQ(c.changed.size(), 1u);
    EXPECT_EQ(c.changed[0].oldLabel, "Phone");
    EXPECT_EQ(c.changed[0].newLabel, "Tel");
    ASSERT_EQ(c.deleted.size(), 1u);
    EXPECT_EQ(c.deleted[0].label, "FirstName");

    std::string card = kCard;
    // With true passed, the FirstName line is taken out of the card as well.
    qln::ApplyFieldChanges(card, c, true);
    EXPECT_EQ(card, "Index:Smith,John\r\nName: Smith\r\nFax:\r\nTel:  555-1234\r\nCompany Name: "
                    "Acme\r\nHomePhone:\r\n");
    EXPECT_EQ(editor.Accept(), "Name:\r\nFax:\r\nTel:\r\nCompany Name:\r\nHomePhone:\r\n");
}

TEST(CardFormatEditor, RenamingBackLeavesNothingPending) {
    CardFormatEditor editor(kFormat, "");
    ASSERT_TRUE(editor.Change("Tel", 2));
    ASSERT_TRUE(editor.Change("Phone", 2));
    EXPECT_TRUE(editor.Changes().Empty());
}

TEST(CardFormatEditor, RefusalsShowTheirMessages) {
    struct Case {
        const char* what;
        std::function<bool(CardFormatEditor&)> act;
        int message;
        int beeps;
    } cases[] = {
        {"empty", [](CardFormatEditor& e) { return e.Add("", std::nullopt); }, 432, 0},
        {"cleaned to nothing", [](CardFormatEditor& e) { return e.Add(" .:", std::nullopt); }, 1018,
         1},
        {"reserved", [](CardFormatEditor& e) { return e.Add("INDEX", std::nullopt); }, 1017, 1},
        {"duplicate", [](CardFormatEditor& e) { return e.Add("phone", std::nullopt); }, 921, 0},
        {"change without selection",
         [](CardFormatEditor& e) { return e.Change("X", std::nullopt); }, 922, 0},
        {"delete without selection", [](CardFormatEditor& e) { return e.Delete(std::nullopt); },
         922, 0},
        {"index twice", [](CardFormatEditor& e) { return e.AddToIndex("name"); }, 916, 0},
    };
    for (const auto& c : cases) {
        // Each case gets a new recorder and editor, so the counts start at zero and no refusal
        // leans on an earlier one. The index starts with Name for the sake of the last case.
        plat::testing::MessageBoxRecorder boxes;
        CardFormatEditor editor(kFormat, "Name");
        EXPECT_FALSE(c.act(editor)) << c.what;
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Shown()[0].stringId, c.message) << c.what;
        EXPECT_EQ(boxes.Beeps(), c.beeps) << c.what;
        EXPECT_EQ(editor.Labels().size(), 4u) << c.what;
    }
}

TEST(CardFormatEditor, ReAddingARenamedFieldAsksFirst) {
    plat::testing::MessageBoxRecorder boxes;
    CardFormatEditor editor(kFormat, "");
    ASSERT_TRUE(editor.Change("Tel", 2));
    // The answer is set before the call, since Add asks its question while it runs. No makes it
    // return false.
    boxes.Answer({plat::IdNo});
    EXPECT_FALSE(editor.Add("Phone", std::nullopt));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 918);
    EXPECT_EQ(boxes.Shown()[0].text, "Add \"Phone\" which has been changed to the \"Tel\"?");
}

TEST(CardFormatEditor, ReAddingADeletedFieldAsksFirst) {
    plat::testing::MessageBoxRecorder boxes;
    CardFormatEditor editor(kFormat, "");
    ASSERT_TRUE(editor.Delete(2)); // Phone
    boxes.Answer({plat::IdNo});
    EXPECT_FALSE(editor.Add("Phone", std::nullopt));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 919);
    EXPECT_EQ(boxes.Shown()[0].text, "Add \"Phone\" which has been deleted?");
    EXPECT_EQ(editor.Labels().size(), 3u);
}

// The fourth field is not refused but pushes out the oldest, Name.
TEST(CardFormatEditor, IndexClicksKeepAtMostThreeFields) {
    CardFormatEditor editor(kFormat, "");
    for (auto label : {"Name", "FirstName", "Phone", "Company Name"})
        ASSERT_TRUE(editor.AddToIndex(label));
    EXPECT_EQ(editor.Index(), "FirstName,Phone,Company Name");
}

// Accept rewrites the typed index: blanks around entries and empty entries go, and an empty index
// becomes the first three labels. An entry has to be a whole label, so Company does not stand for
// Company Name; otherwise message 917 is shown and no format comes back.
TEST(CardFormatEditor, AcceptNormalisesOrDefaultsTheIndexAndChecksIt) {
    struct Case {
        const char* typed;
        std::optional<std::string> index;
    } cases[] = {
        {",, Name,,FirstName  ,", "Name,FirstName"},
        {"", "Name,FirstName,Phone"},
        {"Name,First", std::nullopt}, // only the tail of a label
        {"Company", std::nullopt},
    };
    for (const auto& c : cases) {
        plat::testing::MessageBoxRecorder boxes;
        CardFormatEditor editor(kFormat, c.typed);
        auto format = editor.Accept();
        EXPECT_EQ(format.has_value(), c.index.has_value()) << c.typed;
        if (c.index) {
            EXPECT_EQ(editor.Index(), *c.index);
            EXPECT_EQ(*format, kFormat);
        } else {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].stringId, 917);
        }
    }
}

TEST(CardFormat, KeepingDeletedFieldsPutsThemBackInPlace) {
    CardFormatEditor editor(kFormat, "");
    ASSERT_TRUE(editor.Delete(1));           // FirstName
    ASSERT_TRUE(editor.Add("FirstName", 3)); // asked (first button: Yes) and added again
    // A copy, because RestoreDeletedFields edits the lists: FirstName has to leave added, or it
    // would still count as a new field for the cards.
    auto changes = editor.Changes();
    // Accept gives Name, Phone, Company Name, FirstName; the restore takes FirstName from the end
    // back to position 1.
    auto format = qln::RestoreDeletedFields(*editor.Accept(), changes);
    EXPECT_EQ(format, "Name:\r\nFirstName:\r\nPhone:\r\nCompany Name:\r\n")
        << "once, at its old place";
    EXPECT_TRUE(changes.added.empty());
    // The deleted list still holds FirstName after the restore. The question puts the name on its
    // own line behind three blanks.
    EXPECT_EQ(
        qln::DeleteFieldsQuestion("Delete following fields from your cardfile?", changes.deleted),
        "Delete following fields from your cardfile?\n\r   FirstName\n\r");
}

} // namespace
