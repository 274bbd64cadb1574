/*
 * Checks how message texts are filled in and shown. A message is picked by its string number, its
 * %% markers are replaced, and the result goes to a message box. A MessageBoxRecorder stands in
 * for the real boxes, so it has to exist before the call under test; it keeps the text, caption,
 * style, owner and string number for the checks.
 */
#include "organizer/base/messages.h"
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
        // The answer is set before the box is shown, and ShowMessage has to hand it back as its
        // own result.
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
    // Only the first marker is replaced here, and a single % is not a marker.
    EXPECT_EQ(qln::SubstituteFirst("%% and %%", "a"), "a and %%");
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

} // namespace

namespace {

TEST(ShowMessageList, ReplacesMarkersFromLeftToRightByTabItems) {
    // Each marker takes the next tab-separated item. An empty item ends the replacing, so the
    // markers from there on stay visible, unlike in ShowMessage, where an empty text replaces its
    // marker. The scan goes on after the inserted item, so an item that is itself "%%" is not
    // filled in again.
    struct Case {
        std::string_view text, list, shown;
    } cases[] = {
        {"%% of %% on %%", "Card\t5\tMonday", "Card of 5 on Monday"},
        {"%% of %% on %%", "Card\t5", "Card of 5 on %%"},         // list used up
        {"%% of %% on %%", "Card\t\tMonday", "Card of %% on %%"}, // stops at an empty item
        {"%% and %%", "x\ty", "x and y"},                         // one-character items
        {"No markers", "a\tb", "No markers"},
        {"%%%%", "ab\tcd", "abcd"},
        {"%%", "%%\tb", "%%"}, // an item is not scanned again
        {"[%%]", "", "[%%]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qln::SubstituteList(c.text, c.list), c.shown) << c.list;
    // An item is cut to 120 characters, so 10 of the 130 are dropped.
    std::string longItem(130, 'n');
    EXPECT_EQ(qln::SubstituteList("<%%>", longItem), "<" + std::string(120, 'n') + ">");
}

TEST(ShowMessageList, ShowsTheStringUnderTheProductCaption) {
    plat::testing::MessageBoxRecorder boxes;
    // String 0 has one marker, so the second item is left over and does not appear.
    qln::ShowMessageList(0, "Smith\tJones", plat::MbOk);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Delete \"Smith\"?");
    EXPECT_EQ(boxes.Shown()[0].caption, "Quillon");
    EXPECT_EQ(boxes.Shown()[0].stringId, 0);
}

TEST(ReportMessages, ShowTheTextUnchangedWithTheOwnerGiven) {
    plat::testing::MessageBoxRecorder boxes;
    int dummy = 0;
    // Only an address to compare with the recorded owner; no window stands behind it.
    auto owner = reinterpret_cast<plat::HWnd>(&dummy);
    qln::ShowReportMessage(owner, 193, plat::MbOk | plat::MbIconStop);
    qln::ShowReportWarning(64);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].owner, owner);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot open the file or file not found");
    EXPECT_EQ(boxes.Shown()[0].caption, "Quillon");
    // The warning form takes no owner, so its box has none.
    EXPECT_EQ(boxes.Shown()[1].owner, nullptr);
    EXPECT_EQ(boxes.Shown()[1].text, "There is no text on the clipboard.");
    EXPECT_EQ(boxes.Shown()[1].style, plat::MbOk | plat::MbIconWarning);
}

TEST(ShowMessage, ATextWithoutAMarkerIsShownUnchanged) {
    plat::testing::MessageBoxRecorder boxes;
    qln::ShowMessage(1284, "ignored", plat::MbOk | plat::MbIconStop | plat::MbSystemModal);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "You have QUILLON running already. Cannot open second QUILLON.");
}

} // namespace
