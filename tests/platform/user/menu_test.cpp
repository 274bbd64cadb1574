// Menus, accelerators, the message loop and message boxes.
#include "platform/kernel/message_box.h"
#include "platform/kernel/resource_registry.h"
#include "platform/testing/app_fixture.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/user/cursor.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"
#include "platform/user/message_loop.h"
#include "tests/platform/user/fixtures.h"
#include "tests/support/display_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

// Log of the menu and command messages in order of arrival. MainProc appends to it, and tests read
// its front, its back or just its commands.
std::vector<std::pair<Msg, WParam>> g_seen;
// Makes MainProc gray command 400 each time the menu is about to be used. SetUp puts it back to
// false, since a global outlives the test that set it.
bool g_grayCalendarOnInit = false;

// Logs the messages of interest and then hands every message on to DefWindowProc, so the window
// keeps its normal behaviour while it is watched.
LResult MainProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::Command:
    case Msg::SysCommand:
    case Msg::InitMenu:
    case Msg::InitMenuPopup:
        if (msg != Msg::Command || lp == 0)
            g_seen.emplace_back(msg, wp); // not the controls' notifications
        break;
    default:
        break;
    }
    // For InitMenu, wp carries the menu handle. Graying here means that the item changes state
    // during the preparation, not before the key or click that led to it.
    if (msg == Msg::InitMenu && g_grayCalendarOnInit)
        plat::EnableMenuItem(reinterpret_cast<plat::HMenu>(wp), 400,
                             plat::MfByCommand | plat::MfGrayed);
    return plat::DefWindowProc(w, msg, wp, lp);
}

// Takes the command ids out of the log. The low word holds the id and the high word tells where
// the command came from, so menu choices and accelerators compare alike here.
std::vector<unsigned> Commands() {
    std::vector<unsigned> out;
    for (auto& [m, wp] : g_seen)
        if (m == Msg::Command) out.push_back(plat::LowWord(wp));
    return out;
}

class MenuTest : public ::testing::Test {
protected:
    // The app member is constructed before this runs, so the set "usertest" is in place when the
    // window is created and its class menu 9 gets loaded. The log is cleared before the window
    // exists. The wait for exposure matters because later tests move the focus and open popups,
    // which need a window that is really on screen.
    void SetUp() override {
        g_seen.clear();
        g_grayCalendarOnInit = false;
        plat::WindowClass cls;
        cls.name = "Quillon";
        cls.proc = MainProc;
        cls.menu = 9;
        plat::RegisterClass(cls);
        main = plat::CreateWindow("Quillon", "Quillon", plat::WsOverlapped, 0, 0, 400, 300, nullptr,
                                  0);
        plat::ShowWindow(main, plat::SwShow);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plat::WidgetOf(main)->window()));
    }
    // Runs even when the assertion in SetUp failed. The window goes before its class, and the app
    // fixture, being a member, is destroyed after both.
    void TearDown() override {
        plat::DestroyWindow(main);
        plat::UnregisterClass("Quillon");
    }

    plat::testing::AppFixture app{usertest::kSet};
    HWnd main = nullptr;
};

// Checks the loaded menu against kMenu. Lookups by command search down through the popups, so the
// bar handle alone finds 321 two levels below it, while lookups by position see just the direct
// entries of the given menu.
TEST_F(MenuTest, MenuResourceBuildsTheBarWithPopupsItemsAndKeyTexts) {
    plat::HMenu bar = plat::GetMenu(main);
    ASSERT_TRUE(plat::IsMenu(bar)) << "the class menu";
    EXPECT_EQ(plat::GetMenuItemCount(bar), 2);
    plat::HMenu file = plat::GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(plat::GetMenuItemCount(file), 5);
    EXPECT_EQ(plat::GetMenuItemID(file, 1), 102u);
    EXPECT_EQ(plat::GetMenuItemID(file, 3), 0u) << "a separator";
    EXPECT_EQ(plat::GetMenuState(file, 3, plat::MfByPosition) & plat::MfSeparator,
              unsigned(plat::MfSeparator));
    EXPECT_EQ(plat::GetMenuString(bar, 400, plat::MfByCommand), "C&alendar\tF4")
        << "found in a popup";
    EXPECT_EQ(plat::GetMenuString(bar, 321, plat::MfByCommand), "&Event")
        << "found in a nested popup";
    // Differs from the 0 of a separator, so a caller can tell the two apart.
    EXPECT_EQ(plat::GetMenuItemID(bar, 1), plat::kMenuItemMissing) << "a popup has no command";
}

