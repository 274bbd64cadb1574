/*
 * Drives the open and save commands through their dialogs against files in a temporary prefix. A
 * test first registers a handler for dialog 1 (open) or 2 (save as), then calls the command; the
 * handler runs while the dialog is up, types or picks a name and presses OK. After the command
 * returns, the test checks the store's path, the recent list, the message boxes or the bytes on
 * disk. The cardfile state is global, so the fixture resets it on both sides of each test.
 */
#include "organizer/cardfile/cardfile_state.h"
#include "organizer/cardfile/ui/cardfile_dialogs.h"
#include "organizer/shell/ui/main_window.h"
#include "platform/kernel/dos_path.h"
#include "platform/testing/app_fixture.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/read_only_medium.h"
#include "platform/testing/temp_prefix.h"
#include "platform/user/dialog.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"
#include "tests/organizer/cardfile/ui/dialog_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace qln;
using cardui::Items;
using plat::Msg;

int IndexOf(plat::HWnd dlg, int list, std::string_view text) {
    auto items = Items(dlg, list);
    auto at = std::find(items.begin(), items.end(), text);
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

void DoubleClick(plat::HWnd dlg, int list, int index) {
    // The notification carries the list's id, the code and its handle but no row, so the row has
    // to be selected beforehand.
    plat::SendDlgItemMessage(dlg, list, Msg::ListSetCurSel, static_cast<plat::WParam>(index));
    plat::SendMessage(dlg, Msg::Command,
                      plat::MakeWParam(static_cast<unsigned>(list), plat::LbnDblClk),
                      plat::ToLParam(plat::GetDlgItem(dlg, list)));
}

bool OkEnabled(plat::HWnd dlg) {
    return plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1));
}

// A cardfile with the single card A. It serves as input and as the expected result of a save, so
// the save tests compare byte for byte.
const std::string kOneCard = cardtest::Bytes()
                                 .text("QLN")
                                 .u16(1)
                                 .u32(74)
                                 .u8(0)
                                 .header(76, "A")
                                 .u16(0)
                                 .record("Index: A", "")
                                 .s;

class CardfileFileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCardfileState();
        Cardfile().recent = {};
        std::filesystem::create_directories(prefix.OnC("cards/sub"));
        // One name is in small letters and one in capitals, yet the dialog is expected to list
        // them as A.CRD and B.CRD; note.txt has to be left out by the *.CRD pattern.
        cardtest::WriteAll(prefix.OnC("cards/a.crd").string(), kOneCard);
        cardtest::WriteAll(prefix.OnC("cards/B.CRD").string(), kOneCard);
        cardtest::WriteAll(prefix.OnC("cards/note.txt").string(), "x");
        cardtest::WriteAll(prefix.OnC("cards/sub/c.crd").string(), kOneCard);
        // Names typed without a directory resolve against this one, so b ends up as
        // C:\CARDS\B.CRD.
        ASSERT_EQ(plat::SetCurrentDirectory("C:\\CARDS"), plat::FileError::None);
        ASSERT_TRUE(CreateScratchFile(Cardfile().store));
        InstallCardStoreDialogs();
    }
    void TearDown() override { ResetCardfileState(); }

    plat::testing::AppFixture app;
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    plat::testing::DialogDriver dialogs;
};

TEST_F(CardfileFileDialogs, OpenListsTheCardfilesAndOpensTheOnePicked) {
    dialogs.On(1, [](plat::HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "*.CRD");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 10), "C:\\CARDS");
        EXPECT_EQ(Items(dlg, 12), (std::vector<std::string>{"A.CRD", "B.CRD"}));
        EXPECT_GE(IndexOf(dlg, 110, "[SUB]"), 0);
        EXPECT_GE(IndexOf(dlg, 110, "[..]"), 0);
        EXPECT_GE(IndexOf(dlg, 110, "[-c-]"), 0);
        plat::testing::PickItem(dlg, 12, 1);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "B.CRD");
        plat::SetDlgItemText(dlg, 11, "");
        EXPECT_FALSE(OkEnabled(dlg));
        plat::SetDlgItemText(dlg, 11, "b"); // the extension is added
        EXPECT_TRUE(OkEnabled(dlg));
        plat::testing::PressButton(dlg, 1);
    });
    ASSERT_TRUE(OpenCardfileCommand(nullptr));
    EXPECT_EQ(Cardfile().store.cardfilePath, "C:\\CARDS\\B.CRD");
    ASSERT_FALSE(Cardfile().recent.entries.empty());
    EXPECT_EQ(Cardfile().recent.entries.front(), "C:\\CARDS\\B.CRD");
}

