#include "organizer/schedule/disk_space.h"

#include "organizer/shell/messages.h"
#include "organizer/shell/string_ids.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"

namespace qln {

std::uint64_t SpacePerYear(YearFileKind kind) {
    switch (kind) {
        case YearFileKind::Calendar: return 560000;
        case YearFileKind::Call: return 400000;
        case YearFileKind::Task: return 500000;
    }
    return 0;
}

std::uint64_t FreeDiskSpace(std::string_view directory) {
    char drive = 0;
    if (!directory.empty())
        if (auto qualified = plat::QualifyDosName(directory); qualified && !qualified->empty())
            drive = (*qualified)[0];
    return plat::DiskFreeSpace(drive);
}

bool HasDiskSpace(std::string_view directory, std::uint64_t bytes) { return FreeDiskSpace(directory) > bytes; }

bool HasDiskSpaceForYears(std::string_view directory, int count, YearFileKind kind) {
    std::uint64_t needed = static_cast<std::uint64_t>(count < 0 ? 0 : count) * SpacePerYear(kind);
    if (HasDiskSpace(directory, needed)) return true;
    ShowMessage(kIdsNotEnoughDiskSpace, {}, plat::MbOk | plat::MbIconWarning | plat::MbSystemModal);
    return false;
}

}  // namespace qln
