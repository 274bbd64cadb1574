/*
 * Turns the card store and the year files into report tables whose row texts, TAB after each cell,
 * go to a temporary file while widths and row lengths stay in memory. Each Build function opens a
 * ReportFrame, adds rows and hands the result over through Finish. Reports over a date span walk
 * it with ForEachSpanDay, get each year's file from SpanYearFile and read one day record at a time
 * into a reused buffer. A full table ends the walk but keeps its rows; a missing file or record
 * gives no report. Months count from 0 in the walk but from 1 in ReportDate.
 */
#include "organizer/reports/builders.h"

#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/cardfile/body_reader.h"
#include "organizer/cardfile/card_text.h"
#include "organizer/reports/report_numbers.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/entry_list.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qln {
namespace {

constexpr unsigned kWarning = plat::MbOk | plat::MbIconWarning;
constexpr std::size_t kCardCellMeasure = 109; // characters of a card cell that are measured
constexpr std::size_t kTextBuffer = 64 * 1024;
constexpr std::string_view kStars = "*** *** ";
// Index of the TIME column in the list that BuildCalendarReport passes to its frame; the two must
// change together.
constexpr std::size_t kTimeColumn = 1; // of the calendar report

void Warn(int id) {
    ShowMessage(id, {}, kWarning);
}

// A column of a dialog report: its name, the digit widths added to it, and
// whether it widens to its widest cell. DATE and DUE cells widen too: a
// four-digit year ("Mon 6/15/2026") would not fit the name and the digits.
struct ColumnSpec {
    int nameId;
    int extra;
    bool widens;
};

// The table a builder fills: the columns with their widths, the rows, and
// the row texts, written into a temporary file as they come.
class ReportFrame {
public:
    // A column starts as wide as its name, and Add can only widen it. The frame keeps a reference
    // to the width function, so the caller's function must outlive it. The columns, extras and
    // widening marks are paired by index and have to stay the same length.
    ReportFrame(const std::vector<ColumnSpec>& columns, const ReportTextWidth& width)
        : width_(width) {
        for (const ColumnSpec& column : columns) {
            ReportColumn c;
            c.name = plat::LoadString(column.nameId);
            c.width = Measure(c.name);
            columns_.push_back(std::move(c));
            extra_.push_back(column.extra);
            widens_.push_back(column.widens);
        }
    }
    // The card report: named columns, each widening.
    ReportFrame(const ReportTextWidth& width, const std::vector<std::string>& names)
        : width_(width) {
        for (const std::string& name : names) {
            ReportColumn c;
            c.name = name;
            c.width = Measure(c.name);
            columns_.push_back(std::move(c));
            extra_.push_back(1);
            widens_.push_back(true);
        }
    }
    // A frame that did not get to the end of Finish still owns its temporary file and deletes it
    // here, after closing it. Finish empties path_ when it hands the file on, which keeps this
    // from deleting a file the report needs.
    ~ReportFrame() {
        file_.Close();
        if (!path_.empty()) plat::DeleteFile(path_);
    }
    ReportFrame(const ReportFrame&) = delete;
    ReportFrame& operator=(const ReportFrame&) = delete;

    // The temporary file; message 193 when it cannot be made.
    bool Open() {
        // The path is stored before the open is tried, so a file that was made but could not be
        // opened is still deleted by the destructor.
        if (auto name = plat::MakeTempFile("RPT")) {
            path_ = *name;
            file_ = plat::File::Open(path_, plat::OpenMode::ReadWrite);
        }
        if (!file_) {
            Warn(kIdsCannotOpenFile);
            return false;
        }
        return true;
    }

    std::size_t RowCount() const { return rows_.size(); }
    std::vector<ReportColumn>& Columns() { return columns_; }

    // Adds a row: each cell followed by TAB, then (for the dialog reports)
    // one NUL counted in its length. False once the table is full: message
    // 1801 when a row beyond the limit was to be added.
    // `unmeasured`: a column this row's cell does not widen.
    bool Add(const std::vector<std::string>& cells, bool withNul = true,
             std::uint8_t state = kNotNumeric, double sum = 0,
             std::size_t measureMax = std::string::npos,
             std::size_t unmeasured = std::string::npos) {
        // The test comes before anything is stored: a table with exactly limit_ rows is complete
        // without a message, and only the next row brings it. The builders stop at the first
        // false, so the user sees the message once.
        if (rows_.size() >= limit_) {
            Warn(kIdsMaxRecords);
            return false;
        }
        std::string text;
        for (std::size_t c = 0; c < cells.size() && c < columns_.size(); ++c) {
            // Only the first measureMax characters count for the width, while the whole cell goes
            // into the row text. An empty cell leaves the width as it is.
            if (widens_[c] && c != unmeasured && !cells[c].empty())
                columns_[c].width = std::max(
                    columns_[c].width, Measure(std::string_view(cells[c]).substr(0, measureMax)));
            text += cells[c];
            text += '\t';
        }
        // The cut leaves room for the NUL, so the length including it stays within
        // kReportRowTextMax. Characters go from the end, so an overlong row can lose its last
        // cells and their TABs.
        if (text.size() > kReportRowTextMax - (withNul ? 1 : 0))
            text.resize(kReportRowTextMax - (withNul ? 1 : 0));
        if (withNul) text += '\0';
        ReportRow row;
        // The row texts lie end to end in the file, so a row's place is the sum of the lengths
        // before it: after rows of 20 and 35 bytes the third starts at 55. Nothing else may be
        // written between them.
        row.length = static_cast<std::uint16_t>(text.size());
        row.state = state;
        row.sum = sum;
        rows_.push_back(row);
        buffer_ += text;
        // The row is already in rows_ when a write fails, but failed_ then makes Finish return
        // nothing, so a row without its text is not handed on.
        if (buffer_.size() >= kTextBuffer && !Flush()) return false;
        return true;
    }
    void SetLimit(std::size_t limit) { limit_ = limit; }

