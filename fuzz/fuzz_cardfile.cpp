// The cardfile loader on arbitrary bytes: reading the image never reads
// outside the input, and a file it accepts opens, reads every body and saves
// to a file that it accepts again with the same cards.
#include "organizer/cardfile/card_store.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/prefix.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

char workDirectory[] = "/tmp/qlnfuzzXXXXXX";

const std::string& WorkDirectory() {
    static const std::string dir = [] {
        plat::SetMessageBoxBackend([](const plat::MessageBoxRequest&) { return plat::IdOk; });
        if (!::mkdtemp(workDirectory)) std::abort();
        // The scratch files go to the temporary directory of a prefix of our own.
        ::setenv("QUILLON_PREFIX", (std::string(workDirectory) + "/prefix").c_str(), 1);
        plat::ResetPrefixState();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(workDirectory, ignored);
        });
        return std::string(workDirectory);
    }();
    return dir;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qln::MemorySource source(std::span(data, size));
    qln::CardfileImage image;
    if (qln::ReadCardfileImage(source, image) != qln::CardfileFault::None) return 0;
    if (image.headers.empty() || image.headers.size() > qln::kMaxCards) std::abort();

    const std::string& dir = WorkDirectory();
    WriteFile(dir + "/IN.CRD", data, size);
    qln::CardIndexList index;
    std::size_t cards = image.headers.size();
    {
        qln::CardStore store;
        if (!qln::OpenCardfile(store, index, dir + "/IN.CRD")) std::abort();
        std::string text, note;
        for (const auto& header : store.headers) {
            if (!qln::ReadBody(store, header, text, note)) std::abort();
            if (text.size() > qln::kCardTextMax || note.size() > qln::kCardNoteMax) std::abort();
        }
        if (!qln::SaveCardfile(store, dir + "/OUT.CRD")) std::abort();
    }
    qln::CardStore again;
    if (!qln::OpenCardfile(again, index, dir + "/OUT.CRD")) std::abort();
    if (static_cast<std::size_t>(again.CardCount()) != cards) std::abort();
    return 0;
}
