/*
 * Runs print jobs and the printer setup dialog inside the running organizer and checks windows,
 * messages, win.ini and the PDF that results. A job goes from StartPrintJob, which disables the
 * main window and opens the abort box, through PrintNewPage for each page to EndPrintJob, which
 * takes the printer context back and removes the box. PrintJob() holds the state these calls
 * share. The dialog tests register a handler for a template first, then dispatch the command, and
 * the handler acts as the user while the dialog is open.
 */
#include "organizer/printing/ui/print_frame.h"

#include "organizer/base/commands.h"
#include "organizer/base/string_ids.h"
#include "organizer/printing/print_job.h"
#include "organizer/printing/ui/printer_setup_dialog.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"
#include "platform/print/printer_setup.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/print_testing.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"
#include "tests/support/poppler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plat::HWnd;
using plat::Msg;
using qln::PrintJob;

// The organizer running, print jobs through its main window.
class PrintFrameTest : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        // The abort box is modeless: it stays up (the driver would cancel it
        // once the first page step lets the messages through).
        dialogs.On(qln::kAbortBoxTemplate, [](HWnd) {});
    }
    std::optional<fs::path> Newest() { return plat::testing::NewestPdf("C:\\PRINTOUT"); }
    // is_empty returns false with an error code when the folder is missing, so the second test is
    // what makes a folder that was never created count as empty.
    bool FolderEmpty() {
        std::error_code ec;
        return fs::is_empty(prefix.OnC("printout"), ec) || !fs::exists(prefix.OnC("printout"));
    }
    // Prints `pages` pages of a line each; the count of page steps that went on.
    int PrintPages(plat::PrinterDC& dc, int pages) {
        // The result is the number of the page whose step returned false, or `pages` if none did.
        // A job stopped at step 2 gives 2, the same as a complete job of two pages, so the tests
        // that stop a job ask for four.
        for (int page = 1; page <= pages; ++page) {
            dc.Dc().TextOut(300, 300, "Page " + std::to_string(page) + " of the job");
            if (!qln::PrintNewPage(dc)) return page;
        }
        return pages;
    }
    // Ids come in the order the boxes were shown, so comparing the whole vector also proves that
    // no further message appeared.
    std::vector<int> ShownIds() {
        std::vector<int> ids;
        for (const auto& b : boxes.Shown())
            ids.push_back(b.stringId);
        return ids;
    }
    bool MenuItemGrayed(unsigned command) {
        return plat::GetMenuState(plat::GetMenu(Main()), command, plat::MfByCommand) &
               plat::MfGrayed;
    }

    plat::testing::DialogDriver dialogs;
};

TEST_F(PrintFrameTest, TwoPageJobUnderTheMainWindowsTitle) {
    Start();
    auto dc = qln::StartPrintJob();
    ASSERT_TRUE(dc);
    // The handle is copied because EndPrintJob sets AbortBox to null, and the check that the
    // window is gone needs the old value.
    const HWnd abortBox = PrintJob().AbortBox;
    ASSERT_TRUE(plat::IsWindow(abortBox));
    EXPECT_TRUE(plat::GetFocus() == abortBox || plat::IsChild(abortBox, plat::GetFocus()));
    EXPECT_EQ(plat::GetWindowText(abortBox), "Quillon");
    EXPECT_EQ(plat::GetDlgItemText(abortBox, qln::kAbortBoxDocument), "(untitled)");
    // With Close grayed, the system menu offers no way to remove the box while the job still runs.
    EXPECT_TRUE(
        plat::GetMenuState(plat::GetSystemMenu(abortBox), plat::ScClose, plat::MfByCommand) &
        plat::MfGrayed);
    EXPECT_FALSE(plat::IsWindowEnabled(Main()));
    EXPECT_TRUE(plat::IsWindowEnabled(abortBox)) << "the box owned by the main window stays usable";
    EXPECT_EQ(PrintJob().PrintCharWidth, 30);
    EXPECT_GE(PrintJob().PrintLineHeight, 50);

    EXPECT_EQ(PrintPages(*dc, 2), 2);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{qln::kAbortBoxTemplate});
    // Ownership of the context passes to EndPrintJob, so dc must not be used afterwards. The PDF
    // is looked up only after this call.
    qln::EndPrintJob(std::move(dc));
    EXPECT_TRUE(plat::IsWindowEnabled(Main()));
    EXPECT_FALSE(plat::IsWindow(abortBox));
    EXPECT_EQ(PrintJob().AbortBox, nullptr);
    EXPECT_TRUE(boxes.Shown().empty());

    const auto pdf = Newest();
    ASSERT_TRUE(pdf);
    EXPECT_EQ(qln::testing::PdfInfoField(*pdf, "Pages"), "2");
    // Only the start is compared, since pdfinfo puts the unit and often a paper name after the two
    // numbers.
    EXPECT_EQ(qln::testing::PdfInfoField(*pdf, "Page size").rfind("612 x 792", 0), 0u);
    EXPECT_EQ(qln::testing::PdfInfoField(*pdf, "Title"), plat::GetWindowText(Main()));
    const std::string text = qln::testing::PdfText(*pdf);
    EXPECT_NE(text.find("Page 1 of the job"), std::string::npos);
    EXPECT_NE(text.find("Page 2 of the job"), std::string::npos);
}

