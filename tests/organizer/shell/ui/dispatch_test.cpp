// Commands that the dispatcher hands to other subsystems reach their dialogs.
#include "organizer/base/commands.h"
#include "organizer/base/layout.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/cardfile/ui/note_window.h"
#include "organizer/views/special_days.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/dialog.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"

#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::Msg;

// Starts the organizer in SetUp, with BeforeStart as the hook between the base fixture and Start.
// A derived fixture overrides it to put files in place that the organizer reads while starting.
class Dispatch : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        BeforeStart();
        Start();
    }
    virtual void BeforeStart() {}
};

TEST_F(Dispatch, CommandsOpenTheirSubsystemsDialogs) {
    struct Case {
        unsigned command;
        int templateId;
        const char* caption;
    } cases[] = {
        {qln::CmdCreateCalendar, 44, "Create Calendar"},
        {qln::CmdCreateCall, 44, "Create Call"},
        {qln::CmdDefineCardfile, 26, "Define Cardfile"},
        {qln::CmdSpecialDay, 1010, "Special Day Entry Box"},
        {qln::CmdConference, 1011, "Conferences, Business Trips, Vacations..."},
        {qln::CmdForwardDailyCalls, 1025, "Forward Daily Call"},
        {qln::CmdForwardDailyTask, 1025, "Forward Daily Task"},
    };
    for (const auto& c : cases) {
        std::string caption;
        // A new driver for each case keeps Opened() down to the dialogs of this one command. The
        // handler is registered before the dispatch, since it has to read the caption while the
        // dialog is open and then press button 2 to end it.
        plat::testing::DialogDriver dialogs;
        dialogs.On(c.templateId, [&](HWnd dlg) {
            caption = plat::GetWindowText(dlg);
            plat::testing::PressButton(dlg, 2);
        });
        qln::DispatchCommand(c.command);
        EXPECT_EQ(dialogs.Opened(), std::vector<int>{c.templateId}) << c.command;
        EXPECT_EQ(caption, c.caption) << c.command;
    }
}

TEST_F(Dispatch, ActivationFocusesAnOpenNoteInTheCardfileView) {
    ASSERT_TRUE(qln::OpenNoteWindow());
    // With the focus cleared first, the note can only have it afterwards because the Activate
    // message put it there.
    plat::SetFocus(nullptr);
    plat::SendMessage(qln::Shell().MainWindow, Msg::Activate, plat::MakeWParam(plat::Active, 0));
    EXPECT_EQ(plat::GetFocus(), qln::Cards().note);
    // Once the note is closed, the same message has to fall back to the card's edit control.
    qln::CloseNoteWindow(true);
    plat::SendMessage(qln::Shell().MainWindow, Msg::Activate, plat::MakeWParam(plat::Active, 0));
    EXPECT_EQ(plat::GetFocus(), qln::MainUi().cardEdit);
}

TEST_F(Dispatch, AStartedOrganizerKeepsTheDefaultCardSize) {
    // The sizes a window goes through before it is shown must not bound the card.
    const auto& ui = qln::MainUi();
    EXPECT_EQ(ui.card, qln::DefaultCardSize(ui.metrics));
    const plat::Rect edit = plat::GetClientRect(ui.cardEdit);
    // The card's recorded size can be right while the control inside it was laid out for a smaller
    // one, so the control's own width is checked too.
    EXPECT_GT(edit.Width(), ui.card.width / 2);
}

// The lists of other subsystems are read at start-up and written back at Exit.
class StartAndExit : public Dispatch {
protected:
    void BeforeStart() override {
        qln::SpecialDayList list;
        list.records.push_back({"Mother's Day", 4, 1, 2, 0, 4});
        ASSERT_TRUE(qln::SaveSpecialDays(list, "C:\\speciday.qln"));
    }
};

// The record saved by BeforeStart proves the reading, the one added in memory proves the writing.
// The file is read back into a fresh list, so both records must have come from disk.
TEST_F(StartAndExit, SpecialDaysAreLoadedAtStartAndWrittenAtExit) {
    auto& lists = qln::ProgramSpecialDayLists();
    ASSERT_EQ(lists.specialDays.records.size(), 1u);
    EXPECT_EQ(lists.specialDays.records[0].name, "Mother's Day");
    lists.specialDays.records.push_back(
        {"Payday", qln::kEveryMonth, 25, qln::kNoWeek, qln::kNoWeek, 0});
    qln::DispatchCommand(qln::CmdExit);
    qln::SpecialDayList reread;
    ASSERT_TRUE(qln::LoadSpecialDays(reread, "C:\\speciday.qln"));
    EXPECT_EQ(reread.records.size(), 2u);
    // This is a reference to the program's own lists, which outlive the test; emptying them keeps
    // the two records out of later tests.
    lists = {};
}

} // namespace
