/*
 * Drives the current report through opening, totals, widths, headers, copying and saving, and
 * checks the results in the file's bytes and in memory. Typically a test writes a fixture report,
 * opens it into the one shared state, calls an operation and reads the file back. The offsets
 * follow the file's layout: the kind at byte 8, the header length at 213 and its text at 215,
 * column records of 62 bytes from 715, then row records of 15 bytes.
 */
#include "organizer/reports/report_state.h"

#include "organizer/base/data_directory.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/testing/message_box_recorder.h"
#include "tests/organizer/reports/report_fixture.h"
#include "tests/support/dos_files.h"
#include "tests/support/fail_device.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qln::testing::Bytes;
using qln::testing::FixtureReport;
using qln::testing::NumericFixture;
using qln::testing::ReadBytes;
using qln::testing::ReportBytes;
using qln::testing::WriteBytes;

// The state is shared, so it is reset before and after a test. s keeps referring to the same
// object across a reset, and tests go on using it to reopen a file.
class ReportStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        qln::ResetReportState();
        qln::SetDataDirectory(dir.dir);
    }
    void TearDown() override {
        qln::SetDataDirectory("");
        qln::ResetReportState();
    }
    std::string Fixture(const FixtureReport& r, const std::string& name = "CALLS.RPT") {
        WriteBytes(dir.File(name), ReportBytes(r));
        return dir.File(name);
    }
    qln::ReportState& s = qln::Reports();
    qln::testing::DataDirectoryPrefix dir;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(ReportStateTest, OpenTakesAReportAndLeavesForeignOrDamagedFilesAlone) {
    const std::string path = Fixture(NumericFixture());
    ASSERT_TRUE(qln::OpenReport(s, path));
    EXPECT_EQ(s.path, path);
    EXPECT_EQ(s.displayed, qln::ReportDisplay::Loaded);
    EXPECT_EQ(qln::ReportRowCount(s), 3);
    EXPECT_EQ(qln::ReportColumnCount(s), 3);
    s.selection = {true, 0, 1, 0, 1};
    s.firstRow = 2;

    // A file that isn't a report and a file that isn't there are refused without a message; a
    // report that breaks off is refused with one.
    WriteBytes(dir.File("OTHER.RPT"), Bytes{'Q', 'L', 'N', 'X', 1, 2, 3});
    EXPECT_FALSE(qln::OpenReport(s, dir.File("OTHER.RPT")));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(qln::OpenReport(s, dir.File("MISSING.RPT")));
    EXPECT_TRUE(boxes.Shown().empty());

    Bytes damaged = ReportBytes(NumericFixture());
    damaged.resize(damaged.size() - 3);
    WriteBytes(dir.File("CUT.RPT"), damaged);
    EXPECT_FALSE(qln::OpenReport(s, dir.File("CUT.RPT")));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsReportDamaged);
    EXPECT_NE(boxes.Shown()[0].text.find("CUT.RPT"), std::string::npos);
    // The report that was current stays, with its view.
    EXPECT_EQ(s.path, path);
    EXPECT_EQ(s.firstRow, 2);
    EXPECT_TRUE(s.selection.active);
}