    // The finished build: nothing after message 1862 when no row was made,
    // or 193 when the texts could not be written.
    std::optional<ReportBuild> Finish(std::uint8_t kind = 1) {
        // A write that failed while rows were added has shown its message already, so this leaves
        // quietly.
        if (failed_) return std::nullopt;
        if (rows_.empty()) {
            Warn(kIdsEventNotFound);
            return std::nullopt;
        }
        if (!Flush() || !file_.Close()) {
            Warn(kIdsCannotOpenFile);
            return std::nullopt;
        }
        ReportBuild build;
        build.columns = columns_;
        // The total column goes only into the copy handed out, behind the measured columns and
        // with an extra width of 0. The rows have no cell for it.
        ReportColumn total;
        total.name = std::string(kTotalColumnName);
        total.width = Measure(total.name);
        build.columns.push_back(std::move(total));
        build.rows = rows_;
        build.kind = kind;
        build.extra = extra_;
        build.extra.push_back(0);
        build.textsFile = std::exchange(path_, std::string());
        return build;
    }

private:
    // Without a width function the widths stay 0, and an empty text is not passed to it.
    int Measure(std::string_view text) const { return width_ && !text.empty() ? width_(text) : 0; }
    bool Flush() {
        if (buffer_.empty()) return true;
        if (!file_.Write(buffer_)) {
            if (!failed_) Warn(kIdsCannotOpenFile);
            failed_ = true;
            return false;
        }
        buffer_.clear();
        return true;
    }

    const ReportTextWidth& width_;
    std::vector<ReportColumn> columns_;
    std::vector<int> extra_;
    std::vector<bool> widens_;
    std::vector<ReportRow> rows_;
    std::size_t limit_ = kReportRowLimit;
    std::string path_;
    plat::File file_;
    std::string buffer_;
    bool failed_ = false;
};

// One kind of year file over a time span: the file of the current year,
// opened again when the year changes. A missing file, or a record the file
// does not hold, shows the kind's message and ends the build.
class SpanYearFile {
public:
    SpanYearFile(const std::string& directory, std::string_view prefix, std::size_t recordSize,
                 int missingMessage)
        : directory_(directory), prefix_(prefix), recordSize_(recordSize),
          missing_(missingMessage) {}

    // Opens a file only when the year differs from the last call, so a span inside one year opens
    // it once. A failed open is remembered too and not tried again for that year. The pointer
    // stays good until a call with another year replaces the file.
    const YearFile* Use(int yearCode) {
        if (yearCode != yearCode_) {
            yearCode_ = yearCode;
            file_ = YearFile::Open(YearFileName(directory_, prefix_, yearCode), recordSize_, false);
        }
        if (!file_) Missing();
        return file_ ? &*file_ : nullptr;
    }
    // The result is false in each case, so that a visitor can show the message and stop the walk
    // with one return statement.
    bool Missing() {
        Warn(missing_);
        return false;
    }

private:
    std::string directory_;
    // This is a view, so the prefix must outlive the object; the builders pass constants.
    std::string_view prefix_;
    std::size_t recordSize_;
    int missing_;
    int yearCode_ = -1;
    std::optional<YearFile> file_;
};

// Calls `visit(yearCode, mon, day, index)` for every day From...To in
// order, by calendar days; stops when it returns false (the result then).
template <typename Visit> bool ForEachSpanDay(ReportDate from, ReportDate to, Visit visit) {
    // The month counts from 0 here and is passed on like that, but ReportDate counts from 1, hence
    // the - 1 and the + 1 in the comparison. After 12/31 the day reaches 32 and becomes 1, mon
    // goes from 11 to 12 and back to 0, and the year rises. A From after To visits nothing and
    // gives true.
    int year = from.year, mon = from.mon - 1, day = from.day;
    const ReportDate last = to;
    while (CompareReportDates({day, mon + 1, year}, last) <= 0) {
        if (!visit(year, mon, day, DayIndexOf(year, mon, day))) return false;
        if (++day > DaysInMonth(mon, year)) {
            day = 1;
            if (++mon > 11) {
                mon = 0;
                ++year;
            }
        }
    }
    return true;
}

// The title of entry n and its note.
struct Entry {
    std::string title, note;
    std::size_t length = 0; // title, TAB and note
};
// A row without text gives an Entry of length 0 with empty strings, and the builders use the
// length to skip it.
Entry EntryOf(std::span<const char> area, int n) {
    Entry e;
    const auto i = static_cast<std::size_t>(n);
    e.length = EntryLength(area, i);
    if (e.length == 0) return e;
    e.title = EntryTitle(area, i, kReportRowTextMax);
    e.note = EntryNote(area, i);
    return e;
}

// Whether a flag byte is taken by a mask; the mask Use alone takes only
// rows that carry nothing else.
bool FlagTaken(std::uint8_t flag, std::uint8_t mask, std::uint8_t use) {
    // With the mask equal to use, the flag byte must be exactly use. Otherwise one shared bit is
    // enough, so a mask of use plus other bits takes rows that have any of them, and a mask of 0
    // takes none.
    return mask == use ? flag == use : (flag & mask) != 0;
}

std::string TwoHalves(int slot) {
    return slot % 2 == 0 ? ":00" : ":30";
}

} // namespace

