// The Report menu's builds driven through the main window: the dialogs
// answered as a user fills them, the report the view then shows, and the
// dialogs' refusals.
#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/commands.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/reports/report_state.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/views/day_select.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/fake_clock.h"
#include "platform/user/dialog.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using plat::HWnd;
using plat::Msg;
using namespace std::string_literals;

// PickDate subtracts this to turn a year into its place in list 301, so 1991 is item 9 and 1992
// item 10. It must move together with the year set in clock.
constexpr int kFirstChoiceYear = 1982; // ten years before the clock's 1992

// Each test prepares files or cards, registers what the user does in a dialog, and then dispatches
// the menu command. The dialog's handler runs while Dispatch is still busy, so the expectations
// inside it see the open dialog and those after Dispatch see the finished report.
class ReportBuild : public qln::testing::OrganizerTest {
protected:
    // Call year files are written before this, cards are added after it, since the card store is
    // reached through the running program's state.
    void StartInReports() {
        Start();
        Press(6);
    }
    // Picks month, year and day in the grid, then clicks box `id` (1201 From, 1202 To).
    static void PickDate(HWnd dlg, int id, int mon, int day, int year) {
        // List items count from zero, so December is item 11.
        plat::testing::PickItem(dlg, 300, mon - 1);
        plat::testing::PickItem(dlg, 301, year - kFirstChoiceYear);
        // The day is not clicked. It is put straight into the shared state the day grid uses, and
        // it has to be there before the command below, because that command makes the dialog read
        // the date.
        auto& shared = qln::DaySelectGlobals();
        shared.StateFor(901, shared.taskView).day = day;
        plat::SendMessage(dlg, Msg::Command, plat::MakeWParam(id, plat::LbnSelChange),
                          plat::ToLParam(plat::GetDlgItem(dlg, id)));
    }
    // The date boxes are list boxes holding at most one line, so item 0 is the whole content. The
    // text comes back through a std::string pointer passed as the LParam.
    static std::string BoxText(HWnd dlg, int id) {
        std::string text;
        plat::SendDlgItemMessage(dlg, id, Msg::ListGetText, 0,
                                 reinterpret_cast<plat::LParam>(&text));
        return text;
    }
    // Writes one day's call record with a single filled row. A failing ASSERT in here leaves only
    // this helper, and the test itself runs on.
    void PutCall(int year, int mon, int day, std::uint8_t flag, const std::string& text) {
        const std::string path = qln::YearFileName("C:\\", qln::kCallPrefix, qln::YearCodeOf(year));
        // An existing year file is kept, so several days of one year can be stored by repeated
        // calls.
        if (!plat::FileExists(path)) {
            ASSERT_TRUE(qln::WriteCallYearFile(path));
        }
        auto file = qln::YearFile::Open(path, qln::kCallDaySize);
        ASSERT_TRUE(file);
        qln::CallDay d = qln::EmptyCallRecord();
        d.callheader[0] = flag;
        std::string area = text + qln::kEntryEnd;
        // The record's text is a run of kCallRows entries, each closed by kEntryEnd. Row 0 got its
        // end above, so the loop adds empty entries from row 1 on; text has to be short enough for
        // the whole run to fit d.text.
        for (int r = 1; r < qln::kCallRows; ++r)
            area += qln::kEntryEnd;
        std::copy(area.begin(), area.end(), d.text.begin());
        // DayIndexOf takes the month from zero but the day from one: 12/31 goes in as 11 and 31.
        ASSERT_TRUE(
            qln::WriteCallRecord(*file, qln::DayIndexOf(qln::YearCodeOf(year), mon - 1, day), d));
    }
    // Reads the rows back from the report's file rather than from the window. A failed read gives
    // an empty list, which then shows up as a mismatch in the comparison.
    std::vector<std::string> ShownRows() {
        const qln::ReportState& s = qln::Reports();
        return qln::ReadReportRowTexts(s.path, s.table, 0, s.table.rows.size())
            .value_or(std::vector<std::string>{});
    }
    // String ids of the message boxes shown so far, in order. They pile up until boxes.Clear(), so
    // a test with several rounds must clear them in between.
    std::vector<int> Messages() {
        std::vector<int> ids;
        for (const auto& b : boxes.Shown())
            ids.push_back(b.stringId);
        return ids;
    }

    // Being a member, the clock is in place before a test body calls Start.
    plat::testing::FakeClock clock{qln::MakeTime(92, 2, 10, 9)};
};

