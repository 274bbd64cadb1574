/*
 * Keeps a list of text items in memory and rewrites its file after a successful add, change or
 * delete. Add and Change prepare the typed text through Check, build a copy of the list and take
 * it over once FitsFile accepts it, so a refused edit leaves both list and file as they were.
 */
#include "organizer/views/predefined_setup.h"

#include "organizer/schedule/predefined.h"

#include <algorithm>

namespace qln {

PredefinedSetup::PredefinedSetup(std::string path)
    : path_(std::move(path)), items_(ReadPredefinedList(path_)) {}

// Edits the caller's text in place. Cutting comes first, so the backslash count is that of the
// shortened text: one or three are refused, none or two pass.
SetupResult PredefinedSetup::Check(std::string& text) const {
    if (text.size() > kPredefinedEditMax) text.resize(kPredefinedEditMax);
    // A TAB ends an item in the file, so it and the line breaks become blanks.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    if (text.empty()) return SetupResult::Nothing;
    if (std::count(text.begin(), text.end(), '\\') % 2 != 0) return SetupResult::OddBackslashes;
    return SetupResult::Changed;
}

// The file keeps its text below 1018 bytes and would drop what passes it
// without a word: such a change is refused instead.
bool PredefinedSetup::FitsFile(const std::vector<std::string>& items) const {
    std::size_t bytes = 0;
    // The extra byte is for the TAB after the item. With the limit of 1018, sixteen items of 59
    // characters take 960 bytes and fit; seventeen take 1020 and do not.
    for (const std::string& item : items)
        bytes += item.size() + 1;
    return bytes < kPredefinedTextLimit;
}

void PredefinedSetup::Write() const {
    WritePredefinedList(path_, items_);
}

SetupResult PredefinedSetup::Add(std::string_view typed) {
    std::string text(typed);
    const SetupResult checked = Check(text);
    if (checked != SetupResult::Changed) return checked;
    std::vector<std::string> items = items_;
    items.push_back(text);
    if (!FitsFile(items)) return SetupResult::Beep;
    items_ = std::move(items);
    Write();
    return SetupResult::Changed;
}

SetupResult PredefinedSetup::Change(int index, std::string_view typed) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return SetupResult::Beep;
    std::string text(typed);
    const SetupResult checked = Check(text);
    if (checked != SetupResult::Changed) return checked;
    std::vector<std::string> items = items_;
    items[static_cast<std::size_t>(index)] = text;
    if (!FitsFile(items)) return SetupResult::Beep;
    items_ = std::move(items);
    Write();
    return SetupResult::Changed;
}

SetupResult PredefinedSetup::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return SetupResult::Beep;
    // Removing an item cannot make the text longer, so FitsFile is not asked.
    items_.erase(items_.begin() + index);
    Write();
    return SetupResult::Changed;
}

} // namespace qln
