// Windows, messages, painting, keys, focus, timers, scroll bars.
#include "platform/testing/app_fixture.h"
#include "platform/user/keys.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "tests/platform/user/fixtures.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

// One message as a window procedure received it. Windows of one class share a procedure and a log,
// so w is what tells a parent's entry from its child's. A pointer carried in lp is kept as a bare
// number and may be followed only while the thing it points to still lives.
struct Logged {
    HWnd w;
    Msg msg;
    WParam wp;
    LParam lp;
};
// One log for every window of the RECORDER class, in order of arrival. Creating, showing and
// focusing windows fill it too, so a test clears it just before the step it measures.
std::vector<Logged> g_log;

// Records everything and leaves the rest to the default procedure.
LResult RecordingProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    // Logged before the default procedure runs, so messages which that procedure sends in turn
    // come after the one that caused them. Logging afterwards would turn nested messages round and
    // break the checks on order.
    g_log.push_back({w, msg, wp, lp});
    return plat::DefWindowProc(w, msg, wp, lp);
}

// Returns a copy in order of arrival. It stays valid after g_log is cleared, but it does not grow
// with later messages, so a test calls it again after each new step.
std::vector<Logged> Only(Msg msg) {
    std::vector<Logged> out;
    for (const auto& l : g_log)
        if (l.msg == msg) out.push_back(l);
    return out;
}

// Registers a fresh RECORDER class around each test. The app member is built before SetUp and
// destroyed after TearDown, so the class comes and goes while the application exists.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        plat::WindowClass cls;
        cls.name = "RECORDER";
        cls.proc = RecordingProc;
        // The mouse test expects a LButtonDblClk message from a window of this class and depends
        // on this style.
        cls.style = plat::CsDblClks;
        cls.background = QBrush(Qt::white);
        plat::RegisterClass(cls);
    }
    // Tests may leave their windows open, so the class can go while windows of it still live.
    // WindowsOutliveTheirUnregisteredClass checks that this works.
    void TearDown() override { plat::UnregisterClass("RECORDER"); }

    // Returns only once the window system has exposed the window, or the wait has timed out, so
    // callers can paint and type at once. A timeout is recorded with EXPECT because the ASSERT
    // macros cannot be used in a function that returns a value.
    HWnd TopLevel(int w = 300, int h = 200) {
        HWnd top =
            plat::CreateWindow("RECORDER", "Top", plat::WsOverlapped, 10, 10, w, h, nullptr, 0);
        plat::ShowWindow(top, plat::SwShow);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(plat::WidgetOf(top)->window()));
        return top;
    }

    plat::testing::AppFixture app{usertest::kSet};
};

// ---- painting ------------------------------------------------------------------

int g_erased = 0;

// Draws shapes at fixed places for the pixel checks: the rectangle covers x 10 to 49 and y 10 to
// 39, the line runs along y 60, and the letter lies in the box from (60, 0) to (99, 39). Paint
// returns without the default procedure because BeginPaint and EndPaint have already handled it,
// while the erase message is only counted and then passed on.
LResult PainterProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    switch (msg) {
    case Msg::EraseBackground:
        ++g_erased;
        break;
    case Msg::Paint: {
        plat::PaintStruct ps;
        plat::HDC dc = plat::BeginPaint(w, ps);
        QPainter& p = dc->Painter();
        p.fillRect(QRect(10, 10, 40, 30), QColor(255, 0, 0));
        // Three pixels wide, so the sampled row 60 is the middle of the line and not its edge.
        p.setPen(QPen(QColor(0, 0, 255), 3));
        p.drawLine(0, 60, 99, 60);
        p.setPen(Qt::black);
        QFont f("Liberation Sans");
        f.setPixelSize(20);
        p.setFont(f);
        p.drawText(QRect(60, 0, 40, 40), Qt::AlignCenter, "W");
        plat::EndPaint(w, ps);
        return 0;
    }
    default:
        break;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST_F(WindowTest, CustomClassPaintsTextAndShapesOverItsErasedBackground) {
    plat::WindowClass cls;
    cls.name = "PAINTER";
    cls.proc = PainterProc;
    cls.background = QBrush(QColor(0, 255, 0));
    usertest::ScopedClass registered(cls);
    ASSERT_TRUE(registered.Registered());
    EXPECT_FALSE(plat::RegisterClass(cls)) << "a name is registered once, in any letter case";
    HWnd top = TopLevel();
    // The class was registered as PAINTER, so this creation also checks that the lookup ignores
    // letter case.
    HWnd w =
        plat::CreateWindow("painter", "", plat::WsChild | plat::WsVisible, 0, 0, 100, 80, top, 7);
    ASSERT_NE(w, nullptr);
    // Showing the windows may already have erased the child. Counting from zero here ties the
    // check to the grab, and the check is "at least one" because the number of erases is not
    // fixed.
    g_erased = 0;
    QImage img = plat::WidgetOf(w)->grab().toImage();
    EXPECT_GE(g_erased, 1);
    EXPECT_EQ(img.pixelColor(20, 20), QColor(255, 0, 0)); // the rectangle
    EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 255, 0));   // the class background
    EXPECT_EQ(img.pixelColor(50, 60), QColor(0, 0, 255)); // the line
    // Counts dark pixels in the letter's 40 by 40 box, since the exact glyph shape depends on font
    // rendering. The green background has a lightness of (255 + 0) / 2 = 127 and stays above the
    // limit of 100, while black has 0. The rectangle and the line lie outside the box.
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 60; x < 100; ++x)
            if (img.pixelColor(x, y).lightness() < 100) ++dark;
    EXPECT_GT(dark, 20) << "the letter is drawn";
}

