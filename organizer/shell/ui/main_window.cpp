/*
 * Runs the main window: messages become commands, and commands become view switches, dialogs and
 * file operations. CARDFILEWNDPROC offers each message to the card stack first and handles what is
 * left; menu commands go through OnCommand to DispatchCommand, where the order of the tests
 * decides who gets them. ShowView lets SwitchView act through a MainViewHost and then lays out the
 * children. PrepareMenuBar works out the menu from a snapshot of the program's state. Window
 * handles, client size and card size are shared through MainUi(), and RunShutdown uses a host of
 * its own when the program ends.
 */
#include "organizer/shell/ui/main_window.h"

#include "organizer/base/data_directory.h"
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/ui/card_entry_form.h"
#include "organizer/cardfile/ui/card_format_dialogs.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/cardfile/ui/cardfile_dialogs.h"
#include "organizer/cardfile/ui/note_window.h"
#include "organizer/cardfile/ui/search_dialogs.h"
#include "organizer/printing/ui/print_frame.h"
#include "organizer/printing/ui/printer_setup_dialog.h"
#include "organizer/reports/report_state.h"
#include "organizer/reports/ui/builder_dialogs.h"
#include "organizer/reports/ui/report_window.h"
#include "organizer/schedule/forwarding.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/schedule/ui/year_dialogs.h"
#include "organizer/views/ui/calendar_window.h"
#include "organizer/views/ui/forward_dialog.h"
#include "organizer/views/ui/glance_views.h"
#include "organizer/views/ui/icon_strip_window.h"
#include "organizer/views/ui/predefined_dialog.h"
#include "organizer/views/ui/recurrence_dialogs.h"
#include "organizer/views/ui/special_day_dialogs.h"
#include "organizer/views/ui/task_window.h"
#include "platform/kernel/clock.h"

#include "organizer/base/messages.h"
#include "organizer/base/profile_access.h"
#include "organizer/base/settings.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/shell/command_table.h"
#include "organizer/shell/menu_state.h"
#include "organizer/shell/quick_menu.h"
#include "organizer/shell/startup.h"
#include "organizer/shell/ui/button_bar.h"
#include "organizer/shell/ui/window_procs.h"
#include "organizer/shell/views.h"
#include "platform/kernel/char_case.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/process.h"
#include "platform/kernel/string_table.h"
#include "platform/user/clipboard.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"

#include <QWidget>

