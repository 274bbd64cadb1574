/*
 * Prints through the built-in PDF driver into a temporary prefix and inspects what comes out:
 * device measures, the files left in the output folder, and the text, page count and rendered
 * pixels of the finished PDF. A job runs StartDoc, drawing, NewFrame to end each page, then
 * EndDoc; positive results mean success and negative ones an error. The tests also follow jobs
 * that fail, are stopped or are dropped, which must leave no file behind. Printer settings live in
 * WIN.INI, so a test that changes them makes its device context after the write.
 */
#include "platform/print/printer.h"

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/print/printer_setup.h"
#include "platform/testing/app_fixture.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/print_testing.h"
#include "platform/testing/temp_prefix.h"
#include "platform/user/messages.h"
#include "tests/support/poppler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using plat::PrinterDC;
using qln::testing::PdfInfoField;
using qln::testing::PdfText;

constexpr const char* kTitle = "Quillon - C:\\CARDS\\FRIENDS.CRD";

class PdfPrinterTest : public ::testing::Test {
protected:
    // A failed creation marks the test as failed but still returns null, because ASSERT cannot be
    // used in a function that returns a value.
    std::unique_ptr<PrinterDC> Printer() {
        auto dc = PrinterDC::Create("PDF", "PDF Printer", "PDF:");
        EXPECT_TRUE(dc);
        return dc;
    }
    // Every file of the printer's folder (temporary files included).
    std::vector<std::string> FolderFiles() {
        std::vector<std::string> names;
        // With the error code, a folder that does not exist gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(prefix.OnC("printout"), ec))
            names.push_back(e.path().filename().string());
        return names;
    }
    std::optional<fs::path> Newest() { return plat::testing::NewestPdf("C:\\PRINTOUT"); }

    // Declared before the application fixture, so the prefix is built first and is still there
    // while the application is taken down.
    plat::testing::TempPrefix prefix;
    plat::testing::AppFixture app;
};

TEST_F(PdfPrinterTest, DeviceCapsAndDefaultFontOfTheFreshPrefixPrinter) {
    auto info = plat::CreatePrinterInformation("PDF", "PDF Printer", "PDF:");
    auto dc = Printer();
    ASSERT_TRUE(info && dc);
    // The information context and the real printer context must give the same measures, since
    // layout may be worked out on one and printed on the other.
    for (plat::DC* d : {info.get(), &dc->Dc()}) {
        // Letter paper is 8.5 by 11 inches: 8.5 * 300 = 2550 and 11 * 300 = 3300.
        EXPECT_EQ(d->GetDeviceCaps(plat::DeviceCap::HorzRes), 2550);
        EXPECT_EQ(d->GetDeviceCaps(plat::DeviceCap::VertRes), 3300);
        EXPECT_EQ(d->GetDeviceCaps(plat::DeviceCap::LogPixelsX), 300);
        EXPECT_EQ(d->GetDeviceCaps(plat::DeviceCap::LogPixelsY), 300);
        const plat::TextMetrics tm = d->GetTextMetrics();
        EXPECT_EQ(tm.aveCharWidth, 30); // Courier 12 points: 10 characters an inch
        // Height without internal leading is the font's em size: 12 points are 12/72 inch, which
        // is 50 pixels at 300 dpi.
        EXPECT_EQ(tm.height - tm.internalLeading, 50);
        EXPECT_EQ(d->GetTextFace(), "Liberation Mono");
    }
}

