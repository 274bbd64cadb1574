// The task entry boxes (templates 1004, 1005) and the category and assign
// set-up (1006) run headless over rows of a task day and the master list,
// answered by the dialog driver as a user fills them.
#include "organizer/views/ui/task_entry_dialogs.h"

#include "organizer/base/string_ids.h"
#include "organizer/base/ui/edit_helpers.h"
#include "organizer/schedule/dates.h"
#include "organizer/views/day_select.h"
#include "organizer/views/ui/day_select_window.h"
#include "platform/testing/beep_counter.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/organizer/schedule/schedule_test_support.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

namespace {

using plat::HWnd;
using plat::Msg;
using plat::testing::PressButton;
using qln::TaskFlag;
using qln::testing::DayValue;
using Items = std::vector<std::string>;

// Clearing the whole array first keeps no tail of a longer earlier list behind the new one. The
// text holds names that each end in a tab, and it must fit the array with its closing null, since
// strcpy checks no length.
void SetList(std::array<char, qln::kNameListSize>& list, const char* text) {
    list.fill('\0');
    std::strcpy(list.data(), text);
}

// As in Win32, setting the selection by message sends no notification. The CbnSelChange command is
// therefore sent by hand, with the control id and the notification code packed in wParam, so that
// the dialog reacts as it would to a user's choice.
void Choose(HWnd dlg, int id, int index) {
    plat::SendDlgItemMessage(dlg, id, Msg::ComboSetCurSel, static_cast<plat::WParam>(index));
    plat::SendMessage(dlg, Msg::Command,
                      plat::MakeWParam(static_cast<unsigned>(id), plat::CbnSelChange),
                      plat::ToLParam(plat::GetDlgItem(dlg, id)));
}

// Reads the texts in index order, so a comparison checks the order as well as the names. The
// message writes into a std::string whose address travels in lParam; the string must live until
// SendDlgItemMessage returns.
Items ComboItems(HWnd dlg, int id) {
    Items items;
    const auto n = plat::SendDlgItemMessage(dlg, id, Msg::ComboGetCount);
    for (plat::LResult i = 0; i < n; ++i) {
        std::string text;
        plat::SendDlgItemMessage(dlg, id, Msg::ComboGetLBText, static_cast<plat::WParam>(i),
                                 reinterpret_cast<plat::LParam>(&text));
        items.push_back(text);
    }
    return items;
}

// The list box counterpart of ComboItems: the count is taken once, then each text is fetched by
// index into a fresh string.
Items ListItems(HWnd dlg, int id) {
    Items items;
    const auto n = plat::SendDlgItemMessage(dlg, id, Msg::ListGetCount);
    for (plat::LResult i = 0; i < n; ++i) {
        std::string text;
        plat::SendDlgItemMessage(dlg, id, Msg::ListGetText, static_cast<plat::WParam>(i),
                                 reinterpret_cast<plat::LParam>(&text));
        items.push_back(text);
    }
    return items;
}

// Buttons 110, 120 and 130 stand for priorities 1, 2 and 3, so a stored 2 reads as {0, 1, 0} and
// no priority as three zeros.
std::vector<unsigned> Priorities(HWnd dlg) {
    return {plat::IsDlgButtonChecked(dlg, 110), plat::IsDlgButtonChecked(dlg, 120),
            plat::IsDlgButtonChecked(dlg, 130)};
}

// Holds a task day with two titled rows, the name lists and the test doubles. GoogleTest builds a
// new fixture for each test, so changes to rows and names do not carry over; the last clicked
// priority lives outside it and is reset in SetUp.
class TaskEntryBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        plat::InitWindowing();
        ASSERT_TRUE(qln::RegisterDaySelectClass());
        // The last priority outlives a box and a test. Without this reset, the buttons checked for
        // a row without details would depend on which test ran before.
        qln::LastTaskPriority() = 0;
        SetList(names.categories, "Home\tWork\tGarden\t");
        SetList(names.assignees, "Ann\tBob\t");
        day = qln::EmptyTaskRecord();
        // Both rows get a title but no TaskDetails flag, so a box opens them as tasks whose
        // details were never entered. Tests that store details by hand set the flag too.
        for (int row : {0, 1}) {
            day.dayheader[static_cast<std::size_t>(row)] = TaskFlag::TaskUsed;
            ASSERT_EQ(qln::ReplaceTitle(day.text, static_cast<std::size_t>(row), "Call bank"), 1);
        }
    }
    // Runs the daily box of `row`, answered by `answer`, which presses OK or Cancel.
    int Daily(int row, const std::function<void(HWnd)>& answer) {
        // The answer has to be registered before the box opens, because OpenTaskEntryBox returns
        // after the box has closed. In the answers, button 38 is OK and button 2 is Cancel.
        dialogs.On(1005, answer);
        return qln::OpenTaskEntryBox(nullptr, day, row, names);
    }

    // Fixes today at 15 June 2026. Stored dates count years from 1900 and months from 0, so this
    // day is {126, 5, 15} in the records.
    plat::testing::FakeClock clock{DayValue(2026, 6, 15)};
    plat::testing::DialogDriver dialogs;
    plat::testing::MessageBoxRecorder boxes;
    qln::TaskNames names;
    qln::TaskDay day;
};

