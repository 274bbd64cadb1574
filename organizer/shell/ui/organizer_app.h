#pragma once
// The organizer program: start-up with the real window system, the message
// loop, and what the tests need to start and stop it in process.

#include "organizer/shell/startup.h"

#include <string_view>

namespace qln {

// Runs start-up up to the message loop (the QApplication must exist).
StartOutcome StartOrganizer(std::string_view commandLine, int showCommand);

// Start-up, then the message loop until the main window is gone; the exit code.
int RunOrganizer(std::string_view commandLine, int showCommand);

// Destroys what start-up made without the shutdown sequence (tests).
void TearDownOrganizer();

} // namespace qln