TEST_F(PdfPrinterTest, SetUpChangesTheCaps) {
    // Width and height are paper inches times dpi, swapped for landscape. Legal is 8.5 by 14
    // inches, so 5100 by 8400 at 600 dpi. A4 is 210 by 297 mm; 297 / 25.4 * 300 = 3507.9 is
    // rounded to 3508.
    struct Case {
        plat::PaperSize paper;
        plat::PaperOrientation orientation;
        int dpi, width, height;
    } cases[] = {
        {plat::PaperSize::Letter, plat::PaperOrientation::Landscape, 300, 3300, 2550},
        {plat::PaperSize::Legal, plat::PaperOrientation::Portrait, 600, 5100, 8400},
        {plat::PaperSize::A4, plat::PaperOrientation::Portrait, 300, 2480, 3508},
        {plat::PaperSize::Statement, plat::PaperOrientation::Portrait, 300, 1650, 2550},
    };
    for (const Case& c : cases) {
        plat::PrinterSetup s;
        s.paper = c.paper;
        s.orientation = c.orientation;
        s.dpi = c.dpi;
        ASSERT_TRUE(plat::WritePrinterSetup("PDF", "PDF Printer", s));
        auto info = plat::CreatePrinterInformation("PDF", "PDF Printer", "PDF:");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetDeviceCaps(plat::DeviceCap::HorzRes), c.width) << c.dpi;
        EXPECT_EQ(info->GetDeviceCaps(plat::DeviceCap::VertRes), c.height) << c.dpi;
        EXPECT_EQ(info->GetDeviceCaps(plat::DeviceCap::LogPixelsY), c.dpi);
        // The default font keeps ten characters to the inch at each resolution, so its width grows
        // from 30 pixels at 300 dpi to 60 at 600.
        EXPECT_EQ(info->GetTextMetrics().aveCharWidth, c.dpi / 10);
    }
}

TEST_F(PdfPrinterTest, OnlyBuiltInDriversMakeADc) {
    EXPECT_TRUE(plat::HasPrinterDriver("pdf"));
    EXPECT_TRUE(plat::HasPrinterDriver("CUPS"));
    EXPECT_FALSE(plat::HasPrinterDriver("HPPCL"));
    EXPECT_FALSE(PrinterDC::Create("HPPCL", "HP LaserJet", "LPT1:"));
    EXPECT_FALSE(plat::CreatePrinterInformation("HPPCL", "HP LaserJet", "LPT1:"));
    // A known driver is not enough: an empty port and a queue that does not exist are refused as
    // well.
    EXPECT_FALSE(PrinterDC::Create("PDF", "PDF Printer", ""));
    EXPECT_FALSE(PrinterDC::Create("CUPS", "no such queue", "CUPS:"));
}

TEST_F(PdfPrinterTest, TwoPageJobIsARealPdfWithTheTitleAndTheText) {
    auto dc = Printer();
    ASSERT_TRUE(dc);
    ASSERT_GT(dc->StartDoc(kTitle), 0);
    dc->Dc().TextOut(300, 300, "First page of cards");
    ASSERT_GT(dc->NewFrame(), 0);
    dc->Dc().TextOut(300, 600, "Second page, Caf\xe9");
    ASSERT_GT(dc->NewFrame(), 0);
    ASSERT_GT(dc->EndDoc(), 0);
    EXPECT_EQ(dc->OutputName(), "C:\\PRINTOUT\\QLN00001.PDF");

    const auto pdf = Newest();
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->filename(), "qln00001.pdf");
    EXPECT_EQ(qln::testing::FileStart(*pdf, 5), "%PDF-");
    EXPECT_EQ(PdfInfoField(*pdf, "Pages"), "2");
    // 612 by 792 points is Letter at 72 points an inch. rfind with position 0 compares just the
    // start, so a paper name after the size does no harm.
    EXPECT_EQ(PdfInfoField(*pdf, "Page size").rfind("612 x 792 pts", 0), 0u);
    EXPECT_EQ(PdfInfoField(*pdf, "Title"), "Quillon - C:\\CARDS\\FRIENDS.CRD");
    const std::string text = PdfText(*pdf);
    EXPECT_NE(text.find("First page of cards"), std::string::npos) << text;
    // The text was drawn with the single byte E9 and comes back from the PDF as the UTF-8 pair C3
    // A9.
    EXPECT_NE(text.find("Second page, Caf\xc3\xa9"), std::string::npos) << text;
    // The extracted text has a form feed at the end of each page, so what stands before the first
    // one is on page 1.
    EXPECT_LT(text.find("First page"), text.find("\f")) << "the first text is on page 1";

    // The next job takes the next number; no temporary file stays behind.
    ASSERT_GT(dc->StartDoc("again"), 0);
    ASSERT_GT(dc->NewFrame(), 0);
    ASSERT_GT(dc->EndDoc(), 0);
    EXPECT_EQ(dc->OutputName(), "C:\\PRINTOUT\\QLN00002.PDF");
    // Two jobs, two files: a leftover temporary file would raise the count.
    EXPECT_EQ(FolderFiles().size(), 2u);
}

