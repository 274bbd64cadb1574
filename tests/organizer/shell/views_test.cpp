/*
 * Exercises two pieces of shell logic without opening a window: moving between views, and deciding
 * which menu items are enabled and how they read. The view tests hand SwitchView a new ShellState
 * and a host that records its callbacks, then compare windows, caption, menu, focus and call
 * order. The menu tests fill a MenuContext, pass it to PrepareMenu and look items up by command
 * number. View numbers double as command numbers, so 400 is both a view to enter and the item
 * grayed while it is current.
 */
#include "organizer/shell/menu_state.h"
#include "organizer/shell/views.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using qln::Child;

// Records what the view machine does to the windows.
struct RecordingHost : qln::ViewHost {
    // Lookups with [] insert false for a missing window, so EXPECT_FALSE passes both for a hidden
    // window and for one never mentioned. An empty map proves that ShowChild was not called, but
    // only if it is checked before such a lookup.
    std::map<Child, bool> shown;
    // Order is kept for commits, saves, calendar entry and repaints alone. Showing, focus, caption
    // and menu changes leave no entry, so front() says nothing about when they happened.
    std::vector<std::string> calls;
    std::string caption;
    int menu = 0;
    bool commitSucceeds = true;
    bool noteDate = false;
    Child focused = Child::CardEdit;
    // FocusMainWindow sets this without touching focused, which then still names the last child;
    // read focused only while this is false.
    bool mainFocused = false;

    void ShowChild(Child c, bool show) override { shown[c] = show; }
    void FocusChild(Child c) override {
        focused = c;
        mainFocused = false;
    }
    void FocusMainWindow() override { mainFocused = true; }
    void SetCaption(const std::string& c) override { caption = c; }
    void SetMenuResource(int id) override { menu = id; }
    void RepaintAll() override { calls.push_back("repaint"); }
    bool CommitFrontCard() override {
        calls.push_back("commit");
        return commitSucceeds;
    }
    bool NoteSelectionGivesDate() override { return noteDate; }
    void SaveCalendarAndCallDay() override { calls.push_back("save calendar"); }
    void SaveTaskDay() override { calls.push_back("save task"); }
    void EnterCalendar(bool carried) override {
        calls.push_back(carried ? "calendar at note date" : "calendar today");
    }
};

TEST(Views, FunctionKeysReachTheirViewsWithCaptionsAndMenus) {
    struct Case {
        int view;
        const char* caption;
        int menu;
        Child window;
    } cases[] = {
        {400, "Quillon - Calendar", 3, Child::Calendar},
        {145, "Quillon - Task", 4, Child::Task},
        {200, "Quillon - (untitled)", 5, Child::Report},
    };
    for (const auto& c : cases) {
        qln::ShellState shell;
        RecordingHost host;
        ASSERT_TRUE(qln::SwitchView(shell, c.view, host));
        EXPECT_EQ(shell.CurrentView, c.view);
        EXPECT_EQ(host.caption, c.caption);
        EXPECT_EQ(host.menu, c.menu);
        EXPECT_TRUE(host.shown[c.window]);
        EXPECT_FALSE(host.shown[Child::CardEdit]);
        EXPECT_FALSE(host.shown[Child::Pin]);
        EXPECT_EQ(host.shown[Child::ButtonBar], c.view != 200);
        EXPECT_EQ(host.focused, c.window);
        // Leaving the cardfile commits the front card ahead of the other logged calls, because a
        // failed commit has to stop the switch.
        EXPECT_EQ(host.calls.front(), "commit");
    }
}

TEST(Views, TheCurrentViewsCommandChangesNothing) {
    qln::ShellState shell;
    RecordingHost host;
    // 141 is the view a new ShellState starts in, so the switch returns false without a commit, a
    // window change or a caption.
    EXPECT_FALSE(qln::SwitchView(shell, 141, host));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(host.caption.empty());
}

TEST(Views, AFailedCommitKeepsTheCardfileView) {
    qln::ShellState shell;
    RecordingHost host;
    host.commitSucceeds = false;
    EXPECT_FALSE(qln::SwitchView(shell, 400, host));
    EXPECT_EQ(shell.CurrentView, 141);
    EXPECT_TRUE(host.shown.empty());
}

