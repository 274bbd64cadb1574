#pragma once
// Menu command ids and the command table: for each command, the subsystem
// that carries it out. Every menu item and accelerator sends one of these
// to the main window's one dispatcher.

#include "organizer/shell/shell_state.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace qln {

// A view's command has the view's number (shell_state.h).
enum Command : unsigned {
    CmdRecentFirst = 0,  // 0-3: the recent cardfiles of the File menu
    CmdRecentLast = 3,
    CmdRun = 97,
    CmdUntagAll = 98,
    CmdNew = 101,
    CmdOpen = 102,
    CmdSave = 103,
    CmdSaveAs = 104,
    CmdCardfileLabels = 105,
    CmdPrint = 106,
    CmdMerge = 107,
    CmdPrintMasterTask = 108,
    CmdTotal = 111,
    CmdHeader = 112,
    CmdCut = 122,
    CmdCopy = 123,
    CmdCopyAddress = 124,
    CmdPaste = 125,
    CmdViewCardfile = ViewCardfile,
    CmdDefinePredefinedTasks = 144,
    CmdViewTask = ViewTask,
    CmdExtractOnNote = 160,
    CmdStringSearch = 161,
    CmdExtractOnCard = 162,
    CmdSearchNext = 163,  // sent by the find-next box
    CmdExtractOnIndex = 164,
    CmdDial = 181,
    CmdViewReport = ViewReport,
    CmdViewIndexList = ViewIndexList,
    CmdAdd = 202,
    CmdDelete = 203,
    CmdDuplicate = 204,
    CmdDefineCardfile = 206,
    CmdSearchOnCard = 315,
    CmdSearchOnNote = 317,
    CmdSearchContinue = 318,  // sent by the searches themselves
    CmdCreateCalendar = 320,
    CmdViewWeekEvents = ViewWeekEvents,
    CmdViewMonth = ViewMonth,
    CmdStringExtract = 332,
    CmdCopyToClipboard = 333,
    CmdCardReport = 335,
    CmdImport = 336,
    CmdCutFrontCard = 337,
    CmdCopyFrontCard = 338,
    CmdPasteCard = 339,
    CmdExport = 341,
    CmdMonthlyEvents = 342,
    CmdWeeklyEvents = 343,
    CmdDailyEvents = 344,
    CmdCreateTask = 345,
    CmdSpecialDay = 346,
    CmdConference = 347,
    CmdFont = 349,
    CmdMonthlyCalls = 350,
    CmdWeeklyCalls = 351,
    CmdDailyCalls = 352,
    CmdMonthlyTasks = 353,
    CmdWeeklyTasks = 354,
    CmdDailyTasks = 355,
    CmdDefinePredefinedEvents = 356,
    CmdViewWeekCalls = ViewWeekCalls,
    CmdViewWeekTasks = ViewWeekTasks,
    CmdDeleteRecurringEvents = 360,
    CmdDeleteRecurringCalls = 361,
    CmdDeleteRecurringTasks = 362,
    CmdSortMasterByDue = 363,
    CmdSortMasterByEnter = 364,
    CmdSortMasterByCategory = 365,
    CmdSortMasterByAssign = 366,
    CmdSortDailyByDue = 367,
    CmdSortDailyByEnter = 368,
    CmdSortDailyByCategory = 369,
    CmdSortDailyByAssign = 370,
    CmdForwardDailyTask = 371,
    CmdSortMasterByPriority = 372,
    CmdSortDailyByPriority = 373,
    CmdForwardDailyCalls = 374,
    CmdQuickDialSetup = 375,
    CmdCreateCall = 376,
    CmdQuickMenu = 377,
    CmdOrganizerPrint = 378,
    CmdPrinterSetup = 379,
    CmdModemSetup = 380,
    CmdAnswerCall = 381,
    CmdHangupModem = 382,
    CmdClearBuffer = 385,
    CmdItemCut = 393,
    CmdItemCopy = 394,
    CmdItemPaste = 395,
    CmdItemDelete = 396,
    CmdReorderFields = 397,
    CmdAdjustColumnWidth = 398,
    CmdFixedColumnWidth = 399,
    CmdViewCalendar = ViewCalendar,
    CmdRemoveNoteHighlight = 413,  // sent by the searches themselves
    CmdImportFromClipboard = 415,
    CmdExportToClipboard = 416,
    CmdTagOne = 417,
    CmdExit = 999,
    CmdControlPanel = 1111,  // system menu
    CmdHelpIndex = 1200,
    CmdHelpCardfile = 1204,
    CmdHelpCalendar = 1206,
    CmdHelpTask = 1207,
    CmdHelpReport = 1208,
    CmdHelpPhone = 1209,
    CmdHelpPrinting = 1210,
    CmdCallReport = 1501,
    CmdCalendarReport = 1502,
    CmdTaskReport = 1503,
    CmdGlobalReport = 1504,
    CmdHistoryReport = 1505,
    CmdHolidayMusic = 1506,
    CmdAbout = 8887,  // Help menu and system menu
};

// Who carries a command out (the subsystem folders of the organizer).
enum class CommandOwner { Shell, Cardfile, Schedule, Views, Reports, Printing, Phone, DdeServer, Extras };

// Where a command comes from: menu resources 2-6 (bit n for menu n), the
// system menu, or the program itself.
enum CommandSource : unsigned {
    FromMenu2 = 1u << 2,
    FromMenu3 = 1u << 3,
    FromMenu4 = 1u << 4,
    FromMenu5 = 1u << 5,
    FromMenu6 = 1u << 6,
    FromAllMenus = FromMenu2 | FromMenu3 | FromMenu4 | FromMenu5 | FromMenu6,
    FromSystemMenu = 1u << 8,
    FromProgram = 1u << 9,  // produced inside the program, in no menu
};

struct CommandEntry {
    unsigned id;
    CommandOwner owner;
    unsigned sources;  // CommandSource bits
    std::string_view action;
};

// Every command, in id order.
std::span<const CommandEntry> CommandTable();

// The entry of a command, or nullptr.
const CommandEntry* FindCommand(unsigned id);

// The help context a help command asks for; 0 for the help index, -1 when
// the command is no help command.
int HelpContextOf(unsigned id);

}  // namespace qln
