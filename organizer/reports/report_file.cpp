/*
 * Converts report tables between memory and their fixed little-endian layout on disk: a head with
 * the counts, kind, fonts and header text, then the column records, then the row records, which
 * point at texts elsewhere in the file. Reading checks the head and the counts against the file's
 * size before the records are decoded into a ReportTables; row texts are fetched later through the
 * offsets kept there. The in-place writers each re-encode one region and overwrite it, which works
 * because a region's size depends only on the stored counts. They therefore need tables whose
 * counts still match the file.
 */
#include "organizer/reports/report_file.h"

#include "platform/kernel/char_case.h"
#include "platform/kernel/file.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace qln {
namespace {

constexpr std::string_view kMagic = "@QLN";
constexpr std::size_t kCopyBlock = 4096;

unsigned Get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<unsigned>(b[at] | (b[at + 1] << 8));
}

// Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the sign
// bit of an int.
std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Assembles the bit pattern low byte first, so the result does not depend on the machine's byte
// order; PutDouble is the exact reverse.
double GetDouble(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(b[at + i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

void PutDouble(std::string& out, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((bits >> (8 * i)) & 0xff);
}

// A state byte with any other value reads as not numeric, so later code meets only the known
// states.
std::uint8_t StateOf(std::uint8_t stored) {
    return stored == kNumeric || stored == kTotalShown ? stored : kNotNumeric;
}

// A sum that is not finite is no sum: 0, and the total is not offered.
void CheckSum(double& sum, std::uint8_t& state) {
    if (std::isfinite(sum)) return;
    sum = 0;
    state = kNotNumeric;
}

// The file, open for a change, when it still holds the counts of the tables.
plat::File OpenForChange(std::string_view path, const ReportTables& tables) {
    plat::File file = plat::File::Open(path, plat::OpenMode::ReadWrite);
    if (!file) return file;
    std::array<std::uint8_t, kReportColumnsAt> head{};
    auto counts = cardio::ReadAt(file, 0, head) ? ReportCountsOf(head) : std::nullopt;
    // The regions' places follow from the counts. With a different number of columns, for example,
    // a column write could run into the row records. Only the counts and the minimum size are
    // compared, not the contents.
    const bool same =
        counts && counts->rows == tables.StoredRows() &&
        counts->columns == tables.StoredColumns() &&
        cardio::SizeOf(file) >= ReportTablesEnd(tables.StoredColumns(), tables.StoredRows());
    if (!same) return plat::File();
    return file;
}

bool WriteInPlace(std::string_view path, const ReportTables& tables, cardio::WriteDevice& d,
                  std::uint64_t at, std::string_view bytes) {
    plat::File file = OpenForChange(path, tables);
    if (!file) return false;
    // Close is part of the result: a write counts as done only when the file also closes without
    // error.
    return cardio::WriteAt(d, file, at, bytes) && file.Close();
}

} // namespace

// These kinds are a subset of those in HasNumericColumns, so a sum row appears only where columns
// can be numeric.
bool ShowsSumRow(std::uint8_t kind) {
    return kind == 5 || kind == 7 || kind == 9;
}

// Likewise a subset of HasNumericRows: kinds 4, 8 and 9 all allow numeric rows.
bool ShowsTotalColumn(std::uint8_t kind) {
    return kind == 4 || kind == 8 || kind == 9;
}

bool HasNumericColumns(std::uint8_t kind) {
    return kind == 2 || kind > 4;
}

bool HasNumericRows(std::uint8_t kind) {
    return kind == 3 || kind == 4 || kind >= 6;
}

// The column table holds one record more than the stored count, the TOTAL record. A file storing 2
// columns has 3 column records before its first row.
std::uint64_t ReportRowsAt(std::size_t storedColumns) {
    return kReportColumnsAt + kReportColumnSize * (static_cast<std::uint64_t>(storedColumns) + 1);
}

// Computed in 64 bits, so the largest 16-bit counts cannot wrap the result.
std::uint64_t ReportTablesEnd(std::size_t storedColumns, std::size_t storedRows) {
    return ReportRowsAt(storedColumns) + kReportRowSize * static_cast<std::uint64_t>(storedRows);
}

std::optional<ReportCounts> ReportCountsOf(std::span<const std::uint8_t> head) {
    // Covers the magic and both counts, the last of which ends at byte 7.
    if (head.size() < kReportKindAt) return std::nullopt;
    std::string_view magic(reinterpret_cast<const char*>(head.data()), kMagic.size());
    // Letter case is ignored, so "@qln" is accepted too, though EncodeReportTables writes
    // capitals.
    if (!plat::EqualNoCase(magic, kMagic)) return std::nullopt;
    return ReportCounts{Get16(head, 4), Get16(head, 6)};
}

// Needs the bytes from the file's start through the end of the row table; fileSize is the whole
// file's size, used to check the row texts. A wrong magic gives NotReport, any later failure
// Damaged.
ReportCheck DecodeReportTables(std::span<const std::uint8_t> bytes, std::uint64_t fileSize,
                               ReportTables& out) {
    auto counts = ReportCountsOf(bytes);
    if (!counts) return ReportCheck::NotReport;
    if (bytes.size() < kReportColumnsAt || fileSize < bytes.size()) return ReportCheck::Damaged;
    const std::uint64_t end = ReportTablesEnd(counts->columns, counts->rows);
    if (end > fileSize || end > bytes.size()) return ReportCheck::Damaged;
    const std::uint8_t kind = bytes[kReportKindAt];
    const std::size_t headerLength = Get16(bytes, kReportHeaderAt);
    if (kind < 1 || kind > 9 || headerLength > kReportHeaderMax) return ReportCheck::Damaged;

    // Decoded into a local and moved out at the end, so `out` keeps its old value when a record is
    // rejected or memory runs out.
    ReportTables t;
    t.kind = kind;
    for (std::size_t f = 0; f < kReportFontCount; ++f) {
        // The added 1 skips the byte that precedes each font record, which EncodeReportFonts
        // writes as zero.
        const std::size_t at = kReportFontsAt + f * kReportFontEntrySize + 1;
        std::memcpy(t.fonts[f].data(), bytes.data() + at, t.fonts[f].size());
    }
    t.header.assign(reinterpret_cast<const char*>(bytes.data()) + kReportHeaderAt + 2,
                    headerLength);
    t.columns.resize(counts->columns + 1);
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const std::size_t at = kReportColumnsAt + c * kReportColumnSize;
        ReportColumn& col = t.columns[c];
        const char* name = reinterpret_cast<const char*>(bytes.data()) + at;
        // A name that fills its field has no terminating zero, so the search stops at the field's
        // size.
        col.name.assign(name, strnlen(name, kReportNameSize));
        // The cast to a signed 16-bit value restores negative widths: stored 0xFFFF reads as -1.
        col.width = static_cast<std::int16_t>(Get16(bytes, at + 51));
        col.state = StateOf(bytes[at + 53]);
        col.sum = GetDouble(bytes, at + 54);
        CheckSum(col.sum, col.state);
    }
    t.rows.resize(counts->rows);
    const std::size_t rowsAt = ReportRowsAt(counts->columns);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const std::size_t at = rowsAt + r * kReportRowSize;
        ReportRow& row = t.rows[r];
        row.offset = Get32(bytes, at);
        row.length = static_cast<std::uint16_t>(Get16(bytes, at + 4));
        row.state = StateOf(bytes[at + 6]);
        row.sum = GetDouble(bytes, at + 7);
        CheckSum(row.sum, row.state);
        // The sum is taken in 64 bits. In 32 bits an offset of 0xFFFFFFF0 with length 32 would
        // wrap to 16 and pass.
        if (row.length > kReportRowTextMax ||
            static_cast<std::uint64_t>(row.offset) + row.length > fileSize)
            return ReportCheck::Damaged;
    }
    out = std::move(t);
    return ReportCheck::Ok;
}

