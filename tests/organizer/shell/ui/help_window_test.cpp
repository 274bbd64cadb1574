// The help window as F1 opens it over the main window.
#include "organizer/shell/ui/main_window.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using plat::HWnd;

class HelpWindow : public qln::testing::OrganizerTest {};

// It must leave the main window's menu bar (from the top of its frame to the
// top of its client area) in reach, wherever the main window is, and close on
// Escape with the focus in its text.
TEST_F(HelpWindow, F1OpensItBelowTheMenuBarAndEscapeClosesIt) {
    Start();
    struct Place {
        int x, y, width, height;
    } places[] = {{40, 40, 800, 500}, {0, 0, 480, 360}, {300, 200, 1000, 700}};
    for (const auto& p : places) {
        plat::MoveWindow(Main(), p.x, p.y, p.width, p.height);
        QApplication::processEvents();
        Press(1);
        QApplication::processEvents();
        HWnd help = qln::MainUi().help;
        ASSERT_TRUE(plat::IsWindow(help));
        ASSERT_TRUE(plat::IsWindowVisible(help));
        const plat::Rect frame = plat::GetWindowRect(Main());
        const plat::Rect menuBar{frame.left, frame.top, frame.right,
                                 plat::ClientToScreen(Main(), {0, 0}).y};
        ASSERT_GT(menuBar.Height(), 0);
        const plat::Rect r = plat::GetWindowRect(help);
        const bool overlaps = r.left < menuBar.right && menuBar.left < r.right &&
                              r.top < menuBar.bottom && menuBar.top < r.bottom;
        EXPECT_FALSE(overlaps) << "main window at " << p.x << ", " << p.y << ": help at " << r.left
                               << ", " << r.top;

        HWnd text = plat::GetDlgItem(help, 100);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(plat::GetFocus(), text);
        QTest::keyClick(plat::WidgetOf(text), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(plat::IsWindow(help));
        EXPECT_EQ(qln::MainUi().help, nullptr);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
