/*
 * Answers dialogs from a test through the dialog-open hook: each opening is recorded, then the
 * action registered for its template runs, or Cancel is pressed. The free functions imitate a user
 * by sending the messages that clicks, typing and selections cause.
 */
#include "platform/testing/dialog_driver.h"

#include "platform/kernel/message_box.h"
#include "platform/user/window_impl.h"

namespace plat::testing {

DialogDriver::DialogDriver() {
    previous_ = SetDialogOpenHook([this](int templateId, HWnd dlg) {
        opened_.push_back(templateId);
        auto it = actions_.find(templateId);
        if (it != actions_.end())
            it->second(dlg);
        else
            PressButton(dlg, IdCancel);
    });
}

DialogDriver::~DialogDriver() {
    // Hands the hook back to its earlier holder, so nested drivers must end in reverse order.
    SetDialogOpenHook(std::move(previous_));
}

void DialogDriver::On(int templateId, std::function<void(HWnd)> action) {
    actions_[templateId] = std::move(action);
}

void PressButton(HWnd dlg, int id) {
    HWnd button = GetDlgItem(dlg, id);
    if (button && button->control == ControlType::Button) {
        SendMessage(button, Msg::ButtonClick);
        return;
    }
    // Without a button of that id the dialog still gets the command, so Cancel works in a dialog
    // that has no such button.
    SendMessage(dlg, Msg::Command, MakeWParam(static_cast<unsigned>(id), BnClicked),
                ToLParam(button));
}

void TypeText(HWnd control, std::string_view text) {
    for (char c : text) {
        // A keystroke may close the window, so this is checked before each character.
        if (!IsWindow(control)) return;
        SendMessage(control, Msg::Char, static_cast<unsigned char>(c), KeyRepeatOne);
    }
}

void PickItem(HWnd dlg, int id, int index) {
    HWnd item = GetDlgItem(dlg, id);
    if (!item) return;
    bool combo = item->control == ControlType::ComboBox;
    SendMessage(item, combo ? Msg::ComboSetCurSel : Msg::ListSetCurSel, static_cast<WParam>(index),
                0);
    // Sent after the selection is set, so the dialog's handler reads the new item.
    SendMessage(dlg, Msg::Command,
                MakeWParam(static_cast<unsigned>(id), combo ? CbnSelChange : LbnSelChange),
                ToLParam(item));
}

} // namespace plat::testing
