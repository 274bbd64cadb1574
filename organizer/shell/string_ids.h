#pragma once
// Numbers of the string-table entries the code names. Each subsystem keeps
// its own entries here, grouped and in number order.

namespace qln {

// Shell
inline constexpr int kIdsDeleteQuoted = 0;       // "Delete \"%%\"?"
inline constexpr int kIdsProductCaption = 32;    // "Quillon"
inline constexpr int kIdsSubstitutionMarker = 33;  // "%%"
inline constexpr int kIdsNotEnoughMemory = 49;   // "Not enough memory."

// Cardfile
inline constexpr int kIdsSaveCurrentChanges = 1;   // "Save current changes: %%"
inline constexpr int kIdsCardsSuffix = 3;          // " Cards"
inline constexpr int kIdsCardSuffix = 16;          // " Card"
inline constexpr int kIdsUntitled = 17;            // "(untitled)"
inline constexpr int kIdsReplaceExisting = 50;     // "Replace existing %%"
inline constexpr int kIdsNotValidFilename = 51;    // "Not a valid filename."
inline constexpr int kIdsDiskFullFile = 65;        // "Not enough disk space to save file."
inline constexpr int kIdsCannotCreateTemp = 66;    // "Cannot create temp file.  You cannot make changes."
inline constexpr int kIdsMemoryCardNotSaved = 67;  // "Not enough memory. Card not saved."
inline constexpr int kIdsDiskFullCard = 80;        // "Not enough disk space to save current card."
inline constexpr int kIdsCannotOpenTemp = 81;      // "Cannot open temp file.  Card not saved."
inline constexpr int kIdsNotValidCardFile = 96;    // "Not a valid card file."
inline constexpr int kIdsMemoryToRead = 98;        // "Not enough memory to read."
inline constexpr int kIdsCannotOpenFile = 193;     // "Cannot open the file or file not found"
inline constexpr int kIdsTooManyCards = 496;       // "You cannot have more than 5000 cards ..."
inline constexpr int kIdsWrongExtension = 641;     // "Wrong file extension"
inline constexpr int kIdsEmptyCardfile = 820;      // "You cannot have an empty cardfile!"
inline constexpr int kIdsCardIndexFile = 903;      // "crdindex.qln"
inline constexpr int kIdsCardfileMagic = 1092;     // "QLN"
inline constexpr int kIdsCardfileExtension = 1093; // ".CRD"

}  // namespace qln