// The range 12/30/91 to 1/2/92 crosses a year's end, so one row must come from each of the two
// year files, in date order.
TEST_F(ReportBuild, CallReportThroughItsDialogReadsBothYears) {
    PutCall(1991, 12, 31, qln::CallFlag::Use | qln::CallFlag::CallPlease, "Smith\tthe offer");
    PutCall(1992, 1, 2, qln::CallFlag::Use | qln::CallFlag::CallWCB, "Jones");
    StartInReports();
    plat::testing::DialogDriver dialogs;
    dialogs.On(2130, [&](HWnd dlg) {
        // Both dates are needed; the dialog stays open after the message.
        plat::testing::PressButton(dlg, plat::IdOk);
        EXPECT_EQ(Messages(), std::vector<int>{qln::kIdsSpecifyBothDates});
        // No call was stored for 12/30, so the first row also shows that days without calls are
        // passed over.
        PickDate(dlg, 1201, 12, 30, 1991);
        PickDate(dlg, 1202, 1, 2, 1992);
        EXPECT_EQ(BoxText(dlg, 1201), "12/30/91");
        EXPECT_EQ(BoxText(dlg, 1202), "1/2/92");
        plat::testing::PressButton(dlg, 1203); // Select All
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1204)));
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    Dispatch(qln::CmdCallReport);
    // A single entry proves that the refused OK kept the same dialog open instead of opening a
    // second one.
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{2130});
    const qln::ReportState& s = qln::Reports();
    ASSERT_TRUE(qln::HasReport(s));
    EXPECT_TRUE(s.unsaved);
    EXPECT_NE(s.displayed, qln::ReportDisplay::None);
    EXPECT_EQ(qln::ReportRowCount(s), 2);
    // The tab in "Smith\tthe offer" parts the name from the notes, and the flag's word goes
    // between them; Jones has no tab, so his notes stay empty. The s suffix is needed to keep the
    // closing zero byte in the expected string.
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Tue 12/31/91\tSmith\tCALL\tthe offer\t\0"s,
                                                     "Thu 1/2/92\tJones\tWCB\t\t\0"s}));
    EXPECT_EQ(qln::ShownCell(s, 1, 1, ShownRows()[1]), "Jones");
}