TEST_F(CardfileFileDialogs, OpenWalksIntoDirectoriesAndOpensByDoubleClick) {
    dialogs.On(1, [](plat::HWnd dlg) {
        // A single pick of a directory only writes a pattern into the edit; the listed directory
        // changes when OK is pressed. A double click, used below for [..], changes it at once.
        plat::testing::PickItem(dlg, 110, IndexOf(dlg, 110, "[SUB]"));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "SUB\\*.CRD");
        plat::testing::PressButton(dlg, 1); // a pattern naming a directory changes into it
        EXPECT_EQ(plat::GetDlgItemText(dlg, 10), "C:\\CARDS\\SUB");
        EXPECT_EQ(Items(dlg, 12), (std::vector<std::string>{"C.CRD"}));
        DoubleClick(dlg, 110, IndexOf(dlg, 110, "[..]"));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 10), "C:\\CARDS");
        DoubleClick(dlg, 12, IndexOf(dlg, 12, "A.CRD"));
    });
    ASSERT_TRUE(OpenCardfileCommand(nullptr));
    EXPECT_EQ(Cardfile().store.cardfilePath, "C:\\CARDS\\A.CRD");
}

TEST_F(CardfileFileDialogs, SaveAsAsksForANameThatParsesAndSavesUnderIt) {
    CardStore& store = Cardfile().store;
    ASSERT_GE(cardtest::AddCard(store, "A", "Index: A", ""), 0);

    dialogs.On(2, [this](plat::HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 10), "C:\\CARDS\\");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "");
        EXPECT_FALSE(OkEnabled(dlg)); // untitled
        // The wildcard does not keep OK disabled; the name is parsed only when OK is pressed, and
        // is then refused with message 51.
        plat::testing::TypeText(plat::GetDlgItem(dlg, 11), "new*");
        EXPECT_TRUE(OkEnabled(dlg));
        plat::testing::PressButton(dlg, 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 51);
        EXPECT_TRUE(plat::IsWindow(dlg)); // still open
        plat::SetDlgItemText(dlg, 11, "new");
        plat::testing::PressButton(dlg, 1);
    });
    // The last argument true asks for a name. The store holds the same card as kOneCard, so the
    // saved file has to equal it.
    ASSERT_TRUE(SaveCommand(store, Cardfile().index, true));
    EXPECT_EQ(store.cardfilePath, "C:\\CARDS\\NEW.CRD");
    EXPECT_EQ(cardtest::ReadNamed("C:\\CARDS\\NEW.CRD"), kOneCard);
}