// EnableMenuItem returns the state from before the call. The first call therefore reports enabled
// while it grays 417, and the next one reports grayed while it enables the item again.
TEST_F(MenuTest, ItemIsGrayedAndRelabelledByCommandAndByPosition) {
    plat::HMenu bar = plat::GetMenu(main);
    EXPECT_EQ(plat::EnableMenuItem(bar, 417, plat::MfByCommand | plat::MfGrayed),
              unsigned(plat::MfEnabled));
    EXPECT_EQ(plat::GetMenuState(bar, 417, plat::MfByCommand) & plat::MfGrayed,
              unsigned(plat::MfGrayed));
    EXPECT_EQ(plat::EnableMenuItem(bar, 417, plat::MfByCommand | plat::MfEnabled),
              unsigned(plat::MfGrayed));
    EXPECT_TRUE(
        plat::ModifyMenu(bar, 417, plat::MfByCommand | plat::MfString, 417, "&Untag one    F12"));
    EXPECT_EQ(plat::GetMenuString(bar, 417, plat::MfByCommand), "&Untag one    F12");
    // a whole popup by its position in the bar
    plat::EnableMenuItem(bar, 1, plat::MfByPosition | plat::MfGrayed);
    EXPECT_EQ(plat::GetMenuState(bar, 1, plat::MfByPosition) & (plat::MfGrayed | plat::MfPopup),
              unsigned(plat::MfGrayed | plat::MfPopup));
    // No item has this command, so the result is the missing marker instead of an earlier state.
    EXPECT_EQ(plat::EnableMenuItem(bar, 4242, plat::MfByCommand | plat::MfGrayed),
              plat::kMenuItemMissing);
    // what the user sees
    auto* qbar = plat::WidgetOf(main)->window()->findChild<QMenuBar*>();
    // The handle calls above must have reached the live Qt bar. Action 2 of File is the relabelled
    // item 417, and action 1 of the bar is the View popup grayed by position.
    ASSERT_NE(qbar, nullptr);
    QMenu* file = qbar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions()[2]->text(), "&Untag one    F12");
    EXPECT_FALSE(qbar->actions()[1]->isEnabled());
}

// No popup is opened on screen. The test emits the signal Qt would send before showing File and
// then triggers the action for command 102 itself.
TEST_F(MenuTest, ChoosingAnItemPostsItsCommandAfterPreparingTheMenu) {
    auto* qbar = plat::WidgetOf(main)->window()->findChild<QMenuBar*>();
    QMenu* file = qbar->actions()[0]->menu();
    emit file->aboutToShow();
    file->actions()[1]->trigger();
    EXPECT_TRUE(Commands().empty()) << "posted, not sent";
    // Delivers the posted command. Before this call the log may already hold the preparation
    // messages, which is why the check above filters for commands.
    app.Process();
    EXPECT_EQ(Commands(), std::vector<unsigned>{102});
    ASSERT_GE(g_seen.size(), 2u);
    // The whole menu is announced first and then the single popup, so a procedure can update
    // shared state before it handles one popup.
    EXPECT_EQ(g_seen[0].first, Msg::InitMenu);
    EXPECT_EQ(g_seen[1].first, Msg::InitMenuPopup);
}