// The year decides first, then the month, then the day. Both dates must count their years and
// months the same way, since the numbers are compared as they stand.
int CompareReportDates(ReportDate a, ReportDate b) {
    if (a.year != b.year) return a.year < b.year ? -1 : 1;
    if (a.mon != b.mon) return a.mon < b.mon ? -1 : 1;
    if (a.day != b.day) return a.day < b.day ? -1 : 1;
    return 0;
}

// Years from 1971 to 1998 are shown with two digits, others in full. With mon 5 and day 15 the
// text is "6/15/95" for 1995 and "6/15/2026" for 2026, as mon counts from 0 and day from 1.
std::string ReportDateText(int yearCode, int mon, int day) {
    const int year = YearOfCode(yearCode);
    const std::string y =
        year >= 1971 && year <= 1998 ? std::to_string(year % 100) : std::to_string(year);
    return std::to_string(mon + 1) + "/" + std::to_string(day) + "/" + y;
}

std::string ReportDateStamp(int yearCode, int mon, int day) {
    return WeekdayName(WeekdayOf(yearCode, mon, day)).substr(0, 3) + " " +
           ReportDateText(yearCode, mon, day);
}

int CheckReportSpan(ReportDate from, ReportDate to) {
    if (!from.IsSet() || !to.IsSet()) return kIdsSpecifyBothDates;
    if (CompareReportDates(from, to) > 0) return kIdsFromDateEarlier;
    // Only the year numbers are subtracted, so 12/31 to the next day already counts as one year.
    // The order test above keeps the difference from being negative.
    if (to.year - from.year > kReportSpanYears) return kIdsTooManyYears;
    return 0;
}

// ---- Card report --------------------------------------------------------

std::optional<ReportBuild> BuildCardReport(const CardStore& store,
                                           const std::vector<std::string>& fields,
                                           const ReportTextWidth& width) {
    if (fields.empty()) return std::nullopt;
    ReportFrame frame(width, fields);
    frame.SetLimit(0xFFFF); // every card: as many rows as the file's count holds
    if (!frame.Open()) return std::nullopt;
    // A label is found by its whole name at a line start, so that "Name"
    // never takes the value of "Company Name:".
    std::vector<std::string> labels;
    // A field named "Phone:" is looked up as "Phone", while its column keeps the name with the
    // colon.
    for (const std::string& f : fields)
        labels.push_back(!f.empty() && f.back() == ':' ? f.substr(0, f.size() - 1) : f);
    // A value is counted twice, in the tally of its column and in that of its row; these become
    // the column sums and the row sums. Empty values go into neither.
    std::vector<NumericTally> columnTally(fields.size());
    std::uint8_t kind = 1;
    CardBodyReader reader(store);
    std::string_view text;
    for (const CardHeader& header : store.headers) {
        if (!reader.View(header, &text, nullptr)) {
            Warn(kIdsNotEnoughMemory);
            return std::nullopt;
        }
        std::vector<std::string> cells;
        NumericTally rowTally;
        for (std::size_t c = 0; c < labels.size(); ++c) {
            auto value = FieldValue(text, labels[c]);
            // The value is copied into a string, so the row does not depend on the reader's text
            // once the next card is viewed.
            cells.emplace_back(value ? *value : std::string_view());
            if (!cells.back().empty()) {
                columnTally[c].Add(cells.back());
                rowTally.Add(cells.back());
            }
        }
        if (!frame.Add(cells, false, rowTally.State(), rowTally.numeric ? rowTally.sum : 0,
                       kCardCellMeasure))
            break;
        // The kind records which sums exist: 1 none, 2 columns only, 3 rows only, 6 both. Rows are
        // settled first, so a numeric row turns 1 into 3; a numeric column afterwards turns 3 into
        // 6, or 1 into 2 when no row was numeric.
        if (rowTally.numeric) kind = kind == 1 ? 3 : kind == 2 ? 6 : kind;
    }
    auto& columns = frame.Columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        columns[c].state = columnTally[c].State();
        columns[c].sum = columnTally[c].numeric ? columnTally[c].sum : 0;
        if (columnTally[c].numeric) kind = kind == 1 ? 2 : kind == 3 ? 6 : kind;
    }
    return frame.Finish(kind);
}

// ---- History report -----------------------------------------------------

int HistoryTagColumn(std::string_view tag) {
    // The length and the fourth character alone decide: "Letter" has T and gives 0, "Calendar" has
    // E and gives 1, "Called" has L and gives 2, "Answered" has W and so falls to 3. Other lengths
    // are not history tags, and the length test also makes sure that tag[3] exists.
    if (tag.size() < 6 || tag.size() > 8) return -1;
    switch (UpperChar(tag[3])) {
    case 'T':
        return 0;
    case 'E':
        return 1;
    case 'L':
        return 2;
    default:
        return 3;
    }
}

