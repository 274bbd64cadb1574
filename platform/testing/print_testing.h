#pragma once
// What print tests use: the PDF printer's file made to fail after a budget of
// bytes (a full disk), an action at the n-th page step of a document (press
// the abort box's Cancel there), and the newest PDF the printer wrote.

#include "platform/print/printer.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace plat::testing {

// While it lives, the PDF printer's file takes `budget` bytes and then fails
// every write, as a full disk does (the write that crosses it writes what fits).
class FailingPrintFile {
public:
    explicit FailingPrintFile(std::size_t budget);
    ~FailingPrintFile();
    FailingPrintFile(const FailingPrintFile&) = delete;
    FailingPrintFile& operator=(const FailingPrintFile&) = delete;

private:
    PrintFileDeviceFactory previous_;
};

// Runs an action at a page step of every document while it lives, before the
// abort procedure (the user's click during that page's output).
class PageSteps {
public:
    PageSteps();
    ~PageSteps();
    PageSteps(const PageSteps&) = delete;
    PageSteps& operator=(const PageSteps&) = delete;

    void At(int page, std::function<void()> action) { actions_[page] = std::move(action); }
    // The page steps taken while it lived.
    int Count() const { return count_; }

private:
    PageStepHook previous_;
    std::map<int, std::function<void()>> actions_;
    int count_ = 0;
};

// The host path of the highest-numbered "QLNnnnnn.PDF" in a DOS folder, or nothing.
std::optional<std::filesystem::path> NewestPdf(std::string_view folder);

} // namespace plat::testing
