/*
 * Creates year files and reads or rewrites single days in them. Creation encodes one empty day,
 * repeats it in memory and saves the result in one go. YearFile turns a day index into an offset
 * and checks it against the size it last learned, while the typed functions add encoding and
 * decoding on top. KeptYearFile holds one YearFile between calls: Use() must come first, and the
 * remembered record is valid only for the file now open.
 */
#include "common/year_files.h"

#include "common/years.h"

#include <algorithm>
#include <string>

namespace qln {

bool WriteYearFile(std::string_view path, std::span<const std::uint8_t> record,
                   const CreationProgress& progress) {
    // The whole file is built in memory first, 549000 bytes for a calendar, so the progress calls
    // all come before the save begins and none of them reports 366 done.
    std::string bytes;
    bytes.reserve(record.size() * kDaysPerYearFile);
    for (int i = 0; i < kDaysPerYearFile; ++i) {
        if (i % 72 == 0 && progress) progress(i, kDaysPerYearFile);
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return plat::SaveFileSafely(path, bytes);
}

bool WriteCalendarYearFile(std::string_view path, const CreationProgress& progress) {
    std::array<std::uint8_t, kCalendarDaySize> record{};
    EncodeCalendarDay(EmptyCalendarRecord(), record);
    return WriteYearFile(path, record, progress);
}

bool WriteCallYearFile(std::string_view path, const CreationProgress& progress) {
    std::array<std::uint8_t, kCallDaySize> record{};
    EncodeCallDay(EmptyCallRecord(), record);
    return WriteYearFile(path, record, progress);
}

bool WriteTaskYearFile(std::string_view path, const CreationProgress& progress) {
    std::array<std::uint8_t, kTaskDaySize> record{};
    EncodeTaskDay(EmptyTaskRecord(), record);
    return WriteYearFile(path, record, progress);
}

std::optional<YearFile> YearFile::Open(std::string_view path, std::size_t recordSize,
                                       bool writable) {
    plat::File file =
        plat::File::Open(path, writable ? plat::OpenMode::ReadWrite : plat::OpenMode::Read);
    if (!file) return std::nullopt;
    const std::int64_t size = file.Size();
    // A negative size means failure and must be caught before the cast, which would turn it into a
    // huge unsigned size that lets every index pass Holds().
    if (size < 0) return std::nullopt;
    return YearFile(std::move(file), recordSize, static_cast<std::uint64_t>(size));
}

bool YearFile::Holds(int index) const {
    // The index is tested before OffsetOf() casts it to unsigned. With 1500-byte records, day 365
    // ends at 547500 + 1500 = 549000, so a file one byte shorter loses that day but keeps the
    // earlier ones.
    return index >= 0 && index < kDaysPerYearFile && OffsetOf(index) + recordSize_ <= size_;
}

bool YearFile::Refresh() {
    const std::int64_t size = file_.NamedSize();
    if (size < 0) return false;
    size_ = static_cast<std::uint64_t>(size);
    return true;
}

bool YearFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    // A short read counts as failure, though part of `out` may already be filled.
    return file_.ReadAt(offset, out.data(), out.size()) == out.size();
}

bool YearFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    return file_.WriteAt(offset, bytes.data(), bytes.size()) == bytes.size();
}

YearFile* KeptYearFile::Use(std::string_view path, std::size_t recordSize, bool writable,
                            Check check) {
    // The access mode must match too, so a file kept for reading is reopened when a writer asks
    // for it.
    wasKept_ = file_ && path == path_ && recordSize == recordSize_ && writable == writable_;
    if (wasKept_) {
        const auto now = std::chrono::steady_clock::now();
        // checkedAt_ is not moved on here, so the millisecond runs from the last real check and
        // repeated use cannot stretch it.
        if (check == Check::UnlessRecent && now - checkedAt_ < kRecent) return &*file_;
        if (file_->Refresh()) {
            checkedAt_ = now;
            return &*file_;
        }
        // The name no longer leads to this file, so it is opened again below and WasKept() reports
        // a fresh opening.
        wasKept_ = false;
    }
    path_ = path;
    recordSize_ = recordSize;
    writable_ = writable;
    return Reopen();
}

