#pragma once
// Numbers of the string-table entries the code names. Each subsystem keeps
// its own entries here, grouped and in number order.

namespace qln {

// Shell
inline constexpr int kIdsDeleteQuoted = 0;       // "Delete \"%%\"?"
inline constexpr int kIdsProductCaption = 32;    // "Quillon"
inline constexpr int kIdsSubstitutionMarker = 33;  // "%%"
inline constexpr int kIdsNotEnoughMemory = 49;   // "Not enough memory."

}  // namespace qln