TEST_F(TaskEntryBoxes, MarchOnlyGivesMarchOfThisYearWithTodaysDayAndTheGridPicksADay) {
    Items years;
    EXPECT_EQ(Daily(0,
                    [&](HWnd dlg) {
                        EXPECT_EQ(plat::GetWindowText(dlg), "Daily Task Entry Box");
                        // The row has no due date yet, so neither the month nor the year starts
                        // with a selection.
                        EXPECT_EQ(qln::ComboSelection(dlg, 300), -1);
                        EXPECT_EQ(qln::ComboSelection(dlg, 301), -1);
                        years = ComboItems(dlg, 301);
                        // Index 2 is March. Choosing a month while no year is set brings in the
                        // current year, which the next check reads.
                        Choose(dlg, 300, 2);
                        EXPECT_EQ(plat::GetDlgItemText(dlg, 301), "2026");
                        PressButton(dlg, 38);
                    }),
              1);
    // The day was never chosen, so it comes from the clock: March 2026 with day 15 is stored as
    // {126, 2, 15}.
    EXPECT_EQ(day.tasks[0].due, (qln::DateYMD{126, 2, 15}));
    // Ten years on either side of 2026, and 2026 itself, make 21 entries.
    ASSERT_EQ(years.size(), 21u);
    EXPECT_EQ(years.front(), "2016");
    EXPECT_EQ(years.back(), "2036");

    // 31 May with a due date in 1994: the year list takes it in; the grid picks the 17th.
    clock.Set(DayValue(2026, 5, 31));
    // This is 3 February 1994. The year lies before 2016, where the usual list would begin, and
    // the clock's day 31 does not exist in that month.
    day.tasks[1].due = {94, 1, 3};
    day.dayheader[1] |= TaskFlag::TaskDetails;
    Daily(1, [&](HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 301), "1994");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 300), "February");
        EXPECT_EQ(ComboItems(dlg, 301).front(), "1994");
        HWnd grid = plat::GetDlgItem(dlg, 901);
        const plat::Rect r = plat::GetClientRect(grid);
        // February 1994 starts on a Tuesday: the 17th is Thursday of row 3 (of 5).
        const int w = r.Width() / 7, h = r.Height() / 5;
        // Clicks the middle of a cell, clear of rounding at its edges. With Sunday as column 0,
        // the 1st is in column 2, so the 17th is cell 2 + 16 = 18, which is row 2, column 4
        // counted from 0.
        plat::SendMessage(grid, Msg::LButtonDown, plat::MkLButton,
                          plat::MakeLParam(4 * w + w / 2, 2 * h + h / 2));
        // Selects February once more. The day picked in the grid must survive this notification
        // and not fall back to the stored 3rd or today's 31st.
        Choose(dlg, 300, 1);
        PressButton(dlg, 38);
    });
    EXPECT_EQ(day.tasks[1].due, (qln::DateYMD{94, 1, 17}));
}

