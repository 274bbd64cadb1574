#pragma once
// Numbers of the string-table entries the code names. Each subsystem keeps
// its own entries here, grouped and in number order.

namespace qln {

// Shell
inline constexpr int kIdsDeleteQuoted = 0;       // "Delete \"%%\"?"
inline constexpr int kIdsProductCaption = 32;    // "Quillon"
inline constexpr int kIdsSubstitutionMarker = 33;  // "%%"
inline constexpr int kIdsNotEnoughMemory = 49;   // "Not enough memory."

// Schedule data
inline constexpr int kIdsIllegalMonthInput = 145;  // "Illegal month input"
inline constexpr int kIdsIllegalDayInput = 146;    // "Illegal day input"
inline constexpr int kIdsIllegalYearInput = 147;   // "Illegal year input"
inline constexpr int kIdsNotEnoughDiskSpace = 950;  // "Not enough hard disk space to finish this function."

}  // namespace qln
