#pragma once
// The report view's state: the current report file and its tables, the view
// position and the selection, and the operations on them that need no
// window: opening, totals, widths, the header, the selection as text, Save
// As and the writing of a newly built report.

#include "organizer/reports/report_file.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class DC;
}

namespace qln {

enum class ReportDisplay { None, Loaded, Painted };

// Columns and rows of the shown table; column -1 is the row-number column,
// row -1 the heading row. Kept with first <= last.
struct ReportSelection {
    bool active = false;
    int firstColumn = 0, lastColumn = 0;
    int firstRow = 0, lastRow = 0;
};

struct ReportState {
    std::string path;     // the current report; empty: none
    bool unsaved = false; // built and not yet saved under a name
    ReportDisplay displayed = ReportDisplay::None;
    ReportTables table;                // its fonts are the report's fonts in memory
    int firstRow = 0, firstColumn = 0; // the view position
    ReportSelection selection;
    // Every write into report files goes through it (tests fail it part way).
    std::shared_ptr<cardio::WriteDevice> device = std::make_shared<cardio::FileDevice>();
    // The default printer's information context, in 1/1440 inch; set by the
    // printing code. Empty, or nothing returned: the report window measures.
    std::function<std::unique_ptr<plat::DC>()> printerContext;
};

ReportState& Reports();
void ResetReportState();

inline constexpr std::string_view kSumRowLabel = "SUM";
inline constexpr std::string_view kTotalColumnName = "TOTAL";

bool HasReport(const ReportState& s);
// The shown table: the stored rows and columns, with the SUM row and the
// TOTAL column when the kind shows them.
int ReportRowCount(const ReportState& s);
int ReportColumnCount(const ReportState& s);
bool IsSumRow(const ReportState& s, int row);
bool IsTotalColumn(const ReportState& s, int column);

// The cells of a row text, each ended by a TAB (a last cell without one counts).
std::vector<std::string_view> SplitReportCells(std::string_view rowText);
// The text a cell shows: the row text's cell; for the SUM row the column's
// sum when its total is shown; for the TOTAL column the row's sum when shown.
std::string ShownCell(const ReportState& s, int row, int column, std::string_view rowText);
// "1", "2", ... or "SUM".
std::string RowLabel(const ReportState& s, int row);

// New: no report, nothing displayed, one empty column record.
void ClearReport(ReportState& s);
// Opens a report file. Not a report: nothing changes (false). Damaged: our
// message, nothing changes. No memory for the tables: message 49.
bool OpenReport(ReportState& s, std::string_view path);

// Totals of a double click (or command 111 on the corner).
enum class TotalsAt { Corner, Column, Row };
// True when something changed; the kind and the changed table are written
// into the file at once (the counts at offsets 4 and 6 stay).
bool ApplyTotals(ReportState& s, TotalsAt at, int index = 0);

// Column widths, each clamped to 1...32767, written into the file at once.
void SetColumnWidth(ReportState& s, int column, int width);
void StoreColumnWidths(ReportState& s, const std::vector<int>& widths);
void FixColumnWidths(ReportState& s); // every column one inch

// The header dialog's two fields from the header text.
struct HeaderFields {
    std::string title;     // before the first TAB, at most 99 characters
    std::string subtitles; // the rest, without the CR LF that ends the header
};
HeaderFields HeaderFieldsOf(std::string_view header);
// What the window shows of the header: the title (at most 100 characters)
// and up to three subtitle lines of at most 100 (a cut word gets a "-").
struct HeaderLines {
    std::string title;
    std::vector<std::string> subtitles;
};
HeaderLines HeaderLinesOf(std::string_view header);
// Stores the header (message 336 and false when too long); written at once.
bool StoreReportHeader(ReportState& s, std::string_view title, std::string_view subtitles);

inline constexpr std::size_t kCopyLimit = 64000;
struct SelectionText {
    std::string text;
    bool truncated = false; // the text stopped after the last whole row that fit
};
// The selection as tab-separated lines; nothing when the rows cannot be read.
std::optional<SelectionText> ReportSelectionText(const ReportState& s);

// The path the save dialog's name gives: upper case, leading spaces
// dropped, cut at its first ".", ".RPT" added, and the dialog's directory in
// front when the name has no drive.
std::string ReportSaveName(std::string_view typed, std::string_view directory);
// Copies the current report to `target` through a safe save, then deletes the
// old file (when it is another file). On failure message 1997, and path,
// report and unsaved flag stay as they were.
bool SaveReportAs(ReportState& s, std::string_view target);

// A newly built report: the builder fills the column table (NC + 1
// records), the rows (lengths, states, sums), the kind, and the row texts
// one after another into a temporary file.
struct ReportBuild {
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;
    std::uint8_t kind = 1;
    std::string textsFile;  // deleted once read
    std::vector<int> extra; // per column, widths grow by extra x the width of "8"
};
// What the report device gives the new file: its current font and the width of "8".
struct ReportMeasures {
    FontRecord font{};
    int eightWidth = 0;
};
// Writes the scratch report "xxxxxxxx.rpt" of the data directory (safely:
// the old one stays until the new one is complete) and makes it current,
// displayed and unsaved. On failure message 193.
bool WriteReportFile(ReportState& s, ReportBuild& build, const ReportMeasures& measures);

// When a built report is unsaved, asks 1995 (system-modal) and runs
// `saveAs` on Yes. Whether to go on (always, the question has no Cancel).
bool OfferToSaveReport(ReportState& s, const std::function<void()>& saveAs);

} // namespace qln
