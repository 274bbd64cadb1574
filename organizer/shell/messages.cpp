/*
 * Loads a string by id, fills in its marker and shows it in a message box under the product
 * caption. ShowWarning passes an empty text, so a marker in its string simply disappears.
 */
#include "organizer/shell/messages.h"

#include "organizer/shell/string_ids.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {
// The output buffer holds 258 bytes with its terminator; a longer result is cut.
constexpr std::size_t kMessageOutputMax = 257;
}  // namespace

std::string SubstituteFirst(std::string_view text, std::string_view substitution) {
    // Only the original text is searched, so a "%%" inside the substitution is shown as it stands.
    auto at = text.find("%%");
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, at));
    out += substitution;
    out += text.substr(at + 2);
    return out;
}

int ShowMessage(int id, std::string_view text, unsigned style) {
    std::string loaded = plat::LoadString(id, id == kIdsNotEnoughMemory ? 50 : 256);
    std::string out = SubstituteFirst(loaded, text);
    // Cut after the substitution, so a long argument pushes the end of the message out.
    if (out.size() > kMessageOutputMax) out.resize(kMessageOutputMax);
    plat::MessageBoxRequest request;
    request.text = std::move(out);
    request.caption = plat::LoadString(kIdsProductCaption);
    request.style = style;
    request.stringId = id;
    return plat::MessageBox(request);
}

int ShowWarning(int id) { return ShowMessage(id, {}, plat::MbOk | plat::MbIconWarning); }

}  // namespace qln
