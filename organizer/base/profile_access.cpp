/*
 * Passes each read and write of private settings files and WIN.INI on to the platform's profile
 * calls; leaving out the file name is what selects WIN.INI. Only the key listing does work of its
 * own, packing the names into one string.
 */
#include "organizer/base/profile_access.h"

#include "platform/kernel/profile.h"

namespace qln::profile {

std::string ReadPrivate(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback, std::size_t size) {
    return plat::ReadProfileString(section, key, fallback, size, file);
}

int ReadPrivateInt(std::string_view file, std::string_view section, std::string_view key,
                   int fallback) {
    return plat::ReadProfileInt(section, key, fallback, file);
}

bool WritePrivate(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value) {
    return plat::WriteProfileString(section, key, value, file);
}

std::string ReadWinIni(std::string_view section, std::string_view key, std::string_view fallback,
                       std::size_t size) {
    return plat::ReadProfileString(section, key, fallback, size);
}

bool WriteWinIni(std::string_view section, std::string_view key, std::string_view value) {
    return plat::WriteProfileString(section, key, value);
}

std::string ReadWinIniKeys(std::string_view section, std::size_t size) {
    std::string keys;
    for (const std::string& key : plat::ProfileKeys(section)) {
        keys += key;
        keys += '\0';
    }
    // Checked first because size is unsigned: size - 2 would wrap to a huge limit for 0 or 1.
    if (size < 2) return {};
    // With keys AB and CDE the list is 7 characters, NULs included; size 8 keeps 6, dropping the
    // final NUL.
    if (keys.size() > size - 2) keys.resize(size - 2);
    return keys;
}

} // namespace qln::profile