TEST_F(PrintFrameTest, CancelAtPageTwoOfFourLeavesNoFileAndNoMessage) {
    Start();
    plat::testing::PageSteps steps;
    // The box does not exist yet when this is registered, so the lambda reads AbortBox only when
    // step 2 runs it.
    steps.At(2, [] { plat::testing::PressButton(PrintJob().AbortBox, plat::IdCancel); });
    auto dc = qln::StartPrintJob();
    ASSERT_TRUE(dc);
    const HWnd abortBox = PrintJob().AbortBox;
    EXPECT_EQ(PrintPages(*dc, 4), 2);
    EXPECT_TRUE(PrintJob().PrintAborted);
    EXPECT_TRUE(plat::IsWindowEnabled(Main())) << "Cancel gives the main window back";
    // A cancelled job still has to be ended: this call removes the box, and it stays silent
    // because the user asked for the abort.
    qln::EndPrintJob(std::move(dc));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(plat::IsWindow(abortBox));
    EXPECT_TRUE(FolderEmpty());
    // The page loop stops at the first step that returns false, so steps 3 and 4 are never
    // reached.
    EXPECT_EQ(steps.Count(), 2);
}

TEST_F(PrintFrameTest, AWriteFailingAtAPageStepShows115AndLeavesNoFile) {
    Start();
    plat::testing::FailingPrintFile full(600);
    auto dc = qln::StartPrintJob();
    ASSERT_TRUE(dc);
    const HWnd abortBox = PrintJob().AbortBox;
    // The last line lies at 100 + 50 * 59 = 3050, still within the page height of 3300 dots.
    for (int line = 0; line < 60; ++line)
        dc->Dc().TextOut(100, 100 + 50 * line, "A line that fills the first page up");
    // The failure comes out at the second step; the first one still goes on.
    EXPECT_EQ(PrintPages(*dc, 4), 2);
    EXPECT_TRUE(PrintJob().errorFlag);
    qln::EndPrintJob(std::move(dc));
    // One message for the whole job, although the error arose at a page step and the job was ended
    // after it.
    EXPECT_EQ(ShownIds(), std::vector<int>{qln::kIdsPrintNoDisk});
    EXPECT_EQ(boxes.Shown()[0].text, "Not enough disk space to print.");
    EXPECT_TRUE(plat::IsWindowEnabled(Main()));
    EXPECT_FALSE(plat::IsWindow(abortBox));
    EXPECT_TRUE(FolderEmpty());
}

TEST_F(PrintFrameTest, NoPrinterOrADriverWeDoNotHaveIsCannotPrint) {
    Start();
    // Three ways to have no usable printer: an empty device line, a driver that is not there, and
    // a known driver with an empty port.
    for (const char* device : {"", "HP LaserJet,HPPCL,LPT1:", "PDF Printer,PDF,"}) {
        ASSERT_TRUE(plat::WriteProfileString("windows", "device", device));
        // Without this, the ids from the previous round would still be in the list and the
        // comparison would fail.
        boxes.Clear();
        EXPECT_FALSE(qln::StartPrintJob()) << device;
        EXPECT_EQ(ShownIds(), std::vector<int>{qln::kIdsCannotPrint}) << device;
        EXPECT_EQ(boxes.Shown()[0].text, "Cannot print.");
        EXPECT_TRUE(plat::IsWindowEnabled(Main()));
    }
    // All three failures come before the abort box is opened.
    EXPECT_TRUE(dialogs.Opened().empty());
}

