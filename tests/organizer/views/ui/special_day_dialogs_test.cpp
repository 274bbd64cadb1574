/*
 * Drives the special day dialog (1010), the conference dialog (1011) and the DAYSELECT grid they
 * contain. For the dialogs, steps registered through OnOpen run inside the Run call, and the list
 * passed to it is checked after it returns. The last two tests create a grid directly under a
 * plain parent window, send it clicks and read pixels from its image. Those grids take their mode
 * and day from DaySelectGlobals, which outlives a single test, so the values have to be set before
 * the window is created.
 */
#include "organizer/views/ui/special_day_dialogs.h"

#include "organizer/views/day_select.h"
#include "organizer/views/ui/day_select_window.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/user/dialog.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::HWnd;
using plat::Msg;

const qln::TimeValue kToday = qln::MakeTime(126, 4, 10, 9); // Sunday 10 May 2026

// The grid's window class must be registered before a dialog that contains one opens, so this is
// done in SetUp.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::InitWindowing();
        ASSERT_TRUE(qln::RegisterDaySelectClass());
    }
    // Runs `steps` on the dialog as it opens.
    void OnOpen(int templateId, std::function<void(HWnd)> steps) {
        dialogs.On(templateId, std::move(steps));
    }

    plat::testing::DialogDriver dialogs;
    plat::testing::MessageBoxRecorder boxes;
};

// Sends what a control would send its dialog, straight to the dialog and with no real click. Code
// 0 is a button click in Windows.
void Command(HWnd dlg, int id, unsigned code = 0) {
    plat::SendMessage(dlg, Msg::Command, plat::MakeWParam(static_cast<unsigned>(id), code),
                      plat::ToLParam(plat::GetDlgItem(dlg, id)));
}

// Setting the selection by message does not notify the dialog in Windows, so the change is
// announced with a second message.
void Choose(HWnd dlg, int id, int index) {
    plat::SendDlgItemMessage(dlg, id, Msg::ComboSetCurSel, static_cast<plat::WParam>(index));
    Command(dlg, id, plat::CbnSelChange);
}

// Coordinates are in pixels from the grid's own top left corner, not the dialog's.
void ClickGrid(HWnd dlg, int id, int x, int y) {
    plat::SendMessage(plat::GetDlgItem(dlg, id), Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(x, y));
}

TEST_F(DialogTest, SpecialDayDialogAddsARecord) {
    qln::SpecialDayList list;
    int monthItems = 0;
    OnOpen(1010, [&](HWnd dlg) {
        monthItems = static_cast<int>(plat::SendDlgItemMessage(dlg, 300, Msg::ComboGetCount));
        EXPECT_EQ(plat::SendDlgItemMessage(dlg, 300, Msg::ComboGetCurSel), 4); // today's month
        // With no name the dialog shows message 805 and adds nothing, as the count of 1 after the
        // next add confirms.
        Command(dlg, 46);                                                      // no name yet
        plat::SetDlgItemText(dlg, 110, "Mother's Day");
        Choose(dlg, 300, 4);
        // Button 132 stands for the second week and 140 for Sunday, so the record becomes a rule,
        // the second Sunday in May, instead of a fixed day.
        Command(dlg, 132);
        Command(dlg, 140);
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 132), plat::Checked);
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 140), plat::Checked);
        Command(dlg, 46);
        EXPECT_EQ(plat::SendDlgItemMessage(dlg, 110, Msg::ComboGetCount), 1);
        // August: a click in the blank cells after the 31st picks the 31st.
        plat::SetDlgItemText(dlg, 110, "Last of August");
        // A second press releases each button. Left down, they would make this record a rule too,
        // and its week would not be kNoWeek.
        Command(dlg, 132); // clear the week again
        Command(dlg, 140);
        Choose(dlg, 300, 7);
        // August 2026 starts on a Saturday, so 6 blank cells and 31 days fill 37 of the 42 cells
        // in six rows. The bottom right corner therefore lies past the 31st.
        plat::Rect grid = plat::GetClientRect(plat::GetDlgItem(dlg, 901));
        ClickGrid(dlg, 901, grid.Width() - 2, grid.Height() - 2);
        Command(dlg, 46);
        Command(dlg, 2);
    });
    // Button 2 closes the dialog, but records added before that stay in the list and the result is
    // still 1.
    EXPECT_EQ(qln::RunSpecialDayDialog(nullptr, list, kToday), 1);
    EXPECT_EQ(monthItems, 13);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 805);
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[0].name, "Mother's Day");
    EXPECT_EQ(list.records[0].month, 4);
    EXPECT_EQ(list.records[0].week, 2);
    EXPECT_EQ(list.records[0].weekday, 0);
    EXPECT_EQ(list.records[1].name, "Last of August");
    EXPECT_EQ(list.records[1].month, 7);
    EXPECT_EQ(list.records[1].day, 31);
    EXPECT_EQ(list.records[1].week, qln::kNoWeek);
    // 9 May 1993 was the second Sunday of its month, so the rule holds in other years than the one
    // it was entered in.
    EXPECT_EQ(qln::SpecialDayName(list, qln::MakeTime(93, 4, 9, 12)), "Mother's Day");
}