namespace qln {
namespace {

using plat::HMenu;

constexpr int kAboutTemplate = 8;
constexpr int kOpenTemplate = 1;
constexpr int kAboutCardCount = 11;     // the About box's card count line
constexpr unsigned kMenuFileItems = 16; // the recent cardfiles start at this position
// A system command's low four bits are the system's own.
constexpr unsigned kSysCommandMask = 0xFFF0u;

// OnCreate sets the handle and the Destroy message clears it, so CheckPrinter and PrepareMenuBar
// test it before they ask for the menu.
HWnd Main() {
    return Shell().MainWindow;
}

// The result may be null for a child that has no window, and callers have to test it as ShowChild
// and FocusChild do.
HWnd HandleOf(Child child) {
    MainWindowState& ui = MainUi();
    switch (child) {
    case Child::CardEdit:
        return ui.cardEdit;
    case Child::Pin:
        return ui.pin;
    case Child::Calendar:
        return ui.calendar;
    case Child::Task:
        return ui.task;
    case Child::Report:
        return ui.report;
    case Child::ButtonBar:
        return ui.bar;
    case Child::IconStrip:
        return ui.iconStrip;
    }
    return nullptr;
}

// The view machine's view of the main window.
class MainViewHost : public ViewHost {
public:
    void ShowChild(Child child, bool show) override {
        if (HWnd w = HandleOf(child)) plat::ShowWindow(w, show ? plat::SwShow : plat::SwHide);
    }
    void FocusChild(Child child) override {
        if (HWnd w = HandleOf(child)) plat::SetFocus(w);
    }
    void FocusMainWindow() override { plat::SetFocus(Main()); }
    void SetCaption(const std::string& caption) override { plat::SetWindowText(Main(), caption); }
    void SetMenuResource(int id) override {
        // SetMenu does not free the menu it replaces, so the old one is fetched first and
        // destroyed once the window no longer uses it.
        HMenu old = plat::GetMenu(Main());
        plat::SetMenu(Main(), plat::LoadMenu(id));
        if (old) plat::DestroyMenu(old);
        // The newly loaded menu has not been given the recent cardfiles; the flag makes
        // RebuildRecentItems add them when the File menu next opens.
        Cardfile().recent.changed = true;
        plat::DrawMenuBar(Main());
    }
    void RepaintAll() override { plat::InvalidateRect(Main(), nullptr, true); }
    std::string CardfilePath() override { return Cardfile().store.cardfilePath; }
    std::string ReportPath() override { return Reports().path; }
    bool CommitFrontCard() override {
        auto& commit = Cardfile().store.hooks.commitFrontCard;
        // A hook that is not set counts as success, so the caller can go on; a refusal from the
        // hook is passed back.
        return commit ? commit() : true;
    }
    void DestroyFindNext() override { DestroyFindNextBox(); }
    void CloseNoteWindow() override {
        if (auto& close = Cardfile().store.hooks.closeNote) close();
    }
    void CloseCurrentCardNote() override { qln::CloseCurrentCardNote(); }
    bool NoteSelectionGivesDate() override {
        // The date is kept as well as reported: EnterCalendar and EnterTask take it from
        // carriedDate later. A selection that gives no date clears whatever was carried before.
        Shell().carriedDate = NoteSelectionAsDate();
        return Shell().carriedDate.has_value();
    }
    // The scroll bars of both views are the card stack's, set by ShowView
    // once the children are laid out.
    void EnterCardfile() override { ClearQuickIndexList(); }
    void EnterReport() override {
        EnterReportView();
        // Posted rather than sent, so the menu is prepared from the message loop after the running
        // command, when the switch to the report view is complete.
        plat::PostMessage(Main(), Msg::InitMenu);
    }
    void SaveCalendarAndCallDay() override { qln::SaveCalendarAndCallDay(); }
    void EnterCalendar(bool dateCarried) override {
        // Without a carried date an empty one is passed, so a date left in carriedDate by an
        // earlier switch has no effect.
        qln::EnterCalendar(dateCarried ? Shell().carriedDate : std::nullopt);
    }
    void SaveTaskDay() override { SaveTaskWindowDay(); }
    void EnterTask(bool dateCarried) override {
        qln::EnterTask(dateCarried ? Shell().carriedDate : std::nullopt);
    }
};

void Layout() {
    MainWindowState& ui = MainUi();
    const int view = Shell().CurrentView;
    // Until the window is shown its client area is not the one the user gets;
    // bounding the card by it would shrink the card for good.
    if (!plat::IsWindowVisible(Main()) || ui.clientWidth <= 0 || ui.clientHeight <= 0) return;
    // The client area of a minimized window says nothing about the room for a card, so the card
    // keeps its size until the window is restored.
    if (!ui.minimized)
        ui.card = BoundCardSize(ui.card, ui.clientWidth, ui.clientHeight, ui.metrics);
    // The card stack draws with its own copy of the size, which has to follow each change made
    // here.
    Stack().card = ui.card;
    if (ui.minimized) return;
    MainLayout l = ComputeLayout(ui.clientWidth, ui.clientHeight, ui.card, ui.metrics);
    auto move = [](HWnd w, const Rect& r, bool repaint) {
        if (w) plat::MoveWindow(w, r.x, r.y, r.width, r.height, repaint);
    };
    // All children are moved whatever the view, so a hidden one is already in place when its view
    // is entered. The view only decides which of them repaint at once.
    move(ui.calendar, l.viewWindow, view == ViewCalendar);
    move(ui.task, l.viewWindow, view == ViewTask);
    move(ui.report, l.reportWindow, view == ViewReport);
    move(ui.bar, l.buttonBar, view == ViewCardfile || view == ViewCalendar || view == ViewTask);
    move(ui.pin, l.pin, view == ViewCardfile);
    if (view == ViewCardfile) {
        move(ui.cardEdit, l.cardEdit, true);
    } else {
        move(ui.cardEdit, l.cardEdit, false);
        // The card's edit belongs to the cardfile view alone; hiding it here keeps it from
        // covering another view after a resize.
        if (ui.cardEdit) plat::ShowWindow(ui.cardEdit, plat::SwHide);
    }
    if (view == ViewIndexList) MainViewHost().EnterIndexList();
    move(ui.iconStrip, l.iconStrip, true);
    // These views are painted on the main window itself and not in a child, so moving the children
    // does not redraw them for the new size.
    if (view == ViewIndexList || IsGlanceView(view)) plat::InvalidateRect(Main(), nullptr, true);
}

bool FocusHasSelection() {
    HWnd focus = plat::GetFocus();
    // The selection message has a meaning only for edit controls, so the class of the focused
    // window is checked before it is sent.
    if (!focus || !plat::EqualNoCase(plat::GetClassName(focus), "edit")) return false;
    unsigned start = 0, end = 0;
    plat::SendMessage(focus, Msg::EditGetSel, reinterpret_cast<WParam>(&start),
                      reinterpret_cast<LParam>(&end));
    // A bare caret is an empty selection: at position 5 it reports 5 and 5, which is false, while
    // characters 5 to 8 report 5 and 9.
    return end > start;
}

// Collects what the menu depends on into one plain value, so that PrepareMenu can decide without
// asking windows or stores. It is built anew for each preparation and never kept.
MenuContext CurrentMenuContext() {
    MainWindowState& ui = MainUi();
    MenuContext c;
    c.view = Shell().CurrentView;
    c.printingAvailable = ui.printingAvailable;
    c.fileNamed = !Cardfile().store.cardfilePath.empty();
    c.cardfileOpen = Cardfile().store.cardfileOpen;
    c.cardfileDirty = Cardfile().store.cardfileDirty;
    bool editModified = ui.cardEdit && plat::SendMessage(ui.cardEdit, Msg::EditGetModify) != 0;
    // Wider than cardfileDirty: a front card marked as changed, or text typed in its edit, counts
    // as a change even before the cardfile itself is marked.
    c.storeChanged = Cardfile().store.cardfileDirty ||
                     (Cardfile().store.current.flags & kCardChanged) || editModified;
    c.cardCount = Cardfile().store.CardCount();
    c.clipboardHasText = plat::IsClipboardFormatAvailable(plat::CfText);
    c.focusEditHasSelection = FocusHasSelection();
    c.quickMenuInstalled = FindQuickMenuEntry().has_value();
    c.musicOn = ReadSettingInt(keys::Music) != 0;
    const ReportState& report = Reports();
    c.reportNamedOrBuilt = HasReport(report);
    c.reportLoadedAndDisplayed = HasReport(report) && report.displayed != ReportDisplay::None;
    c.reportHasSelection = report.selection.active;
    FillFrontCardMenuContext(c);
    // Only the shown view fills in its own part; the fields of the other view keep their defaults.
    if (c.view == ViewCalendar) FillCalendarMenuContext(c);
    if (c.view == ViewTask) FillTaskMenuContext(c);
    return c;
}

// The popup of `menu` (at any depth) that holds `command`, with its parent
// and position there.
bool FindSubmenu(HMenu menu, unsigned command, HMenu& parent, int& position) {
    // Looks at popups only: a command that lies directly in the menu passed in gives false. The
    // outputs are written only when the result is true.
    int n = plat::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        HMenu sub = plat::GetSubMenu(menu, i);
        if (!sub) continue;
        // A lookup by command also searches nested popups, so a hit shows only that the command is
        // somewhere below. The recursion settles where: if position 2 of the bar opens a popup
        // whose position 4 opens the one holding the command, the result is that first popup and
        // 4. When the recursion finds nothing, the popup at i holds the command itself.
        if (plat::GetMenuState(sub, command, plat::MfByCommand) != plat::kMenuItemMissing) {
            // The innermost popup that holds it directly.
            HMenu innerParent = nullptr;
            int innerPosition = 0;
            if (FindSubmenu(sub, command, innerParent, innerPosition)) {
                parent = innerParent;
                position = innerPosition;
            } else {
                parent = menu;
                position = i;
            }
            return true;
        }
    }
    return false;
}

void RebuildRecentItems(HMenu file) {
    // The work is done only after the list or the menu has changed. The flag is left set while
    // another view is shown, so the change is not lost and is caught up with in the cardfile view.
    if (!file || !Cardfile().recent.changed || Shell().CurrentView != ViewCardfile) return;
    Cardfile().recent.changed = false;
    if (Cardfile().recent.entries.empty()) return;
    // With 15 items in the menu the separator takes position 15 and the first cardfile lands at
    // 16. Once the menu is longer than that, the separator is there and is not added again.
    if (plat::GetMenuItemCount(file) < static_cast<int>(kMenuFileItems))
        plat::AppendMenu(file, plat::MfSeparator, 0, {});
    for (std::size_t i = 0; i < Cardfile().recent.entries.size(); ++i) {
        std::string text = RecentMenuText(Cardfile().recent, i);
        // The cardfile that is already open is greyed, so it cannot be chosen again.
        bool open = plat::SameFile(Cardfile().recent.entries[i], Cardfile().store.cardfilePath);
        unsigned flags = open ? plat::MfGrayed : plat::MfEnabled;
        // An entry's command id is its index and its position is 16 plus that index. OpenRecent
        // and DispatchCommand rely on both.
        unsigned position = kMenuFileItems + static_cast<unsigned>(i);
        // Positions that exist are overwritten and the others appended. With 17 items and two
        // entries, entry 0 changes position 16, and entry 1 is added at 17.
        if (plat::GetMenuItemCount(file) > static_cast<int>(position))
            plat::ModifyMenu(file, position, plat::MfByPosition | flags, static_cast<unsigned>(i),
                             text);
        else
            plat::AppendMenu(file, flags, static_cast<unsigned>(i), text);
    }
}

void OpenRecent(unsigned id) {
    HMenu file = plat::GetSubMenu(plat::GetMenu(Main()), 0);
    // The path is read back from the menu text at the entry's position, so what opens is the file
    // the user saw in the menu, and the text must stay in the form that PathOfRecentMenuText can
    // undo.
    std::string text = plat::GetMenuString(file, kMenuFileItems + id, plat::MfByPosition);
    std::string path = PathOfRecentMenuText(text);
    // The path is tested first, so the user is not asked about saving when there is nothing to
    // open. A refusal at the question leaves the present cardfile open.
    if (path.empty() || !AskToSaveChanges(Cardfile().store, Cardfile().index)) return;
    if (!OpenCardfile(Cardfile().store, Cardfile().index, path)) {
        ShowMessage(kIdsCannotOpenFile, {}, plat::MbOk | plat::MbIconWarning);
    } else {
        // Another entry must now be greyed, so the menu items have to be written again.
        Cardfile().recent.changed = true;
        plat::SetWindowText(Main(), CaptionOf(ViewCardfile, Cardfile().store.cardfilePath, {}));
    }
    plat::InvalidateRect(Main(), nullptr, true);
}

void EditCommand(unsigned command) {
    HWnd focus = plat::GetFocus();
    if (!focus) return;
    switch (command) {
    case CmdCut:
        plat::SendMessage(focus, Msg::Cut);
        break;
    case CmdCopy:
        plat::SendMessage(focus, Msg::Copy);
        break;
    case CmdPaste:
        // A result of zero is taken to mean that the clipboard had no text to give.
        if (!plat::SendMessage(focus, Msg::Paste))
            ShowMessage(kIdsNoClipboardText, {}, plat::MbOk | plat::MbIconWarning);
        break;
    default:
        break;
    }
}

// The report view's commands: the Open dialog of cardfiles with the report
// pattern, and the caption after a report was opened or saved.
ReportViewHooks ReportHooks() {
    ReportViewHooks hooks;
    hooks.askReportName = []() -> std::optional<std::string> {
        OpenDialogContext context;
        context.pattern = "*.RPT";
        context.extension = plat::LoadString(kIdsReportExtension);
        // The dialog is modal, so the local context stays alive for as long as the dialog
        // procedure uses its address. A result other than 1 means that no name was chosen.
        if (plat::DialogBox(kOpenTemplate, Main(), FNOPEN, reinterpret_cast<LParam>(&context)) != 1)
            return std::nullopt;
        return context.name;
    };
    hooks.refreshCaption = [] {
        plat::SetWindowText(Main(), CaptionOf(ViewReport, {}, Reports().path));
    };
    return hooks;
}

// Gives ToggleQuickMenu its means of reaching other windows and programs as functions. The command
// is posted, so this program does not wait for the other window to carry it out.
QuickMenuServices QuickMenuOfThisProgram() {
    QuickMenuServices s;
    s.findWindow = [](std::string_view className) { return plat::FindWindow(className); };
    s.postCommand = [](HWnd w, int command) {
        plat::PostMessage(w, Msg::Command, plat::MakeWParam(static_cast<unsigned>(command), 0));
    };
    s.startHidden = [](std::string_view path) {
        return plat::StartProgram(path, {}, true).Started();
    };
    s.refreshMenu = [] { PrepareMenuBar(); };
    return s;
}

plat::LResult AboutProc(HWnd dlg, Msg msg, WParam wp, LParam) {
    if (msg == Msg::InitDialog) {
        // The count is put in once, when the box opens; the box is modal, so it is not updated
        // while shown.
        plat::SetDlgItemText(dlg, kAboutCardCount, AboutCardCountText(Cardfile().store));
        return 1;
    }
    if (msg == Msg::Command &&
        (plat::LowWord(wp) == plat::IdOk || plat::LowWord(wp) == plat::IdCancel)) {
        plat::EndDialog(dlg, 1);
        return 1;
    }
    return 0;
}

// The recurrence commands write the year files: the kind's shown day is
// written before and read again after, while its view shows it (a day read
// for a hidden view would keep its in-use mark in the file).
RecurrenceCommandContext RecurrenceContext() {
    RecurrenceCommandContext context;
    context.days = &Schedule().days;
    context.lists = &Schedule().recurrences;
    // The hooks look up the view when they are called and not when the context is made, so they
    // follow a view change in between.
    context.calendarHooks.saveCurrentDay = SaveCalendarAndCallDay;
    context.calendarHooks.reloadCurrentDay = [] {
        if (Shell().CurrentView == ViewCalendar && Schedule().days.calendar.key.index >= 0)
            ReloadCalendarDay();
    };
    // While the task view is shown its window's own save routine is used; otherwise the day held
    // in memory is written without going through the window.
    context.taskHooks.saveCurrentDay = [] {
        if (Shell().CurrentView == ViewTask)
            SaveTaskWindowDay();
        else
            SaveTaskDay(Schedule().days);
    };
    context.taskHooks.reloadCurrentDay = [] {
        if (Shell().CurrentView == ViewTask && Schedule().days.tasks.state == kDayEditable)
            ReloadTaskWindowDay();
    };
    return context;
}

} // namespace

