#pragma once
// Numbers of the string-table entries the code names. Each subsystem keeps
// its own entries here, grouped and in number order.

namespace qln {

// Shell
inline constexpr int kIdsDeleteQuoted = 0;        // "Delete \"%%\"?"
inline constexpr int kIdsProductCaption = 32;     // "Quillon"
inline constexpr int kIdsSubstitutionMarker = 33; // "%%"
inline constexpr int kIdsNotEnoughMemory = 49;    // "Not enough memory."
inline constexpr int kIdsControlPanel = 4;        // "Control &Panel"
inline constexpr int kIdsUntitled = 17;           // "(untitled)"
inline constexpr int kIdsControlExe = 34;         // "CONTROL.EXE"
inline constexpr int kIdsNoClipboardText = 64;    // "There is no text on the clipboard."
inline constexpr int kIdsCannotOpenFile = 193;    // "Cannot open the file or file not found"
inline constexpr int kIdsWinIniWindows = 272;     // "windows"
inline constexpr int kIdsWinIniDevice = 273;      // "device"
inline constexpr int kIdsKeyModem = 274;          // "Modem"
inline constexpr int kIdsModemDefault = 275;      // "Com2,2,T"
inline constexpr int kIdsSettingsFile = 806;      // "qlnini.ini"
inline constexpr int kIdsKeyAutoTaskForward = 807;
inline constexpr int kIdsKeyAutoCallForward = 808;
inline constexpr int kIdsKeyPrefix = 810;
inline constexpr int kIdsKeyCallingCard = 811;
inline constexpr int kIdsKeySuffix = 812;
inline constexpr int kIdsEmptyCardfile = 820;    // "You cannot have an empty cardfile!"
inline constexpr int kIdsDeleteBufferCard = 890; // "Delete the card in buffer?"
inline constexpr int kIdsQuickMenuProgram = 900; // "qlnqm.exe"
inline constexpr int kIdsRemoveQuickMenu = 901;  // "Remove &Quick Menu"
inline constexpr int kIdsInstallQuickMenu = 902; // "Install &Quick Menu"
inline constexpr int kIdsKeyHasModem = 938;
inline constexpr int kIdsRecentCardfiles = 939; // "RCTCARD.QLN"
inline constexpr int kIdsCaptionCalendar = 941; // "Calendar"
inline constexpr int kIdsCaptionTask = 942;     // "Task"
inline constexpr int kIdsImportExe = 948;
inline constexpr int kIdsExportExe = 949;
inline constexpr int kIdsFontHelv = 1031;        // "Helv"
inline constexpr int kIdsFontSubstitutes = 1035; // "FontSubstitutes"
inline constexpr int kIdsEditClass = 1047;       // "edit"
inline constexpr int kIdsClassPin = 1125;        // window classes 1125-1135, registration order
inline constexpr int kIdsClassCalendar = 1126;
inline constexpr int kIdsClassIcon = 1127;
inline constexpr int kIdsClassTodo = 1128;
inline constexpr int kIdsClassReport = 1129;
inline constexpr int kIdsClassDaySelect = 1130;
inline constexpr int kIdsClassBar1 = 1131;
inline constexpr int kIdsClassFontSample = 1132;
inline constexpr int kIdsClassFontSelect = 1133;
inline constexpr int kIdsClassCompletion = 1134;
inline constexpr int kIdsClassAlarmPaint = 1135;
inline constexpr int kIdsDisplay = 1136;        // "DISPLAY"
inline constexpr int kIdsQuickMenuClass = 1137; // "QuickMenu_Class"
inline constexpr int kIdsMonthFirst = 1220;     // "January" ... 1231 "December"
inline constexpr int kIdsWeekdayFirst = 1236;   // "Sunday" ... 1242 "Saturday"
inline constexpr int kIdsKeyCardHeight = 1243;
inline constexpr int kIdsKeyCardWidth = 1244;
inline constexpr int kIdsKeyDefaultCardfile = 1245;
inline constexpr int kIdsAlreadyRunning = 1284;
inline constexpr int kIdsNoHelpFile = 1288;
inline constexpr int kIdsCannotRegisterClass = 1300;
inline constexpr int kIdsCannotCreateWindow = 1301;
inline constexpr int kIdsGlobalAllocFailed = 1302;
inline constexpr int kIdsErrorLoading = 1303;
inline constexpr int kIdsResource = 1304;     // "resource"
inline constexpr int kIdsPopupCutCard = 1316; // card pop-up menu 1316-1320
inline constexpr int kIdsPopupCopyCard = 1317;
inline constexpr int kIdsPopupPasteCard = 1318;
inline constexpr int kIdsPopupDelete = 1319;
inline constexpr int kIdsPopupClearBuffer = 1320;
inline constexpr int kIdsKeyDialPrefix = 1364; // dial option keys 1364-1368
inline constexpr int kIdsKeyDialSuffix = 1365;
inline constexpr int kIdsKeyDialCreditCard = 1366;
inline constexpr int kIdsKeyDial1 = 1367;
inline constexpr int kIdsKeyInternational = 1368;
inline constexpr int kIdsKeyHangupPrefix = 1369;
inline constexpr int kIdsKeyHangupSuffix = 1370;
inline constexpr int kIdsKindEvent = 1840; // "EVENT"
inline constexpr int kIdsKindCall = 1841;  // "CALL"
inline constexpr int kIdsCopyrightBoxOn = 1998;
inline constexpr int kIdsCopyrightBoxOff = 1999;
inline constexpr int kIdsKeyMusic = 2000;
inline constexpr int kIdsHelpFile = 2200; // "quillon.hlp"
// Our own numbers, 2110-2129: texts the system shows without one.
inline constexpr int kIdsCaptionGlance = 2111;     // "GLANCE"
inline constexpr int kIdsTagOneItem = 2117;        // "&Tag one    F12"
inline constexpr int kIdsUntagOneItem = 2118;      // "&Untag one    F12"
inline constexpr int kIdsSlotCall = 2119;          // "call"
inline constexpr int kIdsSlotEvent = 2120;         // "event"
inline constexpr int kIdsHelpCaptionSuffix = 2124; // " Help"

} // namespace qln

