// The "Creating" progress box and its "COMPLETION" bar.
#include "organizer/base/string_ids.h"
#include "organizer/base/ui/creating_dialog.h"
#include "platform/kernel/resource_registry.h"
#include "platform/kernel/string_table.h"
#include "platform/user/dialog.h"
#include "platform/user/resource_formats.h"

#include "tests/support/embedded_dialogs.h"
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using qln::testing::ControlOf;

plat::DialogTemplate Template(const char* name) {
    return qln::testing::EmbeddedDialog(name);
}

// The static runs its lambda once per process, so tests can call this in any order. The class is
// registered after InitWindowing, and later calls only check the kept result.
void SetUpWindowingOnce() {
    static const bool done = [] {
        plat::InitWindowing();
        return qln::RegisterCompletionClass();
    }();
    ASSERT_TRUE(done);
}

TEST(CreatingDialog, ProgressTemplateHasTheTextAndTheCompletionBar) {
    auto t = Template("dialogs/1023.dlg");
    EXPECT_EQ(t.caption, "Creating");
    ASSERT_TRUE(ControlOf(t, 120));
    ASSERT_TRUE(ControlOf(t, 130));
    // The CompletionBar test creates its window by the same string, so a template naming another
    // class would not get the bar tested there.
    EXPECT_EQ(ControlOf(t, 130)->className, plat::LoadString(qln::kIdsClassCompletion));
}

TEST(CreatingDialog, ShowsTheTextAndTheBarThenGoesAfterItsPause) {
    SetUpWindowingOnce();
    qln::CreatingDialog progress(nullptr, 20);
    progress.Open(" Call");
    // The handle is kept because Window() is null after Close, and the test still has to ask
    // whether the old window is gone.
    plat::HWnd dlg = progress.Window();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(plat::GetWindowText(dlg), "Creating Call");
    progress.Report(39, "39% Completed");
    EXPECT_EQ(plat::GetDlgItemText(dlg, 120), "39% Completed");
    // Report leaves the number in the bar's window data, the same place the painting test sets by
    // hand.
    EXPECT_EQ(plat::GetWindowData(plat::GetDlgItem(dlg, 130)), 39);
    progress.Close();
    EXPECT_FALSE(plat::IsWindow(dlg));
    EXPECT_FALSE(progress.Window());
}

TEST(CompletionBar, FillsThePercentageInsideARaisedFrame) {
    SetUpWindowingOnce();
    plat::HWnd bar = plat::CreateWindow(plat::LoadString(qln::kIdsClassCompletion), "",
                                        plat::WsPopup | plat::WsVisible, 0, 0, 104, 20, nullptr, 0);
    ASSERT_TRUE(bar);
    // A width of 104 less a frame of 2 pixels on each side leaves 100, one pixel per percent: 50
    // fills x 2 to 51.
    plat::SetWindowData(bar, 50);
    const plat::Rect client = plat::GetClientRect(bar);
    ASSERT_EQ(client.Width(), 104);
    const QImage img = plat::WidgetOf(bar)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The mask drops the alpha byte, leaving RRGGBB to compare.
    auto at = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(0, 10), 0xFFFFFFu);   // light edge, left
    EXPECT_EQ(at(50, 1), 0xFFFFFFu);   // light edge, top
    EXPECT_EQ(at(103, 10), 0x808080u); // dark edge, right
    EXPECT_EQ(at(50, 18), 0x808080u);  // dark edge, bottom
    EXPECT_EQ(at(10, 10), 0x000080u);  // filled: 50 of the 100 inner pixels
    EXPECT_EQ(at(51, 10), 0x000080u);
    EXPECT_EQ(at(52, 10), 0xFFFFFFu);
    EXPECT_EQ(at(90, 10), 0xFFFFFFu);
    plat::DestroyWindow(bar);
}

} // namespace