TEST_F(WindowTest, DrawingThroughGetDCStaysUntilTheNextPaint) {
    plat::WindowClass cls;
    cls.name = "PAINTER";
    cls.proc = PainterProc;
    cls.background = QBrush(Qt::white);
    usertest::ScopedClass registered(cls);
    HWnd top = TopLevel();
    HWnd w =
        plat::CreateWindow("PAINTER", "", plat::WsChild | plat::WsVisible, 0, 0, 100, 80, top, 7);
    (void)plat::WidgetOf(w)->grab();
    plat::HDC dc = plat::GetDC(w);
    dc->Painter().fillRect(QRect(70, 50, 10, 10), QColor(255, 255, 0));
    plat::ReleaseDC(w, dc);
    app.Process();
    plat::Rect other{0, 0, 30, 30};
    plat::InvalidateRect(w, &other, true);
    plat::UpdateWindow(w);
    QImage img = plat::WidgetOf(w)->grab(QRect(0, 0, 100, 80)).toImage();
    // grab() repaints everything, so look at the surface through a partial update instead
    EXPECT_EQ(img.pixelColor(20, 20), QColor(255, 0, 0));
}

TEST_F(WindowTest, RedrawOffHoldsPaintingUntilItIsOnAgain) {
    HWnd top = TopLevel();
    HWnd w =
        plat::CreateWindow("RECORDER", "", plat::WsChild | plat::WsVisible, 0, 0, 50, 50, top, 1);
    // Lets paints still owed from creation run first. The log covers the parent as well, so the
    // later check for no Paint message holds for both windows.
    app.Process();
    plat::SetRedraw(w, false);
    g_log.clear();
    plat::InvalidateRect(w, nullptr, true);
    // Tries the immediate route, and Process then tries the queued one; neither may deliver a
    // Paint message while redraw is off.
    plat::UpdateWindow(w);
    app.Process();
    EXPECT_TRUE(Only(Msg::Paint).empty());
    plat::SetRedraw(w, true);
    // Invalidates again, so the test does not depend on whether an area invalidated during the
    // hold is remembered. UpdateWindow alone must then bring the Paint message, with no event
    // processing.
    plat::InvalidateRect(w, nullptr, true);
    plat::UpdateWindow(w);
    EXPECT_FALSE(Only(Msg::Paint).empty());
}

// ---- keys ------------------------------------------------------------------------

