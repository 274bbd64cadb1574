/*
 * Builds dialog windows from templates, runs the modal ones in a nested loop and moves the
 * keyboard focus among their controls. Build makes the window and its controls, sends
 * Msg::InitDialog, then shows the result; DialogBox adds the loop on top, while CreateDialog
 * returns at once. A Dialog record hangs on the window from Msg::Create to Msg::Destroy and ties
 * the parts together: DefDialogProc finds the caller's procedure in it, EndDialog leaves the
 * result there for DialogBox, and MapDialogRect reads its font measures. DialogKey turns Tab,
 * Enter and Escape into focus moves or Msg::Command messages.
 */
#include "platform/user/dialog.h"

#include "platform/kernel/dos_path.h"
#include "platform/kernel/message_box.h"
#include "platform/user/keys.h"
#include "platform/user/message_loop.h"
#include "platform/user/window_impl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <cctype>
#include <charconv>
#include <cstdio>

namespace plat {

// State of one dialog window, reached through w->dialog. A null w->dialog means the window is no
// dialog, or is one already destroyed.
class Dialog {
public:
    DlgProc proc = nullptr;
    int templateId = 0;
    // Decides who frees the record: DialogBox for a modal dialog, the Msg::Destroy handler for a
    // modeless one.
    bool modal = false;
    // Stops the modal loop. Set by EndDialog, and by Msg::Destroy when a modal window goes without
    // EndDialog.
    bool ended = false;
    int result = 0;
    // Pixels for 4 horizontal and 8 vertical dialog units; Build replaces these defaults with
    // measures of the template's font.
    int baseX = 6, baseY = 13;
    LParam param = 0;
};

namespace {

const char* kDialogClass = "#dialog";

// The hook lives in a function static, so it exists from the first call on, whatever the order of
// static initialisation.
DialogOpenHook& Hook() {
    static DialogOpenHook hook;
    return hook;
}

// Window procedure shared by the dialogs. The caller's procedure sees a message first; the
// defaults below run when it returns 0.
LResult DefDialogProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Create) {
        // The record travels as the creation parameter of CreateWindow. Until it is attached here
        // the caller's procedure cannot be reached, so it does not see Msg::Create.
        auto* cp = reinterpret_cast<const CreateParams*>(lp);
        w->dialog = static_cast<Dialog*>(cp->param);
        return 0;
    }
    Dialog* d = w->dialog;
    if (d && d->proc) {
        LResult r = d->proc(w, msg, wp, lp);
        // The procedure may have destroyed the window, which frees a modeless record; neither w
        // nor d may be touched after that.
        if (!IsWindow(w)) return r;
        if (r) return r;
    }
    switch (msg) {
    case Msg::InitDialog:
        // Non-zero lets Build focus the first tab stop when the procedure does not handle the
        // message.
        return 1;
    case Msg::Close:
        // Closing is passed on as a press of Cancel, so the procedure handles both in one place.
        // The window stays unless that handler ends or destroys it.
        SendMessage(w, Msg::Command, MakeWParam(IdCancel, BnClicked),
                    ToLParam(GetDlgItem(w, IdCancel)));
        return 0;
    case Msg::Destroy:
        if (d) {
            // Cleared before the record goes, so that IsDialog and DialogOf stop recognising the
            // window. A modal record must outlive it, because DialogBox still reads the result.
            w->dialog = nullptr;
            if (!d->modal)
                delete d;
            else
                d->ended = true;
        }
        return 0;
    case Msg::Command:
        return 0;
    default:
        return DefWindowProc(w, msg, wp, lp);
    }
}

void EnsureDialogClass() {
    if (FindClass(kDialogClass)) return;
    WindowClass wc;
    wc.name = kDialogClass;
    wc.proc = DefDialogProc;
    wc.style = CsHRedraw | CsVRedraw;
    wc.background = QApplication::palette().window();
    RegisterClass(wc);
}

// Multiplies before dividing and adds half the divisor, so positive values round to the nearest
// pixel: 10 units with base 7 and divisor 4 give (70 + 2) / 4 = 18.
int Scale(int units, int base, int div) {
    return (units * base + div / 2) / div;
}

// Gives a control the focus as the dialog manager does: an edit's whole text
// is selected.
void FocusDialogControl(HWnd control) {
    // The edit test below is made on the window that really gets the focus, which need not be the
    // control passed in.
    HWnd target = KeyWindow(control);
    SetFocus(target);
    if (target->control == ControlType::Edit) SendMessage(target, Msg::EditSetSel, 0, -1);
}

