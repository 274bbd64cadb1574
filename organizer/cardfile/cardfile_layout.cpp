/*
 * Converts cardfile structures between memory and their little-endian disk form, and checks a
 * whole cardfile before its headers are used. ReadCardfileImage reads through a ByteSource: first
 * the prefix with magic, count and format locator, then the headers in chunks, then each body's
 * two length-prefixed blocks. Sizes and offsets from the file are tested against the source size
 * before they are relied on. The caller's image changes only when everything passes, and the first
 * failing stage decides the fault returned.
 */
#include "organizer/cardfile/cardfile_layout.h"

#include "organizer/base/text.h"

#include <algorithm>
#include <cstring>

namespace qln {

std::string_view CardHeader::IndexText() const {
    auto end = std::find(index.begin(), index.end(), '\0');
    return std::string_view(index.data(), static_cast<std::size_t>(end - index.begin()));
}

// The field is zeroed first so that nothing of a longer old text remains behind a shorter new one.
// The text must therefore not be a view of this header's own index.
void CardHeader::SetIndexText(std::string_view text) {
    index.fill('\0');
    // With no NUL in the text, find gives npos, the largest value, so the minimum is then
    // kMaxIndexText.
    text = text.substr(0, std::min(text.find('\0'), kMaxIndexText));
    std::copy(text.begin(), text.end(), index.begin());
}

// Low byte first: the bytes 34 12 (hex) give 0x1234.
std::uint16_t GetU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    // Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Disk layout: 8 reserved bytes, the offset at 8, the flags at 12 and the index field from 13.
// DecodeCardHeader must use the same positions.
void EncodeCardHeader(const CardHeader& header, std::span<std::uint8_t, kCardHeaderSize> out) {
    std::copy(header.reserved.begin(), header.reserved.end(), out.begin());
    PutU32(out.data() + 8, header.offset);
    out[12] = header.flags;
    std::memcpy(out.data() + 13, header.index.data(), kIndexFieldSize);
}

CardHeader DecodeCardHeader(std::span<const std::uint8_t, kCardHeaderSize> in) {
    CardHeader header;
    std::copy(in.begin(), in.begin() + 8, header.reserved.begin());
    header.offset = GetU32(in.data() + 8);
    header.flags = in[12];
    std::memcpy(header.index.data(), in.data() + 13, kIndexFieldSize);
    return header;
}

void EncodeCardLocation(const CardLocation& location,
                        std::span<std::uint8_t, kCardLocationSize> out) {
    PutU32(out.data(), location.offset);
    out[4] = location.flags;
}

CardLocation DecodeCardLocation(std::span<const std::uint8_t, kCardLocationSize> in) {
    return CardLocation{GetU32(in.data()), in[4]};
}

int CompareIndexText(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so that characters above 127 sort after ASCII even where char is
        // signed.
        auto x = static_cast<unsigned char>(UpperChar(a[i]));
        auto y = static_cast<unsigned char>(UpperChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // All shared characters are equal, so the shorter text comes first: "ab" before "ABC".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Both blocks are written even when empty: text "Hi" without a note becomes 02 00 H i 00 00.
// Cutting to the limits keeps each length within 16 bits and acceptable to CheckRecord.
void AppendCardRecord(std::string& out, std::string_view text, std::string_view note) {
    for (std::string_view block : {text.substr(0, kCardTextMax), note.substr(0, kCardNoteMax)}) {
        std::uint8_t length[2];
        PutU16(length, static_cast<std::uint16_t>(block.size()));
        out.append(reinterpret_cast<const char*>(length), 2);
        out.append(block);
    }
}

bool MemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    // The offset is tested first so that the subtraction cannot wrap; adding offset and length
    // instead could overflow.
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
}

namespace {

// Reads a 16-bit length at `at` when it lies inside the file.
bool ReadLength(const ByteSource& source, std::uint64_t at, std::uint16_t& length) {
    std::uint8_t bytes[2];
    if (at > source.Size() || source.Size() - at < 2) return false;
    if (!source.ReadAt(at, bytes)) return false;
    length = GetU16(bytes);
    return true;
}

// A record is a length and text followed by a length and note. At offset 100 with 10 characters of
// text and 5 of note, the note's length lies at 112 and the record ends at 119, which the file
// size must reach. The sums are 64-bit so that an offset near the 32-bit limit cannot wrap. A
// failed read of a length also counts as RecordOutside.
CardfileFault CheckRecord(const ByteSource& source, std::uint32_t offset) {
    const std::uint64_t size = source.Size();
    std::uint16_t text = 0, note = 0;
    if (!ReadLength(source, offset, text)) return CardfileFault::RecordOutside;
    if (text > kCardTextMax) return CardfileFault::TextTooLong;
    if (!ReadLength(source, std::uint64_t{offset} + 2 + text, note))
        return CardfileFault::RecordOutside;
    if (note > kCardNoteMax) return CardfileFault::NoteTooLong;
    if (std::uint64_t{offset} + 4 + text + note > size) return CardfileFault::RecordOutside;
    return CardfileFault::None;
}

} // namespace

CardfileFault ReadCardfileImage(const ByteSource& source, CardfileImage& image) {
    const std::uint64_t size = source.Size();
    std::uint8_t prefix[kCardfilePrefixSize];
    // The magic is tested on its own three bytes, so a short foreign file reports BadMagic rather
    // than HeadersPastEnd.
    if (size < 3) return CardfileFault::BadMagic;
    if (!source.ReadAt(0, std::span(prefix, 3))) return CardfileFault::ReadError;
    if (std::string_view(reinterpret_cast<const char*>(prefix), 3) != kCardfileMagic)
        return CardfileFault::BadMagic;
    if (size < kCardfilePrefixSize) return CardfileFault::HeadersPastEnd;
    if (!source.ReadAt(0, prefix)) return CardfileFault::ReadError;

    const std::uint16_t count = GetU16(prefix + 3);
    if (count == 0 || count > kMaxCards) return CardfileFault::BadCount;
    // Tested before the reserve and the header reads, so the count is known to fit the file.
    if (kCardfilePrefixSize + std::uint64_t{count} * kCardHeaderSize > size)
        return CardfileFault::HeadersPastEnd;

    CardfileImage read;
    read.format =
        DecodeCardLocation(std::span<const std::uint8_t, kCardLocationSize>(prefix + 5, 5));
    // Other flag bits from the file are dropped, since flags such as the scratch file's 4 have
    // meaning only in a running store.
    read.format.flags &= kFormatNone;
    if (!(read.format.flags & kFormatNone)) {
        std::uint16_t length = 0;
        if (!ReadLength(source, read.format.offset, length)) return CardfileFault::FormatOutside;
        if (length > kCardFormatMax) return CardfileFault::FormatTooLong;
        if (std::uint64_t{read.format.offset} + 2 + length > size)
            return CardfileFault::FormatOutside;
    }

    // The headers up to the first unterminated index text, which is a fault
    // unless a record of an earlier header has one of its own.
    CardfileFault fault = CardfileFault::None;
    read.headers.reserve(count);
    std::vector<std::uint8_t> chunk(kHeaderChunk * kCardHeaderSize);
    for (std::size_t first = 0; first < count && fault == CardfileFault::None;
         first += kHeaderChunk) {
        std::size_t n = std::min<std::size_t>(kHeaderChunk, count - first);
        std::span<std::uint8_t> bytes(chunk.data(), n * kCardHeaderSize);
        if (!source.ReadAt(kCardfilePrefixSize + first * kCardHeaderSize, bytes))
            return CardfileFault::ReadError;
        for (std::size_t i = 0; i < n; ++i) {
            std::span<const std::uint8_t, kCardHeaderSize> raw(bytes.data() + i * kCardHeaderSize,
                                                               kCardHeaderSize);
            // The search covers just the index field, as zeros in the offset or flags would say
            // nothing about its end.
            if (std::find(raw.begin() + 13, raw.end(), 0) == raw.end()) {
                fault = CardfileFault::IndexUnterminated;
                break;
            }
            CardHeader header = DecodeCardHeader(raw);
            header.flags &= kCardNoBody;
            read.headers.push_back(header);
        }
    }

    // The records are checked in the order they lie in the file, so that a
    // source reading large blocks reads the file once whatever the header
    // order; the fault reported is that of the first header in header order.
    std::vector<std::uint32_t> order;
    order.reserve(read.headers.size());
    // A header without a body has no record to check, so its offset is ignored.
    for (std::size_t i = 0; i < read.headers.size(); ++i)
        if (!(read.headers[i].flags & kCardNoBody)) order.push_back(static_cast<std::uint32_t>(i));
    auto byOffset = [&](std::uint32_t a, std::uint32_t b) {
        return read.headers[a].offset < read.headers[b].offset;
    };
    // The stable sort keeps headers that share an offset in header order.
    if (!std::is_sorted(order.begin(), order.end(), byOffset))
        std::stable_sort(order.begin(), order.end(), byOffset);
    std::size_t faultAt = read.headers.size();
    for (std::uint32_t i : order) {
        // Only an earlier header can still change the result. If records are visited as 3, 1, 2
        // and both 3 and 1 fail, faultAt goes to 3, then 1, and 2 is skipped. Starting at the
        // header count lets any record fault replace IndexUnterminated.
        if (i >= faultAt) continue;
        CardfileFault recordFault = CheckRecord(source, read.headers[i].offset);
        if (recordFault != CardfileFault::None) {
            fault = recordFault;
            faultAt = i;
        }
    }
    if (fault != CardfileFault::None) return fault;
    image = std::move(read);
    return CardfileFault::None;
}

} // namespace qln