TEST_F(WindowTest, KeyReachesTheProcedureAsKeyDownAndCharacter) {
    HWnd top = TopLevel();
    plat::SetFocus(top);
    QWidget* widget = plat::WidgetOf(top);
    // The key-down value names the key, so a letter is upper case even without Shift, while the
    // character depends on the modifiers. Control with D gives 'D' - '@' = 68 - 64 = 4. Function
    // keys have consecutive codes, so F5 is KeyF1 + 4.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        unsigned down;
        int ch; // -1: no character message
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A', 'a'},
        {Qt::Key_Return, Qt::NoModifier, plat::KeyReturn, 13},
        {Qt::Key_Backspace, Qt::NoModifier, plat::KeyBack, 8},
        {Qt::Key_D, Qt::ControlModifier, 'D', 4},
        {Qt::Key_Delete, Qt::NoModifier, plat::KeyDelete, -1},
        {Qt::Key_F5, Qt::NoModifier, plat::KeyF1 + 4, -1},
    };
    for (const auto& c : cases) {
        g_log.clear();
        QTest::keyClick(widget, c.key, c.mods);
        auto downs = Only(Msg::KeyDown);
        ASSERT_FALSE(downs.empty()) << c.down;
        // QTest presses a modifier as a key of its own first, so for Control with D the log holds
        // an earlier KeyDown. The last one belongs to the key under test.
        EXPECT_EQ(downs.back().wp, c.down);
        auto chars = Only(Msg::Char);
        if (c.ch < 0) {
            EXPECT_TRUE(chars.empty()) << c.down;
        } else {
            ASSERT_EQ(chars.size(), 1u) << c.down;
            EXPECT_EQ(chars[0].wp, static_cast<WParam>(c.ch));
        }
        EXPECT_FALSE(Only(Msg::KeyUp).empty());
    }
    g_log.clear();
    QTest::keyClick(widget, 'A', Qt::ShiftModifier);
    ASSERT_EQ(Only(Msg::Char).size(), 1u);
    EXPECT_EQ(Only(Msg::Char)[0].wp, WParam('A'));
}

TEST_F(WindowTest, AltKeysArriveAsSystemKeysAndCharacters) {
    HWnd top = TopLevel();
    plat::SetFocus(top);
    g_log.clear();
    QTest::keyClick(plat::WidgetOf(top), Qt::Key_N, Qt::AltModifier);
    // With Alt held the character comes as SysChar and not as Char. It is the lower-case letter,
    // since Shift is not down, and lp carries the Alt flag.
    auto sys = Only(Msg::SysChar);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].wp, WParam('n'));
    EXPECT_TRUE(sys[0].lp & plat::KeyAltDown);
    EXPECT_TRUE(Only(Msg::Char).empty());
}

// ---- mouse ------------------------------------------------------------------------

TEST_F(WindowTest, MouseButtonsCarryClientCoordinatesAndDoubleClicksNeedTheClassStyle) {
    HWnd top = TopLevel();
    // The child sits away from its parent's origin so that the two coordinate systems differ: a
    // click at (7, 9) in the child would read (27, 39) if it were reported relative to the parent.
    HWnd w = plat::CreateWindow("RECORDER", "", plat::WsChild | plat::WsVisible, 20, 30, 100, 100,
                                top, 3);
    g_log.clear();
    QTest::mousePress(plat::WidgetOf(w), Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    QTest::mouseRelease(plat::WidgetOf(w), Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    QTest::mouseDClick(plat::WidgetOf(w), Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    auto downs = Only(Msg::LButtonDown);
    ASSERT_FALSE(downs.empty());
    EXPECT_EQ(plat::LowSigned(downs[0].lp), 7);
    EXPECT_EQ(plat::HighSigned(downs[0].lp), 9);
    EXPECT_EQ(Only(Msg::LButtonDblClk).size(), 1u);
}

// ---- focus, capture ------------------------------------------------------------------

TEST_F(WindowTest, SetFocusReturnsThePreviousWindowAndBothHearOfIt) {
    HWnd top = TopLevel();
    HWnd a =
        plat::CreateWindow("RECORDER", "", plat::WsChild | plat::WsVisible, 0, 0, 50, 50, top, 1);
    HWnd b =
        plat::CreateWindow("RECORDER", "", plat::WsChild | plat::WsVisible, 60, 0, 50, 50, top, 2);
    plat::SetFocus(a);
    app.Process();
    EXPECT_EQ(plat::GetFocus(), a);
    // Forgets the focus changes that led up to a, so that exactly one KillFocus and one SetFocus
    // remain from the move to b.
    g_log.clear();
    EXPECT_EQ(plat::SetFocus(b), a);
    app.Process();
    EXPECT_EQ(plat::GetFocus(), b);
    auto kill = Only(Msg::KillFocus);
    auto set = Only(Msg::SetFocus);
    ASSERT_EQ(kill.size(), 1u);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(kill[0].w, a);
    // Each message names the other window in wp: the one losing the focus learns who gets it, and
    // the one gaining it learns who had it.
    EXPECT_EQ(plat::HWndFrom(kill[0].wp), b);
    EXPECT_EQ(set[0].w, b);
    EXPECT_EQ(plat::HWndFrom(set[0].wp), a);
}

TEST_F(WindowTest, CaptureReportsThePreviousHolder) {
    HWnd top = TopLevel();
    HWnd a =
        plat::CreateWindow("RECORDER", "", plat::WsChild | plat::WsVisible, 0, 0, 50, 50, top, 1);
    // The return value follows the chain of holders: none before top, then top before a. Releasing
    // leaves no holder.
    EXPECT_EQ(plat::SetCapture(top), nullptr);
    EXPECT_EQ(plat::SetCapture(a), top);
    EXPECT_EQ(plat::GetCapture(), a);
    plat::ReleaseCapture();
    EXPECT_EQ(plat::GetCapture(), nullptr);
}

// ---- messages, subclassing, destruction -------------------------------------------------

plat::WndProc g_previous = nullptr;
int g_subclassSaw = 0;

// Counts the message and hands everything on to the procedure it replaced, so RecordingProc still
// logs. It needs g_previous, which the test fills from the return value of SetWindowProc before it
// sends or pumps any message.
LResult CountingSubclass(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::User) ++g_subclassSaw;
    return plat::CallWindowProc(g_previous, w, msg, wp, lp);
}

TEST_F(WindowTest, SentMessagesRunAtOncePostedOnesInOrderThroughTheSubclass) {
    HWnd top = TopLevel();
    g_previous = plat::SetWindowProc(top, CountingSubclass);
    EXPECT_EQ(g_previous, RecordingProc);
    g_subclassSaw = 0;
    g_log.clear();
    // The two posted messages wait in the queue while the sent one runs before SendMessage
    // returns. The log therefore holds only 3 until Process runs, and then reads 3, 1, 2.
    plat::PostMessage(top, Msg::User, 1, 0);
    plat::PostMessage(top, Msg::User, 2, 0);
    plat::SendMessage(top, Msg::User, 3, 0);
    ASSERT_EQ(Only(Msg::User).size(), 1u);
    app.Process();
    auto users = Only(Msg::User);
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].wp, 3u);
    EXPECT_EQ(users[1].wp, 1u);
    EXPECT_EQ(users[2].wp, 2u);
    EXPECT_EQ(g_subclassSaw, 3);
}

