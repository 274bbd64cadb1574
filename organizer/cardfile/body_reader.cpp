#include "organizer/cardfile/body_reader.h"

#include <algorithm>

namespace qln {
namespace {
// Large enough for many records and always for the largest one that two
// 16-bit lengths can describe, so that one record lies within one window.
constexpr std::size_t kWindowSize = 1 << 20;
static_assert(kWindowSize >= 4 + 2 * std::size_t{0xFFFF});
} // namespace

CardBodyReader::CardBodyReader(const CardStore& store) {
    cardfile_.record = &store.cardfileRecord;
    scratch_.record = &store.scratchRecord;
}

CardBodyReader::CardBodyReader(plat::File& cardfile, plat::File& scratch) {
    cardfile_.file = &cardfile;
    scratch_.file = &scratch;
}

const std::uint8_t* CardBodyReader::Source::Bytes(std::uint64_t offset, std::size_t length) {
    if (!file) {
        if (!record->path.empty()) owned = plat::File::Reopen(*record, plat::OpenMode::Read);
        file = &owned;
    }
    if (!file->IsOpen()) return nullptr;
    if (offset < windowStart || offset + length > windowStart + windowLength) {
        if (!window) window = std::make_unique_for_overwrite<std::uint8_t[]>(kWindowSize);
        windowStart = offset;
        windowLength = file->ReadAt(offset, window.get(), kWindowSize);
        if (length > windowLength) return nullptr;
    }
    return window.get() + (offset - windowStart);
}

// Only the parts of a record within the limits need be there, as for ReadBody.
bool CardBodyReader::View(const CardHeader& header, std::string_view* text,
                          std::string_view* note) {
    if (text) *text = {};
    if (note) *note = {};
    if (header.flags & kCardNoBody) return true;
    Source& source = (header.flags & kCardInScratch) ? scratch_ : cardfile_;
    const std::uint64_t at = header.offset;

    // Every range starts at the record, so the last pointer serves for all.
    const std::uint8_t* p = source.Bytes(at, 2);
    if (!p) return false;
    const std::uint16_t textLength = GetU16(p);
    const std::size_t textKept = std::min<std::size_t>(textLength, kCardTextMax);
    std::size_t noteKept = 0;
    if (!note) {
        if (!(p = source.Bytes(at, 2 + textKept))) return false;
    } else {
        if (!(p = source.Bytes(at, 4u + textLength))) return false;
        noteKept = std::min<std::size_t>(GetU16(p + 2 + textLength), kCardNoteMax);
        if (!(p = source.Bytes(at, 4u + textLength + noteKept))) return false;
    }
    auto chars = reinterpret_cast<const char*>(p);
    if (text) *text = std::string_view(chars + 2, textKept);
    if (note) *note = std::string_view(chars + 4 + textLength, noteKept);
    return true;
}

bool CardBodyReader::Read(const CardHeader& header, std::string* text, std::string* note) {
    std::string_view t, n;
    bool ok = View(header, text ? &t : nullptr, note ? &n : nullptr);
    if (text) text->assign(ok ? t : std::string_view{});
    if (note) note->assign(ok ? n : std::string_view{});
    return ok;
}

} // namespace qln
