// The organizer program. The window code lives in the qlnorganizer library;
// this file only hands it the command line.
#include "organizer/shell/first_start.h"
#include "organizer/shell/ui/organizer_app.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/codepage.h"
#include "platform/user/window.h"

#include <QApplication>

#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The run command prepares a default prefix until the installer exists.
    if (const char* prepare = std::getenv("QUILLON_PREPARE_PREFIX"); prepare && *prepare == '1') {
        std::time_t now = static_cast<std::time_t>(plat::Now());
        std::tm local{};
        localtime_r(&now, &local);
        qln::PrepareDefaultPrefix(local.tm_year);
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return qln::RunOrganizer(plat::Utf8ToAnsi(commandLine), plat::SwShowNormal);
}
