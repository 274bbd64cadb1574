// The day-record decoders and the predefined-list reader over arbitrary bytes:
// a decoded record is always a sound entry list inside its area, and encoding
// it again gives a record that decodes without repair. The bytes also drive
// the predefined-list set-up (add, change, delete): after each step the file
// reads back as the list shown, and stays below its size limit.
#include "common/day_records.h"
#include "organizer/schedule/predefined.h"
#include "organizer/views/predefined_setup.h"
#include "platform/testing/temp_prefix.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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

// Steps separated by NUL bytes: the first byte picks add, change or delete,
// the second the item, the rest is the text typed.
void CheckSetup(const std::uint8_t* data, std::size_t size) {
    static plat::testing::TempPrefix prefix;
    const std::string path = "C:\\CALACT.QLN";
    if (!qln::WritePredefinedList(path, {})) std::abort();
    qln::PredefinedSetup setup(path);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // Each step writes the file: a bounded number keeps the runs quick.
    for (int steps = 0; steps < 24 && !rest.empty(); ++steps) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        std::string_view step = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (step.size() < 2) continue;
        const int index = static_cast<unsigned char>(step[1]) % 40;
        const std::string_view text = step.substr(2);
        switch (static_cast<unsigned char>(step[0]) % 3) {
        case 0:
            setup.Add(text);
            break;
        case 1:
            setup.Change(index, text);
            break;
        default:
            setup.Delete(index);
            break;
        }
        if (qln::ReadPredefinedList(path) != setup.Items()) std::abort();
        if (qln::BuildPredefinedList(setup.Items()).size() > 2 + qln::kPredefinedTextLimit)
            std::abort();
    }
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
    CheckSetup(data, size);
    return 0;
}
