#include "organizer/cardfile/card_store.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/cardfile/body_reader.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <algorithm>
#include <limits>
#include <new>

namespace qln {
namespace {

using plat::File;
using plat::OpenMode;

constexpr unsigned kError = plat::MbOk | plat::MbIconStop;
// Space kept beside the headers and bodies when checking the drive.
constexpr std::uint64_t kSpaceMargin = 105;
// Bytes read at a record's offset before the rest is fetched on demand.
constexpr std::size_t kRecordProbe = 4096;
// Save As writes in blocks of this size.
constexpr std::size_t kOutputBuffer = 1 << 20;

void ShowError(int id) {
    ShowMessage(id, {}, kError);
}

CardHeader EmptyHeader() {
    CardHeader header;
    header.flags = kCardNoBody;
    return header;
}

// The texts of one record read from a file, each cut to its limit. The record
// is checked against the file as it is now: another program may have replaced
// the file since it was opened.
bool ReadRecord(File& file, std::uint64_t offset, std::string* text, std::string* note) {
    std::uint8_t probe[kRecordProbe];
    const std::size_t got = cardio::ReadSomeAt(file, offset, probe);
    auto get = [&](std::uint64_t at, std::size_t length, std::uint8_t* out) {
        if (at + length <= got) {
            std::copy_n(probe + at, length, out);
            return true;
        }
        return cardio::ReadAt(file, offset + at, std::span(out, length));
    };
    std::uint8_t length[2];
    if (!get(0, 2, length)) return false;
    const std::uint16_t textLength = GetU16(length);
    if (text) {
        text->resize(std::min<std::size_t>(textLength, kCardTextMax));
        if (!get(2, text->size(), reinterpret_cast<std::uint8_t*>(text->data()))) return false;
    }
    if (!note) return true;
    if (!get(2 + std::uint64_t{textLength}, 2, length)) return false;
    note->resize(std::min<std::size_t>(GetU16(length), kCardNoteMax));
    return get(4 + std::uint64_t{textLength}, note->size(),
               reinterpret_cast<std::uint8_t*>(note->data()));
}

const plat::OpenFileRecord& SourceOf(const CardStore& store, std::uint8_t flags) {
    return (flags & kCardInScratch) ? store.scratchRecord : store.cardfileRecord;
}

// Reopens a record; a record without a name opens nothing.
File Reopen(const plat::OpenFileRecord& record, OpenMode mode) {
    if (record.path.empty()) return File();
    return File::Reopen(record, mode);
}

// Writes sequentially through a buffer; remembers the first failure.
class Output {
public:
    Output(cardio::WriteDevice& device, File& file, std::uint64_t start)
        : device_(device), file_(file), flushed_(start) {
        buffer_.reserve(kOutputBuffer + kMaxCardRecord);
    }
    void Put(std::string_view bytes) {
        buffer_.append(bytes);
        if (buffer_.size() >= kOutputBuffer) Flush();
    }
    void PutRecord(std::string_view text, std::string_view note) {
        AppendCardRecord(buffer_, text, note);
        if (buffer_.size() >= kOutputBuffer) Flush();
    }
    bool Flush() {
        if (ok_ && !buffer_.empty()) ok_ = cardio::WriteAt(device_, file_, flushed_, buffer_);
        flushed_ += buffer_.size();
        buffer_.clear();
        return ok_;
    }
    std::uint64_t Position() const { return flushed_ + buffer_.size(); }

private:
    cardio::WriteDevice& device_;
    File& file_;
    std::uint64_t flushed_;
    std::string buffer_;
    bool ok_ = true;
};

// The format block: its length and text, cut to its limit.
std::string FormatBlock(std::string_view text) {
    text = text.substr(0, kCardFormatMax);
    std::string block(2, '\0');
    PutU16(reinterpret_cast<std::uint8_t*>(block.data()), static_cast<std::uint16_t>(text.size()));
    block.append(text);
    return block;
}

std::string EncodePrefixAndHeaders(const std::vector<CardHeader>& headers, CardLocation format,
                                   std::size_t first, std::size_t count) {
    std::string out;
    if (first == 0) {
        std::uint8_t prefix[kCardfilePrefixSize];
        std::copy(kCardfileMagic.begin(), kCardfileMagic.end(), prefix);
        PutU16(prefix + 3, static_cast<std::uint16_t>(headers.size()));
        EncodeCardLocation(format, std::span<std::uint8_t, kCardLocationSize>(prefix + 5, 5));
        out.append(reinterpret_cast<const char*>(prefix), sizeof prefix);
    }
    for (std::size_t i = first; i < first + count; ++i) {
        std::uint8_t raw[kCardHeaderSize];
        EncodeCardHeader(headers[i], raw);
        out.append(reinterpret_cast<const char*>(raw), sizeof raw);
    }
    return out;
}

// Appends a block to the end of the scratch file: its offset there, or
// nothing when the file cannot be opened (message 81) or the block does not
// fit or reach it (message `fullId`, the file cut back to its old end).
std::optional<std::uint32_t> AppendToScratch(CardStore& store, std::string_view block, int fullId) {
    File file;
    if (!store.noScratch) file = Reopen(store.scratchRecord, OpenMode::ReadWrite);
    if (!file) {
        ShowWarning(kIdsCannotOpenTemp);
        return std::nullopt;
    }
    const std::uint64_t end = cardio::SizeOf(file);
    if (end + block.size() > std::numeric_limits<std::uint32_t>::max() ||
        !cardio::WriteAt(*store.device, file, end, block)) {
        file.Truncate(static_cast<std::int64_t>(end));
        ShowError(fullId);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(end);
}

// The fully qualified name of a typed cardfile name, ".CRD" completed;
// message 51 when it does not parse.
std::optional<std::string> CardfileName(std::string_view name) {
    auto parsed = cardio::ParseFileName(name);
    if (!parsed) {
        ShowWarning(kIdsNotValidFilename);
        return std::nullopt;
    }
    return cardio::CompleteName(*parsed);
}

// ---- saving ------------------------------------------------------------------------

// The files a save reads the bodies from. The cardfile stays closed for an
// untitled store.
struct SaveSources {
    File scratch;
    File cardfile;

    File& For(std::uint8_t flags) { return (flags & kCardInScratch) ? scratch : cardfile; }
};

// Where the format block starts: after the prefix and every header.
std::uint64_t HeadersEnd(std::size_t count) {
    return kCardfilePrefixSize + kCardHeaderSize * std::uint64_t{count};
}

// A full disk says so; any other refusal names the file that was not written.
void ShowCannotWrite(const plat::SafeSave& output, const std::string& name) {
    if (output.Error() == plat::FileError::WriteFault)
        ShowError(kIdsDiskFullFile);
    else
        ShowMessage(kIdsCardfileNotWritten, name, kError);
}

// Message 65 unless the scratch file opens.
bool OpenScratchForSave(const CardStore& store, File& scratch) {
    if (!store.noScratch) scratch = Reopen(store.scratchRecord, OpenMode::Read);
    if (!scratch) {
        ShowError(kIdsDiskFullFile);
        return false;
    }
    return true;
}

// The open cardfile, for the bodies and the format still in it; false
// (message 193) when some are there and it does not open.
bool OpenCardfileForSave(const CardStore& store, File& cardfile) {
    if (!store.cardfileOpen || store.cardfileRecord.path.empty()) return true;
    cardfile = Reopen(store.cardfileRecord, OpenMode::Read);
    const bool needed =
        !(store.format.flags & (kFormatNone | kFormatInScratch)) ||
        std::any_of(store.headers.begin(), store.headers.end(), [](const CardHeader& h) {
            return !(h.flags & (kCardNoBody | kCardInScratch));
        });
    if (!cardfile && needed) {
        ShowError(kIdsCannotOpenFile);
        return false;
    }
    return true;
}

// The target's drive has room for the headers and every body (message 65).
bool HasRoomToSave(const CardStore& store, SaveSources& sources, const std::string& name) {
    const std::uint64_t needed = kCardHeaderSize * std::uint64_t{store.headers.size()} +
                                 cardio::SizeOf(sources.scratch) + kSpaceMargin +
                                 (sources.cardfile ? cardio::SizeOf(sources.cardfile) : 0);
    auto space = plat::DriveSpace(name[0]);
    if (space && space->freeBytes < needed) {
        ShowError(kIdsDiskFullFile);
        return false;
    }
    return true;
}

// Writes the format block and the card records in header order after the
// headers' place, pointing each header at its new record. False, with the
// message shown, when a body cannot be read or the output not written.
bool WriteFormatAndRecords(const CardStore& store, SaveSources& sources, File& output,
                           std::vector<CardHeader>& headers) {
    Output out(*store.device, output, HeadersEnd(headers.size()));
    std::string format;
    if (!(store.format.flags & kFormatNone)) {
        File& source = sources.For(store.format.flags);
        if (!source || !ReadRecord(source, store.format.offset, &format, nullptr)) {
            ShowError(kIdsCannotOpenFile);
            return false;
        }
    }
    out.Put(FormatBlock(format));

    // Both files are read in large blocks: a walk in header order over a
    // saved cardfile reads it sequentially.
    CardBodyReader bodies(sources.cardfile, sources.scratch);
    const bool singleWithoutBody = headers.size() == 1 && (headers[0].flags & kCardNoBody);
    for (CardHeader& header : headers) {
        std::string_view cardText, cardNote;
        if (header.flags & kCardNoBody) {
            // A card never committed has an empty record, whatever its offset says.
            if (singleWithoutBody) header.SetIndexText({});
        } else if (!bodies.View(header, &cardText, &cardNote)) {
            ShowError(kIdsCannotOpenFile);
            return false;
        }
        const std::uint64_t recordSize = 4 + cardText.size() + cardNote.size();
        if (out.Position() + recordSize > std::numeric_limits<std::uint32_t>::max()) {
            ShowError(kIdsDiskFullFile);
            return false;
        }
        header.offset = static_cast<std::uint32_t>(out.Position());
        header.flags = 0;
        out.PutRecord(cardText, cardNote);
    }
    if (!out.Flush()) {
        ShowError(kIdsDiskFullFile);
        return false;
    }
    return true;
}

// The prefix and every header in one write at the start (message 65 when it fails).
bool WriteHeaders(cardio::WriteDevice& device, File& output, const std::vector<CardHeader>& headers,
                  CardLocation format) {
    std::string bytes;
    bytes.reserve(HeadersEnd(headers.size()));
    for (std::size_t first = 0; first < headers.size(); first += kHeaderChunk) {
        std::size_t n = std::min<std::size_t>(kHeaderChunk, headers.size() - first);
        bytes += EncodePrefixAndHeaders(headers, format, first, n);
    }
    if (!cardio::WriteAt(device, output, 0, bytes)) {
        ShowError(kIdsDiskFullFile);
        return false;
    }
    return true;
}

} // namespace

CardStore::CardStore() {
    ResetToEmptyCard(*this);
}

CardStore::~CardStore() {
    DeleteScratchFile(*this);
}

bool IsUntouchedEmpty(const CardStore& store) {
    return store.headers.size() == 1 && (store.headers[0].flags & kCardNoBody) &&
           store.headers[0].IndexText().empty() && (store.format.flags & kFormatNone) &&
           !store.cardfileOpen;
}

void ResetToEmptyCard(CardStore& store) {
    store.headers.assign(1, EmptyHeader());
    store.frontCard = 0;
    store.current = store.headers[0];
}

void ForgetBlankOnlyCard(CardStore& store) {
    store.cardfileOpen = false;
    store.current.flags = kCardNoBody;
    store.headers[0] = store.current;
}

void DeleteScratchFile(CardStore& store) {
    if (!store.scratchRecord.path.empty()) plat::DeleteFile(store.scratchRecord.path);
    store.scratchRecord = {};
}

bool CreateScratchFile(CardStore& store) {
    DeleteScratchFile(store);
    auto made = plat::MakeTempFile(kCardfileExtension.substr(1)); // prefix "CRD"
    if (!made) {
        store.noScratch = true;
        ShowWarning(kIdsCannotCreateTemp);
        return false;
    }
    // Found once, so that the many reopens of the scratch file go straight to it.
    store.scratchRecord = plat::FindFile(*made);
    store.scratchRecord.path = *made;
    store.scratchRecord.error = plat::FileError::None;
    store.noScratch = false;
    return true;
}

bool ReadBody(const CardStore& store, const CardHeader& header, std::string& text,
              std::string& note) {
    text.clear();
    note.clear();
    if (header.flags & kCardNoBody) return true;
    File file = Reopen(SourceOf(store, header.flags), OpenMode::Read);
    if (!file) return false;
    if (ReadRecord(file, header.offset, &text, &note)) return true;
    text.clear();
    note.clear();
    return false;
}

bool ReadCardText(const CardStore& store, CardLocation location, std::string& text) {
    text.clear();
    if (location.flags & kCardNoBody) return true;
    File file = Reopen(SourceOf(store, location.flags), OpenMode::Read);
    if (!file) return false;
    if (ReadRecord(file, location.offset, &text, nullptr)) return true;
    text.clear();
    return false;
}

bool ReadFormatText(const CardStore& store, std::string& text) {
    // The format block has one block of at most 5119, as a card text has.
    return ReadCardText(store, store.format, text);
}

bool AppendBody(CardStore& store, CardHeader& header, std::string_view text,
                std::string_view note) {
    std::string record;
    AppendCardRecord(record, text, note);
    const auto at = AppendToScratch(store, record, kIdsDiskFullFile);
    if (!at) return false;
    header.offset = *at;
    header.flags = kCardInScratch;
    store.cardfileDirty = true;
    return true;
}

bool AppendFormatBlock(CardStore& store, CardLocation& locator, std::string_view text) {
    const auto at = AppendToScratch(store, FormatBlock(text), kIdsDiskFullCard);
    if (!at) return false;
    locator = CardLocation{*at, kFormatInScratch};
    store.cardfileDirty = true;
    return true;
}

int InsertHeader(CardStore& store) {
    if (store.CardCount() >= kMaxCards) {
        ShowError(kIdsTooManyCards);
        return -1;
    }
    const std::string_view text = store.current.IndexText();
    auto at = std::find_if(store.headers.begin(), store.headers.end(), [&](const CardHeader& h) {
        return CompareIndexText(h.IndexText(), text) >= 0;
    });
    at = store.headers.insert(at, store.current);
    store.cardfileDirty = true;
    return static_cast<int>(at - store.headers.begin());
}

int AddCardSlot(CardStore& store) {
    store.current.flags = kCardNoBody | kCardChanged;
    if (IsUntouchedEmpty(store)) {
        store.cardfileOpen = true;
        store.headers[0] = store.current;
        return 0;
    }
    try {
        store.headers.reserve(store.headers.size() + 1);
    } catch (const std::bad_alloc&) {
        ShowWarning(kIdsNotEnoughMemory);
        return -1;
    }
    return InsertHeader(store);
}

void RemoveHeader(CardStore& store, int index) {
    if (index < 0 || index >= store.CardCount()) return;
    store.headers.erase(store.headers.begin() + index);
    store.cardfileDirty = true;
    if (store.frontCard >= store.CardCount()) store.frontCard = std::max(0, store.CardCount() - 1);
}

void HeadersReplaced(CardStore& store) {
    ++store.generation;
    if (store.hooks.headersReplaced) store.hooks.headersReplaced();
}

bool OpenCardfile(CardStore& store, CardIndexList& index, std::string_view name,
                  CannotOpen cannotOpen) {
    const std::optional<std::string> named = CardfileName(name);
    if (!named) return false;
    const std::string& full = *named;

    File file = File::Open(full, OpenMode::ReadWrite);
    // Bodies are only ever read from the cardfile, so one that may not be
    // written opens too; saving it is what fails.
    if (!file && file.Record().error == plat::FileError::AccessDenied)
        file = File::Open(full, OpenMode::Read);
    if (!file) {
        if (cannotOpen == CannotOpen::Tell) ShowWarning(kIdsCannotOpenFile);
        return false;
    }
    CardfileImage image;
    try {
        if (ReadCardfileImage(cardio::FileSource(file), image) != CardfileFault::None) {
            ShowError(kIdsNotValidCardFile);
            return false;
        }
    } catch (const std::bad_alloc&) {
        ShowError(kIdsMemoryToRead);
        return false;
    }
    plat::OpenFileRecord record = file.Record();
    file.Close();

    store.headers = std::move(image.headers);
    store.format = image.format;
    store.cardfileDirty = false;
    store.cardfileRecord = record;
    store.cardfilePath = record.path;
    store.indexEntry = LookUpCardIndex(index, full);
    store.cardfileOpen = true;
    CreateScratchFile(store);
    store.frontCard = 0;
    store.current = store.headers[0];
    HeadersReplaced(store);
    return true;
}

bool SaveCardfile(CardStore& store, std::string_view name) {
    const std::optional<std::string> full = CardfileName(name);
    if (!full) return false;
    SaveSources sources;
    if (!OpenScratchForSave(store, sources.scratch)) return false;
    // The output is always a temporary file beside the target, renamed over it
    // once complete, so that the last good file is never at risk.
    plat::SafeSave output(*full);
    if (!output.IsOpen()) {
        ShowCannotWrite(output, *full);
        return false;
    }
    if (!OpenCardfileForSave(store, sources.cardfile) || !HasRoomToSave(store, sources, *full))
        return false;

    std::vector<CardHeader> headers;
    try {
        headers = store.headers;
    } catch (const std::bad_alloc&) {
        ShowError(kIdsNotEnoughMemory);
        return false;
    }
    const CardLocation format{static_cast<std::uint32_t>(HeadersEnd(headers.size())), 0};
    if (!WriteFormatAndRecords(store, sources, output.Output(), headers) ||
        !WriteHeaders(*store.device, output.Output(), headers, format))
        return false;
    sources.cardfile.Close();
    sources.scratch.Close();
    if (!output.Commit()) {
        ShowCannotWrite(output, *full);
        return false;
    }

    // The new file is in place: only now does the store follow it.
    store.headers = std::move(headers);
    store.format = format;
    store.cardfileRecord = output.Target();
    store.cardfileRecord.path = *full;
    store.cardfilePath = *full;
    store.cardfileDirty = false;
    store.cardfileOpen = true;
    if (File emptied = Reopen(store.scratchRecord, OpenMode::ReadWrite)) emptied.Truncate(0);
    return true;
}

bool SaveCardfileAndUpdate(CardStore& store, CardIndexList& index, std::string_view name) {
    const std::string before = store.cardfilePath;
    if (!SaveCardfile(store, name)) {
        DiscardIndexChange(index, store.indexEntry);
        return false;
    }
    CreateScratchFile(store);
    if (store.cardfilePath == before)
        ConfirmIndexChange(index, store.indexEntry, store.cardfilePath);
    else
        CopyIndexForNewName(index, store.indexEntry, store.cardfilePath);
    store.frontCard = std::clamp(store.frontCard, 0, store.CardCount() - 1);
    store.current = store.headers[static_cast<std::size_t>(store.frontCard)];
    return true;
}

std::optional<std::string> AskForSaveAsName(CardStore& store) {
    if (!store.hooks.saveAsDialog) return std::nullopt;
    while (true) {
        auto typed = store.hooks.saveAsDialog();
        if (!typed) return std::nullopt;
        if (UpperText(*typed).find(kCardfileExtension) == std::string::npos) {
            ShowWarning(kIdsWrongExtension);
            continue;
        }
        auto parsed = cardio::ParseFileName(*typed);
        if (!parsed) {
            ShowWarning(kIdsNotValidFilename);
            return std::nullopt;
        }
        if (plat::FileExists(*parsed) &&
            ShowMessage(kIdsReplaceExisting, UpperText(*parsed),
                        plat::MbYesNo | plat::MbIconQuestion | plat::MbDefButton2) != plat::IdYes)
            return std::nullopt;
        return parsed;
    }
}

bool SaveCommand(CardStore& store, CardIndexList& index, bool saveAs) {
    if (IsUntouchedEmpty(store)) {
        ShowError(kIdsEmptyCardfile);
        return false;
    }
    std::string name = store.cardfilePath;
    if (saveAs || name.empty()) {
        if (store.hooks.closeNote) store.hooks.closeNote();
        auto asked = AskForSaveAsName(store);
        if (!asked) return false;
        name = *asked;
    }
    if (store.hooks.commitFrontCard && !store.hooks.commitFrontCard()) return false;
    return SaveCardfileAndUpdate(store, index, name);
}

bool NewCardfile(CardStore& store, CardIndexList& index) {
    if (store.noScratch) return false;
    if (!AskToSaveChanges(store, index)) return false;
    store.cardfilePath.clear();
    store.cardfileRecord = {};
    CreateScratchFile(store);
    ResetToEmptyCard(store);
    store.cardfileOpen = false;
    store.indexEntry = -1;
    store.format = CardLocation{kNoFormatOffset, kFormatNone};
    store.cardfileDirty = false;
    HeadersReplaced(store);
    return true;
}

std::string SaveChangesName(const CardStore& store) {
    if (store.cardfilePath.empty())
        return plat::LoadString(kIdsUntitled) + "\r" + std::string(3 + 11, ' ') +
               plat::LoadString(kIdsOnCard);
    return UpperText(cardio::FileNamePart(store.cardfilePath));
}

bool AskToSaveChanges(CardStore& store, CardIndexList& index) {
    auto& hooks = store.hooks;
    if (hooks.closeNote) hooks.closeNote();
    if (!store.cardfileDirty && !(store.current.flags & kCardChanged) &&
        !(hooks.cardEditModified && hooks.cardEditModified()))
        return true;
    if (hooks.commitFrontCard && !hooks.commitFrontCard()) return false;

    int answer = ShowMessage(kIdsSaveCurrentChanges, SaveChangesName(store),
                             plat::MbYesNoCancel | plat::MbIconQuestion | plat::MbSystemModal);
    if (answer == plat::IdCancel) return false;
    if (answer == plat::IdNo) {
        DiscardIndexChange(index, store.indexEntry);
        return true;
    }
    std::string name = store.cardfilePath;
    if (name.empty()) {
        auto asked = AskForSaveAsName(store);
        if (!asked) return false;
        name = *asked;
    }
    return SaveCardfileAndUpdate(store, index, name);
}

std::string AboutCardCountText(const CardStore& store) {
    if (IsUntouchedEmpty(store)) return "0" + plat::LoadString(kIdsCardsSuffix);
    const int count = store.CardCount();
    return std::to_string(count) + plat::LoadString(count == 1 ? kIdsCardSuffix : kIdsCardsSuffix);
}

} // namespace qln