TEST_F(PdfPrinterTest, APageNeverEndedIsDropped) {
    auto dc = Printer();
    ASSERT_TRUE(dc);
    ASSERT_GT(dc->StartDoc(kTitle), 0);
    dc->Dc().TextOut(300, 300, "Kept page");
    ASSERT_GT(dc->NewFrame(), 0);
    // Drawn after the last NewFrame, so it belongs to a page that EndDoc does not complete.
    dc->Dc().TextOut(300, 300, "Never ended");
    ASSERT_GT(dc->EndDoc(), 0);
    const auto pdf = Newest();
    ASSERT_TRUE(pdf);
    EXPECT_EQ(PdfInfoField(*pdf, "Pages"), "1");
    const std::string text = PdfText(*pdf);
    EXPECT_NE(text.find("Kept page"), std::string::npos);
    EXPECT_EQ(text.find("Never ended"), std::string::npos);
}

TEST_F(PdfPrinterTest, NoPageAbortAndDroppedDcLeaveNoFile) {
    {
        auto dc = Printer();
        ASSERT_GT(dc->StartDoc(kTitle), 0);
        dc->Dc().TextOut(0, 0, "never ended");
        ASSERT_GT(dc->EndDoc(), 0); // no page: nothing to write
        EXPECT_EQ(dc->OutputName(), "");
        // The same context can start another document after one that ended without a page, and
        // again after an abort.
        ASSERT_GT(dc->StartDoc(kTitle), 0);
        ASSERT_GT(dc->NewFrame(), 0);
        ASSERT_GT(dc->AbortDoc(), 0);
        EXPECT_LT(dc->EndDoc(), 0) << "no document is open after the abort";
        ASSERT_GT(dc->StartDoc(kTitle), 0);
        ASSERT_GT(dc->NewFrame(), 0);
    } // the DC goes with its document open
    // This check gives the next one its meaning, since FolderFiles also returns an empty list when
    // the folder is missing.
    EXPECT_TRUE(fs::is_directory(prefix.OnC("printout"))) << "the folder is made when missing";
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{});
}

TEST_F(PdfPrinterTest, AWriteFailingAtAPageStepIsOutOfDiskAndLeavesNoFile) {
    // The header goes out at the first page; the first page's contents at the
    // second step, where the disk is full.
    plat::testing::FailingPrintFile full(600);
    auto dc = Printer();
    ASSERT_GT(dc->StartDoc(kTitle), 0);
    // Sixty lines, 50 pixels apart, run from y = 100 to 3050 and stay on the 3300 pixel page. They
    // give the first page enough contents to pass the limit of 600.
    for (int line = 0; line < 60; ++line)
        dc->Dc().TextOut(100, 100 + line * 50, "A line of text that fills the first page");
    ASSERT_GT(dc->NewFrame(), 0);
    // The error belongs to the first page's contents but shows up one step late, so a caller has
    // to check the result of each page step.
    EXPECT_EQ(dc->NewFrame(), plat::kSpoolOutOfDisk);
    EXPECT_TRUE(plat::kSpoolOutOfDisk & plat::kSpoolNotReported);
    // The failed step closes the document itself; no AbortDoc is needed to remove the file.
    EXPECT_FALSE(dc->DocumentOpen());
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{});
}