// Names are cut or zero-padded to the field size so that each record has the same length and the
// width falls where DecodeReportTables reads it.
std::string EncodeReportColumns(std::span<const ReportColumn> columns) {
    std::string out;
    out.reserve(columns.size() * kReportColumnSize);
    for (const ReportColumn& c : columns) {
        std::string name = c.name.substr(0, kReportNameSize);
        name.resize(kReportNameSize, '\0');
        out += name;
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(c.width)));
        out += static_cast<char>(c.state);
        PutDouble(out, c.sum);
    }
    return out;
}

std::string EncodeReportRows(std::span<const ReportRow> rows) {
    std::string out;
    out.reserve(rows.size() * kReportRowSize);
    for (const ReportRow& r : rows) {
        Put32(out, r.offset);
        Put16(out, r.length);
        out += static_cast<char>(r.state);
        PutDouble(out, r.sum);
    }
    return out;
}

std::string EncodeReportFonts(const ReportFonts& fonts) {
    std::string out;
    for (const FontRecord& f : fonts) {
        out += '\0';
        out.append(reinterpret_cast<const char*>(f.data()), f.size());
    }
    return out;
}

// The stored length is that of the cut text, while the area is always padded to full size, so a
// longer or shorter header never moves the column table.
std::string EncodeReportHeader(std::string_view header) {
    std::string out;
    const std::size_t length = std::min(header.size(), kReportHeaderMax);
    Put16(out, static_cast<unsigned>(length));
    std::string area(header.substr(0, length));
    area.resize(kReportHeaderArea, '\0');
    return out + area;
}

// The order of the appends is the file layout and must agree with the kReport...At offsets used
// for reading and for changes in place. Row offsets count from the start of the file and are
// written as given, so they must be set beforehand.
std::string EncodeReportTables(const ReportTables& t) {
    std::string out(kMagic);
    Put16(out, static_cast<unsigned>(t.StoredRows()));
    Put16(out, static_cast<unsigned>(t.StoredColumns()));
    out += static_cast<char>(t.kind);
    out += EncodeReportFonts(t.fonts);
    out += EncodeReportHeader(t.header);
    out += EncodeReportColumns(t.columns);
    out += EncodeReportRows(t.rows);
    return out;
}

