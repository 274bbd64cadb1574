#pragma once
// Files carried inside the program (string table, menus, dialog templates,
// bitmaps). The build embeds each resource folder and registers it here at
// start-up; the resource loaders look files up by set and relative path.

#include <optional>
#include <span>
#include <string_view>

namespace plat {

struct EmbeddedFile {
    std::string_view name; // path relative to the resource folder, '/' separated
    std::string_view bytes;
};

// Registers a set of files under a name ("organizer", "install", ...). Returns
// true so that it can initialise a static.
bool RegisterEmbeddedFiles(std::string_view set, std::span<const EmbeddedFile> files);

// The bytes of a file of a registered set, or nothing.
std::optional<std::string_view> FindEmbeddedFile(std::string_view set, std::string_view name);

// Every file of a set, in registration order.
std::span<const EmbeddedFile> EmbeddedFiles(std::string_view set);

} // namespace plat