TEST_F(TaskEntryBoxes, TheCheckedPriorityClickedAgainLeavesNoneAndTheLastOneCarriesOn) {
    day.dayheader[0] |= TaskFlag::TaskDetails;
    day.tasks[0].priority = 2;
    Daily(0, [](HWnd dlg) {
        EXPECT_EQ(Priorities(dlg), (std::vector<unsigned>{0, 1, 0}));
        // Button 120 is already checked, so this click clears it instead of leaving one button of
        // the group set.
        PressButton(dlg, 120);
        EXPECT_EQ(Priorities(dlg), (std::vector<unsigned>{0, 0, 0}));
        PressButton(dlg, 38);
    });
    EXPECT_EQ(day.tasks[0].priority, 0);
    Daily(0, [](HWnd dlg) {
        // Clicking 130 remembers priority 3 at once, even though Cancel then leaves the stored
        // task alone. Row 1 below shows the remembered value.
        PressButton(dlg, 130);
        PressButton(dlg, 2);
    });
    EXPECT_EQ(day.tasks[0].priority, 0); // cancelled
    // A row without details opens with the priority clicked last.
    Daily(1, [](HWnd dlg) {
        EXPECT_EQ(Priorities(dlg), (std::vector<unsigned>{0, 0, 1}));
        PressButton(dlg, 38);
    });
    EXPECT_EQ(day.tasks[1].priority, 3);
    // A stored priority outside 0-3 checks no button.
    day.tasks[1].priority = 4;
    Daily(1, [](HWnd dlg) {
        EXPECT_EQ(Priorities(dlg), (std::vector<unsigned>{0, 0, 0}));
        PressButton(dlg, 2);
    });
}

TEST_F(TaskEntryBoxes, EnterTypesALineBreakThatIsStoredAsABlank) {
    Daily(0, [](HWnd dlg) {
        HWnd note = plat::GetDlgItem(dlg, 11);
        // Key events go to the widget behind the note edit, so the edit is given the focus first,
        // as when a user types.
        plat::SetFocus(note);
        QTest::keyClicks(plat::WidgetOf(note), "ab");
        QTest::keyClick(plat::WidgetOf(note), Qt::Key_Return);
        QTest::keyClicks(plat::WidgetOf(note), "cd");
        // Return must reach the edit as text. Had it pressed the default button, the box would be
        // gone by now.
        EXPECT_TRUE(plat::IsWindow(dlg));
        EXPECT_EQ(plat::SendMessage(note, Msg::EditGetLineCount), 2);
        PressButton(dlg, 38);
    });
    // The title and the note share one entry with a tab between them; the typed line break comes
    // back as one blank.
    EXPECT_EQ(qln::EntryText(day.text, 0), "Call bank\tab cd");
    EXPECT_EQ(day.dayheader[0], TaskFlag::TaskUsed | TaskFlag::TaskDetails | TaskFlag::TaskHasNote);
    EXPECT_EQ(day.tasks[0].enter, (qln::DateYMD{126, 5, 15}));
    // The note comes back; the second OK a day later leaves the enter date.
    clock.Set(DayValue(2026, 6, 16));
    // The note is already stored and the clock is at 16 June. OK on a row that has details must
    // keep the 15th as its enter date.
    Daily(0, [](HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "ab cd");
        PressButton(dlg, 38);
    });
    EXPECT_EQ(day.tasks[0].enter, (qln::DateYMD{126, 5, 15}));
}

