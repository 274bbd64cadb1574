/*
 * Checks how an answer from the call dialog reaches one row of a call day, and what becomes of a
 * row that loses its title. A row lives in two places, a flag byte in callheader and a title with
 * its note in the text area, and the tests check that both stay in step. OK takes two calls in
 * order: ApplyCallEntryOk stores the answer and returns a result code, and ApplyCallEntryResult
 * then applies that code to the row. A cancel goes through the second call alone.
 */
#include "organizer/views/call_rows.h"

#include "organizer/schedule/entry_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qln::CallFlag;
constexpr std::uint8_t kUse = CallFlag::Use;

// One fixture day: row 3 "Smith" marked Call, row 4 an urgent RYC with a note.
qln::CallDay Fixture() {
    qln::CallDay day = qln::EmptyCallRecord();
    EXPECT_EQ(qln::ReplaceTitle(day.text, 3, "Smith"), 1);
    day.callheader[3] = CallFlag::CallPlease | kUse;
    EXPECT_EQ(qln::ReplaceTitle(day.text, 4, "Jones"), 1);
    EXPECT_TRUE(qln::SetNote(day.text, 4, "about the lease"));
    // SetNote fills the text area and HasNote is set by hand, so a changed fixture has to keep the
    // two matching.
    day.callheader[4] = CallFlag::CallRYC | CallFlag::CallUrgent | CallFlag::HasNote | kUse;
    return day;
}

// The dialog's OK and then the window's step, as the window runs them.
int Ok(qln::CallDay& day, int row, const qln::CallEntryAnswer& answer) {
    // The result code carries no status, so the status has to be stored by this first call.
    const qln::CallEntryOk ok = qln::ApplyCallEntryOk(day, row, answer);
    qln::ApplyCallEntryResult(day, row, ok.result);
    return ok.result;
}

TEST(CallEntry, OpeningShowsTheRowsStatusUrgencyAndNote) {
    const qln::CallDay day = Fixture();
    auto smith = qln::CallEntryOpening(day, 3);
    EXPECT_EQ(smith.status, CallFlag::CallPlease);
    EXPECT_FALSE(smith.urgent);
    EXPECT_EQ(smith.note, "");
    auto jones = qln::CallEntryOpening(day, 4);
    EXPECT_EQ(jones.status, CallFlag::CallRYC);
    EXPECT_TRUE(jones.urgent);
    EXPECT_EQ(jones.note, "about the lease");
}

TEST(CallEntry, OkSetsStatusUrgencyAndNoteMarkOfTheRow) {
    struct Case {
        const char* name;
        int row;
        qln::CallEntryAnswer answer;
        std::uint8_t flags;
        int result;
        std::string entry;
    };
    // In the result 0x01 stands for urgent and 0x100 for a note, so both together give 0x101. In
    // the flags 0x2B is WCB 0x02, urgent 0x08, note 0x20 and use 0x01. An empty note still leaves
    // the TAB after the title.
    const Case cases[] = {
        {"RYC over Call", 3, {CallFlag::CallRYC, false, ""}, 0x05, 0, "Smith\t"},
        {"WCB, urgent, a note",
         3,
         {CallFlag::CallWCB, true, "at six"},
         0x2B,
         0x101,
         "Smith\tat six"},
        {"no status button checked", 3, {0, false, ""}, kUse, 0, "Smith\t"},
        {"the note emptied", 4, {CallFlag::CallRYC, true, ""}, 0x0D, 0x01, "Jones\t"},
        {"Call over RYC, note kept",
         4,
         {CallFlag::CallPlease, false, "about the lease"},
         0xA1,
         0x100,
         "Jones\tabout the lease"},
    };
    for (const Case& c : cases) {
        qln::CallDay day = Fixture();
        EXPECT_EQ(Ok(day, c.row, c.answer), c.result) << c.name;
        EXPECT_EQ(day.callheader[static_cast<std::size_t>(c.row)], c.flags) << c.name;
        EXPECT_EQ(qln::EntryText(day.text, static_cast<std::size_t>(c.row)), c.entry) << c.name;
    }
}

TEST(CallEntry, CancelOrAFailedDialogLeavesTheRowByteIdentical) {
    // Row 4 is urgent and has a note, so a code wrongly taken for an answer would show as lost
    // marks.
    for (int result : {qln::kCallEntryCancelled, -1, 0x200}) {
        qln::CallDay day = Fixture();
        const qln::CallDay before = day;
        EXPECT_FALSE(qln::ApplyCallEntryResult(day, 4, result)) << result;
        EXPECT_EQ(day.callheader, before.callheader) << result;
        EXPECT_EQ(day.text, before.text) << result;
    }
}

TEST(CallEntry, ANoteThatDoesNotFitKeepsTheOldNoteAndItsMark) {
    qln::CallDay day = Fixture();
    // The longest title row 10 can take leaves no room for a longer note.
    for (std::size_t length = qln::kCallTextSize; length > 0; --length)
        if (qln::ReplaceTitle(day.text, 10, std::string(length, 'x')) == 1) break;
    const std::string before = qln::EntryText(day.text, 4);
    const auto ok = qln::ApplyCallEntryOk(day, 4, {CallFlag::CallRYC, true, std::string(120, 'n')});
    // Stops if the note did fit, since the checks below mean something only after a refusal.
    ASSERT_FALSE(ok.noteFitted);
    qln::ApplyCallEntryResult(day, 4, ok.result);
    EXPECT_EQ(qln::EntryText(day.text, 4), before);
    EXPECT_TRUE(day.callheader[4] & CallFlag::HasNote);
}

TEST(CallRowRules, ARowLeftWithoutATitleLosesFlagsDoneMarkAndNote) {
    qln::CallDay day = Fixture();
    day.callheader[7] = CallFlag::CallDone; // a done mark toggled on an empty row
    EXPECT_TRUE(qln::EmptyLeftCallRow(day, 7));
    EXPECT_EQ(day.callheader[7], 0);
    // A titled row stays as it is.
    EXPECT_FALSE(qln::EmptyLeftCallRow(day, 4));
    EXPECT_EQ(day.callheader[4], Fixture().callheader[4]);
    // Erasing the title of an urgent call with a note (the commit), then leaving.
    qln::ClearTitle(day.text, 4);
    // The missing title decides: the urgent and note marks do not keep the row.
    EXPECT_TRUE(qln::EmptyLeftCallRow(day, 4));
    EXPECT_EQ(day.callheader[4], 0);
    EXPECT_EQ(qln::EntryText(day.text, 4), "");
    // Row 7 was emptied above, so a second pass finds nothing to clear and returns false.
    EXPECT_FALSE(qln::EmptyLeftCallRow(day, 7));
}

TEST(CallRowRules, StatusWords) {
    EXPECT_EQ(qln::CallStatusStringId(0x81), 936);
    EXPECT_EQ(qln::CallStatusStringId(0x03), 1096);
    EXPECT_EQ(qln::CallStatusStringId(0x0D), 1097);
    // 0x69 has the use bit but none of the three status bits tested above, which gives 0.
    EXPECT_EQ(qln::CallStatusStringId(0x69), 0);
}

} // namespace