TEST_F(PrintFrameTest, WhenTheAbortBoxCannotBeMadeNothingStaysBehind) {
    Start();
    // The organizer's resources without template 9.
    static std::vector<plat::EmbeddedFile> files;
    // The set is filled and registered once per process, so repeating the test does not register
    // the name a second time.
    if (files.empty()) {
        for (const plat::EmbeddedFile& f : plat::EmbeddedFiles("organizer"))
            if (f.name != "dialogs/9.dlg") files.push_back(f);
        plat::RegisterEmbeddedFiles("organizer-without-abort-box", files);
    }
    plat::UseResourceSet("organizer-without-abort-box");
    auto dc = qln::StartPrintJob();
    // The resource set is switched back before any check, so that a failing one cannot leave later
    // code without the abort box template.
    plat::UseResourceSet("organizer");
    EXPECT_FALSE(dc);
    EXPECT_EQ(ShownIds(), std::vector<int>{qln::kIdsCannotPrint});
    EXPECT_TRUE(plat::IsWindowEnabled(Main()));
    EXPECT_EQ(PrintJob().AbortBox, nullptr);
    EXPECT_TRUE(FolderEmpty()) << "the started document is dropped";
}

TEST_F(PrintFrameTest, InformationContextOfTheDefaultPrinter) {
    auto ic = qln::CreatePrinterInformation();
    ASSERT_TRUE(ic);
    // 2550 by 3300 dots on a page of 612 by 792 points, which is 8.5 by 11 inches, makes 300 dots
    // per inch.
    EXPECT_EQ(ic->GetDeviceCaps(plat::DeviceCap::HorzRes), 2550);
    EXPECT_EQ(ic->GetDeviceCaps(plat::DeviceCap::VertRes), 3300);
    // The device line is read again at each call, so the change takes effect without a restart.
    ASSERT_TRUE(plat::WriteProfileString("windows", "device", "X,NODRIVER,LPT1:"));
    EXPECT_FALSE(qln::CreatePrinterInformation());
}

// ---- dialog 1032 through command 379 ----

std::vector<std::string> ListLines(HWnd dlg) {
    std::vector<std::string> lines;
    const auto count = plat::SendDlgItemMessage(dlg, qln::kPrinterList, Msg::ListGetCount);
    for (plat::LResult i = 0; i < count; ++i) {
        std::string text;
        // LParam carries the address of a std::string, which takes a text of any length; no buffer
        // has to be sized beforehand.
        plat::SendDlgItemMessage(dlg, qln::kPrinterList, Msg::ListGetText,
                                 static_cast<plat::WParam>(i),
                                 reinterpret_cast<plat::LParam>(&text));
        lines.push_back(text);
    }
    return lines;
}

// Gives the zero-based index, or -1 when no line is selected.
plat::LResult Selection(HWnd dlg) {
    return plat::SendDlgItemMessage(dlg, qln::kPrinterList, Msg::ListGetCurSel);
}

bool ItemEnabled(HWnd dlg, int id) {
    return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id));
}

TEST_F(PrintFrameTest, APrinterOnTwoPortsIsListedTwiceWithTheOneInUseSelected) {
    ASSERT_TRUE(plat::WriteProfileString("devices", "HP LaserJet", "HPPCL,LPT1:,LPT2:"));
    ASSERT_TRUE(plat::WriteProfileString("windows", "device", "hp laserjet,HPPCL,lpt2:"));
    Start();
    std::vector<std::string> lines;
    // -2 is neither an index nor the -1 for no selection, so a handler that never ran would show
    // up in the check below.
    plat::LResult selected = -2;
    dialogs.On(qln::kPrinterSetupTemplate, [&](HWnd dlg) {
        lines = ListLines(dlg);
        selected = Selection(dlg);
        EXPECT_TRUE(ItemEnabled(dlg, plat::IdOk));
        plat::testing::PressButton(dlg, qln::kPrinterSetupButton); // no such driver: nothing
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    Dispatch(qln::CmdPrinterSetup);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "PDF Printer on PDF:", "HP LaserJet on LPT1:", "HP LaserJet on LPT2:"}));
    // Index 2 is the LPT2: entry, found although the device line is written in lower case.
    EXPECT_EQ(selected, 2);
    // The platform's setup dialog is not in the list, which proves that pressing Setup for the
    // HPPCL driver opened nothing.
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{qln::kPrinterSetupTemplate});
    // Cancel leaves the line as it was, even in its lower-case spelling.
    EXPECT_EQ(plat::ReadProfileString("windows", "device", "", 64), "hp laserjet,HPPCL,lpt2:");
}