namespace {

// The date of a history entry: the first three numbers between the ':'
// after the tag and the next ',', read as month, day and year the way a
// typed date is. Nothing when they are not a date.
std::optional<ReportDate> HistoryEntryDate(std::string_view text) {
    // A text such as ": Mon 6/15/2026, sent" gives 6, 15 and 2026. The cut at the comma keeps
    // later numbers out, and characters other than digits only separate the numbers.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(colon + 1);
    rest = rest.substr(0, rest.find(','));
    std::array<std::string, 3> numbers;
    std::size_t found = 0;
    for (std::size_t i = 0; i < rest.size() && found < 3;) {
        if (rest[i] >= '0' && rest[i] <= '9') {
            // At most five digits go into one number, which keeps std::stoi in range. A longer run
            // goes on in the next number, so 1234567 is read as 12345 and 67.
            while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && numbers[found].size() < 5)
                numbers[found] += rest[i++];
            ++found;
        } else {
            ++i;
        }
    }
    if (found < 3) return std::nullopt;
    const int mon = std::stoi(numbers[0]), day = std::stoi(numbers[1]);
    const int yearCode = YearCodeOfTypedYear(numbers[2]);
    // Month and year are tested before DaysInMonth is called, so it gets a month from 0 to 11 and
    // a year code that is not negative.
    if (mon < 1 || mon > 12 || yearCode < 0 || day < 1 || day > DaysInMonth(mon - 1, yearCode))
        return std::nullopt;
    return ReportDate{day, mon, yearCode};
}

bool InHistorySpan(std::string_view text, const HistoryReportOptions& o) {
    // Without a bound each entry is taken, dated or not. As soon as one bound is set, an entry
    // without a readable date is left out, because it cannot be placed. Both bounds are inclusive,
    // and either may stand alone.
    if (!o.from.IsSet() && !o.to.IsSet()) return true;
    auto date = HistoryEntryDate(text);
    if (!date) return false;
    if (o.from.IsSet() && CompareReportDates(*date, o.from) < 0) return false;
    if (o.to.IsSet() && CompareReportDates(*date, o.to) > 0) return false;
    return true;
}

} // namespace

std::optional<ReportBuild> BuildHistoryReport(const CardStore& store,
                                              const HistoryReportOptions& options,
                                              const ReportTextWidth& width) {
    ReportFrame frame({{kIdsColumnCardIndex, 1, true},
                       {kIdsLetterHeading, 1, true},
                       {kIdsCalendarHeading, 1, true},
                       {kIdsKindCall, 1, true}},
                      width);
    if (!frame.Open()) return std::nullopt;
    // The order matches the slots of entries and the columns after the card index; called and
    // answered entries share the last slot.
    const std::array<bool, 3> wanted{options.letter, options.calendar, options.call};
    CardBodyReader reader(store);
    std::string_view note;
    for (const CardHeader& header : store.headers) {
        if (!reader.View(header, nullptr, &note)) {
            Warn(kIdsNotEnoughMemory);
            return std::nullopt;
        }
        std::array<std::vector<std::string>, 3> entries;
        // Goes from one '[' to the next. A bracket is a tag only if its ']' comes before another
        // '[' and HistoryTagColumn accepts the text between; otherwise the search goes on at the
        // next '['. A '[' with no ']' after it ends the card. When no further '[' is found,
        // nextOpen is the largest value, so the comparison also holds for the last tag.
        for (std::size_t at = note.find('['); at != std::string_view::npos;) {
            const auto close = note.find(']', at + 1);
            const auto nextOpen = note.find('[', at + 1);
            if (close == std::string_view::npos) break;
            const int column =
                close < nextOpen ? HistoryTagColumn(note.substr(at + 1, close - at - 1)) : -1;
            if (column < 0) {
                at = nextOpen;
                continue;
            }
            // The text of an entry runs to the next '[' of any kind, so a bracket inside it cuts
            // it short: "[Letter]: 6/15/2026, see [2]" gives ": 6/15/2026, see ".
            const std::size_t textEnd = note.find('[', close + 1);
            std::string text(note.substr(close + 1, textEnd == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : textEnd - close - 1));
            at = textEnd;
            const std::size_t slot = column == 3 ? 2 : static_cast<std::size_t>(column);
            // The position has already moved past this entry, so leaving it out here cannot make
            // the loop meet it again.
            if (!wanted[slot] || !InHistorySpan(text, options)) continue;
            // A TAB inside the text would look like the end of a cell in the finished row, so it
            // goes, together with the line ends.
            std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
            if (column == 2) text = "[called]" + text;
            if (column == 3) text = "[answered]" + text;
            entries[slot].push_back(std::move(text));
        }
        // The kinds stand side by side, entry r of each in row r, so two letters and three calls
        // make three rows. Only the first row shows the card index, and a card with no taken entry
        // makes no row.
        const std::size_t rows =
            std::max({entries[0].size(), entries[1].size(), entries[2].size()});
        for (std::size_t r = 0; r < rows; ++r) {
            std::vector<std::string> cells{r == 0 ? std::string(header.IndexText()) : ""};
            for (const auto& column : entries)
                cells.push_back(r < column.size() ? column[r] : "");
            // A refused row ends the report but keeps the rows so far; Finish still gives nothing
            // if the reason was a failed write.
            if (!frame.Add(cells)) return frame.Finish();
        }
    }
    return frame.Finish();
}

// ---- Global report ------------------------------------------------------

std::string GlobalStartText(int slot) {
    // Slot 0 is 5:00am and a slot is half an hour. Slot 14 gives 14 / 2 + 5 = 12, the first one
    // with pm. Slot 16 would give 13, so the second formula takes over with 16 / 2 - 7 = 1.
    const int hour = slot < 16 ? slot / 2 + 5 : slot / 2 - 7;
    return "(" + std::to_string(hour) + TwoHalves(slot) + (slot < 14 ? "am" : "pm") + ") ";
}

