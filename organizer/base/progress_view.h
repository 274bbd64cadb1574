#pragma once
// The progress of a long write as the logic tells it to the window that shows it.

#include <string>
#include <string_view>

namespace qln {

// What a progress box ("Creating", template 1023) is told while a long
// write runs. The window layer provides it; with none, the work runs without one.
class CreationProgressView {
public:
    virtual ~CreationProgressView() = default;
    // Opens the dialog with the suffix appended to its caption (" Calendar", " Call").
    virtual void Open(std::string_view captionSuffix) = 0;
    // The bar's percentage and the text beside it ("NN% Completed").
    virtual void Report(int percent, std::string_view text) = 0;
    // Closes it (after its short pause) when the file is written or has failed.
    virtual void Close() = 0;
};

// "NN% Completed" for `done` records of `total`.
std::string CompletionText(int done, int total);

} // namespace qln
