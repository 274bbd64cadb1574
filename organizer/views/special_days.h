#pragma once
// Special days (on a fixed date, on the n-th weekday of a month, or every
// month) and conferences (from a start date to an end date), their files
// "speciday.qln" and "conferen.qln", and the lookups by date.

#include "organizer/schedule/dates.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

// ---- Special days -------------------------------------------------------

inline constexpr std::size_t kSpecialDaySize = 36;
inline constexpr std::size_t kSpecialDayNameField = 31; // NUL included
inline constexpr std::uint8_t kEveryMonth = 12;
inline constexpr std::uint8_t kNoWeek = 99; // also "no weekday"

struct SpecialDay {
    std::string name;               // at most 30 characters
    std::uint8_t month = 0;         // 0-11, or kEveryMonth
    std::uint8_t day = 1;           // 1-31
    std::uint8_t week = kNoWeek;    // 1-4, or kNoWeek
    std::uint8_t weekday = kNoWeek; // 0-6 (Sunday ...), or kNoWeek
    std::uint8_t chosenMonth = 0;   // the month as last chosen in the dialog

    bool IsEveryMonth() const { return month == kEveryMonth; }
    // Both a week number and a weekday: the n-th weekday of the month.
    bool IsNthWeekday() const { return week >= 1 && week <= 4 && weekday <= 6; }
    friend bool operator==(const SpecialDay&, const SpecialDay&) = default;
};

// Sorted by the day each falls on in the current year, equal days in order of
// insertion; every-month records after all others, in order of insertion.
struct SpecialDayList {
    std::vector<SpecialDay> records;
    bool protectFile = false; // the file on disk is damaged and was left in place
};

// month x 31 + day of the record's occurrence in the year of `yearCode`; a
// record of every month is taken in month `dateMonth`. -1 for a record that
// names no month.
int SpecialDayValue(const SpecialDay& record, int yearCode, int dateMonth);

// Inserts in list order for the year `yearCode`; returns the new index.
std::size_t InsertSpecialDay(SpecialDayList& list, const SpecialDay& record, int yearCode);
void RemoveSpecialDay(SpecialDayList& list, std::size_t index);

// The name of the first special day that falls on the date of `t` (dated
// records first, then every-month records); empty when none.
std::string SpecialDayName(const SpecialDayList& list, TimeValue t);

void EncodeSpecialDay(const SpecialDay& record, std::span<std::uint8_t, kSpecialDaySize> out);
SpecialDay DecodeSpecialDay(std::span<const std::uint8_t, kSpecialDaySize> in);

// ---- Conferences --------------------------------------------------------

inline constexpr std::size_t kConferenceSize = 58;
inline constexpr std::size_t kConferenceTextField = 51; // NUL included

struct Conference {
    std::string text; // at most 50 characters
    DateYMD start{0, 0, 1};
    DateYMD end{0, 0, 1};
    friend bool operator==(const Conference&, const Conference&) = default;
};

// Sorted by start, equal starts in order of insertion.
struct ConferenceList {
    std::vector<Conference> records;
    bool protectFile = false;
};

// (year x 12 + month) x 31 + day: the order of dates the lists use.
int DateKey(DateYMD date);
bool ConferenceCovers(const Conference& conference, DateYMD date);

std::size_t InsertConference(ConferenceList& list, const Conference& record);
void RemoveConference(ConferenceList& list, std::size_t index);

// The text of the first conference covering the date of `t`; empty when none.
std::string ConferenceText(const ConferenceList& list, TimeValue t);

// A conference as a view of `days` days shows it: its first and last shown
// day, counted from the view's first day.
struct ConferenceSpan {
    std::string text;
    int firstDay = 0;
    int lastDay = 0;
};
// Every conference overlapping the `days` days from the day of `first`, in list order.
std::vector<ConferenceSpan> ConferencesInRange(const ConferenceList& list, TimeValue first,
                                               int days);

void EncodeConference(const Conference& record, std::span<std::uint8_t, kConferenceSize> out);
Conference DecodeConference(std::span<const std::uint8_t, kConferenceSize> in);

// ---- The program's lists ------------------------------------------------

// Both lists as the program holds them from start-up (loaded) to its end (saved).
struct SpecialDayLists {
    SpecialDayList specialDays;
    ConferenceList conferences;
};
SpecialDayLists& ProgramSpecialDayLists();

// ---- Files --------------------------------------------------------------

// Whole file contents; nothing when the file is damaged (a count that does
// not fit its size). Bytes without the tag give an empty list.
std::optional<std::vector<SpecialDay>> DecodeSpecialDays(std::span<const std::uint8_t> bytes);
std::optional<std::vector<Conference>> DecodeConferences(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeSpecialDays(const SpecialDayList& list);
std::vector<std::uint8_t> EncodeConferences(const ConferenceList& list);

// Loading at start-up: a missing or foreign file gives an empty list and true;
// a damaged one an empty list, the file kept aside, a message and false.
bool LoadSpecialDays(SpecialDayList& list, const std::string& path);
bool LoadConferences(ConferenceList& list, const std::string& path);
// The same from the data directory ("speciday.qln", "conferen.qln").
bool LoadSpecialDays(SpecialDayList& list);
bool LoadConferences(ConferenceList& list);

// Writing at program end, never risking the old file; false when not written.
bool SaveSpecialDays(const SpecialDayList& list, const std::string& path);
bool SaveConferences(const ConferenceList& list, const std::string& path);
// The same into the data directory; a list that could not be written is
// named in message 4603, unless its damaged file was left in place (the user
// was told so when it was read).
bool SaveSpecialDays(const SpecialDayList& list);
bool SaveConferences(const ConferenceList& list);

} // namespace qln
