// What the card windows tell the store: CardEdit's modification counts, and
// needs committing, only while the cardfile view shows it.
#include "tests/organizer/cardfile/ui/card_ui_support.h"

#include <gtest/gtest.h>

namespace {

using namespace qln;
using cardui::CardWindowsTest;

TEST_F(CardWindowsTest, CardEditCountsForSavingOnlyInTheCardfileView) {
    const int adams = AddCard("ADAMS", "Index: ADAMS\r\nName: Adams", "");
    Front(adams);
    store.cardfileDirty = false;
    plat::SendMessage(cardEdit, plat::Msg::EditSetModify, 1);
    const auto stored = store.headers[0];

    Shell().CurrentView = ViewCalendar;
    EXPECT_FALSE(store.hooks.cardEditModified());
    EXPECT_TRUE(store.hooks.commitFrontCard());
    EXPECT_TRUE(AskToSaveChanges(store, index)); // nothing to save, nothing asked
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(store.headers[0].offset, stored.offset);

    Shell().CurrentView = ViewCardfile;
    EXPECT_TRUE(store.hooks.cardEditModified());
    EXPECT_TRUE(store.hooks.commitFrontCard());
    EXPECT_NE(store.headers[0].offset, stored.offset); // committed into the scratch file
}

} // namespace