// The state is made on first use and lives until the program ends, so references to it may be held
// across calls. The help window keeps its handles in it too.
MainWindowState& MainUi() {
    static MainWindowState state;
    return state;
}

// The commands are the same five that ShowCardPopup enables or greys before it shows its menu. The
// result is null when the menu cannot be created.
HMenu CreateCardPopup() {
    HMenu popup = plat::CreatePopupMenu();
    if (!popup) return nullptr;
    const std::pair<int, unsigned> items[] = {{kIdsPopupCutCard, CmdItemCut},
                                              {kIdsPopupCopyCard, CmdItemCopy},
                                              {kIdsPopupPasteCard, CmdItemPaste},
                                              {kIdsPopupDelete, CmdItemDelete},
                                              {kIdsPopupClearBuffer, CmdClearBuffer}};
    for (const auto& [text, command] : items)
        plat::AppendMenu(popup, plat::MfString, command, plat::LoadString(text));
    return popup;
}

bool ShowView(int view) {
    MainViewHost host;
    // SwitchView may refuse, and then neither the layout nor the view is touched here. After a
    // switch the layout comes first, because it reads the new CurrentView and the card stack sets
    // its scroll bars for children that are already in place.
    bool switched = SwitchView(Shell(), view, host);
    if (switched) Layout();
    // The card stack's part of entering its views: the front card, the list's first line.
    if (switched && view == ViewCardfile) EnterCardfileView();
    if (switched && view == ViewIndexList) EnterIndexListView();
    return switched;
}

