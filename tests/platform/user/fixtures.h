#pragma once
// The resource set of the window tests: menu 9, accelerator table 9, dialog
// template 9 (and 10, which names a class nobody registered).
namespace usertest {
inline constexpr const char* kSet = "usertest";
}
