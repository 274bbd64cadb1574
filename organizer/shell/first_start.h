#pragma once
// A ready prefix for the run command until the installer exists: when the
// settings name no data directory, "DATA" becomes C:\QUILLON\DATA\, the
// directory is made, and the calendar, call and task files of the given year
// are created there when missing.

namespace qln {

inline constexpr const char* kDefaultDataDirectory = "C:\\QUILLON\\DATA\\";

// True when the prefix is ready (also when it already was).
bool PrepareDefaultPrefix(int yearCode);

} // namespace qln