// Reads the printer device from the Windows settings. It runs at creation and again on
// WinIniChange, so a printer added or removed while the program runs reaches the menu.
void CheckPrinter() {
    std::string device = profile::ReadWinIni(plat::LoadString(kIdsWinIniWindows),
                                             plat::LoadString(kIdsWinIniDevice), "", 256);
    // The flag is kept even when there is no menu to update, since CurrentMenuContext reads it for
    // later preparations.
    MainUi().printingAvailable = PrinterAvailable(device);
    if (HMenu bar = Main() ? plat::GetMenu(Main()) : nullptr) {
        unsigned state = MainUi().printingAvailable ? plat::MfEnabled : plat::MfGrayed;
        plat::EnableMenuItem(bar, CmdCardfileLabels, plat::MfByCommand | state);
        plat::EnableMenuItem(bar, CmdPrint, plat::MfByCommand | state);
    }
}

void PrepareMenuBar() {
    HMenu bar = Main() ? plat::GetMenu(Main()) : nullptr;
    if (!bar) return;
    // PrepareMenu only decides; it sees the present labels through the function passed in, and the
    // changes are made below.
    MenuPreparation p = PrepareMenu(CurrentMenuContext(), [bar](unsigned command) {
        return plat::GetMenuString(bar, command, plat::MfByCommand);
    });
    for (const auto& item : p.items) {
        // The menus differ from view to view, so a command that the present one does not contain
        // is passed over.
        if (plat::GetMenuState(bar, item.command, plat::MfByCommand) == plat::kMenuItemMissing)
            continue;
        unsigned state = item.enabled ? plat::MfEnabled : plat::MfGrayed;
        // The command id is given again because ModifyMenu replaces the whole item, id included;
        // the state goes along so that the new label does not come up enabled by mistake.
        if (item.label)
            plat::ModifyMenu(bar, item.command, plat::MfByCommand | state, item.command,
                             *item.label);
        plat::EnableMenuItem(bar, item.command, plat::MfByCommand | state);
    }
    // A popup has no command id of its own. It is found through a command it holds and then
    // enabled or greyed by its position in its parent.
    for (const auto& sub : p.submenus) {
        HMenu parent = nullptr;
        int position = 0;
        if (FindSubmenu(bar, sub.holding, parent, position))
            plat::EnableMenuItem(parent, static_cast<unsigned>(position),
                                 plat::MfByPosition |
                                     (sub.enabled ? plat::MfEnabled : plat::MfGrayed));
    }
}

namespace {

// The Report menu's builds read the year files and the card store: the view
// shown writes its day back and the front card is committed first.
ReportBuildHooks ReportBuildHooksOf(int view) {
    ReportBuildHooks hooks;
    hooks.saveAs = [] { SaveReportAsCommand(Main()); };
    // The view is captured by value, so the day written back belongs to the view that was shown
    // when the command arrived.
    hooks.writeBackDays = [view] {
        if (view == ViewCalendar) SaveCalendarAndCallDay();
        if (view == ViewTask) SaveTaskDay(Schedule().days);
    };
    hooks.commitFrontCard = [] { return CommitFrontCard(); };
    return hooks;
}

} // namespace