TEST_F(TaskEntryBoxes, AStoredNoteLongerThanTheEditTakesSurvivesOk) {
    // With 110 characters the note exceeds what the edit holds. OK without typing must keep the
    // stored note, not write back the shortened text on show.
    const std::string note(110, 'n');
    ASSERT_TRUE(qln::SetNote(day.text, 0, note));
    // SetNote receives just the text, so the flag that marks the row as having a note is set here.
    day.dayheader[0] |= TaskFlag::TaskHasNote;
    Daily(0, [](HWnd dlg) { PressButton(dlg, 38); });
    EXPECT_EQ(qln::EntryNote(day.text, 0), note);
    EXPECT_TRUE(day.dayheader[0] & TaskFlag::TaskHasNote);
}

TEST_F(TaskEntryBoxes, ANewAssigneeIsOfferedInTheNextBoxAndAnEmptyOneStaysEmpty) {
    Daily(0, [](HWnd dlg) {
        EXPECT_EQ(ComboItems(dlg, 150), (Items{"Ann", "Bob"}));
        // Typing into the combo's edit part adds a name that is not in the list. OK stores it in
        // the task and appends it, with its closing tab, to the shared names.
        plat::SetDlgItemText(dlg, 150, "Carol");
        PressButton(dlg, 38);
    });
    EXPECT_STREQ(day.tasks[0].assign.data(), "Carol");
    EXPECT_STREQ(names.assignees.data(), "Ann\tBob\tCarol\t");
    // Row 1 has details and no assignee: the box shows none and OK keeps none.
    day.dayheader[1] |= TaskFlag::TaskDetails;
    Daily(1, [](HWnd dlg) {
        EXPECT_EQ(ComboItems(dlg, 150), (Items{"Ann", "Bob", "Carol"}));
        // An empty assignee must not match the first entry: an empty string is a beginning of
        // every name, so a plain prefix search would select Ann.
        EXPECT_EQ(qln::ComboSelection(dlg, 150), -1);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 150), "");
        PressButton(dlg, 38);
    });
    EXPECT_EQ(day.tasks[1].assign[0], '\0');
    // A stored "car" selects Carol, case apart.
    std::strcpy(day.tasks[1].assign.data(), "car");
    // The stored "car" is a beginning of "Carol", and matching ignores case, so the full name from
    // the list appears.
    Daily(1, [](HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 150), "Carol");
        PressButton(dlg, 2);
    });
}

TEST_F(TaskEntryBoxes, CategoriesAreIndexesSoRemovingOneShiftsTheLaterTasks) {
    day.dayheader[0] |= TaskFlag::TaskDetails;
    day.tasks[0].category = 1;
    day.dayheader[1] |= TaskFlag::TaskDetails;
    day.tasks[1].category = 2;
    // Opens the box, takes the category text while the control still exists, then cancels so that
    // looking changes nothing in the row.
    auto shown = [&](int row) {
        std::string text;
        Daily(row, [&](HWnd dlg) {
            text = plat::GetDlgItemText(dlg, 140);
            PressButton(dlg, 2);
        });
        return text;
    };
    EXPECT_EQ(shown(0), "Work");
    EXPECT_EQ(shown(1), "Garden");
    // Without Work, index 1 now means Garden and index 2 lies past the two names. The tasks
    // themselves are not touched, which is why their shown categories change.
    SetList(names.categories, "Home\tGarden\t");
    EXPECT_EQ(shown(0), "Garden");
    EXPECT_EQ(shown(1), ""); // past the list: none
}

