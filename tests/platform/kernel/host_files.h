#pragma once
// Host files as a test lays them down or reads them back, past the kernel.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace kerneltest {

// Writes `bytes` to a host file, making its directories.
inline void Touch(const std::filesystem::path& p, std::string_view bytes = "") {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The bytes of a host file (empty when it cannot be read).
inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace kerneltest
