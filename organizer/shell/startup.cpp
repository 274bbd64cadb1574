/*
 * Runs the start and the end of the program as fixed sequences of calls to a host. StartUp obtains
 * resources, window classes and memory before it creates the main window, then adds the child
 * windows and lists, and opens a cardfile last. A required step that fails ends the start at once
 * with Failed. ShutDown saves the settings first and can still be called off when the cardfile's
 * turn comes.
 */
#include "organizer/shell/startup.h"

#include "organizer/base/data_directory.h"
#include "organizer/base/messages.h"
#include "organizer/base/settings.h"
#include "organizer/base/string_ids.h"
#include "organizer/base/text.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

constexpr unsigned kFatal = plat::MbOk | plat::MbSystemModal;

// Returns the outcome so that a failing step can report and leave in one statement.
StartOutcome Fail(int id, std::string_view text = {}) {
    ShowMessage(id, text, kFatal);
    return StartOutcome::Failed;
}

} // namespace

StartupSettings ReadStartupSettings(const DisplayMetrics& metrics) {
    StartupSettings s;
    s.card = CardSizeFromSettings(ReadSettingInt(keys::CardWidth), ReadSettingInt(keys::CardHeight),
                                  metrics);
    s.autoTaskForward = ReadSettingInt(keys::AutoTaskForward) != 0;
    s.autoCallForward = ReadSettingInt(keys::AutoCallForward) != 0;
    s.hasModem = ReadSettingInt(keys::HasModem) != 0;
    return s;
}

StartOutcome StartUp(StartupHost& host, std::string_view commandLine) {
    // Checked before anything is created, and answered with Refused so the caller can tell it from
    // a failed start.
    if (host.AnotherInstanceRuns()) {
        ShowMessage(kIdsAlreadyRunning, {}, kFatal | plat::MbIconStop);
        return StartOutcome::Refused;
    }
    if (plat::LoadString(kIdsProductCaption, 13).empty() || !host.CreateDisplayResources())
        return Fail(kIdsNotEnoughMemory);
    if (!host.LoadResources()) return Fail(kIdsErrorLoading, plat::LoadString(kIdsResource));
    for (int classId : kWindowClassIds)
        if (!host.RegisterWindowClass(classId))
            return Fail(kIdsCannotRegisterClass, plat::LoadString(classId));
    if (plat::LoadString(kIdsSubstitutionMarker).empty()) return Fail(kIdsNotEnoughMemory);
    if (!host.AllocateBlocks()) return Fail(kIdsGlobalAllocFailed);

    ReadDataDirectory([&] { return host.AskDataDirectory(); });
    StartupSettings settings = ReadStartupSettings(host.Metrics());

    if (!host.CreateMainWindow(settings))
        return Fail(kIdsCannotCreateWindow, plat::LoadString(kIdsProductCaption, 13));
    // Forwarding runs once the main window exists, but before the child windows are created and
    // the lists loaded.
    if (settings.autoTaskForward) host.ForwardTasks();
    if (settings.autoCallForward) host.ForwardCalls();
    host.InitModem(settings.hasModem);
    for (const ChildSpec& child : kPermanentChildren)
        if (!host.CreateChild(child))
            return Fail(kIdsCannotCreateWindow, plat::LoadString(child.classId));
    // No message is shown here, unlike at the other failures.
    if (!host.LoadLists()) return StartOutcome::Failed;

    // Shown only now, when its children and lists are in place.
    host.ShowMainWindow();
    host.CreateScratchFile();

    StartRequest request = ParseCommandLine(commandLine);
    // The default cardfile is tried both when the command line names none and when the named one
    // does not open. If the default fails too, the program still runs.
    if (request.cardfilePath.empty() || !host.OpenCardfile(request)) {
        StartRequest fallback;
        fallback.cardfilePath = UpperText(ReadSetting(keys::DefaultCardfile));
        if (!fallback.cardfilePath.empty()) host.OpenCardfile(fallback);
    }
    return StartOutcome::Running;
}

bool ShutDown(ShutdownHost& host, bool closing) {
    host.ShowHourglass(true);
    host.OfferToSaveReport();
    // The settings and current days are written before the question about the cardfile, so they
    // stay saved even if the shutdown is then called off.
    WriteSetting(keys::DefaultCardfile, host.CardfilePath());
    CardSize card = host.CurrentCardSize();
    WriteSettingInt(keys::CardWidth, card.width);
    WriteSettingInt(keys::CardHeight, card.height);
    host.SaveCurrentDays();
    // On a false answer nothing below runs: lists and recent cardfiles are not written, the card
    // buffer stays, and the hourglass is taken down here.
    if (!host.AskToSaveCardfile()) {
        host.ShowHourglass(false);
        return false;
    }
    host.WriteBackLists();
    host.SaveRecentCardfiles();
    host.DeleteCardBuffer();
    // Without closing, everything is saved in the same way but the host is not closed.
    if (closing) host.Close();
    host.ShowHourglass(false);
    return true;
}

} // namespace qln
