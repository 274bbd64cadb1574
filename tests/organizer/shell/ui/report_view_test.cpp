// The report view driven through the main window: files opened through File
// Open, the window's mouse, the dialogs of the view, Save As and shutdown.
#include "organizer/base/commands.h"
#include "organizer/base/profile_access.h"
#include "organizer/base/string_ids.h"
#include "organizer/reports/report_state.h"
#include "organizer/reports/ui/report_window.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "tests/organizer/reports/report_fixture.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"
#include "tests/support/dos_files.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::Msg;
using qln::testing::FixtureReport;
using qln::testing::NumericFixture;
using qln::testing::ReadBytes;
using qln::testing::ReportBytes;
using qln::testing::WriteBytes;

// Tests write a report file, open it through the menu and send mouse and scroll messages straight
// to the report window. Results are read from four places: the layout of the last paint, the
// window's pixels, the shared report state and the bytes of the file.
class ReportView : public qln::testing::OrganizerTest {
protected:
    // Starts in the report view with the fixture written as C:\NAME.
    std::string StartWith(const FixtureReport& r, const std::string& name = "CALLS.RPT") {
        const std::string path = "C:\\" + name;
        // The report is only written here, not opened; a test passes the returned path to
        // OpenThroughDialog when it wants it shown.
        WriteBytes(path, ReportBytes(r));
        Start();
        Press(6);
        return path;
    }
    // File Open of the report view, the name typed into the Open dialog.
    void OpenThroughDialog(const std::string& name) {
        plat::testing::DialogDriver dialogs;
        dialogs.On(1, [&](HWnd dlg) {
            EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "*.RPT");
            // The name may lack drive and extension: "CALLS" opens C:\CALLS.RPT.
            plat::SetDlgItemText(dlg, 11, name);
            plat::testing::PressButton(dlg, plat::IdOk);
        });
        Dispatch(qln::CmdOpen);
        // PaintedReportLayout describes the last paint, so without this a test would measure the
        // report shown before.
        Paint();
    }
    HWnd Report() { return qln::ReportWindowHandle(); }
    // Pending Qt events are handled first, then UpdateWindow paints whatever is still invalid at
    // once.
    void Paint() {
        QApplication::processEvents();
        plat::UpdateWindow(Report());
    }
    // Positions are in the window's client pixels. The left button counts as held unless keys says
    // otherwise, so releases and plain moves pass 0.
    void Mouse(Msg msg, int x, int y, plat::WParam keys = plat::MkLButton) {
        plat::SendMessage(Report(), msg, keys, plat::MakeLParam(x, y));
        Paint();
    }
    QImage Grab() { return plat::WidgetOf(Report())->grab().toImage(); }
    // The window's pixels as the last paint left them (a grab would paint it all again).
    std::vector<plat::Rgb> Surface() {
        std::vector<plat::Rgb> pixels;
        plat::HDC dc = plat::GetDC(Report());
        dc->SaveDC();
        // Pixels are read by device position, so the mapping mode is set to Text for the loop and
        // put back by RestoreDC(-1), which returns to the latest SaveDC.
        dc->SetMapMode(plat::MapMode::Text);
        const plat::Rect r = plat::GetClientRect(Report());
        // Stored row after row, so the pixel at x, y has index y * width + x.
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(dc->GetPixel({x, y}));
        dc->RestoreDC(-1);
        plat::ReleaseDC(Report(), dc);
        return pixels;
    }
    bool Grayed(unsigned command) {
        Dispatch(0); // nothing
        // InitMenu is what a menu sends when it is about to open. The main window brings its items
        // up to date then, and the state read below would be stale without it.
        plat::SendMessage(Main(), Msg::InitMenu);
        return plat::GetMenuState(plat::GetMenu(Main()), command, plat::MfByCommand) &
               plat::MfGrayed;
    }
};