// The first handler that takes a command ends the search, so the order is part of the behaviour:
// the card stack comes before the calendar for the item commands, and the number ranges come
// before the handlers of single views. Moving a test can give a command to another handler.
void DispatchCommand(unsigned command) {
    const int view = Shell().CurrentView;
    if (CardStackCommand(command))
        return; // tag, untag all, duplicate, the cardfile view's edit items
    // The lowest ids are indexes into the recent list. They end here in the other views too, so
    // they cannot reach the handlers below.
    if (command <= CmdRecentLast) {
        if (view == ViewCardfile) OpenRecent(command);
        return;
    }
    if (IsViewCommand(command)) {
        // The id of a view command is the number of the view itself, which is why it can be passed
        // on directly.
        ShowView(static_cast<int>(command));
        return;
    }
    // A negative context means that the command is not a help command; 0 is a valid context.
    if (int context = HelpContextOf(command); context >= 0) {
        ShowHelp(context);
        return;
    }
    if (view == ViewCalendar &&
        (command == CmdItemCut || command == CmdItemCopy || command == CmdItemPaste ||
         command == CmdItemDelete || command == CmdClearBuffer)) {
        CalendarBufferCommand(command);
        return;
    }
    if (ReportBuildCommand(command, Main(), ReportBuildHooksOf(view))) return;
    if (view == ViewTask && TaskViewCommand(command)) return;
    if (view == ViewReport && ReportViewCommand(command, Main(), ReportHooks())) return;
    switch (command) {
    case CmdNew:
        if (view == ViewCardfile && NewCardfile(Cardfile().store, Cardfile().index)) {
            plat::SetWindowText(Main(), CaptionOf(view, Cardfile().store.cardfilePath, {}));
            // The text in the quick index box was typed for the cardfile that has just been
            // replaced.
            if (Bar().quickIndex) plat::SetWindowText(Bar().quickIndex, "");
            // Posted so that the definition dialog opens only after this command has finished,
            // with the new cardfile and caption in place.
            plat::PostMessage(Main(), Msg::Command, CmdDefineCardfile);
        }
        break;
    case CmdOpen:
        if (view != ViewCardfile && view != ViewIndexList) break;
        // The caption changes only after a successful open, while the repaint below happens in
        // either case.
        if (OpenCardfileCommand(Main()))
            plat::SetWindowText(Main(), CaptionOf(view, Cardfile().store.cardfilePath, {}));
        plat::InvalidateRect(Main(), nullptr, true);
        break;
    case CmdDefineCardfile:
        if (view == ViewCardfile) DefineCardfileCommand(Main());
        break;
    case CmdReorderFields:
        if (view == ViewCardfile) RearrangeFieldsCommand(Main());
        break;
    case CmdSpecialDay:
        RunSpecialDayDialog(Main(), ProgramSpecialDayLists().specialDays, plat::Now());
        break;
    case CmdConference:
        RunConferenceDialog(Main(), ProgramSpecialDayLists().conferences, plat::Now());
        break;
    case CmdDefinePredefinedEvents:
        // The list is filled again only when the dialog reports a change to take over, unlike the
        // tasks below.
        if (RunPredefinedSetup(Main(), false)) RefillPredefinedEvents();
        break;
    case CmdDefinePredefinedTasks:
        // Each change is in the file at once, whichever way the dialog ends.
        RunPredefinedSetup(Main(), true);
        RefillPredefinedTasks();
        break;
    case CmdCreateCalendar:
    case CmdCreateCall:
    case CmdCreateTask: {
        // Set anew before each command that works on year files, so that they are looked for in
        // the present data directory.
        Schedule().days.dataDirectory = DataDirectory();
        CreateYearsContext context;
        context.days = &Schedule().days;
        context.kind = command == CmdCreateCalendar ? YearFileKind::Calendar
                       : command == CmdCreateCall   ? YearFileKind::Calls
                                                    : YearFileKind::Tasks;
        // A year file made anew holds none of the recurrences that lay only in it.
        RecurrenceList& list =
            Schedule().recurrences.Of(command == CmdCreateCalendar ? RecurrenceKind::Events
                                      : command == CmdCreateCall   ? RecurrenceKind::Calls
                                                                   : RecurrenceKind::Tasks);
        // The list is captured by reference; it belongs to the program's schedule state and not to
        // this block, so it is still there whenever the function is called.
        context.created = [&list](int yearCode) { PruneRecurrences(list, yearCode); };
        CreateYearFiles(Main(), context);
        break;
    }
    case CmdMonthlyEvents:
    case CmdWeeklyEvents:
    case CmdDailyEvents:
    case CmdMonthlyCalls:
    case CmdWeeklyCalls:
    case CmdDailyCalls:
    case CmdMonthlyTasks:
    case CmdWeeklyTasks:
    case CmdDailyTasks:
    case CmdDeleteRecurringEvents:
    case CmdDeleteRecurringCalls:
    case CmdDeleteRecurringTasks: {
        Schedule().days.dataDirectory = DataDirectory();
        RecurrenceCommandContext context = RecurrenceContext();
        RunRecurrenceCommand(Main(), command, context);
        break;
    }
    case CmdForwardDailyCalls:
        // The year files are where the rows move: the calendar's day is
        // written before and read again after.
        Schedule().days.dataDirectory = DataDirectory();
        RunForwardDialog(Main(), Schedule().days, ForwardKind::Calls,
                         {SaveCalendarAndCallDay, ReloadCalendarDay});
        break;
    case CmdForwardDailyTask:
        Schedule().days.dataDirectory = DataDirectory();
        RunForwardDialog(Main(), Schedule().days, ForwardKind::Tasks, {});
        break;
    case CmdSave:
    case CmdSaveAs:
        if (view != ViewCardfile) break;
        // Both commands share this path, and the last argument is true for Save As. The name may
        // be a new one afterwards, so the recent list and the caption are brought up to date on
        // success.
        if (SaveCommand(Cardfile().store, Cardfile().index, command == CmdSaveAs)) {
            AddRecentCardfile(Cardfile().recent, Cardfile().store.cardfilePath);
            plat::SetWindowText(Main(), CaptionOf(view, Cardfile().store.cardfilePath, {}));
        }
        break;
    case CmdCut:
    case CmdCopy:
    case CmdPaste:
        // In these two views the command goes to whichever window has the focus.
        if (view == ViewCalendar || view == ViewTask) EditCommand(command);
        break;
    case CmdExtractOnNote:
    case CmdStringSearch:
    case CmdExtractOnCard:
    case CmdSearchNext:
    case CmdExtractOnIndex:
    case CmdSearchOnCard:
    case CmdSearchOnNote:
    case CmdSearchContinue:
    case CmdStringExtract:
    case CmdRemoveNoteHighlight:
        SearchCommand(command);
        break;
    case CmdQuickMenu:
        ToggleQuickMenu(QuickMenuOfThisProgram());
        break;
    case CmdHolidayMusic:
        // Any value other than zero counts as on: a stored 5 becomes 0, and a 0 becomes 1.
        WriteSettingInt(keys::Music, ReadSettingInt(keys::Music) ? 0 : 1);
        break;
    case CmdAbout:
        plat::DialogBox(kAboutTemplate, Main(), AboutProc);
        break;
    case CmdPrinterSetup:
        PrinterSetupCommand(Main());
        break;
    case CmdAdd:
        if (view == ViewCardfile || view == ViewCalendar || view == ViewTask) RunAddCommand();
        break;
    case CmdRun:
        // a document selected in the open note opens in its program; the Run
        // dialog comes with the launcher
        if (view == ViewCardfile && NoteWindowOpen()) NoteSelectionAsDocument();
        break;
    case CmdExit:
        // Leaving by the menu takes the same way as closing the window, so RunShutdown can still
        // ask about changes and stop it.
        plat::SendMessage(Main(), Msg::Close);
        break;
    default:
        break; // the subsystems that carry these out fill them in
    }
}

