/*
 * Keeps the field labels of a cardfile and carries changes to them into the card texts.
 * CardFormatEditor works on a label list and index definition parsed from the format, and logs
 * each edit as a pending addition, deletion or rename whose labels are matched without regard to
 * case. Accept checks the index and returns the new format text. The pending changes are then
 * meant for ApplyFieldChanges, run on one card text at a time; if the user keeps the deleted
 * fields, RestoreDeletedFields first puts their labels back. Nothing here touches the store
 * itself.
 */
#include "organizer/cardfile/card_format.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/card_text.h"
#include "platform/kernel/char_case.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <algorithm>

namespace qln {
namespace {

constexpr unsigned kErrorStyle = plat::MbOk | plat::MbIconStop | plat::MbSystemModal;

using plat::EqualNoCase;

// An empty index yields one empty item, not none, and "A,,B" yields three. The items are views
// into the index, so they die when that string changes.
std::vector<std::string_view> SplitIndex(std::string_view index) {
    std::vector<std::string_view> items;
    while (true) {
        auto comma = index.find(',');
        items.push_back(index.substr(0, comma));
        if (comma == std::string_view::npos) break;
        index.remove_prefix(comma + 1);
    }
    return items;
}

std::string JoinIndex(const std::vector<std::string_view>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    return out;
}

bool IndexHasItem(std::string_view index, std::string_view label) {
    // Without this test an empty label would match the single empty item of an empty index.
    if (index.empty()) return false;
    for (auto item : SplitIndex(index))
        if (EqualNoCase(item, label)) return true;
    return false;
}

// Cuts a definition longer than its limit at its last comma.
bool CutIndexToLimit(std::string& index) {
    if (index.size() <= kIndexDefinitionMax) return false;
    auto comma = index.rfind(',');
    // Three labels of 25 characters make 77 with their commas; the cut at the last comma leaves
    // 51. A single label too long has no comma and is cut at 60.
    index.resize(comma == std::string::npos ? kIndexDefinitionMax : comma);
    return true;
}

// The text of a message with its "%%" markers replaced left to right.
int ShowWithLabels(int id, std::initializer_list<std::string_view> labels, unsigned style) {
    std::string text = plat::LoadString(id);
    for (auto label : labels)
        text = SubstituteFirst(text, label);
    return plat::MessageBox({nullptr, text, plat::LoadString(kIdsProductCaption), style, id});
}

template <typename Records>
void InsertByPosition(Records& records, typename Records::value_type record) {
    // upper_bound places a record after those of equal position, so ties stay in order of entry.
    // The insertion invalidates iterators into the list.
    auto at = std::upper_bound(records.begin(), records.end(), record.position,
                               [](int p, const auto& r) { return p < r.position; });
    records.insert(at, std::move(record));
}

template <typename Records, typename Match> auto FindRecord(Records& records, Match match) {
    return std::find_if(records.begin(), records.end(), match);
}

// A cleaned label that may join the labels: not empty, not reserved, not
// already there. Tells the user why not.
bool AcceptNewLabel(const std::vector<std::string>& labels, const std::string& label) {
    if (label.empty() || IsReservedLabel(label)) {
        plat::Beep();
        ShowMessage(label.empty() ? kIdsInvalidFieldName : kIdsIndexReserved, {}, kErrorStyle);
        return false;
    }
    for (const auto& l : labels)
        if (EqualNoCase(l, label)) {
            ShowMessage(kIdsFieldExists, {}, kErrorStyle);
            return false;
        }
    return true;
}

// Length of the line break at `at` (CR LF, a lone CR or LF), 0 when none.
std::size_t LineBreakAt(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    if (at < text.size() && text[at] == '\n') return 1;
    return 0;
}

// Removes the line at `start` and its line break; returns the line's text.
std::string TakeLine(std::string& text, std::size_t start) {
    // The line is copied out before the erase, and at the end of the text, where no break follows,
    // just the line goes.
    std::size_t end = LineEnd(text, start);
    std::string line = text.substr(start, end - start);
    text.erase(start, end - start + LineBreakAt(text, end));
    return line;
}

} // namespace

std::string CleanFieldLabel(std::string_view typed) {
    // The limit applies to what was typed, before blanks and marks are dropped. "Home Phone:"
    // becomes "HomePhone". A ':' left in would end the label early in the format text, and a ','
    // would split it in the index.
    typed = typed.substr(0, kFieldLabelTypedMax);
    std::string out;
    for (char c : typed)
        if (std::string_view(" :,.*&").find(c) == std::string_view::npos) out += c;
    return out;
}

bool IsReservedLabel(std::string_view label) {
    return EqualNoCase(label, "Index");
}

std::vector<std::string> FormatLabels(std::string_view format) {
    std::vector<std::string> labels;
    std::size_t at = 0;
    while (at < format.size()) {
        auto colon = format.find(':', at);
        std::string_view label =
            format.substr(at, colon == std::string_view::npos ? format.size() - at : colon - at);
        // Text after the last colon still counts as a label, so "Name:" CR LF "City" gives Name
        // and City.
        if (!label.empty()) labels.emplace_back(label.substr(0, kFormatLabelMax));
        if (colon == std::string_view::npos) break;
        at = colon + 1;
        while (at < format.size() &&
               (format[at] == '\r' || format[at] == '\n' || format[at] == ' '))
            ++at;
    }
    return labels;
}

std::string BuildCardFormat(std::span<const std::string> labels) {
    std::string format;
    for (const auto& label : labels) {
        // An empty label would leave a bare colon, which FormatLabels drops again on reading.
        if (label.empty()) continue;
        format += label;
        format += ":\r\n";
    }
    return format;
}

bool RenameFieldLine(std::string& card, std::string_view oldLabel, std::string_view newLabel) {
    auto line = FindFieldLine(card, oldLabel);
    if (!line) return false;
    // The extra 1 is the blank put after the new colon. The found line holds at least the old
    // label, so the unsigned subtraction cannot wrap.
    if (card.size() - oldLabel.size() + newLabel.size() + 1 > kCardTextMax) return false;
    card.replace(*line, oldLabel.size() + 1, std::string(newLabel) + ": ");
    return true;
}

bool DeleteFieldLine(std::string& card, std::string_view label) {
    auto line = FindFieldLine(card, label);
    if (!line) return false;
    std::size_t end = LineEnd(card, *line);
    end += LineBreakAt(card, end);
    // Blanks before the next line go too, so that its label moves up to the start of a line.
    while (end < card.size() && card[end] == ' ')
        ++end;
    card.erase(*line, end - *line);
    return true;
}

bool AddFieldLine(std::string& card, std::string_view label, int position) {
    if (FindFieldLine(card, label)) return false;
    std::string lineText = std::string(label) + ":\r\n";
    // A card whose last line has no line break gets one, so that the new line
    // never runs into the last value.
    bool needsBreak = !card.empty() && card.back() != '\n' && card.back() != '\r';
    // The limit is checked before the first change, so a refused addition leaves the card as it
    // was.
    if (card.size() + lineText.size() + (needsBreak ? 2 : 0) > kCardTextMax) return false;

    // Positions count fields alone, so an index line on the card means one more line to step over.
    int line = position + (FindFieldLine(card, "Index") ? 1 : 0);
    std::size_t at = 0;
    while (at < card.size() && (card[at] == '\r' || card[at] == '\n' || card[at] == ' '))
        ++at;
    // Each step ends just past a CR, and the loop below skips the LF and any empty lines. With an
    // index line, Name and City on the card, position 1 steps over two lines and the new label
    // lands before City.
    for (; line > 0 && at < card.size(); --line) {
        auto cr = card.find('\r', at);
        at = cr == std::string::npos ? card.size() : cr + 1;
    }
    while (at < card.size() && (card[at] == ' ' || card[at] == '\r' || card[at] == '\n'))
        ++at;
    if (at == card.size() && needsBreak) {
        card += "\r\n";
        at = card.size();
    }
    card.insert(at, lineText);
    return true;
}

void ApplyFieldChanges(std::string& card, const PendingFieldChanges& changes, bool deleteFields) {
    // The order matters. If Name became Title and a new Name was added, the rename must free the
    // old label first, or AddFieldLine would find it and do nothing. In the same way a field
    // deleted and added again loses its old line before it gets an empty one. Refused edits are
    // passed over and the rest still run.
    for (const auto& r : changes.changed)
        RenameFieldLine(card, r.oldLabel, r.newLabel);
    if (deleteFields)
        for (const auto& d : changes.deleted)
            DeleteFieldLine(card, d.label);
    for (const auto& a : changes.added)
        AddFieldLine(card, a.label, a.position);
}

std::string ReorderCardText(std::string_view card, std::span<const std::string> labels) {
    std::string rest(card);
    std::string out;
    if (auto index = FindFieldLine(rest, "Index")) {
        out += TakeLine(rest, *index);
        out += "\r\n";
    }
    // Lines are taken out of the remainder, so none is written twice. City, Name and a loose note,
    // reordered by Name, Phone, City, become the Name line, an empty line, the City line and the
    // note.
    for (const auto& label : labels) {
        if (label.empty()) continue;
        if (auto line = FindFieldLine(rest, label)) out += TakeLine(rest, *line);
        out += "\r\n";
    }
    std::size_t lead = 0;
    // Line breaks left at the front of the remainder would otherwise add empty lines after the
    // last label.
    while (lead < rest.size() && (rest[lead] == '\r' || rest[lead] == '\n'))
        ++lead;
    out += rest.substr(lead);
    return out.substr(0, kCardTextMax);
}

std::string DeleteFieldsQuestion(std::string_view question, const std::vector<FieldAt>& deleted) {
    std::string text(question);
    text += "\n\r";
    for (const auto& d : deleted) {
        text += "   ";
        text += d.label;
        text += "\n\r";
    }
    return text;
}

std::string RestoreDeletedFields(std::string_view format, PendingFieldChanges& changes) {
    // The deleted list is left as it is, so ApplyFieldChanges must then run with deleteFields
    // false, or the restored fields would still lose their card lines.
    std::vector<std::string> labels = FormatLabels(format);
    for (const auto& d : changes.deleted) {
        // A deleted field that was added again stands once, at its old place.
        auto readded = [&](const FieldAt& a) { return EqualNoCase(a.label, d.label); };
        if (std::any_of(changes.added.begin(), changes.added.end(), readded))
            std::erase_if(labels, [&](const std::string& l) { return EqualNoCase(l, d.label); });
        // A negative position counts as 0 and one past the end as the end. With C left and A at 0
        // and B at 1 deleted, the list grows to A, C and then A, B, C.
        auto at =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(d.position, 0)), labels.size());
        labels.insert(labels.begin() + static_cast<std::ptrdiff_t>(at), d.label);
        std::erase_if(changes.added, readded);
    }
    return BuildCardFormat(labels);
}

