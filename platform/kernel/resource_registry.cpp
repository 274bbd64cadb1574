/*
 * Keeps, per set name, a list of the files registered under it and finds them by exact name. Names
 * and bytes stay views, so the data behind them must outlive the registry.
 */
#include "platform/kernel/resource_registry.h"

#include <map>
#include <string>
#include <vector>

namespace plat {
namespace {

// Function-local so that registration from other static initialisers is safe.
std::map<std::string, std::vector<EmbeddedFile>, std::less<>>& Sets() {
    static std::map<std::string, std::vector<EmbeddedFile>, std::less<>> sets;
    return sets;
}

} // namespace

bool RegisterEmbeddedFiles(std::string_view set, std::span<const EmbeddedFile> files) {
    auto& list = Sets()[std::string(set)];
    list.insert(list.end(), files.begin(), files.end());
    return true;
}

std::optional<std::string_view> FindEmbeddedFile(std::string_view set, std::string_view name) {
    auto it = Sets().find(set);
    if (it == Sets().end()) return std::nullopt;
    // With two files of one name, the one registered first wins.
    for (const auto& f : it->second)
        if (f.name == name) return f.bytes;
    return std::nullopt;
}

// The span points into the set's own list, so registering more files in that set can invalidate
// it.
std::span<const EmbeddedFile> EmbeddedFiles(std::string_view set) {
    auto it = Sets().find(set);
    if (it == Sets().end()) return {};
    return it->second;
}

} // namespace plat
