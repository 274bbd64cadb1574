// The organizer's start-up as the program makes it (main.cpp), ended at the
// first paint of its windows after the cardfile named on the command line is
// open. Started and timed by bench_startup. Usage: probe_startup [CARDFILE].
#include "organizer/shell/ui/organizer_app.h"
#include "platform/kernel/codepage.h"
#include "platform/user/window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdlib>
#include <string>

namespace {

// Ends the process once the paint that follows start-up is done.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(object, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string commandLine = argc > 1 ? argv[1] : "";
    if (qln::StartOrganizer(plat::Utf8ToAnsi(commandLine), plat::SwShowNormal) !=
        qln::StartOutcome::Running)
        return 1;
    FirstPaint watch;
    app.installEventFilter(&watch);
    QTimer::singleShot(5000, [] { std::_Exit(3); }); // no paint came
    return app.exec();
}
