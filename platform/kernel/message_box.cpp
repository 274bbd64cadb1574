/*
 * Routes message boxes and beeps to whichever backend is installed and settles the answer itself
 * when there is none. Each backend is one process-wide function object, and the setters swap it
 * and hand back the previous one, so a caller can put it back afterwards.
 */
#include "platform/kernel/message_box.h"

#include <cstdio>
#include <utility>

namespace plat {
namespace {
MessageBoxBackend& Backend() {
    static MessageBoxBackend backend;
    return backend;
}
} // namespace

int FirstButtonOf(unsigned style) {
    // Only the low four bits choose the buttons, so icon and default-button bits have no effect:
    // 0x0124 masks to 4, MbYesNo, and gives IdYes.
    switch (style & MbButtonMask) {
    case MbYesNo:
    case MbYesNoCancel:
        return IdYes;
    default:
        return IdOk;
    }
}

int MessageBox(const MessageBoxRequest& request) {
    if (auto& backend = Backend()) return backend(request);
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return FirstButtonOf(request.style);
}

int MessageBox(HWnd owner, std::string_view text, std::string_view caption, unsigned style) {
    return MessageBox(MessageBoxRequest{owner, std::string(text), std::string(caption), style, 0});
}

MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend) {
    return std::exchange(Backend(), std::move(backend));
}

} // namespace plat

namespace plat {
namespace {
std::function<void()>& BeepBackend() {
    static std::function<void()> backend;
    return backend;
}
} // namespace

void Beep() {
    if (auto& backend = BeepBackend()) backend();
}

std::function<void()> SetBeepBackend(std::function<void()> backend) {
    return std::exchange(BeepBackend(), std::move(backend));
}

} // namespace plat
