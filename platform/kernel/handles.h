#pragma once
// Handle types that cross the kernel/window boundary. The window layer defines
// the classes; the kernel and the organizer's logic only pass the pointers on.

namespace plat {

class Window;
using HWnd = Window*;

} // namespace plat