namespace {

bool AllZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string WithNote(std::string text, const Entry& e) {
    if (!e.note.empty()) text += " (" + e.note + ")";
    return text;
}

bool NameMatches(const Entry& e, const std::string& name) {
    // The length counts the TAB between title and note as well, so the first test drops only
    // entries too short to hold the name. Title and note are then searched as one text.
    return e.length > name.size() && AllFound(e.title + "\t" + e.note, name);
}

} // namespace

std::optional<ReportBuild> BuildGlobalReport(const std::string& dataDirectory,
                                             const GlobalReportOptions& options,
                                             const ReportTextWidth& width) {
    ReportFrame frame({{kIdsColumnName, 1, true},
                       {kIdsColumnDate, 1, true},
                       {kIdsKindEvent, 1, true},
                       {kIdsColumnTask, 1, true},
                       {kIdsKindCall, 1, true}},
                      width);
    if (!frame.Open()) return std::nullopt;
    // The name is cut once, so the search, the comparison with assignees and the name cell all use
    // the same text.
    const std::string name = options.name.substr(0, kGlobalNameMax);
    SpanYearFile calendarFiles(dataDirectory, kCalendarPrefix, kCalendarDaySize,
                               kIdsCreateCalendarFileFirst);
    SpanYearFile taskFiles(dataDirectory, kTaskPrefix, kTaskDaySize, kIdsCreateTaskFileFirst);
    SpanYearFile callFiles(dataDirectory, kCallPrefix, kCallDaySize, kIdsCreateCallFileFirst);
    CalendarDay calendar;
    TaskDay tasks;
    CallDay calls;
    // This tells a walk stopped by a refused row from one stopped by a missing file or record.
    // ForEachSpanDay returns false for both, but only the first goes on to Finish. The task,
    // calendar and call reports use the same flag.
    bool full = false;
    const bool done =
        ForEachSpanDay(options.from, options.to, [&](int year, int mon, int day, int index) {
            // All three files are needed for each year of the span, even if one of them holds no
            // match, and the first one missing ends the whole report.
            const YearFile* cf = calendarFiles.Use(year);
            if (!cf) return false;
            const YearFile* tf = taskFiles.Use(year);
            if (!tf) return false;
            const YearFile* lf = callFiles.Use(year);
            if (!lf) return false;
            if (!ReadCalendarRecord(*cf, index, calendar)) return calendarFiles.Missing();
            if (!ReadTaskRecord(*tf, index, tasks)) return taskFiles.Missing();
            if (!ReadCallRecord(*lf, index, calls)) return callFiles.Missing();
            std::vector<std::string> events, taskItems, callItems;
            // When the flags of all slots are zero, the texts of the day are not searched. Tasks
            // and calls are passed over in the same way.
            if (!AllZero(std::span(calendar.dayheader).first(kSlotCount)))
                for (int s = 0; s < kSlotCount; ++s) {
                    const Entry e = EntryOf(calendar.text, s);
                    if (!NameMatches(e, name)) continue;
                    std::string item =
                        calendar.dayheader[static_cast<std::size_t>(s)] & SlotFlag::Unconfirmed
                            ? "(?)"
                            : "";
                    events.push_back(WithNote(item + GlobalStartText(s) + e.title, e));
                }
            if (!AllZero(std::span(tasks.dayheader).first(kTaskRows)))
                for (int r = 0; r < kTaskRows; ++r) {
                    const Entry e = EntryOf(tasks.text, r);
                    const auto& task = tasks.tasks[static_cast<std::size_t>(r)];
                    // The array may be full to its end without a NUL, so strnlen keeps the length
                    // inside it. The assignee is then compared with the name as a whole.
                    const std::string assign(task.assign.data(),
                                             strnlen(task.assign.data(), task.assign.size()));
                    if (e.length <= name.size() ||
                        !(AllFound(e.title + "\t" + e.note, name) || assign == name))
                        continue;
                    std::string item =
                        tasks.dayheader[static_cast<std::size_t>(r)] & TaskFlag::TaskDone ? "(c)"
                                                                                          : "";
                    taskItems.push_back(WithNote(item + e.title, e));
                }
            if (!AllZero(std::span(calls.callheader).first(kCallRows)))
                for (int r = 0; r < kCallRows; ++r) {
                    const Entry e = EntryOf(calls.text, r);
                    if (NameMatches(e, name)) callItems.push_back(WithNote(e.title, e));
                }
            // Matches of the three kinds share a row by their order in the day, not by time. With
            // two events and one call there are two rows, and the second has an empty call cell.
            const std::size_t rows = std::max({events.size(), taskItems.size(), callItems.size()});
            for (std::size_t r = 0; r < rows; ++r) {
                std::vector<std::string> cells{
                    r == 0 ? name : "", r == 0 ? ReportDateStamp(year, mon, day) : "",
                    r < events.size() ? events[r] : "", r < taskItems.size() ? taskItems[r] : "",
                    r < callItems.size() ? callItems[r] : ""};
                if (!frame.Add(cells)) {
                    full = true;
                    return false;
                }
            }
            return true;
        });
    if (!done && !full) return std::nullopt;
    return frame.Finish();
}

// ---- Task report --------------------------------------------------------

std::vector<std::string> TaskListNames(std::span<const char> list) {
    std::vector<std::string> out;
    // The list ends at the first NUL or at the end of the buffer. An empty name between two TABs
    // is kept, because tasks and options refer to names by position: "A", TAB, TAB, "C" gives "A",
    // "" and "C", so C stays number 2. A TAB at the very end adds no further name.
    std::string_view text(list.data(), strnlen(list.data(), list.size()));
    while (!text.empty()) {
        const auto tab = text.find('\t');
        out.emplace_back(text.substr(0, tab));
        if (tab == std::string_view::npos) break;
        text.remove_prefix(tab + 1);
    }
    return out;
}