TEST_F(ReportStateTest, CornerTotalsOfKind6ChangeTheKindAndStatesOnly) {
    const std::string path = Fixture(NumericFixture());
    const Bytes before = ReadBytes(path);
    ASSERT_TRUE(qln::OpenReport(s, path));
    ASSERT_TRUE(qln::ApplyTotals(s, qln::TotalsAt::Corner));
    const Bytes after = ReadBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // Four column records lie before the rows although kind 6 shows three columns: the fourth is
    // the TOTAL column, so turning totals on adds no bytes.
    const std::size_t columns = 715, rows = 715 + 62 * 4;
    // Byte 8 is the kind; 53 is the state byte in a column record and 6 the one in a row record.
    // The Note column and the third row hold text that isn't a number, so their states stay.
    const std::vector<std::size_t> changed = {8, columns + 53, columns + 62 + 53, rows + 6,
                                              rows + 15 + 6};
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool expected = std::find(changed.begin(), changed.end(), i) != changed.end();
        EXPECT_EQ(before[i] != after[i], expected) << "byte " << i;
    }
    EXPECT_EQ(after[8], 9);
    EXPECT_EQ(after[columns + 53], 1);
    EXPECT_EQ(after[rows + 15 + 6], 1);

    // A reset and a second open make the following answers come from the file rather than from
    // what ApplyTotals left in memory.
    qln::ResetReportState();
    ASSERT_TRUE(qln::OpenReport(qln::Reports(), path));
    qln::ReportState& again = qln::Reports();
    EXPECT_EQ(qln::ReportRowCount(again), 4);
    EXPECT_EQ(qln::ReportColumnCount(again), 4);
    EXPECT_TRUE(qln::IsSumRow(again, 3));
    EXPECT_TRUE(qln::IsTotalColumn(again, 3));
    EXPECT_EQ(qln::ShownCell(again, 3, 0, ""), "7.0");
    EXPECT_EQ(qln::ShownCell(again, 3, 2, ""), "");
    EXPECT_EQ(qln::ShownCell(again, 1, 3, "4\t2\t\t"), "6.0");
    EXPECT_EQ(qln::ShownCell(again, 2, 3, "\t\tlate\t"), "");
    EXPECT_EQ(qln::RowLabel(again, 3), "SUM");
    // Nothing more to mark.
    EXPECT_FALSE(qln::ApplyTotals(again, qln::TotalsAt::Corner));
}

TEST_F(ReportStateTest, TotalsFollowTheKind) {
    struct Case {
        std::uint8_t kind;
        qln::TotalsAt at;
        int index;
        bool changes;
        std::uint8_t kindAfter;
    };
    // From kind 6, marking a column gives 7, and marking a row after that gives 9; 8 becomes 9
    // once a column is marked. Index 2 is the Note column or the row with "late", which can't be
    // summed, so nothing changes. Kinds 2 and 3 refuse a single row or column here and change at
    // the corner, to 5 and 4.
    const Case cases[] = {
        {1, qln::TotalsAt::Corner, 0, false, 1}, {2, qln::TotalsAt::Corner, 0, true, 5},
        {3, qln::TotalsAt::Corner, 0, true, 4},  {2, qln::TotalsAt::Row, 0, false, 2},
        {3, qln::TotalsAt::Column, 0, false, 3}, {6, qln::TotalsAt::Column, 1, true, 7},
        {6, qln::TotalsAt::Column, 2, false, 6}, {8, qln::TotalsAt::Column, 0, true, 9},
        {7, qln::TotalsAt::Row, 1, true, 9},     {6, qln::TotalsAt::Row, 2, false, 6},
    };
    for (const Case& c : cases) {
        FixtureReport r = NumericFixture();
        r.kind = c.kind;
        const std::string path = Fixture(r);
        ASSERT_TRUE(qln::OpenReport(s, path));
        EXPECT_EQ(qln::ApplyTotals(s, c.at, c.index), c.changes) << int(c.kind);
        EXPECT_EQ(ReadBytes(path)[8], c.kindAfter) << int(c.kind);
        EXPECT_EQ(ReadBytes(path)[4], 3);
    }
}

TEST_F(ReportStateTest, WidthsAreClampedAndWrittenAtOnce) {
    const std::string path = Fixture(NumericFixture());
    ASSERT_TRUE(qln::OpenReport(s, path));
    qln::FixColumnWidths(s);
    qln::ResetReportState();
    ASSERT_TRUE(qln::OpenReport(s, path));
    for (const auto& c : s.table.columns)
        EXPECT_EQ(c.width, 1440);
    qln::SetColumnWidth(s, 0, -40);
    qln::SetColumnWidth(s, 1, 90000);
    const Bytes b = ReadBytes(path);
    // The width is stored low byte first at 51 and 52 of the column record. -40 is raised to 1,
    // and 90000 is lowered to 32767, the largest signed 16-bit value.
    EXPECT_EQ(b[715 + 51] | (b[715 + 52] << 8), 1);
    EXPECT_EQ(b[715 + 62 + 51] | (b[715 + 62 + 52] << 8), 32767);
}