// Covers changes made at run time, first in a popup from the resource and then in the window's
// system menu.
TEST_F(MenuTest, AppendedItemsAndSeparatorsAndTheSystemMenu) {
    plat::HMenu file = plat::GetSubMenu(plat::GetMenu(main), 0);
    plat::AppendMenu(file, plat::MfSeparator, 0, {});
    plat::AppendMenu(file, plat::MfString | plat::MfGrayed, 2, "3. C:\\QUILLON\\SMITH.CRD");
    // The 5 entries of the resource plus a separator and a text item make 7, so the new item with
    // command 2 sits at position 6. Deleting it leaves 6.
    EXPECT_EQ(plat::GetMenuItemCount(file), 7);
    EXPECT_EQ(plat::GetMenuItemID(file, 6), 2u);
    EXPECT_TRUE(plat::GetMenuState(file, 2, plat::MfByCommand) & plat::MfGrayed);
    EXPECT_TRUE(plat::ModifyMenu(file, 6, plat::MfByPosition, 2, "3. C:\\OTHER.CRD"));
    EXPECT_EQ(plat::GetMenuString(file, 6, plat::MfByPosition), "3. C:\\OTHER.CRD");
    EXPECT_TRUE(plat::DeleteMenu(file, 6, plat::MfByPosition));
    EXPECT_EQ(plat::GetMenuItemCount(file), 6);

    plat::HMenu sys = plat::GetSystemMenu(main);
    // The count is measured instead of written down, so the test does not depend on how many
    // standard entries the system menu has.
    int standard = plat::GetMenuItemCount(sys);
    plat::AppendMenu(sys, plat::MfSeparator, 0, {});
    plat::AppendMenu(sys, plat::MfString, 1111, "Control &Panel");
    EXPECT_EQ(plat::GetMenuItemCount(sys), standard + 2);
    // Asking again must give the same menu, otherwise the entries just added would be lost.
    EXPECT_EQ(plat::GetSystemMenu(main), sys);
    // TrackPopupMenu does not return while its popup is open, so the choice has to be queued
    // beforehand and runs inside that wait. It triggers the last action, which is the appended
    // item 1111.
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        popup->actions().back()->trigger();
        popup->close();
    });
    EXPECT_EQ(plat::TrackPopupMenu(sys, 0, 10, 10, main, true), 1111u);
    app.Process();
    ASSERT_FALSE(g_seen.empty());
    // A choice from the system menu arrives as SysCommand, not as Command, with the id in wp.
    EXPECT_EQ(g_seen.back().first, Msg::SysCommand);
    EXPECT_EQ(g_seen.back().second, 1111u);
}

// The second menu is relabelled before it is attached, so finding "&New Report" in the Qt bar
// shows that the bar was rebuilt from that menu. The first one is destroyed only after SetMenu has
// put the other in its place, and its handle then stops counting as a menu.
TEST_F(MenuTest, BarsAreSwappedPerView) {
    plat::HMenu first = plat::GetMenu(main);
    plat::HMenu second = plat::LoadMenu(9);
    ASSERT_NE(second, nullptr);
    plat::ModifyMenu(second, 101, plat::MfByCommand, 101, "&New Report");
    EXPECT_TRUE(plat::SetMenu(main, second));
    EXPECT_EQ(plat::GetMenu(main), second);
    EXPECT_TRUE(plat::DestroyMenu(first));
    EXPECT_FALSE(plat::IsMenu(first));
    auto* qbar = plat::WidgetOf(main)->window()->findChild<QMenuBar*>();
    ASSERT_NE(qbar, nullptr);
    EXPECT_EQ(qbar->actions()[0]->menu()->actions()[0]->text(), "&New Report");
    EXPECT_EQ(plat::LoadMenu(4711), nullptr) << "a menu that is not there";
}

// ---- accelerators ----------------------------------------------------------------------

