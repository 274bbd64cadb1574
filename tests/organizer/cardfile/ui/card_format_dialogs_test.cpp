#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/ui/card_format_dialogs.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "platform/user/dialog.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"
#include "tests/organizer/cardfile/ui/dialog_test_support.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace qln;
using cardui::Items;
using cardui::Notify;
using plat::Msg;

using plat::testing::PickItem;
using plat::testing::PressButton;

class CardFormatDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCardfileState();
        CardStore& store = Cardfile().store;
        ASSERT_TRUE(CreateScratchFile(store));
        ASSERT_GE(
            cardtest::AddCard(store, "Smith", "Index:Smith\r\nName: Smith\r\nPhone: 555\r\n", ""),
            0);
        ASSERT_TRUE(AppendFormatBlock(store, store.format, "Name:\r\nPhone:\r\n"));
    }

    std::string FrontText() {
        std::string text, note;
        EXPECT_TRUE(ReadBody(Cardfile().store, Cardfile().store.headers[0], text, note));
        return text;
    }

    // The store's scratch file goes while the prefix that holds it is still there.
    void TearDown() override { ResetCardfileState(); }

    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
};

TEST_F(CardFormatDialogs, DefineCardfileAddsAFieldAndTheIndexThroughTheDialog) {
    plat::testing::DialogDriver dialogs;
    dialogs.On(26, [](plat::HWnd dlg) {
        EXPECT_EQ(Items(dlg, 12), (std::vector<std::string>{"Name", "Phone"}));
        PickItem(dlg, 12, 1); // selects Phone and copies it into the name edit
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "Phone");
        plat::SetDlgItemText(dlg, 11, "Home Phone:");
        PressButton(dlg, 110); // added before the selected field
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "HomePhone");
        EXPECT_EQ(Items(dlg, 12), (std::vector<std::string>{"Name", "HomePhone", "Phone"}));
        // A click with the index box last focused goes to the index.
        Notify(dlg, 43, plat::EnKillFocus);
        PickItem(dlg, 12, 0);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 43), "Name");
        PressButton(dlg, 1);
    });
    ASSERT_TRUE(DefineCardfileCommand(nullptr));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(FrontText(), "Index: Smith\r\nName: Smith\r\nHomePhone:\r\nPhone: 555\r\n");
    std::string format;
    ASSERT_TRUE(ReadFormatText(Cardfile().store, format));
    EXPECT_EQ(format, "Name:\r\nHomePhone:\r\nPhone:\r\n");
    EXPECT_EQ(IndexDefinitionOf(Cardfile().index, Cardfile().store.indexEntry), "Name");
}

// A click on a line of the field list as the mouse gives it.
void ClickLine(plat::HWnd dlg, int list, int row) {
    auto* view = qobject_cast<QListWidget*>(plat::WidgetOf(plat::GetDlgItem(dlg, list)));
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualItemRect(view->item(row)).center());
    QApplication::processEvents();
}

// With the index box last focused every click goes to the index, also a click
// on the line that is selected already: a field already there is told (916).
TEST_F(CardFormatDialogs, EveryClickOnAFieldGoesToTheIndexAndOneAlreadyThereShows916) {
    plat::testing::DialogDriver dialogs;
    std::vector<std::string> index; // the index box after each click
    dialogs.On(26, [&](plat::HWnd dlg) {
        QWidget* frame = plat::WidgetOf(dlg)->window();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        plat::SetFocus(plat::GetDlgItem(dlg, 43));
        QApplication::processEvents();
        for (int row : {1, 1, 0, 0}) {
            ClickLine(dlg, 12, row);
            index.push_back(plat::GetDlgItemText(dlg, 43));
        }
        PressButton(dlg, 2);
    });
    DefineCardfileCommand(nullptr);
    EXPECT_EQ(index, (std::vector<std::string>{"Phone", "Phone", "Phone,Name", "Phone,Name"}));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 916);
    EXPECT_EQ(boxes.Shown()[1].stringId, 916);
}

TEST_F(CardFormatDialogs, CancelChangesNothing) {
    plat::testing::DialogDriver dialogs;
    dialogs.On(26, [](plat::HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "Fax");
        PressButton(dlg, 110);
        PressButton(dlg, 2);
    });
    EXPECT_FALSE(DefineCardfileCommand(nullptr));
    EXPECT_EQ(FrontText(), "Index:Smith\r\nName: Smith\r\nPhone: 555\r\n");
}

TEST_F(CardFormatDialogs, RearrangeMovesFieldsBetweenTheListsAndRebuildsTheCards) {
    Cardfile().store.cardfileDirty = false;
    plat::testing::DialogDriver dialogs;
    dialogs.On(1031, [](plat::HWnd dlg) {
        PickItem(dlg, 12, 1); // Phone to the end of To
        EXPECT_EQ(Items(dlg, 15), std::vector<std::string>{"Phone"});
        EXPECT_EQ(Items(dlg, 12), std::vector<std::string>{"Name"});
        PressButton(dlg, 1); // what is left in From follows
    });
    ASSERT_TRUE(RearrangeFieldsCommand(nullptr));
    EXPECT_EQ(FrontText(), "Index:Smith\r\nPhone: 555\r\nName: Smith\r\n");
}

} // namespace
