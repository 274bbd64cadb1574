#pragma once
// Reads card bodies for a walk over many cards: the cardfile and the scratch
// file stay open and are read in large blocks, so that a walk in header order
// over a saved cardfile reads each file sequentially.

#include "organizer/cardfile/card_store.h"
#include "platform/kernel/file.h"

#include <memory>
#include <string>
#include <string_view>

namespace qln {

class CardBodyReader {
public:
    // Opens the store's files on first use.
    explicit CardBodyReader(const CardStore& store);
    // Reads files the caller holds open (either may be closed: its bodies
    // then cannot be read); they must outlive the reader.
    CardBodyReader(plat::File& cardfile, plat::File& scratch);

    // As ReadBody: both texts cut to their limits, a header without a body
    // reads two empty texts; false when the source cannot be read. Either
    // output may be null when the caller does not need it.
    bool Read(const CardHeader& header, std::string* text, std::string* note);
    // The same as views into the reader's buffer, valid until the next read.
    bool View(const CardHeader& header, std::string_view* text, std::string_view* note);

private:
    struct Source {
        const plat::OpenFileRecord* record = nullptr; // opened on first use
        plat::File owned;
        plat::File* file = nullptr;
        std::unique_ptr<std::uint8_t[]> window;
        std::uint64_t windowStart = 0;
        std::size_t windowLength = 0;

        // The bytes at [offset, offset + length), from the window or a new read.
        const std::uint8_t* Bytes(std::uint64_t offset, std::size_t length);
    };

    Source cardfile_;
    Source scratch_;
};

} // namespace qln
