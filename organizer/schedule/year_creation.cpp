/*
 * Checks the year and count typed in the dialog, then writes one year file per year for the
 * calendar, the calls or the tasks. CreateYearsFromDialog makes its checks before the first write,
 * so a rejected entry leaves the files as they were. It then calls CreateYear for each year, which
 * asks about overwriting, drives the progress view and reports a failed write. After a success the
 * caller's callback runs and the loaded day's state may change.
 */
#include "organizer/schedule/year_creation.h"

#include "common/year_files.h"
#include "common/years.h"
#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/schedule/dates.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <cctype>
#include <optional>

namespace qln {
namespace {

// The dialog's number fields: optional blanks, an optional minus sign, digits.
std::optional<long> NumberOf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    long value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        // Tested before the multiplication so that value cannot overflow: at most 100000 passes,
        // giving 1000009 at the largest. After 999999 a further digit makes the text no number.
        if (value > 100000) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    // A lone minus sign, an empty text or trailing characters such as in "12a" give no number.
    if (digits == 0 || i != text.size()) return std::nullopt;
    return negative ? -value : value;
}

void Warn(int id, std::string_view text = {}) {
    ShowMessage(id, text, plat::MbOk | plat::MbIconWarning);
}

// "Calendar", "Call" or "Task": the word of the progress caption and of dialog 44's caption.
int KindWord(YearFileKind kind) {
    // The last branch takes any kind other than Calendar and Calls as tasks. FileOf, StateOf,
    // CurrentYearOf and the choice of writer in CreateYear follow the same pattern, so a new kind
    // needs a branch in each of them.
    return kind == YearFileKind::Calendar ? kIdsCaptionCalendar
           : kind == YearFileKind::Calls  ? kIdsCallWord
                                          : kIdsCaptionTask;
}

std::string FileOf(const ScheduleDays& days, YearFileKind kind, int yearCode) {
    return kind == YearFileKind::Calendar ? CalendarFileOf(days, yearCode)
           : kind == YearFileKind::Calls  ? CallFileOf(days, yearCode)
                                          : TaskFileOf(days, yearCode);
}

// Returns a reference so that the caller can change the state in place.
std::uint8_t& StateOf(ScheduleDays& days, YearFileKind kind) {
    return kind == YearFileKind::Calendar ? days.calendar.state
           : kind == YearFileKind::Calls  ? days.calls.state
                                          : days.tasks.state;
}

int CurrentYearOf(const ScheduleDays& days, YearFileKind kind) {
    return kind == YearFileKind::Calendar ? days.calendar.key.yearCode
           : kind == YearFileKind::Calls  ? days.calls.key.yearCode
                                          : days.tasks.key.yearCode;
}

// Returns 1 only after a successful write. The question comes before the progress view opens, so a
// refusal returns with neither a progress box nor a changed file.
int CreateYear(std::string_view path, CreationProgressView* progress, YearFileKind kind) {
    if (plat::FileExists(path)) {
        plat::MessageBoxRequest ask;
        ask.text = plat::LoadString(kIdsFileExistedOverwrite);
        ask.caption = std::string(path);
        ask.style = plat::MbOkCancel | plat::MbIconQuestion;
        if (kind != YearFileKind::Calendar) ask.style |= plat::MbSystemModal;
        ask.stringId = kIdsFileExistedOverwrite;
        if (plat::MessageBox(ask) != plat::IdOk) return 0;
    }
    if (progress) progress->Open(" " + plat::LoadString(KindWord(kind)));
    // Without a progress view this stays empty and is passed to the writer as it is.
    CreationProgress told;
    if (progress)
        told = [progress](int done, int total) {
            // Whole percent, rounded down: 91 of 365 gives 9100 / 365 = 24. The total is the
            // divisor, so a writer must not report a total of 0.
            progress->Report(done * 100 / total, CompletionText(done, total));
        };
    const bool written = kind == YearFileKind::Calendar ? WriteCalendarYearFile(path, told)
                         : kind == YearFileKind::Calls  ? WriteCallYearFile(path, told)
                                                        : WriteTaskYearFile(path, told);
    // Closed on success and failure alike, and before the warning, so that the message does not
    // appear over an open progress box.
    if (progress) progress->Close();
    if (!written) {
        Warn(kIdsYearFileNotCreated, path);
        return 0;
    }
    return 1;
}

} // namespace

