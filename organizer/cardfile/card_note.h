#pragma once
// Card notes: what a note holds when it is stored, the bracketed history
// entries other parts stamp into it, and what the selected text of an open
// note can stand for (a date for the calendar, a document to open).

#include "organizer/cardfile/card_store.h"
#include "organizer/schedule/dates.h"
#include "organizer/schedule/intl.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qln {

inline constexpr std::size_t kNoteHeadingMax = 80;   // characters between '[' and ']'
inline constexpr std::size_t kNoteDocumentMax = 110; // characters of a selected document name
inline constexpr std::size_t kCurrentNoteEditLimit = 10200; // the "Current Card Note" edit's limit

// The note as it is stored: at most 10199 characters, and empty when it holds
// only blanks, CR and LF.
std::string NoteToStore(std::string_view text);

// Stores a card's note with the card text that goes with it: the body is
// appended to the scratch file, the header copied into the array (and into
// the current header when the card is the front card), the store marked
// dirty. False after the store showed why.
bool StoreCardNote(CardStore& store, int card, std::string_view cardText, std::string_view note);

// "[HEADING]: date, time" with ", text" when there is a text, and CR LF.
std::string MakeNoteEntry(std::string_view heading, TimeValue when, const IntlSettings& intl,
                          std::string_view text = {});

// The same for a calendar slot of a day: the slot's time ("10:30 AM") in place
// of the time of day.
std::string MakeSlotNoteEntry(std::string_view heading, TimeValue day, int slot,
                              const IntlSettings& intl, std::string_view text = {});
// Whether a line of the note is the entry (its CR LF aside): the event was
// stamped into it before.
bool NoteHasEntry(std::string_view note, std::string_view entry);

// What Ctrl+D inserts: today's date in the regional format, ": " and CR LF.
std::string DateStampText(const IntlSettings& intl);

// The note with the entry put in its place: after the last entry of the first
// run of entries under the same heading, or at the end. Nothing when the note
// would grow past 10199 characters.
std::optional<std::string> InsertNoteEntry(std::string_view note, std::string_view entry,
                                           std::string_view heading);

// A note that is open in a window (the note window, the "Current Card Note"
// dialog): stamping goes into it, and it is stored when the window closes.
class OpenNoteHolder {
public:
    virtual ~OpenNoteHolder() = default;
    virtual int Card() const = 0; // the card whose note it shows
    virtual std::string Text() const = 0;
    virtual void Replace(const std::string& note) = 0; // and mark it modified
};

// Stamps an entry into the note of card `card`: into the open note when it
// shows that card, otherwise into the stored body. Message 642 ("Your Note Is
// Full") when it does not fit; false then and when the body cannot be read or
// stored.
bool StampIntoNote(CardStore& store, int card, std::string_view entry, std::string_view heading,
                   OpenNoteHolder* open = nullptr);

// The selection of an open note read as a date: only digits, '/' and '-',
// month/day/year as a typed date; nothing (and no message) otherwise.
std::optional<TimeValue> NoteSelectionDate(std::string_view selection);

// The program a selected document name opens with: the first extension of the
// table that occurs in it (ignoring case) picks it.
std::optional<std::string> DocumentProgramFor(std::string_view selection);

enum class DocumentLaunch {
    NoDocument, // no known extension: nothing was started
    Started,
    NotStarted, // the program could not start; its message was shown
};

// Opens the selected document: its program is started with the name, blanks
// trimmed, as its one argument -- never through a shell, and the note text
// itself is never run as a program.
// `pid` receives the started program's process id.
DocumentLaunch LaunchNoteDocument(std::string_view selection, int* pid = nullptr);

// The program loader's failures as the launcher shows them; false when the
// start failed (after the message).
bool ReportProgramStart(int loaderCode, std::string_view module);

} // namespace qln
