/*
 * Holds a fixed table that gives each command id its owner, the places it can come from and a
 * short description, and answers lookups in it. The table is built at compile time and does not
 * change while the program runs, so the lookups share no mutable state. FindCommand searches it by
 * halving, which works only while the rows are in id order; a compile-time check enforces that.
 * The help contexts are kept apart from the table, in a switch of their own.
 */
#include "organizer/shell/command_table.h"

#include <algorithm>
#include <array>

namespace qln {
namespace {

using O = CommandOwner;
// Short names that keep the rows below readable. Each is a bit or a union of bits, so they combine
// with |: M2 | M5 is 4 + 32 = 36. All covers menus 2 to 6 (4 + 8 + 16 + 32 + 64 = 124) but neither
// the system menu nor the program itself.
constexpr unsigned M2 = FromMenu2, M3 = FromMenu3, M4 = FromMenu4, M5 = FromMenu5, M6 = FromMenu6,
                   All = FromAllMenus, Sys = FromSystemMenu, Prog = FromProgram;

// One row per id, in rising order; a new row must go in at the place its id's value demands, not
// beside related commands. A command that acts differently by view still has a single row with the
// menus joined, as CmdNew has with M2 | M5, because a second row with the same id would not
// compile. Sys has to be added to All where both apply, as for CmdAbout (124 + 256 = 380). Prog
// stands alone in its rows, since those commands are in no menu. The action texts describe the
// command and play no part in the lookup.
constexpr CommandEntry kTable[] = {
    {0, O::Shell, M2, "open recent cardfile 1"},
    {1, O::Shell, M2, "open recent cardfile 2"},
    {2, O::Shell, M2, "open recent cardfile 3"},
    {3, O::Shell, M2, "open recent cardfile 4"},
    {CmdRun, O::Extras, All, "launch the note's document, else the Run dialog"},
    {CmdUntagAll, O::Cardfile, M2, "untag all cards"},
    {CmdNew, O::Cardfile, M2 | M5, "new cardfile (cardfile view) / new report (report view)"},
    {CmdOpen, O::Cardfile, M2 | M5, "open a cardfile / a report file"},
    {CmdSave, O::Cardfile, M2, "save the cardfile"},
    {CmdSaveAs, O::Cardfile, M2 | M5, "save the cardfile / the report under a new name"},
    {CmdCardfileLabels, O::Printing, M2, "label printing dialog"},
    {CmdPrint, O::Printing, All, "print what the view shows"},
    {CmdMerge, O::Cardfile, M2, "merge another cardfile"},
    {CmdPrintMasterTask, O::Printing, M4, "print the master task list"},
    {CmdTotal, O::Reports, M5, "show all totals of the report"},
    {CmdHeader, O::Reports, M5, "report header dialog"},
    {CmdCut, O::Shell, M2 | M3 | M4, "cut in the focused control"},
    {CmdCopy, O::Shell, M2 | M3 | M4, "copy in the focused control"},
    {CmdCopyAddress, O::DdeServer, M2, "copy the front card's address"},
    {CmdPaste, O::Shell, M2 | M3 | M4, "paste into the focused control"},
    {CmdViewCardfile, O::Shell, All, "cardfile view"},
    {CmdDefinePredefinedTasks, O::Views, M4, "predefined tasks dialog"},
    {CmdViewTask, O::Shell, All, "task view"},
    {CmdExtractOnNote, O::Cardfile, M2, "conditional extract on notes"},
    {CmdStringSearch, O::Cardfile, M2, "string search"},
    {CmdExtractOnCard, O::Cardfile, M2, "conditional extract on cards"},
    {CmdSearchNext, O::Cardfile, Prog, "continue a search from the find-next box"},
    {CmdExtractOnIndex, O::Cardfile, M2, "conditional extract on index lines"},
    {CmdDial, O::Phone, All, "dial"},
    {CmdViewReport, O::Shell, All, "report view"},
    {CmdViewIndexList, O::Shell, All, "index list view"},
    {CmdAdd, O::Cardfile, M2, "add cards"},
    {CmdDelete, O::Cardfile, M2, "delete cards"},
    {CmdDuplicate, O::Cardfile, M2, "duplicate the front card"},
    {CmdDefineCardfile, O::Cardfile, M2, "card format dialog"},
    {CmdSearchOnCard, O::Cardfile, M2, "conditional search on cards"},
    {CmdSearchOnNote, O::Cardfile, M2, "conditional search on notes"},
    {CmdSearchContinue, O::Cardfile, Prog, "search continuation"},
    {CmdCreateCalendar, O::Schedule, M3, "create a calendar year file"},
    {CmdViewWeekEvents, O::Shell, All, "week at a glance of events"},
    {CmdViewMonth, O::Shell, All, "month at a glance"},
    {CmdStringExtract, O::Cardfile, M2, "string extract"},
    {CmdCopyToClipboard, O::Reports, M5, "copy the report selection"},
    {CmdCardReport, O::Reports, M5, "card report"},
    {CmdImport, O::Extras, M2, "start import.exe"},
    {CmdCutFrontCard, O::Cardfile, M2, "cut the front card into the card buffer"},
    {CmdCopyFrontCard, O::Cardfile, M2, "copy the front card into the card buffer"},
    {CmdPasteCard, O::Cardfile, M2, "paste the card buffer"},
    {CmdExport, O::Extras, M2, "start export.exe"},
    {CmdMonthlyEvents, O::Schedule, M3, "monthly recurring events"},
    {CmdWeeklyEvents, O::Schedule, M3, "weekly recurring events"},
    {CmdDailyEvents, O::Schedule, M3, "daily recurring events"},
    {CmdCreateTask, O::Schedule, M4, "create a task year file"},
    {CmdSpecialDay, O::Views, M3 | M6, "special days"},
    {CmdConference, O::Views, M3 | M6, "conferences"},
    {CmdFont, O::Reports, M5, "report font"},
    {CmdMonthlyCalls, O::Schedule, M3, "monthly recurring calls"},
    {CmdWeeklyCalls, O::Schedule, M3, "weekly recurring calls"},
    {CmdDailyCalls, O::Schedule, M3, "daily recurring calls"},
    {CmdMonthlyTasks, O::Schedule, M4, "monthly recurring tasks"},
    {CmdWeeklyTasks, O::Schedule, M4, "weekly recurring tasks"},
    {CmdDailyTasks, O::Schedule, M4, "daily recurring tasks"},
    {CmdDefinePredefinedEvents, O::Views, M3, "predefined events dialog"},
    {CmdViewWeekCalls, O::Shell, All, "week at a glance of calls"},
    {CmdViewWeekTasks, O::Shell, All, "week at a glance of tasks"},
    {CmdDeleteRecurringEvents, O::Schedule, M3, "delete recurring events"},
    {CmdDeleteRecurringCalls, O::Schedule, M3, "delete recurring calls"},
    {CmdDeleteRecurringTasks, O::Schedule, M4, "delete recurring tasks"},
    {CmdSortMasterByDue, O::Views, M4, "sort the master task list by due date"},
    {CmdSortMasterByEnter, O::Views, M4, "sort the master task list by enter date"},
    {CmdSortMasterByCategory, O::Views, M4, "sort the master task list by category"},
    {CmdSortMasterByAssign, O::Views, M4, "sort the master task list by assign"},
    {CmdSortDailyByDue, O::Views, M4, "sort the daily task list by due date"},
    {CmdSortDailyByEnter, O::Views, M4, "sort the daily task list by enter date"},
    {CmdSortDailyByCategory, O::Views, M4, "sort the daily task list by category"},
    {CmdSortDailyByAssign, O::Views, M4, "sort the daily task list by assign"},
    {CmdForwardDailyTask, O::Schedule, M4, "forward daily tasks"},
    {CmdSortMasterByPriority, O::Views, M4, "sort the master task list by priority"},
    {CmdSortDailyByPriority, O::Views, M4, "sort the daily task list by priority"},
    {CmdForwardDailyCalls, O::Schedule, M3, "forward daily calls"},
    {CmdQuickDialSetup, O::Phone, All, "quick dial set-up"},
    {CmdCreateCall, O::Schedule, M3, "create a call year file"},
    {CmdQuickMenu, O::Shell, All, "install or remove the Quick Menu"},
    {CmdOrganizerPrint, O::Printing, M3 | M4, "organizer pages"},
    {CmdPrinterSetup, O::Printing, All, "printer set-up"},
    {CmdModemSetup, O::Phone, All, "modem set-up"},
    {CmdAnswerCall, O::Phone, All, "answer a call"},
    {CmdHangupModem, O::Phone, All, "hang up the modem"},
    {CmdClearBuffer, O::Cardfile, M2 | M3 | M4, "empty the card / item buffer"},
    {CmdItemCut, O::Views, M3 | M4, "cut the selected event, call or task"},
    {CmdItemCopy, O::Views, M3 | M4, "copy the selected event, call or task"},
    {CmdItemPaste, O::Views, M3 | M4, "paste the item buffer"},
    {CmdItemDelete, O::Views, M3 | M4, "delete the selected event, call or task"},
    {CmdReorderFields, O::Cardfile, M2, "field order dialog"},
    {CmdAdjustColumnWidth, O::Reports, M5, "fit the report's column widths"},
    {CmdFixedColumnWidth, O::Reports, M5, "every report column one inch wide"},
    {CmdViewCalendar, O::Shell, All, "calendar view"},
    {CmdRemoveNoteHighlight, O::Cardfile, Prog, "remove the search highlight from the note"},
    {CmdImportFromClipboard, O::Cardfile, M2, "import cards from the clipboard"},
    {CmdExportToClipboard, O::Cardfile, M2, "export cards to the clipboard"},
    {CmdTagOne, O::Cardfile, M2, "tag or untag the front card"},
    {CmdExit, O::Shell, All, "shutdown"},
    {CmdControlPanel, O::Extras, Sys, "start CONTROL.EXE"},
    {CmdHelpIndex, O::Shell, All, "help index"},
    {CmdHelpCardfile, O::Shell, All, "help, context 10"},
    {CmdHelpCalendar, O::Shell, All, "help, context 20"},
    {CmdHelpTask, O::Shell, All, "help, context 30"},
    {CmdHelpReport, O::Shell, All, "help, context 50"},
    {CmdHelpPhone, O::Shell, All, "help, context 60"},
    {CmdHelpPrinting, O::Shell, All, "help, context 40"},
    {CmdCallReport, O::Reports, M5, "call report"},
    {CmdCalendarReport, O::Reports, M5, "calendar report"},
    {CmdTaskReport, O::Reports, M5, "task report"},
    {CmdGlobalReport, O::Reports, M5, "global report"},
    {CmdHistoryReport, O::Reports, M5, "history report"},
    {CmdHolidayMusic, O::Extras, All, "toggle the Music setting"},
    {CmdAbout, O::Shell, All | Sys, "About dialog"},
};

// Compares each row with the one before it. Because of >=, equal ids fail as well as falling ones,
// so a pass proves that the ids are unique too: 0, 1, 2, 3 passes, while 0, 1, 1 stops at the
// third row. Being constexpr, it can run inside the static_assert below.
constexpr bool Sorted() {
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].id >= kTable[i].id) return false;
    return true;
}
// A misplaced or repeated id stops the build here; without this, FindCommand could miss rows that
// exist.
static_assert(Sorted(), "the command table is kept in id order");

} // namespace

