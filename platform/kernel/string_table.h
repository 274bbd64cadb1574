#pragma once
// The string table: every text of a program by number. It is read from the
// "strings/*.txt" files of the program's resource set, lines of the form
//     <number> <TAB> <text>
// in UTF-8, with \n \r \t \\ escapes; '#' starts a comment line. Texts are
// returned as Windows-1252.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Chooses the resource set the table is read from ("organizer" by default).
void UseResourceSet(std::string_view set);
const std::string& ResourceSet();

// The text of a number, or nothing when the table has no such entry.
std::optional<std::string> FindString(int id);

// The text cut to at most maxLength - 1 bytes, as a buffer of maxLength
// holds it with its terminator; empty when there is no entry.
std::string LoadString(int id, std::size_t maxLength = 256);

// What is wrong with the table's files (duplicate numbers, unreadable lines),
// one line per fault; empty when the table is sound.
std::vector<std::string> StringTableProblems();

} // namespace plat
