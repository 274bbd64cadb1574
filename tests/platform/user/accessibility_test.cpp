// What a screen reader learns of our windows, read through Qt's accessibility
// interfaces from the application down, as the accessibility bridge reads them.
#include "platform/testing/app_fixture.h"
#include "platform/user/dialog.h"
#include "platform/user/resource_formats.h"
#include "platform/user/window.h"
#include "tests/platform/user/fixtures.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using plat::HWnd;

// The top-level window the application reports under this name.
QAccessibleInterface* TopLevelNamed(const QString& name) {
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    if (!app) return nullptr;
    for (int i = 0; i < app->childCount(); ++i)
        if (QAccessibleInterface* c = app->child(i); c && c->text(QAccessible::Name) == name)
            return c;
    return nullptr;
}

// The accessible object of one control, found by walking down from its dialog
// (so that it is known to be reachable, not only to exist).
QAccessibleInterface* Reach(QAccessibleInterface* from, const QObject* target) {
    if (!from) return nullptr;
    if (from->object() == target) return from;
    for (int i = 0; i < from->childCount(); ++i)
        if (QAccessibleInterface* found = Reach(from->child(i), target)) return found;
    return nullptr;
}

class AccessibilityTest : public ::testing::Test {
protected:
    plat::testing::AppFixture app{usertest::kSet};
};

TEST_F(AccessibilityTest, ApplicationWindowIsAFrameNamedByItsCaption) {
    usertest::ScopedClass cls(plat::WindowClass{.name = "A11YMAIN", .proc = plat::DefWindowProc});
    ASSERT_TRUE(cls.Registered());
    HWnd w = plat::CreateWindow("A11YMAIN", "Quillon - (untitled)",
                                plat::WsOverlapped | plat::WsVisible, 0, 0, 300, 200, nullptr, 0);
    ASSERT_NE(w, nullptr);
    QAccessibleInterface* frame = TopLevelNamed("Quillon - (untitled)");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);

    plat::SetWindowText(w, "Quillon - CARDS.CRD");
    EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), "Quillon - CARDS.CRD");

    // The box drawn around a child window is no frame of its own.
    HWnd child = plat::CreateWindow(
        "A11YMAIN", "", plat::WsChild | plat::WsVisible | plat::WsBorder, 10, 10, 50, 50, w, 7);
    ASSERT_NE(child, nullptr);
    QAccessibleInterface* box = Reach(frame, plat::WidgetOf(child)->parentWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::Client);
    plat::DestroyWindow(w);
}

const char kForm[] = "caption \"Find Card\"\n"
                     "size 200 160\n"
                     "style sysmenu\n"
                     "control static \"File&name:\" -1 4 4 60 10\n"
                     "control edit \"\" 11 64 4 80 12 border tabstop\n"
                     "control static \"&Files:\" -1 4 20 60 10\n"
                     "control listbox \"\" 12 64 20 80 30 border tabstop\n"
                     "control static \"Cats && Dogs:\" -1 4 54 60 10\n"
                     "control combobox \"\" 13 64 54 80 60 dropdown tabstop\n"
                     "control static \"\" 14 4 70 60 10\n"
                     "control edit \"\" 15 64 70 80 12 border tabstop\n"
                     "control edit \"\" 16 64 84 80 12 border tabstop\n"
                     "control button \"Starting Date\" 17 4 98 100 30 groupbox\n"
                     "control combobox \"\" 18 10 108 80 60 dropdownlist tabstop\n"
                     "control button \"&Keep notes\" 19 110 98 80 12 autocheckbox tabstop\n"
                     "control button \"&Find\" 140 150 4 44 14 tabstop\n"
                     "control button \"OK\" 1 150 20 44 14 default tabstop\n";

TEST_F(AccessibilityTest, DialogControlsAreNamedByTheStaticBeforeThemAndButtonsByTheirText) {
    auto tpl = plat::ParseDialogTemplate(kForm);
    ASSERT_TRUE(tpl) << tpl.error;
    HWnd dlg = plat::CreateDialog(*tpl.value, 50, nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    app.Process();
    QAccessibleInterface* box = TopLevelNamed("Find Card");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::Dialog);

    struct Case {
        int id;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {11, QAccessible::EditableText, "Filename:"},
        {12, QAccessible::List, "Files:"},
        {13, QAccessible::ComboBox, "Cats & Dogs:"},
        {15, QAccessible::EditableText, ""}, // its static is still empty
        {16, QAccessible::EditableText, ""}, // an edit before it, no static
        {18, QAccessible::ComboBox, ""},     // a group box before it is no static
        {19, QAccessible::CheckBox, "Keep notes"},
        {140, QAccessible::Button, "Find"},
        {1, QAccessible::Button, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QAccessibleInterface* item = Reach(box, plat::WidgetOf(plat::GetDlgItem(dlg, c.id)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), c.role);
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), c.name);
    }

    // The focus of an editable combo box is in its edit part, which speaks the same name.
    HWnd comboEdit = plat::GetDlgItem(plat::GetDlgItem(dlg, 13), 1001);
    ASSERT_NE(comboEdit, nullptr);
    QAccessibleInterface* part = Reach(box, plat::WidgetOf(comboEdit));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->text(QAccessible::Name).toStdString(), "Cats & Dogs:");

    // A label filled in by the program names its control from then on.
    plat::SetDlgItemText(dlg, 14, "&Phone:");
    QAccessibleInterface* phone = Reach(box, plat::WidgetOf(plat::GetDlgItem(dlg, 15)));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->text(QAccessible::Name).toStdString(), "Phone:");
    plat::DestroyWindow(dlg);
}

} // namespace
