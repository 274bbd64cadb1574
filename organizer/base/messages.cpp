/*
 * Loads message texts from the string table, fills in their "%%" markers and shows them in a
 * message box. The public functions differ in owner window, load length and kind of substitution,
 * and all end in one helper that cuts the text and passes on the string id. Each returns the
 * message box's result.
 */
#include "organizer/base/messages.h"

#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {
// The output buffer holds 258 bytes with its terminator; a longer result is cut.
constexpr std::size_t kMessageOutputMax = 257;
constexpr std::size_t kListItemMax = 120;

int Show(plat::HWnd owner, int id, std::string text, std::string caption, unsigned style) {
    if (text.size() > kMessageOutputMax) text.resize(kMessageOutputMax);
    plat::MessageBoxRequest request;
    request.owner = owner;
    request.text = std::move(text);
    request.caption = std::move(caption);
    request.style = style;
    request.stringId = id;
    return plat::MessageBox(request);
}
} // namespace

// Later markers stay as they are, and without a marker the substitution is dropped.
std::string SubstituteFirst(std::string_view text, std::string_view substitution) {
    auto at = text.find("%%");
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, at));
    out += substitution;
    out += text.substr(at + 2);
    return out;
}

int ShowMessage(int id, std::string_view text, unsigned style) {
    std::string loaded = plat::LoadString(id, id == kIdsNotEnoughMemory ? 50 : 256);
    return Show(nullptr, id, SubstituteFirst(loaded, text), plat::LoadString(kIdsProductCaption),
                style);
}

int ShowWarning(int id) {
    return ShowMessage(id, {}, plat::MbOk | plat::MbIconWarning);
}

// Fills markers from left to right with tab-separated items: "%% is now %%" with "A.QLN\tA.BAD"
// gives "A.QLN is now A.BAD". Inserted text is not searched for markers, and markers left over
// once the list is used up stay in the text.
std::string SubstituteList(std::string_view text, std::string_view list) {
    std::string out;
    std::size_t i = 0;
    std::size_t item = 0; // where the next item of the list starts
    while (i < text.size()) {
        if (item < list.size() && text.compare(i, 2, "%%") == 0) {
            std::size_t end = list.find('\t', item);
            if (end == std::string_view::npos) end = list.size();
            std::string_view next = list.substr(item, end - item);
            if (next.empty()) {
                // An empty item ends the list. `i` has not moved, so the next pass copies this
                // marker as ordinary text.
                item = list.size();
                continue;
            }
            out += next.substr(0, kListItemMax);
            item = end < list.size() ? end + 1 : list.size() + 1;
            i += 2;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// Unlike the single-substitution form, this one is owned by the main window.
int ShowMessageList(int id, std::string_view list, unsigned style) {
    return Show(Shell().MainWindow, id, SubstituteList(plat::LoadString(id), list),
                plat::LoadString(kIdsProductCaption), style);
}

// No substitution takes place here, so a "%%" in the string would be shown as it stands.
int ShowReportMessage(plat::HWnd owner, int id, unsigned style) {
    return Show(owner, id, plat::LoadString(id, 128), plat::LoadString(kIdsProductCaption, 19),
                style);
}

int ShowReportWarning(int id) {
    return ShowReportMessage(nullptr, id, plat::MbOk | plat::MbIconWarning);
}

} // namespace qln