// Picking a rule after a dated record: the grid marks the day the rule
// falls on this year, not the day the dated record had.
TEST_F(DialogTest, SpecialDayGridMarksTheFourthThursdayOfNovember) {
    qln::SpecialDayList list;
    qln::SpecialDay christmas;
    christmas.name = "Christmas";
    christmas.month = christmas.chosenMonth = 11;
    christmas.day = 25;
    // The copy keeps day 25, while the fourth Thursday of November 2026 is the 26th. A grid that
    // went by the stored day would mark the wrong cell.
    qln::SpecialDay thanksgiving = christmas;
    thanksgiving.name = "Thanksgiving";
    thanksgiving.month = thanksgiving.chosenMonth = 10;
    thanksgiving.week = 4;
    thanksgiving.weekday = 4;
    qln::InsertSpecialDay(list, christmas, 126);
    qln::InsertSpecialDay(list, thanksgiving, 126);
    QImage image;
    int thursday4 = -1, thursday5 = -1, weekdayChecked = 0;
    OnOpen(1010, [&](HWnd dlg) {
        Choose(dlg, 110, 1); // Christmas
        // Thanksgiving was inserted second but is item 0, since November comes before December.
        Choose(dlg, 110, 0); // Thanksgiving
        EXPECT_EQ(plat::SendDlgItemMessage(dlg, 300, Msg::ComboGetCurSel), 10);
        thursday4 = plat::IsDlgButtonChecked(dlg, 134);
        thursday5 = plat::IsDlgButtonChecked(dlg, 131);
        // Weekday buttons count up from 140 for Sunday, so 144 is Thursday.
        weekdayChecked = plat::IsDlgButtonChecked(dlg, 144);
        // The picture is taken while the dialog is open, because the grid goes away with it.
        image = plat::WidgetOf(plat::GetDlgItem(dlg, 901))->grab().toImage();
        Command(dlg, 2);
    });
    EXPECT_EQ(qln::RunSpecialDayDialog(nullptr, list, kToday), 1);
    EXPECT_EQ(thursday4, plat::Checked);
    EXPECT_EQ(thursday5, plat::Unchecked);
    EXPECT_EQ(weekdayChecked, plat::Checked);
    ASSERT_FALSE(image.isNull());
    // November 2026 starts on a Sunday: five rows; the 26th is in row 4,
    // column 5 (Thursday), the 25th beside it.
    const int cw = image.width() / 7, ch = image.height() / 5;
    auto cell = [&](int column, int row) {
        // Samples two pixels inside the cell's corner, clear of the line along its edge. Columns
        // and rows count from 1.
        return image.pixelColor((column - 1) * cw + 2, (row - 1) * ch + 2);
    };
    // Inverting turns the gray 192 into 255 - 192 = 63.
    EXPECT_EQ(cell(5, 4), QColor(63, 63, 63));    // inverted
    EXPECT_EQ(cell(4, 4), QColor(192, 192, 192)); // the 25th is not
}

TEST_F(DialogTest, ConferenceDialogAddsAConferenceAndRefusesAStartAfterItsEnd) {
    qln::ConferenceList list;
    OnOpen(1011, [&](HWnd dlg) {
        plat::SetDlgItemText(dlg, 110, "Fair");
        Choose(dlg, 300, 6); // start in July, after the end (today)
        // A start of 10 July against an end of 10 May is refused with a beep, and the combo box
        // stays empty.
        Command(dlg, 46);
        EXPECT_EQ(plat::SendDlgItemMessage(dlg, 110, Msg::ComboGetCount), 0);
        // Combo 300 sets the start's month and 120 the end's, both counted from 0.
        Choose(dlg, 300, 4);
        Choose(dlg, 120, 5); // end in June
        // The end grid: the 1st of June 2026 is a Monday; a click in the first cell picks it.
        ClickGrid(dlg, 122, 1, 1);
        Command(dlg, 46);
        Command(dlg, 2);
    });
    EXPECT_EQ(qln::RunConferenceDialog(nullptr, list, kToday), 1);
    EXPECT_EQ(boxes.Beeps(), 1);
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].text, "Fair");
    EXPECT_EQ(list.records[0].start, (qln::DateYMD{126, 4, 10}));
    EXPECT_EQ(list.records[0].end, (qln::DateYMD{126, 5, 1}));
    // The end day itself still belongs to the conference; the day after does not.
    EXPECT_EQ(qln::ConferenceText(list, qln::MakeTime(126, 5, 1, 12)), "Fair");
    EXPECT_EQ(qln::ConferenceText(list, qln::MakeTime(126, 5, 2, 12)), "");
}

