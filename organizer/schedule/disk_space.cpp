/*
 * Checks free disk space before year files are made: the year count and kind give a byte total,
 * and the drive holding the directory must have more than that.
 */
#include "organizer/schedule/disk_space.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"

namespace qln {

std::uint64_t SpacePerYear(YearFileKind kind) {
    switch (kind) {
    case YearFileKind::Calendar:
        return 560000;
    case YearFileKind::Calls:
        return 400000;
    case YearFileKind::Tasks:
        return 500000;
    }
    return 0;
}

bool HasDiskSpace(std::string_view directory, std::uint64_t bytes) {
    // A directory that is not there has no room for the files either.
    const plat::ResolvedPath where =
        plat::ResolveDosName(directory.empty() ? plat::CurrentDirectory() : directory);
    // The drive letter is read from the resolved name, so the error test has to come first.
    // Exactly `bytes` free is not enough.
    return where.error == plat::FileError::None && plat::DiskFreeSpace(where.dosName[0]) > bytes;
}

bool HasDiskSpaceForYears(std::string_view directory, int count, YearFileKind kind) {
    // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge number.
    // Three calendar years need 3 * 560000 = 1680000 bytes.
    std::uint64_t needed = static_cast<std::uint64_t>(count < 0 ? 0 : count) * SpacePerYear(kind);
    if (HasDiskSpace(directory, needed)) return true;
    ShowMessage(kIdsNotEnoughDiskSpace, {}, plat::MbOk | plat::MbSystemModal);
    return false;
}

} // namespace qln
