/*
 * Brings the organizer up on the real window system, runs its message loop and takes it down
 * again. StartOrganizer hands a RealStartup to StartUp, which calls back into it for each stage,
 * and the stages pass their results on through the shared state of MainUi(), Shell(), Cardfile()
 * and Schedule(). Order matters: the display resources supply the brushes, icon and metrics that
 * class registration and the child windows use, and the children must exist before the card stack
 * is attached to them. The instance lock starts in the host object and moves to HeldLock(), so
 * that it outlasts start-up. TearDownOrganizer undoes a start, complete or partial, so that
 * another can follow in the same process.
 */
#include "organizer/shell/ui/organizer_app.h"

#include "organizer/base/data_directory.h"
#include "organizer/base/settings.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "organizer/shell/ui/data_directory_dialog.h"
#include "organizer/shell/ui/main_window.h"
#include "organizer/shell/views.h"

#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/cardfile/ui/cardfile_dialogs.h"
#include "organizer/reports/ui/report_window.h"
#include "organizer/schedule/forwarding.h"
#include "organizer/schedule/schedule_state.h"
#include "organizer/schedule/ui/year_dialogs.h"
#include "organizer/shell/ui/button_bar.h"
#include "organizer/shell/ui/window_procs.h"
#include "organizer/views/special_days.h"
#include "organizer/views/ui/alarm_box.h"
#include "organizer/views/ui/calendar_window.h"
#include "organizer/views/ui/day_select_window.h"
#include "organizer/views/ui/icon_strip_window.h"
#include "organizer/views/ui/task_window.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/process.h"
#include "platform/kernel/string_table.h"
#include "platform/print/printer.h"
#include "platform/user/cursor.h"
#include "platform/user/menu.h"
#include "platform/user/message_loop.h"

#include <algorithm>

#include <QBitmap>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