TEST_F(MenuTest, AcceleratorTurnsF4IntoCommand400BeforeTheWindowSeesTheKey) {
    plat::HAccel accel = plat::LoadAccelerators(9);
    ASSERT_NE(accel, nullptr);
    // Function keys have consecutive codes, so F1 plus 3 is F4.
    EXPECT_EQ(plat::FindAccelerator(accel, plat::KeyF1 + 3, 0), 400u);
    EXPECT_EQ(plat::FindAccelerator(accel, plat::KeyDelete, plat::AccelShift), 122u);
    // Modifiers must match too: the table has Shift+Del, and plain Delete finds no entry.
    EXPECT_FALSE(plat::FindAccelerator(accel, plat::KeyDelete, 0));
    HWnd edit =
        plat::CreateWindow("edit", "", plat::WsChild | plat::WsVisible, 0, 0, 100, 20, main, 500);
    plat::SetFocus(edit);
    app.Process();
    // Queued before the loop starts, because RunMessageLoop returns only after a quit message.
    // Both keys go to the focused edit, and the 3 passed to PostQuitMessage comes back as the
    // loop's result.
    QTimer::singleShot(0, [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        plat::PostQuitMessage(3);
    });
    EXPECT_EQ(plat::RunMessageLoop(main, accel), 3);
    // Exactly one command arrives: F4 was translated, while X was not.
    ASSERT_EQ(Commands(), std::vector<unsigned>{400});
    for (auto& [m, wp] : g_seen) {
        if (m == Msg::Command) {
            // The high word marks the source, which lets a procedure tell a key from a menu
            // choice.
            EXPECT_EQ(plat::HighWord(wp), unsigned(plat::FromAccelerator));
        }
    }
    EXPECT_EQ(plat::GetWindowText(edit), "x") << "other keys reach the focused control";
}

TEST_F(MenuTest, AcceleratorOfAGrayedItemSendsNothing) {
    // The item is still enabled when F4 is pressed. The test passes only if the window is asked to
    // prepare its menu first and the item's state is read after that.
    g_grayCalendarOnInit = true; // the window grays 400 when preparing its menu
    plat::HAccel accel = plat::LoadAccelerators(9);
    plat::SetFocus(main);
    app.Process();
    QTimer::singleShot(0, [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        plat::PostQuitMessage(0);
    });
    plat::RunMessageLoop(main, accel);
    EXPECT_TRUE(Commands().empty());
    ASSERT_FALSE(g_seen.empty());
    // Shows that the preparation did take place, so the missing command is due to the grayed item
    // and not to a key that never arrived.
    EXPECT_EQ(g_seen[0].first, Msg::InitMenu);
}

// ---- message boxes -----------------------------------------------------------------------

TEST_F(MenuTest, MessageBoxIsRecordedAndAnsweredAndTheQtBackendLeavesTheRecorder) {
    // Must exist before the InitWindowing call below, since the point is that a recorder already
    // in place keeps receiving the boxes.
    plat::testing::MessageBoxRecorder boxes;
    plat::InitWindowing(); // a second set-up must not push the recorder aside
    // Sets the answer in advance, so MessageBox returns IdNo without anything being shown or
    // clicked.
    boxes.Answer({plat::IdNo});
    plat::MessageBoxRequest r;
    r.text = "Delete \"SMITH\"?";
    r.caption = "Quillon";
    r.style = plat::MbYesNo | plat::MbIconQuestion;
    r.stringId = 0;
    EXPECT_EQ(plat::MessageBox(r), plat::IdNo);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Delete \"SMITH\"?");
    EXPECT_EQ(boxes.Shown()[0].style, plat::MbYesNo | plat::MbIconQuestion);
}

// No recorder is created here, so real Qt boxes appear. With MbDefButton2 the second button of the
// style is preselected, as No is for Yes/No; without it the first one is, as Yes is for
// Yes/No/Cancel.
TEST_F(MenuTest, QtMessageBoxPreselectsTheSecondButtonAndReturnsThePressedOne) {
    struct Case {
        unsigned style;
        QMessageBox::StandardButton preselected;
        int answer;
        const char* title;
    } cases[] = {
        {plat::MbYesNo | plat::MbDefButton2, QMessageBox::No, plat::IdNo, "Quillon"},
        {plat::MbYesNoCancel | plat::MbIconWarning, QMessageBox::Yes, plat::IdYes, "Quillon"},
        {plat::MbOkCancel | plat::MbDefButton2 | plat::MbSystemModal, QMessageBox::Cancel,
         plat::IdCancel, "Caf\xc3\xa9"},
    };
    for (const auto& c : cases) {
        QMessageBox::StandardButton seen = QMessageBox::NoButton;
        QString title;
        // MessageBox blocks until the box is closed, so the click is queued first and runs while
        // the box is modal. Capturing by reference works because the box closes before the loop
        // body ends. The button and title are read before the click, which ends the box.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = box->standardButton(box->defaultButton());
            title = box->windowTitle();
            box->defaultButton()->click();
        });
        // Captions are passed in Windows-1252 and Qt shows Unicode, so the e-acute goes in as the
        // single byte e9 and is expected back as the UTF-8 pair c3 a9. The other caption is plain
        // ASCII and reads the same in both.
        std::string caption = c.title[0] == 'C' ? std::string("Caf\xe9") : std::string(c.title);
        EXPECT_EQ(plat::MessageBox(nullptr, "Text", caption, c.style), c.answer);
        EXPECT_EQ(seen, c.preselected);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
    }
}

