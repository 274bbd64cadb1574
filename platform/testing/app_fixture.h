#pragma once
// The headless application of window tests. The test main makes the
// QApplication (offscreen); the fixture sets the window layer up, uses a
// resource set of the test's choosing and, at its end, destroys every window
// the test left behind. Install a MessageBoxRecorder after the fixture.

#include "platform/user/window.h"

#include <functional>
#include <string>

namespace plat::testing {

class AppFixture {
public:
    explicit AppFixture(std::string resourceSet = "organizer");
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    // Delivers posted messages, paints and other pending events.
    void Process();
    // Runs the events until `done` holds or `ms` of real time pass; returns done().
    bool WaitFor(const std::function<bool()>& done, int ms = 5000);

private:
    std::string previousSet_;
};

// Delivers timer `id` of a window now, as its period ending would; false when
// the window has no such timer.
bool FireTimer(HWnd w, unsigned id);

// Destroys every top-level window that is left.
void DestroyAllWindows();

} // namespace plat::testing