TEST_F(TaskEntryBoxes, TheSetupRefusesABeginningWith788AndSwitchesLists) {
    SetList(names.categories, "Abc\tHome\t");
    qln::MasterTasks master = qln::EmptyMasterTasks();
    master.flags[4] = TaskFlag::TaskUsed | TaskFlag::TaskDetails;
    master.tasks[4].category = 1;
    // Dan is not yet in the assignee list, so the master box first shows no assignee. Adding him
    // in the set-up makes the stored name match.
    std::strcpy(master.tasks[4].assign.data(), "Dan");
    ASSERT_EQ(qln::ReplaceTitle(master.text, 4, "Taxes"), 1);
    plat::testing::BeepCounter beeps;
    // This answer must be registered before the master box opens, since that box starts the set-up
    // from within its own answer.
    dialogs.On(1006, [&](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "Set Up Your Category and Assign");
        EXPECT_EQ(ListItems(dlg, 12), (Items{"Abc", "Home"}));
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 130), plat::Checked);
        // "Ab" is no full match, but the existing "Abc" begins with it, and that is enough for Add
        // to refuse it.
        plat::SetDlgItemText(dlg, 11, "Ab");
        PressButton(dlg, 110);
        // A failed ASSERT_EQ returns from this lambda, so the next lines never index an empty list
        // of boxes.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsAlreadyHaveOne);
        EXPECT_EQ(boxes.Shown()[0].text, "Already have one.");
        EXPECT_EQ(boxes.Shown()[0].style & plat::MbIconMask, plat::MbIconStop);
        // A modal message box disables its owner while it is open; the set-up must be usable again
        // afterwards.
        EXPECT_TRUE(plat::IsWindowEnabled(dlg));
        PressButton(dlg, 120); // nothing remembered: a beep
        EXPECT_EQ(beeps.Count(), 1);
        // Picking an item copies it into the edit and remembers it as the one to replace. Button
        // 120 then turns Home into Office at the same index.
        plat::testing::PickItem(dlg, 12, 1);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "Home");
        plat::SetDlgItemText(dlg, 11, "Office");
        PressButton(dlg, 120);
        EXPECT_EQ(ListItems(dlg, 12), (Items{"Abc", "Office"}));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "");
        // Switches the list from categories to assignees. The same edit, list box and add button
        // now work on the other names.
        PressButton(dlg, 140);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 160), "Assign");
        EXPECT_EQ(ListItems(dlg, 12), (Items{"Ann", "Bob"}));
        plat::SetDlgItemText(dlg, 11, "Dan");
        PressButton(dlg, 110);
        PressButton(dlg, 1);
    });
    dialogs.On(1004, [&](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "Master Task Entry Box");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 140), "Home");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 150), "");
        PressButton(dlg, 160); // the daily box's set-up button: not in this box
        // The set-up runs to its end inside this press, so the following checks see the combos
        // already refilled.
        PressButton(dlg, 170);
        EXPECT_EQ(ComboItems(dlg, 140), (Items{"Abc", "Office"}));
        // The selection follows the index: the task keeps category 1, and that position now reads
        // Office.
        EXPECT_EQ(plat::GetDlgItemText(dlg, 140), "Office");
        EXPECT_EQ(ComboItems(dlg, 150), (Items{"Ann", "Bob", "Dan"}));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 150), "Dan");
        PressButton(dlg, 38);
    });
    EXPECT_EQ(qln::OpenTaskEntryBox(nullptr, master, 4, names), 1);
    // A single 1006 after 1004 proves that button 160 opened nothing and 170 opened the set-up
    // once.
    EXPECT_EQ(dialogs.Opened(), (std::vector<int>{1004, 1006}));
    EXPECT_STREQ(names.categories.data(), "Abc\tOffice\t");
    EXPECT_STREQ(names.assignees.data(), "Ann\tBob\tDan\t");
    EXPECT_EQ(master.tasks[4].category, 1);
}

TEST_F(TaskEntryBoxes, CancelInTheSetupKeepsOnlyAListWrittenBySwitching) {
    dialogs.On(1006, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "Pool");
        PressButton(dlg, 110);
        // Switching writes Pool into the shared names at once. Cancel later does not take it back,
        // while Eve, added after the switch, is dropped.
        PressButton(dlg, 140); // categories written back
        plat::SetDlgItemText(dlg, 11, "Eve");
        PressButton(dlg, 110);
        PressButton(dlg, 2);
    });
    EXPECT_EQ(qln::RunCategorySetup(nullptr, names), 0);
    EXPECT_STREQ(names.categories.data(), "Home\tWork\tGarden\tPool\t");
    EXPECT_STREQ(names.assignees.data(), "Ann\tBob\t");
}

} // namespace
