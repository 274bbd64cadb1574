/*
 * Forwards whole-file calls to the platform layer and converts between its text form and the byte
 * vectors and spans used here.
 */
#include "common/file_adapter.h"

#include "platform/kernel/file.h"

namespace qln::files {

bool Exists(std::string_view path) { return plat::FileExists(path); }

std::optional<std::vector<std::uint8_t>> ReadWhole(std::string_view path, std::size_t maxBytes) {
    auto text = plat::ReadWholeFile(path, maxBytes);
    // Failure stays distinct from an empty text, which yields an empty vector.
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool SaveWhole(std::string_view path, std::span<const std::uint8_t> bytes) {
    return plat::SaveFileSafely(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace qln::files
