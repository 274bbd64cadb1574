#pragma once
// What the cardfile tests share: whole-file reads and writes as strings, DOS
// names and host paths of test files, a little-endian byte builder for
// hand-made files, and cards added to a store as the entry form adds them.

#include "organizer/cardfile/card_store.h"
#include "platform/kernel/dos_path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace cardtest {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The DOS name of a host path or a typed name, as the store holds names.
inline std::string Dos(const std::string& name) {
    return plat::QualifyDosName(name).value_or("");
}
// The host file a DOS name stands for.
inline std::string Host(const std::string& dosName) {
    return plat::ResolveDosName(dosName).host.string();
}
// The bytes of a file by DOS name or host path, whatever case the disk gave it.
inline std::string ReadNamed(const std::string& name) {
    return ReadAll(Host(Dos(name)));
}

// Appends little-endian fields and raw text.
struct Bytes {
    std::string s;
    Bytes& u8(unsigned v) {
        s += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& text(std::string_view t) {
        s += t;
        return *this;
    }
    Bytes& zeros(std::size_t n) {
        s.append(n, '\0');
        return *this;
    }
    // A 64-byte card header: 8 reserved zero bytes, offset, flags, index text.
    Bytes& header(std::uint32_t offset, std::string_view index, unsigned flags = 0) {
        zeros(8).u32(offset).u8(flags).text(index);
        return zeros(51 - index.size());
    }
    // A card record: two lengths and their texts.
    Bytes& record(std::string_view text, std::string_view note) {
        return u16(static_cast<unsigned>(text.size()))
            .text(text)
            .u16(static_cast<unsigned>(note.size()))
            .text(note);
    }
};

// Adds a card as the entry form does: a new slot at its sorted place, its body
// appended to the scratch file. The slot, or -1 after a test failure.
inline int AddCard(qln::CardStore& store, std::string_view index, std::string_view text,
                   std::string_view note) {
    store.current = qln::CardHeader{};
    store.current.SetIndexText(index);
    const int slot = qln::AddCardSlot(store);
    if (slot < 0) {
        ADD_FAILURE() << "no slot for card " << index;
        return -1;
    }
    if (!qln::AppendBody(store, store.current, text, note)) {
        ADD_FAILURE() << "the body of card " << index << " was not appended";
        return -1;
    }
    store.headers[static_cast<std::size_t>(slot)] = store.current;
    return slot;
}

// The index texts of the store's cards, in the store's order.
inline std::vector<std::string> IndexTexts(const qln::CardStore& store) {
    std::vector<std::string> out;
    for (const auto& h : store.headers)
        out.emplace_back(h.IndexText());
    return out;
}

} // namespace cardtest
