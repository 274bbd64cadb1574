#pragma once
// DOS names over host paths. A DOS name is a drive letter, a colon and
// backslash-separated components ("C:\QUILLON\DATA\X.QLN"); it resolves to a
// host path through the drive map of the prefix, each component matched
// without regard to case. Names are Windows-1252; host names are UTF-8.
// A name in host form -- an absolute host path ("/home/ann/x.crd") or one
// under the home directory ("~/x.crd") -- is taken in its DOS form.
//
// A name parses when: its drive is a letter, no component holds a control
// character or one of " * : < > ? |, no component is longer than 255
// characters, ".." never climbs above the root, and the qualified name has at
// most 259 characters. Trailing dots and blanks of a component are dropped
// ("X." is "X"), and '/' separates like '\'.

#include "platform/kernel/file_error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

inline constexpr std::size_t kMaxDosName = 259;
inline constexpr std::size_t kMaxDosComponent = 255;

// The fully qualified upper-case name ("parse" mode): relative to the current
// directory of its drive, "." and ".." applied. Nothing when it does not parse.
std::optional<std::string> QualifyDosName(std::string_view name);

struct ResolvedPath {
    std::string dosName;               // the qualified name; empty when the name does not parse
    std::filesystem::path host;        // the host path it names (missing components in lower case)
    FileError error = FileError::None; // BadName, InvalidDrive, PathNotFound, FileNotFound
};

// Qualifies the name and finds its host path. FileNotFound: everything but the
// last component exists. A drive that maps nowhere gives InvalidDrive.
ResolvedPath ResolveDosName(std::string_view name);

// The DOS form of a host path under one of the drives (the most specific),
// upper case; nothing when no drive holds it or a component has no DOS form.
std::optional<std::string> HostToDosName(const std::filesystem::path& host);

// Whether a name (leading blanks aside) is in host form: "/..." or "~/...".
bool IsHostForm(std::string_view name);

// A typed name in host form turned into its DOS form before anything
// upper-cases it (host names are case-sensitive); its last component is kept
// as typed, so that it may be a pattern ("~/*.crd" is "H:\*.crd"). Any other
// name comes back as it is. Nothing when the host directory has no DOS form.
std::optional<std::string> DosFormOfTyped(std::string_view name);

// The one DOS spelling of the file a name names: the name resolved to its host
// path, and that path spelled under the drive with the longest matching host
// root ("Z:\HOME\ANN\X.CRD" is "H:\X.CRD" when H: is /home/ann). The
// qualified name when the host path has no DOS form; nothing when the name
// does not parse.
std::optional<std::string> CanonicalDosName(std::string_view name);

// Whether two names name one file: the same host file when both exist
// (whatever their spellings and links), else the same DOS spelling. A name
// that does not parse names no file.
bool SameFile(std::string_view a, std::string_view b);

// The current drive and directory, "C:\" or "C:\QUILLON\DATA".
std::string CurrentDirectory();
// The current directory of one drive (each drive keeps its own).
std::string CurrentDirectoryOf(char drive);
// Makes an existing directory current (and its drive the current drive).
FileError SetCurrentDirectory(std::string_view name);

// Does a file name match a pattern with '*' and '?', without regard to case,
// as the original platform matches: name and extension are matched apart when
// the pattern has a '.', so "*.CRD" takes X.CRD but not X.CRDX and "*.*" takes
// every name; a '?' at the end of either part may also match nothing.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

} // namespace plat
