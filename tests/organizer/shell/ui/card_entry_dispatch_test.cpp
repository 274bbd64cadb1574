// The card entry form, the note window and the button bar inside the running
// organizer: reached through the main window's keys and commands.
#include "organizer/base/commands.h"
#include "organizer/cardfile/ui/card_entry_form.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/cardfile/ui/note_window.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/shell/ui/button_bar.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/dialog.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::Msg;
using namespace qln;

// Drives a started organizer by messages to its main window, by function keys and by a scripted
// dialog, then reads window texts and shared state to see the result. The fixture starts the
// organizer in SetUp, so each test begins with its windows alive. The note is followed furthest:
// its text is set in the note window, a selected date moves the calendar, and the same text is
// read back from the dialog of the calendar view.
class OrganizerEntry : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        Start();
    }

    qln::testing::TimeZone zone{"UTC"};
};

TEST_F(OrganizerEntry, TheBarHoldsTheQuickIndexAndAnEmptyQuickDialBox) {
    HWnd bar = plat::GetDlgItem(Main(), kButtonBarId);
    ASSERT_NE(bar, nullptr);
    HWnd quickIndex = plat::GetDlgItem(bar, kQuickIndexId);
    HWnd quickDial = plat::GetDlgItem(bar, kQuickDialId);
    ASSERT_NE(quickIndex, nullptr);
    ASSERT_NE(quickDial, nullptr);
    EXPECT_EQ(Bar().quickIndexEdit, plat::GetDlgItem(quickIndex, kComboEditId));
    EXPECT_EQ(plat::SendMessage(quickDial, Msg::ComboGetCount), 0);
    EXPECT_TRUE(plat::IsWindowVisible(quickIndex));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(OrganizerEntry, F11RunsTheEntryFormAndTheCardComesToTheFront) {
    CardStore& store = Cardfile().store;
    ASSERT_TRUE(AppendFormatBlock(store, store.format, "Name:\r\nFirst:\r\n"));
    // The index line is built from these two fields in this order, joined by a comma, so Smith and
    // John give "Smith,John".
    SetIndexDefinition(Cardfile().index, store.indexEntry, "", "Name,First");
    plat::testing::DialogDriver dialogs;
    // The handler has to be in place before F11 is pressed, because it fills in and closes the
    // form that the key opens.
    dialogs.On(kEntryFormTemplate, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 111, "Smith");
        plat::SetDlgItemText(dlg, 112, "John");
        plat::testing::PressButton(dlg, kEntryDone);
    });
    Press(11);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{kEntryFormTemplate});
    ASSERT_EQ(store.CardCount(), 1);
    EXPECT_EQ(store.headers[0].IndexText(), "Smith,John");
    EXPECT_EQ(plat::GetWindowText(MainUi().cardEdit),
              "Index:Smith,John\r\nName: Smith\r\nFirst: John\r\n");
}

TEST_F(OrganizerEntry, AltNOpensAndClosesTheFrontCardsNote) {
    plat::SendMessage(Main(), Msg::SysChar, 'n', plat::KeyAltDown);
    ASSERT_TRUE(NoteWindowOpen());
    EXPECT_EQ(plat::GetParent(Cards().note), Main());
    // The second press sends a capital N, so both cases of the letter must work.
    plat::SendMessage(Main(), Msg::SysChar, 'N', plat::KeyAltDown);
    EXPECT_FALSE(NoteWindowOpen());
}

TEST_F(OrganizerEntry, F4WithADateSelectedInTheNoteCarriesTheDateToTheCalendar) {
    ASSERT_TRUE(OpenNoteWindow());
    plat::SetWindowText(Cards().note, "due 12/24/26");
    // Text set from code does not count as typing in an edit control, so the modify flag is raised
    // by hand to make this look like a user's edit.
    plat::SendMessage(Cards().note, Msg::EditSetModify, 1);
    // "due " takes positions 0 to 3 and the date the next eight, so 4 to 12 selects exactly
    // "12/24/26".
    plat::SendMessage(Cards().note, Msg::EditSetSel, 4, 12);
    Press(4);
    EXPECT_EQ(Shell().CurrentView, ViewCalendar);
    EXPECT_FALSE(NoteWindowOpen());
    // Years count from 1900 and months from zero: 126, 11, 24 is December 24, 2026.
    EXPECT_TRUE(IsSameDay(Schedule().days.currentDay, MakeTime(126, 11, 24, 0, 1, 30)));
    EXPECT_FALSE(Shell().carriedDate.has_value()); // used once
    // in the calendar view Alt+N opens the "Current Card Note" dialog
    plat::SendMessage(Main(), Msg::SysChar, 'n', plat::KeyAltDown);
    EXPECT_TRUE(CurrentCardNoteOpen());
    EXPECT_EQ(plat::GetWindowText(plat::GetDlgItem(Bar().cardNote, kCardNoteEditId)),
              "due 12/24/26");
    // leaving the view closes it
    Press(2);
    EXPECT_FALSE(CurrentCardNoteOpen());
}

} // namespace
