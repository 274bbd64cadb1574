/*
 * Keeps the program's current report: its tables in memory and the path of the file behind them,
 * where a non-empty path means that there is a report. OpenReport and WriteReportFile fill the
 * state, and they replace it only once the new file has been read or written completely. Row texts
 * stay in the file and are read when a selection is copied, so the row records must always match
 * that file. Changes to totals, widths and header go into the tables first and are then written in
 * place. Row and column indices count the stored ones from 0, with the SUM row and the TOTAL
 * column, when shown, right after the last.
 */
#include "organizer/reports/report_state.h"

#include "organizer/base/data_directory.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/reports/report_numbers.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <algorithm>
#include <new>

namespace qln {
namespace {

constexpr int kInch = 1440;
constexpr std::size_t kTitleFieldMax = 99;
constexpr std::size_t kShownLineMax = 100;
constexpr std::size_t kSubtitleLines = 3;
constexpr std::size_t kHeaderSlack = 5; // TAB, CR LF and the rest
constexpr std::size_t kCopyBlock = 4096;

// A width of 0 or less becomes 1, so a column set through here never vanishes.
int ClampWidth(int width) {
    return std::clamp(width, 1, kReportWidthMax);
}

// The column records include one for the TOTAL column, which this count leaves out.
int DataColumns(const ReportState& s) {
    return static_cast<int>(s.table.StoredColumns());
}

int DataRows(const ReportState& s) {
    return static_cast<int>(s.table.StoredRows());
}

// The view starts again at the top left with nothing selected.
void ResetView(ReportState& s) {
    s.firstRow = s.firstColumn = 0;
    s.selection = {};
}

// A change the view made: stored in the current file when it opens.
void Store(ReportState& s,
           bool (*write)(std::string_view, const ReportTables&, cardio::WriteDevice&)) {
    // Without a path the change stays in memory only.
    if (!s.path.empty()) write(s.path, s.table, *s.device);
}

// Marks a column's total; the first one marked brings the SUM row.
bool MarkColumn(ReportState& s, ReportColumn& c) {
    // A column that is not numeric, or whose total already shows, is refused, so the caller knows
    // that nothing needs writing.
    if (c.state != kNumeric) return false;
    c.state = kTotalShown;
    if (!ShowsSumRow(s.table.kind)) {
        std::uint8_t& k = s.table.kind;
        // The new kind adds the SUM row and keeps a TOTAL column that is already there: 6 becomes
        // 7, but 8 becomes 9.
        k = k == 2 ? 5 : k == 6 ? 7 : k == 8 ? 9 : k;
    }
    return true;
}

bool MarkRow(ReportState& s, ReportRow& r) {
    if (r.state != kNumeric) return false;
    r.state = kTotalShown;
    if (!ShowsTotalColumn(s.table.kind)) {
        std::uint8_t& k = s.table.kind;
        // The counterpart for rows adds the TOTAL column and keeps the SUM row: 6 becomes 8, and 7
        // becomes 9.
        k = k == 3 ? 4 : k == 6 ? 8 : k == 7 ? 9 : k;
    }
    return true;
}

bool OnlyBlankLines(std::string_view text) {
    // Empty text counts as blank too.
    return text.find_first_not_of("\r\n ") == std::string_view::npos;
}

} // namespace

ReportState& Reports() {
    static ReportState state;
    // ResetReportState assigns to this same object, so references handed out earlier stay valid.
    return state;
}

void ResetReportState() {
    Reports() = ReportState{};
}

bool HasReport(const ReportState& s) {
    return !s.path.empty();
}

int ReportRowCount(const ReportState& s) {
    return DataRows(s) + (ShowsSumRow(s.table.kind) ? 1 : 0);
}

int ReportColumnCount(const ReportState& s) {
    return DataColumns(s) + (ShowsTotalColumn(s.table.kind) ? 1 : 0);
}

bool IsSumRow(const ReportState& s, int row) {
    return ShowsSumRow(s.table.kind) && row == DataRows(s);
}

bool IsTotalColumn(const ReportState& s, int column) {
    return ShowsTotalColumn(s.table.kind) && column == DataColumns(s);
}

// The cells are views into the text and must not outlive it. Empty cells between tabs are kept,
// but a tab at the end adds none: "a", tab, tab, "b" gives three cells, while "a", tab gives one.
std::vector<std::string_view> SplitReportCells(std::string_view text) {
    std::vector<std::string_view> cells;
    while (!text.empty()) {
        const auto tab = text.find('\t');
        cells.push_back(text.substr(0, tab));
        if (tab == std::string_view::npos) break;
        text.remove_prefix(tab + 1);
    }
    return cells;
}

std::string ShownCell(const ReportState& s, int row, int column, std::string_view rowText) {
    // The limit is the number of records, which includes the TOTAL column's, so that column's
    // index is accepted.
    if (column < 0 || column >= static_cast<int>(s.table.columns.size())) return {};
    if (IsSumRow(s, row)) {
        const ReportColumn& c = s.table.columns[static_cast<std::size_t>(column)];
        // The corner where the SUM row meets the TOTAL column stays empty, as does the SUM cell of
        // a column whose total is not marked.
        return !IsTotalColumn(s, column) && c.state == kTotalShown ? FormatReportNumber(c.sum)
                                                                   : std::string();
    }
    if (row < 0 || row >= DataRows(s)) return {};
    if (IsTotalColumn(s, column)) {
        const ReportRow& r = s.table.rows[static_cast<std::size_t>(row)];
        return r.state == kTotalShown ? FormatReportNumber(r.sum) : std::string();
    }
    auto cells = SplitReportCells(rowText);
    const auto at = static_cast<std::size_t>(column);
    // A row text may hold fewer cells than there are columns; the remaining ones show as empty.
    return at < cells.size() ? std::string(cells[at]) : std::string();
}

std::string RowLabel(const ReportState& s, int row) {
    // Labels count from 1 although row indices count from 0.
    return IsSumRow(s, row) ? std::string(kSumRowLabel) : std::to_string(row + 1);
}

void ClearReport(ReportState& s) {
    s.path.clear();
    s.unsaved = false;
    s.displayed = ReportDisplay::None;
    s.table.kind = 1;
    s.table.header.clear();
    // One record must remain for the TOTAL column, as the tables always carry one more record than
    // the stored columns. The fonts are left as they were.
    s.table.columns.assign(1, ReportColumn{});
    s.table.rows.clear();
    ResetView(s);
}

bool OpenReport(ReportState& s, std::string_view path) {
    // Reading goes into a local table, so a failed open leaves the current report untouched.
    ReportTables tables;
    switch (ReadReportTables(path, tables)) {
    case ReportRead::Ok:
        break;
    case ReportRead::CannotOpen:
    case ReportRead::NotReport:
        // These two cases give no message here; the caller learns of them only through the result.
        return false;
    case ReportRead::Damaged:
        ShowMessage(kIdsReportDamaged, cardio::FileNamePart(path),
                    plat::MbOk | plat::MbIconWarning);
        return false;
    case ReportRead::NoMemory:
        ShowMessage(kIdsNotEnoughMemory, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    s.table = std::move(tables);
    s.path = plat::QualifyDosName(path).value_or(std::string(path));
    s.unsaved = false;
    s.displayed = ReportDisplay::Loaded;
    ResetView(s);
    return true;
}

bool ApplyTotals(ReportState& s, TotalsAt at, int index) {
    // Kind 1 has neither numeric columns nor numeric rows, so there is nothing to mark.
    if (!HasReport(s) || s.table.kind == 1) return false;
    const std::uint8_t kindBefore = s.table.kind;
    bool columns = false, rows = false;
    const int dataColumns = DataColumns(s), dataRows = DataRows(s);
    if (at == TotalsAt::Corner) {
        // The |= calls MarkColumn for each column even after one has succeeded; a short-circuiting
        // || would stop at the first. With kind 6, the columns bring it to 7 and the rows below
        // then bring it to 9.
        if (HasNumericColumns(s.table.kind))
            for (int c = 0; c < dataColumns; ++c)
                columns |= MarkColumn(s, s.table.columns[static_cast<std::size_t>(c)]);
        if (HasNumericRows(s.table.kind))
            for (ReportRow& r : s.table.rows)
                rows |= MarkRow(s, r);
    } else if (at == TotalsAt::Column) {
        if (HasNumericColumns(s.table.kind) && index >= 0 && index < dataColumns)
            columns = MarkColumn(s, s.table.columns[static_cast<std::size_t>(index)]);
    } else if (HasNumericRows(s.table.kind) && index >= 0 && index < dataRows) {
        rows = MarkRow(s, s.table.rows[static_cast<std::size_t>(index)]);
    }
    // Asking again for totals that already show ends here, without touching the file.
    if (!columns && !rows) return false;
    // The tables first: a marked total that the kind does not show yet is harmless.
    if (columns) Store(s, WriteReportColumns);
    if (rows) Store(s, WriteReportRows);
    if (s.table.kind != kindBefore) Store(s, WriteReportKind);
    return true;
}

void SetColumnWidth(ReportState& s, int column, int width) {
    // The TOTAL column's index is valid here too, whether or not that column is shown.
    if (column < 0 || column >= static_cast<int>(s.table.columns.size())) return;
    s.table.columns[static_cast<std::size_t>(column)].width = ClampWidth(width);
    Store(s, WriteReportColumns);
}

void StoreColumnWidths(ReportState& s, const std::vector<int>& widths) {
    // Widths beyond the last record are ignored, and columns without a given width keep theirs.
    // One write then stores all the records.
    const std::size_t n = std::min(widths.size(), s.table.columns.size());
    for (std::size_t c = 0; c < n; ++c)
        s.table.columns[c].width = ClampWidth(widths[c]);
    Store(s, WriteReportColumns);
}

void FixColumnWidths(ReportState& s) {
    // Sets every column to one inch, the TOTAL column's record included.
    StoreColumnWidths(s, std::vector<int>(s.table.columns.size(), kInch));
}

HeaderFields HeaderFieldsOf(std::string_view header) {
    HeaderFields f;
    const auto tab = header.find('\t');
    // Without a tab the whole header is title, and the cut at 99 bytes applies either way, since
    // npos is larger than the limit.
    f.title = std::string(header.substr(0, std::min(tab, kTitleFieldMax)));
    if (tab == std::string_view::npos) return f;
    std::string_view rest = header.substr(tab + 1);
    // The CR LF that storing added is not part of what was typed.
    if (rest.ends_with("\r\n")) rest.remove_suffix(2);
    f.subtitles = std::string(rest);
    return f;
}

HeaderLines HeaderLinesOf(std::string_view header) {
    HeaderLines lines;
    if (header.empty()) return lines;
    const auto tab = header.find('\t');
    lines.title = std::string(header.substr(0, std::min(tab, kShownLineMax)));
    if (tab == std::string_view::npos) return lines;
    std::string_view rest = header.substr(tab + 1);
    while (!rest.empty() && lines.subtitles.size() < kSubtitleLines) {
        const auto cr = rest.find('\r');
        // With no CR left, the line runs to the end of the text.
        std::size_t length = std::min(cr, rest.size());
        std::string line;
        if (length > kShownLineMax) {
            length = kShownLineMax;
            line = std::string(rest.substr(0, length));
            // A line of 150 bytes without spaces shows as its first 100 and a hyphen, then the
            // other 50 as the next line. If the byte after the cut is a space, no hyphen is added
            // and the next line begins with that space.
            if (rest[length] != ' ') line += '-';
        } else {
            line = std::string(rest.substr(0, length));
        }
        rest.remove_prefix(length);
        // Takes the whole run of line ends, so blank lines between subtitles disappear. It also
        // keeps the loop moving when a line is empty, because the text then starts with a CR.
        while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n'))
            rest.remove_prefix(1);
        lines.subtitles.push_back(std::move(line));
    }
    return lines;
}

bool StoreReportHeader(ReportState& s, std::string_view title, std::string_view subtitles) {
    std::string header;
    // A header with no title and only blank subtitles is stored as empty, without the tab and CR
    // LF.
    if (!(title.empty() && OnlyBlankLines(subtitles))) {
        // Title and subtitles may have 494 bytes together; 495 plus the slack of 5 reaches 500 and
        // is refused, with the old header kept.
        if (title.size() + subtitles.size() + kHeaderSlack >= kReportHeaderArea) {
            ShowMessage(kIdsHeaderTooLong, {}, plat::MbOk | plat::MbIconWarning);
            return false;
        }
        header = std::string(title) + "\t" + std::string(subtitles) + "\r\n";
        header.resize(std::min(header.size(), kReportHeaderMax));
    }
    s.table.header = std::move(header);
    Store(s, WriteReportHeader);
    return true;
}

// Nothing comes back when no selection is active, there is no report or the row texts cannot be
// read. A result marked truncated still holds the complete lines that fitted.
std::optional<SelectionText> ReportSelectionText(const ReportState& s) {
    const ReportSelection& sel = s.selection;
    if (!sel.active || !HasReport(s)) return std::nullopt;
    // A first row or column below 0 means that the headings are selected too, so it is raised to 0
    // for the data and tested separately. The last ones are held to what is shown, SUM row and
    // TOTAL column included.
    const int firstColumn = std::max(sel.firstColumn, 0);
    const int lastColumn = std::min(sel.lastColumn, ReportColumnCount(s) - 1);
    const int firstRow = std::max(sel.firstRow, 0);
    const int lastRow = std::min(sel.lastRow, ReportRowCount(s) - 1);
    const bool withNumbers = sel.firstColumn < 0;
    SelectionText out;
    auto add = [&out](const std::string& line) {
        // A line is added whole or not at all, so the text never ends in the middle of a row.
        if (out.text.size() + line.size() > kCopyLimit) {
            out.truncated = true;
            return false;
        }
        out.text += line;
        return true;
    };
    if (sel.firstRow < 0) {
        // The leading tab leaves room above the row labels, so that the names line up with their
        // columns.
        std::string line = withNumbers ? "\t" : "";
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn) line += '\t';
            line += s.table.columns[static_cast<std::size_t>(c)].name;
        }
        if (!add(line + "\r\n")) return out;
    }
    if (lastRow < firstRow) return out;
    const int dataRows = DataRows(s);
    std::vector<std::string> texts;
    // Only stored rows have text in the file. With 10 of them and a selection of rows 8 to 10, two
    // texts are read and row 10, the SUM row, gets by without one.
    if (firstRow < dataRows) {
        auto read = ReadReportRowTexts(
            s.path, s.table, static_cast<std::size_t>(firstRow),
            static_cast<std::size_t>(std::min(lastRow + 1, dataRows) - firstRow));
        if (!read) return std::nullopt;
        texts = std::move(*read);
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        const auto i = static_cast<std::size_t>(r - firstRow);
        // The SUM row lies past the texts that were read and gets an empty text, as ShownCell
        // takes its values from the column records.
        const std::string_view text = i < texts.size() ? std::string_view(texts[i]) : "";
        std::string line = withNumbers ? RowLabel(s, r) + "\t" : "";
        for (int c = firstColumn; c <= lastColumn; ++c)
            line += ShownCell(s, r, c, text) + "\t";
        if (!add(line + "\r\n")) break;
    }
    return out;
}

std::string ReportSaveName(std::string_view typed, std::string_view directory) {
    std::string name = UpperText(typed);
    name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size()
                                                                   : name.find_first_not_of(' '));
    // Whatever follows the first point is replaced by the report extension: SALES.OLD for the
    // directory C:\DATA gives C:\DATA\SALES and the extension.
    name = name.substr(0, name.find('.'));
    name += plat::LoadString(kIdsReportExtension);
    // A name with a colon already says where it belongs, so the directory is not put in front.
    if (name.find(':') != std::string::npos) return name;
    std::string dir(directory);
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    return dir + name;
}