namespace qln {

// Card format
inline constexpr int kIdsTextBoxEmpty = 432; // "The text box cannot be empty"
inline constexpr int kIdsDeleteFieldsQuestion = 906;
inline constexpr int kIdsFieldOnIndex = 916; // "Field already on the index."
inline constexpr int kIdsIllegalIndex = 917; // "Illegal index!"
inline constexpr int kIdsAddChangedField = 918;
inline constexpr int kIdsAddDeletedField = 919;
inline constexpr int kIdsChangeToExisting = 920;
inline constexpr int kIdsFieldExists = 921;
inline constexpr int kIdsSelectFromList = 922;
inline constexpr int kIdsIndexReserved = 1017;
inline constexpr int kIdsInvalidFieldName = 1018;
inline constexpr int kIdsUpdatingCardfile = 1204; // "Updating Cardfile..."
inline constexpr int kIdsSorting = 1381;          // "Sorting..."

// Schedule data
inline constexpr int kIdsIllegalMonthInput = 145; // "Illegal month input"
inline constexpr int kIdsIllegalDayInput = 146;   // "Illegal day input"
inline constexpr int kIdsIllegalYearInput = 147;  // "Illegal year input"
inline constexpr int kIdsNotEnoughDiskSpace =
    950; // "Not enough hard disk space to finish this function."

// Schedule views
inline constexpr int kIdsMustDefineActivity = 805;    // "Must define the activity."
inline constexpr int kIdsFontTmsRmn = 1030;           // "Tms Rmn"
inline constexpr int kIdsConferenceFile = 1172;       // "conferen.qln"
inline constexpr int kIdsSpecialDayFile = 1173;       // "speciday.qln"
inline constexpr int kIdsListFileDamaged = 4600;      // damaged list file set aside
inline constexpr int kIdsListFileDamagedStuck = 4601; // damaged list file left in place
inline constexpr int kIdsEveryMonth = 4602;           // "Every Month"
inline constexpr int kIdsListFileNotSaved = 4603;     // "Could not write %%. ..."

} // namespace qln

