// The keyboard as a user types it on the display, through the whole organizer:
// Tab and Alt+N open and close the card's note, Alt and a mnemonic open the
// menus in every view, Save As opens with its name ready to be typed over.
#include "organizer/base/commands.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/card_windows.h"
#include "organizer/cardfile/ui/note_window.h"
#include "platform/kernel/resource_registry.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/dialog.h"
#include "platform/user/resource_formats.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"
#include "tests/support/display_keys.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace qln;
using plat::HWnd;

// Each test begins in the cardfile view with three cards, the main window active and the focus in
// CardEdit. Keys are typed at widgets, so they take the whole way through focus, accelerators and
// menus.
class Keyboard : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        Start();
        for (const char* name : {"BAKER", "ADAMS", "YOUNG"})
            AddCard(name, "Index:" + std::string(name) + "\r\nName: x\r\n");
        EnterCardfileView();
        QWidget* frame = plat::WidgetOf(Main())->window();
        frame->activateWindow();
        // Focus and typed keys depend on an active window, so this waits for it. A failed ASSERT
        // in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        plat::SetFocus(CardEdit());
        QApplication::processEvents();
        ASSERT_EQ(plat::GetFocus(), CardEdit());
    }
    void TearDown() override {
        // A test that stopped halfway may leave its menu open; it is closed before the base
        // fixture takes the windows down.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        OrganizerTest::TearDown();
    }

    static HWnd CardEdit() { return MainUi().cardEdit; }
    static HWnd Note() { return Cards().note; }
    static std::string EditText() { return plat::GetWindowText(CardEdit()); }
    // Reads the note from the card's stored body, not from the note window, so it shows what was
    // really saved.
    static std::string StoredNote(int card) {
        std::string text, note;
        EXPECT_TRUE(ReadBody(Cardfile().store,
                             Cardfile().store.headers[static_cast<std::size_t>(card)], text, note));
        return note;
    }
    // The title of the menu that is open, or "" when none is.
    static std::string OpenMenu() {
        // A popup that is not a menu makes the cast null and also counts as no menu. The title
        // keeps its ampersand, hence names like "&File".
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->title().toStdString() : "";
    }
    static void CloseMenu() {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QApplication::processEvents();
    }
};

TEST_F(Keyboard, TabInCardEditOpensTheNoteAndTabInTheNoteClosesItStoringWhatWasTyped) {
    const std::string card = EditText();
    displaykeys::Press(CardEdit(), Qt::Key_Tab);
    ASSERT_TRUE(NoteWindowOpen());
    EXPECT_EQ(plat::GetFocus(), Note());
    QTest::keyClicks(plat::WidgetOf(Note()), "call back");
    displaykeys::Press(Note(), Qt::Key_Tab);
    EXPECT_FALSE(NoteWindowOpen());
    EXPECT_EQ(plat::GetFocus(), CardEdit());
    // The front card is the one whose note was open, so its index finds the stored text.
    EXPECT_EQ(StoredNote(Cardfile().store.frontCard), "call back");
    EXPECT_EQ(EditText(), card) << "no tab went into the card";
}