// Moves the report to the target: the file is copied, the state switched to the copy, then the old
// file deleted. When the copy fails, path and old file stay as they are.
bool SaveReportAs(ReportState& s, std::string_view target) {
    // The same host file under another spelling: there is nothing to copy.
    if (HasReport(s) && plat::SameFile(s.path, target)) return true;
    if (!HasReport(s) || !CopyReportFile(s.path, target, *s.device)) {
        ShowMessage(kIdsCannotSaveReport, {}, plat::MbOk | plat::MbIconWarning);
        return false;
    }
    const std::string old = s.path;
    s.path = plat::QualifyDosName(target).value_or(std::string(target));
    s.unsaved = false;
    if (!plat::SameFile(old, s.path)) plat::DeleteFile(old);
    return true;
}

// Builds the report file from the finished columns and rows and the file of row texts, then makes
// it the current report. The texts file is used up: it is deleted on success, and the failure path
// asks for its deletion too. The state changes only after the commit.
bool WriteReportFile(ReportState& s, ReportBuild& build, const ReportMeasures& measures) {
    auto fail = [&build] {
        if (!build.textsFile.empty()) plat::DeleteFile(build.textsFile);
        ShowMessage(kIdsCannotOpenFile, {}, plat::MbOk | plat::MbIconWarning);
        return false;
    };
    if (build.columns.empty() || build.kind < 1 || build.kind > 9) return fail();
    ReportTables t;
    t.kind = build.kind;
    t.fonts.fill(measures.font);
    t.columns = build.columns;
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        // A column without an entry in the list of extras gets nothing added.
        const int extra = c < build.extra.size() ? build.extra[c] : 0;
        const int width = t.columns[c].width + extra * measures.eightWidth;
        // The TOTAL column's record may be left at zero by its builder.
        const bool total = c + 1 == t.columns.size();
        t.columns[c].width = total ? std::clamp(width, 0, kReportWidthMax) : ClampWidth(width);
        t.columns[c].name.resize(std::min(t.columns[c].name.size(), kReportNameSize));
    }
    t.rows = build.rows;
    // The texts follow the tables without gaps, in row order. If the tables end at 1000, rows of
    // 20 and 30 bytes get the offsets 1000 and 1020, and 50 bytes of text are copied.
    std::uint64_t offset = ReportTablesEnd(t.StoredColumns(), t.StoredRows());
    for (ReportRow& r : t.rows) {
        // The row record holds the offset in 32 bits, so a file whose texts would end beyond that
        // is refused before the value is narrowed.
        if (r.length > kReportRowTextMax || offset + r.length > UINT32_MAX) return fail();
        r.offset = static_cast<std::uint32_t>(offset);
        offset += r.length;
    }
    const std::uint64_t textBytes = offset - ReportTablesEnd(t.StoredColumns(), t.StoredRows());
    plat::File texts = plat::File::Open(build.textsFile, plat::OpenMode::Read);
    // The head has two bytes for each count. A texts file longer than the rows need is accepted, a
    // shorter one is not.
    if (t.StoredColumns() > 0xFFFF || t.StoredRows() > 0xFFFF || !texts ||
        cardio::SizeOf(texts) < textBytes)
        return fail();

    const std::string scratch = DataPath(kIdsScratchReportFile);
    plat::SafeSave save(scratch);
    if (!save.IsOpen()) return fail();
    std::string head = EncodeReportTables(t);
    // The length of this head must equal ReportTablesEnd, because the row offsets were computed
    // from that while the texts are placed right after the head.
    if (!cardio::WriteAt(*s.device, save.Output(), 0, head)) return fail();
    std::vector<char> block(kCopyBlock);
    // Copies in blocks of 4096 bytes with a shorter last one: 10000 bytes go as 4096, 4096 and
    // 1808. With no text at all the loop does not run.
    for (std::uint64_t at = 0; at < textBytes;) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), textBytes - at));
        if (texts.ReadAt(at, block.data(), want) != want ||
            !cardio::WriteAt(*s.device, save.Output(), head.size() + at,
                             std::string_view(block.data(), want)))
            return fail();
        at += want;
    }
    if (!save.Commit()) return fail();
    texts.Close();
    plat::DeleteFile(build.textsFile);
    s.table = std::move(t);
    s.path = plat::QualifyDosName(scratch).value_or(scratch);
    // The report so far exists only under the scratch name, which the next build writes again, so
    // it counts as unsaved until SaveReportAs moves it.
    s.unsaved = true;
    s.displayed = ReportDisplay::Loaded;
    ResetView(s);
    return true;
}

bool OfferToSaveReport(ReportState& s, const std::function<void()>& saveAs) {
    if (!s.unsaved) return true;
    const int answer = ShowMessage(kIdsSaveCurrentReport, {},
                                   plat::MbYesNo | plat::MbIconQuestion | plat::MbSystemModal);
    if (answer == plat::IdYes && saveAs) saveAs();
    // The result is true whatever the answer, and does not tell whether saveAs stored anything;
    // the unsaved flag shows that.
    return true;
}

} // namespace qln
