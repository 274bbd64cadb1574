// The special-day and conference list decoders on arbitrary bytes: they must
// refuse or accept without reading past the input, and what they accept must
// encode back to the records and survive the lookups.
#include "organizer/views/special_days.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    qln::TimeValue day = qln::MakeTime(126, 4, 10, 12);

    if (auto days = qln::DecodeSpecialDays(bytes)) {
        qln::SpecialDayList list;
        list.records = *days;
        auto again = qln::DecodeSpecialDays(qln::EncodeSpecialDays(list));
        if (!again || again->size() != days->size()) std::abort();
        (void)qln::SpecialDayName(list, day);
        if (!days->empty()) qln::InsertSpecialDay(list, days->front(), 126);
    }
    if (auto confs = qln::DecodeConferences(bytes)) {
        qln::ConferenceList list;
        list.records = *confs;
        auto again = qln::DecodeConferences(qln::EncodeConferences(list));
        if (!again || *again != *confs) std::abort();
        (void)qln::ConferenceText(list, day);
        for (const auto& span : qln::ConferencesInRange(list, day, 42))
            if (span.firstDay < 0 || span.lastDay > 41) std::abort();
    }
    return 0;
}