TEST_F(PrintFrameTest, PortNoneGraysPrintingAndChoosingThePdfPrinterEnablesItAtOnce) {
    // This printer is not among the listed ones, so nothing is selected and both buttons start out
    // disabled.
    ASSERT_TRUE(plat::WriteProfileString("windows", "device", "Print on Demand,CUPS,None"));
    Start();
    EXPECT_TRUE(MenuItemGrayed(qln::CmdCardfileLabels));
    EXPECT_TRUE(MenuItemGrayed(qln::CmdPrint));
    dialogs.On(qln::kPrinterSetupTemplate, [&](HWnd dlg) {
        EXPECT_EQ(Selection(dlg), -1);
        EXPECT_FALSE(ItemEnabled(dlg, plat::IdOk));
        EXPECT_FALSE(ItemEnabled(dlg, qln::kPrinterSetupButton));
        plat::testing::PickItem(dlg, qln::kPrinterList, 0);
        EXPECT_TRUE(ItemEnabled(dlg, plat::IdOk));
        EXPECT_TRUE(ItemEnabled(dlg, qln::kPrinterSetupButton));
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    Dispatch(qln::CmdPrinterSetup);
    EXPECT_EQ(plat::ReadProfileString("windows", "device", "", 64), "PDF Printer,PDF,PDF:");
    // The menu follows the new device line as soon as the command returns; the organizer is not
    // started again.
    EXPECT_FALSE(MenuItemGrayed(qln::CmdCardfileLabels));
    EXPECT_FALSE(MenuItemGrayed(qln::CmdPrint));
}

TEST_F(PrintFrameTest, ADoubleClickActsAsOkAndSetupOpensThePrintersOwnDialog) {
    ASSERT_TRUE(plat::WriteProfileString("devices", "Print on Demand", "CUPS,CUPS:"));
    Start();
    // plat::kPrinterSetupTemplate is the printer's own dialog, while the qln constant of the same
    // name is the organizer's list. The first opens from inside the second, so both handlers must
    // be registered before the command is dispatched.
    dialogs.On(plat::kPrinterSetupTemplate, [](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "PDF Printer on PDF:");
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    dialogs.On(qln::kPrinterSetupTemplate, [&](HWnd dlg) {
        EXPECT_EQ(Selection(dlg), 0);
        plat::testing::PressButton(dlg, qln::kPrinterSetupButton);
        // Setting the selection by message sends no notification, so the double click is sent by
        // hand as the command the list box would give its parent. No OK press follows; the double
        // click itself has to close the dialog and store entry 1.
        plat::SendDlgItemMessage(dlg, qln::kPrinterList, Msg::ListSetCurSel, 1);
        plat::SendMessage(dlg, Msg::Command, plat::MakeWParam(qln::kPrinterList, plat::LbnDblClk),
                          plat::ToLParam(plat::GetDlgItem(dlg, qln::kPrinterList)));
    });
    Dispatch(qln::CmdPrinterSetup);
    EXPECT_EQ(dialogs.Opened(),
              (std::vector<int>{qln::kPrinterSetupTemplate, plat::kPrinterSetupTemplate}));
    // The name keeps its own " on ".
    EXPECT_EQ(plat::ReadProfileString("windows", "device", "", 64), "Print on Demand,CUPS,CUPS:");
    EXPECT_FALSE(MenuItemGrayed(qln::CmdPrint));
}

TEST_F(PrintFrameTest, ThirtyLongNamesGiveTheTruncationWarningAndOnlyCompleteNames) {
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(plat::WriteProfileString(
            "devices", "Printer number " + std::to_string(100 + i) + " on the third floor",
            "PDF,PDF:"));
    Start();
    std::vector<std::string> lines;
    dialogs.On(qln::kPrinterSetupTemplate, [&](HWnd dlg) {
        lines = ListLines(dlg);
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    Dispatch(qln::CmdPrinterSetup);
    // An assertion that stops the test, because the lines below index the first box. The warning
    // does not keep the dialog from opening with the shortened list.
    ASSERT_EQ(ShownIds(), std::vector<int>{qln::kIdsTooManyPrinters});
    EXPECT_EQ(boxes.Shown()[0].text, "Too many printers installed.\tList truncated.");
    EXPECT_EQ(boxes.Shown()[0].caption, "");
    // "PDF Printer" and 13 long names fit; numbering starts at 100, so the last complete one is
    // 112.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines.front(), "PDF Printer on PDF:");
    EXPECT_EQ(lines.back(), "Printer number 112 on the third floor on PDF:");
}

} // namespace
