#pragma once
// The resource set of the window tests: menu 9, accelerator table 9, dialog
// template 9 (and 10, which names a class nobody registered); window classes
// registered for one test.
#include "platform/user/window.h"

#include <string>

namespace usertest {
inline constexpr const char* kSet = "usertest";

// A window class for one test: registered at once, unregistered when it goes,
// also when a failed assertion ends the test early.
class ScopedClass {
public:
    explicit ScopedClass(const plat::WindowClass& cls)
        : name_(cls.name), registered_(plat::RegisterClass(cls)) {}
    ~ScopedClass() {
        if (registered_) plat::UnregisterClass(name_);
    }
    ScopedClass(const ScopedClass&) = delete;
    ScopedClass& operator=(const ScopedClass&) = delete;

    bool Registered() const { return registered_; }

private:
    std::string name_;
    bool registered_;
};
} // namespace usertest