// The only call is on 3/5 and the range is 3/6 to 3/7, so the year file exists but yields no row.
TEST_F(ReportBuild, AFailedBuildLeavesNoReport) {
    PutCall(1992, 3, 5, qln::CallFlag::Use, "Smith");
    StartInReports();
    plat::testing::DialogDriver dialogs;
    dialogs.On(2130, [&](HWnd dlg) {
        PickDate(dlg, 1201, 3, 6, 1992);
        PickDate(dlg, 1202, 3, 7, 1992);
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    Dispatch(qln::CmdCallReport);
    EXPECT_EQ(Messages(), std::vector<int>{qln::kIdsEventNotFound});
    EXPECT_FALSE(qln::HasReport(qln::Reports()));
}

TEST_F(ReportBuild, CardReportThroughDialog35) {
    StartInReports();
    qln::CardStore& store = qln::Cardfile().store;
    AddCard("Adams", "Name: Adams\r\nCompany Name: Acme\r\nQty: 3\r\n");
    AddCard("Baker", "Name: Baker\r\nCompany Name: Bolt\r\nQty: 4\r\n");
    // The format block names the fields that list 12 offers, in this order: Name is 0, Company
    // Name 1 and Qty 2.
    ASSERT_TRUE(qln::AppendFormatBlock(store, store.format, "Name:\r\nCompany Name:\r\nQty:\r\n"));
    plat::testing::DialogDriver dialogs;
    dialogs.On(35, [&](HWnd dlg) {
        // Qty is picked before Name on purpose: the report's columns must follow the order of
        // picking, not that of the format.
        plat::testing::PickItem(dlg, 12, 2); // Qty
        plat::testing::PickItem(dlg, 12, 0); // Name
        EXPECT_EQ(plat::SendDlgItemMessage(dlg, 110, Msg::ListGetCount), 2);
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    Dispatch(qln::CmdCardReport);
    const qln::ReportState& s = qln::Reports();
    ASSERT_TRUE(qln::HasReport(s));
    EXPECT_EQ(s.table.kind, 2);
    // The table has one column more than was picked. The row texts below still hold two cells
    // each.
    ASSERT_EQ(s.table.columns.size(), 3u);
    EXPECT_EQ(s.table.columns[0].name, "Qty");
    EXPECT_EQ(s.table.columns[1].name, "Name");
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"3\tAdams\t", "4\tBaker\t"}));
}

// Each refusal: the dialog, what the user did, the message; the dialog
// stays open and its Cancel leaves no report.
TEST_F(ReportBuild, DialogsRefuseWhatCannotBeBuilt) {
    StartInReports();
    qln::CardStore& store = qln::Cardfile().store;
    ASSERT_TRUE(qln::AppendFormatBlock(store, store.format, "Name:\r\nPhone:\r\n"));
    // The history cases need more than one card, or their dialog would not open at all.
    AddCard("Adams", "Name: Adams\r\n");
    AddCard("Baker", "Name: Baker\r\n");
    AddCard("Clark", "Name: Clark\r\n");
    struct Case {
        const char* name;
        unsigned command;
        int dialog;
        // What the user does before OK; it runs inside the dialog's handler.
        std::function<void(HWnd)> act;
        int message;
        // The expected MbSystemModal bit of the message box, 0 where it must be unset.
        unsigned style;
    } cases[] = {
        {"call, one date", qln::CmdCallReport, 2130,
         [](HWnd dlg) { PickDate(dlg, 1201, 3, 5, 1992); }, qln::kIdsSpecifyBothDates, 0},
        {"calendar, from after to", qln::CmdCalendarReport, 2131,
         [](HWnd dlg) {
             PickDate(dlg, 1201, 3, 6, 1992);
             PickDate(dlg, 1202, 3, 5, 1992);
         },
         qln::kIdsFromDateEarlier, 0},
        {"global, five years", qln::CmdGlobalReport, 2133,
         [](HWnd dlg) {
             // Little more than three years apart, but the dates touch five calendar years, 1988
             // to 1992, and that is what counts.
             PickDate(dlg, 1201, 12, 31, 1988);
             PickDate(dlg, 1202, 1, 1, 1992);
         },
         qln::kIdsTooManyYears, 0},
        {"task daily, no dates", qln::CmdTaskReport, 2132, [](HWnd) {}, qln::kIdsSpecifyBothDates,
         0},
        {"history, no option", qln::CmdHistoryReport, 2134, [](HWnd) {}, qln::kIdsNoOptionSelected,
         0},
        {"history, from after to", qln::CmdHistoryReport, 2134,
         [](HWnd dlg) {
             // An option has to be chosen first, or the refusal would be the one for no option.
             plat::testing::PressButton(dlg, 1204);
             PickDate(dlg, 1201, 3, 6, 1992);
             PickDate(dlg, 1202, 3, 5, 1992);
         },
         qln::kIdsFromDateEarlier, 0},
        {"card, a field twice", qln::CmdCardReport, 35,
         [](HWnd dlg) {
             plat::testing::PickItem(dlg, 12, 1);
             plat::testing::PickItem(dlg, 12, 0);
             // Field 1 is refused the second time even though field 0 was picked in between.
             plat::testing::PickItem(dlg, 12, 1);
         },
         qln::kIdsFieldExists, plat::MbSystemModal},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        // A fresh driver for each case, so no handler of the case before is left.
        plat::testing::DialogDriver dialogs;
        bool stayedOpen = false;
        dialogs.On(c.dialog, [&](HWnd dlg) {
            c.act(dlg);
            // Dialog 35 refuses at the pick itself. Pressing OK there would go on with the two
            // fields already taken.
            if (c.dialog != 35) plat::testing::PressButton(dlg, plat::IdOk);
            // Noted before Cancel, which closes the dialog.
            stayedOpen = plat::IsWindow(dlg) && plat::IsWindowVisible(dlg);
            plat::testing::PressButton(dlg, plat::IdCancel);
        });
        Dispatch(c.command);
        EXPECT_EQ(Messages(), std::vector<int>{c.message}) << c.name;
        // The EXPECT above does not stop the test, so the first box is looked at only if there is
        // one.
        if (!boxes.Shown().empty()) {
            EXPECT_EQ(boxes.Shown()[0].style & plat::MbSystemModal, c.style) << c.name;
        }
        EXPECT_TRUE(stayedOpen) << c.name;
        EXPECT_FALSE(qln::HasReport(qln::Reports())) << c.name;
    }
}

TEST_F(ReportBuild, MasterTaskReportThroughDialog2132) {
    StartInReports();
    qln::TaskLists& lists = qln::Schedule().days.taskLists;
    // Each name ends in a tab and is known by its place from zero, so category 1 below is Office.
    std::strcpy(lists.names.categories.data(), "Home\tOffice\t");
    std::strcpy(lists.names.assignees.data(), "Ann\tBob\t");
    lists.master.flags[0] = qln::TaskFlag::TaskUsed | qln::TaskFlag::TaskDone;
    lists.master.flags[1] = qln::TaskFlag::TaskUsed;
    lists.master.tasks[0].category = 1;
    // Two entries are filled here, so the loop pads from row 2 up to kMasterRows.
    std::string area = "File taxes"s + qln::kEntryEnd + "Open task" + qln::kEntryEnd;
    for (int r = 2; r < qln::kMasterRows; ++r)
        area += qln::kEntryEnd;
    std::fill(lists.master.text.begin(), lists.master.text.end(), '\0');
    std::copy(area.begin(), area.end(), lists.master.text.begin());
    auto lines = [](HWnd dlg, int id) {
        std::vector<std::string> out;
        const auto n = plat::SendDlgItemMessage(dlg, id, Msg::ListGetCount);
        for (int i = 0; i < n; ++i) {
            std::string text;
            plat::SendDlgItemMessage(dlg, id, Msg::ListGetText, static_cast<plat::WParam>(i),
                                     reinterpret_cast<plat::LParam>(&text));
            out.push_back(text);
        }
        return out;
    };
    plat::testing::DialogDriver dialogs;
    dialogs.On(2132, [&](HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 1223), "&From Daily");
        plat::testing::PressButton(dlg, 1223);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 1223), "&From Master");
        // Master tasks are reported without a date range. This is why OK works below with both
        // boxes empty, while the daily list is refused for the same.
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1201)));
        // Category shows its names; a click includes one.
        plat::testing::PressButton(dlg, 1219);
        // List 1221 offers the names and 1222 holds those included. Both are shared by Category
        // and Assign To, whichever was checked last.
        EXPECT_EQ(lines(dlg, 1221), (std::vector<std::string>{"Home", "Office"}));
        plat::testing::PickItem(dlg, 1221, 1);
        EXPECT_EQ(lines(dlg, 1222), std::vector<std::string>{"Office"});
        // Assign To takes the lists; Category waits in its third state.
        plat::testing::PressButton(dlg, 1220);
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1219), plat::Indeterminate);
        EXPECT_EQ(lines(dlg, 1221), (std::vector<std::string>{"Ann", "Bob"}));
        // Unchecking Assign To gives them back to Category, its choice kept.
        plat::testing::PressButton(dlg, 1220);
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1219), plat::Checked);
        EXPECT_EQ(lines(dlg, 1222), std::vector<std::string>{"Office"});
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    Dispatch(qln::CmdTaskReport);
    ASSERT_TRUE(qln::HasReport(qln::Reports()));
    // Only the Office task is left. The open task was given no category and does not appear.
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"\tFile taxes\t\tCOMPLETED\t\tOffice\t\t\0"s});
}

