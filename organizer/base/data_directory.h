#pragma once
// DataDirectory: the directory of every data file, named by the "DATA"
// setting and always ending in a backslash once set. Empty means the current
// directory.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qln {

const std::string& DataDirectory();

// Sets the directory, adding the trailing backslash a non-empty one lacks.
void SetDataDirectory(std::string_view directory);

// DataDirectory followed by a file name, or by the string-table name `nameId`
// (read with room for 12 characters).
std::string DataPath(std::string_view name);
std::string DataPath(int nameId);

// The "Data Directory" dialog as the start-up read sees it: the text of the
// edit on OK, nothing on Cancel.
using AskDataDirectory = std::function<std::optional<std::string>()>;

// Start-up: reads "DATA"; when it is empty asks for the directory, and keeps
// and writes back a non-empty answer.
void ReadDataDirectory(const AskDataDirectory& ask);

} // namespace qln