namespace {

void PaintGlance(HWnd w) {
    plat::PaintStruct ps;
    // BeginPaint and EndPaint belong together: they mark the area as painted, and without them the
    // system would keep sending Paint.
    if (plat::HDC dc = plat::BeginPaint(w, ps)) PaintGlanceView(*dc, w, Shell().CurrentView);
    plat::EndPaint(w, ps);
}

// Midnight: the current view's day is written back, the automatic forwards
// run, and the views show the days they showed, read again.
void RunDayChange() {
    ScheduleDays& days = Schedule().days;
    const int view = Shell().CurrentView;
    // The day on screen is written first, so that the forwards read files that hold its latest
    // rows.
    if (view == ViewCalendar) SaveCalendarAndCallDay();
    if (view == ViewTask) SaveTaskWindowDay();
    // The forwards use the current days as they go; the views keep theirs.
    const plat::TimeValue shown = days.currentDay, taskShown = days.taskDay;
    // Read once, so both forwards work towards the same day even if the clock moves on between
    // them.
    const plat::TimeValue today = plat::Now();
    if (ReadSettingInt(keys::AutoTaskForward)) AutoForward(days, ForwardKind::Tasks, today);
    if (ReadSettingInt(keys::AutoCallForward)) AutoForward(days, ForwardKind::Calls, today);
    // Put back before the reloads, which would otherwise show the day the forwards ended on and
    // not the one the user was looking at.
    days.currentDay = shown;
    days.taskDay = taskShown;
    if (view == ViewCalendar) ReloadCalendarDay();
    if (view == ViewTask) ReloadTaskWindowDay();
    // The glance views paint from the schedule, so a repaint is enough to show rows that were
    // moved.
    if (IsGlanceView(view)) plat::InvalidateRect(Main(), nullptr, true);
}

void OnCreate(HWnd w) {
    // Has to come first, because CheckPrinter reaches the menu through this handle.
    Shell().MainWindow = w;
    SetDayChangeHook(RunDayChange);
    // Reports are measured on the default printer when there is one.
    Reports().printerContext = CreatePrinterInformation;
    CheckPrinter();
    HMenu system = plat::GetSystemMenu(w);
    plat::AppendMenu(system, plat::MfSeparator, 0, {});
    plat::AppendMenu(system, plat::MfString, CmdControlPanel, plat::LoadString(kIdsControlPanel));
    plat::SetWindowText(w, CaptionOf(ViewCardfile, Cardfile().store.cardfilePath, {}));
    // Scroll positions are card indexes from 0: 12 cards give the range 0 to 11. The max keeps an
    // empty cardfile at 0 to 0 where the subtraction would give -1.
    plat::SetScrollRange(w, plat::SbHorz, 0, std::max(Cardfile().store.CardCount() - 1, 0), false);
    plat::SetScrollRange(w, plat::SbVert, 0, 0, false);
}

// The main window became active: the focus goes to the view's own window.
void FocusView(HWnd w) {
    const MainWindowState& ui = MainUi();
    // In the cardfile view an open note goes before the card's edit. Views without a child window
    // of their own leave the focus on the main window, which then receives the keys.
    switch (Shell().CurrentView) {
    case ViewCardfile:
        if (NoteWindowOpen())
            plat::SetFocus(Cards().note);
        else if (ui.cardEdit)
            plat::SetFocus(ui.cardEdit);
        break;
    case ViewCalendar:
        if (ui.calendar) plat::SetFocus(ui.calendar);
        break;
    case ViewTask:
        if (ui.task) plat::SetFocus(ui.task);
        break;
    case ViewReport:
        if (ui.report) plat::SetFocus(ui.report);
        break;
    default:
        plat::SetFocus(w);
        break;
    }
}

void OnCommand(WParam wp, LParam lp) {
    // The low word is the menu id or control id, the high word the notification code, and lp the
    // control's handle, which is null for a menu command.
    const unsigned id = plat::LowWord(wp);
    const unsigned code = plat::HighWord(wp);
    HWnd from = plat::HWndFrom(static_cast<std::uintmax_t>(lp));
    // Notifications from the card's edit end here, whatever their code, so that its id is never
    // taken for a command.
    if (from && from == MainUi().cardEdit) {
        if (code == plat::EnErrSpace)
            ShowMessage(kIdsNotEnoughMemory, {}, plat::MbOk | plat::MbIconWarning);
        return;
    }
    // CardEdit's id with no control behind it is no menu command.
    if (!from && id == static_cast<unsigned>(kCardEditId)) return;
    DispatchCommand(id);
}

// The right button in the cardfile view: the card pop-up menu at the point.
void ShowCardPopup(HWnd w, LParam lp) {
    MainWindowState& ui = MainUi();
    if (Shell().CurrentView != ViewCardfile || !ui.cardPopup) return;
    auto& commit = Cardfile().store.hooks.commitFrontCard;
    // The front card is committed before the menu can act on it; if that is refused, no menu
    // appears.
    if (commit && !commit()) return;
    // The card clipboard buffer belongs to the data exchange; empty until it exists.
    const bool bufferHoldsCard = false;
    auto state = [](bool enabled) { return enabled ? plat::MfEnabled : plat::MfGrayed; };
    plat::EnableMenuItem(ui.cardPopup, CmdItemCut, state(!bufferHoldsCard));
    plat::EnableMenuItem(ui.cardPopup, CmdItemCopy, state(!bufferHoldsCard));
    plat::EnableMenuItem(ui.cardPopup, CmdItemPaste, state(bufferHoldsCard));
    plat::EnableMenuItem(ui.cardPopup, CmdClearBuffer, state(bufferHoldsCard));
    plat::EnableMenuItem(ui.cardPopup, CmdItemDelete, plat::MfEnabled);
    // The click arrives in client coordinates as two signed halves, negative ones included, but
    // the menu is placed in screen coordinates. The command chosen comes back to this window as a
    // Command message.
    plat::Point at = plat::ClientToScreen(w, {plat::LowSigned(static_cast<std::uintmax_t>(lp)),
                                              plat::HighSigned(static_cast<std::uintmax_t>(lp))});
    plat::TrackPopupMenu(ui.cardPopup, 0, at.x, at.y, w);
}

} // namespace

