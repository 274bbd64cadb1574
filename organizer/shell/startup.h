#pragma once
// The organizer's start-up and shutdown sequences. The steps that need the
// window system or other subsystems are StartupHost calls; this file keeps
// their order and the messages of their failures.

#include "organizer/base/layout.h"
#include "organizer/base/string_ids.h"
#include "organizer/shell/command_line.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

// The window classes in registration order, by the string of each name.
inline constexpr int kWindowClassIds[] = {
    kIdsProductCaption,  kIdsClassPin,        kIdsClassCalendar,   kIdsClassIcon,
    kIdsClassTodo,       kIdsClassReport,     kIdsClassDaySelect,  kIdsClassBar1,
    kIdsClassFontSample, kIdsClassFontSelect, kIdsClassCompletion, kIdsClassAlarmPaint};

// The permanent children of the main window in creation order.
struct ChildSpec {
    int classId; // string number of the class name (kIdsEditClass = the system edit class)
    int controlId;
};
inline constexpr ChildSpec kPermanentChildren[] = {
    {kIdsEditClass, kCardEditId},           {kIdsClassPin, kPinWindowId},
    {kIdsClassCalendar, kCalendarWindowId}, {kIdsClassTodo, kTaskWindowId},
    {kIdsClassReport, kReportWindowId},     {kIdsClassBar1, kButtonBarId},
    {kIdsClassIcon, kIconStripId}};

struct StartupSettings {
    CardSize card;
    bool autoTaskForward = false;
    bool autoCallForward = false;
    bool hasModem = true;
};

class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual bool AnotherInstanceRuns() = 0;
    virtual bool CreateDisplayResources() = 0; // fonts, brushes, information context
    virtual bool LoadResources() = 0;          // cursors, icon, accelerator table
    virtual bool RegisterWindowClass(int classId) = 0;
    virtual bool AllocateBlocks() { return true; } // the buffers of every subsystem
    virtual std::optional<std::string> AskDataDirectory() { return std::nullopt; }
    virtual DisplayMetrics Metrics() = 0;
    virtual bool CreateMainWindow(const StartupSettings& settings) = 0;
    virtual void ForwardTasks() {}
    virtual void ForwardCalls() {}
    virtual void InitModem(bool hasModem) { (void)hasModem; }
    virtual bool CreateChild(const ChildSpec& child) = 0;
    virtual bool LoadLists() { return true; } // the list files of every subsystem
    virtual void ShowMainWindow() = 0;
    virtual void CreateScratchFile() {}
    // Opens a cardfile (the open shows its own message on failure).
    virtual bool OpenCardfile(const StartRequest& request) {
        (void)request;
        return false;
    }
};

enum class StartOutcome { Running, Refused, Failed };

// Runs start-up up to the message loop.
StartOutcome StartUp(StartupHost& host, std::string_view commandLine);

// The settings read at start (card size resolved against the metrics).
StartupSettings ReadStartupSettings(const DisplayMetrics& metrics);

class ShutdownHost {
public:
    virtual ~ShutdownHost() = default;
    virtual void ShowHourglass(bool on) { (void)on; }
    virtual void OfferToSaveReport() {}
    virtual std::string CardfilePath() = 0;
    virtual CardSize CurrentCardSize() = 0;
    virtual void SaveCurrentDays() {}                 // of the calendar or task view showing
    virtual bool AskToSaveCardfile() { return true; } // false: the user cancelled
    virtual void WriteBackLists() {} // task, master, special days, ... in their order
    virtual void SaveRecentCardfiles() {}
    virtual void DeleteCardBuffer() {}
    virtual void Close() {} // scratch file, fonts back, destroy the main window
};

// The shutdown sequence; false when the user cancelled (the window stays).
// `closing` is false for the shutdown query, which destroys nothing.
bool ShutDown(ShutdownHost& host, bool closing);

} // namespace qln