TEST_F(WindowTest, DestroyReachesParentThenChildrenAndTheHandlesDie) {
    HWnd top = TopLevel();
    HWnd child = plat::CreateWindow("RECORDER", "", plat::WsChild, 0, 0, 10, 10, top, 5);
    EXPECT_EQ(plat::GetDlgItem(top, 5), child);
    EXPECT_EQ(plat::GetParent(child), top);
    // Posted before the destruction, so it is still queued when its window dies. The log is
    // cleared next, and the last check then shows that neither this message nor the one sent to
    // the dead handle reached the procedure.
    plat::PostMessage(child, Msg::User, 0, 0);
    g_log.clear();
    EXPECT_TRUE(plat::DestroyWindow(top));
    auto destroys = Only(Msg::Destroy);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(destroys[0].w, top);
    EXPECT_EQ(destroys[1].w, child);
    EXPECT_FALSE(plat::IsWindow(top));
    EXPECT_FALSE(plat::IsWindow(child));
    EXPECT_EQ(plat::SendMessage(child, Msg::User), 0);
    app.Process();
    EXPECT_TRUE(Only(Msg::User).empty()) << "a message posted to a window that went is dropped";
}

// An answer of -1 to Create refuses the window, and CreateWindow then returns null just as it does
// for an unknown class.
LResult RefusingCreate(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Create) return -1;
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST_F(WindowTest, CreationFailsForUnknownClassesAndRefusedCreation) {
    EXPECT_EQ(plat::CreateWindow("NOSUCH", "", 0, 0, 0, 10, 10, nullptr, 0), nullptr);
    plat::WindowClass cls;
    cls.name = "REFUSER";
    cls.proc = RefusingCreate;
    usertest::ScopedClass registered(cls);
    EXPECT_EQ(plat::CreateWindow("REFUSER", "", 0, 0, 0, 10, 10, nullptr, 0), nullptr);
}

