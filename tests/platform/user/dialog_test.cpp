// Dialogs from templates, driven by the testing part.
#include "platform/kernel/message_box.h"
#include "platform/testing/app_fixture.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/dialog.h"
#include "platform/user/keys.h"
#include "tests/platform/user/fixtures.h"
#include "tests/support/display_keys.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

// The duplicate-card dialog: edit 11 starts with "1"; OK accepts a number and
// ends with 100 + the number, Cancel ends with 0.
bool g_keepNotes = false;
// Counts the MARKER windows that have been created; MarkerProc raises it and SetUp resets it.
int g_marker = 0;
// Returns 1 for a message it has dealt with and 0 to leave the rest to the dialog's default
// handling. Results start at 100, so an accepted number cannot be confused with the 0 of Cancel or
// the -1 of a dialog that failed to open.
LResult DuplicateDlgProc(HWnd dlg, Msg msg, WParam wp, LParam) {
    switch (msg) {
    case Msg::InitDialog:
        plat::SetDlgItemText(dlg, 11, "1");
        return 1;
    case Msg::Command:
        switch (plat::LowWord(wp)) {
        case plat::IdOk: {
            bool ok = false;
            int n = plat::GetDlgItemInt(dlg, 11, &ok, false);
            if (!ok) return 1; // stays open
            // The check box is read before EndDialog, because the controls are gone once DialogBox
            // returns. The value goes to a global so that the test can still see it then.
            g_keepNotes = plat::IsDlgButtonChecked(dlg, 12) == plat::Checked;
            plat::EndDialog(dlg, 100 + n);
            return 1;
        }
        case plat::IdCancel:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Create arrives once for each window, so the count shows how many controls of this class a
// template produced.
LResult MarkerProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Create) ++g_marker;
    return plat::DefWindowProc(w, msg, wp, lp);
}

// The MARKER class must be registered before template 9 is opened, because that template contains
// a control of this class and an unknown class makes the whole dialog fail.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_keepNotes = false;
        g_marker = 0;
        plat::WindowClass cls;
        cls.name = "MARKER";
        cls.proc = MarkerProc;
        plat::RegisterClass(cls);
    }
    void TearDown() override { plat::UnregisterClass("MARKER"); }

    plat::testing::AppFixture app{usertest::kSet};
    plat::testing::DialogDriver driver;
};

