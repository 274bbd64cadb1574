// The settings-file reader over any bytes: it must not crash, its text must
// read back as it writes, and a key it sets must be found where it was set.
#include "platform/kernel/profile_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    plat::ProfileText text(bytes);

    std::string out = text.Bytes();
    Check(plat::ProfileText(out).Bytes() == out);

    for (const auto& section : text.Sections()) {
        for (const auto& key : text.Keys(section))
            Check(text.Find(section, key).has_value());
    }
    std::string section = text.Sections().empty() ? "Quillon" : text.Sections().front();
    if (text.Set(section, "DATA", "C:\\QUILLON\\DATA\\")) {
        Check(text.Find(section, "data") == "C:\\QUILLON\\DATA\\");
        Check(plat::ProfileText(text.Bytes()).Find(section, "Data") == "C:\\QUILLON\\DATA\\");
    }
    Check(text.Set("Quillon", "Music", "1"));
    Check(plat::ProfileText(text.Bytes()).Find("QUILLON", "MUSIC") == "1");
    text.RemoveKey("Quillon", "Music");
    Check(!plat::ProfileText(text.Bytes()).Find("Quillon", "Music").has_value());
    text.RemoveSection(section);
    (void)text.Bytes();
    return 0;
}
