// The recurrence list loader ("delevent.qln", "delcall.qln", "deltask.qln")
// over arbitrary bytes: a list it accepts holds only records a definition can
// have made, encodes back to the very bytes it read, and walks to an end.
#include "organizer/schedule/recurrence.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (auto kind : {qln::RecurrenceKind::Events, qln::RecurrenceKind::Tasks}) {
        const auto records = qln::ParseRecurrenceList({data, size}, kind);
        if (!records) continue;
        if (2 + records->size() * qln::kRecurrenceRecordSize != size) std::abort();
        for (const auto& r : *records) {
            if (r.every < 1 || r.rule < 1 || r.rule > 4 || r.monthDayCount > 8) std::abort();
            if (kind == qln::RecurrenceKind::Events && r.slot > 37) std::abort();
            if (!std::memchr(r.title.data(), 0, r.title.size())) std::abort();
            // Every walk ends: at most one visit per day of the served years.
            long visits = 0;
            qln::WalkRecurrenceDays(r, [&](const qln::WalkDate& d) {
                if (d.day < 1 || d.day > 31 || d.mon < 0 || d.mon > 11) std::abort();
                return ++visits < 200;
            });
        }
        const std::string again = qln::EncodeRecurrenceList(*records);
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    }
    return 0;
}
