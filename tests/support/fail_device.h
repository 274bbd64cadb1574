#pragma once
// A write device for the card store that lets a budget of bytes reach the
// disk and then fails every write, as a full disk does: the write that
// crosses the budget writes what still fits.

#include "organizer/cardfile/card_files.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

namespace qln::testing {

class FailDevice final : public cardio::WriteDevice {
public:
    // `whenFull`, when given, runs before the first write the budget cannot
    // take whole: a test that plays a crash part way ends the process there.
    explicit FailDevice(std::size_t budget, std::function<void()> whenFull = {})
        : left_(budget), whenFull_(std::move(whenFull)) {}

    std::size_t WriteAt(plat::File& file, std::uint64_t offset, std::string_view bytes) override {
        if (bytes.size() > left_ && whenFull_) whenFull_();
        const std::size_t allowed = std::min(bytes.size(), left_);
        left_ -= allowed;
        return file.WriteAt(offset, bytes.data(), allowed);
    }

private:
    std::size_t left_;
    std::function<void()> whenFull_;
};

} // namespace qln::testing