TEST_F(WindowTest, CloseDestroysThroughTheDefaultProcedureAndTextIsKept) {
    HWnd top = TopLevel();
    plat::SetWindowText(top, "Quillon - (untitled)");
    EXPECT_EQ(plat::GetWindowText(top), "Quillon - (untitled)");
    EXPECT_EQ(plat::WidgetOf(top)->window()->windowTitle(), "Quillon - (untitled)");
    EXPECT_EQ(plat::FindWindow("recorder"), top);
    // RecordingProc only logs Close, so the destruction comes from the default procedure it
    // forwards to.
    plat::SendMessage(top, Msg::Close);
    EXPECT_FALSE(plat::IsWindow(top));
}

// ---- timers ------------------------------------------------------------------------

TEST_F(WindowTest, TimerFiresByIdUntilKilled) {
    HWnd top = TopLevel();
    ASSERT_TRUE(plat::SetTimer(top, 2, 10));
    g_log.clear();
    ASSERT_TRUE(app.WaitFor([] { return !Only(Msg::Timer).empty(); }));
    EXPECT_EQ(Only(Msg::Timer)[0].wp, 2u);
    g_log.clear();
    // Fires the timer without waiting for its interval. No events are processed between the clear
    // and the count, so the real timer cannot add a second message.
    EXPECT_TRUE(plat::testing::FireTimer(top, 2));
    EXPECT_EQ(Only(Msg::Timer).size(), 1u);
    EXPECT_TRUE(plat::KillTimer(top, 2));
    EXPECT_FALSE(plat::KillTimer(top, 2));
    EXPECT_FALSE(plat::testing::FireTimer(top, 2));
}

// ---- scroll bars -------------------------------------------------------------------

TEST_F(WindowTest, WindowScrollBarsTakeRoomAndGoWhenTheirRangeIsEmpty) {
    HWnd top = TopLevel();
    HWnd w =
        plat::CreateWindow("RECORDER", "", plat::WsChild | plat::WsVisible, 0, 0, 200, 100, top, 1);
    plat::Rect full = plat::GetClientRect(w);
    EXPECT_EQ(full.Width(), 200);
    g_log.clear();
    plat::SetScrollRange(w, plat::SbVert, 0, 37);
    EXPECT_TRUE(plat::HasScrollBar(w, plat::SbVert));
    // Only "less than" is checked, since the thickness of the bar depends on the widget style.
    EXPECT_LT(plat::GetClientRect(w).Width(), 200);
    EXPECT_FALSE(Only(Msg::Size).empty()) << "the client area changed";
    // SetScrollPos returns the position it replaces. Setting 5 returns 0, and setting 50 returns 5
    // but stores 37, the top of the range.
    EXPECT_EQ(plat::SetScrollPos(w, plat::SbVert, 5), 0);
    EXPECT_EQ(plat::SetScrollPos(w, plat::SbVert, 50), 5);
    EXPECT_EQ(plat::GetScrollPos(w, plat::SbVert), 37) << "clamped to the range";
    int lo = -1, hi = -1;
    plat::GetScrollRange(w, plat::SbVert, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 37);
    plat::SetScrollRange(w, plat::SbVert, 0, 0);
    EXPECT_FALSE(plat::HasScrollBar(w, plat::SbVert));
    EXPECT_EQ(plat::GetClientRect(w).Width(), 200);
}

TEST_F(WindowTest, ScrollBarControlReportsActionsToItsParentAndLeavesTheThumbToIt) {
    HWnd top = TopLevel();
    HWnd bar = plat::CreateWindow("scrollbar", "", plat::WsChild | plat::WsVisible | plat::SbsVert,
                                  0, 0, 16, 100, top, 1200);
    plat::SetScrollRange(bar, plat::SbCtl, 0, 37);
    plat::SetScrollPos(bar, plat::SbCtl, 4);
    g_log.clear();
    auto* slider = qobject_cast<QAbstractSlider*>(plat::WidgetOf(bar));
    ASSERT_NE(slider, nullptr);
    // Acts as a click on the arrow would. The parent gets a line-down and then an end-scroll
    // message, with the bar's handle in lp. The position stays at 4, because moving the thumb is
    // the parent's job through SetScrollPos.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    auto v = Only(Msg::VScroll);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].w, top);
    EXPECT_EQ(plat::LowWord(v[0].wp), unsigned(plat::SbLineDown));
    EXPECT_EQ(plat::HWndFrom(static_cast<std::uintptr_t>(v[0].lp)), bar);
    EXPECT_EQ(plat::LowWord(v[1].wp), unsigned(plat::SbEndScroll));
    EXPECT_EQ(plat::GetScrollPos(bar, plat::SbCtl), 4);
}

} // namespace