namespace qln {

// Search and extract
inline constexpr int kIdsCannotFind = 97;     // "Cannot find %%"
inline constexpr int kIdsStringTooLong = 400; // "String too long"
inline constexpr int kIdsSameStrings = 401;   // "Two strings cannot be the same"
inline constexpr int kIdsTwoWild = 450;       // "You cannot have two ** "
inline constexpr int kIdsCondition11Empty = 464;
inline constexpr int kIdsCondition21Empty = 465;
inline constexpr int kIdsFieldNotInFormat = 480; // "The field is not in the card format"
inline constexpr int kIdsSearchFor = 384;        // "Search For:"
inline constexpr int kIdsStringSearchCaption = 385;
inline constexpr int kIdsStringExtractCaption = 387;
inline constexpr int kIdsSearchOn = 416; // "Search On:"
inline constexpr int kIdsNoteSearchCaption = 417;
inline constexpr int kIdsExtractFrom = 418; // "Extract From:"
inline constexpr int kIdsNoteExtractCaption = 419;
inline constexpr int kIdsConditionalSearchCaption = 448;
inline constexpr int kIdsConditionalExtractCaption = 449;
inline constexpr int kIdsFieldExamples = 1032;       // "=aa\t<>ab,cd\t><ab,cd\t!=ef"
inline constexpr int kIdsCategoryExamples = 1033;    // "=ab\t=ef\t=ij\t=mn"
inline constexpr int kIdsOperatorList = 1065;        // ">,>=,<,<=,=,!=,<>,><"
inline constexpr int kIdsExampleButton = 1068;       // "&Example"
inline constexpr int kIdsDeleteExampleButton = 1069; // "Del_&Example"
inline constexpr int kIdsCategoryField = 1286;       // "#CATE"
inline constexpr int kIdsInvalidOperator = 2114;     // "Invalid Operator!"
inline constexpr int kIdsTheData = 2115;     // "the data": what the card search did not find
inline constexpr int kIdsData = 2116;        // "data": what the note search did not find
inline constexpr int kIdsDatePattern = 2123; // "mm/dd/yy"

// Cardfile
inline constexpr int kIdsSaveCurrentChanges = 1; // "Save current changes: %%"
inline constexpr int kIdsCardsSuffix = 3;        // " Cards"
inline constexpr int kIdsCardSuffix = 16;        // " Card"
inline constexpr int kIdsReplaceExisting = 50;   // "Replace existing %%"
inline constexpr int kIdsNotValidFilename = 51;  // "Not a valid filename."
inline constexpr int kIdsDiskFullFile = 65;      // "Not enough disk space to save file."
inline constexpr int kIdsCannotCreateTemp =
    66; // "Cannot create temp file.  You cannot make changes."
inline constexpr int kIdsMemoryCardNotSaved = 67;   // "Not enough memory. Card not saved."
inline constexpr int kIdsDiskFullCard = 80;         // "Not enough disk space to save current card."
inline constexpr int kIdsCannotOpenTemp = 81;       // "Cannot open temp file.  Card not saved."
inline constexpr int kIdsNotValidCardFile = 96;     // "Not a valid card file."
inline constexpr int kIdsMemoryToRead = 98;         // "Not enough memory to read."
inline constexpr int kIdsTooManyCards = 496;        // "You cannot have more than 5000 cards ..."
inline constexpr int kIdsWrongExtension = 641;      // "Wrong file extension"
inline constexpr int kIdsCardIndexFile = 903;       // "crdindex.qln"
inline constexpr int kIdsCardfileMagic = 1092;      // "QLN"
inline constexpr int kIdsCardfileExtension = 1093;  // ".CRD"
inline constexpr int kIdsCardfileNotWritten = 2100; // "Could not write %%. ..."
inline constexpr int kIdsOnCard = 2110;             // "(On Card)"

// Year files (calendar, calls and tasks)
inline constexpr int kIdsFileExistedOverwrite = 130; // "File Existed. OK for Overwrite"
inline constexpr int kIdsPredefinedEventsFile = 160; // "CALACT.QLN"
inline constexpr int kIdsPredefinedTasksFile = 163;  // "TASKACT.QLN"
inline constexpr int kIdsCreateCallFileFirst =
    837; // "Please go to CALL MENU to create CALL FILE first."
inline constexpr int kIdsCreateCalendarFileFirst = 838; // "Please go to EVENT MENU to create ..."
inline constexpr int kIdsCreateTaskFileFirst = 839;     // "Please go to Task Menu to create ..."
inline constexpr int kIdsPercentCompleted = 3100;       // "% Completed"
inline constexpr int kIdsCallWord = 3101;               // "Call"
inline constexpr int kIdsYearOutOfRange = 3102; // "Year files can be created for the years ..."
inline constexpr int kIdsYearCountOutOfRange = 3103; // "Please create 1 or 2 years at a time."
inline constexpr int kIdsDayRecordRepaired = 3104; // "The record of this day in %% was damaged ..."
inline constexpr int kIdsYearFileDamaged = 3105;   // "%% is damaged: it does not hold this day."
inline constexpr int kIdsDayNotWritten = 3106;     // "Could not write the day into %%."
inline constexpr int kIdsYearFileNotCreated = 3107;    // "Could not create %%."
inline constexpr int kIdsPredefinedListDamaged = 3108; // "The list in %% is damaged; ..."
inline constexpr int kIdsYearFileMissingOnSave = 3109; // "%% is missing, so what was typed ..."

// Recurring events, calls and tasks (strings/schedule.txt; 936 "Calls" is the views').
inline constexpr int kIdsCreateCalendarFileGo = 129; // "Please go to EVENT MENU to create ..."
inline constexpr int kIdsListIsFull = 793;           // "The List is FULL!"
inline constexpr int kIdsRecurringEventsFile = 932;  // "delevent.qln"
inline constexpr int kIdsRecurringCallsFile = 933;   // "delcall.qln"
inline constexpr int kIdsRecurringTasksFile = 934;   // "deltask.qln"
inline constexpr int kIdsEvents = 935;               // "Events"; 936 "Calls", 937 "Tasks"
inline constexpr int kIdsTasks = 937;                // "Tasks"

} // namespace qln

