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

namespace qln {

// Card format
inline constexpr int kIdsTextBoxEmpty = 432;       // "The text box cannot be empty"
inline constexpr int kIdsDeleteFieldsQuestion = 906;
inline constexpr int kIdsFieldOnIndex = 916;       // "Field already on the index."
inline constexpr int kIdsIllegalIndex = 917;       // "Illegal index!"
inline constexpr int kIdsAddChangedField = 918;
inline constexpr int kIdsAddDeletedField = 919;
inline constexpr int kIdsChangeToExisting = 920;
inline constexpr int kIdsFieldExists = 921;
inline constexpr int kIdsSelectFromList = 922;
inline constexpr int kIdsIndexReserved = 1017;
inline constexpr int kIdsInvalidFieldName = 1018;
inline constexpr int kIdsUpdatingCardfile = 1204;  // "Updating Cardfile..."
inline constexpr int kIdsSorting = 1381;           // "Sorting..."

}  // namespace qln

namespace qln {

// Search and extract
inline constexpr int kIdsCannotFind = 97;          // "Cannot find %%"
inline constexpr int kIdsStringTooLong = 400;      // "String too long"
inline constexpr int kIdsSameStrings = 401;        // "Two strings cannot be the same"
inline constexpr int kIdsTwoWild = 450;            // "You cannot have two ** "
inline constexpr int kIdsCondition11Empty = 464;
inline constexpr int kIdsCondition21Empty = 465;
inline constexpr int kIdsFieldNotInFormat = 480;   // "The field is not in the card format"

}  // namespace qln
