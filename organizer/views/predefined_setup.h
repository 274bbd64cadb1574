#pragma once
// The predefined-text set-up list (events: CALACT.QLN, tasks: TASKACT.QLN):
// adding, changing and deleting items, the file written after each change.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kPredefinedEditMax = 59;

enum class SetupResult {
    Changed,        // the list changed and was written (or the write reported why not)
    Nothing,        // an empty text: nothing happens
    Beep,           // no selection, or the list would grow too long
    OddBackslashes, // message 656
};

class PredefinedSetup {
public:
    explicit PredefinedSetup(std::string path);
    const std::vector<std::string>& Items() const { return items_; }
    const std::string& Path() const { return path_; }

    SetupResult Add(std::string_view text);
    SetupResult Change(int index, std::string_view text);
    SetupResult Delete(int index);

private:
    // The text cut to 59 characters and tested; Changed when it can be used.
    SetupResult Check(std::string& text) const;
    bool FitsFile(const std::vector<std::string>& items) const;
    void Write() const;

    std::string path_;
    std::vector<std::string> items_;
};

} // namespace qln