int CreateCalendarYear(std::string_view path, CreationProgressView* progress) {
    return CreateYear(path, progress, YearFileKind::Calendar);
}

int CreateCallYear(std::string_view path, CreationProgressView* progress) {
    return CreateYear(path, progress, YearFileKind::Calls);
}

int CreateTaskYear(std::string_view path, CreationProgressView* progress) {
    return CreateYear(path, progress, YearFileKind::Tasks);
}

CreateYearsDefaults CreateYearsDialogDefaults(plat::TimeValue now) {
    return {std::to_string(YearOfCode(YearCodeOfTime(now))), "1"};
}

std::string CreateYearsCaption(std::string_view templateCaption, YearFileKind kind) {
    std::string caption(templateCaption);
    if (kind == YearFileKind::Calendar) return caption;
    auto space = caption.find(' ');
    if (space == std::string::npos) return caption;
    // Only the second word is exchanged. In "Create Calendar" no second space follows, so
    // everything from position 7 on is replaced; were there a third word, it would stay.
    auto end = caption.find(' ', space + 1);
    caption.replace(space + 1, end == std::string::npos ? std::string::npos : end - space - 1,
                    plat::LoadString(KindWord(kind)));
    return caption;
}

CreateYearsOutcome CreateYearsFromDialog(ScheduleDays& days, YearFileKind kind,
                                         std::string_view yearText, std::string_view countText,
                                         CreationProgressView* progress,
                                         const std::function<void(int yearCode)>& created) {
    // A year that is not a number, or 0 (which two digits would read as 2000), is
    // told as any year outside the served ones is.
    const auto typed = NumberOf(yearText);
    // The number is turned back into text, so blanks and leading zeros are gone before the year
    // rules see it: " 095" arrives as "95".
    const int code = typed && *typed != 0 ? YearCodeOfTypedYear(std::to_string(*typed)) : -1;
    const int year = code < 0 ? 0 : YearOfCode(code);
    if (!IsServedYear(year)) {
        Warn(kIdsYearOutOfRange);
        return CreateYearsOutcome::KeepOpen;
    }
    // A count that is not a number becomes 0 and so fails the same range test.
    const long count = NumberOf(countText).value_or(0);
    if (count < 1 || count > 2) {
        Warn(kIdsYearCountOutOfRange);
        return CreateYearsOutcome::KeepOpen;
    }
    // Checks the last year as well: with a count of 2 this is year + 1, so a first year at the
    // upper limit is refused before anything is written.
    if (!IsServedYear(year + static_cast<int>(count) - 1)) {
        Warn(kIdsYearOutOfRange);
        return CreateYearsOutcome::KeepOpen;
    }
    if (!HasDiskSpaceForYears(days.dataDirectory, static_cast<int>(count), kind))
        return CreateYearsOutcome::KeepOpen;

    for (int c = code; c < code + count; ++c) {
        // A refused or failed year is skipped, without its callback or state change, and the loop
        // goes on to the next one.
        if (CreateYear(FileOf(days, kind, c), progress, kind) != 1) continue;
        if (created) created(c);
        std::uint8_t& state = StateOf(days, kind);
        // Only the missing-file state is lifted, and only when the loaded day lies in the year
        // just written; any other state is kept.
        if (c == CurrentYearOf(days, kind) && state == kDayNoFile) state = kDayEditable;
    }
    // Also reached when no year was written, so Close alone does not prove that a file was
    // created.
    return CreateYearsOutcome::Close;
}

} // namespace qln
