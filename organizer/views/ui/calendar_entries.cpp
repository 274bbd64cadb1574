#include "organizer/views/ui/calendar_entries.h"

namespace qln {

bool OpenEventEntry(plat::HWnd, int) {
    return false;
}
bool OpenCallEntry(plat::HWnd, int) {
    return false;
}

} // namespace qln