TEST_F(PdfPrinterTest, AFailureOnlyAtTheEndFailsEndDoc) {
    // The larger limit lets the one short page through its page step, so the failure does not show
    // until EndDoc finishes the file.
    plat::testing::FailingPrintFile full(2000);
    auto dc = Printer();
    ASSERT_GT(dc->StartDoc(kTitle), 0);
    dc->Dc().TextOut(100, 100, "short");
    ASSERT_GT(dc->NewFrame(), 0);
    EXPECT_EQ(dc->EndDoc(), plat::kSpoolOutOfDisk);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{});
}

TEST_F(PdfPrinterTest, TheAbortProcedureRunsAtEveryPageStepAndCanStopTheJob) {
    auto dc = Printer();
    std::vector<int> calls;
    dc->SetAbortProc([&](int code) {
        calls.push_back(code);
        // The size is taken after the push: 1 at the first step lets the job go on, 2 at the
        // second stops it.
        return calls.size() < 2;
    });
    plat::testing::PageSteps steps;
    ASSERT_GT(dc->StartDoc(kTitle), 0);
    EXPECT_GT(dc->NewFrame(), 0);
    EXPECT_EQ(dc->NewFrame(), plat::kSpoolAppAbort);
    EXPECT_EQ(calls, (std::vector<int>{0, 0}));
    // The step that the procedure stopped is counted as well.
    EXPECT_EQ(steps.Count(), 2);
    EXPECT_FALSE(dc->DocumentOpen());
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{});
}

TEST_F(PdfPrinterTest, PatternRectangleIsLightGrayAndCanBeTurnedOff) {
    auto dc = Printer();
    ASSERT_TRUE(dc->QueryEscSupport(plat::PrinterEscape::DrawPatternRect));
    ASSERT_GT(dc->StartDoc(kTitle), 0);
    ASSERT_GT(dc->DrawPatternRect({300, 300, 900, 600}, plat::PatternStyle::Gray, 10), 0);
    ASSERT_GT(dc->NewFrame(), 0);
    ASSERT_GT(dc->EndDoc(), 0);
    // At 30 dpi the 8.5 inch page is 255 pixels wide, and one image pixel covers ten printer
    // pixels. Image point (60, 45) is therefore printer point (600, 450), inside the rectangle,
    // and (20, 20) is (200, 200), outside it.
    auto image = qln::testing::RenderFirstPage(*Newest(), 30);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 255);
    const auto inside = image->At(60, 45), outside = image->At(20, 20);
    // Ten percent gray leaves 90 percent of white: 0.9 * 255 is about 230.
    EXPECT_NEAR(inside.r, 230, 3);
    EXPECT_EQ(inside.r, inside.g);
    EXPECT_EQ(inside.g, inside.b);
    // The sum reaches 3 * 255 just when all three channels are full, so the outside is pure white.
    EXPECT_EQ(outside.r + outside.g + outside.b, 3 * 255);

    ASSERT_TRUE(plat::WriteProfileString("PDF Printer", "PatternRects", "0"));
    auto off = Printer();
    EXPECT_FALSE(off->QueryEscSupport(plat::PrinterEscape::DrawPatternRect));
    ASSERT_GT(off->StartDoc(kTitle), 0);
    // The refused call leaves the document open, so the caller can draw something else on the same
    // page and finish the job.
    EXPECT_EQ(off->DrawPatternRect({0, 0, 10, 10}, plat::PatternStyle::Gray, 10),
              plat::kSpoolError);
    // The caller's fallback, a light yellow brush, reaches the page.
    off->Dc().FillRect({300, 300, 900, 600}, plat::Brush::Solid(plat::Rgb{255, 255, 128}));
    ASSERT_GT(off->NewFrame(), 0);
    ASSERT_GT(off->EndDoc(), 0);
    // The second job has a file of its own, so the newest PDF is now the one with the yellow
    // rectangle.
    image = qln::testing::RenderFirstPage(*Newest(), 30);
    ASSERT_TRUE(image);
    const auto yellow = image->At(60, 45);
    EXPECT_EQ(yellow.r, 255);
    EXPECT_EQ(yellow.g, 255);
    EXPECT_NEAR(yellow.b, 128, 2);
}