TEST_F(DialogTest, ModalDialogIsFilledAndPressedAndReturnsItsCode) {
    HWnd seen = nullptr;
    std::string initial;
    // The answer has to be registered beforehand: DialogBox does not return until the dialog has
    // ended, so the lambda runs inside that call. The expectations in it are checked while the
    // controls still exist.
    driver.On(9, [&](HWnd dlg) {
        seen = dlg;
        initial = plat::GetDlgItemText(dlg, 11);
        EXPECT_EQ(plat::GetWindowText(dlg), "Duplicate Card");
        EXPECT_EQ(plat::DialogTemplateId(dlg), 9);
        // The blanks around the number are accepted, so the dialog ends with 100 + 3 = 103.
        plat::SetDlgItemText(dlg, 11, " 3 ");
        plat::CheckDlgButton(dlg, 12, plat::Checked);
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    EXPECT_EQ(plat::DialogBox(9, nullptr, DuplicateDlgProc), 103);
    EXPECT_EQ(initial, "1");
    EXPECT_TRUE(g_keepNotes);
    EXPECT_EQ(g_marker, 1) << "the custom class inside the template was made";
    EXPECT_FALSE(plat::IsWindow(seen)) << "the dialog is gone after its loop";
    EXPECT_EQ(driver.Opened(), std::vector<int>{9});
}

TEST_F(DialogTest, CancelGivesZeroAndUnansweredDialogsAreCancelled) {
    driver.On(9, [](HWnd dlg) { plat::testing::PressButton(dlg, plat::IdCancel); });
    EXPECT_EQ(plat::DialogBox(9, nullptr, DuplicateDlgProc), 0);
    // The newer driver takes over from the fixture's one. It has no answer for template 9, so it
    // cancels the dialog, which keeps DialogBox from waiting for ever, and still records that it
    // was opened. The first dialog is not in its list.
    plat::testing::DialogDriver other; // knows no template
    EXPECT_EQ(plat::DialogBox(9, nullptr, DuplicateDlgProc), 0);
    EXPECT_EQ(other.Opened(), std::vector<int>{9});
}

TEST_F(DialogTest, DialogKeepsRunningWhileItsProcedureRefusesTheInput) {
    int presses = 0;
    driver.On(9, [&](HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "x1");
        // The procedure returns without calling EndDialog, so the press comes back with the dialog
        // still open, and the same lambda can correct the text and press again. The result is then
        // 100 + 2.
        plat::testing::PressButton(dlg, plat::IdOk); // refused: not a number
        ++presses;
        EXPECT_TRUE(plat::IsWindowVisible(dlg));
        plat::SetDlgItemText(dlg, 11, "2");
        plat::testing::PressButton(dlg, plat::IdOk);
    });
    EXPECT_EQ(plat::DialogBox(9, nullptr, DuplicateDlgProc), 102);
    EXPECT_EQ(presses, 1);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    driver.On(9, [](HWnd dlg) {
        HWnd edit = plat::GetDlgItem(dlg, 11);
        plat::SetFocus(edit);
        QApplication::processEvents();
        plat::SetDlgItemText(dlg, 11, "5");
        // The key goes to the edit, not to a button. The dialog has to turn Enter into a press of
        // its default button, which gives 105, and in the second run Escape into Cancel, which
        // gives 0.
        QTest::keyClick(plat::WidgetOf(edit), Qt::Key_Return);
    });
    EXPECT_EQ(plat::DialogBox(9, nullptr, DuplicateDlgProc), 105);
    driver.On(9, [](HWnd dlg) {
        HWnd edit = plat::GetDlgItem(dlg, 11);
        plat::SetFocus(edit);
        QApplication::processEvents();
        QTest::keyClick(plat::WidgetOf(edit), Qt::Key_Escape);
    });
    EXPECT_EQ(plat::DialogBox(9, nullptr, DuplicateDlgProc), 0);
}

TEST_F(DialogTest, TabWalksTheTabStopsInTemplateOrder) {
    std::vector<int> visited;
    driver.On(9, [&](HWnd dlg) {
        HWnd edit = plat::GetDlgItem(dlg, 11);
        plat::SetFocus(edit);
        QApplication::processEvents();
        for (int i = 0; i < 4; ++i) {
            QWidget* f = QApplication::focusWidget();
            // Without a focus widget there is nothing to press. Leaving the loop makes the list
            // too short, so the comparison at the end reports the failure.
            if (!f) break;
            QTest::keyClick(f, Qt::Key_Tab);
            QApplication::processEvents();
            visited.push_back(plat::GetDlgCtrlID(plat::GetFocus()));
        }
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    plat::DialogBox(9, nullptr, DuplicateDlgProc);
    // From the edit, 11, the focus goes to the check box 12, OK (1) and Cancel (2), and then round
    // to 11 again. The label and the MARKER control are not among the stops.
    EXPECT_EQ(visited, (std::vector<int>{12, 1, 2, 11}));
}

// Typed on the display, the focus moves while the key is still on its way to
// the widget: each press moves it one tab stop all the same, both ways round.
TEST_F(DialogTest, TabAndShiftTabFromTheKeyboardVisitEachTabStopOnceInTemplateOrder) {
    // Five presses go once round the four stops and one step further, so both the wrap and the
    // step after it are covered. If a key were handled twice, every other stop would be missing: 1
    // in place of 12 as the first entry.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<int> visited;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, {12, 1, 2, 11, 12}},
        {Qt::Key_Tab, Qt::ShiftModifier, {2, 1, 12, 11, 2}},
        {Qt::Key_Backtab, Qt::ShiftModifier, {2, 1, 12, 11, 2}}, // what X sends for Shift+Tab
    };
    for (const auto& c : cases) {
        std::vector<int> visited;
        int first = 0;
        driver.On(9, [&](HWnd dlg) {
            app.Process();
            // Noted before any key is pressed, because the expected lists hold only when the walk
            // starts from the edit.
            first = displaykeys::FocusId();
            for (std::size_t i = 0; i < c.visited.size(); ++i) {
                displaykeys::Press(dlg, c.key, c.mods);
                visited.push_back(displaykeys::FocusId());
            }
            plat::testing::PressButton(dlg, plat::IdCancel);
        });
        plat::DialogBox(9, nullptr, DuplicateDlgProc);
        EXPECT_EQ(first, 11) << "the first tab stop has the focus when the dialog opens";
        EXPECT_EQ(visited, c.visited) << QTest::toString(c.key) << " " << int(c.mods);
    }
}

// Opened from a window whose child has the focus, the dialog takes the focus
// into its first tab stop, its text selected, and keeps it when it is activated.
TEST_F(DialogTest, DialogOpenedFromAnActiveWindowHasTheFocusInItsFirstTabStop) {
    HWnd owner =
        plat::CreateWindow("MARKER", "Owner", plat::WsOverlapped, 0, 0, 300, 200, nullptr, 0);
    ASSERT_NE(owner, nullptr);
    HWnd child = plat::CreateWindow("edit", "x", plat::WsChild | plat::WsVisible, 10, 10, 100, 20,
                                    owner, 500);
    plat::ShowWindow(owner, plat::SwShow);
    QWidget* frame = plat::WidgetOf(owner)->window();
    frame->activateWindow();
    // The owner has to be active and its child focused before the dialog opens; otherwise nothing
    // would show that the dialog takes the focus away and gives it back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    plat::SetFocus(child);
    app.Process();
    ASSERT_EQ(displaykeys::FocusId(), 500);

    int focused = 0;
    // Both start with values that differ from the expected 0 and 1, so a query that stores nothing
    // cannot pass.
    unsigned selStart = 1, selEnd = 0;
    driver.On(9, [&](HWnd dlg) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(plat::WidgetOf(dlg)->window()));
        app.Process();
        focused = displaykeys::FocusId();
        plat::SendDlgItemMessage(dlg, 11, Msg::EditGetSel, reinterpret_cast<WParam>(&selStart),
                                 reinterpret_cast<LParam>(&selEnd));
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    plat::DialogBox(9, owner, DuplicateDlgProc);
    EXPECT_EQ(focused, 11);
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 1u) << "the whole text \"1\" is selected";
    EXPECT_EQ(displaykeys::FocusId(), 500) << "the focus goes back when the dialog ends";
    plat::DestroyWindow(owner);
}

// Inside a dialog, which has no menu, Alt and a mnemonic still reach its
// controls: a button's is pressed, a label's moves the focus to what follows it.
TEST_F(DialogTest, AltAndAMnemonicInADialogPressItsButtonOrFocusTheLabelledControl) {
    unsigned checked = 0;
    int focusAfterLabel = 0;
    driver.On(9, [&](HWnd dlg) {
        app.Process();
        displaykeys::Press(dlg, Qt::Key_K, Qt::AltModifier);
        // The press may take effect only after further events, so this waits up to 1000
        // milliseconds for the check. The state is then read again, so a wait that ran out shows
        // as a failed comparison.
        app.WaitFor([&] { return plat::IsDlgButtonChecked(dlg, 12) == plat::Checked; }, 1000);
        checked = plat::IsDlgButtonChecked(dlg, 12);
        displaykeys::Press(dlg, Qt::Key_N, Qt::AltModifier);
        focusAfterLabel = displaykeys::FocusId();
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    plat::DialogBox(9, nullptr, DuplicateDlgProc);
    EXPECT_EQ(checked, unsigned(plat::Checked));
    EXPECT_EQ(focusAfterLabel, 11);
}

TEST_F(DialogTest, TemplatePositionsAreDialogUnitsOfTheDialogFont) {
    driver.On(9, [](HWnd dlg) {
        plat::Rect units{80, 8, 120, 20}; // the edit's box in the template
        // Converts the template's units with the dialog's own font. The edit must sit exactly
        // where this puts it, so the creation of the controls and MapDialogRect have to round
        // alike.
        plat::Rect px = plat::MapDialogRect(dlg, units);
        QWidget* edit = plat::WidgetOf(plat::GetDlgItem(dlg, 11));
        EXPECT_EQ(edit->x(), px.left);
        EXPECT_EQ(edit->y(), px.top);
        EXPECT_EQ(edit->width(), px.Width());
        // 80 units across are 20 average characters, which is more than 80 pixels as soon as a
        // character is wider than 4.
        EXPECT_GT(px.left, 80) << "a unit is a quarter of an average character";
        EXPECT_EQ(edit->font().family(), "Liberation Sans");
        auto* label = qobject_cast<QLabel*>(plat::WidgetOf(plat::GetFirstChild(dlg)));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), edit) << "the label's mnemonic leads to the next control";
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    plat::DialogBox(9, nullptr, DuplicateDlgProc);
}

TEST_F(DialogTest, MissingTemplatesAndUnknownClassesFailTheDialog) {
    // -1 means that no dialog came up at all, unlike the 0 of Cancel. The driver is not asked in
    // either case, so its list stays empty.
    EXPECT_EQ(plat::DialogBox(77, nullptr, DuplicateDlgProc), -1);
    EXPECT_EQ(plat::DialogBox(10, nullptr, DuplicateDlgProc), -1);
    EXPECT_TRUE(driver.Opened().empty());
}

TEST_F(DialogTest, ItemNumbersAreReadStrictly) {
    // Blanks around the number are allowed, but other stray characters, an empty text and a plus
    // sign are not. A minus needs isSigned. Unsigned values end at 65535, so 70000 is refused, not
    // wrapped round. A refusal gives the value 0 and clears the flag.
    struct Case {
        const char* text;
        bool isSigned;
        bool ok;
        int value;
    } cases[] = {
        {"42", false, true, 42},    {" 7 ", false, true, 7},       {"-3", true, true, -3},
        {"-3", false, false, 0},    {"4x", false, false, 0},       {"", false, false, 0},
        {"70000", false, false, 0}, {"65535", false, true, 65535}, {"+5", true, false, 0},
    };
    driver.On(9, [&](HWnd dlg) {
        for (const auto& c : cases) {
            plat::SetDlgItemText(dlg, 11, c.text);
            // Preset to the opposite of what is expected, so a call that leaves the flag untouched
            // fails the check.
            bool ok = !c.ok;
            EXPECT_EQ(plat::GetDlgItemInt(dlg, 11, &ok, c.isSigned), c.value) << c.text;
            EXPECT_EQ(ok, c.ok) << c.text;
        }
        plat::SetDlgItemInt(dlg, 11, -12);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "-12");
        plat::EnableDlgItem(dlg, 12, false);
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 12)));
        plat::testing::PressButton(dlg, plat::IdCancel);
    });
    plat::DialogBox(9, nullptr, DuplicateDlgProc);
}

