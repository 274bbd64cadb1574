/*
 * Checks the message box helpers against a recorder that stands in for the user and keeps the
 * number, text, caption and style of what was shown. A message is a numbered string in which the
 * first "%%" is replaced by the caller's text. The last test asks the string table itself for
 * problems.
 */
#include "organizer/shell/messages.h"
#include "platform/kernel/string_table.h"
#include "platform/testing/message_box_recorder.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowMessage, ReplacesTheFirstMarkerAndRecordsTheStringNumber) {
    struct Case {
        std::string_view text;
        const char* shown;
    } cases[] = {{"Smith,John", "Delete \"Smith,John\"?"}, {"", "Delete \"\"?"}};
    for (const auto& c : cases) {
        plat::testing::MessageBoxRecorder boxes;
        // The answer has to be queued before the call, since ShowMessage returns it.
        boxes.Answer({plat::IdNo});
        EXPECT_EQ(qln::ShowMessage(0, c.text, plat::MbYesNo | plat::MbIconQuestion), plat::IdNo);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 0);
        EXPECT_EQ(boxes.Shown()[0].text, c.shown);
        EXPECT_EQ(boxes.Shown()[0].caption, "Quillon");
        EXPECT_EQ(boxes.Shown()[0].style, plat::MbYesNo | plat::MbIconQuestion);
    }
}

TEST(ShowMessage, SubstitutionLeavesTextsWithoutAMarkerAndLaterMarkersAlone) {
    EXPECT_EQ(qln::SubstituteFirst("Not enough memory.", "x"), "Not enough memory.");
    EXPECT_EQ(qln::SubstituteFirst("%% and %%", "a"), "a and %%");
    // One percent sign is no marker; it takes two in a row.
    EXPECT_EQ(qln::SubstituteFirst("%", "a"), "%");
}

TEST(ShowMessage, WarningFormHasNoTextAndAWarningIcon) {
    plat::testing::MessageBoxRecorder boxes;
    qln::ShowWarning(49);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Not enough memory.");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbOk | plat::MbIconWarning);
}

TEST(StringTable, OrganizerTableIsSound) {
    EXPECT_TRUE(plat::StringTableProblems().empty());
}

}  // namespace