// ---- cursors, caret -----------------------------------------------------------------------

TEST_F(MenuTest, MissingCursorsFallBackAndTheCaretCountsItsShows) {
    // The set has no cursor 17, so the plain loader gives null and LoadCursorOr gives the standard
    // cursor named as its fallback.
    EXPECT_EQ(plat::LoadCursorResource(17), nullptr);
    EXPECT_EQ(plat::CursorOf(plat::LoadCursorOr(17, plat::StandardCursor::SizeWE)).shape(),
              Qt::SizeHorCursor);
    EXPECT_EQ(plat::LoadIcon(1), nullptr);
    plat::SetCursor(plat::LoadCursor(plat::StandardCursor::Wait));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The arrow clears Qt's override instead of adding another one. An override left on the stack
    // would keep the whole application on the wait cursor.
    plat::SetCursor(plat::LoadCursor(plat::StandardCursor::Arrow));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(plat::CreateCaret(main, 2, 12));
    EXPECT_FALSE(plat::CaretShown()) << "a new caret is hidden";
    plat::ShowCaret(main);
    EXPECT_TRUE(plat::CaretShown());
    plat::HideCaret(main);
    // From the shown state, two hides and one show leave one hide outstanding, so the caret stays
    // hidden. Each hide needs its own show.
    plat::HideCaret(main);
    plat::ShowCaret(main);
    EXPECT_FALSE(plat::CaretShown()) << "hides and shows are counted";
    plat::SetCaretPos(30, 4);
    EXPECT_EQ(plat::GetCaretPos(), (plat::Point{30, 4}));
    EXPECT_TRUE(plat::DestroyCaret());
    EXPECT_FALSE(plat::CaretShown());
}

} // namespace

namespace {

// Read by MnemonicProc. SetUp does not reset it, so each case of the test below sets it before
// pressing a key.
bool g_eatAltV = false;
// Returning 0 for Alt+V ends the handling here: the message never reaches DefWindowProc through
// MainProc, and so no menu opens. Both letter cases are accepted because the character depends on
// Shift and Caps Lock.
LResult MnemonicProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::SysChar && g_eatAltV && (wp == 'v' || wp == 'V')) return 0;
    return MainProc(w, msg, wp, lp);
}

// V is tried twice, once taken by the procedure and once let through, so that the flag alone
// accounts for the difference.
TEST_F(MenuTest, AltLettersOpenMenusUnlessTheProcedureTakesThem) {
    plat::SetWindowProc(main, MnemonicProc);
    plat::SetFocus(main);
    app.Process();
    struct Case {
        Qt::Key key;
        bool eat;
        bool opens;
    } cases[] = {{Qt::Key_F, false, true}, {Qt::Key_V, true, false}, {Qt::Key_V, false, true}};
    for (const auto& c : cases) {
        g_eatAltV = c.eat;
        // Set again in each round, because an opened popup may have moved the focus.
        plat::SetFocus(main);
        app.Process();
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        app.Process();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup != nullptr, c.opens) << char(c.key);
        if (popup) popup->close();
        app.Process();
    }
}

// A child edit that hands every system key to its parent, as the card edit of
// the organizer does.
plat::WndProc g_editProc = nullptr;
// Sends the three system key messages to the parent and returns the parent's result. Everything
// else goes to the edit's former procedure, so ordinary typing still works.
LResult PassSystemKeysProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::SysKeyDown || msg == Msg::SysKeyUp || msg == Msg::SysChar)
        return plat::SendMessage(plat::GetParent(w), msg, wp, lp);
    return plat::CallWindowProc(g_editProc, w, msg, wp, lp);
}

