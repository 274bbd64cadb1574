// The task-day record and the MASTERTK.QLN and CATEASSI.QLN decoders over
// arbitrary bytes: every task comes out in range, every text area is a sound
// entry list inside its area, and encoding again gives bytes that decode
// without repair.
#include "common/day_records.h"
#include "organizer/schedule/task_lists.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The search for the terminator is bounded by N, so an unterminated area aborts before the count
// could run past it. Only entry ends before the first NUL count: with `rows` 3, two ends before it
// and one after abort. More than `rows` is accepted.
template <std::size_t N> void CheckArea(const std::array<char, N>& text, int rows) {
    const char* nul = static_cast<const char*>(std::memchr(text.data(), 0, N));
    if (!nul) std::abort();
    if (std::count(text.data(), nul, qln::kEntryEnd) < rows) std::abort();
}

// Month 255 is accepted beside 0 to 11, so 12 aborts and 255 passes; day 0 passes too.
void CheckTask(const qln::TodoStruct& task) {
    if (!std::memchr(task.assign.data(), 0, task.assign.size())) std::abort();
    if (task.priority > 3) std::abort();
    for (qln::DateYMD d : {task.due, task.enter})
        if ((d.mon > 11 && d.mon != 255) || d.day > 31) std::abort();
}

// Gives a decoder its fixed size from any input: a shorter one is padded with zeros, a longer one
// is cut at Size.
template <std::size_t Size>
std::array<std::uint8_t, Size> Take(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, Size> bytes{};
    std::memcpy(bytes.data(), data, std::min(size, Size));
    return bytes;
}

} // namespace

// Each block starts again at byte 0 of the same input, so the three decoders are tested
// independently.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        auto record = Take<qln::kTaskDaySize>(data, size);
        qln::TaskDay day;
        // The result is ignored here because arbitrary bytes may need repair; only the second
        // decode, of bytes the encoder made, must return 0.
        qln::DecodeTaskDay(record, day);
        CheckArea(day.text, qln::kTaskRows);
        for (const auto& task : day.tasks)
            CheckTask(task);
        std::array<std::uint8_t, qln::kTaskDaySize> again{};
        qln::EncodeTaskDay(day, again);
        qln::TaskDay back;
        if (qln::DecodeTaskDay(again, back) != 0) std::abort();
    }
    {
        auto file = Take<qln::kMasterFileSize>(data, size);
        qln::MasterTasks master;
        qln::DecodeMasterTasks(file, master);
        CheckArea(master.text, qln::kMasterRows);
        for (const auto& task : master.tasks)
            CheckTask(task);
        std::array<std::uint8_t, qln::kMasterFileSize> again{};
        qln::EncodeMasterTasks(master, again);
        qln::MasterTasks back;
        if (qln::DecodeMasterTasks(again, back) != 0) std::abort();
    }
    {
        auto file = Take<qln::kCategoryFileSize>(data, size);
        qln::TaskNames names;
        qln::DecodeTaskNames(file, names);
        for (const auto* list : {&names.categories, &names.assignees})
            if (!std::memchr(list->data(), 0, list->size())) std::abort();
        std::array<std::uint8_t, qln::kCategoryFileSize> again{};
        qln::EncodeTaskNames(names, again);
        qln::TaskNames back;
        // A true result means the encoder's own output did not decode cleanly. The names
        // themselves are not compared.
        if (qln::DecodeTaskNames(again, back)) std::abort();
    }
    return 0;
}
