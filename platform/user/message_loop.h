#pragma once
// The message loop: the program's main loop, which lets an accelerator table
// translate keys into commands first, and the nested loops of modal dialogs,
// message boxes and popup menus, which do not.

#include "platform/user/window.h"

#include <functional>

namespace plat {

using HAccel = const AcceleratorTable*;

// Accelerator table `id` of the current resource set; nullptr when missing.
// Tables are loaded once and live to the end of the program.
HAccel LoadAccelerators(int id);

// Runs until Msg::Quit; keys pressed in any window of the program are first
// looked up in `accel` and become Msg::Command (notification FromAccelerator)
// sent to `accelWindow`. Returns the quit code.
int RunMessageLoop(HWnd accelWindow = nullptr, HAccel accel = nullptr);

// Runs a nested loop until `done` returns true (checked after each event) or
// the program quits; no accelerators. Returns false when a quit ended it (the
// quit is passed on to the outer loop).
bool RunModalLoop(const std::function<bool()>& done);

// Wakes the innermost loop so that it checks its condition again.
void WakeLoop();

// Delivers the posted messages and other pending events without waiting.
void ProcessPendingMessages();

// Forgets a quit that no loop took (for tests that quit without a main loop).
void ClearQuit();

// True once PostQuitMessage was called (until the outermost loop returns).
bool QuitRequested();

// Marks a nested loop that Qt runs itself (a popup menu, a message box):
// no accelerator translation while it lives.
class NestedLoopScope {
public:
    NestedLoopScope();
    ~NestedLoopScope();
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;
};

// The accelerator look-up itself: the command of a key with its modifiers
// (AccelModifier bits), or nothing.
std::optional<unsigned> FindAccelerator(HAccel accel, unsigned key, unsigned modifiers);

} // namespace plat