// Makes the window and its controls, hidden until Msg::InitDialog has been handled. Returns
// nullptr when creation fails or the procedure destroys the dialog during that message.
HWnd Build(const DialogTemplate& tpl, int templateId, HWnd owner, DlgProc proc, LParam param,
           bool modal) {
    EnsureDialogClass();
    RegisterControlClasses();
    // A child window given as owner is replaced by its top-level window; without an owner the
    // active window takes the part.
    if (owner) owner = GetTopLevel(owner);
    if (!owner) owner = GetActiveWindow();

    QFont font(ToQt(FontSubstitute(tpl.fontFace)));
    font.setPointSize(tpl.fontPoints);
    QFontMetrics fm(font);
    auto* d = new Dialog;
    d->proc = proc;
    d->templateId = templateId;
    d->modal = modal;
    d->param = param;
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Average width of the 52 letters, rounded: an advance of 338 gives 338 / 26 = 13, then (13 +
    // 1) / 2 = 7. The lower bound of 1 keeps the scaling from collapsing to zero.
    d->baseX = std::max(1, (fm.horizontalAdvance(letters) / 26 + 1) / 2);
    d->baseY = std::max(1, fm.height());

    int width = Scale(tpl.cx, d->baseX, 4), height = Scale(tpl.cy, d->baseY, 8);
    int x = UseDefault, y = UseDefault;
    // A template position is in dialog units from the owner's client corner; without an owner the
    // pair is used unscaled as screen coordinates. With no position the dialog is centred on the
    // owner or the screen.
    if (tpl.position) {
        Point p = owner ? ClientToScreen(owner, Point{Scale(tpl.position->first, d->baseX, 4),
                                                      Scale(tpl.position->second, d->baseY, 8)})
                        : Point{tpl.position->first, tpl.position->second};
        x = p.x;
        y = p.y;
    } else {
        Rect area = owner ? GetWindowRect(owner) : ScreenRect();
        x = area.left + (area.Width() - width) / 2;
        y = area.top + (area.Height() - height) / 2;
    }
    std::uint32_t style = WsPopup;
    if (!tpl.noCaption) style |= WsCaption;
    if (tpl.sysMenu) style |= WsSysMenu;
    HWnd dlg =
        CreateWindow(kDialogClass, tpl.caption, style, x, y, width, height, owner, 0, nullptr, d);
    if (!dlg) {
        // No window was made, so no Msg::Destroy will free the record.
        delete d;
        return nullptr;
    }
    QWidget* frame = OuterWidget(dlg);
    frame->setFont(font);
    frame->setFixedSize(width, height);
    if (tpl.noCaption) frame->setWindowFlag(Qt::FramelessWindowHint);
    if (!tpl.sysMenu) frame->setWindowFlag(Qt::WindowCloseButtonHint, false);
    if (modal) frame->setWindowModality(Qt::ApplicationModal);

    HWnd firstTab = nullptr;
    HWnd previousStatic = nullptr;
    HWnd previous = nullptr;
    // Controls are made in template order, and later steps depend on it: labels name the control
    // after them, and TabStops walks the children in this order.
    for (const auto& c : tpl.controls) {
        HWnd h = CreateWindow(c.className, c.text, c.style | WsChild, Scale(c.x, d->baseX, 4),
                              Scale(c.y, d->baseY, 8), Scale(c.cx, d->baseX, 4),
                              Scale(c.cy, d->baseY, 8), dlg, c.id);
        if (!h) {
            std::fprintf(stderr, "dialog %d: cannot make control class \"%s\" id %d\n", templateId,
                         c.className.c_str(), c.id);
            // On failure the two kinds part: Msg::Destroy frees a modeless record, while a modal
            // one is left for the delete below.
            if (modal) d->ended = true;
            DestroyWindow(dlg);
            if (modal) delete d;
            return nullptr;
        }
        // A static with a mnemonic becomes the buddy label of the very next control, so with
        // "&Name:" before an edit, Alt+N moves to the edit.
        if (previousStatic) {
            if (auto* label = qobject_cast<QLabel*>(WidgetOf(previousStatic)))
                label->setBuddy(WidgetOf(h));
            previousStatic = nullptr;
        }
        // a control without a text of its own is known by the static just before it,
        // as screen readers name the controls of a dialog
        if (previous && previous->control == ControlType::Static &&
            (previous->style & SsKindMask) != SsFrame && h->control != ControlType::Static &&
            h->control != ControlType::Button)
            SetLabelOf(h, previous);
        previous = h;
        if (h->control == ControlType::Static && c.text.find('&') != std::string::npos)
            previousStatic = h;
        // Lowered beneath its siblings, so that the group box does not cover the controls it
        // surrounds or take their mouse clicks.
        if (h->control == ControlType::Button && (c.style & BsKindMask) == BsGroupBox)
            WidgetOf(h)->lower();
        if (!firstTab && (c.style & WsTabStop) && !(c.style & WsDisabled)) firstTab = h;
    }
    // Without an enabled tab stop the first enabled control that is not a static is offered
    // instead.
    if (!firstTab) {
        for (HWnd c : dlg->children)
            if (c->control != ControlType::Static && !(c->style & WsDisabled)) {
                firstTab = c;
                break;
            }
    }
    // Sent before the window is shown, so the procedure can fill the controls unseen. It gets the
    // proposed focus control in wp; returning 0 means it has set the focus itself.
    LResult focusDefault =
        SendMessage(dlg, Msg::InitDialog, reinterpret_cast<WParam>(firstTab), param);
    // The procedure may have destroyed the dialog, or below just the proposed control, so both are
    // tested again.
    if (!IsWindow(dlg)) return nullptr;
    ShowWindow(dlg, SwShow);
    if (focusDefault && firstTab && IsWindow(firstTab)) FocusDialogControl(firstTab);
    return dlg;
}

// Tab stops of a dialog in creation order: visible, enabled controls with WsTabStop.
std::vector<HWnd> TabStops(HWnd dlg) {
    std::vector<HWnd> out;
    for (HWnd c : dlg->children)
        if ((c->style & WsTabStop) && IsWindowVisible(c) && IsWindowEnabled(c)) out.push_back(c);
    return out;
}

} // namespace