namespace {

// The task is held by reference, so a view must not outlive the record it came from; in the dated
// report the next day's read overwrites that record.
struct TaskRowView {
    std::uint8_t flags;
    const TodoStruct& task;
    Entry entry;
};

bool TaskRowTaken(const TaskRowView& row, const TaskReportOptions& o,
                  const std::vector<std::string>& assignNames) {
    const auto chosen = [](const std::array<int, 3>& a) {
        return std::any_of(a.begin(), a.end(), [](int v) { return v != kNoChoice; });
    };
    const bool anyOption =
        o.selectAll || o.completed || o.overdue ||
        std::any_of(o.priority.begin(), o.priority.end(), [](bool b) { return b; });
    const bool done = (row.flags & TaskFlag::TaskDone) != 0;
    if (!anyOption && !chosen(o.categories) && !chosen(o.assignees) && !o.dueBefore.IsSet()) {
        // With no choice made at all, the flag byte must equal TaskUsed exactly, so a task marked
        // done is left out.
        if (row.flags != TaskFlag::TaskUsed) return false;
    } else if (!o.selectAll) {
        // The choices add up: a task is taken as soon as its completed or overdue state, its
        // priority, an assignee or a category fits. A done task does not count as overdue.
        bool taken = (o.completed && done) || (o.overdue && !done && IsOverdue(row.task, o.today));
        if (row.task.priority >= 1 && row.task.priority <= 3 && o.priority[row.task.priority - 1])
            taken = true;
        const std::string assign(row.task.assign.data(),
                                 strnlen(row.task.assign.data(), row.task.assign.size()));
        // The list can hold empty names, so without the test for an empty assignee such a name
        // would match unassigned tasks. A number beyond the end of the list is ignored.
        for (int a : o.assignees)
            if (a != kNoChoice && static_cast<std::size_t>(a) < assignNames.size() &&
                !assign.empty() && assign == assignNames[static_cast<std::size_t>(a)])
                taken = true;
        for (int c : o.categories)
            if (c != kNoChoice && row.task.category == c) taken = true;
        if (!taken) return false;
    }
    // The due date narrows the rows after the choices, also with selectAll. A task without a due
    // date fails, and one due on the day of dueBefore itself stays. The month of a task counts
    // from 0, hence the + 1.
    if (o.dueBefore.IsSet()) {
        const DateYMD due = row.task.due;
        if (due.IsNoDate() || due.year == 0) return false;
        if (CompareReportDates({due.day, due.mon + 1, due.year}, o.dueBefore) > 0) return false;
    }
    return true;
}

std::vector<std::string> TaskCells(const TaskRowView& row, const TaskReportOptions& o,
                                   const std::vector<std::string>& categoryNames) {
    const TodoStruct& t = row.task;
    std::vector<std::string> cells;
    // The cells must come in the column order of BuildTaskReport, since Add pairs them by
    // position. The empty cell fills the unnamed column that only the dated report has; that
    // report puts its date cell in front itself.
    cells.push_back(t.priority >= 1 && t.priority <= 3 ? std::to_string(t.priority) : "");
    if (!o.master) cells.emplace_back();
    cells.push_back(row.entry.title);
    cells.push_back(t.due.IsNoDate() || t.due.year == 0
                        ? std::string()
                        : ReportDateText(t.due.year, t.due.mon, t.due.day));
    const bool done = (row.flags & TaskFlag::TaskDone) != 0;
    // Completed is tested first, so a finished task past its due date does not show as overdue.
    cells.push_back(done                    ? plat::LoadString(kIdsStatusCompleted)
                    : IsOverdue(t, o.today) ? plat::LoadString(kIdsStatusOverdue)
                                            : std::string());
    cells.emplace_back(t.assign.data(), strnlen(t.assign.data(), t.assign.size()));
    cells.push_back(t.category >= 0 && static_cast<std::size_t>(t.category) < categoryNames.size()
                        ? categoryNames[static_cast<std::size_t>(t.category)]
                        : std::string());
    cells.push_back(row.entry.note);
    return cells;
}

} // namespace