TEST_F(ReportView, TheEmptyGridAndASmallReportArePainted) {
    Start();
    Press(6);
    Paint();
    QImage empty = Grab();
    ASSERT_FALSE(empty.isNull());
    // Raised light-gray heading cells along the top, white cells below.
    EXPECT_EQ(empty.pixel(empty.width() / 2, 5) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(empty.pixel(empty.width() / 2, empty.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(Grayed(qln::CmdSaveAs));
    EXPECT_TRUE(Grayed(qln::CmdCopyToClipboard));

    FixtureReport r = NumericFixture();
    // The part before the tab is the title and the part after it the subtitle.
    r.header = "Calls\tby quarter\r\n";
    WriteBytes("C:\\CALLS.RPT", ReportBytes(r));
    OpenThroughDialog("CALLS");
    EXPECT_EQ(qln::Reports().path, "C:\\CALLS.RPT");
    EXPECT_NE(plat::GetWindowText(Main()).find("C:\\CALLS.RPT"), std::string::npos);
    const qln::ReportLayout l = qln::PaintedReportLayout();
    EXPECT_GT(l.tableTop, 0); // the title and the subtitle above the table
    ASSERT_EQ(l.columns.size(), 3u);
    // Column widths are stored in twips, 1440 to the inch. At 96 dots an inch 1000 twips are 66.67
    // pixels, 66 in integer division, and the tolerance of 1 admits either rounding.
    EXPECT_NEAR(l.columns[0].right - l.columns[0].left, 1000 * 96 / 1440, 1);
    QImage shown = Grab();
    // The middle of the first row, used for every pixel and click below.
    const int y = l.headingBottom + l.rowHeight / 2;
    EXPECT_EQ(shown.pixel(2, y) & 0xFFFFFF, 0xC0C0C0u); // the row number's raised cell
    // Some text was drawn in the first cell.
    int dark = 0;
    // Only pure black counts, and a margin is left above and below so that the cell's border lines
    // are not taken for text.
    for (int x = l.columns[0].left; x < l.columns[0].right; ++x)
        for (int dy = -l.rowHeight / 2 + 1; dy < l.rowHeight / 2 - 1; ++dy)
            if ((shown.pixel(x, y + dy) & 0xFFFFFF) == 0) ++dark;
    EXPECT_GT(dark, 5);
    EXPECT_FALSE(Grayed(qln::CmdSaveAs));
    EXPECT_TRUE(Grayed(qln::CmdCopyToClipboard)); // no selection yet
    Mouse(Msg::LButtonDown, l.columns[1].left + 5, y);
    Mouse(Msg::LButtonUp, l.columns[1].left + 5, y, 0);
    EXPECT_FALSE(Grayed(qln::CmdCopyToClipboard));
    // The selected cell shows inverted.
    EXPECT_EQ(Grab().pixel(l.columns[1].right - 3, y) & 0xFFFFFF, 0u);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Scrolling may move the old pixels and paint just the strip that came free. The test compares
// that result with a complete repaint at the same position, so anything left behind or missed
// shows.
TEST_F(ReportView, ScrollingByRowsPaintsWhatAFullPaintPaints) {
    FixtureReport r = NumericFixture();
    r.header = "Title\tSubtitle\r\n";
    for (int i = 0; i < 60; ++i)
        r.rows.push_back({std::to_string(i) + "\t" + std::to_string(i * 2) + "\tx\t", 0, 3.0 * i});
    const std::string path = StartWith(r);
    OpenThroughDialog(path);
    const HWnd w = Report();
    int min = 0, max = 0;
    plat::GetScrollRange(w, plat::SbVert, &min, &max);
    // The fixture's 3 rows and the 60 added make 63, and the range ends one beyond.
    EXPECT_EQ(max, 63 + 1);
    // x = 3 lies in the row number, so the whole row is selected and its inverted pixels take part
    // in the scrolling.
    Mouse(Msg::LButtonDown, 3, qln::PaintedReportLayout().headingBottom + 3); // row 1 selected
    Mouse(Msg::LButtonUp, 3, qln::PaintedReportLayout().headingBottom + 3, 0);
    // Expected first rows, counted from zero. 0 marks the page step, whose length depends on the
    // window's height and is checked only roughly after the loop.
    const std::pair<unsigned, int> steps[] = {
        {plat::SbLineDown, 1}, {plat::SbLineDown, 2}, {plat::SbLineUp, 1}, {plat::SbPageDown, 0}};
    for (const auto& [code, firstRow] : steps) {
        plat::SendMessage(w, Msg::VScroll, plat::MakeWParam(code, 0));
        Paint();
        if (firstRow) {
            EXPECT_EQ(qln::Reports().firstRow, firstRow);
        }
        const auto scrolled = Surface();
        // A null rectangle invalidates the whole window, so the next Paint draws all of it.
        plat::InvalidateRect(w, nullptr, true);
        Paint();
        EXPECT_TRUE(scrolled == Surface()) << code;
    }
    EXPECT_GT(qln::Reports().firstRow, 3); // a page of rows
    plat::SendMessage(w, Msg::HScroll, plat::MakeWParam(plat::SbLineDown, 0));
    EXPECT_EQ(qln::Reports().firstColumn, 1);
    // The table has 3 columns, so thumb position 40 is held to the last one, index 2.
    plat::SendMessage(w, Msg::HScroll, plat::MakeWParam(plat::SbThumbPosition, 40));
    EXPECT_EQ(qln::Reports().firstColumn, 2);
}

TEST_F(ReportView, DoubleClickOnTheCornerShowsTotalsAndStoresTheKind) {
    const std::string path = StartWith(NumericFixture());
    OpenThroughDialog(path);
    const auto before = ReadBytes(path);
    // With no header above the table, this point is in the corner cell over the row numbers.
    Mouse(Msg::LButtonDblClk, 3, 3);
    const auto after = ReadBytes(path);
    // The kind is a single byte at offset 8, changed in place: the file keeps its length and the
    // bytes before it stay as they were.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[8], 9);
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 8),
              std::vector(before.begin(), before.begin() + 8));
    // The 3 rows of the fixture and the SUM row.
    EXPECT_EQ(qln::ReportRowCount(qln::Reports()), 4);
    const auto total = qln::PaintedReportLayout().columns.back();
    EXPECT_EQ(total.column, 3);              // TOTAL, left without a width by its builder,
    EXPECT_GT(total.right - total.left, 20); // is as wide as its name

    // Reopened, the SUM row and the TOTAL column are there again.
    qln::ResetReportState();
    OpenThroughDialog(path);
    EXPECT_EQ(qln::ReportRowCount(qln::Reports()), 4);
    EXPECT_EQ(qln::ReportColumnCount(qln::Reports()), 4);

    // A kind-1 report ignores double clicks.
    FixtureReport plain = NumericFixture();
    plain.kind = 1;
    WriteBytes("C:\\PLAIN.RPT", ReportBytes(plain));
    OpenThroughDialog("PLAIN");
    const auto plainBytes = ReadBytes("C:\\PLAIN.RPT");
    Mouse(Msg::LButtonDblClk, 3, 3);
    Dispatch(qln::CmdTotal);
    // Neither the double click nor the Total command may touch the file.
    EXPECT_EQ(ReadBytes("C:\\PLAIN.RPT"), plainBytes);
}

TEST_F(ReportView, BorderDraggedPastItsLeftEdgeKeepsFivePixels) {
    const std::string path = StartWith(NumericFixture());
    OpenThroughDialog(path);
    qln::ReportLayout l = qln::PaintedReportLayout();
    const int border = l.columns[1].right;
    // Borders are dragged in the heading, so y is its middle, while the pixels are looked at
    // further down, in the first row.
    const int y = (l.tableTop + l.headingBottom) / 2;
    Mouse(Msg::MouseMove, border, y, 0);
    const int width = plat::GetClientRect(Report()).right;
    const int body = l.headingBottom + l.rowHeight / 2;
    auto at = [&](const std::vector<plat::Rgb>& pixels, int x) {
        return pixels[static_cast<std::size_t>(body * width + x)];
    };
    // Taken after the mouse has come to rest on the border but before the button goes down, as the
    // picture to which each moved line must give way.
    const auto before = Surface();
    Mouse(Msg::LButtonDown, border, y);
    EXPECT_EQ(at(Surface(), border), plat::colors::kBlack);
    // The line moves; what lay under it comes back.
    Mouse(Msg::MouseMove, border + 20, y);
    const auto moved = Surface();
    EXPECT_EQ(at(moved, border + 20), plat::colors::kBlack);
    EXPECT_EQ(at(moved, border), at(before, border));
    // This place was white before, so the black found there was the line and not some text.
    EXPECT_EQ(at(before, border + 20), plat::colors::kWhite);
    // 200 pixels to the left is beyond the column's own left edge, where the width would turn
    // negative; it stops at 5 pixels instead.
    Mouse(Msg::MouseMove, border - 200, y);
    Mouse(Msg::LButtonUp, border - 200, y, 0);
    const auto bytes = ReadBytes(path);
    // The stored width is two bytes, low byte first, in twips: 5 * 1440 / 96 = 75.
    EXPECT_EQ(bytes[715 + 62 + 51] | (bytes[715 + 62 + 52] << 8), 5 * 1440 / 96);
    l = qln::PaintedReportLayout();
    EXPECT_EQ(l.columns[1].right - l.columns[1].left, 5);

    // Dragged out of the window on the right, the table scrolls by a column
    // and the border lands where the mouse was let go.
    l = qln::PaintedReportLayout();
    const int second = l.columns[2].right;
    Mouse(Msg::LButtonDown, second, y);
    Mouse(Msg::MouseMove, width + 10, y);
    Mouse(Msg::LButtonUp, width + 10, y, 0);
    EXPECT_EQ(qln::Reports().firstColumn, 1);
    // The layout lists only the columns on show. After scrolling by one, its entry 1 is the
    // table's column 2, which was entry 2 when the drag began.
    l = qln::PaintedReportLayout();
    EXPECT_NEAR(l.columns[1].right, width + 10, 1);

    // Fixed Column Width, then reopened: every column one inch.
    Dispatch(qln::CmdFixedColumnWidth);
    // Reopening reads the widths from the file, so this also proves that the command stored them.
    OpenThroughDialog(path);
    for (const auto& c : qln::Reports().table.columns)
        EXPECT_EQ(c.width, 1440);
    // Fitting gives every column room for its widest text.
    Dispatch(qln::CmdAdjustColumnWidth);
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(qln::Reports().table.columns[static_cast<std::size_t>(c)].width, 100);
    // Below the 1440 just set, so the fitting really changed the column.
    EXPECT_LT(qln::Reports().table.columns[0].width, 1440);
}

TEST_F(ReportView, CopyOfAWholeRowAndAWholeColumn) {
    const std::string path = StartWith(NumericFixture());
    OpenThroughDialog(path);
    const qln::ReportLayout l = qln::PaintedReportLayout();
    // One and a half rows below the heading is the middle of row 2.
    const int row2 = l.headingBottom + l.rowHeight + l.rowHeight / 2;
    Mouse(Msg::LButtonDown, 3, row2);
    Mouse(Msg::LButtonUp, 3, row2, 0);
    Dispatch(qln::CmdCopyToClipboard);
    // A whole row starts with its number, then come the cells, each followed by a tab. The third
    // cell is empty and leaves only its tab.
    EXPECT_EQ(plat::GetClipboardText().value_or(""), "2\t4\t2\t\t\r\n");
    const int heading = (l.tableTop + l.headingBottom) / 2;
    Mouse(Msg::LButtonDown, l.columns[0].left + 5, heading);
    Mouse(Msg::MouseMove, l.columns[1].left + 5, heading);
    Mouse(Msg::LButtonUp, l.columns[1].left + 5, heading, 0);
    Dispatch(qln::CmdCopyToClipboard);
    // Dragging over two headings takes both columns. The heading line has no tab at its end while
    // the rows do, and the third row, empty in both columns, is copied too.
    EXPECT_EQ(plat::GetClipboardText().value_or(""), "Q1\tQ2\r\n3\t2.5\t\r\n4\t2\t\r\n\t\t\r\n");
}

// Types more than fits into both fields. The title is cut from 95 to 90 characters; the subtitles
// are cut at 300, made of 150, a line break of 2 and 148 of the 200 typed last.
TEST_F(ReportView, HeaderDialogStoresTheLongestHeader) {
    const std::string path = StartWith(NumericFixture());
    OpenThroughDialog(path);
    plat::testing::DialogDriver dialogs;
    dialogs.On(37, [](HWnd dlg) {
        plat::testing::TypeText(plat::GetDlgItem(dlg, 11), std::string(95, 'T'));
        plat::testing::TypeText(plat::GetDlgItem(dlg, 110), std::string(150, 's'));
        // Enter types a line break into the subtitles.
        plat::SendMessage(dlg, Msg::Command, plat::MakeWParam(plat::IdOk, plat::BnClicked));
        plat::testing::TypeText(plat::GetDlgItem(dlg, 110), std::string(200, 'u'));
        // Enter stands for IdOk and is taken up by the line break, so the dialog is closed by its
        // own button 38.
        plat::testing::PressButton(dlg, 38);
    });
    Dispatch(qln::CmdHeader);
    const auto b = ReadBytes(path);
    const std::string expected = std::string(90, 'T') + "\t" + std::string(150, 's') + "\r\n" +
                                 std::string(148, 'u') + "\r\n";
    // The header's length is stored in two bytes, low byte first, ahead of the text: 90 + 1 + 150
    // + 2 + 148 + 2 = 393. It is asserted because the next line reads that many bytes.
    ASSERT_EQ(b[213] | (b[214] << 8), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(b.begin() + 215, b.begin() + 215 + static_cast<long>(expected.size())),
              expected);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ReportView, SaveAsThroughItsDialog) {
    struct Case {
        const char* what;
        bool targetExists;
        std::vector<int> answers; // to 130
        bool saved;
        int dialogs;
    };
    // Refusing to overwrite does not end the command: the dialog comes back, which makes two
    // openings in the last case.
    const Case cases[] = {
        {"new name", false, {}, true, 1},
        {"existing, OK", true, {plat::IdOk}, true, 1},
        {"existing, Cancel, then cancelled", true, {plat::IdCancel}, false, 2},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        qln::ResetReportState();
        // Written anew each round, since a successful save takes the file away from its old name.
        WriteBytes("C:\\CALLS.RPT", ReportBytes(NumericFixture()));
        const auto report = ReadBytes("C:\\CALLS.RPT");
        std::filesystem::remove(plat::ResolveDosName("C:\\JUNE.RPT").host);
        // Content unlike any report, so it is plain afterwards whether the file was replaced.
        if (c.targetExists) WriteBytes("C:\\JUNE.RPT", qln::testing::Bytes(10, 'j'));
        // The program is started in the first round only and goes on running through the others.
        if (Main() == nullptr) {
            Start();
            Press(6);
        }
        OpenThroughDialog("C:\\CALLS.RPT");
        // Queued before the command, as the question comes up while Dispatch is running.
        for (int a : c.answers)
            boxes.Answer({a});
        int opened = 0;
        plat::testing::DialogDriver dialogs;
        dialogs.On(2135, [&](HWnd dlg) {
            ++opened;
            // The second opening is cancelled. Answering it like the first would ask about the
            // same existing file again.
            if (opened > 1) {
                plat::testing::PressButton(dlg, plat::IdCancel);
                return;
            }
            EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "*.RPT");
            // The pattern "*.RPT" is no name to save under, so OK stays off until EnChange makes
            // the dialog look at the new text.
            EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, plat::IdOk)));
            plat::SetDlgItemText(dlg, 11, "june");
            plat::SendMessage(dlg, Msg::Command, plat::MakeWParam(11, plat::EnChange));
            EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, plat::IdOk)));
            plat::testing::PressButton(dlg, plat::IdOk);
        });
        Dispatch(qln::CmdSaveAs);
        EXPECT_EQ(opened, c.dialogs) << c.what;
        if (c.targetExists) {
            ASSERT_FALSE(boxes.Shown().empty()) << c.what;
            EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsFileExistedOverwrite);
        }
        if (c.saved) {
            EXPECT_EQ(ReadBytes("C:\\JUNE.RPT"), report) << c.what;
            // Save As moves the report: the new file has the same bytes and the old one is gone.
            EXPECT_FALSE(plat::FileExists("C:\\CALLS.RPT")) << c.what;
            EXPECT_NE(plat::GetWindowText(Main()).find("JUNE.RPT"), std::string::npos);
        } else {
            EXPECT_EQ(ReadBytes("C:\\CALLS.RPT"), report) << c.what;
            EXPECT_EQ(ReadBytes("C:\\JUNE.RPT"), qln::testing::Bytes(10, 'j')) << c.what;
        }
    }
}

