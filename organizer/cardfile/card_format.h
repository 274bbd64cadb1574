#pragma once
// The card format: the ordered field labels of a cardfile, held as text (each
// label, ':' and CR LF), and the edits that carry a change of the format into
// every card text.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

inline constexpr std::size_t kFieldLabelTypedMax = 39; // characters typed for a label
inline constexpr std::size_t kFormatLabelMax = 80;     // characters of a label read from a format
inline constexpr std::size_t kIndexDefinitionMax = 60; // characters of an index definition
inline constexpr std::size_t kCardFormatMax = 5119;    // characters of a format text

// A typed label without blanks, ':', ',', '.', '*' and '&'.
std::string CleanFieldLabel(std::string_view typed);
// "Index" in any letter case: the card's index line, never a field.
bool IsReservedLabel(std::string_view label);

// The labels of a format text, in order (text up to each ':', CR, LF and blanks
// skipped after it; empty labels left out).
std::vector<std::string> FormatLabels(std::string_view format);
// The format text of the labels: each label, ':' and CR LF.
std::string BuildCardFormat(std::span<const std::string> labels);

struct FieldAt {
    int position = 0;
    std::string label;
};

struct FieldRename {
    int position = 0;
    std::string oldLabel;
    std::string newLabel;
};

// What the Define Cardfile dialog changed, applied to the cards after OK.
struct PendingFieldChanges {
    std::vector<FieldAt> added;       // ordered by position
    std::vector<FieldAt> deleted;     // ordered by position
    std::vector<FieldRename> changed; // ordered by position
    bool Empty() const { return added.empty() && deleted.empty() && changed.empty(); }
};

// Line edits of one card text. Each returns true when it changed the text; a
// rename or addition that would bring the card past its limit is left undone.
bool RenameFieldLine(std::string& card, std::string_view oldLabel, std::string_view newLabel);
bool DeleteFieldLine(std::string& card, std::string_view label);
bool AddFieldLine(std::string& card, std::string_view label, int position);

// The renames, then the deletions (when the user agreed to them), then the
// additions, in that order.
void ApplyFieldChanges(std::string& card, const PendingFieldChanges& changes, bool deleteFields);

// The card text rebuilt in the order of `labels`: its "Index:" line, then each
// label's line (an empty line where the card has none), then what is left.
std::string ReorderCardText(std::string_view card, std::span<const std::string> labels);

// The question asked before fields are deleted from every card (string 906
// followed by the labels).
std::string DeleteFieldsQuestion(std::string_view question, const std::vector<FieldAt>& deleted);

// When the user keeps the fields he deleted: the labels are put back into the
// format at their old positions, and additions of the same labels dropped.
std::string RestoreDeletedFields(std::string_view format, PendingFieldChanges& changes);

// The state of the Define Cardfile dialog apart from its window: the field
// list, the index definition and the pending changes. Each operation that is
// refused shows its message and returns false.
class CardFormatEditor {
public:
    CardFormatEditor(std::string_view format, std::string index);

    const std::vector<std::string>& Labels() const { return labels_; }
    const std::string& Index() const { return index_; }
    void SetIndex(std::string index) { index_ = std::move(index); }
    const PendingFieldChanges& Changes() const { return changes_; }

    // Add (110): the cleaned label is returned through `cleaned` for the edit.
    bool Add(std::string_view typed, std::optional<int> selected, std::string* cleaned = nullptr);
    // Change (120) of the selected label to the typed one.
    bool Change(std::string_view typed, std::optional<int> selected);
    // Delete (130) of the selected label.
    bool Delete(std::optional<int> selected);
    // A click on a label while the index edit was the last to have the focus.
    bool AddToIndex(std::string_view label);

    // OK (1): normalises the index (or makes one of the first three labels)
    // and checks it; the format text, or nothing after message 917.
    std::optional<std::string> Accept();

private:
    void ShiftPositions(int from, int by, bool added, bool others);

    std::vector<std::string> labels_;
    std::string index_;
    PendingFieldChanges changes_;
};

// Normalises a typed index definition: leading commas then blanks removed,
// runs of commas and of blanks collapsed, trailing commas and blanks removed.
std::string NormaliseIndexDefinition(std::string_view index);

} // namespace qln