TEST_F(ReportStateTest, HeaderOfTheLongestTitleAndSubtitlesIsStoredExactly) {
    const std::string path = Fixture(NumericFixture());
    ASSERT_TRUE(qln::OpenReport(s, path));
    const std::string title(90, 'T'), subtitles(300, 's');
    ASSERT_TRUE(qln::StoreReportHeader(s, title, subtitles));
    const Bytes b = ReadBytes(path);
    // 90 + 1 + 300 + 2 = 393 bytes: a tab parts the title from the subtitles, and CR LF ends the
    // text.
    const std::string expected = title + "\t" + subtitles + "\r\n";
    EXPECT_EQ(b[213] | (b[214] << 8), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(b.begin() + 215, b.begin() + 215 + static_cast<long>(expected.size())),
              expected);
    EXPECT_EQ(b[215 + expected.size()], 0);
    // The dialog gets back what was typed; storing it again changes nothing.
    const qln::HeaderFields f = qln::HeaderFieldsOf(s.table.header);
    EXPECT_EQ(f.title, title);
    EXPECT_EQ(f.subtitles, subtitles);
    ASSERT_TRUE(qln::StoreReportHeader(s, f.title, f.subtitles));
    EXPECT_EQ(ReadBytes(path), b);

    // 95 + 1 + 400 + 2 = 498 bytes is too long; the refusal must come before the file is touched.
    EXPECT_FALSE(qln::StoreReportHeader(s, std::string(95, 'T'), std::string(400, 's')));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsHeaderTooLong);
    EXPECT_EQ(ReadBytes(path), b);

    // Blank subtitle lines without a title count as no header, so a length of 0 is stored instead
    // of the tab and line ends.
    ASSERT_TRUE(qln::StoreReportHeader(s, "", "\r\n  \r\n"));
    EXPECT_EQ(ReadBytes(path)[213], 0);
    EXPECT_TRUE(s.table.header.empty());
}

TEST_F(ReportStateTest, SubtitleLinesAreCutAt100) {
    const std::string line(120, 'a');
    // The first line is split in two, 100 characters with a hyphen and the remaining 20, and both
    // parts count toward the three subtitles kept, so "third" drops out.
    qln::HeaderLines l = qln::HeaderLinesOf("Title\t" + line + "\r\nsecond\r\nthird\r\n");
    EXPECT_EQ(l.title, "Title");
    ASSERT_EQ(l.subtitles.size(), 3u);
    EXPECT_EQ(l.subtitles[0], std::string(100, 'a') + "-");
    EXPECT_EQ(l.subtitles[1], std::string(20, 'a'));
    EXPECT_EQ(l.subtitles[2], "second");
    // A cut before a space gets no hyphen; a title is cut at 100.
    l = qln::HeaderLinesOf(std::string(130, 'T') + "\t" + std::string(100, 'b') + " c");
    EXPECT_EQ(l.title, std::string(100, 'T'));
    EXPECT_EQ(l.subtitles[0], std::string(100, 'b'));
    EXPECT_TRUE(qln::HeaderLinesOf("").title.empty());
}

TEST_F(ReportStateTest, CopyOfRowsAndColumns) {
    FixtureReport r = NumericFixture();
    // Kind 9 shows both totals, but here a sum appears just where the state is 1: Q1's in the SUM
    // row and the second row's in the TOTAL column. Q2's sum cell therefore stays blank.
    r.kind = 9;
    r.columns[0].state = 1;
    r.rows[1].state = 1;
    ASSERT_TRUE(qln::OpenReport(s, Fixture(r)));
    // The order is active, first and last column, first and last row. Column -1 stands for the row
    // labels and row -1 for the headings.
    s.selection = {true, -1, 3, 1, 3}; // whole rows 2, 3 and SUM, the TOTAL column included
    auto rows = qln::ReportSelectionText(s);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->text, "2\t4\t2\t\t6.0\t\r\n3\t\t\tlate\t\t\r\nSUM\t7.0\t\t\t\t\r\n");
    s.selection = {true, 1, 2, -1, 2}; // whole columns Q2 and Note
    auto columns = qln::ReportSelectionText(s);
    ASSERT_TRUE(columns);
    // In data lines a tab also follows the last cell; the heading line has none at its end.
    EXPECT_EQ(columns->text, "Q2\tNote\r\n2.5\t\t\r\n2\t\t\r\n\tlate\t\r\n");
    s.selection = {true, -1, 0, -1, 0}; // everything of a narrow corner
    EXPECT_EQ(qln::ReportSelectionText(s)->text, "\tQ1\r\n1\t3\t\r\n");
    EXPECT_FALSE(rows->truncated);
}

