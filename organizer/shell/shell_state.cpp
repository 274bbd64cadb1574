/*
 * Hands out the program's one ShellState, built on first use.
 */
#include "organizer/shell/shell_state.h"

namespace qln {

ShellState& Shell() {
    static ShellState state;
    return state;
}

}  // namespace qln
