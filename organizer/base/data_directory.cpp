#include "organizer/base/data_directory.h"

#include "organizer/base/settings.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {
std::string& Directory() {
    static std::string directory;
    return directory;
}
} // namespace

const std::string& DataDirectory() {
    return Directory();
}

void SetDataDirectory(std::string_view directory) {
    Directory().assign(directory);
    // An empty directory stays empty: a lone backslash would name the root. A
    // host directory given with its '/' keeps it.
    if (!Directory().empty() && Directory().back() != '\\' && Directory().back() != '/')
        Directory() += '\\';
}

std::string DataPath(std::string_view name) {
    return DataDirectory() + std::string(name);
}

std::string DataPath(int nameId) {
    return DataPath(plat::LoadString(nameId, 13));
}

void ReadDataDirectory(const AskDataDirectory& ask) {
    std::string directory = ReadSetting(keys::Data);
    if (directory.empty() && ask) {
        if (auto typed = ask(); typed && !typed->empty()) {
            directory = *typed;
            WriteSetting(keys::Data, directory);
        }
    }
    SetDataDirectory(directory);
}

} // namespace qln