TEST(Views, ANoteDateIsCarriedToTheCalendar) {
    qln::ShellState shell;
    RecordingHost host;
    host.noteDate = true;
    qln::SwitchView(shell, 400, host);
    EXPECT_EQ(host.calls[1], "calendar at note date");
}

TEST(Views, LeavingADayViewWritesItsDayBackAndPreviousViewFollowsTheSteps) {
    qln::ShellState shell;
    RecordingHost host;
    qln::SwitchView(shell, 400, host);
    // Drops the entries of the first switch, so that front() below is the first call logged on
    // leaving the calendar.
    host.calls.clear();
    qln::SwitchView(shell, 201, host); // index list from the calendar
    EXPECT_EQ(host.calls.front(), "save calendar");
    EXPECT_EQ(shell.PreviousView, 400);
    EXPECT_FALSE(host.shown[Child::Calendar]);
    EXPECT_FALSE(host.shown[Child::ButtonBar]);
    EXPECT_FALSE(host.shown[Child::IconStrip]);
    EXPECT_EQ(host.caption, "Quillon - (untitled)");
    EXPECT_EQ(host.menu, 6);
    EXPECT_TRUE(host.mainFocused);
    qln::SwitchView(shell, 322, host); // on to the month
    // Still 400: the step from 201 to 322 does not record 201 as previous. Returning to 141 resets
    // the value to 0.
    EXPECT_EQ(shell.PreviousView, 400);
    EXPECT_EQ(host.caption, "Quillon - GLANCE");
    EXPECT_TRUE(host.shown[Child::IconStrip]);
    qln::SwitchView(shell, 141, host);
    EXPECT_EQ(shell.PreviousView, 0);
    EXPECT_TRUE(host.shown[Child::CardEdit]);
    EXPECT_EQ(host.focused, Child::CardEdit);
    EXPECT_EQ(host.menu, 2);

    qln::SwitchView(shell, 145, host);
    host.calls.clear();
    qln::SwitchView(shell, 400, host);
    EXPECT_EQ(host.calls.front(), "save task");
    EXPECT_FALSE(host.shown[Child::Task]);
    EXPECT_TRUE(host.shown[Child::Calendar]);
}

// The port is the third comma-separated field. "LPT1:" counts as a printer, "none" does not in
// either case or with a colon, and a string with no third field gives false.
TEST(Views, PrinterCheckLooksAtThePort) {
    EXPECT_TRUE(qln::PrinterAvailable("PDF,PDF,LPT1:"));
    EXPECT_FALSE(qln::PrinterAvailable("Generic,TTY,none"));
    EXPECT_FALSE(qln::PrinterAvailable("Generic,TTY,NONE:"));
    EXPECT_FALSE(qln::PrinterAvailable(""));
    EXPECT_FALSE(qln::PrinterAvailable("Generic"));
}

bool Enabled(const qln::MenuPreparation& p, unsigned cmd) {
    auto* item = p.Find(cmd);
    // Records a failure for an unknown command but does not end the test, so the null check below
    // is still needed before the item is read.
    EXPECT_NE(item, nullptr) << cmd;
    return item && item->enabled;
}

TEST(MenuState, EmptyUntitledCardfile) {
    qln::MenuContext c; // one empty card, no file, nothing changed
    auto p = qln::PrepareMenu(c);
    EXPECT_FALSE(Enabled(p, 103)); // Save
    EXPECT_FALSE(Enabled(p, 104)); // Save As grayed
    EXPECT_FALSE(Enabled(p, 141));
    for (unsigned cmd : {101u, 102u, 97u, 206u, 181u, 202u, 415u, 400u, 321u, 322u, 145u, 200u})
        EXPECT_TRUE(Enabled(p, cmd)) << cmd;
    for (unsigned cmd : {107u, 105u, 106u, 337u, 338u, 124u, 203u, 204u, 332u, 201u, 416u, 397u,
                         161u, 125u, 122u, 339u, 385u})
        EXPECT_FALSE(Enabled(p, cmd)) << cmd;
    for (const auto& s : p.submenus)
        EXPECT_FALSE(s.enabled) << s.holding;
    EXPECT_EQ(p.Find(377)->label, "Install &Quick Menu");
    EXPECT_EQ(p.Find(1506)->label, "&Copyright Box On");
}

