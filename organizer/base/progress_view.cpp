/*
 * Builds the progress text with the percentage rounded down: 2 of 3 gives 66, total 0 gives 0.
 */
#include "organizer/base/progress_view.h"

#include "organizer/base/string_ids.h"
#include "platform/kernel/string_table.h"

namespace qln {

std::string CompletionText(int done, int total) {
    return std::to_string(total > 0 ? done * 100 / total : 0) +
           plat::LoadString(kIdsPercentCompleted);
}

} // namespace qln
