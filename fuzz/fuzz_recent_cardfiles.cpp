// "RCTCARD.QLN" on arbitrary bytes: at most four entries, each a path that
// fits its record; the list written and read back is the same. The command
// line on the same bytes: the name and the start text keep their limits.
#include "organizer/cardfile/recent_cardfiles.h"
#include "organizer/shell/command_line.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto all = [](const std::string&) { return true; };
    qln::RecentCardfiles list = qln::DecodeRecentCardfiles(std::span(data, size), all);
    if (list.entries.size() > qln::kRecentMax) std::abort();
    for (const auto& e : list.entries)
        if (e.empty() || e.size() >= qln::kRecentEntrySize) std::abort();
    auto bytes = qln::EncodeRecentCardfiles(list);
    if (qln::DecodeRecentCardfiles(bytes, all).entries != list.entries) std::abort();

    auto request =
        qln::ParseCommandLine(std::string_view(reinterpret_cast<const char*>(data), size));
    if (request.cardfilePath.size() > 127 || request.startText.size() > 15) std::abort();
    std::size_t front = qln::StartCard(request, 0, 3, [](std::size_t) { return std::string("A"); });
    if (front >= 3) std::abort();
    return 0;
}