namespace qln {
namespace {

using plat::HWnd;

// Our own 8 x 8 patterns for the pattern brushes (bit 7 of a row is its
// leftmost pixel; a set bit takes the foreground colour).
QBrush PatternBrush(const std::uint8_t (&rows)[8], QColor foreground, QColor background) {
    // The image becomes the brush's texture and repeats every 8 pixels in both directions. For a
    // row of 0x88, binary 10001000, the shift by 7 - x finds set bits at x = 0 and x = 4, so those
    // two pixels take the foreground and the other six the background.
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, y, (rows[y] >> (7 - x)) & 1 ? foreground : background);
    return QBrush(image);
}

// Two set pixels in every second row, shifted by two columns from one such row to the next: 8 of
// the 64 pixels take the foreground.
constexpr std::uint8_t kWeave[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
// Half as dense as the weave: one set pixel in every second row, alternating between columns 0 and
// 4.
constexpr std::uint8_t kDots[8] = {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00};
// One full horizontal line every four rows.
constexpr std::uint8_t kLines[8] = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00};
// Dense enough that the task window's 2-pixel gaps between cells read as lines.
constexpr std::uint8_t kChecker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Chooses by d.colour, so that flag must be set before the call. Both branches assign the same
// eight brushes; one added to a single branch would keep its old value on the other kind of
// display.
void CreateBrushes(DisplayResources& d) {
    if (d.colour) {
        d.mainBackground = PatternBrush(kWeave, QColor(0, 128, 128), QColor(192, 192, 192)); // 65
        // The bar writes its labels in white on the calendar and task backgrounds:
        // both stay dark.
        d.calendarBackground = PatternBrush(kDots, QColor(64, 64, 176), QColor(0, 0, 128)); // 67
        d.fillA = PatternBrush(kLines, QColor(128, 128, 128), QColor(255, 255, 255));       // 99
        d.calendarFill = PatternBrush(kDots, QColor(0, 0, 0), QColor(224, 224, 255));       // 69
        d.lightYellow = QBrush(QColor(255, 255, 128));
        d.lightCyan = QBrush(QColor(128, 255, 255));
        d.taskBackground = PatternBrush(kWeave, QColor(176, 64, 48), QColor(128, 0, 0)); // 83
        d.taskFill = PatternBrush(kChecker, QColor(128, 0, 0), QColor(255, 255, 255));   // 84
    } else {
        // Without colour no pattern is used: every brush here is a solid black, white or gray.
        d.mainBackground = QBrush(QColor(192, 192, 192));
        d.calendarBackground = d.fillA = d.calendarFill = d.taskFill = QBrush(Qt::black);
        d.lightYellow = QBrush(Qt::white);
        d.lightCyan = QBrush(QColor(128, 128, 128));
        d.taskBackground = QBrush(QColor(192, 192, 192));
    }
}

// Measures the screen through an information context, so it needs no window and can run before any
// exists. Returns false when that context cannot be had, leaving the display state untouched.
bool CreateDisplay(MainWindowState& ui) {
    auto info = plat::DC::CreateInformation(nullptr);
    if (!info) return false;
    ui.display.colour = !info->IsMonochrome();
    CreateBrushes(ui.display);
    plat::TextMetrics tm = info->GetTextMetrics();
    // The floor of 1 keeps later layout arithmetic from working with a zero line height or
    // character width.
    ui.metrics.lineHeight = std::max(tm.height + tm.externalLeading, 1);
    ui.metrics.averageChar = std::max(tm.aveCharWidth, 1);
    ui.metrics.frameWidth = 4;
    ui.metrics.iconStripWidth = 32;

    // Helv through the font substitutes, 13/96 inch high, 5/96 inch wide.
    std::string face = plat::LoadString(kIdsFontHelv, 6);
    // The pixel height follows the vertical resolution in integer arithmetic: 96 dpi gives 96 * 13
    // / 96 = 13, and 120 dpi gives 1560 / 96 = 16, the fraction dropped. The outer max keeps the
    // size at 1 or more, since setPixelSize needs a positive value.
    int dpiY = std::max(info->GetDeviceCaps(plat::DeviceCap::LogPixelsY), 1);
    QFont normal(QString::fromStdString(plat::FontSubstitute(face)));
    normal.setPixelSize(std::max(dpiY * 13 / 96, 1));
    normal.setWeight(QFont::Normal);
    ui.display.normalFont = normal;
    // The strike-out and bold fonts are copies of the finished normal font, so face and pixel size
    // agree; a change to the normal font belongs above this line.
    ui.display.strikeFont = normal;
    ui.display.strikeFont.setStrikeOut(true);
    ui.display.boldFont = normal;
    ui.display.boldFont.setWeight(QFont::Bold);
    ui.display.normalFontHeight = normal.pixelSize();
    return true;
}

// The arrow, the hourglass and the accelerator table are required, and start-up gets false without
// them. A missing icon is tolerated, and the numbered cursors fall back to standard ones.
bool LoadProgramResources(MainWindowState& ui) {
    DisplayResources& d = ui.display;
    d.arrow = plat::LoadCursor(plat::StandardCursor::Arrow);
    d.hourglass = plat::LoadCursor(plat::StandardCursor::Wait);
    d.accel = plat::LoadAccelerators(1);
    d.icon = plat::LoadIcon(1);
    if (!d.arrow || !d.hourglass || !d.accel) return false;
    // Paired by position with the fallbacks below: 17 falls back to the west-east sizing cursor,
    // 18 and 19 to the cross, the first four to the arrow.
    constexpr int ids[] = {1, 2, 3, 4, 17, 18, 19};
    constexpr plat::StandardCursor fallbacks[] = {
        plat::StandardCursor::Arrow, plat::StandardCursor::Arrow,  plat::StandardCursor::Arrow,
        plat::StandardCursor::Arrow, plat::StandardCursor::SizeWE, plat::StandardCursor::Cross,
        plat::StandardCursor::Cross};
    // Ties both lists to the size of DisplayResources::cursors, so an entry added in one place
    // alone stops the build instead of running past an array.
    static_assert(std::size(ids) == std::size(fallbacks) &&
                  std::size(ids) == std::extent_v<decltype(DisplayResources::cursors)>);
    for (std::size_t i = 0; i < std::size(ids); ++i)
        d.cursors[i] = plat::LoadCursorOr(ids[i], fallbacks[i]);
    return true;
}

// The window classes the start-up registers, by the string that names each.
enum class ClassBackground { Gray, White, Main, Calendar, Task };

// One row of the class table. The defaults describe a gray window with an arrow cursor, no menu
// and no icon, so a row spells out only what differs. When registerOwn is set, RegisterOne uses
// nothing but nameId and that function.
struct ClassSpec {
    int nameId;
    plat::WndProc proc; // nullptr: the class registers itself (`registerOwn`)
    unsigned style;
    ClassBackground background = ClassBackground::Gray;
    plat::StandardCursor cursor = plat::StandardCursor::Arrow;
    int menu = 0;
    bool icon = false;
    bool (*registerOwn)() = nullptr;
};

// Repaints the whole window when its width or height changes, not just the newly exposed part.
constexpr unsigned kRedraw = plat::CsVRedraw | plat::CsHRedraw;
// Searched by nameId, so the order of the rows does not matter, but each id should appear once:
// the first match wins.
const ClassSpec kClassSpecs[] = {
    {kIdsProductCaption, CARDFILEWNDPROC, kRedraw | plat::CsDblClks | plat::CsClassDC,
     ClassBackground::Main, plat::StandardCursor::Arrow, 2, true},
    {kIdsClassPin, PINWNDPROC, plat::CsDblClks | plat::CsClassDC, ClassBackground::White,
     plat::StandardCursor::Cross},
    {kIdsClassCalendar, CALENDARWNDPROC, kRedraw | plat::CsDblClks | plat::CsClassDC,
     ClassBackground::Calendar},
    {kIdsClassIcon, ICONWNDPROC, kRedraw | plat::CsParentDC, ClassBackground::White,
     plat::StandardCursor::Cross},
    {kIdsClassTodo, TODOWNDPROC, kRedraw | plat::CsDblClks | plat::CsClassDC,
     ClassBackground::Task},
    {kIdsClassReport, REPORTWNDPROC, kRedraw | plat::CsDblClks | plat::CsClassDC,
     ClassBackground::White},
    {kIdsClassDaySelect, nullptr, 0, {}, {}, 0, false, RegisterDaySelectClass},
    {kIdsClassBar1, BAR1WNDPROC, kRedraw | plat::CsClassDC},
    {kIdsClassFontSample, FONTSAMPLEWNDPROC, kRedraw | plat::CsClassDC},
    {kIdsClassFontSelect, FONTSELECTWNDPROC, kRedraw | plat::CsClassDC},
    {kIdsClassCompletion, nullptr, 0, {}, {}, 0, false, RegisterCompletionClass},
    {kIdsClassAlarmPaint, ALARMPAINTWNDPROC, kRedraw, ClassBackground::White},
};

// Main, Calendar and Task hand out brushes made by CreateBrushes, so CreateDisplay must have run
// before a class is registered with one of them.
QBrush BackgroundOf(ClassBackground background, const DisplayResources& d) {
    switch (background) {
    case ClassBackground::White:
        return QBrush(Qt::white);
    case ClassBackground::Main:
        return d.mainBackground;
    case ClassBackground::Calendar:
        return d.calendarBackground;
    case ClassBackground::Task:
        return d.taskBackground;
    case ClassBackground::Gray:
        break;
    }
    // Reached by Gray, and it also gives any value outside the enumeration a defined result.
    return QBrush(QColor(192, 192, 192));
}

// Turns a table row into a registered class. An id without a row fails, and a class with its own
// registration function returns that function's result before any of the general fields are read.
bool RegisterOne(int nameId, MainWindowState& ui) {
    const auto found = std::find_if(std::begin(kClassSpecs), std::end(kClassSpecs),
                                    [nameId](const ClassSpec& c) { return c.nameId == nameId; });
    if (found == std::end(kClassSpecs)) return false;
    if (found->registerOwn) return found->registerOwn();
    plat::WindowClass cls;
    cls.name = plat::LoadString(nameId);
    cls.proc = found->proc;
    cls.style = found->style;
    cls.cursor = plat::LoadCursor(found->cursor);
    cls.background = BackgroundOf(found->background, ui.display);
    cls.menu = found->menu;
    if (found->icon) cls.icon = ui.display.icon;
    return plat::RegisterClass(cls);
}

// The host that StartUp drives. Its methods keep almost nothing in the object itself: windows and
// resources go into MainUi(), lists and the card store into the subsystems' own state. Only the
// instance lock and the show command live here.
class RealStartup : public StartupHost {
public:
    explicit RealStartup(int showCommand) : showCommand_(showCommand) {}

