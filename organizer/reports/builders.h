#pragma once
// The six report builders of the Report menu: card, history, global, task,
// calendar and call. Each fills a ReportBuild (the column table with its
// TOTAL record, the rows, the kind and the row texts in a temporary file)
// for WriteReportFile. A build that fails or finds nothing has shown its
// message and gives nothing; its temporary file is gone in every case.

#include "organizer/cardfile/card_store.h"
#include "organizer/reports/report_state.h"
#include "organizer/schedule/task_lists.h"
#include "organizer/views/special_days.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

// The width of a text in the report device's font, in 1/1440 inch.
using ReportTextWidth = std::function<int(std::string_view)>;

inline constexpr std::size_t kReportRowLimit = 350; // rows a dialog report keeps
inline constexpr int kReportSpanYears = 3;          // To year - From year at most

// A From, To or Due Before date of the report dialogs: day 1-31 (255 =
// unset), month 1-12, year code.
struct ReportDate {
    int day = 255;
    int mon = 1;
    int year = 0;
    bool IsSet() const { return day != 255; }
    friend bool operator==(const ReportDate&, const ReportDate&) = default;
};
// -1, 0 or 1 as a is before, on or after b (both set).
int CompareReportDates(ReportDate a, ReportDate b);

// A date as the report shows it and ParseDate reads it back: month/day/year
// without zero padding, the year in two digits for 1971-1998 ("3/5/92") and
// four otherwise ("1/5/2026"). `mon` is 0-11.
std::string ReportDateText(int yearCode, int mon, int day);
// The DATE cell: the weekday's first three letters, a space and the date ("Thu 3/5/92").
std::string ReportDateStamp(int yearCode, int mon, int day);

// The check of a time span: 0 when it may be built, else the message
// (1821 both dates, 1802 From after To, 1844 more than four years).
int CheckReportSpan(ReportDate from, ReportDate to);

// ---- Card report --------------------------------------------------------

// The chosen fields, in the order chosen, over every card of the store.
std::optional<ReportBuild> BuildCardReport(const CardStore& store,
                                           const std::vector<std::string>& fields,
                                           const ReportTextWidth& width);

// ---- History report -----------------------------------------------------

struct HistoryReportOptions {
    bool letter = false, calendar = false, call = false;
    ReportDate from, to; // each optional
};
// The column a history tag goes to (the tag without its brackets, 6-8
// characters): 0 LETTER, 1 CALENDAR, 2 CALL as called, 3 CALL as answered;
// -1 for a bracket that starts no entry.
int HistoryTagColumn(std::string_view tag);
std::optional<ReportBuild> BuildHistoryReport(const CardStore& store,
                                              const HistoryReportOptions& options,
                                              const ReportTextWidth& width);

// ---- Global report ------------------------------------------------------

inline constexpr std::size_t kGlobalNameMax = 20;
struct GlobalReportOptions {
    ReportDate from, to;
    std::string name; // empty: every item
};
// "(11:00am) ", "(12:30pm) ": the start of an event as the global report shows it.
std::string GlobalStartText(int slot);
std::optional<ReportBuild> BuildGlobalReport(const std::string& dataDirectory,
                                             const GlobalReportOptions& options,
                                             const ReportTextWidth& width);

// ---- Task report --------------------------------------------------------

inline constexpr int kNoChoice = 255;
struct TaskReportOptions {
    bool master = false;
    ReportDate from, to; // daily mode
    bool selectAll = false;
    std::array<bool, 3> priority{}; // 1, 2, 3
    bool completed = false, overdue = false;
    std::array<int, 3> categories{kNoChoice, kNoChoice, kNoChoice}; // indexes into the lists
    std::array<int, 3> assignees{kNoChoice, kNoChoice, kNoChoice};
    ReportDate dueBefore;
    plat::TimeValue today = 0;
};
// The names of a category or assignee list, in order.
std::vector<std::string> TaskListNames(std::span<const char> list);
// Daily mode reads the task year files; master mode the master list's file
// in the data directory (written back by the caller first).
std::optional<ReportBuild> BuildTaskReport(const std::string& dataDirectory,
                                           const TaskReportOptions& options, const TaskNames& names,
                                           const ReportTextWidth& width);

// ---- Calendar report ----------------------------------------------------

struct CalendarReportOptions {
    ReportDate from, to;
    std::uint8_t mask = SlotFlag::Use; // exactly Use: slots whose flag is only Use
    bool specialDays = false;
    int durationSlots = 0; // longest event shown with its end time; 0 = none
};
// The options of dialog 2131: its check boxes and the duration combo's
// index (-1 = none chosen).
CalendarReportOptions CalendarReportChoice(bool specialDay, bool recurring, bool alarmed,
                                           bool attachNote, bool selectAll, int durationIndex);
// "9:00am", "12:00pm", ...; slot 38 (midnight) is "12:00am".
std::string ReportSlotTime(int slot);
// The TIME cell of the event at `slot`: its start, " - ", and its end when
// it is an event of several slots ending within the day and at most
// `durationSlots` long.
std::string ReportTimeText(const CalendarDay& day, int slot, int durationSlots);
std::optional<ReportBuild> BuildCalendarReport(const std::string& dataDirectory,
                                               const CalendarReportOptions& options,
                                               const SpecialDayList& specialDays,
                                               const ReportTextWidth& width);

// ---- Call report --------------------------------------------------------

struct CallReportOptions {
    ReportDate from, to;
    std::uint8_t mask = CallFlag::Use; // exactly Use: calls with no status bit
};
// "(c) CALL !" and the like.
std::string CallStatusText(std::uint8_t flags);
std::optional<ReportBuild> BuildCallReport(const std::string& dataDirectory,
                                           const CallReportOptions& options,
                                           const ReportTextWidth& width);

} // namespace qln