YearFile* KeptYearFile::Reopen() {
    file_.reset();
    // The remembered bytes belonged to the old handle; keeping them could make HoldsBody() vouch
    // for a body the new file lacks. If opening fails, path_ stays set and the next Use() tries
    // again.
    rememberedIndex_ = -1;
    if (!path_.empty()) file_ = YearFile::Open(path_, recordSize_, writable_);
    checkedAt_ = std::chrono::steady_clock::now();
    return file_ ? &*file_ : nullptr;
}

void KeptYearFile::Close() {
    file_.reset();
    path_.clear();
    wasKept_ = false;
    rememberedIndex_ = -1;
}

void KeptYearFile::Remember(int index, std::span<const std::uint8_t> record) {
    remembered_.assign(record.begin(), record.end());
    // With no file open the index becomes -1, which HoldsBody() never matches.
    rememberedIndex_ = file_ ? index : -1;
}

// Compares with the remembered copy only and does not read the disk. The empty test must precede
// begin() + 1, which skips the status byte.
bool KeptYearFile::HoldsBody(int index, std::span<const std::uint8_t> record) const {
    return file_ && index >= 0 && index == rememberedIndex_ && !record.empty() &&
           record.size() == remembered_.size() &&
           std::equal(record.begin() + 1, record.end(), remembered_.begin() + 1);
}

bool YearFile::ReadStatus(int index, std::uint8_t& status) const {
    if (!Holds(index)) return false;
    return ReadAt(OffsetOf(index), std::span<std::uint8_t>(&status, 1));
}

bool YearFile::WriteStatus(int index, std::uint8_t status) {
    if (!Holds(index)) return false;
    return WriteAt(OffsetOf(index), std::span<const std::uint8_t>(&status, 1));
}

bool YearFile::ReadRecord(int index, std::span<std::uint8_t> record) const {
    if (!Holds(index) || record.size() != recordSize_) return false;
    return ReadAt(OffsetOf(index), record);
}

bool YearFile::WriteRecord(int index, std::span<const std::uint8_t> record) {
    if (!Holds(index) || record.size() != recordSize_) return false;
    // If the body fails, && leaves the old status byte in place. This call does not set the in-use
    // mark itself, so the mark protects a cut-short write only if it was written beforehand.
    return WriteAt(OffsetOf(index) + 1, record.subspan(1)) &&
           WriteAt(OffsetOf(index), record.first(1));
}

bool ReadCalendarRecord(const YearFile& file, int index, CalendarDay& day, unsigned* repair) {
    std::array<std::uint8_t, kCalendarDaySize> record{};
    // On failure neither `day` nor `*repair` is touched. Repairs are made in `day` alone; the file
    // keeps its bytes until the record is written back.
    if (!file.ReadRecord(index, record)) return false;
    unsigned bits = DecodeCalendarDay(record, day);
    if (repair) *repair = bits;
    return true;
}

bool WriteCalendarRecord(YearFile& file, int index, const CalendarDay& day) {
    std::array<std::uint8_t, kCalendarDaySize> record{};
    EncodeCalendarDay(day, record);
    return file.WriteRecord(index, record);
}

bool ReadCallRecord(const YearFile& file, int index, CallDay& day, unsigned* repair) {
    std::array<std::uint8_t, kCallDaySize> record{};
    if (!file.ReadRecord(index, record)) return false;
    unsigned bits = DecodeCallDay(record, day);
    if (repair) *repair = bits;
    return true;
}

bool WriteCallRecord(YearFile& file, int index, const CallDay& day) {
    std::array<std::uint8_t, kCallDaySize> record{};
    EncodeCallDay(day, record);
    return file.WriteRecord(index, record);
}

bool ReadTaskRecord(const YearFile& file, int index, TaskDay& day, unsigned* repair) {
    std::array<std::uint8_t, kTaskDaySize> record{};
    if (!file.ReadRecord(index, record)) return false;
    unsigned bits = DecodeTaskDay(record, day);
    if (repair) *repair = bits;
    return true;
}

bool WriteTaskRecord(YearFile& file, int index, const TaskDay& day) {
    std::array<std::uint8_t, kTaskDaySize> record{};
    EncodeTaskDay(day, record);
    return file.WriteRecord(index, record);
}

} // namespace qln