// Alt and a letter typed on the keyboard open the menu of that mnemonic with its
// first item highlighted, whichever window of the frame has the focus.
TEST_F(MenuTest, AltAndAMnemonicOpenThatMenuWhereverTheFocusIs) {
    HWnd plain =
        plat::CreateWindow("edit", "", plat::WsChild | plat::WsVisible, 10, 10, 100, 20, main, 20);
    HWnd passing =
        plat::CreateWindow("edit", "", plat::WsChild | plat::WsVisible, 10, 40, 100, 20, main, 21);
    ASSERT_TRUE(plain && passing);
    // SetWindowProc returns the procedure it replaces, and PassSystemKeysProc needs it for the
    // messages it does not pass up.
    g_editProc = plat::SetWindowProc(passing, PassSystemKeysProc);
    struct Case {
        const char* focus;
        HWnd window;
        Qt::Key key;
        const char* menu; // nullptr: no menu opens
        const char* first;
    } cases[] = {
        {"main", main, Qt::Key_V, "&View", "C&alendar\tF4"},
        {"edit", plain, Qt::Key_F, "&File", "&New"},
        {"edit passing system keys", passing, Qt::Key_F, "&File", "&New"},
        {"edit passing system keys", passing, Qt::Key_V, "&View", "C&alendar\tF4"},
        {"edit passing system keys", passing, Qt::Key_Q, nullptr, nullptr},
    };
    // The last case uses Q, which is no mnemonic in the bar, so no popup may appear.
    for (const auto& c : cases) {
        plat::SetFocus(c.window);
        app.Process();
        displaykeys::Press(c.window, c.key, Qt::AltModifier);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        SCOPED_TRACE(std::string(c.focus) + " Alt+" + char(c.key));
        if (!c.menu) {
            EXPECT_EQ(popup, nullptr);
        } else {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->title(), c.menu);
            // An open menu is not enough: its first entry must be highlighted too, so that the
            // keyboard can go on from there.
            ASSERT_NE(popup->activeAction(), nullptr);
            EXPECT_EQ(popup->activeAction()->text(), c.first);
        }
        // A popup left open would be found again by the next case, and the Alt+Q case would then
        // fail.
        if (popup) popup->close();
        app.Process();
    }
}

} // namespace

namespace {

// A 2 x 2 red PNG as icon 5 of the test set.
const unsigned char kRedPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
    0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x1f, 0xee, 0x03, 0xfd, 0x8b, 0x5f, 0x14,
    0xd4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Uses a set of its own and no main window; drawing goes into an image in memory.
TEST(Icons, AnIconResourceIsDrawnAtALogicalPoint) {
    static const plat::EmbeddedFile files[] = {
        {"icons/5.png", {reinterpret_cast<const char*>(kRedPng), sizeof kRedPng}}};
    // Function-local statics are initialised once, so repeating the test in one process does not
    // register the set twice. The fixture below names the set and therefore comes after this.
    static const bool registered = plat::RegisterEmbeddedFiles("usertest-icons", files);
    ASSERT_TRUE(registered);
    plat::testing::AppFixture app{"usertest-icons"};
    plat::HIcon icon = plat::LoadIcon(5);
    ASSERT_NE(icon, nullptr);
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The inner block ends the DC's life before the pixels are read, so nothing is still
        // painting on the image.
        plat::DC dc(&target);
        EXPECT_TRUE(plat::DrawIcon(&dc, 3, 4, icon));
        EXPECT_FALSE(plat::DrawIcon(&dc, 0, 0, nullptr));
    }
    // The 2 x 2 icon drawn at (3, 4) covers x 3 to 4 and y 4 to 5. Both of its diagonal corners
    // are red, and (5, 6), the next pixel on that diagonal, keeps the white fill.
    EXPECT_EQ(target.pixelColor(3, 4), QColor(255, 0, 0));
    EXPECT_EQ(target.pixelColor(4, 5), QColor(255, 0, 0));
    EXPECT_EQ(target.pixelColor(5, 6), QColor(255, 255, 255));
}

} // namespace
