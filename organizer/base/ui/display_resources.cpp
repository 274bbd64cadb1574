/*
 * Holds the shared display resources, constructed on the first call.
 */
#include "organizer/base/ui/display_resources.h"

namespace qln {

DisplayResources& Display() {
    static DisplayResources display;
    return display;
}

} // namespace qln