// Ends with DestroyWindow, not EndDialog: a modeless dialog has no loop of its own that waits for
// a result.
LResult ModelessProc(HWnd dlg, Msg msg, WParam wp, LParam) {
    if (msg == Msg::Command && plat::LowWord(wp) == plat::IdCancel) {
        plat::DestroyWindow(dlg);
        return 1;
    }
    return 0;
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed) {
    int opened = 0;
    // Only counts. Having an answer for template 9 also keeps the driver from cancelling the
    // dialog, which this one must survive.
    driver.On(9, [&](HWnd) { ++opened; });
    HWnd dlg = plat::CreateDialog(9, nullptr, ModelessProc);
    ASSERT_NE(dlg, nullptr);
    app.Process();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(plat::IsWindowVisible(dlg));
    // Close reaches ModelessProc as a command with IdCancel, and the procedure destroys the window
    // before SendMessage returns.
    plat::SendMessage(dlg, Msg::Close); // the close box means Cancel
    EXPECT_FALSE(plat::IsWindow(dlg));
}

TEST_F(DialogTest, AModelessDialogStaysUsableWhileItsOwnerIsDisabled) {
    HWnd owner =
        plat::CreateWindow("MARKER", "owner", plat::WsOverlapped, 0, 0, 300, 200, nullptr, 0);
    ASSERT_TRUE(owner);
    // An empty answer, so that the driver leaves the dialog open.
    driver.On(9, [](HWnd) {});
    HWnd dlg = plat::CreateDialog(9, owner, ModelessProc);
    ASSERT_TRUE(dlg);
    // In Qt, disabling a widget normally disables the widgets inside it too. An owned dialog must
    // not follow its owner in this, nor may its buttons.
    plat::EnableWindow(owner, false);
    EXPECT_FALSE(plat::IsWindowEnabled(owner));
    EXPECT_TRUE(plat::IsWindowEnabled(dlg));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, plat::IdCancel)));
    plat::EnableWindow(owner, true);
    EXPECT_TRUE(plat::IsWindowEnabled(owner));
    EXPECT_TRUE(plat::IsWindowEnabled(dlg));
    // Disabled a second time, so that the press on Cancel is made while the owner takes no input,
    // and after a full change from disabled to enabled and back.
    plat::EnableWindow(owner, false);
    plat::testing::PressButton(dlg, plat::IdCancel); // a click reaches its procedure
    EXPECT_FALSE(plat::IsWindow(dlg));
    plat::DestroyWindow(owner);
}

} // namespace
