/*
 * Translates between DOS names and host paths, and matches wildcards. Parse turns a typed name
 * into a drive and upper-case components, handing host-style names to HostToParts; Join writes
 * them out as a full DOS name. ResolveDosName then walks the components down from the drive's root
 * on disk, finding each entry without regard to case. The current drive and one current directory
 * per drive live in the shared prefix state, which relative names read and SetCurrentDirectory
 * changes.
 */
#include "platform/kernel/dos_path.h"

#include "platform/kernel/char_case.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/prefix.h"
#include "platform/kernel/prefix_state.h"

#include <cctype>
#include <vector>

namespace plat {
namespace fs = std::filesystem;
namespace {

// An empty list of components stands for the drive's root. The drive must be 'A' to 'Z', since
// DriveIndex subtracts 'A' without a check.
struct DosParts {
    char drive = 'C';
    std::vector<std::string> components; // upper case
};

bool IsBadChar(unsigned char c) {
    return c < 0x20 || c == '"' || c == '*' || c == ':' || c == '<' || c == '>' || c == '?' ||
           c == '|';
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A component as stored: trailing dots and blanks dropped, upper case.
std::optional<std::string> CleanComponent(std::string_view part) {
    while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.remove_suffix(1);
    // The length is checked after the trimming, and a name of nothing but dots or blanks, such as
    // "...", ends up empty and is refused.
    if (part.empty() || part.size() > kMaxDosComponent) return std::nullopt;
    for (unsigned char c : part)
        if (IsBadChar(c)) return std::nullopt;
    return AnsiUpper(part);
}

std::string Join(const DosParts& p) {
    std::string s{p.drive, ':', '\\'};
    for (std::size_t i = 0; i < p.components.size(); ++i) {
        if (i) s += '\\';
        s += p.components[i];
    }
    return s;
}

std::size_t DriveIndex(char letter) {
    return static_cast<std::size_t>(letter - 'A');
}

// Takes the form kept in currentDirs, without drive or leading backslash, so the empty string of a
// root gives no components.
std::vector<std::string> SplitDir(std::string_view dir) {
    std::vector<std::string> out;
    while (!dir.empty()) {
        auto sep = dir.find('\\');
        if (sep != 0) out.emplace_back(dir.substr(0, sep));
        if (sep == std::string_view::npos) break;
        dir.remove_prefix(sep + 1);
    }
    return out;
}

std::optional<DosParts> HostToParts(const fs::path& host);

std::string_view WithoutLeadingBlanks(std::string_view name) {
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

std::optional<DosParts> Parse(std::string_view name) {
    name = WithoutLeadingBlanks(name);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') return HostToParts(fs::path(std::string(name)));
    if (name.starts_with("~/")) {
        fs::path home = HomeDirectory();
        if (home.empty()) return std::nullopt;
        return HostToParts(home / std::string(name.substr(2)));
    }

    detail::PrefixState& state = detail::Prefix();
    DosParts p;
    p.drive = state.currentDrive;
    if (name.size() >= 2 && name[1] == ':') {
        auto letter = static_cast<unsigned char>(name[0]);
        if (letter >= 0x80 || !std::isalpha(letter)) return std::nullopt;
        p.drive = static_cast<char>(std::toupper(letter));
        name.remove_prefix(2);
    }
    // Without a leading separator the name starts from that drive's own current directory: when D:
    // is in WORK, "D:a.txt" becomes "D:\WORK\A.TXT".
    if (name.empty() || !IsSeparator(name.front()))
        p.components = SplitDir(state.currentDirs[DriveIndex(p.drive)]);

    while (!name.empty()) {
        std::size_t sep = 0;
        while (sep < name.size() && !IsSeparator(name[sep]))
            ++sep;
        std::string_view part = name.substr(0, sep);
        name.remove_prefix(sep == name.size() ? sep : sep + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Climbing above the root makes the whole name bad instead of stopping there:
            // "C:\A\..\.." fails.
            if (p.components.empty()) return std::nullopt;
            p.components.pop_back();
            continue;
        }
        auto clean = CleanComponent(part);
        if (!clean) return std::nullopt;
        p.components.push_back(std::move(*clean));
    }
    if (Join(p).size() > kMaxDosName) return std::nullopt;
    return p;
}

std::string StripTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::optional<DosParts> HostToParts(const fs::path& host) {
    if (!host.is_absolute()) return std::nullopt;
    // The normalising works on the text alone, so "." and ".." go away without a look at the disk
    // and symbolic links are not followed.
    std::string path = StripTrailingSlash(host.lexically_normal().string());
    const auto& drives = detail::Prefix().drives;
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        if (drives[i].empty()) continue;
        std::string root = StripTrailingSlash(drives[i].lexically_normal().string());
        // The next character must be a slash, or "/data/c2" would count as inside "/data/c". The
        // root "/" is exempt because it already ends in one.
        bool inside =
            path == root || (path.starts_with(root) && (root == "/" || path[root.size()] == '/'));
        // With nested roots the longest wins; with equal ones the strict comparison keeps the
        // lower drive letter.
        if (inside && (best < 0 || root.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = root.size();
        }
    }
    if (best < 0) return std::nullopt;

    DosParts p;
    p.drive = static_cast<char>('A' + best);
    std::string_view rest = std::string_view(path).substr(bestLength);
    while (!rest.empty()) {
        auto sep = rest.find('/');
        std::string_view part = rest.substr(0, sep);
        rest = sep == std::string_view::npos ? std::string_view{} : rest.substr(sep + 1);
        if (part.empty()) continue;
        std::string ansi = Utf8ToAnsi(part);
        // A name must survive the trip to Windows-1252 and back, or its DOS form could not lead
        // back to the file. Trailing dots and blanks are refused because CleanComponent would drop
        // them and so name another entry.
        if (AnsiToUtf8(ansi) != part || part == "." || part == ".." || part.back() == '.' ||
            part.back() == ' ')
            return std::nullopt;
        auto clean = CleanComponent(ansi);
        if (!clean) return std::nullopt;
        p.components.push_back(std::move(*clean));
    }
    if (Join(p).size() > kMaxDosName) return std::nullopt;
    return p;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The name of the entry of dir that the component names: the exact spelling,
// then the lower-case one, then any spelling equal without regard to case
// (the first in byte order, so the choice does not depend on the directory).
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& component) {
    std::string exact = AnsiToUtf8(component);
    if (Exists(dir / exact)) return exact;
    std::string lower = AnsiToUtf8(AnsiLower(component));
    if (Exists(dir / lower)) return lower;
    std::optional<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string ansi = Utf8ToAnsi(name);
        if (AnsiToUtf8(ansi) != name || !EqualNoCase(ansi, component)) continue;
        if (!found || name < *found) found = name;
    }
    return found;
}

} // namespace

std::optional<std::string> QualifyDosName(std::string_view name) {
    auto p = Parse(name);
    if (!p) return std::nullopt;
    return Join(*p);
}

// Callers can tell failures apart by what is filled in: dosName is empty only for a bad name, and
// host is empty also when the drive has no directory.
ResolvedPath ResolveDosName(std::string_view name) {
    ResolvedPath r;
    auto p = Parse(name);
    if (!p) {
        r.error = FileError::BadName;
        return r;
    }
    r.dosName = Join(*p);
    fs::path root = DriveRoot(p->drive);
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) {
        r.error = FileError::InvalidDrive;
        return r;
    }
    fs::path at = root;
    const auto& comps = p->components;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        auto entry = FindEntry(at, comps[i]);
        bool last = i + 1 == comps.size();
        if (entry && (last || fs::is_directory(at / *entry, ec))) {
            at /= *entry;
            continue;
        }
        // The rest of the path is still built, in lower case, so the caller gets a host path even
        // for a missing file: "C:\NEW\A.TXT" without NEW ends in "new/a.txt".
        for (std::size_t k = i; k < comps.size(); ++k)
            at /= AnsiToUtf8(AnsiLower(comps[k]));
        r.error = last && !entry ? FileError::FileNotFound : FileError::PathNotFound;
        break;
    }
    r.host = at;
    return r;
}

