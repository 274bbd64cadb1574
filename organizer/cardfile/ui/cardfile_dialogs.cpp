/*
 * Runs the Open and Save As dialogs and hands the chosen names to the cardfile code. A dialog
 * receives a pointer to a context owned by its caller, keeps it in its window data, and on OK
 * writes the name there and ends with 1; Cancel ends with 0. In the Open dialog one edit serves
 * for file name, directory and pattern. Its lists show the current directory, which browsing
 * really changes and which nothing here puts back on Cancel.
 */
#include "organizer/cardfile/ui/cardfile_dialogs.h"

#include "organizer/base/messages.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/cardfile/card_files.h"
#include "organizer/cardfile/card_store.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/recent_cardfiles.h"
#include "organizer/cardfile/ui/dialog_lists.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/prefix.h"
#include "platform/user/dialog.h"

namespace qln {
namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

constexpr int kOpenTemplate = 1;
constexpr int kSaveAsTemplate = 2;

enum FileDialogControl : int {
    kDirectoryText = 10,
    kNameEdit = 11,
    kFileList = 12,
    kDirectoryList = 110,
    kFindButton = 140,
};

constexpr std::size_t kOpenNameMax = 128;

using dialogs::ContextOf;

// Makes a directory ready to have a name appended: "C:\DOCS" becomes "C:\DOCS\", while a root such
// as "C:\" is not given a second backslash.
std::string WithBackslash(std::string dir) {
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    return dir;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// The directory part of a typed name: up to its last '\' or ':' (included).
std::string_view DirectoryPart(std::string_view text) {
    // For "C:\DOCS\*.CRD" the last separator is at index 7, so the result is "C:\DOCS\"; "C:*.CRD"
    // gives "C:" and a bare name gives an empty view. The result points into `text`, which must
    // outlive it.
    auto at = text.find_last_of("\\:");
    return at == std::string_view::npos ? std::string_view{} : text.substr(0, at + 1);
}

std::optional<std::string> SelectedItem(HWnd dlg, int id) {
    auto sel = dialogs::ListSelection(dlg, id);
    if (!sel) return std::nullopt;
    return dialogs::ListText(dlg, id, *sel);
}

void EnableOkForText(HWnd dlg) {
    plat::EnableDlgItem(dlg, plat::IdOk, !plat::GetDlgItemText(dlg, kNameEdit).empty());
}

// The files of the pattern in the current directory; the subdirectories as
// "[NAME]", the parent as "[..]" and the drives as "[-c-]".
void FillOpenLists(HWnd dlg, std::string_view pattern) {
    // Both lists are emptied first because this runs again after a change of directory or pattern.
    plat::SendDlgItemMessage(dlg, kFileList, Msg::ListResetContent);
    plat::SendDlgItemMessage(dlg, kDirectoryList, Msg::ListResetContent);
    auto add = [&](int id, const std::string& text) { dialogs::AddListItem(dlg, id, text); };
    if (auto files = plat::ListDirectory(pattern, plat::ListKind::Files))
        for (const auto& f : *files)
            add(kFileList, UpperText(f.name));
    const std::string current = plat::CurrentDirectory();
    // A root such as "C:\" is three characters long and has no parent to offer.
    if (current.size() > 3) add(kDirectoryList, "[..]");
    if (auto dirs =
            plat::ListDirectory(WithBackslash(current) + "*.*", plat::ListKind::Directories))
        for (const auto& d : *dirs)
            add(kDirectoryList, "[" + UpperText(d.name) + "]");
    for (char drive : plat::MappedDrives())
        add(kDirectoryList, std::string("[-") + static_cast<char>(std::tolower(drive)) + "-]");
    plat::SetDlgItemText(dlg, kDirectoryText, current);
}

// "[NAME]" is a directory, "[-c-]" the drive C:.
std::string DirectoryOfItem(std::string_view item) {
    // The drive form is tested first because it would also pass the bracket test below. "[-c-]"
    // gives "C:", "[DOCS]" gives "DOCS" and "[..]" gives "..".
    if (item.size() >= 5 && item.substr(0, 2) == "[-")
        return std::string(1, UpperChar(item[2])) + ":";
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']')
        return std::string(item.substr(1, item.size() - 2));
    return std::string(item);
}

// The pattern part of the edit (its file-name part when that holds a
// wildcard), else the dialog's own pattern.
std::string CurrentPattern(HWnd dlg) {
    std::string typed = plat::GetDlgItemText(dlg, kNameEdit);
    std::string_view name = cardio::FileNamePart(typed);
    if (HasWildcard(name)) return std::string(name);
    return ContextOf<OpenDialogContext>(dlg).pattern;
}

void ChangeInto(HWnd dlg, std::string_view directory, const std::string& pattern) {
    // The change is tried before anything is redrawn, so a refusal beeps and leaves the edit and
    // the lists as they were.
    if (plat::SetCurrentDirectory(directory) != plat::FileError::None) {
        plat::MessageBeep();
        return;
    }
    plat::SetDlgItemText(dlg, kNameEdit, pattern);
    FillOpenLists(dlg, pattern);
}

// The edit's text, a host path ("/home/ann/x.crd", "~/x.crd") in its DOS
// form; a host path without one is left for the open to refuse.
std::string TypedName(HWnd dlg) {
    std::string typed = plat::GetDlgItemText(dlg, kNameEdit);
    return plat::DosFormOfTyped(typed).value_or(typed);
}

void OpenOk(HWnd dlg) {
    auto& context = ContextOf<OpenDialogContext>(dlg);
    std::string typed = TypedName(dlg);
    if (HasWildcard(typed)) {
        std::string_view dir = DirectoryPart(typed);
        std::string pattern(cardio::FileNamePart(typed));
        if (!dir.empty() && plat::DirectoryExists(dir)) {
            ChangeInto(dlg, dir, pattern);
            return;
        }
        if (dir.empty()) { // a new pattern for this directory
            FillOpenLists(dlg, pattern);
            return;
        }
    }
    std::string name = cardio::CompleteName(typed, context.extension);
    // A pattern gets this far when its directory does not exist. It cannot be opened as a file, so
    // the dialog beeps and stays.
    if (HasWildcard(name)) {
        plat::MessageBeep();
        return;
    }
    context.name = name;
    plat::EndDialog(dlg, 1);
}

// Searches the path for the typed file instead of opening it. When found, the dialog moves to the
// file's directory and puts the bare name in the edit, so that a following OK resolves it from
// there. A pattern is not searched for and gets the same beep as a file that is not found.
void OpenFind(HWnd dlg) {
    auto& context = ContextOf<OpenDialogContext>(dlg);
    std::string typed = TypedName(dlg);
    auto found = HasWildcard(typed)
                     ? std::nullopt
                     : plat::SearchPath(cardio::CompleteName(typed, context.extension));
    if (!found) {
        plat::MessageBeep();
        return;
    }
    std::string_view dir = DirectoryPart(*found);
    if (plat::SetCurrentDirectory(dir) == plat::FileError::None)
        FillOpenLists(dlg, context.pattern);
    plat::SetDlgItemText(dlg, kNameEdit, cardio::FileNamePart(*found));
}

void OnOpenCommand(HWnd dlg, int id, unsigned code) {
    switch (id) {
    case kNameEdit:
        if (code == plat::EnChange) EnableOkForText(dlg);
        return;
    case kFileList: {
        auto item = SelectedItem(dlg, kFileList);
        if (!item) return;
        if (code == plat::LbnSelChange) {
            std::string typed = plat::GetDlgItemText(dlg, kNameEdit);
            // A directory already typed is kept: with "DOCS\OLD.CRD" in the edit, picking NEW.CRD
            // gives "DOCS\NEW.CRD".
            plat::SetDlgItemText(dlg, kNameEdit, std::string(DirectoryPart(typed)) + *item);
        } else if (code == plat::LbnDblClk) {
            plat::SetDlgItemText(dlg, kNameEdit, *item);
            OpenOk(dlg);
        }
        return;
    }
    case kDirectoryList: {
        auto item = SelectedItem(dlg, kDirectoryList);
        if (!item) return;
        std::string dir = DirectoryOfItem(*item);
        std::string pattern = CurrentPattern(dlg);
        // A drive takes no backslash, so "[-c-]" shows as "C:*.CRD" and "[DOCS]" as "DOCS\*.CRD".
        // OpenOk can split both forms back into directory and pattern.
        if (code == plat::LbnSelChange)
            plat::SetDlgItemText(dlg, kNameEdit, dir + (dir.back() == ':' ? "" : "\\") + pattern);
        else if (code == plat::LbnDblClk)
            ChangeInto(dlg, dir, pattern);
        return;
    }
    default:
        break;
    }
    if (code != plat::BnClicked) return;
    if (id == plat::IdOk) OpenOk(dlg);
    if (id == kFindButton) OpenFind(dlg);
    if (id == plat::IdCancel) plat::EndDialog(dlg, 0);
}

// The open cardfile's name relative to the current directory when it lies
// inside it, otherwise in full.
std::string RelativeToCurrent(std::string_view path) {
    std::string current = WithBackslash(plat::CurrentDirectory());
    // With "C:\CARDS\" current, "C:\CARDS\A.CRD" becomes "A.CRD". The trailing backslash keeps
    // "C:\CARDS2\A.CRD" from matching, and the size test leaves out a path with nothing after the
    // directory.
    if (path.size() > current.size() && UpperText(path.substr(0, current.size())) == current)
        return std::string(path.substr(current.size()));
    return std::string(path);
}

void SaveAsOk(HWnd dlg) {
    auto& context = ContextOf<SaveAsDialogContext>(dlg);
    auto dosForm = plat::DosFormOfTyped(plat::GetDlgItemText(dlg, kNameEdit));
    if (!dosForm) {
        ShowWarning(kIdsNotValidFilename);
        return;
    }
    std::string named(*dosForm);
    std::size_t i = named.size();
    // Looks for a dot in the last part of the name only. "BOOK" runs down to 0 and gains ".CRD";
    // so does "A.B\BOOK", where the scan stops at the backslash before it meets the directory's
    // dot.
    while (i > 0 && named[i - 1] != '.' && named[i - 1] != ':' && named[i - 1] != '\\')
        --i;
    if (i == 0 || named[i - 1] != '.') named += ".CRD";
    // Another extension, as in "BOOK.TXT", ends here without a message.
    if (UpperText(named).find(".CRD") == std::string::npos) return; // the dialog stays open
    if (named.find_first_of("?/*") != std::string::npos || !cardio::ParseFileName(named)) {
        ShowWarning(kIdsNotValidFilename);
        return;
    }
    context.name = named;
    plat::EndDialog(dlg, 1);
}

} // namespace