TEST_F(PdfPrinterTest, TheFolderComesFromTheSetUp) {
    // Neither OUT nor PAGES exists in the fresh prefix; printing makes both levels.
    ASSERT_TRUE(plat::WriteProfileString("PDF Printer", "Directory", "C:\\OUT\\PAGES"));
    auto dc = Printer();
    ASSERT_GT(dc->StartDoc(kTitle), 0);
    ASSERT_GT(dc->NewFrame(), 0);
    ASSERT_GT(dc->EndDoc(), 0);
    EXPECT_EQ(dc->OutputName(), "C:\\OUT\\PAGES\\QLN00001.PDF");
    EXPECT_TRUE(fs::is_regular_file(prefix.OnC("out/pages/qln00001.pdf")));
}

TEST_F(PdfPrinterTest, SetUpDialogKeepsTheChoicesInWinIni) {
    plat::testing::DialogDriver dialogs;
    // The handler has to be in place before the dialog opens, because the run call does not return
    // until a button has closed it.
    dialogs.On(plat::kPrinterSetupTemplate, [](plat::HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "PDF Printer on PDF:");
        EXPECT_EQ(plat::GetDlgItemText(dlg, plat::kSetupDirectory), "C:\\PRINTOUT");
        EXPECT_TRUE(plat::IsDlgButtonChecked(dlg, plat::kSetup300));
        plat::testing::PickItem(dlg, plat::kSetupPaper, 1); // legal
        plat::testing::PressButton(dlg, plat::kSetupLandscape);
        plat::testing::PressButton(dlg, plat::kSetup600);
        plat::SetDlgItemText(dlg, plat::kSetupDirectory, "c:\\pdf");
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    EXPECT_TRUE(plat::RunPrinterSetupDialog(nullptr, "PDF", "PDF Printer", "PDF:"));
    EXPECT_EQ(plat::ReadProfileString("PDF Printer", "Paper", "", 32), "Legal");
    EXPECT_EQ(plat::ReadProfileString("PDF Printer", "Orientation", "", 32), "Landscape");
    EXPECT_EQ(plat::ReadProfileString("PDF Printer", "Resolution", "", 32), "600");
    // The folder was typed in lower case and is stored in upper case.
    EXPECT_EQ(plat::ReadProfileString("PDF Printer", "Directory", "", 64), "C:\\PDF");
    auto info = plat::CreatePrinterInformation("PDF", "PDF Printer", "PDF:");
    // Legal in landscape has its 14 inch side across: 14 * 600 = 8400.
    EXPECT_EQ(info->GetDeviceCaps(plat::DeviceCap::HorzRes), 8400);

    // A folder name that does not parse is refused with a message.
    plat::testing::MessageBoxRecorder boxes;
    dialogs.On(plat::kPrinterSetupTemplate, [](plat::HWnd dlg) {
        plat::SetDlgItemText(dlg, plat::kSetupDirectory, "C:\\A|B");
        plat::testing::PressButton(dlg, plat::IdOk);
        // OK with a bad folder name leaves the dialog open, so Cancel is needed to close it and
        // make the run call return false.
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    EXPECT_FALSE(plat::RunPrinterSetupDialog(nullptr, "PDF", "PDF Printer", "PDF:"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The refused name was not stored; the folder from the first run stands.
    EXPECT_EQ(plat::ReadProfileString("PDF Printer", "Directory", "", 64), "C:\\PDF");

    // A driver we do not have has no set-up.
    EXPECT_FALSE(plat::RunPrinterSetupDialog(nullptr, "HPPCL", "HP LaserJet", "LPT1:"));
    // Two openings for three run calls: the one with the unknown driver returned false without
    // showing a dialog.
    EXPECT_EQ(dialogs.Opened().size(), 2u);
}

} // namespace
