/*
 * Reads and changes settings files on disk, leaving the line format to ProfileText. A read turns
 * the name into a host path, loads the whole file and queries the parsed text, so a run of reads
 * parses the file each time. The three writers pass a small change function to Modify, which
 * loads, applies it and saves. A missing file counts as empty text, but one that cannot be read
 * gives readers their defaults and makes writers fail, so its contents are not replaced by a
 * nearly empty file.
 */
#include "platform/kernel/profile.h"

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/prefix.h"
#include "platform/kernel/profile_text.h"

#include <climits>
#include <optional>

namespace plat {
namespace {

// The size counts a terminator, as a C buffer would: size 5 keeps 4 characters. Size 0 must return
// early, since size - 1 would wrap to the largest value and keep the whole text.
std::string Cut(std::string_view text, std::size_t size) {
    if (size == 0) return {};
    return std::string(text.substr(0, size - 1));
}

// The file's text; nothing when it exists but cannot be read whole.
std::optional<ProfileText> Load(const ResolvedPath& where) {
    if (where.error == FileError::FileNotFound) return ProfileText{};
    if (where.error != FileError::None) return std::nullopt;
    std::string bytes;
    FileError e = ReadHostFile(where.host, bytes, kMaxProfileSize);
    if (e == FileError::FileNotFound) return ProfileText{};
    if (e != FileError::None) return std::nullopt;
    return ProfileText(bytes);
}

std::optional<ProfileText> Load(std::string_view file) {
    return Load(ResolveDosName(ProfileFileName(file)));
}

// The change function returns false to refuse the edit and sets its flag when the file needs
// saving. An edit that alters nothing therefore succeeds without touching the disk.
template <typename Change> bool Modify(std::string_view file, Change change) {
    std::string name = ProfileFileName(file);
    if (name.empty()) return false;
    ResolvedPath where = ResolveDosName(name);
    auto text = Load(where);
    if (!text) return false;
    bool changed = false;
    if (!change(*text, changed)) return false;
    return !changed || SaveFileSafely(name, text->Bytes());
}

} // namespace

std::string ProfileFileName(std::string_view file) {
    std::string name(file);
    if (name.find_first_of("\\/:") == std::string::npos) name = WindowsDirectory() + "\\" + name;
    return QualifyDosName(name).value_or("");
}

int ProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping at INT_MAX + 1 keeps a long run of digits from overflowing. The one extra step
        // lets "-2147483648" come out exactly, while "2147483648" is brought down to INT_MAX
        // below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::size_t size,
                              std::string_view file) {
    // A key that is present with an empty value returns the empty text, not the default.
    if (auto text = Load(file))
        if (auto value = text->Find(section, key)) return Cut(*value, size);
    while (!defaultValue.empty() && defaultValue.back() == ' ')
        defaultValue.remove_suffix(1);
    return Cut(defaultValue, size);
}

int ReadProfileInt(std::string_view section, std::string_view key, int defaultValue,
                   std::string_view file) {
    if (auto text = Load(file))
        if (auto value = text->Find(section, key)) return ProfileInt(*value);
    return defaultValue;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view file) {
    // A set counts as a change even when the value is the same, so the file is saved again. When
    // Set refuses a name or value, nothing is saved.
    return Modify(file, [&](ProfileText& text, bool& changed) {
        changed = true;
        return text.Set(section, key, value);
    });
}

bool DeleteProfileKey(std::string_view section, std::string_view key, std::string_view file) {
    return Modify(file, [&](ProfileText& text, bool& changed) {
        changed = text.RemoveKey(section, key);
        return true;
    });
}

bool DeleteProfileSection(std::string_view section, std::string_view file) {
    return Modify(file, [&](ProfileText& text, bool& changed) {
        changed = text.RemoveSection(section);
        return true;
    });
}

std::vector<std::string> ProfileKeys(std::string_view section, std::string_view file) {
    auto text = Load(file);
    return text ? text->Keys(section) : std::vector<std::string>{};
}

std::vector<std::string> ProfileSections(std::string_view file) {
    auto text = Load(file);
    return text ? text->Sections() : std::vector<std::string>{};
}

} // namespace plat