std::optional<std::string> HostToDosName(const fs::path& host) {
    auto p = HostToParts(host);
    if (!p) return std::nullopt;
    return Join(*p);
}

bool IsHostForm(std::string_view name) {
    name = WithoutLeadingBlanks(name);
    return name.starts_with('/') || name.starts_with("~/");
}

std::optional<std::string> DosFormOfTyped(std::string_view name) {
    if (!IsHostForm(name)) return std::string(name);
    name = WithoutLeadingBlanks(name);
    const std::size_t slash = name.rfind('/');
    auto directory = QualifyDosName(name.substr(0, slash + 1));
    if (!directory) return std::nullopt;
    std::string_view last = name.substr(slash + 1);
    if (last.empty()) return directory;
    if (directory->back() != '\\') *directory += '\\';
    return *directory + std::string(last);
}

std::optional<std::string> CanonicalDosName(std::string_view name) {
    ResolvedPath r = ResolveDosName(name);
    if (r.dosName.empty()) return std::nullopt;
    if (r.host.empty()) return r.dosName; // a drive that maps nowhere
    // Going back from the host path picks the drive with the longest root: with C: on /p and D: on
    // /p/d, an existing "C:\D\X" comes out as "D:\X".
    auto spelled = HostToDosName(r.host);
    return spelled ? *spelled : r.dosName;
}

