/*
 * Decides whether an edit of the card text may go on without damaging a label or its colon. The
 * three checks share one path: SelectionAnswer clamps the selection and settles a non-empty one by
 * itself, and only for an empty one does ClassifyCaret describe the caret's place, which each
 * check weighs by its own rules. Nothing is stored between calls, and the text is never changed
 * here.
 */
#include "organizer/cardfile/label_guard.h"

#include <algorithm>
#include <optional>

namespace qln {
namespace {

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// A selection that would take a colon away, or ends inside a label.
bool SelectionTouchesLabel(std::string_view text, std::size_t start, std::size_t end) {
    if (text.substr(start, end - start).find(':') != std::string_view::npos) return true;
    return ClassifyCaret(text, end).inLabel;
}

// Clamps the selection to the text. A selection goes as a whole: it may not
// take a label with it. Nothing for an empty one, which the caret's place decides.
std::optional<GuardAnswer> SelectionAnswer(std::string_view text, std::size_t& selStart,
                                           std::size_t& selEnd) {
    // Both offsets are written back, so the checks go on to classify a caret that lies within the
    // text.
    selStart = std::min(selStart, text.size());
    selEnd = std::clamp(selEnd, selStart, text.size());
    if (selStart == selEnd) return std::nullopt;
    return SelectionTouchesLabel(text, selStart, selEnd) ? GuardAnswer::Refuse : GuardAnswer::Pass;
}

} // namespace

// In "NAME: Bob" followed by a line break, a caret before the B gives afterColon and inValue but
// not inLabel: the blank is skipped back to the colon, and the way forward meets the break first.
CaretPlace ClassifyCaret(std::string_view text, std::size_t caret) {
    CaretPlace p;
    const std::size_t n = text.size();
    caret = std::min(caret, n);
    p.textStart = caret == 0;
    if (caret > 0) {
        p.lineStart = IsBreak(text[caret - 1]);
        std::size_t i = caret;
        while (i > 0 && text[i - 1] == ' ')
            --i;
        p.afterColon = i > 0 && text[i - 1] == ':';
    }
    if (caret < n) {
        p.onColon = text[caret] == ':';
        p.lineEnd = IsBreak(text[caret]);
    }
    // Forward along the caret's line.
    std::size_t i = caret;
    while (i < n && text[i] != ':' && !IsBreak(text[i]))
        ++i;
    p.inLabel = i < n && text[i] == ':';
    p.lastLine = i == n;
    if (i < n && IsBreak(text[i])) {
        // Back from the line break, over it, to a ':' or the previous break.
        std::size_t j = i;
        while (j > 0) {
            --j;
            // The break before the line sets inValue too, so a line without a colon counts as a
            // value unless it is the first.
            if (text[j] == ':' || IsBreak(text[j])) {
                p.inValue = true;
                break;
            }
        }
    }
    return p;
}

GuardAnswer CheckTypedChar(std::string_view text, std::size_t selStart, std::size_t selEnd,
                           unsigned char ch) {
    if (ch == '\t') return GuardAnswer::Ignore;
    // A typed colon would make a new label, so it is refused before the selection is even
    // considered.
    if (ch == ':') return GuardAnswer::Refuse;
    if (auto answer = SelectionAnswer(text, selStart, selEnd)) return *answer;
    if (ch == '\b') return GuardAnswer::Pass;
    const CaretPlace p = ClassifyCaret(text, selStart);
    const bool enter = ch == '\r';
    if (enter && (p.textStart || p.lineStart || p.lineEnd || p.lastLine)) return GuardAnswer::Pass;
    if (!enter) {
        const bool emptyLine = p.lineStart && p.lineEnd;
        // These passes must come before the refusals below, where lineStart alone is enough to
        // refuse; typing on an empty line would otherwise be impossible.
        if (emptyLine || (p.lineStart && p.lastLine) || (p.textStart && (p.lineEnd || p.lastLine)))
            return GuardAnswer::Pass;
    }
    // Typing at the start of a filled line would put text before its label, and Enter right after
    // the colon would part the value from it.
    if ((enter && p.afterColon) || p.lineStart || p.onColon || p.inLabel)
        return GuardAnswer::Refuse;
    return GuardAnswer::Pass;
}

GuardAnswer CheckDeleteKey(std::string_view text, std::size_t selStart, std::size_t selEnd,
                           bool backspace) {
    if (auto answer = SelectionAnswer(text, selStart, selEnd)) return *answer;
    const CaretPlace p = ClassifyCaret(text, selStart);
    if (backspace && p.inValue && p.afterColon) return GuardAnswer::Refuse;
    const bool emptyLine = p.lineStart && p.lineEnd;
    // Empty lines may be removed; tested first, because lineStart and lineEnd lead to a refusal
    // further down.
    if (emptyLine || (p.textStart && p.lineEnd)) return GuardAnswer::Pass;
    if (p.textStart || p.inLabel) return GuardAnswer::Refuse;
    // Delete at a line's end would pull the next line, with its label, up into this value.
    if (!backspace && (p.onColon || p.lineEnd || (p.lineStart && p.inLabel)))
        return GuardAnswer::Refuse;
    // Backspace at a line's start would join it to the line above, and on the colon it would eat
    // the label's last letter.
    if (backspace && (p.afterColon || p.lineStart || p.onColon)) return GuardAnswer::Refuse;
    return GuardAnswer::Pass;
}

GuardAnswer CheckCutOrPaste(std::string_view text, std::size_t selStart, std::size_t selEnd) {
    if (auto answer = SelectionAnswer(text, selStart, selEnd)) return *answer;
    const CaretPlace p = ClassifyCaret(text, selStart);
    // Stricter than typing: after a line break the answer is Refuse even on an empty line.
    if (p.inLabel || p.lineStart || p.onColon) return GuardAnswer::Refuse;
    return GuardAnswer::Pass;
}

} // namespace qln
