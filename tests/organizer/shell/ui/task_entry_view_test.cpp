// The task entry box over the running organizer's master list: names set up
// in it reach CATEASSI.QLN when the program ends.
#include "organizer_fixture.h"

#include "organizer/base/commands.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/ui/task_entry_dialogs.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "tests/support/dos_files.h"

#include <string>

namespace {

using plat::HWnd;
using plat::testing::PressButton;
using qln::testing::Bytes;

class TaskEntryView : public qln::testing::OrganizerTest {
protected:
    // Years count from 1900 and months from 0, so this is 15 June 2026, 09:00.
    plat::testing::FakeClock clock{qln::MakeTime(126, 5, 15, 9, 0)};
    plat::testing::DialogDriver dialogs;
};

TEST_F(TaskEntryView, NamesSetUpInTheBoxAreInCateassiAfterExit) {
    Start();
    qln::TaskLists& lists = qln::Schedule().days.taskLists;
    lists.master.flags[0] = qln::TaskFlag::TaskUsed;
    ASSERT_EQ(qln::ReplaceTitle(lists.master.text, 0, "Taxes"), 1);
    // Button 140 divides the two kinds of name: Home and Work, added before it, land in the first
    // half of the file, Ann in the second.
    dialogs.On(1006, [](HWnd dlg) {
        for (const char* name : {"Home", "Work"}) {
            plat::SetDlgItemText(dlg, 11, name);
            PressButton(dlg, 110);
        }
        PressButton(dlg, 140);
        plat::SetDlgItemText(dlg, 11, "Ann");
        PressButton(dlg, 110);
        PressButton(dlg, 1);
    });
    dialogs.On(1004, [](HWnd dlg) {
        // Button 170 brings up template 1006, so its names exist before item 1, "Work", is picked.
        // Bob was not set up there; typing him here adds him after Ann.
        PressButton(dlg, 170);
        plat::testing::PickItem(dlg, 140, 1);
        plat::SetDlgItemText(dlg, 150, "Bob");
        PressButton(dlg, 38);
    });
    ASSERT_EQ(qln::OpenTaskEntryBox(Main(), lists.master, 0, lists.names), 1);
    EXPECT_EQ(lists.master.tasks[0].category, 1);
    qln::DispatchCommand(qln::CmdExit);
    ASSERT_EQ(Main(), nullptr);

    // The file is two zero-filled halves of 200 bytes, categories first, each name closed by a
    // tab. Assignees therefore start at offset 200.
    Bytes expected(400, 0);
    const std::string categories = "Home\tWork\t", assignees = "Ann\tBob\t";
    std::copy(categories.begin(), categories.end(), expected.begin());
    std::copy(assignees.begin(), assignees.end(), expected.begin() + 200);
    EXPECT_EQ(qln::testing::ReadBytes("C:\\CATEASSI.QLN"), expected);
    const Bytes master = qln::testing::ReadBytes("C:\\MASTERTK.QLN");
    ASSERT_EQ(master.size(), 12079u);
    // Leaving the box by button 38 adds TaskDetails; TaskHasNote stays off because no note was
    // typed.
    EXPECT_EQ(master[0], qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDetails);
    // The record of row 0: due, enter, assign "Bob", category 1, priority 0.
    EXPECT_EQ(Bytes(master.begin() + 99 + 6, master.begin() + 99 + 10), (Bytes{'B', 'o', 'b', 0}));
    // Row 0's record starts at byte 99, with the assignee 6 bytes in (105), the category at 117
    // and the priority at 118.
    EXPECT_EQ(master[99 + 18], 1);
    EXPECT_EQ(master[99 + 19], 0);
}

} // namespace
