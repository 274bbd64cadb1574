#include "organizer/schedule/disk_space.h"

#include "organizer/shell/messages.h"
#include "organizer/shell/string_ids.h"
#include "platform/kernel/message_box.h"

#include <sys/statvfs.h>

namespace qln {

std::uint64_t SpacePerYear(YearFileKind kind) {
    switch (kind) {
        case YearFileKind::Calendar: return 560000;
        case YearFileKind::Calls: return 400000;
        case YearFileKind::Tasks: return 500000;
    }
    return 0;
}

std::uint64_t FreeDiskSpace(const std::filesystem::path& directory) {
    struct statvfs fs {};
    std::filesystem::path where = directory.empty() ? std::filesystem::path(".") : directory;
    if (statvfs(where.c_str(), &fs) != 0) return 0;
    return static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize);
}

bool HasDiskSpace(const std::filesystem::path& directory, std::uint64_t bytes) {
    return FreeDiskSpace(directory) > bytes;
}

bool HasDiskSpaceForYears(const std::filesystem::path& directory, int count, YearFileKind kind) {
    std::uint64_t needed = static_cast<std::uint64_t>(count < 0 ? 0 : count) * SpacePerYear(kind);
    if (HasDiskSpace(directory, needed)) return true;
    ShowMessage(kIdsNotEnoughDiskSpace, {}, plat::MbOk | plat::MbSystemModal);
    return false;
}

}  // namespace qln
