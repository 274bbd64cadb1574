#pragma once
// The shared text helpers: cutting, comparing and searching single-byte
// Windows-1252 text. They take views and return new strings; a position is an
// index into the text they were given. A text ends at its first NUL byte, as
// the zero-terminated buffers of the stored files do.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qln {

// Upper case of a Windows-1252 character (accented letters included).
char UpperChar(char c);
std::string UpperText(std::string_view text);

// The first position at which `pattern` occurs in `text`, ignoring case.
// `limit` counts the positions still allowed to be a start (-1: no limit).
// Code page 1252 has no double-byte lead characters, so every character is
// compared on its own.
std::optional<std::size_t> FindTextNoCase(std::string_view text, std::string_view pattern,
                                          long limit = -1);

// The first match of `pattern` that starts the text or follows a CR or LF.
std::optional<std::size_t> FindAtLineStart(std::string_view text, std::string_view pattern);

// Compares at most n characters (upper-cased / as they stand); 0 when equal
// over n characters or up to a common end, otherwise the difference of the
// first differing characters as unsigned bytes.
int CompareNoCaseN(std::string_view a, std::string_view b, std::size_t n);
int CompareN(std::string_view a, std::string_view b, std::size_t n);

// A piece cut from a text and the position where reading goes on.
struct Cut {
    std::string text;
    std::size_t next = 0;
};

// Copies up to `delimiter` or the end, at most `max` characters; `next` lies
// after the delimiter when the copy stopped at one.
Cut CopyUntil(std::string_view source, char delimiter, std::size_t max);

// Finds the first `startChar`, then copies what follows it like CopyUntil
// with `endChar`; nothing when `startChar` does not occur.
std::optional<Cut> CopyAfter(std::string_view source, char startChar, char endChar,
                             std::size_t max);

// Copies up to the first character of `delimiters` (at most `max`), then
// skips every following character of the set.
Cut NextToken(std::string_view source, std::string_view delimiters, std::size_t max);

// The comma- or blank-separated list holds `word` exactly, ignoring case.
bool ListContains(std::string_view word, std::string_view list);

// Every / some word of a comma- or blank-separated list occurs in the text.
bool AllFound(std::string_view text, std::string_view list);
bool AnyFound(std::string_view text, std::string_view list);

// Replaces the first occurrence of `oldText` (ignoring case) by `newText`;
// false when there is none.
bool ReplaceFirst(std::string& text, std::string_view oldText, std::string_view newText);

// With a blank: removes the trailing blanks; with any other character:
// removes every occurrence of it.
void Trim(std::string& text, char c);

// Shifts the text right by n. InsertBlanks fills the gap with blanks;
// OpenRoom leaves it as the shift left it (the text's former first
// characters, blanks past its former end) for the caller to overwrite.
void InsertBlanks(std::string& text, std::size_t n);
void OpenRoom(std::string& text, std::size_t n);

// Every character of `set` becomes `c`.
void ReplaceCharacters(std::string& text, std::string_view set, char c);

// Some character is not a blank, CR or LF.
bool HasVisibleText(std::string_view text);

// Steps back from `position` to just after `startDelimiter` (not before the
// start of the text), then copies up to `endDelimiter` or the end.
std::string WordAround(std::string_view text, std::size_t position, char startDelimiter,
                       char endDelimiter);

// Contains ':' or '\'.
bool PathHasDirectory(std::string_view text);

// Contains none of '?', '/', '*'.
bool IsValidFileName(std::string_view text);

// Month i (0-11) and weekday i (0 = Sunday ... 6 = Saturday, 7 = Sunday again).
std::string MonthName(int i);
std::string WeekdayName(int i);

} // namespace qln
