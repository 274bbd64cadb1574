#pragma once
// Moving the unfinished calls and daily tasks of one day into the free rows
// of another, directly in the year files: on request, and automatically for
// the last three days into today. The days in memory are not touched: the
// caller saves the current day of the kind before and loads it again after.

#include "organizer/schedule/schedule_days.h"
#include "platform/kernel/clock.h"

#include <functional>
#include <string>
#include <string_view>

namespace qln {

enum class ForwardKind { Calls, Tasks };

// Moves the rows of `source` that are used and not done, in row order, into
// the free rows of `target`, as far as rows and text room allow: 1 when both
// records were read and written, 0 otherwise (the same day; a missing source
// year file, message 837 / 839; a missing target year file, the same message
// when `tellMissingTarget`; a day in use or a full target, silently). Every
// stop puts back the status bytes it set; the target is written before the
// source, so a failed write never loses a row.
int ForwardCalls(ScheduleDays& days, plat::TimeValue source, plat::TimeValue target,
                 bool tellMissingTarget = true);
int ForwardTasks(ScheduleDays& days, plat::TimeValue source, plat::TimeValue target,
                 bool tellMissingTarget = true);
int ForwardDay(ScheduleDays& days, ForwardKind kind, plat::TimeValue source, plat::TimeValue target,
               bool tellMissingTarget = true);

// Forwards today - 3, today - 2 and today - 1 into today, ending at the first
// step that returns 0. The kind's current day (the calendar's for calls, the
// task windows' for tasks) holds each source while the steps run and is today
// afterwards. Returns the number of steps that moved their day.
int AutoForward(ScheduleDays& days, ForwardKind kind, plat::TimeValue today);

// The forward dialog (1025) and what its caller does with its answer.

// The template's caption "Forward Daily " with "Call" or "Task" appended.
std::string ForwardDialogCaption(std::string_view templateCaption, ForwardKind kind);

// The day kept within the month's length when month (0-11) or year changes.
int DayCutToMonth(int yearCode, int mon, int day);

// Stores the dialog's check box under AUTOCALLFORWARD or AUTOTASKFORWARD as
// "1" or "0"; false when the settings file could not be written.
bool StoreAutoForwardSetting(ForwardKind kind, bool on);

// After "&Forward": the current day of the kind is saved, its rows forwarded
// to `target` in the files, and the day loaded again and redrawn. The window
// of the kind supplies save and reload; the result is ForwardDay's.
struct ForwardHooks {
    std::function<void()> saveCurrentDay;
    std::function<void()> reloadCurrentDay;
};
int ForwardCurrentDay(ScheduleDays& days, ForwardKind kind, plat::TimeValue target,
                      const ForwardHooks& hooks);

} // namespace qln