namespace qln {

// Card stack
inline constexpr int kIdsCopiesNotNumerical =
    128;                                       // "# of copies must be numerical and at least one."
inline constexpr int kIdsCannotPaste = 1016;   // "Cannot paste from Clipboard."
inline constexpr int kIdsTooManyCopies = 1064; // "You cannot duplicate so many cards at one time."
inline constexpr int kIdsUntagAllQuestion = 1382; // "Do you want to untag all the cards?"
inline constexpr int kIdsCounterCard = 2112;      // " CARD"
inline constexpr int kIdsCounterNoCard = 2113;    // "NO  CARD"

// Card entry
inline constexpr int kIdsCalledHeading = 256;   // "CALLED" (strings/search.txt)
inline constexpr int kIdsCalendarHeading = 257; // "CALENDAR" (strings/search.txt)
inline constexpr int kIdsLetterHeading = 258;   // "LETTER" (strings/search.txt)
inline constexpr int kIdsNoCardFormat = 192;  // "Go to Define Cardfile and Setup Card Format First"
inline constexpr int kIdsNoteFullTitle = 624; // "Your Note Is Full"
inline constexpr int kIdsNoteFullText = 642; // "To add more information you must delete some items"
inline constexpr int kIdsWrongWindowsVersion = 690; // "Incorrect Windows version"
inline constexpr int kIdsInvalidExe = 706;          // "Invalid .EXE file"
inline constexpr int kIdsDosApplication = 707;      // "This is an OS/2 or DOS application"
inline constexpr int kIdsUnknownExeType = 708;      // "Unknown .EXE type"
inline constexpr int kIdsMemoryProblem = 709;       // "Memory problem"
inline constexpr int kIdsProgramNotFound = 710;     // "Program not found or not in PATH"
inline constexpr int kIdsAnsweredHeading = 872;     // "ANSWERED"
inline constexpr int kIdsExtDoc = 982;              // document extensions 982-987
inline constexpr int kIdsExtSam = 983;
inline constexpr int kIdsExtWri = 984;
inline constexpr int kIdsExtXls = 985;
inline constexpr int kIdsExtWks = 986;
inline constexpr int kIdsExtWkb = 987;
inline constexpr int kIdsProgramWord = 998; // their programs: 998, 1000-1004
inline constexpr int kIdsProgramAmiPro = 1000;
inline constexpr int kIdsProgramWrite = 1001;
inline constexpr int kIdsProgramExcel = 1002;
inline constexpr int kIdsProgram123 = 1003;
inline constexpr int kIdsProgramWpWin = 1004;
inline constexpr int kIdsHundredCardsAdded = 1157; // "You have added 100 cards. Save now."

// Button bar
inline constexpr int kIdsSelectionNotFound =
    100; // "Cannot find the SELECTION %%. Please Select again."
inline constexpr int kIdsOpenCardfileFirst = 889; // "Please open a cardfile first."
inline constexpr int kIdsQuickDialLabel = 1014;   // " Quick Dial: "
inline constexpr int kIdsSearchCardLabel = 1015;  // " Search card:"
inline constexpr int kIdsNoteButton = 2121;       // "&Note"
inline constexpr int kIdsCardButton = 2122;       // "+ Card"

// The calendar day window and its call list (strings/views.txt).
inline constexpr int kIdsEvenBackslashes = 656;     // "You have to enter even number of '\\' !"
inline constexpr int kIdsCallsForToday = 722;       // "CALLS FOR TODAY"
inline constexpr int kIdsPredefinedEvents = 723;    // "Predefined Events"
inline constexpr int kIdsScheduleConflict = 772;    // "Schedule Conflict!"
inline constexpr int kIdsCalendarInUse = 776;       // "Calendar in Use"
inline constexpr int kIdsCannotEdit = 790;          // "Cannot EDIT"
inline constexpr int kIdsTwentyCallsOnly = 822;     // "You can only have 20 CALLS for one day!"
inline constexpr int kIdsNoMeetingPast = 823;       // "You cannot set a meeting over 7:30"
inline constexpr int kIdsCallConflict = 852;        // "Call item conflict. OK to overwrite"
inline constexpr int kIdsCallItemLabel = 868;       // "Call Item: "
inline constexpr int kIdsCalendarItemLabel = 869;   // "Calendar Item: "
inline constexpr int kIdsDeleteBufferEvent = 884;   // "Delete the event in buffer?"
inline constexpr int kIdsDeleteBufferCall = 885;    // "Delete the call in buffer?"
inline constexpr int kIdsCalls = 936;               // "Calls"
inline constexpr int kIdsNotEnoughSpaceFor = 1046;  // "Not enough space for %%."
inline constexpr int kIdsWillCallBack = 1096;       // "WCB"
inline constexpr int kIdsReturnYourCall = 1097;     // "RYC"
inline constexpr int kIdsTools = 1098;              // "tools" (the icon strip's band)
inline constexpr int kIdsEventTooLong = 1332;       // "The duration of event is too long. ..."
inline constexpr int kIdsEventConflict = 1333;      // "The duration of event is conflict ..."
inline constexpr int kIdsOverlappedSchedule = 1334; // "Found overlapped schedule, YES ..."
inline constexpr int kIdsPopupCutEvent = 1348;      // "C&ut event"; 1349-1351 copy, paste, delete
inline constexpr int kIdsPopupCutCall = 1352;       // "C&ut call"; 1353-1355 copy, paste, delete

// Printing: the print-job frame and the printer set-up.
inline constexpr int kIdsCannotPrint = 99;       // "Cannot print."
inline constexpr int kIdsPrintNoMemory = 114;    // "Not enough memory to print."
inline constexpr int kIdsPrintNoDisk = 115;      // "Not enough disk space to print."
inline constexpr int kIdsTooManyPrinters = 6100; // "Too many printers installed.\tList truncated."

// The task window (strings/views.txt).
inline constexpr int kIdsTasksForToday = 724;   // "TASKS FOR TODAY"
inline constexpr int kIdsMasterTaskList = 725;  // "MASTER TASK LIST"
inline constexpr int kIdsPriorityHeading = 726; // "Priority"
inline constexpr int kIdsInfoDueDate = 740;     // "Due Date"; 741-743 enter date, category, assign
inline constexpr int kIdsNoItemInSlot = 744;    // "No ITEM in this slot. Type in the ITEM first %%"
inline constexpr int kIdsCheckItOff = 756;      // ". Check it off when it is done."
inline constexpr int kIdsThenAssign = 757;      // " then Assign features to it."
inline constexpr int kIdsDeleteTaskQuoted = 758;  // "Delete task \"%%\"?"
inline constexpr int kIdsOverwriteTask = 759;     // "There is an item in this slot. Overwrite?"
inline constexpr int kIdsDeleteBufferTask = 886;  // "Delete the task in buffer?"
inline constexpr int kIdsPopupCutTask = 4610;     // "C&ut task"; 4611-4613 copy, paste, delete
inline constexpr int kIdsPredefinedTasks = 775;   // "Predefined Tasks"
inline constexpr int kIdsTwentyTasksOnly = 824;   // "You can only have 20 TASKS for one day!"
inline constexpr int kIdsNinetyMasterTasks = 825; // "You can only have 90 MASTER TASKS!"
inline constexpr int kIdsDailyItemLabel = 870;    // "Daily Task Item: "
inline constexpr int kIdsMasterItemLabel = 871;   // "Master Task Item: "

} // namespace qln