TEST_F(CardfileFileDialogs, OpenAndSaveAsTakeHostPathsAndShowTheirDosForm) {
    const auto home = prefix.UseHome("home/ann");
    cardtest::WriteAll((home / "contacts.crd").string(), kOneCard);
    // Spells the host path as a DOS path on drive Z: /tmp/x/home/ann/contacts.crd would become
    // Z:\TMP\X\HOME\ANN\CONTACTS.CRD.
    std::string onZ = "Z:";
    for (char c : (home / "contacts.crd").string())
        onZ += c == '/' ? '\\' : static_cast<char>(std::toupper(c));

    // Every way of naming the one file opens it as H:\CONTACTS.CRD and lists it once.
    for (const std::string& typed :
         {(home / "contacts.crd").string(), std::string("~/contacts.crd"),
          std::string("~/contacts"), onZ}) {
        SCOPED_TRACE(typed);
        dialogs.On(1, [&typed](plat::HWnd dlg) {
            plat::SetDlgItemText(dlg, 11, typed);
            plat::testing::PressButton(dlg, 1);
        });
        ASSERT_TRUE(OpenCardfileCommand(nullptr));
        EXPECT_TRUE(boxes.Shown().empty());
        // A path below the home directory is shown on drive H, even when it was typed through Z.
        EXPECT_EQ(Cardfile().store.cardfilePath, "H:\\CONTACTS.CRD");
        EXPECT_EQ(Cardfile().recent.entries, std::vector<std::string>{"H:\\CONTACTS.CRD"});
    }

    CardStore& store = Cardfile().store;
    // The first name lacks an extension and the second has a capital letter; they are read back
    // below as copy.crd and second.crd.
    for (const std::string& typed : {std::string("~/copy"), (home / "Second.crd").string()}) {
        SCOPED_TRACE(typed);
        dialogs.On(2, [&typed](plat::HWnd dlg) {
            plat::SetDlgItemText(dlg, 11, typed);
            plat::testing::PressButton(dlg, 1);
        });
        ASSERT_TRUE(SaveCommand(store, Cardfile().index, true));
        EXPECT_TRUE(boxes.Shown().empty());
    }
    EXPECT_EQ(store.cardfilePath, "H:\\SECOND.CRD");
    EXPECT_EQ(cardtest::ReadAll((home / "copy.crd").string()), kOneCard);
    EXPECT_EQ(cardtest::ReadAll((home / "second.crd").string()), kOneCard);
}

TEST_F(CardfileFileDialogs, OpenOfAFileThatIsNotThereSaysSoAndKeepsTheCardfile) {
    // OpenCardfile called directly adds nothing to the recent list, which is why the list is still
    // expected empty after each failed command.
    ASSERT_TRUE(OpenCardfile(Cardfile().store, Cardfile().index, "C:\\CARDS\\A.CRD"));
    // A missing file, a missing directory and a directory given as a file name. Unlike the pattern
    // SUB\*.CRD, the bare name SUB does not change into the directory but ends in the same message
    // as the others.
    for (const char* typed : {"gone", "C:\\NOWHERE\\X.CRD", "SUB"}) {
        SCOPED_TRACE(typed);
        boxes.Clear();
        dialogs.On(1, [typed](plat::HWnd dlg) {
            plat::SetDlgItemText(dlg, 11, typed);
            plat::testing::PressButton(dlg, 1);
        });
        EXPECT_FALSE(OpenCardfileCommand(nullptr));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 193);
        EXPECT_EQ(boxes.Shown()[0].text, "Cannot open the file or file not found");
        EXPECT_EQ(Cardfile().store.cardfilePath, "C:\\CARDS\\A.CRD");
        EXPECT_TRUE(Cardfile().recent.entries.empty());
    }
}

TEST_F(CardfileFileDialogs, ACardfileOnAReadOnlyMediumOpensAndSavingItSaysItCannotBeWritten) {
    plat::testing::ReadOnlyMedium medium(prefix.OnC("cards"));
    dialogs.On(1, [](plat::HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "a");
        plat::testing::PressButton(dlg, 1);
    });
    ASSERT_TRUE(OpenCardfileCommand(nullptr));
    CardStore& store = Cardfile().store;
    EXPECT_EQ(store.cardfilePath, "C:\\CARDS\\A.CRD");
    ASSERT_GE(cardtest::AddCard(store, "B", "Index: B", ""), 0);
    // With false the store is saved under the path it already has, without asking for a name.
    EXPECT_FALSE(SaveCommand(store, Cardfile().index, false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 2100);
    EXPECT_EQ(boxes.Shown()[0].text,
              "Could not write C:\\CARDS\\A.CRD. The cardfile was not saved.");
    EXPECT_EQ(cardtest::ReadAll(prefix.OnC("cards/a.crd").string()), kOneCard);
    // The failed save keeps the work in memory: the card read from the file and the added B are
    // both there, and the dirty flag still marks them as unsaved.
    EXPECT_EQ(store.CardCount(), 2);
    EXPECT_TRUE(store.cardfileDirty);
}

} // namespace