TEST_F(Keyboard, AltNOpensTheNoteAndAltNAgainClosesIt) {
    displaykeys::Press(CardEdit(), Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(NoteWindowOpen());
    EXPECT_EQ(plat::GetFocus(), Note());
    EXPECT_EQ(plat::GetWindowText(Note()), "") << "no letter went into the note";
    displaykeys::Press(Note(), Qt::Key_N, Qt::AltModifier);
    EXPECT_FALSE(NoteWindowOpen());
    EXPECT_EQ(plat::GetFocus(), CardEdit());
    EXPECT_EQ(OpenMenu(), "");
}

TEST_F(Keyboard, AltAndAMnemonicOpenTheMenuFromCardEditAndFromTheNote) {
    struct Case {
        bool inNote;
        Qt::Key key;
        const char* menu;
    } cases[] = {
        {false, Qt::Key_F, "&File"},
        {false, Qt::Key_C, "&Cards"},
        {true, Qt::Key_F, "&File"},
        {true, Qt::Key_S, "&Search"},
    };
    // The order of the cases matters: the first two need the note closed, the third opens it with
    // Tab, and the fourth finds it still open.
    for (const auto& c : cases) {
        if (c.inNote && !NoteWindowOpen()) displaykeys::Press(CardEdit(), Qt::Key_Tab);
        HWnd typedInto = c.inNote ? Note() : CardEdit();
        ASSERT_NE(typedInto, nullptr);
        ASSERT_EQ(plat::GetFocus(), typedInto);
        const std::string before = plat::GetWindowText(typedInto);
        displaykeys::Press(typedInto, c.key, Qt::AltModifier);
        EXPECT_EQ(OpenMenu(), c.menu) << (c.inNote ? "note" : "CardEdit");
        CloseMenu();
        EXPECT_EQ(plat::GetWindowText(typedInto), before) << "the letter is not typed";
        // Opening and closing the menu must not have closed the note, nor opened one.
        EXPECT_EQ(NoteWindowOpen(), c.inNote);
    }
}

TEST_F(Keyboard, AltAndAMnemonicOpenTheMenuInEveryView) {
    struct Case {
        unsigned view;
        Qt::Key key;
        const char* menu;
    } cases[] = {
        {CmdViewCalendar, Qt::Key_C, "&Calendar"}, {CmdViewCalendar, Qt::Key_F, "&File"},
        {CmdViewTask, Qt::Key_T, "&Task"},         {CmdViewTask, Qt::Key_F, "&File"},
        {CmdViewReport, Qt::Key_O, "F&ormat"},     {CmdViewIndexList, Qt::Key_S, "&Special"},
        {CmdViewIndexList, Qt::Key_F, "&File"},    {CmdViewMonth, Qt::Key_V, "&View"},
        {CmdViewWeekEvents, Qt::Key_F, "&File"},   {CmdViewCardfile, Qt::Key_C, "&Cards"},
    };
    for (const auto& c : cases) {
        Dispatch(c.view);
        QApplication::processEvents();
        // CurrentView holds the command that opened the view, so it can be compared with the case
        // directly.
        ASSERT_EQ(Shell().CurrentView, static_cast<int>(c.view));
        // When no window has the focus after the change of view, the key goes to the main window.
        HWnd focus = plat::GetFocus();
        displaykeys::Press(focus ? focus : Main(), c.key, Qt::AltModifier);
        EXPECT_EQ(OpenMenu(), c.menu) << "view " << c.view;
        CloseMenu();
    }
}

TEST_F(Keyboard, SaveAsOpensWithTheFocusInItsNameBoxAndTheNameSelected) {
    // The path gives the dialog a name to offer.
    Cardfile().store.cardfilePath = "C:\\PEOPLE.CRD";
    Cardfile().store.cardfileDirty = true;
    plat::testing::DialogDriver dialogs;
    int focus = 0;
    std::string name;
    // Both start with values the checks below reject, so a message that fills in nothing cannot
    // pass for a full selection.
    unsigned start = 1, end = 0;
    dialogs.On(2, [&](HWnd dlg) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(plat::WidgetOf(dlg)->window()));
        QApplication::processEvents();
        focus = displaykeys::FocusId();
        name = plat::GetDlgItemText(dlg, 11);
        // The message returns the selection through the two pointers passed as its parameters.
        plat::SendDlgItemMessage(dlg, 11, plat::Msg::EditGetSel,
                                 reinterpret_cast<plat::WParam>(&start),
                                 reinterpret_cast<plat::LParam>(&end));
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    Dispatch(CmdSaveAs);
    ASSERT_EQ(dialogs.Opened(), std::vector<int>{2});
    EXPECT_EQ(focus, 11);
    // An empty name would make the check of the selection worthless, since 0 to 0 would then span
    // all of it.
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, name.size()) << name;
}

