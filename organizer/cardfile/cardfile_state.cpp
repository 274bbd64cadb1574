/*
 * Hands out one CardfileState, built on first use; ResetCardfileState replaces the object, so a
 * reference obtained from Cardfile() earlier must not be used afterwards.
 */
#include "organizer/cardfile/cardfile_state.h"

#include <memory>

namespace qln {
namespace {
std::unique_ptr<CardfileState>& Holder() {
    static std::unique_ptr<CardfileState> state = std::make_unique<CardfileState>();
    return state;
}
} // namespace

CardfileState& Cardfile() {
    return *Holder();
}

void ResetCardfileState() {
    Holder() = std::make_unique<CardfileState>();
}

} // namespace qln