// The grids need a parent window, and this one leaves each message to the default handling.
plat::LResult ParentProc(HWnd w, Msg msg, plat::WParam wp, plat::LParam lp) {
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST_F(DialogTest, MultiDayGridKeepsEightDaysAndBeepsOnBlankCells) {
    plat::WindowClass cls;
    cls.name = "DaySelectTestParent";
    cls.proc = ParentProc;
    plat::RegisterClass(cls);
    HWnd parent = plat::CreateWindow("DaySelectTestParent", "", plat::WsOverlapped, 0, 0, 300, 200,
                                     nullptr, 0);
    ASSERT_TRUE(parent);
    auto& shared = qln::DaySelectGlobals();
    // The stale count of 3 lets the check below show that creating the grid empties the list.
    shared.multiDays.count = 3; // a new grid starts with an empty list
    shared.multiDayMode = true;
    HWnd grid = plat::CreateWindow("DAYSELECT", "", plat::WsChild | plat::WsVisible, 0, 0, 140, 100,
                                   parent, 7);
    ASSERT_TRUE(grid);
    EXPECT_EQ(shared.multiDays.count, 0u);
    plat::Rect client = plat::GetClientRect(grid);
    int cw = client.Width() / 7, ch = client.Height() / 5;
    auto click = [&](int day) {
        plat::SendMessage(
            grid, Msg::LButtonDown, plat::MkLButton,
            plat::MakeLParam(((day - 1) % 7) * cw + cw / 2, ((day - 1) / 7) * ch + ch / 2));
    };
    for (int day = 1; day <= 9; ++day)
        click(day);
    // The ninth day is turned away silently: the single beep counted further down belongs to the
    // blank cell.
    EXPECT_EQ(shared.multiDays.count, 8u);
    EXPECT_FALSE(shared.multiDays.Contains(9));
    // Clicking a chosen day again takes it out of the list.
    click(4);
    EXPECT_FALSE(shared.multiDays.Contains(4));
    // Column 6 of row 4 is cell 35, beyond the last day of the longest month.
    plat::SendMessage(grid, Msg::LButtonDown, plat::MkLButton,
                      plat::MakeLParam(6 * cw + 1, 4 * ch + 1));
    EXPECT_EQ(boxes.Beeps(), 1);
    // Chosen cells are drawn inverted: day 1 is chosen, day 4 no longer.
    QImage image = plat::WidgetOf(grid)->grab().toImage();
    QColor chosen = image.pixelColor(2, 2), plain = image.pixelColor(3 * cw + 2, 2);
    EXPECT_EQ(plain, QColor(192, 192, 192));
    EXPECT_EQ(chosen, QColor(63, 63, 63));
    // Put back because the globals are shared with whatever grid is created next.
    shared.multiDayMode = false;
    plat::DestroyWindow(parent);
}

// Whether any pixel of the rectangle has the colour.
bool HasColor(const QImage& image, QRect area, QColor color) {
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color) return true;
    return false;
}

TEST_F(DialogTest, SingleDayGridDrawsSixRowsForALongMonthFromASaturday) {
    plat::WindowClass cls;
    cls.name = "DaySelectTestParent2";
    cls.proc = ParentProc;
    plat::RegisterClass(cls);
    HWnd parent = plat::CreateWindow("DaySelectTestParent2", "", plat::WsOverlapped, 0, 0, 300, 200,
                                     nullptr, 0);
    auto& shared = qln::DaySelectGlobals();
    shared.multiDayMode = false;
    // The day is stored under control id 7 before the window exists, and the grid created below
    // with that id draws it. The second 7 is August.
    qln::SetDaySelectDay(shared.StateFor(7, false), 7, 126, 10); // August 2026, the 10th
    HWnd grid = plat::CreateWindow("DAYSELECT", "", plat::WsChild | plat::WsVisible, 0, 0, 140, 120,
                                   parent, 7);
    ASSERT_TRUE(grid);
    QImage image = plat::WidgetOf(grid)->grab().toImage();
    const QColor gray(192, 192, 192), line(0, 0, 0), red(255, 0, 0), blue(0, 0, 255);
    // Rows of 20 pixels: the last line lies between rows five and six.
    EXPECT_EQ(image.pixelColor(1, 100), line);
    EXPECT_EQ(image.pixelColor(1, 110), gray);
    EXPECT_EQ(image.pixelColor(20, 110), line);
    // Sunday the 2nd in red, Monday the 3rd in blue; the 10th inverted.
    EXPECT_TRUE(HasColor(image, QRect(1, 21, 18, 18), red));
    EXPECT_FALSE(HasColor(image, QRect(21, 21, 18, 18), red));
    EXPECT_TRUE(HasColor(image, QRect(21, 21, 18, 18), blue));
    // This point is in the second column of row three: cell 16, less 6 blanks, is the 10th.
    EXPECT_EQ(image.pixelColor(22, 42), QColor(63, 63, 63));
    plat::DestroyWindow(parent);
}

} // namespace
