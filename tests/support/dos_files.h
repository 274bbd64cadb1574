#pragma once
// A fresh prefix with a data directory C:\QUILLON\DATA\, and the bytes of files
// in it by DOS name.

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/testing/temp_prefix.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qln::testing {

using Bytes = std::vector<std::uint8_t>;

struct DataDirectoryPrefix {
    plat::testing::TempPrefix prefix;
    const std::string dir = "C:\\QUILLON\\DATA\\";
    DataDirectoryPrefix() { std::filesystem::create_directories(prefix.OnC("quillon/data")); }
    std::string File(const std::string& name) const { return dir + name; }
    std::filesystem::path Host() const { return prefix.OnC("quillon/data"); }
    std::size_t FileCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Host()),
                                                      std::filesystem::directory_iterator()));
    }
};

// The bytes of a file (empty when it cannot be read).
inline Bytes ReadBytes(const std::string& name) {
    auto text = plat::ReadWholeFile(name, 16 * 1024 * 1024);
    return text ? Bytes(text->begin(), text->end()) : Bytes{};
}

// Writes a file as a damaged or foreign one would lie on the disk.
inline void WriteBytes(const std::string& name, const Bytes& bytes) {
    std::ofstream out(plat::ResolveDosName(name).host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace qln::testing