LResult CARDFILEWNDPROC(HWnd w, Msg msg, WParam wp, LParam lp) {
    // One reference serves the whole call; messages sent from inside a case enter this procedure
    // again and change the same state.
    MainWindowState& ui = MainUi();
    // The card stack and the index list: painting, keys, scrolling, clicks.
    if (LResult r = 0; CardStackMessage(w, msg, wp, lp, &r)) return r;
    switch (msg) {
    case Msg::Create:
        OnCreate(w);
        return 0;
    case Msg::Size:
        // The size and the minimized flag are stored before Layout runs, because it takes them
        // from the shared state and not from the message.
        ui.clientWidth = plat::LowSigned(static_cast<std::uintmax_t>(lp));
        ui.clientHeight = plat::HighSigned(static_cast<std::uintmax_t>(lp));
        ui.minimized = wp == plat::SizeMinimized;
        CalendarMinimized(ui.minimized);
        // The task window does not draw while the main window is minimized, and drawing is
        // switched on again with the first other size.
        if (ui.task) plat::SetRedraw(ui.task, !ui.minimized);
        Layout();
        return 0;
    case Msg::Activate:
        // The high word is set when the window is minimized; the focus is then left alone, as it
        // is when the window is losing activation.
        if (plat::LowWord(wp) != plat::Inactive && !plat::HighWord(wp)) FocusView(w);
        return 0;
    case Msg::EraseBackground: {
        auto dc = reinterpret_cast<plat::HDC>(wp);
        // The index list is drawn on white, the other views on the background from the display
        // settings. Returning 1 tells the system that the erasing is done.
        const QBrush& brush =
            Shell().CurrentView == ViewIndexList ? QBrush(Qt::white) : ui.display.mainBackground;
        plat::FillWithBrush(dc, plat::GetClientRect(w), brush);
        return 1;
    }
    case Msg::ControlColor: {
        auto* colors = reinterpret_cast<plat::ControlColors*>(lp);
        if (colors && colors->control == ui.cardEdit) {
            // The card's edit is black on white whatever the system colours are; other controls
            // get the default treatment.
            colors->text = 0x000000;
            colors->background = 0xFFFFFF;
            return 1;
        }
        return plat::DefWindowProc(w, msg, wp, lp);
    }
    case Msg::WinIniChange:
        CheckPrinter();
        return 0;
    case Msg::GetMinMaxInfo: {
        auto* info = reinterpret_cast<plat::MinMaxInfo*>(lp);
        if (info && !plat::IsIconic(w)) {
            plat::Rect screen = plat::ScreenRect();
            // The window cannot be dragged smaller than half the screen each way: 512 by 384 on a
            // screen of 1024 by 768. The max keeps a larger minimum if the system asks for one.
            info->minTrackWidth = std::max(info->minTrackWidth, screen.Width() / 2);
            info->minTrackHeight = std::max(info->minTrackHeight, screen.Height() / 2);
        }
        return 0;
    }
    case Msg::SysChar:
        // Alt+A and Alt+N are taken before the menu bar could read them as menu letters. Other
        // letters go on to the default procedure, or the menus could not be opened from the
        // keyboard.
        if (wp == 'A' || wp == 'a') {
            DispatchCommand(CmdAnswerCall);
            return 0;
        }
        if (wp == 'N' || wp == 'n') {
            ToggleCardNote();
            return 0;
        }
        return plat::DefWindowProc(w, msg, wp, lp);
    case Msg::Command:
        OnCommand(wp, lp);
        return 0;
    case Msg::SysCommand: {
        // Only the comparison with the system's commands uses the masked value: 0xF032 becomes
        // 0xF030. The program's own ids are compared with the full wp, since their low four bits
        // count.
        unsigned id = static_cast<unsigned>(wp) & kSysCommandMask;
        if (wp == CmdControlPanel) return 0; // the launcher starts CONTROL.EXE
        if (wp == CmdAbout) {
            DispatchCommand(CmdAbout);
            return 0;
        }
        // Set before the default procedure runs, so the messages it sends while changing the
        // window already find the new state.
        if (id == plat::ScMinimize) ui.minimized = true;
        if (id == plat::ScMaximize || id == plat::ScRestore) ui.minimized = false;
        return plat::DefWindowProc(w, msg, wp, lp);
    }
    case Msg::Paint:
        // Only the glance views are painted here; the default procedure takes the rest, which
        // keeps the area from staying marked as unpainted.
        if (!IsGlanceView(Shell().CurrentView)) return plat::DefWindowProc(w, msg, wp, lp);
        PaintGlance(w);
        return 0;
    case Msg::LButtonDown:
    case Msg::LButtonDblClk:
        if (IsGlanceView(Shell().CurrentView)) {
            const plat::Point p{plat::LowSigned(static_cast<std::uintmax_t>(lp)),
                                plat::HighSigned(static_cast<std::uintmax_t>(lp))};
            // A double click comes after an ordinary press, so GlancePress has already run for the
            // same spot when GlanceDoubleClick is called.
            if (msg == Msg::LButtonDown)
                GlancePress(w, Shell().CurrentView, p);
            else
                GlanceDoubleClick(w, Shell().CurrentView, p);
            return 0;
        }
        return plat::DefWindowProc(w, msg, wp, lp);
    case Msg::RButtonDown:
        ShowCardPopup(w, lp);
        return 0;
    case Msg::InitMenu:
        // Comes both from the user opening the menu and from the message that EnterReport posts.
        PrepareMenuBar();
        return 0;
    case Msg::InitMenuPopup:
        // The low word is the popup's position in its parent, and the high word is set for the
        // system menu, which could also have position 0. Only the first popup of the bar, the File
        // menu, gets the recent cardfiles.
        if (plat::LowWord(static_cast<std::uintmax_t>(lp)) == 0 &&
            !plat::HighWord(static_cast<std::uintmax_t>(lp)))
            RebuildRecentItems(reinterpret_cast<HMenu>(wp));
        return 0;
    case Msg::Close:
        // When the shutdown is refused the window simply stays; it is destroyed only after a true
        // result.
        if (RunShutdown(true)) plat::DestroyWindow(w);
        return 0;
    case Msg::QueryEndSession:
        // Zero tells the system not to end the session. The window is not destroyed here, because
        // the session may still be kept alive by another program.
        return RunShutdown(false) ? 1 : 0;
    case Msg::Destroy:
        // Cleared before the loop is told to quit, so that code running later does not use a
        // handle that is gone.
        Shell().MainWindow = nullptr;
        plat::PostQuitMessage(0);
        return 0;
    default:
        return plat::DefWindowProc(w, msg, wp, lp);
    }
}

