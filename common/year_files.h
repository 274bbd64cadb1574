#pragma once
// Year files of the calendar, the calls and the tasks: 366 day records, record i (the
// day index) at i x record size, no header. Creation writes every record whole
// and replaces an existing file only once the new one is complete; in-place
// writes put the body down before the status byte, so that a write cut short
// leaves the day marked in use rather than looking finished.

#include "common/day_records.h"
#include "platform/kernel/file.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::string_view kCalendarPrefix = "QLNCAL";
inline constexpr std::string_view kCallPrefix = "CALL";
inline constexpr std::string_view kTaskPrefix = "QLTASK";
inline constexpr std::uint64_t kCalendarYearFileSize = kCalendarDaySize * 366; // 549000
inline constexpr std::uint64_t kCallYearFileSize = kCallDaySize * 366;         // 366000
inline constexpr std::uint64_t kTaskYearFileSize = kTaskDaySize * 366;         // 475800

// Told (done, total) before records 0, 72, 144, 216, 288 and 360; total is 366.
// The organizer's "Creating" dialog and the installer's gauge both listen here.
using CreationProgress = std::function<void(int done, int total)>;

// Writes a year file of 366 copies of `record`, replacing any file of that name
// (a DOS name, or a host path) only once the new one is complete.
bool WriteYearFile(std::string_view path, std::span<const std::uint8_t> record,
                   const CreationProgress& progress);
bool WriteCalendarYearFile(std::string_view path, const CreationProgress& progress = {});
bool WriteCallYearFile(std::string_view path, const CreationProgress& progress = {});
bool WriteTaskYearFile(std::string_view path, const CreationProgress& progress = {});

// An open year file, for reading and writing the record of one day in place.
class YearFile {
public:
    // Opened for reading and writing, or only for reading (readers that only look).
    static std::optional<YearFile> Open(std::string_view path, std::size_t recordSize,
                                        bool writable = true);

    // Whether record `index` (0-365) lies wholly inside the file.
    bool Holds(int index) const;
    bool ReadStatus(int index, std::uint8_t& status) const;
    bool WriteStatus(int index, std::uint8_t status);
    // The whole record, status byte included.
    bool ReadRecord(int index, std::span<std::uint8_t> record) const;
    // The body (all but the first byte) first, then the status byte.
    bool WriteRecord(int index, std::span<const std::uint8_t> record);

    std::size_t RecordSize() const { return recordSize_; }
    // For a file kept open: takes the size anew; false once the file was
    // deleted or replaced since it was opened (it must be opened again).
    bool Refresh();

private:
    YearFile(plat::File file, std::size_t recordSize, std::uint64_t size)
        : file_(std::move(file)), recordSize_(recordSize), size_(size) {}
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    std::uint64_t OffsetOf(int index) const {
        return static_cast<std::uint64_t>(index) * recordSize_;
    }
    mutable plat::File file_; // reads and writes at offsets
    std::size_t recordSize_;
    std::uint64_t size_;
};

// A year file kept open while its days are used, so that a day switch reads
// and writes its records without opening the file or resolving its name.
// The file is opened by name on first use and used again while the same name
// is asked for and the file is still in place under it; an operation that
// fails on it may reopen it once.
class KeptYearFile {
public:
    // How Use() makes sure that a kept file is still the one under its name.
    enum class Check {
        Always,       // asks the file system; before every write
        UnlessRecent, // goes by a check made a moment ago, as by the save that a
                      // day switch makes just before its load
    };
    static constexpr std::chrono::microseconds kRecent{1000};

    // The open file of that name, or null when it cannot be opened.
    YearFile* Use(std::string_view path, std::size_t recordSize, bool writable = true,
                  Check check = Check::Always);
    // Whether the file given by the last Use() was already open before it.
    bool WasKept() const { return wasKept_; }
    // Opens the file of the last Use() again, for another try after a failure.
    YearFile* Reopen();
    void Close();

    // The record at `index` as the kept file now holds it, noted after it was
    // read or written through it and forgotten when the file is opened anew:
    // a day saved unchanged then needs only its status byte written.
    void Remember(int index, std::span<const std::uint8_t> record);
    // Whether the file holds `record` at `index`, all but the status byte.
    bool HoldsBody(int index, std::span<const std::uint8_t> record) const;

private:
    std::string path_;
    std::size_t recordSize_ = 0;
    bool writable_ = true;
    bool wasKept_ = false;
    std::optional<YearFile> file_;
    std::chrono::steady_clock::time_point checkedAt_{};
    int rememberedIndex_ = -1;
    std::vector<std::uint8_t> remembered_;
};

// Typed record access: false when the record cannot be read or written; a
// read record is validated (`repair` receives the TextRepair bits).
bool ReadCalendarRecord(const YearFile& file, int index, CalendarDay& day,
                        unsigned* repair = nullptr);
bool WriteCalendarRecord(YearFile& file, int index, const CalendarDay& day);
bool ReadCallRecord(const YearFile& file, int index, CallDay& day, unsigned* repair = nullptr);
bool WriteCallRecord(YearFile& file, int index, const CallDay& day);
bool ReadTaskRecord(const YearFile& file, int index, TaskDay& day, unsigned* repair = nullptr);
bool WriteTaskRecord(YearFile& file, int index, const TaskDay& day);

} // namespace qln
