// The help window: the organizer's help text, opened at a context number.
#include "organizer/shell/commands.h"
#include "organizer/shell/messages.h"
#include "organizer/shell/shell_state.h"
#include "organizer/shell/string_ids.h"
#include "organizer/shell/ui/main_window.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"

#include <optional>
#include <string>

namespace qln {
namespace {

constexpr std::string_view kHelpClass = "QuillonHelp";
constexpr int kHelpEdit = 100;

// The section of the help text that starts at "@<context>", CR LF lines.
std::optional<std::string> HelpSection(int context) {
    auto text = plat::FindEmbeddedFile(plat::ResourceSet(), "help/quillon.txt");
    if (!text) return std::nullopt;
    std::string marker = "@" + std::to_string(context);
    std::string out;
    bool inside = false, found = false;
    std::string_view rest = *text;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line[0] == '#') continue;
        if (!line.empty() && line[0] == '@') {
            inside = line == marker;
            found |= inside;
            continue;
        }
        if (inside) {
            out += line;
            out += "\r\n";
        }
    }
    if (!found) return std::nullopt;
    return plat::Utf8ToAnsi(out);
}

plat::LResult HelpProc(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    switch (msg) {
    case plat::Msg::Size:
        if (plat::HWnd edit = plat::GetDlgItem(w, kHelpEdit))
            plat::MoveWindow(edit, 0, 0, plat::LowSigned(static_cast<std::uintmax_t>(lp)),
                             plat::HighSigned(static_cast<std::uintmax_t>(lp)));
        return 0;
    case plat::Msg::Destroy: MainUi().help = nullptr; return 0;
    default: return plat::DefWindowProc(w, msg, wp, lp);
    }
}

}  // namespace

bool ShowHelp(int context) {
    auto section = HelpSection(context);
    if (!section) {
        ShowMessage(kIdsNoHelpFile, {}, plat::MbOk | plat::MbIconWarning);
        return false;
    }
    MainWindowState& ui = MainUi();
    if (!plat::IsWindow(ui.help)) {
        if (!plat::FindClass(kHelpClass)) {
            plat::WindowClass cls;
            cls.name = kHelpClass;
            cls.proc = HelpProc;
            cls.background = QBrush(Qt::white);
            plat::RegisterClass(cls);
        }
        std::string title = plat::LoadString(kIdsProductCaption, 13) + " Help";
        ui.help = plat::CreateWindow(kHelpClass, title, plat::WsOverlapped, plat::UseDefault,
                                     plat::UseDefault, 480, 360, nullptr, 0);
        if (!ui.help) {
            ShowMessage(kIdsNoHelpFile, {}, plat::MbOk | plat::MbIconWarning);
            return false;
        }
        plat::CreateWindow("edit", "",
                           plat::WsChild | plat::WsVisible | plat::WsVScroll | plat::EsMultiline |
                               plat::EsReadOnly | plat::EsAutoVScroll,
                           0, 0, 480, 360, ui.help, kHelpEdit);
    }
    plat::SetWindowText(plat::GetDlgItem(ui.help, kHelpEdit), *section);
    plat::ShowWindow(ui.help, plat::SwShow);
    return true;
}

}  // namespace qln