bool SameFile(std::string_view a, std::string_view b) {
    ResolvedPath ra = ResolveDosName(a), rb = ResolveDosName(b);
    if (ra.dosName.empty() || rb.dosName.empty()) return false;
    if (ra.error == FileError::None && rb.error == FileError::None) {
        std::error_code ec;
        // Existing files are compared by identity, so two links to one file match.
        return fs::equivalent(ra.host, rb.host, ec) && !ec;
    }
    return CanonicalDosName(a) == CanonicalDosName(b);
}

std::string CurrentDirectoryOf(char drive) {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    if (letter < 'A' || letter > 'Z') return {};
    const std::string& dir = detail::Prefix().currentDirs[DriveIndex(letter)];
    return std::string{letter, ':', '\\'} + dir;
}

std::string CurrentDirectory() {
    return CurrentDirectoryOf(detail::Prefix().currentDrive);
}

FileError SetCurrentDirectory(std::string_view name) {
    ResolvedPath r = ResolveDosName(name);
    if (r.error == FileError::FileNotFound) return FileError::PathNotFound;
    if (r.error != FileError::None) return r.error;
    std::error_code ec;
    if (!fs::is_directory(r.host, ec)) return FileError::PathNotFound;
    detail::PrefixState& state = detail::Prefix();
    // The state changes only once the directory is known to exist, so a failure leaves it
    // untouched.
    state.currentDrive = r.dosName[0];
    // Cuts off the drive, colon and backslash; for a root nothing is left, which is how
    // currentDirs holds one.
    state.currentDirs[DriveIndex(r.dosName[0])] = r.dosName.substr(3);
    return FileError::None;
}

namespace {

bool MatchPart(std::string_view pattern, std::string_view name) {
    // match[i][j]: pattern from i matches name from j.
    const std::size_t P = pattern.size(), N = name.size();
    // Only two rows of the table are kept: next is the row for i + 1, cur the one being filled.
    std::vector<char> next(N + 1, 0), cur(N + 1, 0);
    next[N] = 1;
    for (std::size_t i = P; i-- > 0;) {
        char c = pattern[i];
        // Runs from the end because '*' reads cur[j + 1] from the same row.
        for (std::size_t j = N + 1; j-- > 0;) {
            bool more = j < N;
            if (c == '*')
                cur[j] = next[j] || (more && cur[j + 1]);
            else if (c == '?')
                cur[j] = more ? next[j + 1] : next[j];
            else
                cur[j] = more && AnsiUpper(c) == AnsiUpper(name[j]) && next[j + 1];
        }
        std::swap(cur, next);
    }
    return next[0];
}

} // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    auto pdot = pattern.rfind('.');
    if (pdot == std::string_view::npos) return MatchPart(pattern, name);
    auto ndot = name.rfind('.');
    std::string_view base = ndot == std::string_view::npos ? name : name.substr(0, ndot);
    std::string_view ext =
        ndot == std::string_view::npos ? std::string_view{} : name.substr(ndot + 1);
    // Base and extension are matched apart, split at the last dot of each, and a missing extension
    // counts as empty: "*.*" accepts "README", while "*.TXT" does not.
    return MatchPart(pattern.substr(0, pdot), base) && MatchPart(pattern.substr(pdot + 1), ext);
}

} // namespace plat