std::optional<ReportBuild> BuildTaskReport(const std::string& dataDirectory,
                                           const TaskReportOptions& options, const TaskNames& names,
                                           const ReportTextWidth& width) {
    const std::vector<std::string> categoryNames = TaskListNames(names.categories);
    const std::vector<std::string> assignNames = TaskListNames(names.assignees);
    std::vector<ColumnSpec> columns;
    if (!options.master)
        columns = {{kIdsColumnDate, 5, true},     {kIdsColumnPriority, 1, false},
                   {kIdsColumnUnnamed, 0, false}, {kIdsColumnTask, 1, true},
                   {kIdsColumnDue, 3, true},      {kIdsColumnStatus, 1, false},
                   {kIdsColumnAssign, 1, true},   {kIdsColumnCategory, 1, true},
                   {kIdsColumnNote, 1, true}};
    else
        columns = {{kIdsColumnPriority, 1, false}, {kIdsColumnTask, 1, true},
                   {kIdsColumnDue, 3, true},       {kIdsColumnStatus, 1, false},
                   {kIdsColumnAssign, 1, true},    {kIdsColumnCategory, 1, false},
                   {kIdsColumnNote, 1, true}};
    ReportFrame frame(columns, width);
    if (!frame.Open()) return std::nullopt;

    if (options.master) {
        const std::string path = dataDirectory + std::string(kMasterTaskFileName);
        auto bytes = plat::ReadWholeFile(path, kMasterFileSize);
        MasterTasks master = EmptyMasterTasks();
        // Only a file of exactly kMasterFileSize bytes is decoded, as the fixed-size span needs
        // that many. A missing file or another size leaves the list from EmptyMasterTasks in place
        // and shows no message of its own.
        if (bytes && bytes->size() == kMasterFileSize)
            DecodeMasterTasks(
                std::span<const std::uint8_t, kMasterFileSize>(
                    reinterpret_cast<const std::uint8_t*>(bytes->data()), kMasterFileSize),
                master);
        for (int r = 0; r < kMasterRows; ++r) {
            TaskRowView row{master.flags[static_cast<std::size_t>(r)],
                            master.tasks[static_cast<std::size_t>(r)], EntryOf(master.text, r)};
            if (row.entry.length == 0 || !TaskRowTaken(row, options, assignNames)) continue;
            if (!frame.Add(TaskCells(row, options, categoryNames))) break;
        }
        return frame.Finish();
    }

    SpanYearFile files(dataDirectory, kTaskPrefix, kTaskDaySize, kIdsCreateTaskFileFirst);
    TaskDay day;
    bool full = false;
    const bool done =
        ForEachSpanDay(options.from, options.to, [&](int year, int mon, int d, int index) {
            const YearFile* f = files.Use(year);
            if (!f) return false;
            if (!ReadTaskRecord(*f, index, day)) return files.Missing();
            // Returning true goes on with the next day, whereas false would end the whole span.
            if (AllZero(std::span(day.dayheader).first(kTaskRows))) return true;
            bool first = true;
            for (int r = 0; r < kTaskRows; ++r) {
                TaskRowView row{day.dayheader[static_cast<std::size_t>(r)],
                                day.tasks[static_cast<std::size_t>(r)], EntryOf(day.text, r)};
                if (!(row.flags & TaskFlag::TaskUsed) || row.entry.length == 0 ||
                    !TaskRowTaken(row, options, assignNames))
                    continue;
                std::vector<std::string> cells{first ? ReportDateStamp(year, mon, d) : ""};
                for (std::string& c : TaskCells(row, options, categoryNames))
                    cells.push_back(std::move(c));
                // This is cleared only when a row is taken, so the date stands in the first row
                // shown for the day even if earlier rows were skipped.
                first = false;
                if (!frame.Add(cells)) {
                    full = true;
                    return false;
                }
            }
            return true;
        });
    if (!done && !full) return std::nullopt;
    return frame.Finish();
}

// ---- Calendar report ----------------------------------------------------

CalendarReportOptions CalendarReportChoice(bool specialDay, bool recurring, bool alarmed,
                                           bool attachNote, bool selectAll, int durationIndex) {
    CalendarReportOptions o;
    if (selectAll) {
        // The mask holds more than Use, so FlagTaken needs just one shared bit and takes used
        // slots whatever else they carry. The 32 half-hour slots are 16 hours, the same as the
        // longest choice below.
        o.mask = SlotFlag::Recurring | SlotFlag::HasAlarm | SlotFlag::HasNote | SlotFlag::Use;
        o.specialDays = true;
        o.durationSlots = 32;
        return o;
    }
    o.mask = (recurring ? SlotFlag::Recurring : 0) | (alarmed ? SlotFlag::HasAlarm : 0) |
             (attachNote ? SlotFlag::HasNote : 0);
    o.specialDays = specialDay;
    // Use is the fallback when nothing is chosen, and FlagTaken then takes only slots without
    // another flag. With special days alone the mask stays 0, so no events are listed.
    if (o.mask == 0 && !specialDay) o.mask = SlotFlag::Use;
    // Index 0 to 5 gives 1, 2, 4, 8, 16 or 32 slots, from half an hour to 16 hours. Another index
    // gives 0, and then ReportTimeText shows no end times.
    o.durationSlots = durationIndex >= 0 && durationIndex <= 5 ? 1 << durationIndex : 0;
    return o;
}

std::string ReportSlotTime(int slot) {
    // Slot 8 gives 18 / 2 = 9, shown as 9:00am; slot 17 gives 13 and is odd, shown as 1:30pm. Slot
    // 38 occurs as an end time and gives 24, shown as 12:00am; without the test for 24 it would
    // get pm.
    const int hour = (slot + 10) / 2; // 5 ... 24
    const int shown = hour > 12 ? hour - 12 : hour;
    return std::to_string(shown) + TwoHalves(slot) + (hour < 12 || hour == 24 ? "am" : "pm");
}

// An event on slot 8 with its end mark on slot 10 lasts 2 slots: with durationSlots of 2 or more
// the text is "9:00am - 10:00am", with 1 it is only "9:00am - ". A slot without a start mark, or
// without an end mark after it, also shows just its own time and the dash.
std::string ReportTimeText(const CalendarDay& day, int slot, int durationSlots) {
    std::string text = ReportSlotTime(slot) + " - ";
    if (!(day.dayheader[static_cast<std::size_t>(slot)] & SlotFlag::EventStart)) return text;
    // The end mark lies on the slot after the last, at most byte 38 (midnight).
    for (int end = slot + 1; end <= kSlotCount; ++end)
        if (day.dayheader[static_cast<std::size_t>(end)] & SlotFlag::EventEnd) {
            if (end - slot <= durationSlots) text += ReportSlotTime(end);
            break;
        }
    return text;
}

