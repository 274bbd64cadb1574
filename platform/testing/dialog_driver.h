#pragma once
// Acts on dialogs for a test: when template N opens (its modal loop starts, or
// a modeless one is made) the action registered for N runs with the dialog; it
// fills controls and presses buttons. Dialogs without an action are recorded
// and cancelled, so that no test waits on a dialog nobody answers.

#include "platform/user/dialog.h"

#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace plat::testing {

class DialogDriver {
public:
    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    void On(int templateId, std::function<void(HWnd dlg)> action);
    // Every template opened while the driver lived, in order.
    const std::vector<int>& Opened() const { return opened_; }

private:
    DialogOpenHook previous_;
    std::map<int, std::function<void(HWnd)>> actions_;
    std::vector<int> opened_;
};

// Presses a button as a click does: the dialog hears Msg::Command (id, BnClicked).
void PressButton(HWnd dlg, int id);
// Types text into a control as the keyboard would: a character message each,
// through the control's procedures (subclasses included).
void TypeText(HWnd control, std::string_view text);
// Picks a list or combo box line as the user does: selection and notification.
void PickItem(HWnd dlg, int id, int index);

} // namespace plat::testing
