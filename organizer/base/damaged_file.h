#pragma once
// Setting aside a damaged data file, so that the next save cannot overwrite
// what the user had: the file is renamed to its name with the extension
// ".bad" (".ba1" ... ".ba9" when that is taken) and the user is told.

#include <string>
#include <string_view>

namespace qln {

// The file name part of a DOS name or host path.
std::string_view FileNameOf(std::string_view path);

// Renames the damaged file at `path` aside and shows message 4600 naming both
// files: true. When it cannot be renamed, message 4601: false, and the file
// must then never be saved over.
bool SetAsideDamagedFile(const std::string& path);

} // namespace qln