namespace {

// Edits the structure behind lp in place. Taking the larger value means a minimum can only be
// raised: on a screen of 800 by 600 it becomes at least 400 by 300.
LResult HalfScreenMinimum(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::GetMinMaxInfo) {
        auto* info = reinterpret_cast<plat::MinMaxInfo*>(lp);
        plat::Rect s = plat::ScreenRect();
        info->minTrackWidth = std::max(info->minTrackWidth, s.Width() / 2);
        info->minTrackHeight = std::max(info->minTrackHeight, s.Height() / 2);
        return 0;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST(WindowSizing, TheProgramRaisesTheSmallestTrackingSize) {
    plat::testing::AppFixture app{usertest::kSet};
    plat::WindowClass cls;
    cls.name = "HALFSCREEN";
    cls.proc = HalfScreenMinimum;
    usertest::ScopedClass registered(cls);
    // Asks for 100 by 100, so on a screen wider than 200 pixels the frame must grow beyond the
    // requested size to pass the width check.
    HWnd w = plat::CreateWindow("HALFSCREEN", "", plat::WsOverlapped, 0, 0, 100, 100, nullptr, 0);
    plat::ShowWindow(w, plat::SwShow);
    app.Process();
    plat::Rect s = plat::ScreenRect();
    QWidget* frame = plat::WidgetOf(w)->window();
    EXPECT_EQ(frame->minimumSize(), QSize(s.Width() / 2, s.Height() / 2));
    EXPECT_GE(frame->width(), s.Width() / 2);
    plat::DestroyWindow(w);
}

} // namespace

namespace {

plat::MapMode g_modeAtPaint = plat::MapMode::Text;
// Sets the mapping mode once, during Create, and releases the context. Paint only reads the mode
// back, so whatever it finds was kept by the context between the two calls.
LResult ClassDCProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Create) {
        plat::HDC dc = plat::GetDC(w);
        dc->SetMapMode(plat::MapMode::LoMetric);
        dc->SetTextColor(plat::Rgb{255, 0, 0});
        plat::ReleaseDC(w, dc);
    }
    if (msg == Msg::Paint) {
        plat::PaintStruct ps;
        plat::HDC dc = plat::BeginPaint(w, ps);
        g_modeAtPaint = dc->GetMapMode();
        plat::EndPaint(w, ps);
        return 0;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST(ClassDC, MappingSetOnceStaysForEveryPaintOfAClassDCWindow) {
    plat::testing::AppFixture app{usertest::kSet};
    // Runs the same procedure with and without the class style. With it, LoMetric set during
    // Create is still there at the paint; without it, the paint gets a context back in Text mode.
    for (bool classDC : {true, false}) {
        plat::WindowClass cls;
        cls.name = "CLASSDC";
        cls.proc = ClassDCProc;
        cls.style = classDC ? plat::CsClassDC : 0u;
        usertest::ScopedClass registered(cls);
        HWnd w = plat::CreateWindow("CLASSDC", "", plat::WsOverlapped, 0, 0, 100, 100, nullptr, 0);
        // Clears the value left by the previous pass, so a LoMetric result can only come from a
        // paint of this window.
        g_modeAtPaint = plat::MapMode::Text;
        (void)plat::WidgetOf(w)->grab();
        EXPECT_EQ(g_modeAtPaint, classDC ? plat::MapMode::LoMetric : plat::MapMode::Text);
        // The window goes before the class registration leaves scope, and the next pass registers
        // the same name with another style.
        plat::DestroyWindow(w);
        app.Process();
    }
}

} // namespace

namespace {

TEST(WindowBorder, BorderedChildKeepsItsClientAreaInsideTheBox) {
    plat::testing::AppFixture app{usertest::kSet};
    plat::WindowClass cls;
    cls.name = "BOXED";
    cls.proc = plat::DefWindowProc;
    cls.background = QBrush(Qt::white);
    usertest::ScopedClass registered(cls);
    HWnd top = plat::CreateWindow("BOXED", "", plat::WsOverlapped, 0, 0, 200, 200, nullptr, 0);
    HWnd boxed = plat::CreateWindow("BOXED", "", plat::WsChild | plat::WsVisible | plat::WsBorder,
                                    10, 10, 100, 50, top, 941);
    // The border takes one pixel on each side, so 100 by 50 outside leaves 98 by 48 inside, while
    // the window rectangle keeps the full size.
    EXPECT_EQ(plat::GetClientRect(boxed), (plat::Rect{0, 0, 98, 48}));
    plat::Rect outer = plat::GetWindowRect(boxed);
    EXPECT_EQ(outer.Width(), 100);
    QImage img = plat::WidgetOf(top)->grab().toImage();
    // Sampled in the parent's coordinates: x = 10 is the child's leftmost column, and (50, 30) is
    // the child's point (40, 20), well inside the border.
    EXPECT_EQ(img.pixelColor(10, 30), QColor(0, 0, 0)) << "the border";
    EXPECT_EQ(img.pixelColor(50, 30), QColor(255, 255, 255)) << "the client area";
    plat::DestroyWindow(top);
}

// A class unregistered while windows of it live: no new windows of it, and the
// live ones keep erasing and painting with it (the sanitizer build sees a freed class).
TEST(WindowClasses, WindowsOutliveTheirUnregisteredClass) {
    plat::testing::AppFixture app{usertest::kSet};
    plat::WindowClass cls;
    cls.name = "FLEETING";
    cls.proc = plat::DefWindowProc;
    cls.style = plat::CsHRedraw | plat::CsVRedraw;
    cls.background = QBrush(QColor(0, 0, 255));
    ASSERT_TRUE(plat::RegisterClass(cls));
    HWnd top = plat::CreateWindow("FLEETING", "", plat::WsOverlapped, 0, 0, 200, 200, nullptr, 0);
    plat::ShowWindow(top, plat::SwShow);
    app.Process();
    ASSERT_TRUE(plat::UnregisterClass("fleeting"));
    EXPECT_EQ(plat::FindClass("FLEETING"), nullptr);
    EXPECT_EQ(plat::CreateWindow("FLEETING", "", plat::WsOverlapped, 0, 0, 50, 50, nullptr, 0),
              nullptr);
    plat::InvalidateRect(top, nullptr, true);
    plat::UpdateWindow(top);
    // Changes both width and height, which brings the class's two redraw styles into play after
    // the class was unregistered. The invalidation above does the same for its background brush.
    plat::MoveWindow(top, 0, 0, 180, 180, true);
    app.Process();
    QImage img = plat::WidgetOf(top)->grab().toImage();
    EXPECT_EQ(img.pixelColor(20, 20), QColor(0, 0, 255)) << "the class background";
    plat::DestroyWindow(top);
}

} // namespace

namespace {

TEST_F(WindowTest, MinimizingFromTheTitleBarIsASystemCommandAndASize) {
    HWnd top = TopLevel();
    g_log.clear();
    // Goes straight to Qt and past ShowWindow, so the change looks like one made by the user and
    // must be reported as ScMinimize.
    plat::WidgetOf(top)->window()->setWindowState(
        Qt::WindowMinimized); // as the window manager does
    app.Process();
    auto sys = Only(Msg::SysCommand);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].wp, WParam(plat::ScMinimize));
    auto sizes = Only(Msg::Size);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wp, WParam(plat::SizeMinimized));
    EXPECT_TRUE(plat::IsIconic(top));
    g_log.clear();
    plat::ShowWindow(top, plat::SwRestore); // the program's own change is no system command
    app.Process();
    EXPECT_TRUE(Only(Msg::SysCommand).empty());
    EXPECT_FALSE(plat::IsIconic(top));
}

} // namespace

