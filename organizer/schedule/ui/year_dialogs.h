#pragma once
// The dialog of year-file creation: "Create Calendar" (template 44) for the
// calendar (command 320) and, captioned "Create Call" or "Create Task", for the
// calls (command 376) and the tasks (command 345), with the "Creating"
// progress box of base/ui.

#include "organizer/base/ui/creating_dialog.h"
#include "organizer/schedule/year_creation.h"
#include "platform/user/window.h"

#include <functional>

namespace qln {

// Template 44's procedure; its creation parameter is a CreateYearsContext*.
struct CreateYearsContext {
    ScheduleDays* days = nullptr;
    YearFileKind kind = YearFileKind::Calendar;
    std::function<void(int yearCode)> created; // drops the stored recurrences of a new year
    unsigned pauseMs = kCreatingPauseMs;
};
plat::LResult CREATEYEARSDLGPROC(plat::HWnd dlg, plat::Msg msg, plat::WParam wp, plat::LParam lp);

// Commands 320, 376 and 345: runs dialog 44; 1 when it ended after creating, 0 on Cancel.
int CreateYearFiles(plat::HWnd owner, CreateYearsContext& context);

} // namespace qln
