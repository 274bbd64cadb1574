#pragma once
// Whole-file reads and safe saves by host path, below the DOS names of
// file.h. The kernel uses them for its own files; organizer code uses file.h.

#include "platform/kernel/file_error.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

// Reads a whole host file of at most maxSize bytes into out.
FileError ReadHostFile(const std::filesystem::path& path, std::string& out, std::size_t maxSize);
// Replaces a host file whole: temporary file beside it, fsync, rename, fsync
// of the directory. False when it failed; the old file is then untouched.
bool SaveHostFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace plat