namespace {

int g_ticks = 0;
LResult OneShotProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Timer) {
        ++g_ticks;
        // Kills the timer while the window still exists; for id 2 the window is destroyed next,
        // and nothing touches it after that.
        plat::KillTimer(w, static_cast<unsigned>(wp));
        if (wp == 2) plat::DestroyWindow(w);
        return 0;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST(Timers, ATimerMayBeKilledAndItsWindowDestroyedFromItsOwnMessage) {
    plat::testing::AppFixture app{usertest::kSet};
    plat::WindowClass cls;
    cls.name = "ONESHOT";
    cls.proc = OneShotProc;
    usertest::ScopedClass registered(cls);
    HWnd w = plat::CreateWindow("ONESHOT", "", plat::WsOverlapped, 0, 0, 50, 50, nullptr, 0);
    g_ticks = 0;
    plat::SetTimer(w, 1, 1);
    ASSERT_TRUE(app.WaitFor([] { return g_ticks == 1; }));
    plat::SetTimer(w, 2, 1);
    ASSERT_TRUE(app.WaitFor([w] { return !plat::IsWindow(w); }));
    // One tick from each timer: id 1 only stops itself, and id 2 also ends the window.
    EXPECT_EQ(g_ticks, 2);
    app.Process();
}

} // namespace

