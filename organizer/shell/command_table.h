#pragma once
// The command table: for each menu command, the subsystem that carries it out
// and where it comes from.

#include "organizer/base/commands.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace qln {

// Who carries a command out (the subsystem folders of the organizer).
enum class CommandOwner {
    Shell,
    Cardfile,
    Schedule,
    Views,
    Reports,
    Printing,
    Phone,
    DdeServer,
    Extras
};

// Where a command comes from: menu resources 2-6 (bit n for menu n), the
// system menu, or the program itself.
enum CommandSource : unsigned {
    FromMenu2 = 1u << 2,
    FromMenu3 = 1u << 3,
    FromMenu4 = 1u << 4,
    FromMenu5 = 1u << 5,
    FromMenu6 = 1u << 6,
    FromAllMenus = FromMenu2 | FromMenu3 | FromMenu4 | FromMenu5 | FromMenu6,
    FromSystemMenu = 1u << 8,
    FromProgram = 1u << 9, // produced inside the program, in no menu
};

struct CommandEntry {
    unsigned id;
    CommandOwner owner;
    unsigned sources; // CommandSource bits
    std::string_view action;
};

// Every command, in id order.
std::span<const CommandEntry> CommandTable();

// The entry of a command, or nullptr.
const CommandEntry* FindCommand(unsigned id);

// The help context a help command asks for; 0 for the help index, -1 when
// the command is no help command.
int HelpContextOf(unsigned id);

} // namespace qln