int DialogBox(const DialogTemplate& tpl, int templateId, HWnd owner, DlgProc proc, LParam param) {
    // Remembered before Build moves the focus, and given back once the dialog is gone.
    HWnd focus = GetFocus();
    HWnd dlg = Build(tpl, templateId, owner, proc, param, true);
    if (!dlg) return -1;
    // Kept in a local because Msg::Destroy clears dlg->dialog, while the loop condition and the
    // result still need the record.
    Dialog* d = dlg->dialog;
    if (!d) return -1;
    if (Hook()) {
        // Deferred to the first turn of the event loop, so the hook meets a running dialog. With
        // the frame as context the call is dropped if the frame dies first.
        QTimer::singleShot(0, OuterWidget(dlg), [dlg, templateId] {
            if (IsWindow(dlg) && dlg->dialog && !dlg->dialog->ended && Hook())
                Hook()(templateId, dlg);
        });
    }
    // Destroying the window also ends the loop; the result is then 0 unless EndDialog had set one.
    RunModalLoop([&] { return d->ended || !IsWindow(dlg); });
    int result = d->result;
    // EndDialog has merely hidden the window. It must go before the record is deleted, since
    // Msg::Destroy still writes to that record.
    if (IsWindow(dlg)) DestroyWindow(dlg);
    delete d;
    if (focus && IsWindow(focus)) SetFocus(focus);
    return result;
}

int DialogBox(int templateId, HWnd owner, DlgProc proc, LParam param) {
    auto tpl = FindDialogTemplate(templateId);
    if (!tpl) return -1;
    return DialogBox(*tpl, templateId, owner, proc, param);
}

HWnd CreateDialog(const DialogTemplate& tpl, int templateId, HWnd owner, DlgProc proc,
                  LParam param) {
    HWnd dlg = Build(tpl, templateId, owner, proc, param, false);
    if (dlg && Hook()) {
        QTimer::singleShot(0, OuterWidget(dlg), [dlg, templateId] {
            // The window and the hook are tested again, as either may have gone between posting
            // and running.
            if (IsWindow(dlg) && Hook()) Hook()(templateId, dlg);
        });
    }
    return dlg;
}

HWnd CreateDialog(int templateId, HWnd owner, DlgProc proc, LParam param) {
    auto tpl = FindDialogTemplate(templateId);
    if (!tpl) return nullptr;
    return CreateDialog(*tpl, templateId, owner, proc, param);
}

// Safe to call from within the dialog procedure: the window is hidden but stays valid until
// DialogBox regains control and destroys it.
bool EndDialog(HWnd dlg, int result) {
    if (!IsWindow(dlg) || !dlg->dialog) return false;
    Dialog* d = dlg->dialog;
    d->result = result;
    d->ended = true;
    ShowWindow(dlg, SwHide);
    // The loop tests its condition between events, so it is woken in case no further input
    // arrives.
    WakeLoop();
    return true;
}

bool IsDialog(HWnd w) {
    return IsWindow(w) && w->dialog;
}
int DialogTemplateId(HWnd dlg) {
    return IsDialog(dlg) ? dlg->dialog->templateId : 0;
}

