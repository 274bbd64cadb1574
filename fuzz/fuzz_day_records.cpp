// The day-record decoders and the predefined-list reader over arbitrary bytes:
// a decoded record is always a sound entry list inside its area, and encoding
// it again gives a record that decodes without repair.
#include "common/day_records.h"
#include "organizer/schedule/predefined.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

template <std::size_t N> void CheckArea(const std::array<char, N>& text, int rows) {
    const char* nul = static_cast<const char*>(std::memchr(text.data(), 0, N));
    if (!nul) std::abort();
    if (std::count(text.data(), nul, qln::kEntryEnd) < rows) std::abort();
}

template <std::size_t Size, class Day, class Decode, class Encode>
void Check(const std::uint8_t* data, std::size_t size, int rows, Decode decode, Encode encode) {
    std::array<std::uint8_t, Size> record{};
    std::memcpy(record.data(), data, std::min(size, Size));
    Day day;
    decode(record, day);
    CheckArea(day.text, rows);
    std::array<std::uint8_t, Size> again{};
    encode(day, again);
    Day back;
    if (decode(again, back) != 0) std::abort();
    if (std::memcmp(back.text.data(), day.text.data(), day.text.size()) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check<qln::kCalendarDaySize, qln::CalendarDay>(
        data, size, qln::kSlotCount, [](auto& r, auto& d) { return qln::DecodeCalendarDay(r, d); },
        [](const auto& d, auto& r) { qln::EncodeCalendarDay(d, r); });
    Check<qln::kCallDaySize, qln::CallDay>(
        data, size, qln::kCallRows, [](auto& r, auto& d) { return qln::DecodeCallDay(r, d); },
        [](const auto& d, auto& r) { qln::EncodeCallDay(d, r); });

    auto list = qln::ParsePredefinedList(std::span<const std::uint8_t>(data, size));
    for (const auto& item : list.items)
        if (item.empty() || item.size() > qln::kPredefinedItemMax) std::abort();
    return 0;
}