TEST_F(ReportStateTest, CopyStopsAfterTheLastWholeRowUnder64000) {
    FixtureReport r;
    r.columns = {{"Text", 1440, 255, 0}};
    for (int i = 0; i < 70; ++i)
        r.rows.push_back({std::string(999, static_cast<char>('a' + i % 26)) + "\t", 255, 0});
    ASSERT_TRUE(qln::OpenReport(s, Fixture(r)));
    s.selection = {true, -1, 0, 0, 69};
    auto copy = qln::ReportSelectionText(s);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->truncated);
    EXPECT_LE(copy->text.size(), qln::kCopyLimit);
    // Lines "N<TAB>" + 1000 bytes + CR LF: 63 whole rows fit.
    EXPECT_EQ(std::count(copy->text.begin(), copy->text.end(), '\n'), 63);
    EXPECT_TRUE(copy->text.ends_with("\t\r\n"));
    EXPECT_TRUE(copy->text.starts_with("1\taaa"));
}

TEST_F(ReportStateTest, SaveNameFromTheDialog) {
    // Leading blanks go, the name is upper-cased and its extension becomes RPT. The directory is
    // joined with one backslash, also when it already ends in one, and is left out when the typed
    // name has a drive.
    EXPECT_EQ(qln::ReportSaveName("  calls.txt", "C:\\REPORTS"), "C:\\REPORTS\\CALLS.RPT");
    EXPECT_EQ(qln::ReportSaveName("june", "C:\\"), "C:\\JUNE.RPT");
    EXPECT_EQ(qln::ReportSaveName("h:june", "C:\\"), "H:JUNE.RPT");
}

TEST_F(ReportStateTest, SaveAsCopiesCompletelyBeforeTheOldFileGoes) {
    struct Case {
        const char* what;
        bool targetExists;
        std::size_t failAfter; // 0: the writes do not fail
        bool saved;
    };
    const Case cases[] = {
        {"new name", false, 0, true},
        {"over an existing file", true, 0, true},
        {"disk full part way", false, 700, false},
        {"disk full over an existing file", true, 900, false},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        const std::string path = Fixture(NumericFixture());
        const Bytes report = ReadBytes(path);
        const std::string target = dir.File("KEPT.RPT");
        const Bytes old(5000, 'k');
        std::filesystem::remove(plat::ResolveDosName(target).host);
        if (c.targetExists) WriteBytes(target, old);
        ASSERT_TRUE(qln::OpenReport(s, path));
        s.unsaved = true;
        // The failing device is fitted after the open, so it is the save that meets it. The column
        // records alone run to byte 963, so limits of 700 and 900 both strike before the report is
        // complete.
        if (c.failAfter) s.device = std::make_shared<qln::testing::FailDevice>(c.failAfter);
        EXPECT_EQ(qln::SaveReportAs(s, target), c.saved) << c.what;
        if (c.saved) {
            EXPECT_EQ(ReadBytes(target), report) << c.what;
            EXPECT_FALSE(plat::FileExists(path)) << c.what;
            EXPECT_EQ(s.path, target);
            EXPECT_FALSE(s.unsaved);
            EXPECT_TRUE(boxes.Shown().empty());
        } else {
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.what;
            EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsCannotSaveReport);
            EXPECT_EQ(ReadBytes(path), report) << c.what;
            EXPECT_EQ(plat::FileExists(target), c.targetExists) << c.what;
            if (c.targetExists) {
                EXPECT_EQ(ReadBytes(target), old) << c.what;
            }
            EXPECT_EQ(s.path, path);
            EXPECT_TRUE(s.unsaved);
            // The count shows that a failed save leaves no half-written file behind: there is
            // CALLS.RPT alone, or with the old KEPT.RPT.
            EXPECT_EQ(dir.FileCount(), c.targetExists ? 2u : 1u) << c.what;
        }
        s.device = std::make_shared<qln::cardio::FileDevice>();
    }
}