LResult FNOPEN(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        // Has to come first, since ContextOf dereferences the pointer stored here.
        plat::SetWindowData(dlg, lp);
        auto& context = ContextOf<OpenDialogContext>(dlg);
        plat::SendDlgItemMessage(dlg, kNameEdit, Msg::EditLimitText, kOpenNameMax);
        plat::SetDlgItemText(dlg, kNameEdit, context.pattern);
        FillOpenLists(dlg, context.pattern);
        EnableOkForText(dlg);
        return 1;
    }
    case Msg::Command:
        OnOpenCommand(dlg, static_cast<int>(plat::LowWord(wp)), plat::HighWord(wp));
        return 1;
    default:
        return 0;
    }
}

LResult FNSAVEAS(HWnd dlg, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::InitDialog: {
        plat::SetWindowData(dlg, lp);
        auto& context = ContextOf<SaveAsDialogContext>(dlg);
        plat::SetDlgItemText(dlg, kDirectoryText, WithBackslash(plat::CurrentDirectory()));
        plat::SendDlgItemMessage(dlg, kNameEdit, Msg::EditLimitText, cardio::kMaxPath);
        plat::SetDlgItemText(dlg, kNameEdit, RelativeToCurrent(context.cardfilePath));
        // An untitled store starts with OK disabled; typing a name enables it through the EnChange
        // notification.
        plat::EnableDlgItem(dlg, plat::IdOk, !context.cardfilePath.empty());
        return 1;
    }
    case Msg::Command: {
        const int id = static_cast<int>(plat::LowWord(wp));
        const unsigned code = plat::HighWord(wp);
        if (id == kNameEdit && code == plat::EnChange) EnableOkForText(dlg);
        if (code != plat::BnClicked) return 1;
        if (id == plat::IdOk) SaveAsOk(dlg);
        if (id == plat::IdCancel) plat::EndDialog(dlg, 0);
        return 1;
    }
    default:
        return 0;
    }
}