namespace qln {

// Reports
inline constexpr int kIdsHeaderTooLong = 336;    // "The header is too long"
inline constexpr int kIdsReportOver64K = 625;    // "The Report is over 64K. It will be truncated!"
inline constexpr int kIdsReportExtension = 1095; // ".RPT"
inline constexpr int kIdsSaveCurrentReport = 1995; // "Save the current report?"
inline constexpr int kIdsScratchReportFile = 1996; // "xxxxxxxx.rpt"
inline constexpr int kIdsCannotSaveReport = 1997;  // "Can't Save the current report."
inline constexpr int kIdsReportDamaged = 5100;     // "%% is damaged: ..." (ours)
// Report builders: column names, messages, dialog texts
inline constexpr int kIdsColumnDate = 1799;        // "DATE"
inline constexpr int kIdsNoOptionSelected = 1800;  // "No option has been selected!"
inline constexpr int kIdsMaxRecords = 1801;        // "The max. # of records is appx. 350"
inline constexpr int kIdsFromDateEarlier = 1802;   // "The from-date must be earlier."
inline constexpr int kIdsSpecifyBothDates = 1821;  // "Must specify both dates."
inline constexpr int kIdsColumnTime = 1823;        // "TIME"
inline constexpr int kIdsColumnStatus = 1842;      // "STATUS"
inline constexpr int kIdsColumnNote = 1843;        // "NOTE"
inline constexpr int kIdsTooManyYears = 1844;      // "Too many years to report."
inline constexpr int kIdsEventNotFound = 1862;     // "Event not found."
inline constexpr int kIdsFromDaily = 1863;         // "&From Daily"
inline constexpr int kIdsFromMaster = 1864;        // "&From Master"
inline constexpr int kIdsColumnPriority = 1880;    // "P"
inline constexpr int kIdsColumnUnnamed = 1881;     // not in the table: an empty name
inline constexpr int kIdsColumnDue = 1882;         // "DUE"
inline constexpr int kIdsColumnAssign = 1883;      // "ASSIGN"
inline constexpr int kIdsColumnCategory = 1884;    // "CATEGORY"
inline constexpr int kIdsColumnTask = 1885;        // "TASK"
inline constexpr int kIdsStatusCompleted = 1900;   // "COMPLETED"
inline constexpr int kIdsStatusOverdue = 1991;     // "OVERDUE"
inline constexpr int kIdsColumnName = 1992;        // "NAME"
inline constexpr int kIdsColumnCardIndex = 1993;   // "CARD INDEX"
inline constexpr int kIdsHistoryNeedsCards = 1994; // "Please open a cardfile first."

} // namespace qln

namespace qln {

// The task entry boxes and the category and assign set-up (strings/views.txt).
inline constexpr int kIdsAlreadyHaveOne = 788; // "Already have one."
// The set-up's label is made from kIdsColumnAssign and kIdsColumnCategory.

} // namespace qln