namespace {

// Carries out the steps that ShutDown asks for on the program's own state; the order of the steps
// and the decision to stop are made there.
class MainShutdownHost : public ShutdownHost {
public:
    void ShowHourglass(bool on) override {
        plat::SetCursor(
            plat::LoadCursor(on ? plat::StandardCursor::Wait : plat::StandardCursor::Arrow));
    }
    void OfferToSaveReport() override {
        qln::OfferToSaveReport(Reports(), [] { SaveReportAsCommand(Main()); });
    }
    std::string CardfilePath() override { return Cardfile().store.cardfilePath; }
    CardSize CurrentCardSize() override { return MainUi().card; }
    // Only the shown view can hold a day with rows not yet written, so the view decides which save
    // runs.
    void SaveCurrentDays() override {
        if (Shell().CurrentView == ViewCalendar) SaveCalendarAndCallDay();
        if (Shell().CurrentView == ViewTask) SaveTaskWindowDay();
    }
    bool AskToSaveCardfile() override {
        return AskToSaveChanges(Cardfile().store, Cardfile().index);
    }
    // The lists are written whether or not they were changed. Categories and master tasks take the
    // directory, the recurrence lists and the card index a full file path each.
    void WriteBackLists() override {
        ScheduleDays& days = Schedule().days;
        SaveCategories(days.taskLists, DataDirectory());
        SaveMasterTasks(days.taskLists, DataDirectory());
        const SpecialDayLists& lists = ProgramSpecialDayLists();
        SaveSpecialDays(lists.specialDays);
        SaveConferences(lists.conferences);
        RecurrenceLists& recurrences = Schedule().recurrences;
        SaveRecurrenceList(recurrences.events, DataPath(kIdsRecurringEventsFile));
        SaveRecurrenceList(recurrences.calls, DataPath(kIdsRecurringCallsFile));
        SaveRecurrenceList(recurrences.tasks, DataPath(kIdsRecurringTasksFile));
        SaveCardIndex(Cardfile().index, CardIndexFile());
    }
    void SaveRecentCardfiles() override { qln::SaveRecentCardfiles(Cardfile().recent); }
    void Close() override { DeleteScratchFile(Cardfile().store); }
};

} // namespace

std::string CardIndexFile() {
    return DataPath(kIdsCardIndexFile);
}

// The result says whether the program may end. Close passes true and destroys the window on
// success; QueryEndSession passes false and hands the result to the system.
bool RunShutdown(bool closing) {
    MainShutdownHost host;
    return ShutDown(host, closing);
}

} // namespace qln