// Starts at w itself, so a dialog yields itself and a control the nearest dialog above it.
HWnd DialogOf(HWnd w) {
    while (IsWindow(w)) {
        if (w->dialog) return w;
        w = GetParent(w);
    }
    return nullptr;
}

bool SetDlgItemText(HWnd dlg, int id, std::string_view text) {
    HWnd item = GetDlgItem(dlg, id);
    return item && SetWindowText(item, text);
}

std::string GetDlgItemText(HWnd dlg, int id) {
    return GetWindowText(GetDlgItem(dlg, id));
}

bool SetDlgItemInt(HWnd dlg, int id, int value, bool isSigned) {
    // Unsigned output reinterprets the bits: with a 32-bit int, -1 becomes "4294967295", which
    // GetDlgItemInt would refuse as out of range.
    std::string text =
        isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value));
    return SetDlgItemText(dlg, id, text);
}

// Strict parse: the whole text between the outer blanks must be a number. " -12 " gives -12, while
// "12a", "+5" and "- 5" give 0 with `ok` false, so `ok` is what tells a failure from a real 0.
int GetDlgItemInt(HWnd dlg, int id, bool* ok, bool isSigned) {
    if (ok) *ok = false;
    HWnd item = GetDlgItem(dlg, id);
    if (!item) return 0;
    std::string t = GetWindowText(item);
    std::size_t b = t.find_first_not_of(' ');
    std::size_t e = t.find_last_not_of(' ');
    if (b == std::string::npos) return 0;
    std::string_view s(t.data() + b, e - b + 1);
    bool negative = false;
    if (isSigned && !s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    // from_chars accepts a minus itself, so without this test "--5" would be read as 5.
    if (s.empty() || s.front() == '+' || s.front() == '-') return 0;
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size()) return 0;
    if (negative) v = -v;
    // Limits are those of 16 bits, not of int: 40000 passes as unsigned but fails as signed.
    long long lo = isSigned ? -32768 : 0, hi = isSigned ? 32767 : 65535;
    if (v < lo || v > hi) return 0;
    if (ok) *ok = true;
    return static_cast<int>(v);
}

bool CheckDlgButton(HWnd dlg, int id, unsigned state) {
    HWnd item = GetDlgItem(dlg, id);
    if (!item) return false;
    SendMessage(item, Msg::ButtonSetCheck, state, 0);
    return true;
}

unsigned IsDlgButtonChecked(HWnd dlg, int id) {
    return static_cast<unsigned>(SendMessage(GetDlgItem(dlg, id), Msg::ButtonGetCheck));
}

// Both ends are included and ids without a control are skipped. A `check` outside the range leaves
// the whole group unchecked.
bool CheckRadioButton(HWnd dlg, int first, int last, int check) {
    if (!IsWindow(dlg)) return false;
    for (int id = first; id <= last; ++id)
        if (HWnd item = GetDlgItem(dlg, id))
            SendMessage(item, Msg::ButtonSetCheck, id == check ? Checked : Unchecked, 0);
    return true;
}

bool EnableDlgItem(HWnd dlg, int id, bool enable) {
    HWnd item = GetDlgItem(dlg, id);
    if (!item) return false;
    EnableWindow(item, enable);
    return true;
}

LResult SendDlgItemMessage(HWnd dlg, int id, Msg msg, WParam wp, LParam lp) {
    return SendMessage(GetDlgItem(dlg, id), msg, wp, lp);
}

bool DlgDirList(HWnd dlg, std::string& pattern, int listId, int staticId, unsigned attributes) {
    std::string mask = pattern;
    // Cuts after the last separator: "C:\QUILLON\*.CRD" gives the directory "C:\QUILLON\" and the
    // mask "*.CRD".
    auto cut = pattern.find_last_of("\\/:");
    if (cut != std::string::npos) {
        std::string dir = pattern.substr(0, cut + 1);
        mask = pattern.substr(cut + 1);
        // A bare drive such as "A:" becomes "A:.", the current directory of that drive.
        if (dir.back() == ':') dir += '.';
        // Done before `pattern` or the list is changed, so a failure leaves both as they were.
        if (SetCurrentDirectory(dir) != FileError::None) return false;
    }
    if (mask.empty()) mask = "*.*";
    pattern = mask;
    if (HWnd list = GetDlgItem(dlg, listId)) {
        bool combo = list->control == ControlType::ComboBox;
        SendMessage(list, combo ? Msg::ComboResetContent : Msg::ListResetContent);
        SendMessage(list, combo ? Msg::ComboDir : Msg::ListDir, attributes,
                    reinterpret_cast<LParam>(mask.c_str()));
    }
    if (staticId) SetDlgItemText(dlg, staticId, CurrentDirectory());
    return true;
}

