// "crdindex.qln" on arbitrary bytes: the list it gives is written and read
// back unchanged.
#include "organizer/cardfile/card_index.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto entries = qln::ParseCardIndexFile(std::span(data, size));
    if (entries.size() > qln::kMaxCardIndexEntries) std::abort();
    std::string file = qln::EncodeCardIndexFile(entries);
    auto back = qln::ParseCardIndexFile(
        std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    if (back != entries) std::abort();
    return 0;
}