TEST_F(ReportBuild, HistoryDatesAreClearedByADoubleClick) {
    StartInReports();
    AddCard("Adams", "Name: Adams\r\n");
    AddCard("Baker", "Name: Baker\r\n");
    AddCard("Clark", "Name: Clark\r\n");
    plat::testing::DialogDriver dialogs;
    dialogs.On(2134, [&](HWnd dlg) {
        PickDate(dlg, 1201, 3, 6, 1992);
        EXPECT_EQ(BoxText(dlg, 1201), "3/6/92");
        plat::SendMessage(dlg, Msg::Command, plat::MakeWParam(1201, plat::LbnDblClk),
                          plat::ToLParam(plat::GetDlgItem(dlg, 1201)));
        // The double click empties the box, taking the From date back.
        EXPECT_EQ(plat::SendDlgItemMessage(dlg, 1201, Msg::ListGetCount), 0);
        // With an option chosen and no dates at all the build goes ahead. The message below is
        // therefore about finding nothing, not about missing dates.
        plat::testing::PressButton(dlg, 1203);
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    Dispatch(qln::CmdHistoryReport);
    // No card holds a history entry.
    EXPECT_EQ(Messages(), std::vector<int>{qln::kIdsEventNotFound});
    EXPECT_FALSE(qln::HasReport(qln::Reports()));
}

TEST_F(ReportBuild, HistoryNeedsMoreThanOneCard) {
    StartInReports();
    // Without handlers the driver just records which dialogs open; here the refusal must come
    // before any does.
    plat::testing::DialogDriver dialogs;
    Dispatch(qln::CmdHistoryReport);
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_EQ(Messages(), std::vector<int>{qln::kIdsHistoryNeedsCards});
}

} // namespace