std::optional<ReportBuild> BuildCalendarReport(const std::string& dataDirectory,
                                               const CalendarReportOptions& options,
                                               const SpecialDayList& specialDays,
                                               const ReportTextWidth& width) {
    ReportFrame frame({{kIdsColumnDate, 6, true},
                       {kIdsColumnTime, 1, true},
                       {kIdsKindEvent, 1, true},
                       {kIdsColumnNote, 1, true},
                       {kIdsColumnStatus, 1, false}},
                      width);
    if (!frame.Open()) return std::nullopt;
    SpanYearFile files(dataDirectory, kCalendarPrefix, kCalendarDaySize,
                       kIdsCreateCalendarFileFirst);
    CalendarDay day;
    bool full = false;
    const bool done =
        ForEachSpanDay(options.from, options.to, [&](int year, int mon, int d, int index) {
            const YearFile* f = files.Use(year);
            if (!f) return false;
            if (!ReadCalendarRecord(*f, index, day)) return files.Missing();
            bool first = true;
            // TIME widens to its time texts only, not to a special day's stars.
            auto add = [&](std::vector<std::string> cells, bool special = false) {
                // The date goes into the first row of the day, which is the special day's row if
                // there is one.
                if (first) cells[0] = ReportDateStamp(year, mon, d);
                first = false;
                if (frame.Add(cells, true, kNotNumeric, 0, std::string::npos,
                              special ? kTimeColumn : std::string::npos))
                    return true;
                full = true;
                return false;
            };
            if (options.specialDays) {
                const std::string special = SpecialDayName(specialDays, MakeTime(year, mon, d, 12));
                if (!special.empty() && !add({"", std::string(kStars), special, std::string(kStars),
                                              std::string(kStars)},
                                             true))
                    return false;
            }
            for (int s = 0; s < kSlotCount; ++s) {
                const std::uint8_t flag = day.dayheader[static_cast<std::size_t>(s)];
                if (!FlagTaken(flag, options.mask, SlotFlag::Use)) continue;
                const Entry e = EntryOf(day.text, s);
                if (e.length == 0) continue;
                std::string status;
                const bool recurring = (flag & SlotFlag::Recurring) != 0;
                // A lead time of 5 shows as "A(5) R" for a recurring event; otherwise a blank
                // takes the place of the R. A recurring event without an alarm shows "R" alone.
                if (flag & SlotFlag::HasAlarm)
                    status = "A(" + std::to_string(day.leadtime[static_cast<std::size_t>(s)]) +
                             ") " + (recurring ? "R" : " ");
                else if (recurring)
                    status = "R";
                if (!add({"", ReportTimeText(day, s, options.durationSlots), e.title, e.note,
                          status}))
                    return false;
            }
            return true;
        });
    if (!done && !full) return std::nullopt;
    return frame.Finish();
}

// ---- Call report --------------------------------------------------------

std::string CallStatusText(std::uint8_t flags) {
    std::string text = flags & CallFlag::CallDone ? "(c) " : "";
    // One word at most is shown, and with several bits set the order is CALL, WCB, RYC. CallDone,
    // CallPlease and CallUrgent together give "(c) CALL !".
    if (flags & CallFlag::CallPlease)
        text += "CALL";
    else if (flags & CallFlag::CallWCB)
        text += "WCB";
    else if (flags & CallFlag::CallRYC)
        text += "RYC";
    if (flags & CallFlag::CallUrgent) text += " !";
    return text;
}

std::optional<ReportBuild> BuildCallReport(const std::string& dataDirectory,
                                           const CallReportOptions& options,
                                           const ReportTextWidth& width) {
    ReportFrame frame({{kIdsColumnDate, 6, true},
                       {kIdsKindCall, 1, true},
                       {kIdsColumnStatus, 1, false},
                       {kIdsColumnNote, 1, true}},
                      width);
    if (!frame.Open()) return std::nullopt;
    SpanYearFile files(dataDirectory, kCallPrefix, kCallDaySize, kIdsCreateCallFileFirst);
    CallDay day;
    bool full = false;
    const bool done =
        ForEachSpanDay(options.from, options.to, [&](int year, int mon, int d, int index) {
            const YearFile* f = files.Use(year);
            if (!f) return false;
            if (!ReadCallRecord(*f, index, day)) return files.Missing();
            const auto flags = std::span(day.callheader).first(kCallRows);
            // A day without a matching flag is passed over before its texts are looked up.
            // FlagTaken below is stricter when the mask is Use alone, so a day that gets past this
            // test can still give no row.
            if (std::none_of(flags.begin(), flags.end(),
                             [&](std::uint8_t b) { return (b & options.mask) != 0; }))
                return true;
            bool first = true;
            for (int r = 0; r < kCallRows; ++r) {
                const std::uint8_t flag = flags[static_cast<std::size_t>(r)];
                if (!FlagTaken(flag, options.mask, CallFlag::Use)) continue;
                const Entry e = EntryOf(day.text, r);
                if (e.length == 0) continue;
                if (!frame.Add({first ? ReportDateStamp(year, mon, d) : "", e.title,
                                CallStatusText(flag), e.note})) {
                    full = true;
                    return false;
                }
                first = false;
            }
            return true;
        });
    // A walk ended by a missing file or record has shown its message and gives nothing; a full
    // table goes on to Finish with the rows it has.
    if (!done && !full) return std::nullopt;
    return frame.Finish();
}

} // namespace qln