    bool AnotherInstanceRuns() override {
        // The lock is kept in the member even when it was not obtained; Held() tells the two cases
        // apart, and the result is inverted because failing to get it means another instance has
        // it.
        lock_ = std::make_unique<plat::InstanceLock>(plat::LoadString(kIdsProductCaption, 13));
        return !lock_->Held();
    }
    bool CreateDisplayResources() override { return CreateDisplay(MainUi()); }
    bool LoadResources() override { return LoadProgramResources(MainUi()); }
    bool RegisterWindowClass(int id) override {
        // A class left registered by an earlier start in this process stays usable.
        if (plat::FindClass(plat::LoadString(id))) return true;
        return RegisterOne(id, MainUi());
    }
    bool AllocateBlocks() override {
        // The card pop-up is the one thing made here; TearDownOrganizer destroys it.
        MainUi().cardPopup = CreateCardPopup();
        return MainUi().cardPopup != nullptr;
    }
    std::optional<std::string> AskDataDirectory() override {
        return RunDataDirectoryDialog(nullptr);
    }
    DisplayMetrics Metrics() override { return MainUi().metrics; }
    bool CreateMainWindow(const StartupSettings& settings) override {
        // Stored before the window is created, because its window procedure already runs during
        // CreateWindow and may read them.
        MainUi().card = settings.card;
        MainUi().showCommand = showCommand_;
        // The system's print queues join the printers before the printer check.
        plat::AddSystemPrintQueues();
        std::string caption = plat::LoadString(kIdsProductCaption, 13);
        // The caption string serves as both class name and title. The style leaves out WsVisible,
        // so the window stays hidden until ShowMainWindow.
        return plat::CreateWindow(caption, caption, plat::WsOverlapped, plat::UseDefault,
                                  plat::UseDefault, plat::UseDefault, plat::UseDefault, nullptr,
                                  0) != nullptr;
    }
    // Before the views exist no day is in memory: the rows move in the files
    // and the views then load today.
    void ForwardTasks() override {
        // AutoForward works on the files of this directory, so it is set first; ForwardCalls sets
        // it again and so does not depend on ForwardTasks having run.
        Schedule().days.dataDirectory = DataDirectory();
        AutoForward(Schedule().days, ForwardKind::Tasks, plat::Now());
    }
    void ForwardCalls() override {
        Schedule().days.dataDirectory = DataDirectory();
        AutoForward(Schedule().days, ForwardKind::Calls, plat::Now());
    }
    // Picks style and handle slot by control id, then creates the window with zero size as a child
    // of the main window, which must therefore exist. An unknown id fails before anything is
    // created.
    bool CreateChild(const ChildSpec& child) override {
        using namespace plat;
        MainWindowState& ui = MainUi();
        HWnd main = Shell().MainWindow;
        // Children start hidden unless their case adds WsVisible, so the calendar, task and report
        // windows are created out of sight while the card edit and the pin show.
        std::uint32_t style = WsChild | WsClipSiblings;
        HWnd* slot = nullptr;
        switch (child.controlId) {
        case kCardEditId:
            style |= WsVisible | WsThickFrame | EsMultiline | EsAutoVScroll;
            slot = &ui.cardEdit;
            break;
        case kPinWindowId:
            style |= WsVisible;
            slot = &ui.pin;
            break;
        case kCalendarWindowId:
            slot = &ui.calendar;
            break;
        case kTaskWindowId:
            slot = &ui.task;
            break;
        case kReportWindowId:
            style |= WsBorder | WsVScroll | WsHScroll;
            slot = &ui.report;
            break;
        case kButtonBarId:
            // Assigned, not or-ed: the bar, like the icon strip below, does without
            // WsClipSiblings.
            style = WsChild | WsVisible | WsBorder;
            slot = &ui.bar;
            break;
        case kIconStripId:
            style = WsChild | WsVisible;
            slot = &ui.iconStrip;
            break;
        default:
            return false;
        }
        *slot =
            CreateWindow(LoadString(child.classId), "", style, 0, 0, 0, 0, main, child.controlId);
        // The card edit gets its bold font while the calendar is being created, so this takes
        // effect only when the card edit was created earlier.
        if (*slot && child.controlId == kCalendarWindowId && ui.cardEdit) {
            if (QWidget* edit = WidgetOf(ui.cardEdit)) edit->setFont(ui.display.boldFont);
        }
        return *slot != nullptr;
    }
    bool LoadLists() override {
        MainWindowState& ui = MainUi();
        // A damaged list file has shown its message and been set aside with
        // nothing lost, so start-up goes on with an empty list.
        ScheduleDays& days = Schedule().days;
        // Categories and master tasks fill the same taskLists object.
        LoadCategories(days.taskLists, DataDirectory());
        LoadMasterTasks(days.taskLists, DataDirectory());
        SpecialDayLists& lists = ProgramSpecialDayLists();
        LoadSpecialDays(lists.specialDays);
        LoadConferences(lists.conferences);
        Cardfile().index = LoadCardIndex(CardIndexFile());
        RecurrenceLists& recurrences = Schedule().recurrences;
        recurrences.events =
            LoadRecurrenceList(DataPath(kIdsRecurringEventsFile), RecurrenceKind::Events);
        recurrences.calls =
            LoadRecurrenceList(DataPath(kIdsRecurringCallsFile), RecurrenceKind::Calls);
        recurrences.tasks =
            LoadRecurrenceList(DataPath(kIdsRecurringTasksFile), RecurrenceKind::Tasks);
        InstallCardStoreDialogs();
        Cardfile().recent = LoadRecentCardfiles();
        // CardEdit: 5120 characters, subclassed by the card stack; the note
        // window, the pin and the bar work on the same store.
        AttachCardStack(Shell().MainWindow, ui.cardEdit, Cardfile().store, ui.metrics, ui.card);
        ConnectCardWindows(Cardfile().store, Cardfile().index, ui.cardEdit, ui.pin);
        Bar().iconWidth = ui.metrics.iconStripWidth;
        return true;
    }
    void ShowMainWindow() override {
        HWnd main = Shell().MainWindow;
        plat::ShowWindow(main, showCommand_);
        plat::UpdateWindow(main);
        MainWindowState& ui = MainUi();
        // Measured after the window is shown, since the show command can change its size, for
        // instance by maximizing it. A client width of 640 gives (640 - 36) / 42 = 14, plus 1 is
        // 15.
        ui.dayCellWidth = (plat::GetClientRect(main).Width() - 36) / 42 + 1;
        ui.dayCellHeight = ui.metrics.lineHeight + 2;
    }
    // The qualification is needed: inside the class the bare name finds this method, which hides
    // the namespace function. OpenCardfile below does the same.
    void CreateScratchFile() override { qln::CreateScratchFile(Cardfile().store); }
    bool OpenCardfile(const StartRequest& request) override {
        if (!qln::OpenCardfile(Cardfile().store, Cardfile().index, request.cardfilePath))
            return false;
        // StartCard chooses the front card from the request, the store's present front card, the
        // card count and a callback giving the index text of card n. This comes after the file is
        // open, as count and headers describe the opened cardfile; a failed open has already
        // returned, leaving front card and caption alone.
        std::size_t front =
            StartCard(request, static_cast<std::size_t>(Cardfile().store.frontCard),
                      static_cast<std::size_t>(Cardfile().store.CardCount()), [&](std::size_t n) {
                          return std::string(Cardfile().store.headers[n].IndexText());
                      });
        Cardfile().store.frontCard = static_cast<int>(front);
        ShowReplacedHeaders(); // the start card, not the first
        plat::SetWindowText(Shell().MainWindow,
                            CaptionOf(ViewCardfile, Cardfile().store.cardfilePath, {}));
        return true;
    }

