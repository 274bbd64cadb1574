#include "organizer/cardfile/body_reader.h"

#include <algorithm>

namespace qln {
namespace {
// Large enough for many records and always for the largest one.
constexpr std::size_t kWindowSize = 1 << 20;
}  // namespace

CardBodyReader::CardBodyReader(const CardStore& store) {
    cardfile_.record = &store.cardfileRecord;
    scratch_.record = &store.scratchRecord;
}

const std::uint8_t* CardBodyReader::Source::Bytes(std::uint64_t offset, std::size_t length) {
    if (!tried) {
        tried = true;
        if (!record->path.empty()) file = plat::File::Reopen(*record, plat::OpenMode::Read);
        window.resize(std::max(kWindowSize, kMaxCardRecord));
    }
    if (!file.IsOpen() || length > window.size()) return nullptr;
    if (offset < windowStart || offset + length > windowStart + windowLength) {
        windowStart = offset;
        windowLength = file.Seek(static_cast<std::int64_t>(offset)) < 0 ? 0 : file.Read(window.data(), window.size());
        if (length > windowLength) return nullptr;
    }
    return window.data() + (offset - windowStart);
}

bool CardBodyReader::View(const CardHeader& header, std::string_view* text, std::string_view* note) {
    if (text) *text = {};
    if (note) *note = {};
    if (header.flags & kCardNoBody) return true;
    Source& source = (header.flags & kCardInScratch) ? scratch_ : cardfile_;
    const std::uint64_t at = header.offset;

    // One record lies within one window, so both views stay valid together.
    const std::uint8_t* p = source.Bytes(at, 4);
    if (!p) return false;
    const std::uint16_t textLength = GetU16(p);
    if (!(p = source.Bytes(at, 4u + textLength))) return false;
    const std::uint16_t noteLength = GetU16(p + 2 + textLength);
    if (!(p = source.Bytes(at, 4u + textLength + noteLength))) return false;
    auto chars = reinterpret_cast<const char*>(p);
    if (text) *text = std::string_view(chars + 2, std::min<std::size_t>(textLength, kCardTextMax));
    if (note) *note = std::string_view(chars + 4 + textLength, std::min<std::size_t>(noteLength, kCardNoteMax));
    return true;
}

bool CardBodyReader::Read(const CardHeader& header, std::string* text, std::string* note) {
    std::string_view t, n;
    bool ok = View(header, text ? &t : nullptr, note ? &n : nullptr);
    if (text) text->assign(ok ? t : std::string_view{});
    if (note) note->assign(ok ? n : std::string_view{});
    return ok;
}

}  // namespace qln
