// The baseline of start-up: a Qt program that shows one empty window and
// ends at its first paint, timed by bench_startup as probe_startup is.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class FirstPaint : public QWidget {
protected:
    bool event(QEvent* event) override {
        bool done = QWidget::event(event);
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
        return done;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint window;
    window.setWindowTitle("Empty");
    window.show();
    QTimer::singleShot(5000, [] { std::_Exit(3); });
    return app.exec();
}
