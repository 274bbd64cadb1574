#pragma once
// The report file ("@QLN" report table): a head of counts, kind, four fonts
// and the header text, then the column records, the row records and the row
// texts. Every report of the program is one. Records are encoded field by
// field, little-endian.

#include "organizer/cardfile/card_files.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::uint64_t kReportCountsAt = 4;
inline constexpr std::uint64_t kReportKindAt = 8;
inline constexpr std::uint64_t kReportFontsAt = 9;
inline constexpr std::size_t kReportFontEntrySize = 51; // a byte 0, then the 50-byte record
inline constexpr std::size_t kReportFontCount = 4;      // title, subtitle, field name, contents
inline constexpr std::uint64_t kReportHeaderAt = 213;
inline constexpr std::size_t kReportHeaderArea = 500;
inline constexpr std::size_t kReportHeaderMax = 499;
inline constexpr std::uint64_t kReportColumnsAt = 715;
inline constexpr std::size_t kReportColumnSize = 62;
inline constexpr std::size_t kReportRowSize = 15;
inline constexpr std::size_t kReportNameSize = 51;
inline constexpr std::size_t kReportRowTextMax = 3824;
inline constexpr int kReportWidthMax = 32767;

// Numeric states of a column or row.
inline constexpr std::uint8_t kNumeric = 0;    // every non-empty cell a number
inline constexpr std::uint8_t kTotalShown = 1; // numeric, its total shown
inline constexpr std::uint8_t kNotNumeric = 255;

enum FontRole : std::size_t { kTitleFont, kSubtitleFont, kFieldNameFont, kContentsFont };

using FontRecord = std::array<std::uint8_t, 50>;
using ReportFonts = std::array<FontRecord, kReportFontCount>;

struct ReportColumn {
    std::string name; // at most 51 bytes
    int width = 0;    // 1/1440 inch
    std::uint8_t state = kNotNumeric;
    double sum = 0;
    friend bool operator==(const ReportColumn&, const ReportColumn&) = default;
};

struct ReportRow {
    std::uint32_t offset = 0; // of the row's text in the file
    std::uint16_t length = 0;
    std::uint8_t state = kNotNumeric;
    double sum = 0;
    friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

// ReportKind: 1 no totals; 2 a numeric column; 3 a numeric row; 6 both;
// 5 = 2 with the SUM row; 4 = 3 with the TOTAL column; 7 = 6 with the SUM
// row; 8 = 6 with the TOTAL column; 9 = 6 with both.
bool ShowsSumRow(std::uint8_t kind);
bool ShowsTotalColumn(std::uint8_t kind);
bool HasNumericColumns(std::uint8_t kind); // 2, 5, 6, 7, 8, 9
bool HasNumericRows(std::uint8_t kind);    // 3, 4, 6, 7, 8, 9

// What the file holds in front of its row texts. `columns` has the stored
// NC + 1 records (the last one is the TOTAL column's), `rows` the NR rows.
struct ReportTables {
    std::uint8_t kind = 1;
    ReportFonts fonts{};
    std::string header; // only its first header-length bytes
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;
    std::size_t StoredColumns() const { return columns.empty() ? 0 : columns.size() - 1; } // NC
    std::size_t StoredRows() const { return rows.size(); }                                 // NR
    friend bool operator==(const ReportTables&, const ReportTables&) = default;
};

// Where the row records start and end for NC and NR.
std::uint64_t ReportRowsAt(std::size_t storedColumns);
std::uint64_t ReportTablesEnd(std::size_t storedColumns, std::size_t storedRows);

enum class ReportCheck { Ok, NotReport, Damaged };

// The counts at offsets 4 and 6 of a head whose magic is right.
struct ReportCounts {
    std::size_t rows = 0, columns = 0;
};
// Nothing when the bytes are too short or the magic is wrong.
std::optional<ReportCounts> ReportCountsOf(std::span<const std::uint8_t> head);

// Decodes the tables from the first bytes of a file of `fileSize` bytes
// (`bytes` holds at least the tables, or the file is damaged). Checks the
// tables against the file: the records and every row text inside it, row
// texts at most 3824 bytes, the header at most 499, the kind 1-9. States other
// than 0 and 1 read as 255; a sum that is not finite reads as 0, state 255.
ReportCheck DecodeReportTables(std::span<const std::uint8_t> bytes, std::uint64_t fileSize,
                               ReportTables& out);

std::string EncodeReportColumns(std::span<const ReportColumn> columns);
std::string EncodeReportRows(std::span<const ReportRow> rows);
// The fonts area at offset 9: for each font a byte 0 and the record.
std::string EncodeReportFonts(const ReportFonts& fonts);
// The header length and the 500 bytes of the area at offset 213.
std::string EncodeReportHeader(std::string_view header);
// Everything in front of the row texts.
std::string EncodeReportTables(const ReportTables& tables);

enum class ReportRead { Ok, CannotOpen, NotReport, Damaged, NoMemory };
// Reads the tables of a report file.
ReportRead ReadReportTables(std::string_view path, ReportTables& out);

// Reads the texts of rows [first, first + count) of the tables (the stored
// rows only); nothing when the file cannot be read as the tables say.
std::optional<std::vector<std::string>> ReadReportRowTexts(std::string_view path,
                                                           const ReportTables& tables,
                                                           std::size_t first, std::size_t count);

// In-place writes into an existing report file; none of them changes the
// file's size or the counts at offsets 4 and 6. False when the file cannot
// be opened or the write falls short.
bool WriteReportKind(std::string_view path, const ReportTables& tables, cardio::WriteDevice& d);
bool WriteReportColumns(std::string_view path, const ReportTables& tables, cardio::WriteDevice& d);
bool WriteReportRows(std::string_view path, const ReportTables& tables, cardio::WriteDevice& d);
bool WriteReportHeader(std::string_view path, const ReportTables& tables, cardio::WriteDevice& d);
bool WriteReportFontsInPlace(std::string_view path, const ReportTables& tables,
                             cardio::WriteDevice& d);

// Copies a file whole to `to` through a safe save (in blocks of 4096 bytes),
// so that an existing `to` is replaced only by a complete copy.
bool CopyReportFile(std::string_view from, std::string_view to, cardio::WriteDevice& d);

} // namespace qln
