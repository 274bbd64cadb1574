// A window of ours on a real display that reports the key messages its
// procedure gets, one line each on stdout: "ready <window id>", then
// "down <key>" and "char <code>"; 'q' ends it.
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

plat::LResult ProbeProc(plat::HWnd w, plat::Msg msg, plat::WParam wp, plat::LParam lp) {
    switch (msg) {
    case plat::Msg::KeyDown:
        std::printf("down %u\n", static_cast<unsigned>(wp));
        break;
    case plat::Msg::Char:
        std::printf("char %u\n", static_cast<unsigned>(wp));
        if (wp == 'q') plat::PostQuitMessage(0);
        break;
    case plat::Msg::Destroy:
        plat::PostQuitMessage(0);
        break;
    default:
        break;
    }
    std::fflush(stdout);
    return plat::DefWindowProc(w, msg, wp, lp);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::InitWindowing();
    plat::WindowClass cls;
    cls.name = "KEYPROBE";
    cls.proc = ProbeProc;
    cls.background = QBrush(Qt::white);
    plat::RegisterClass(cls);
    plat::HWnd w = plat::CreateWindow("KEYPROBE", "Quillon key probe", plat::WsOverlapped, 50, 50,
                                      300, 200, nullptr, 0);
    if (!w) return 1;
    plat::ShowWindow(w, plat::SwShow);
    plat::SetFocus(w);
    plat::ProcessPendingMessages();
    std::printf("ready %llu\n",
                static_cast<unsigned long long>(plat::WidgetOf(w)->window()->winId()));
    std::fflush(stdout);
    return plat::RunMessageLoop();
}
