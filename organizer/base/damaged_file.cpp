#include "organizer/base/damaged_file.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"

#include <optional>

namespace qln {
namespace {

// `path` with its extension replaced (or one added).
std::string WithExtension(std::string_view path, std::string_view extension) {
    std::size_t nameStart = path.size() - FileNameOf(path).size();
    std::size_t dot = path.rfind('.');
    std::string result(dot == std::string_view::npos || dot < nameStart ? path
                                                                        : path.substr(0, dot));
    return result + "." + std::string(extension);
}

// Renames a damaged file to a name no file holds yet: ".bad", then ".ba1" ...
// ".ba9" (a rename never replaces a file). The new name, or nothing.
std::optional<std::string> SetAside(std::string_view path) {
    for (int i = 0; i <= 9; ++i) {
        std::string aside = WithExtension(path, i == 0 ? "bad" : "ba" + std::to_string(i));
        if (plat::RenameFile(path, aside) == plat::FileError::None) return aside;
        if (!plat::FileExists(aside)) break; // failed for another reason than the name
    }
    return std::nullopt;
}

} // namespace

std::string_view FileNameOf(std::string_view path) {
    std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool SetAsideDamagedFile(const std::string& path) {
    std::string name(FileNameOf(path));
    if (auto aside = SetAside(path)) {
        ShowMessageList(kIdsListFileDamaged, name + "\t" + std::string(FileNameOf(*aside)),
                        plat::MbOk | plat::MbIconWarning);
        return true;
    }
    ShowMessage(kIdsListFileDamagedStuck, name, plat::MbOk | plat::MbIconWarning);
    return false;
}

} // namespace qln
