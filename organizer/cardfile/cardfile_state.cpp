#include "organizer/cardfile/cardfile_state.h"

namespace qln {

CardfileState& Cardfile() {
    static CardfileState state;
    return state;
}

}  // namespace qln
