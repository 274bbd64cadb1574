/*
 * Runs the program's Qt event loops and keeps a stack of those in progress, innermost last.
 * Accelerators are looked up in the top entry alone, so a nested loop suspends the main loop's
 * table just by pushing an empty entry. The quit flag and code are shared by the loops and stay
 * set while the stack unwinds; RunMessageLoop clears them once the stack is empty.
 */
#include "platform/user/message_loop.h"

#include "platform/user/window_impl.h"

#include "platform/kernel/string_table.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <map>

namespace plat {
namespace {

struct LoopContext {
    HWnd accelWindow = nullptr;
    HAccel accel = nullptr;
    QEventLoop* loop = nullptr;
};

std::vector<LoopContext>& Loops() {
    static std::vector<LoopContext> loops;
    return loops;
}

bool g_quit = false;
int g_quitCode = 0;

} // namespace

HAccel LoadAccelerators(int id) {
    static std::map<std::pair<std::string, int>, AcceleratorTable> tables;
    auto key = std::make_pair(ResourceSet(), id);
    if (auto it = tables.find(key); it != tables.end()) return &it->second;
    auto t = FindAcceleratorTable(id);
    if (!t) return nullptr;
    // Map nodes stay put when others are added, so the pointer remains valid. A missing table is
    // not remembered and is searched for again next time.
    return &tables.emplace(key, std::move(*t)).first->second;
}

std::optional<unsigned> FindAccelerator(HAccel accel, unsigned key, unsigned modifiers) {
    if (!accel) return std::nullopt;
    for (const auto& a : accel->entries)
        if (a.key == key && a.modifiers == modifiers) return a.command;
    return std::nullopt;
}

bool TranslateLoopAccelerator(HWnd target, unsigned key, unsigned modifiers) {
    if (Loops().empty()) return false;
    const LoopContext& top = Loops().back();
    if (!top.accel || !IsWindow(top.accelWindow) || !IsWindow(target)) return false;
    auto cmd = FindAccelerator(top.accel, key, modifiers);
    if (!cmd) return false;
    // Copied out because `top` refers into the vector, which a nested loop started by the command
    // may reallocate.
    HWnd w = top.accelWindow;
    if (AcceleratorCommandAllowed(w, *cmd) && IsWindow(w))
        SendMessage(w, Msg::Command, MakeWParam(*cmd, FromAccelerator), 0);
    return true;
}

int RunMessageLoop(HWnd accelWindow, HAccel accel) {
    QEventLoop loop;
    Loops().push_back({accelWindow, accel, &loop});
    // exit() has no effect on a loop that is not running, so a quit posted earlier must skip
    // exec().
    if (!g_quit) loop.exec();
    Loops().pop_back();
    int code = g_quitCode;
    if (Loops().empty()) {
        g_quit = false;
        g_quitCode = 0;
    }
    return code;
}

bool RunModalLoop(const std::function<bool()>& done) {
    QEventLoop loop;
    Loops().push_back({nullptr, nullptr, &loop});
    while (!g_quit && !done())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    Loops().pop_back();
    return !g_quit;
}

void WakeLoop() {
    if (auto* d = QCoreApplication::eventDispatcher()) d->wakeUp();
}

void ProcessPendingMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PostQuitMessage(int code) {
    g_quit = true;
    g_quitCode = code;
    // Entries pushed by NestedLoopScope carry no loop pointer.
    for (auto& l : Loops())
        if (l.loop) l.loop->exit(code);
    WakeLoop();
}

bool QuitRequested() {
    return g_quit;
}

void ClearQuit() {
    g_quit = false;
    g_quitCode = 0;
}

NestedLoopScope::NestedLoopScope() {
    Loops().push_back({nullptr, nullptr, nullptr});
}
NestedLoopScope::~NestedLoopScope() {
    Loops().pop_back();
}

} // namespace plat
