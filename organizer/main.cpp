// The organizer program. The window code lives in the qlnorganizer library;
// this file only hands it the command line.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window("Quillon");
    window.setWindowTitle("Quillon");
    window.resize(640, 480);
    window.show();
    return app.exec();
}