TEST(MenuState, NamedChangedCardfileWithCards) {
    qln::MenuContext c;
    c.fileNamed = true;
    c.storeChanged = true;
    c.cardCount = 5;
    c.printingAvailable = true;
    c.frontCardTagged = true;
    c.quickMenuInstalled = true;
    c.musicOn = false;
    auto p = qln::PrepareMenu(c);
    for (unsigned cmd : {103u, 104u, 106u, 107u, 203u, 201u, 161u})
        EXPECT_TRUE(Enabled(p, cmd)) << cmd;
    EXPECT_EQ(p.Find(417)->label, "&Untag one    F12");
    for (const auto& s : p.submenus)
        EXPECT_TRUE(s.enabled) << s.holding;
    EXPECT_EQ(p.Find(377)->label, "Remove &Quick Menu");
    EXPECT_EQ(p.Find(1506)->label, "&Copyright Box Off");
    c.printingAvailable = false;
    EXPECT_FALSE(Enabled(qln::PrepareMenu(c), 106));
}

TEST(MenuState, CalendarItemsFollowTheKindAndTheBuffer) {
    qln::MenuContext c;
    c.view = 400;
    c.selectedKind = qln::SlotKind::Call;
    // The buffer holds an event while a call is selected. Being full grays cut and copy, holding
    // the other kind grays paste and clear, and delete does not need the buffer and stays enabled.
    c.calendarBuffer = qln::ItemBuffer::OtherKind;
    std::map<unsigned, std::string> texts = {
        {393, "C&ut"}, {394, "Cop&y"}, {395, "Pa&ste"}, {396, "&Delete"}, {385, "Cl&ear buffer"}};
    // The callback supplies an item's present text, and the kind replaces or follows its verb:
    // "Cl&ear buffer" becomes "Cl&ear call" and "C&ut" becomes "C&ut call".
    auto p = qln::PrepareMenu(c, [&](unsigned cmd) { return texts[cmd]; });
    EXPECT_EQ(p.Find(393)->label, "C&ut call");
    EXPECT_EQ(p.Find(385)->label, "Cl&ear call");
    for (unsigned cmd : {393u, 394u, 395u, 385u})
        EXPECT_FALSE(Enabled(p, cmd)) << cmd;
    EXPECT_TRUE(Enabled(p, 396));
    EXPECT_FALSE(Enabled(p, 400));
    EXPECT_TRUE(Enabled(p, 145));
    c.calendarBuffer = qln::ItemBuffer::SameKind;
    p = qln::PrepareMenu(c);
    EXPECT_FALSE(Enabled(p, 393));
    EXPECT_TRUE(Enabled(p, 395));
    // A label that already names the right kind comes back as it was, so preparing the menu
    // repeatedly does not pile up words.
    EXPECT_EQ(qln::LabelForKind("C&ut event", qln::SlotKind::Event), "C&ut event");
}

TEST(MenuState, ReportViewWithoutAReportGraysItsItems) {
    qln::MenuContext c;
    c.view = 200;
    c.printingAvailable = true;
    auto p = qln::PrepareMenu(c);
    for (unsigned cmd : {106u, 104u, 349u, 111u, 112u, 398u, 399u, 333u, 335u, 1505u, 200u})
        EXPECT_FALSE(Enabled(p, cmd)) << cmd;
    c.reportNamedOrBuilt = true;
    c.fileNamed = true;
    c.cardCount = 3;
    p = qln::PrepareMenu(c);
    for (unsigned cmd : {106u, 104u, 349u, 335u, 1505u})
        EXPECT_TRUE(Enabled(p, cmd)) << cmd;
    EXPECT_FALSE(Enabled(p, 333));
}

} // namespace