// Drive Z leads to the same host file by another path. Since a save removes the old name, taking
// the two for different files could cost the report, so they have to be compared by what they
// resolve to.
TEST_F(ReportView, SavingUnderTheSameFileThroughDriveZDoesNothing) {
    const std::string path = StartWith(NumericFixture());
    OpenThroughDialog(path);
    const auto report = ReadBytes(path);
    const std::string host = plat::ResolveDosName(path).host.parent_path().string();
    plat::testing::DialogDriver dialogs;
    dialogs.On(2135, [&](HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "calls");
        plat::SetDlgItemText(dlg, 10, "Z:" + host); // the directory shown
        plat::SendMessage(dlg, Msg::Command, plat::MakeWParam(11, plat::EnChange));
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    Dispatch(qln::CmdSaveAs);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{2135});
    EXPECT_EQ(ReadBytes(path), report);
    EXPECT_EQ(qln::Reports().path, path);
    // The target does exist, yet no question about overwriting may come.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ReportView, ABuiltReportIsOfferedForSavingAtShutdown) {
    Start();
    Press(6);
    auto texts = plat::MakeTempFile("RPT");
    ASSERT_TRUE(texts);
    {
        // The inner block closes the file before the build reads it.
        plat::File f = plat::File::Open(*texts, plat::OpenMode::ReadWrite);
        ASSERT_TRUE(f.Write(std::string_view("a\tb\t")));
    }
    qln::ReportBuild build;
    build.columns = {{"One", 800, 255, 0}, {"Two", 800, 255, 0}, {"TOTAL", 0, 255, 0}};
    // The row's text starts at 0 and is 4 bytes long, the whole of "a\tb\t".
    build.rows = {{0, 4, 255, 0}};
    build.textsFile = *texts;
    ASSERT_TRUE(qln::WriteBuiltReport(build));
    Paint();
    EXPECT_TRUE(plat::FileExists("C:\\xxxxxxxx.rpt"));
    // Three columns were built, but TOTAL is not laid out while totals are off.
    EXPECT_EQ(qln::PaintedReportLayout().columns.size(), 2u);
    // The answer must be waiting before Close is sent, because the question is asked inside that
    // call.
    boxes.Answer({plat::IdNo});
    plat::SendMessage(Main(), Msg::Close);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsSaveCurrentReport);
    EXPECT_TRUE(boxes.Shown()[0].style & plat::MbSystemModal);
}

} // namespace

namespace {

// Reports are measured on the default printer (the PDF printer of a fresh
// prefix, 300 dots an inch); without a printer, on the report window.
TEST_F(ReportView, TheReportDeviceIsTheDefaultPrinterWhenThereIsOne) {
    StartWith(FixtureReport{});
    {
        // The block gives this device back before the setting is changed below.
        const qln::ReportDeviceContext device = qln::ReportDevice();
        ASSERT_TRUE(device);
        EXPECT_EQ(device->GetDeviceCaps(plat::DeviceCap::LogPixelsX), 300);
    }
    qln::profile::WriteWinIni("windows", "device", "");
    // Asking again must give a different device, so the printer is looked up at each call and not
    // remembered from the first.
    const qln::ReportDeviceContext device = qln::ReportDevice();
    ASSERT_TRUE(device);
    EXPECT_NE(device->GetDeviceCaps(plat::DeviceCap::LogPixelsX), 300);
}

} // namespace