TEST_F(ReportStateTest, SavingOntoItselfThroughAnotherDriveKeepsTheReport) {
    const std::string path = Fixture(NumericFixture());
    const Bytes report = ReadBytes(path);
    ASSERT_TRUE(qln::OpenReport(s, path));
    s.unsaved = true;
    // Z: followed by the host path is a second name for the same file. Copying and then deleting
    // the old name would destroy the report, so SaveReportAs has to recognize the file and report
    // success without changing it.
    const std::string viaZ = "Z:" + plat::ResolveDosName(path).host.string();
    ASSERT_TRUE(plat::SameFile(viaZ, path));
    EXPECT_TRUE(qln::SaveReportAs(s, viaZ));
    EXPECT_EQ(ReadBytes(path), report);
    EXPECT_EQ(s.path, path);
    EXPECT_TRUE(s.unsaved);
}

TEST_F(ReportStateTest, WriteReportFileMakesTheScratchReportCurrent) {
    auto texts = plat::MakeTempFile("RPT");
    ASSERT_TRUE(texts);
    {
        plat::File f = plat::File::Open(*texts, plat::OpenMode::ReadWrite);
        // Two rows of three cells, each cell closed by a tab: 7 bytes, then 5, the lengths given
        // in build.rows.
        ASSERT_TRUE(f.Write(std::string_view("3\t2.5\t\t4\t2\t\t")));
    }
    qln::ReportBuild build;
    build.kind = 6;
    build.columns = {
        {"Q1", 500, 0, 7}, {"Q2", 600, 0, 4.5}, {"Note", 700, 255, 0}, {"TOTAL", 0, 255, 0}};
    build.rows = {{0, 7, 0, 5.5}, {0, 5, 0, 6}};
    build.textsFile = *texts;
    // Extra widths in units of eightWidth: Q1 becomes 500 + 2 * 100 = 700 and Note 700 + 1 * 100 =
    // 800, while Q2 stays 600.
    build.extra = {2, 0, 1, 0};
    qln::ReportMeasures m;
    m.font = {};
    m.font[0] = 0xF4;
    m.eightWidth = 100;
    ASSERT_TRUE(qln::WriteReportFile(s, build, m));
    EXPECT_FALSE(plat::FileExists(*texts));
    const std::string scratch = dir.File("xxxxxxxx.rpt");
    EXPECT_EQ(plat::QualifyDosName(s.path), plat::QualifyDosName(scratch));
    EXPECT_TRUE(s.unsaved);
    EXPECT_EQ(s.displayed, qln::ReportDisplay::Loaded);

    FixtureReport expected;
    expected.kind = 6;
    expected.columns = {{"Q1", 700, 0, 7}, {"Q2", 600, 0, 4.5}, {"Note", 800, 255, 0}};
    expected.rows = {{"3\t2.5\t\t", 0, 5.5}, {"4\t2\t\t", 0, 6}};
    Bytes bytes = ReportBytes(expected);
    // Four font records of 51 bytes start at byte 9. The first byte of each stays as the fixture
    // has it, and the 50 after it must equal m.font, which is 0xF4 and zeros.
    for (int i = 0; i < 4; ++i) {
        std::fill_n(bytes.begin() + 9 + 51 * i + 1, 50, 0);
        bytes[static_cast<std::size_t>(9 + 51 * i + 1)] = 0xF4;
    }
    EXPECT_EQ(ReadBytes(scratch), bytes);
    // A report built and not saved is offered for saving, system-modal.
    bool saved = false;
    boxes.Answer({plat::IdYes});
    EXPECT_TRUE(qln::OfferToSaveReport(s, [&saved] { saved = true; }));
    EXPECT_TRUE(saved);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, qln::kIdsSaveCurrentReport);
    EXPECT_TRUE(boxes.Shown()[0].style & plat::MbSystemModal);
}

} // namespace
