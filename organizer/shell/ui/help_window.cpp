// The help window: the organizer's help text, opened at a context number.
#include "organizer/base/commands.h"
#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/shell/ui/main_window.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"
#include "platform/user/keys.h"

#include <algorithm>
#include <optional>
#include <string>

namespace qln {
namespace {

constexpr std::string_view kHelpClass = "QuillonHelp";
constexpr int kHelpEdit = 100;
constexpr int kHelpWidth = 480, kHelpHeight = 360;

// The section of the help text that starts at "@<context>", CR LF lines.
std::optional<std::string> HelpSection(int context) {
    // The embedded text is walked line by line. For context 3, the lines "@3", "Hello", "@4",
    // "Bye" give "Hello" and CR LF: "@3" switches copying on, "@4" switches it off again.
    auto text = plat::FindEmbeddedFile(plat::ResourceSet(), "help/quillon.txt");
    if (!text) return std::nullopt;
    std::string marker = "@" + std::to_string(context);
    std::string out;
    bool inside = false, found = false;
    std::string_view rest = *text;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a line feed is still handled; the empty rest then ends the loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Lines that start with '#' are left out of the text, even inside a section.
        if (!line.empty() && line[0] == '#') continue;
        if (!line.empty() && line[0] == '@') {
            // The whole line has to match, so context 1 does not pick up the section "@12". If a
            // marker occurs twice, the lines of both sections are joined.
            inside = line == marker;
            found |= inside;
            continue;
        }
        if (inside) {
            out += line;
            out += "\r\n";
        }
    }
    // A section that exists but has no lines gives an empty string; nothing is returned only when
    // its marker was not found.
    if (!found) return std::nullopt;
    return plat::Utf8ToAnsi(out);
}

// Escape closes the help window and the main window takes over again.
void CloseHelp(plat::HWnd help) {
    // Destroying the window sends it Destroy, where HelpProc clears the stored handle; the next
    // ShowHelp then makes a new window.
    plat::DestroyWindow(help);
    if (plat::HWnd main = Shell().MainWindow) plat::SetActiveWindow(main);
}

// The text is read-only: Escape, wherever the focus is in the window, closes it.
plat::LResult HelpEditProc(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    if (msg == plat::Msg::KeyDown && wp == plat::KeyEscape) {
        // The edit is destroyed together with its parent, so the key must not go on to the
        // previous procedure afterwards.
        CloseHelp(plat::GetParent(w));
        return 0;
    }
    return plat::CallWindowProc(MainUi().helpEditPrevious, w, msg, wp, lp);
}

// Where the help window opens: over the main window's client area at its
// right, below the menu bar and the button bar, so that both stay in reach;
// kept on the screen.
plat::Rect HelpPlace(plat::HWnd main) {
    const plat::Rect screen = plat::ScreenRect();
    // Used when there is no main window to go by.
    plat::Point at{screen.left + 40, screen.top + 40};
    if (main) {
        const MainWindowState& ui = MainUi();
        const plat::Rect client = plat::GetClientRect(main);
        const MainLayout l = ComputeLayout(client.Width(), client.Height(), ui.card, ui.metrics);
        at = plat::ClientToScreen(main,
                                  {std::max(0, client.Width() - kHelpWidth), l.buttonBar.height});
    }
    // The inner max keeps the bounds in order, as std::clamp requires. On a screen from 0 to 400,
    // right minus 480 is -80, so the upper bound becomes 0 and the window opens at the left edge.
    at.x = std::clamp(at.x, screen.left, std::max(screen.left, screen.right - kHelpWidth));
    at.y = std::clamp(at.y, screen.top, std::max(screen.top, screen.bottom - kHelpHeight));
    return {at.x, at.y, at.x + kHelpWidth, at.y + kHelpHeight};
}

plat::LResult HelpProc(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    switch (msg) {
    case plat::Msg::KeyDown:
        if (wp == plat::KeyEscape) {
            CloseHelp(w);
            return 0;
        }
        return plat::DefWindowProc(w, msg, wp, lp);
    case plat::Msg::Size:
        // The edit does not exist yet while the window is being created, so a Size that comes then
        // finds no control to move.
        if (plat::HWnd edit = plat::GetDlgItem(w, kHelpEdit))
            plat::MoveWindow(edit, 0, 0, plat::LowSigned(static_cast<std::uintmax_t>(lp)),
                             plat::HighSigned(static_cast<std::uintmax_t>(lp)));
        return 0;
    case plat::Msg::Activate:
        // The text takes the keys (scrolling, Escape) whenever the window is active.
        if (plat::HWnd edit = plat::GetDlgItem(w, kHelpEdit);
            edit && plat::LowWord(wp) != plat::Inactive)
            plat::SetFocus(edit);
        return 0;
    case plat::Msg::Destroy:
        MainUi().help = nullptr;
        return 0;
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

} // namespace

bool ShowHelp(int context) {
    // The section is looked up before any window is touched, so an unknown context leaves an open
    // help window and its text as they were.
    auto section = HelpSection(context);
    if (!section) {
        ShowMessage(kIdsNoHelpFile, {}, plat::MbOk | plat::MbIconWarning);
        return false;
    }
    MainWindowState& ui = MainUi();
    // One help window serves all contexts: while it is open only its text is replaced, and it
    // keeps the place and size the user gave it.
    if (!plat::IsWindow(ui.help)) {
        // The class outlives the window, so it is registered only the first time.
        if (!plat::FindClass(kHelpClass)) {
            plat::WindowClass cls;
            cls.name = kHelpClass;
            cls.proc = HelpProc;
            cls.background = QBrush(Qt::white);
            plat::RegisterClass(cls);
        }
        std::string title =
            plat::LoadString(kIdsProductCaption, 13) + plat::LoadString(kIdsHelpCaptionSuffix);
        const plat::Rect place = HelpPlace(Shell().MainWindow);
        ui.help = plat::CreateWindow(kHelpClass, title, plat::WsOverlapped, place.left, place.top,
                                     place.Width(), place.Height(), nullptr, 0);
        if (!ui.help) {
            ShowMessage(kIdsNoHelpFile, {}, plat::MbOk | plat::MbIconWarning);
            return false;
        }
        plat::HWnd edit =
            plat::CreateWindow("edit", "",
                               plat::WsChild | plat::WsVisible | plat::WsVScroll |
                                   plat::EsMultiline | plat::EsReadOnly | plat::EsAutoVScroll,
                               0, 0, kHelpWidth, kHelpHeight, ui.help, kHelpEdit);
        // HelpEditProc passes what it does not handle to the procedure saved here, so the two
        // belong together.
        if (edit) ui.helpEditPrevious = plat::SetWindowProc(edit, HelpEditProc);
    }
    plat::HWnd edit = plat::GetDlgItem(ui.help, kHelpEdit);
    plat::SetWindowText(edit, *section);
    plat::ShowWindow(ui.help, plat::SwShow);
    plat::SetActiveWindow(ui.help);
    if (edit) plat::SetFocus(edit);
    return true;
}

} // namespace qln
