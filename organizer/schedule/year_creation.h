#pragma once
// Creating calendar, call and task year files from the "Create Calendar"
// dialog (dialog 44; "Create Call" for the calls, "Create Task" for the
// tasks): the year and count rules, the overwrite question, and the progress
// shown while a file is written.

#include "organizer/base/progress_view.h"
#include "organizer/schedule/disk_space.h"
#include "organizer/schedule/schedule_days.h"

#include <functional>
#include <string>
#include <string_view>

namespace qln {

// Year files made here: YearFileKind::Calendar, Calls and Tasks.

// Writes a new year file; an existing one is replaced only after "File
// Existed. OK for Overwrite" (the path as caption; system-modal for calls and
// tasks) is answered OK. 1 when written, 0 when refused or failed (after a message).
int CreateCalendarYear(std::string_view path, CreationProgressView* progress);
int CreateCallYear(std::string_view path, CreationProgressView* progress);
int CreateTaskYear(std::string_view path, CreationProgressView* progress);

// What dialog 44 opens with: the current year in four digits and a count of 1.
struct CreateYearsDefaults {
    std::string year;
    std::string count;
};
CreateYearsDefaults CreateYearsDialogDefaults(plat::TimeValue now);

// The dialog's caption for a kind: "Create Calendar" as the template has it,
// or with the word after the first space replaced by "Call" or "Task".
std::string CreateYearsCaption(std::string_view templateCaption, YearFileKind kind);

// OK pressed in dialog 44 with these texts. KeepOpen leaves the dialog up (a
// message about the year or count -- a year that is not a number among them --
// or too little disk space); Close ends it after the files were created. For each created
// year `created` is told the year code (stored recurrences of that year are
// dropped there), and a current day whose file was missing becomes editable.
enum class CreateYearsOutcome { KeepOpen, Close };
CreateYearsOutcome CreateYearsFromDialog(ScheduleDays& days, YearFileKind kind,
                                         std::string_view yearText, std::string_view countText,
                                         CreationProgressView* progress,
                                         const std::function<void(int yearCode)>& created = {});

} // namespace qln
