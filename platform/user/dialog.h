#pragma once
// Dialogs from templates: modal ones run a nested loop until EndDialog,
// modeless ones live until they are destroyed. A dialog procedure returns
// non-zero for the messages it handled (for Msg::InitDialog: non-zero lets the
// first tab stop take the focus).

#include "platform/user/window.h"

#include <functional>
#include <string>
#include <string_view>

namespace plat {

using DlgProc = LResult (*)(HWnd, Msg, WParam, LParam);

// Runs template `templateId` of the current resource set as a modal dialog
// owned by `owner` (nullptr: the active window) and returns the code given to
// EndDialog; -1 when the template is missing or a control cannot be made.
int DialogBox(int templateId, HWnd owner, DlgProc proc, LParam param = 0);
int DialogBox(const DialogTemplate& tpl, int templateId, HWnd owner, DlgProc proc, LParam param = 0);

// A modeless dialog; nullptr on failure. Destroy it with DestroyWindow.
HWnd CreateDialog(int templateId, HWnd owner, DlgProc proc, LParam param = 0);
HWnd CreateDialog(const DialogTemplate& tpl, int templateId, HWnd owner, DlgProc proc, LParam param = 0);

// Ends a modal dialog with `result` (its loop returns, the window goes); a
// modeless dialog is only hidden.
bool EndDialog(HWnd dlg, int result);

bool IsDialog(HWnd w);
int DialogTemplateId(HWnd dlg);
// The dialog a control belongs to.
HWnd DialogOf(HWnd w);

bool SetDlgItemText(HWnd dlg, int id, std::string_view text);
std::string GetDlgItemText(HWnd dlg, int id);
bool SetDlgItemInt(HWnd dlg, int id, int value, bool isSigned = true);
// The number in an item's text (blanks around it allowed); `ok` tells whether
// the text was a number in range.
int GetDlgItemInt(HWnd dlg, int id, bool* ok = nullptr, bool isSigned = true);
bool CheckDlgButton(HWnd dlg, int id, unsigned state);
unsigned IsDlgButtonChecked(HWnd dlg, int id);
// Checks `check` and unchecks the other radio buttons first..last.
bool CheckRadioButton(HWnd dlg, int first, int last, int check);
bool EnableDlgItem(HWnd dlg, int id, bool enable);
LResult SendDlgItemMessage(HWnd dlg, int id, Msg msg, WParam wp = 0, LParam lp = 0);
// Directory lists: makes the directory part of `pattern` (a DOS name with
// wildcards, "C:\QUILLON\*.CRD") current, fills list box `listId` with its
// listing (DirAttribute bits) and shows the current directory in static
// `staticId` (0: none). `pattern` is left holding the mask alone. False when
// the directory does not exist (nothing changes then).
bool DlgDirList(HWnd dlg, std::string& pattern, int listId, int staticId, unsigned attributes);
// The selected line of such a list: a file name, a directory as "NAME\" (backslash), a
// drive as "C:". Returns true for a directory or a drive; false for a file or
// no selection (`out` empty).
bool DlgDirSelect(HWnd dlg, std::string& out, int listId);

// Dialog units to pixels with the dialog's font.
Rect MapDialogRect(HWnd dlg, Rect units);

// The testing part's seam: called with each dialog as its loop starts (modal)
// or right after it is made (modeless). Returns the previous hook.
using DialogOpenHook = std::function<void(int templateId, HWnd dlg)>;
DialogOpenHook SetDialogOpenHook(DialogOpenHook hook);

}  // namespace plat
