#pragma once
// Message boxes as the logic code sees them. The window layer installs the
// backend that shows a real box; the testing part installs a recorder; with no
// backend the box is written to stderr and answered with its first button.

#include "platform/kernel/handles.h"

#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Style bits (values as on the original platform, so they can be stored).
enum MessageBoxStyle : unsigned {
    MbOk = 0x0000,
    MbOkCancel = 0x0001,
    MbYesNoCancel = 0x0003,
    MbYesNo = 0x0004,
    MbButtonMask = 0x000F,
    MbIconStop = 0x0010,
    MbIconQuestion = 0x0020,
    MbIconWarning = 0x0030,
    MbIconInformation = 0x0040,
    MbIconMask = 0x00F0,
    MbDefButton2 = 0x0100,
    MbSystemModal = 0x1000,
};

// The button pressed.
enum MessageBoxResult : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

struct MessageBoxRequest {
    HWnd owner = nullptr;
    std::string text;    // Windows-1252, as the program holds it
    std::string caption; // Windows-1252
    unsigned style = MbOk;
    int stringId = 0; // string-table number the text came from, 0 if none
};

using MessageBoxBackend = std::function<int(const MessageBoxRequest&)>;

// Shows the box and returns the button pressed.
int MessageBox(const MessageBoxRequest& request);
int MessageBox(HWnd owner, std::string_view text, std::string_view caption, unsigned style);

// The answer a box gets when nobody is there to press: its first button.
int FirstButtonOf(unsigned style);

// Installs a backend; returns the previous one so that it can be restored.
MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend);

} // namespace plat

namespace plat {

// The warning beep. The window layer installs the sound; the testing part counts.
void Beep();
std::function<void()> SetBeepBackend(std::function<void()> backend);

} // namespace plat
