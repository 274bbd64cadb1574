/*
 * Sets up windowing for a test and undoes it afterwards, with helpers that run events, fire timers
 * and destroy leftover windows.
 */
#include "platform/testing/app_fixture.h"

#include "platform/kernel/string_table.h"
#include "platform/user/message_loop.h"
#include "platform/user/window_impl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace plat::testing {

AppFixture::AppFixture(std::string resourceSet) : previousSet_(ResourceSet()) {
    UseResourceSet(resourceSet);
    InitWindowing();
}

AppFixture::~AppFixture() {
    DestroyAllWindows();
    // Events left by the destroyed windows run here, before the quit state is cleared and the old
    // resource set returns.
    Process();
    ClearQuit();
    UseResourceSet(previousSet_);
}

void AppFixture::Process() {
    ProcessPendingMessages();
}

bool AppFixture::WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asked again so that a condition met in the last pass counts even after the time is up.
    return done();
}

bool FireTimer(HWnd w, unsigned id) {
    if (!IsWindow(w) || !w->timers.count(id)) return false;
    SendMessage(w, Msg::Timer, id, 0);
    return true;
}

void DestroyAllWindows() {
    // Destroying one window can take others in the list with it.
    for (HWnd w : LiveTopLevels())
        if (IsWindow(w)) DestroyWindow(w);
}

} // namespace plat::testing