bool DlgDirSelect(HWnd dlg, std::string& out, int listId) {
    out.clear();
    HWnd list = GetDlgItem(dlg, listId);
    if (!list) return false;
    bool combo = list->control == ControlType::ComboBox;
    LResult sel = SendMessage(list, combo ? Msg::ComboGetCurSel : Msg::ListGetCurSel);
    if (sel < 0) return false;
    std::string item;
    SendMessage(list, combo ? Msg::ComboGetLBText : Msg::ListGetText, static_cast<WParam>(sel),
                reinterpret_cast<LParam>(&item));
    // Drives are listed as "[-c-]" and directories as "[NAME]". The drive form also fits the
    // directory test, so it must be tried first; "[-c-]" gives "C:".
    if (item.size() >= 5 && item.compare(0, 2, "[-") == 0 &&
        item.compare(item.size() - 2, 2, "-]") == 0) {
        out = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(item[2])))) +
              ":";
        return true;
    }
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
        out = item.substr(1, item.size() - 2) + "\\";
        return true;
    }
    out = item;
    return false;
}

// Scales the four edges separately: with base 7 by 16, the point (4, 8) becomes (7, 16). For a
// window that is no dialog the rectangle comes back unchanged.
Rect MapDialogRect(HWnd dlg, Rect u) {
    if (!IsDialog(dlg)) return u;
    Dialog* d = dlg->dialog;
    return Rect{Scale(u.left, d->baseX, 4), Scale(u.top, d->baseY, 8), Scale(u.right, d->baseX, 4),
                Scale(u.bottom, d->baseY, 8)};
}

DialogOpenHook SetDialogOpenHook(DialogOpenHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

// Returns true when the key is used up and must not reach the control; false lets it be handled as
// ordinary input.
bool DialogKey(HWnd w, unsigned key, bool shift) {
    HWnd dlg = DialogOf(w);
    if (!dlg) return false;
    // the control that counts: a combo box's edit part speaks for its combo box
    HWnd control = w;
    if (control != dlg && GetParent(control) != dlg && GetParent(GetParent(control)) == dlg)
        control = GetParent(control);
    // The control is asked which keys it wants for itself. The question goes to w, the window with
    // the focus, even where `control` is its combo box.
    unsigned code =
        control == dlg ? 0 : static_cast<unsigned>(SendMessage(w, Msg::GetDialogCode, key, 0));
    // Answering may have destroyed the dialog; the key then counts as used.
    if (!IsWindow(dlg)) return true;
    switch (key) {
    case KeyTab: {
        if (code & (DlgcWantTab | DlgcWantAllKeys)) return false;
        auto stops = TabStops(dlg);
        if (stops.empty()) return true;
        auto it = std::find(stops.begin(), stops.end(), control);
        std::size_t i = it == stops.end() ? 0 : static_cast<std::size_t>(it - stops.begin());
        std::size_t n = stops.size();
        // Wraps at both ends: with 4 stops, Shift+Tab on stop 0 gives (0 + 3) % 4 = 3, and Tab on
        // stop 3 gives 0. From a control that is no stop, both directions go to the first.
        std::size_t next = it == stops.end() ? 0 : shift ? (i + n - 1) % n : (i + 1) % n;
        FocusDialogControl(stops[next]);
        return true;
    }
    case KeyReturn: {
        if (code & DlgcWantAllKeys) return false;
        int id = IdOk;
        // A focused push button takes Enter for itself; otherwise the first default button does,
        // and failing that IdOk.
        if (control->control == ControlType::Button && (control->style & BsKindMask) <= BsDefault) {
            id = control->id;
        } else {
            for (HWnd c : dlg->children)
                if (c->control == ControlType::Button && (c->style & BsKindMask) == BsDefault) {
                    id = c->id;
                    break;
                }
        }
        HWnd button = GetDlgItem(dlg, id);
        // A disabled button swallows Enter. With no such button the command is still sent, with a
        // null control.
        if (button && !IsWindowEnabled(button)) return true;
        SendMessage(dlg, Msg::Command, MakeWParam(static_cast<unsigned>(id), BnClicked),
                    ToLParam(button));
        return true;
    }
    case KeyEscape:
        if (code & DlgcWantAllKeys) return false;
        SendMessage(dlg, Msg::Command, MakeWParam(IdCancel, BnClicked),
                    ToLParam(GetDlgItem(dlg, IdCancel)));
        return true;
    default:
        return false;
    }
}

} // namespace plat