std::string NormaliseIndexDefinition(std::string_view index) {
    std::size_t from = 0;
    while (from < index.size() && index[from] == ',')
        ++from;
    while (from < index.size() && index[from] == ' ')
        ++from;
    std::string out;
    for (char c : index.substr(from)) {
        // Just a repeat of the same character is dropped, so a comma followed by a blank stays.
        // ",, Name,,City," becomes "Name,City".
        if ((c == ',' || c == ' ') && !out.empty() && out.back() == c) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ',')
        out.pop_back();
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

CardFormatEditor::CardFormatEditor(std::string_view format, std::string index)
    : labels_(FormatLabels(format)), index_(std::move(index)) {
    // The index line is no field; with it gone, list positions count fields alone, as AddFieldLine
    // expects.
    std::erase_if(labels_, [](const std::string& l) { return l == "Index"; });
}

void CardFormatEditor::ShiftPositions(int from, int by, bool added, bool others) {
    auto shift = [&](auto& records) {
        // Records at or behind the given position all move by the same amount, so each list stays
        // sorted.
        for (auto& r : records)
            if (r.position >= from) r.position += by;
    };
    if (added) shift(changes_.added);
    if (others) {
        shift(changes_.changed);
        shift(changes_.deleted);
    }
}

bool CardFormatEditor::Add(std::string_view typed, std::optional<int> selected,
                           std::string* cleaned) {
    if (typed.empty()) {
        ShowMessage(kIdsTextBoxEmpty, {}, kErrorStyle);
        return false;
    }
    std::string label = CleanFieldLabel(typed);
    // The caller gets the cleaned label even when it is refused below.
    if (cleaned) *cleaned = label;
    if (!AcceptNewLabel(labels_, label)) return false;
    // The cards still carry the old label of a renamed field until the changes are applied, so
    // reusing it needs the user's consent. Both questions come before any change, and a refusal
    // leaves the editor as it was.
    auto renamed = FindRecord(changes_.changed,
                              [&](const FieldRename& r) { return EqualNoCase(r.oldLabel, label); });
    if (renamed != changes_.changed.end() &&
        ShowWithLabels(kIdsAddChangedField, {label, renamed->newLabel},
                       plat::MbYesNo | plat::MbIconQuestion) != plat::IdYes)
        return false;
    auto deleted =
        FindRecord(changes_.deleted, [&](const FieldAt& d) { return EqualNoCase(d.label, label); });
    if (deleted != changes_.deleted.end() &&
        ShowWithLabels(kIdsAddDeletedField, {label}, plat::MbYesNo | plat::MbIconQuestion) !=
            plat::IdYes)
        return false;

    // Without a valid selection the label goes to the end of the list.
    int at = selected && *selected >= 0 && *selected < static_cast<int>(labels_.size())
                 ? *selected
                 : static_cast<int>(labels_.size());
    labels_.insert(labels_.begin() + at, label);
    // The shift must come before the new record is entered, or that record would move too. Adding
    // X at 1 to A, B moves pending records of B from 1 to 2 and enters X at 1.
    ShiftPositions(at, +1, true, true);
    InsertByPosition(changes_.added, FieldAt{at, label});
    return true;
}

bool CardFormatEditor::Change(std::string_view typed, std::optional<int> selected) {
    if (!selected || *selected < 0 || *selected >= static_cast<int>(labels_.size())) {
        ShowMessage(kIdsSelectFromList, {}, kErrorStyle);
        return false;
    }
    if (typed.empty()) {
        ShowMessage(kIdsTextBoxEmpty, {}, kErrorStyle);
        return false;
    }
    std::string label = CleanFieldLabel(typed);
    if (!AcceptNewLabel(labels_, label)) return false;

    const int position = *selected;
    // A copy is needed, because the list entry is overwritten below while the index and the rename
    // records are still searched for the old label.
    const std::string oldLabel = labels_[position];
    auto added = FindRecord(changes_.added,
                            [&](const FieldAt& a) { return EqualNoCase(a.label, oldLabel); });
    const bool wasAdded = added != changes_.added.end();
    if (wasAdded) {
        // A field added in this session is not on the cards yet, so its pending addition takes the
        // new label and no rename is recorded.
        added->label = label;
    } else if (FindRecord(changes_.added, [&](const FieldAt& a) {
                   return EqualNoCase(a.label, label);
               }) != changes_.added.end()) {
        ShowMessage(kIdsChangeToExisting, {}, kErrorStyle);
        return false;
    }

    labels_[position] = label;
    if (IndexHasItem(index_, oldLabel)) {
        auto items = SplitIndex(index_);
        // The items are views into index_, so the new definition is built apart and assigned at
        // the end.
        std::string renamedIndex;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) renamedIndex += ',';
            renamedIndex += EqualNoCase(items[i], oldLabel) ? std::string_view(label) : items[i];
        }
        index_ = renamedIndex;
    }

    // Renames are chained, because the cards know only the first label: Tel to Phone and then
    // Phone to Mobile leaves the single record Tel to Mobile.
    auto earlier = FindRecord(
        changes_.changed, [&](const FieldRename& r) { return EqualNoCase(r.newLabel, oldLabel); });
    if (earlier != changes_.changed.end()) {
        if (EqualNoCase(earlier->oldLabel, label))
            changes_.changed.erase(earlier); // renamed back: nothing to do to the cards
        else
            earlier->newLabel = label;
    } else if (!wasAdded) {
        InsertByPosition(changes_.changed, FieldRename{position, oldLabel, label});
    }
    return true;
}

