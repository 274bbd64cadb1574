#pragma once
// The cardfile on disk: its prefix, the 64-byte card headers, the format block
// and the card records, encoded field by field (little-endian). Reading a
// cardfile checks every count, length and offset against the file's size and
// the limits before anything is handed to the store.

#include "organizer/cardfile/card_format.h"
#include "organizer/cardfile/card_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::string_view kCardfileMagic = "QLN";
inline constexpr std::string_view kCardfileExtension = ".CRD";
inline constexpr std::size_t kCardfilePrefixSize = 10; // magic, count, format locator
inline constexpr std::size_t kCardHeaderSize = 64;
inline constexpr std::size_t kCardLocationSize = 5;
inline constexpr std::size_t kIndexFieldSize = 51;
inline constexpr std::size_t kMaxIndexText = 50;
inline constexpr int kMaxCards = 5000;
// Both lengths and both texts of the largest record.
inline constexpr std::size_t kMaxCardRecord = 2 + kCardTextMax + 2 + kCardNoteMax;
// Headers go to and from the file at most this many at a time.
inline constexpr std::size_t kHeaderChunk = 400;

// Flags byte of a CardHeader.
enum CardFlag : std::uint8_t {
    kCardNoBody = 0x01,    // no stored body yet
    kCardChanged = 0x02,   // text in memory differs from the stored body
    kCardInScratch = 0x04, // body lies in the scratch file
};

// Flags byte of the format block's CardLocation.
enum FormatFlag : std::uint8_t {
    kFormatNone = 0x01,      // no format block
    kFormatChanged = 0x02,   // changed, still to be appended to the scratch file
    kFormatInScratch = 0x04, // block lies in the scratch file
};
// The locator's offset while a store has no format block.
inline constexpr std::uint32_t kNoFormatOffset = 0xFFFFFFFF;

struct CardHeader {
    std::array<std::uint8_t, 8> reserved{};
    std::uint32_t offset = 0;
    std::uint8_t flags = 0;
    std::array<char, kIndexFieldSize> index{}; // zero-terminated

    std::string_view IndexText() const;
    // Cuts the text at kMaxIndexText and zero-fills the rest of the field.
    void SetIndexText(std::string_view text);
    bool IsTagged() const { return index[0] == '*' && index[1] == '*'; }

    bool operator==(const CardHeader&) const = default;
};

struct CardLocation {
    std::uint32_t offset = 0;
    std::uint8_t flags = 0;
    bool operator==(const CardLocation&) const = default;
};

// Little-endian fields.
std::uint16_t GetU16(const std::uint8_t* p);
std::uint32_t GetU32(const std::uint8_t* p);
void PutU16(std::uint8_t* p, std::uint16_t v);
void PutU32(std::uint8_t* p, std::uint32_t v);

void EncodeCardHeader(const CardHeader& header, std::span<std::uint8_t, kCardHeaderSize> out);
CardHeader DecodeCardHeader(std::span<const std::uint8_t, kCardHeaderSize> in);
void EncodeCardLocation(const CardLocation& location,
                        std::span<std::uint8_t, kCardLocationSize> out);
CardLocation DecodeCardLocation(std::span<const std::uint8_t, kCardLocationSize> in);

// Index texts compared character by character in upper case: <0, 0, >0.
int CompareIndexText(std::string_view a, std::string_view b);

// Appends one card record: both lengths and texts, each cut to its limit.
void AppendCardRecord(std::string& out, std::string_view text, std::string_view note);

// Random access to the bytes of a file (or of a buffer, for tests and fuzzing).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly out.size() bytes at the offset; false on a short read.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

// What is wrong with a cardfile; every fault is shown to the user as
// "Not a valid card file.".
enum class CardfileFault {
    None,
    BadMagic,          // first three bytes are not "QLN"
    BadCount,          // card count 0 or above 5000
    HeadersPastEnd,    // the header area does not fit the file
    IndexUnterminated, // an index text without its terminator
    RecordOutside,     // a card record reaches past the end of the file
    TextTooLong,       // card text longer than 5119
    NoteTooLong,       // note longer than 10199
    FormatOutside,     // the format block reaches past the end of the file
    FormatTooLong,     // format text longer than 5119
    ReadError,
};

struct CardfileImage {
    std::vector<CardHeader> headers;
    CardLocation format;
};

// Reads and checks the prefix, every header, the length fields of every card
// record and the format block. Flags that only describe an editing session
// (changed, in the scratch file) are cleared; "no body" and "no format" are kept.
CardfileFault ReadCardfileImage(const ByteSource& source, CardfileImage& image);

} // namespace qln
