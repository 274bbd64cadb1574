#pragma once
// The card store: the headers of the open cardfile held in memory in index
// order, with the bodies left on disk. A committed body or a changed format is
// appended to the scratch file and its header pointed there; saving writes a
// fresh, compact cardfile from the headers through a temporary file that
// replaces the old one only when it is complete.

#include "organizer/cardfile/card_files.h"
#include "organizer/cardfile/card_index.h"
#include "organizer/cardfile/cardfile_layout.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

// What the store asks of the windows around it. Each has a default that suits
// a store without windows (tests, the DDE server).
// CardEdit counts only where the view shows it: elsewhere it reports no
// modification and there is nothing to commit.
class OpenNoteHolder;

struct CardStoreHooks {
    std::function<void()> closeNote;        // close the note window, storing it
    std::function<bool()> commitFrontCard;  // commit CardEdit into the front card
    std::function<bool()> cardEditModified; // CardEdit reports a modification
    // The "Save Cardfile As" dialog: the name typed, or nothing for Cancel.
    std::function<std::optional<std::string>()> saveAsDialog;
    // The headers were replaced by another set (open, new, extract): show the
    // front card afresh, whatever CardEdit held.
    std::function<void()> headersReplaced;
    // The note window or dialog that shows a card's note, if one does: what
    // other views stamp into that card goes there.
    std::function<OpenNoteHolder*(int card)> openNoteFor;
};

struct CardStore {
    CardStore();
    ~CardStore(); // deletes the scratch file
    CardStore(const CardStore&) = delete;
    CardStore& operator=(const CardStore&) = delete;

    int CardCount() const { return static_cast<int>(headers.size()); }

    std::vector<CardHeader> headers; // in index order; CardCount = size
    int frontCard = 0;               // FrontCard
    CardHeader current;              // copy of the front card's header and its state
    CardLocation format{kNoFormatOffset, kFormatNone};
    std::string cardfilePath;            // CardfilePath: full upper-case name, empty when untitled
    plat::OpenFileRecord cardfileRecord; // reopens the open cardfile for every read
    bool cardfileOpen = false;           // opened or saved in this run, cleared by New
    bool cardfileDirty = false;          // CardfileDirty
    plat::OpenFileRecord scratchRecord;  // the scratch file
    bool noScratch =
        true; // no usable scratch file (start-up creates one): changes and saving refused
    int indexEntry = -1; // this cardfile's entry in the card index list
    // Counts the times the headers were replaced by another set, so that text
    // shown from the old set is never committed into the new one.
    unsigned generation = 0;
    CardStoreHooks hooks;
    // Every write to the scratch file and to a saved cardfile goes through it.
    std::shared_ptr<cardio::WriteDevice> device = std::make_shared<cardio::FileDevice>();
};

// One header with "no body", no format, no cardfile open.
bool IsUntouchedEmpty(const CardStore& store);
// The headers become the one card with "no body", at the front.
void ResetToEmptyCard(CardStore& store);
// The only card was shown with nothing on it: it has "no body" again and no
// cardfile counts as open (its index text stays).
void ForgetBlankOnlyCard(CardStore& store);

// Creates a fresh scratch file in the temporary directory (the old one
// deleted); message 66 and the no-scratch flag when it cannot be made.
bool CreateScratchFile(CardStore& store);
void DeleteScratchFile(CardStore& store);

// Card text and note of a header, each cut to its limit; a header without a
// body reads two empty texts. False when the source cannot be read.
bool ReadBody(const CardStore& store, const CardHeader& header, std::string& text,
              std::string& note);
// The first block only, at a location (a card's, or the format block's).
bool ReadCardText(const CardStore& store, CardLocation location, std::string& text);
// The format text; empty when the store has no format.
bool ReadFormatText(const CardStore& store, std::string& text);

// Appends the body to the scratch file and points the header there (flags 4).
bool AppendBody(CardStore& store, CardHeader& header, std::string_view text, std::string_view note);
// Appends a format block and points the locator there (flags 4).
bool AppendFormatBlock(CardStore& store, CardLocation& locator, std::string_view text);

// Places the current header at its sorted position; its index, or -1 when the
// store is full (message 496).
int InsertHeader(CardStore& store);
// A slot for a new card (the current header, marked without body and changed):
// slot 0 of the untouched empty store, otherwise a new header; -1 on failure.
int AddCardSlot(CardStore& store);
void RemoveHeader(CardStore& store, int index);
// Ends every operation that replaces the headers by another set: a new
// generation, and the windows show its front card.
void HeadersReplaced(CardStore& store);

// What an open says when it finds no file it can open: nothing (start-up
// goes on to the next cardfile, a recent item says 193 after any failure) or
// message 193 (the Open command).
enum class CannotOpen { Quiet, Tell };

// Opens a cardfile (only from the cardfile and index list views); one that
// may only be read (a read-only medium) opens for reading. On any fault the
// store keeps what it had.
bool OpenCardfile(CardStore& store, CardIndexList& index, std::string_view name,
                  CannotOpen cannotOpen = CannotOpen::Quiet);
// Writes the store to the named cardfile (completed with ".CRD"). A failure
// leaves the old file, the headers, the locator and the scratch file as they
// were; a file that cannot be written at all (no file can be made in its
// directory, a read-only medium) is named in message 2100.
bool SaveCardfile(CardStore& store, std::string_view name);
// Save followed by what a successful save brings: a fresh scratch file, the
// index entry confirmed or copied to the new name, the front card kept in
// range. A failed save drops the pending index change.
bool SaveCardfileAndUpdate(CardStore& store, CardIndexList& index, std::string_view name);
// Commands Save (103) and Save As (104).
bool SaveCommand(CardStore& store, CardIndexList& index, bool saveAs);
// Asks for a name through the Save As dialog; the fully qualified name or nothing.
std::optional<std::string> AskForSaveAsName(CardStore& store);
// New (101): true when the store was reset, so that Define Cardfile may open.
bool NewCardfile(CardStore& store, CardIndexList& index);
// "Save current changes": true to go on, false to stop.
bool AskToSaveChanges(CardStore& store, CardIndexList& index);

// The text put into "Save current changes: %%".
std::string SaveChangesName(const CardStore& store);
// The card count line of the About box.
std::string AboutCardCountText(const CardStore& store);

} // namespace qln