    // Public so that StartOrganizer can move it out before the host object goes away. Null if
    // AnotherInstanceRuns was not called.
    std::unique_ptr<plat::InstanceLock> lock_;

private:
    int showCommand_;
};

// Holds the instance lock from the end of start-up until RunOrganizer or TearDownOrganizer resets
// it.
std::unique_ptr<plat::InstanceLock>& HeldLock() {
    static std::unique_ptr<plat::InstanceLock> lock;
    return lock;
}

} // namespace

StartOutcome StartOrganizer(std::string_view commandLine, int showCommand) {
    plat::InitWindowing();
    RealStartup host(showCommand);
    StartOutcome outcome = StartUp(host, commandLine);
    // The lock moves before the outcome is examined, so that the teardown of a failed start
    // releases it too. Moved afterwards, it would stay held and a later start in this process
    // would take itself for a second instance.
    HeldLock() = std::move(host.lock_);
    if (outcome != StartOutcome::Running) TearDownOrganizer();
    return outcome;
}

int RunOrganizer(std::string_view commandLine, int showCommand) {
    // Every outcome but Running gives exit code 0; StartOrganizer has already torn down what was
    // made.
    if (StartOrganizer(commandLine, showCommand) != StartOutcome::Running) return 0;
    int code = plat::RunMessageLoop(Shell().MainWindow, MainUi().display.accel);
    HeldLock().reset();
    return code;
}

// Also works after a partial start: the main window and the pop-up are checked before they are
// destroyed. Window classes stay registered, and the next start finds them.
void TearDownOrganizer() {
    DisconnectCardWindows();
    // Destroying the main window takes its children with it, so their handles are merely cleared
    // below. The handle is read here because resetting Shell() afterwards loses it.
    if (HWnd main = Shell().MainWindow) plat::DestroyWindow(main);
    DetachCardStack();
    Shell() = ShellState{};
    MainWindowState& ui = MainUi();
    ui.cardEdit = ui.pin = ui.calendar = ui.task = ui.report = ui.bar = ui.iconStrip = nullptr;
    // The exchange clears the stored handle as it is passed on, so a second teardown does not
    // destroy the same menu again.
    if (ui.cardPopup) plat::DestroyMenu(std::exchange(ui.cardPopup, nullptr));
    // Messages left over from the destroyed windows are drained first and the quit state cleared
    // after, so that a quit raised along the way cannot end the message loop of the next start.
    plat::ProcessPendingMessages();
    plat::ClearQuit();
    HeldLock().reset();
}

} // namespace qln
