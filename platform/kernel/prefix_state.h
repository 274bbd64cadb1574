#pragma once
// The one place the kernel keeps what it knows of the prefix. Internal to
// platform/kernel; everyone else uses prefix.h and dos_path.h.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace plat::detail {

struct PrefixState {
    bool ready = false;
    std::filesystem::path dir;
    std::array<std::filesystem::path, 26> drives; // host root per letter A-Z
    char currentDrive = 'C';
    std::array<std::string, 26> currentDirs; // per drive, components joined by '\', "" = root
    std::vector<std::string> searchPath;     // qualified DOS directories
    std::string programDir;
    std::string iniBytes; // prefix.ini as read (or the fresh one)
};

// The state, set up (prefix created, drive map read) on first use.
PrefixState& Prefix();

} // namespace plat::detail