bool CardFormatEditor::Delete(std::optional<int> selected) {
    if (!selected || *selected < 0 || *selected >= static_cast<int>(labels_.size())) {
        ShowMessage(kIdsSelectFromList, {}, kErrorStyle);
        return false;
    }
    const int position = *selected;
    const std::string label = labels_[position];
    auto added =
        FindRecord(changes_.added, [&](const FieldAt& a) { return EqualNoCase(a.label, label); });
    if (added != changes_.added.end()) {
        // Adding and then deleting a field cancel out, and the cards need no edit.
        changes_.added.erase(added);
    } else {
        std::string cardLabel = label;
        auto renamed = FindRecord(
            changes_.changed, [&](const FieldRename& r) { return EqualNoCase(r.newLabel, label); });
        if (renamed != changes_.changed.end()) {
            // The cards still hold the label from before the rename, so the deletion must name
            // that one. The rename is dropped, since it has no line left to act on.
            cardLabel = renamed->oldLabel;
            changes_.changed.erase(renamed);
        }
        InsertByPosition(changes_.deleted, FieldAt{position, cardLabel});
    }

    if (IndexHasItem(index_, label)) {
        // Removing the field from the index as well keeps Accept from refusing a definition that
        // names a label no longer in the list.
        std::vector<std::string_view> kept;
        for (auto item : SplitIndex(index_))
            if (!EqualNoCase(item, label)) kept.push_back(item);
        index_ = JoinIndex(kept);
    }
    labels_.erase(labels_.begin() + position);
    // The deleted field's own addition or rename is already gone, so just the records behind it
    // move up by one.
    for (auto& r : changes_.changed)
        if (r.position > position) --r.position;
    for (auto& a : changes_.added)
        if (a.position > position) --a.position;
    return true;
}

