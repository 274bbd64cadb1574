/*
 * Swaps hooks of the print layer for a test's lifetime and finds the file a print left behind.
 * Each guard keeps the hook it displaced and puts it back on destruction, so guards of one kind
 * must end in reverse order. The byte budget belongs to a device, so every file opened through the
 * factory starts with the full amount.
 */
#include "platform/testing/print_testing.h"

#include "platform/kernel/char_case.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace plat::testing {
namespace {

class BudgetDevice final : public PrintFileDevice {
public:
    BudgetDevice(File file, std::size_t budget) : PrintFileDevice(std::move(file)), left_(budget) {}

protected:
    std::size_t WriteToFile(const char* data, std::size_t size) override {
        // With 10 bytes left, a write of 16 passes on 10 and returns at most 10; the next one
        // returns 0 without reaching the base class.
        const std::size_t allowed = std::min(size, left_);
        left_ -= allowed;
        return allowed ? PrintFileDevice::WriteToFile(data, allowed) : 0;
    }

private:
    std::size_t left_;
};

} // namespace

FailingPrintFile::FailingPrintFile(std::size_t budget) {
    previous_ = SetPrintFileDeviceFactory([budget](File file) -> std::unique_ptr<PrintFileDevice> {
        return std::make_unique<BudgetDevice>(std::move(file), budget);
    });
}

FailingPrintFile::~FailingPrintFile() {
    SetPrintFileDeviceFactory(std::move(previous_));
}

PageSteps::PageSteps() {
    previous_ = SetPageStepHook([this](int page) {
        ++count_;
        auto it = actions_.find(page);
        if (it != actions_.end()) it->second();
    });
}

PageSteps::~PageSteps() {
    SetPageStepHook(std::move(previous_));
}

std::optional<std::filesystem::path> NewestPdf(std::string_view folder) {
    std::string pattern(folder);
    if (!pattern.empty() && pattern.back() != '\\') pattern += '\\';
    const std::string dir = pattern;
    pattern += "QLN?????.PDF";
    auto list = ListDirectory(pattern);
    if (!list) return std::nullopt;
    int best = 0;
    std::string bestName;
    for (const DirEntry& e : *list) {
        int n = 0;
        // Upper-casing lets a lower-case file name match the literal. best starts at 0, so a file
        // numbered 0 is not chosen.
        if (std::sscanf(AnsiUpper(e.name).c_str(), "QLN%5d.PDF", &n) == 1 && n > best) {
            best = n;
            bestName = e.name;
        }
    }
    if (bestName.empty()) return std::nullopt;
    ResolvedPath r = ResolveDosName(dir + bestName);
    if (r.error != FileError::None) return std::nullopt;
    return r.host;
}

} // namespace plat::testing