// Reads in two steps, since the table size is known only from the counts in the head. `out`
// changes only when the result is Ok.
ReportRead ReadReportTables(std::string_view path, ReportTables& out) {
    plat::File file = plat::File::Open(path, plat::OpenMode::Read);
    if (!file) return ReportRead::CannotOpen;
    const std::uint64_t size = cardio::SizeOf(file);
    std::vector<std::uint8_t> head(std::min<std::uint64_t>(size, kReportColumnsAt));
    if (!cardio::ReadAt(file, 0, head)) return ReportRead::CannotOpen;
    auto counts = ReportCountsOf(head);
    if (!counts) return ReportRead::NotReport;
    const std::uint64_t end = ReportTablesEnd(counts->columns, counts->rows);
    // Checked before the buffer grows, so damaged counts cannot ask for more memory than the
    // file's own size.
    if (head.size() < kReportColumnsAt || end > size) return ReportRead::Damaged;
    try {
        head.resize(end);
    } catch (const std::bad_alloc&) {
        return ReportRead::NoMemory;
    }
    // The head is already in the buffer and survives the resize; only the part behind it is read.
    if (!cardio::ReadAt(file, kReportColumnsAt,
                        std::span(head).subspan(kReportColumnsAt, end - kReportColumnsAt)))
        return ReportRead::CannotOpen;
    ReportCheck check = ReportCheck::Damaged;
    try {
        check = DecodeReportTables(head, size, out);
    } catch (const std::bad_alloc&) {
        return ReportRead::NoMemory;
    }
    switch (check) {
    case ReportCheck::Ok:
        return ReportRead::Ok;
    case ReportCheck::NotReport:
        return ReportRead::NotReport;
    case ReportCheck::Damaged:
        break;
    }
    return ReportRead::Damaged;
}

// Gives the texts of up to `count` rows from `first` on. A start past the last row gives an empty
// list without opening the file; a failed open or short read gives nullopt, never a partial list.
std::optional<std::vector<std::string>> ReadReportRowTexts(std::string_view path,
                                                           const ReportTables& tables,
                                                           std::size_t first, std::size_t count) {
    std::vector<std::string> texts;
    if (first >= tables.rows.size()) return texts;
    // Limited by subtraction, so a huge `count` cannot overflow: with 10 rows, first 8 and count
    // 5, two rows are read.
    count = std::min(count, tables.rows.size() - first);
    plat::File file = plat::File::Open(path, plat::OpenMode::Read);
    if (!file) return std::nullopt;
    texts.reserve(count);
    for (std::size_t r = first; r < first + count; ++r) {
        const ReportRow& row = tables.rows[r];
        std::string text(row.length, '\0');
        if (file.ReadAt(row.offset, text.data(), text.size()) != text.size()) return std::nullopt;
        texts.push_back(std::move(text));
    }
    return texts;
}

bool WriteReportKind(std::string_view path, const ReportTables& t, cardio::WriteDevice& d) {
    return WriteInPlace(path, t, d, kReportKindAt, std::string(1, static_cast<char>(t.kind)));
}

bool WriteReportColumns(std::string_view path, const ReportTables& t, cardio::WriteDevice& d) {
    return WriteInPlace(path, t, d, kReportColumnsAt, EncodeReportColumns(t.columns));
}

bool WriteReportRows(std::string_view path, const ReportTables& t, cardio::WriteDevice& d) {
    // The row table's place depends on the column count, which OpenForChange has compared with the
    // file before this offset is used.
    return WriteInPlace(path, t, d, ReportRowsAt(t.StoredColumns()), EncodeReportRows(t.rows));
}

bool WriteReportHeader(std::string_view path, const ReportTables& t, cardio::WriteDevice& d) {
    return WriteInPlace(path, t, d, kReportHeaderAt, EncodeReportHeader(t.header));
}

bool WriteReportFontsInPlace(std::string_view path, const ReportTables& t, cardio::WriteDevice& d) {
    return WriteInPlace(path, t, d, kReportFontsAt, EncodeReportFonts(t.fonts));
}

// Copies the whole file, row texts included, in blocks: 10000 bytes go as 4096, 4096 and 1808 when
// each read is full. Every failure returns before Commit.
bool CopyReportFile(std::string_view from, std::string_view to, cardio::WriteDevice& d) {
    plat::File source = plat::File::Open(from, plat::OpenMode::Read);
    if (!source) return false;
    plat::SafeSave save(to);
    if (!save.IsOpen()) return false;
    std::vector<char> block(kCopyBlock);
    std::uint64_t at = 0;
    for (;;) {
        const std::size_t got = source.Read(block.data(), block.size());
        if (got == 0) break;
        if (!cardio::WriteAt(d, save.Output(), at, std::string_view(block.data(), got)))
            return false;
        at += got;
    }
    // A read of 0 bytes ends the loop whatever its cause, so the copied total must equal the
    // source's size before the copy is committed.
    return at == cardio::SizeOf(source) && save.Commit();
}

} // namespace qln