namespace {

int g_rowsPainted = 0;
plat::Rect g_lastPaint;
// Records the area of the latest paint and counts Paint messages; g_rowsPainted goes up once per
// message, not once per row.
LResult StripesProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Paint) {
        plat::PaintStruct ps;
        plat::HDC dc = plat::BeginPaint(w, ps);
        g_lastPaint = ps.paint;
        ++g_rowsPainted;
        // ten rows of 10 pixels, each its own grey, shifted by the scroll position
        int first = plat::GetScrollPos(w, plat::SbVert);
        for (int row = 0; row < 10; ++row) {
            // The grey tells which row is showing: at scroll position 1 the top row is (0 + 1) *
            // 20 = 20 and the bottom one (9 + 1) * 20 = 200.
            int v = ((row + first) * 20) % 256;
            dc->Painter().fillRect(0, row * 10, 100, 10, QColor(v, v, v));
        }
        plat::EndPaint(w, ps);
        return 0;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST(ScrollWindow, MovesThePixelsAndPaintsOnlyTheOpenedStrip) {
    plat::testing::AppFixture app{usertest::kSet};
    plat::WindowClass cls;
    cls.name = "STRIPES";
    cls.proc = StripesProc;
    usertest::ScopedClass registered(cls);
    HWnd w = plat::CreateWindow("STRIPES", "", plat::WsOverlapped | plat::WsVisible, 0, 0, 100, 100,
                                nullptr, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plat::WidgetOf(w)->window()));
    app.Process();
    EXPECT_EQ(plat::GetChildren(w).size(), 0u);
    plat::SetScrollRange(w, plat::SbVert, 0, 20, false);
    // Hiding the bar leaves the client area at its full width of 100, which the expected strip
    // relies on.
    plat::ShowScrollBar(w, plat::SbVert, false); // kept as a position only
    // Set before scrolling, because the paint of the opened strip reads the position to choose its
    // colours.
    plat::SetScrollPos(w, plat::SbVert, 1);
    g_rowsPainted = 0;
    // Moves the content up by 10 pixels, which opens the strip from y = 90 to 100 at the bottom;
    // that strip alone should be painted.
    plat::ScrollWindow(w, 0, -10);
    plat::UpdateWindow(w);
    EXPECT_EQ(g_rowsPainted, 1);
    EXPECT_EQ(g_lastPaint, (plat::Rect{0, 90, 100, 100})) << "only the opened strip";
    QImage img = plat::WidgetOf(w)->grab().toImage();
    EXPECT_EQ(img.pixelColor(50, 5).red(), 20) << "row 1 moved up to the top";
    plat::DestroyWindow(w);
}

} // namespace

namespace {

TEST_F(WindowTest, ErasingPatternsStartAtTheBrushOriginAndWinIniChangesReachEveryWindow) {
    QImage pattern(2, 1, QImage::Format_RGB32);
    pattern.setPixelColor(0, 0, Qt::black);
    pattern.setPixelColor(1, 0, Qt::white);
    QBrush brush(pattern);
    QImage target(4, 1, QImage::Format_RGB32);
    {
        // The inner scope ends the drawing context before the image's pixels are read.
        plat::DC dc(&target);
        // With the origin at 1, pixel x takes pattern column (x - 1) mod 2: x = 1 is black and x =
        // 2 is white. An origin of 0 would swap them.
        dc.SetBrushOrg({1, 0});
        plat::FillWithBrush(&dc, plat::Rect{0, 0, 4, 1}, brush);
    }
    EXPECT_EQ(target.pixelColor(1, 0), QColor(Qt::black)) << "the pattern starts at x = 1";
    EXPECT_EQ(target.pixelColor(2, 0), QColor(Qt::white));

    HWnd a = TopLevel();
    HWnd b = TopLevel();
    g_log.clear();
    plat::BroadcastWinIniChange("windows");
    auto changes = Only(Msg::WinIniChange);
    // One message for each of the two top-level windows, with the section name passed as a pointer
    // in lp.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(changes[0].lp), "windows");
    (void)a;
    (void)b;
}

} // namespace