// The span refers to the static table itself, not to a copy, so it and the entries reached through
// it stay valid for the whole run.
std::span<const CommandEntry> CommandTable() {
    return kTable;
}

// The returned pointer leads into the static table, so the caller must not free it and may keep
// it. An unknown id is an ordinary case and gives nullptr, which callers have to check before
// reading the entry.
const CommandEntry* FindCommand(unsigned id) {
    // Finds the first row whose id is not below the wanted one. The comparison takes an entry on
    // the left and a bare id on the right, so no dummy entry has to be built for the search.
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                               [](const CommandEntry& e, unsigned v) { return e.id < v; });
    // The row found may belong to a larger id, or be the end when the wanted id is above the last
    // one. The end test must come first, because reading an id there would go past the table.
    return it != std::end(kTable) && it->id == id ? &*it : nullptr;
}

// The numbers given here also appear in the action texts of the help rows, such as "help, context
// 10" for CmdHelpCardfile. Nothing ties the two together, so a changed context has to be changed
// in both places.
int HelpContextOf(unsigned id) {
    switch (id) {
    case CmdHelpIndex:
        // 0 is a real answer here, so a caller must test for a negative result, not for zero, to
        // tell whether the id was a help command.
        return 0;
    case CmdHelpCardfile:
        return 10;
    case CmdHelpCalendar:
        return 20;
    case CmdHelpTask:
        return 30;
    case CmdHelpPrinting:
        return 40;
    case CmdHelpReport:
        return 50;
    case CmdHelpPhone:
        return 60;
    default:
        // Reached by ids missing from the table as well as by commands that are not help;
        // FindCommand is what tells these two apart.
        return -1;
    }
}

} // namespace qln