// Answers 1 to InitDialog, which leaves the first focus to the dialog manager, and 0 to the rest.
// No dialog runs its own procedure here, so the order found is that of the template alone.
plat::LResult LeaveItToTheDialogManager(HWnd, plat::Msg msg, plat::WParam, plat::LParam) {
    return msg == plat::Msg::InitDialog ? 1 : 0;
}

// Every dialog template of the organizer as it stands, typed into on the display:
// Tab visits its tab stops once each in template order and comes round to the
// first; Shift+Tab visits them the other way.
TEST_F(Keyboard, TabAndShiftTabVisitEveryTabStopOfEveryDialogOnceInTemplateOrder) {
    int checked = 0;
    for (const auto& file : plat::EmbeddedFiles("organizer")) {
        const std::string_view name = file.name;
        if (!name.starts_with("dialogs/") || !name.ends_with(".dlg")) continue;
        // The name after "dialogs/", 8 characters, starts with the id: "26.dlg" gives 26, as stoi
        // stops at the dot.
        const int id = std::stoi(std::string(name.substr(8)));
        auto tpl = plat::FindDialogTemplate(id);
        ASSERT_TRUE(tpl) << name;
        std::vector<int> stops;
        // Hidden and disabled controls are left out even if they carry the tab stop style, because
        // Tab passes over them.
        for (const auto& c : tpl->controls)
            if ((c.style & plat::WsTabStop) && (c.style & plat::WsVisible) &&
                !(c.style & plat::WsDisabled))
                stops.push_back(c.id);
        if (stops.empty()) continue;
        // For the stops 3, 5, 7, forward becomes 5, 7, 3 and back 7, 5, 3: each list starts with
        // the first stop after the focus has moved and ends where it began. The check for no stops
        // has to come first, as begin() + 1 needs an element.
        std::vector<int> forward(stops.begin() + 1, stops.end()),
            back(stops.rbegin(), stops.rend());
        forward.push_back(stops.front());

        std::vector<int> first, tabbed, shiftTabbed;
        plat::testing::DialogDriver dialogs;
        // the control with the focus; a combo box's edit part counts as its combo box
        auto focused = [] {
            HWnd f = plat::GetFocus();
            // A parent that is not a dialog means that the focus is in a part of a larger control,
            // whose id is the one in the template.
            if (HWnd parent = f ? plat::GetParent(f) : nullptr; parent && !plat::IsDialog(parent))
                f = parent;
            return f ? plat::GetDlgCtrlID(f) : -1;
        };
        dialogs.On(id, [&](HWnd dlg) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(plat::WidgetOf(dlg)->window()));
            QApplication::processEvents();
            // A box that takes no input for a moment (the alarm box's sweep) is waited for.
            EXPECT_TRUE(QTest::qWaitFor([&] { return plat::IsWindowEnabled(dlg); }, 5000));
            first.push_back(focused());
            // As many presses as there are stops bring the focus back to the first one, which is
            // where the Shift+Tab round has to start.
            for (std::size_t i = 0; i < stops.size(); ++i) {
                displaykeys::Press(dlg, Qt::Key_Tab);
                tabbed.push_back(focused());
            }
            for (std::size_t i = 0; i < stops.size(); ++i) {
                // Qt reports Tab with Shift held as a key of its own, Backtab.
                displaykeys::Press(dlg, Qt::Key_Backtab, Qt::ShiftModifier);
                shiftTabbed.push_back(focused());
            }
            // The procedure above reacts to no button, so the dialog is ended from here; otherwise
            // DialogBox would not return.
            plat::EndDialog(dlg, 0);
        });
        plat::DialogBox(id, Main(), LeaveItToTheDialogManager);
        EXPECT_EQ(first, std::vector<int>{stops.front()}) << "template " << id << " at its opening";
        EXPECT_EQ(tabbed, forward) << "template " << id << ": Tab";
        EXPECT_EQ(shiftTabbed, back) << "template " << id << ": Shift+Tab";
        ++checked;
    }
    // Guards against a search that finds few or no templates and would pass without having tested
    // anything.
    EXPECT_GE(checked, 15);
}

} // namespace