void InstallCardStoreDialogs() {
    Cardfile().store.hooks.saveAsDialog = []() -> std::optional<std::string> {
        // The context can live on the stack because DialogBox returns only once the dialog has
        // ended.
        SaveAsDialogContext context{Cardfile().store.cardfilePath, std::nullopt};
        // Owned by the main window, so that it opens centred on it even when
        // another window (or none) is active.
        if (plat::DialogBox(kSaveAsTemplate, Shell().MainWindow, FNSAVEAS,
                            reinterpret_cast<LParam>(&context)) != 1)
            return std::nullopt;
        return context.name;
    };
}

bool OpenCardfileCommand(HWnd owner) {
    CardfileState& cardfile = Cardfile();
    // Asked before the dialog appears, so that a false answer ends the command with the present
    // cardfile still open.
    if (!AskToSaveChanges(cardfile.store, cardfile.index)) return false;
    OpenDialogContext context;
    if (plat::DialogBox(kOpenTemplate, owner, FNOPEN, reinterpret_cast<LParam>(&context)) != 1 ||
        !context.name)
        return false;
    if (!OpenCardfile(cardfile.store, cardfile.index, *context.name, CannotOpen::Tell))
        return false;
    // Reached only after a successful open, and records the path the store now holds rather than
    // the name from the dialog.
    AddRecentCardfile(Cardfile().recent, cardfile.store.cardfilePath);
    return true;
}

} // namespace qln