bool CardFormatEditor::AddToIndex(std::string_view label) {
    if (IndexHasItem(index_, label)) {
        ShowMessage(kIdsFieldOnIndex, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    if (index_.empty()) {
        index_ = std::string(label);
    } else {
        auto items = SplitIndex(index_);
        if (items.size() == 3) {
            // A full index of three drops its first item to make room: adding D to "A,B,C" gives
            // "B,C,D".
            items.erase(items.begin());
            index_ = JoinIndex(items) + "," + std::string(label);
        } else if (items.size() < 3) {
            index_ += ",";
            index_ += label;
        }
    }
    if (CutIndexToLimit(index_)) plat::Beep();
    return true;
}

std::optional<std::string> CardFormatEditor::Accept() {
    if (!index_.empty()) {
        index_ = NormaliseIndexDefinition(index_);
    } else {
        // An index left empty is made from up to three leading labels; with no labels it stays
        // empty and the check below is skipped.
        for (std::size_t i = 0; i < labels_.size() && i < 3; ++i) {
            if (i) index_ += ',';
            index_ += labels_[i];
        }
        CutIndexToLimit(index_);
    }
    std::string format = BuildCardFormat(labels_);
    if (!index_.empty()) {
        for (auto item : SplitIndex(index_)) {
            if (item.empty()) break;
            // The check runs against the format just built, so each item tested must name a field
            // of the current list. After a refusal the editor keeps its labels, its pending
            // changes and the normalised index, and Accept can be called again.
            if (!FindFieldLine(format, item)) {
                ShowMessage(kIdsIllegalIndex, {}, kErrorStyle);
                return std::nullopt;
            }
        }
    }
    return format;
}

} // namespace qln
