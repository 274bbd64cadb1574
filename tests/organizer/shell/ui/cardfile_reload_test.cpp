// Every way a cardfile reaches the running organizer — the command line, the
// default cardfile, File > Open, a recent-file item, New — shows the new front
// card in CardEdit and the pin, and an edit made after it lands in that card
// and no other.
#include "organizer/base/commands.h"
#include "organizer/cardfile/recent_cardfiles.h"
#include "organizer/cardfile/ui/card_stack_window.h"
#include "organizer/cardfile/ui/note_window.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/menu.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qln;
using cardtest::Bytes;
using plat::Msg;

// Writes two small cardfiles byte for byte, loads them into a running organizer and compares the
// screen and the files on disk with the same card lists. CardfileBytes turns a list of cards into
// a file image and serves twice: SetUp writes the starting files with it, and after a save the
// tests build the expected file from a list, changed where an edit was made. SetUp does not start
// the organizer, so a test must call StartWith before it uses a window or dispatches a command.
// Steps between cards go through scroll messages to the main window.
struct Card {
    std::string index, text, note;
};

// A compact cardfile with the format "Index:", "Name:" and its cards in the
// order given (which must be index order).
std::string CardfileBytes(const std::vector<Card>& cards) {
    const std::string format = "Index:\r\nName:\r\n";
    const auto count = static_cast<std::uint32_t>(cards.size());
    // The fixed part is 10 bytes (3 for the mark, 2 for the count, 4 for this offset, 1 for the
    // last byte) and each card header takes 64. Three cards put the format block at 10 + 192 =
    // 202, and the first record at 202 + 2 + 15 = 219.
    const std::uint32_t formatAt = 10 + 64 * count;
    std::uint32_t at = formatAt + 2 + static_cast<std::uint32_t>(format.size());
    Bytes b;
    b.text("QLN").u16(count).u32(formatAt).u8(0);
    for (const Card& c : cards) {
        b.header(at, c.index);
        // The headers are written before the records they point to, so each offset is worked out
        // ahead from the sizes. A record takes 4 bytes besides its text and note: the ADAMS record
        // in kFirst is 4 + 25 + 10 = 39 bytes, so BAKER's starts at 258. Both loops must run in
        // the same order.
        at += 4 + static_cast<std::uint32_t>(c.text.size() + c.note.size());
    }
    b.u16(static_cast<unsigned>(format.size())).text(format);
    for (const Card& c : cards)
        b.record(c.text, c.note);
    return b.s;
}

// The front card has a note and the second has none, so the pin must differ between them. The
// texts end without a line break, so typing at the end extends the Name line.
const std::vector<Card> kFirst = {{"ADAMS", "Index: ADAMS\r\nName: Adams", "met in May"},
                                  {"BAKER", "Index: BAKER\r\nName: Baker", ""},
                                  {"YOUNG", "Index: YOUNG\r\nName: Young", "golf"}};
// Here the front card has no note and the second has one, the reverse of kFirst, so a pin left
// over from the other cardfile would show up.
const std::vector<Card> kSecond = {{"BROWN,ALICE", "Index: BROWN,ALICE\r\nName: Brown", ""},
                                   {"DOE", "Index: DOE\r\nName: Doe", "owes a call"},
                                   {"KING", "Index: KING\r\nName: King", ""}};

class CardfileReload : public qln::testing::OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        std::filesystem::create_directories(prefix.OnC("cards"));
        cardtest::WriteAll(prefix.OnC("cards/first.crd"), CardfileBytes(kFirst));
        cardtest::WriteAll(prefix.OnC("cards/second.crd"), CardfileBytes(kSecond));
    }

public: // for the table of ways to open
    using OrganizerTest::Dispatch;
    using OrganizerTest::Main;
    // A failed ASSERT leaves only this helper, not the test that called it, so the later checks
    // still run.
    void StartWith(std::string_view commandLine) {
        ASSERT_EQ(StartOrganizer(commandLine, plat::SwShowNormal), StartOutcome::Running);
    }
    std::string EditText() { return plat::GetWindowText(MainUi().cardEdit); }
    // File > Open with the name typed into the dialog.
    void OpenThroughTheDialog(std::string name) {
        // The name is captured by value so that the handler keeps its own copy after this function
        // returns.
        dialogs.On(1, [name](plat::HWnd dlg) {
            plat::SetDlgItemText(dlg, 11, name);
            plat::testing::PressButton(dlg, 1);
        });
        Dispatch(CmdOpen);
    }
    // Types at the end of CardEdit's text, as the keyboard does.
    void TypeAtEnd(std::string_view text) {
        plat::HWnd edit = MainUi().cardEdit;
        // Both ends lie far past these short texts, so the selection is empty and the caret sits
        // at the end.
        plat::SendMessage(edit, Msg::EditSetSel, 0x7FFF, 0x7FFF);
        plat::testing::TypeText(edit, text);
    }
    void SaveUnderItsName() { Dispatch(CmdSave); }

    plat::testing::DialogDriver dialogs;
};

TEST_F(CardfileReload, EveryWayOfOpeningShowsTheFrontCardAndItsPin) {
    struct Path {
        const char* name;
        std::function<void(CardfileReload&)> open;
    };
    const Path paths[] = {
        {"command line", [](CardfileReload& t) { t.StartWith("C:\\CARDS\\FIRST.CRD"); }},
        {"default cardfile",
         [](CardfileReload& t) {
             // The setting must be written before the start, since the empty command line names no
             // cardfile.
             WriteSetting(keys::DefaultCardfile, "C:\\CARDS\\FIRST.CRD");
             t.StartWith("");
         }},
        {"File > Open",
         [](CardfileReload& t) {
             t.StartWith("");
             t.OpenThroughTheDialog("C:\\CARDS\\FIRST.CRD");
         }},
        {"recent item",
         [](CardfileReload& t) {
             t.StartWith("");
             AddRecentCardfile(Cardfile().recent, "C:\\CARDS\\FIRST.CRD");
             plat::HMenu file = plat::GetSubMenu(plat::GetMenu(t.Main()), 0);
             // The path was added to the recent list after the start, so the File menu is told it
             // is about to open, as when a user pulls it down, before its item is chosen.
             plat::SendMessage(t.Main(), Msg::InitMenuPopup, reinterpret_cast<plat::WParam>(file),
                               plat::MakeLParam(0, 0));
             t.Dispatch(0);
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        path.open(*this);
        ASSERT_EQ(Cardfile().store.cardfilePath, "C:\\CARDS\\FIRST.CRD");
        EXPECT_EQ(EditText(), kFirst[0].text);
        // Filling the edit from a file must not count as an edit by the user.
        EXPECT_EQ(plat::SendMessage(MainUi().cardEdit, Msg::EditGetModify), 0);
        EXPECT_TRUE(FrontCardHasNote());
        EXPECT_EQ(plat::GetScrollPos(Main(), plat::SbHorz), 0);
        EXPECT_TRUE(boxes.Shown().empty());
        TearDownOrganizer();
        ResetCardfileState();
        // The second path wrote this setting. Left in place, it would name the cardfile for the
        // two later paths, which also start with an empty command line, and they would no longer
        // test their own way of opening.
        WriteSetting(keys::DefaultCardfile, "");
        boxes.Clear();
    }
}

TEST_F(CardfileReload, AStartTextShowsThatCard) {
    // BAK is only the beginning of an index and still finds BAKER, the card at position 1.
    StartWith("C:\\CARDS\\FIRST.CRD,0,BAK");
    EXPECT_EQ(Cardfile().store.frontCard, 1);
    EXPECT_EQ(EditText(), kFirst[1].text);
    EXPECT_FALSE(FrontCardHasNote());
}

TEST_F(CardfileReload, AnEditAfterOpenIsSavedIntoTheCardThatWasShown) {
    StartWith("C:\\CARDS\\FIRST.CRD");
    TypeAtEnd(" Jr");
    plat::SendMessage(Main(), Msg::HScroll, plat::SbLineDown);
    plat::SendMessage(Main(), Msg::HScroll, plat::SbEndScroll);
    EXPECT_EQ(EditText(), kFirst[1].text);
    SaveUnderItsName();

    std::vector<Card> want = kFirst;
    // The comparison covers the whole file, so it also checks the offsets: three more characters
    // in the first card move BAKER's record from 258 to 261.
    want[0].text += " Jr";
    EXPECT_EQ(cardtest::ReadAll(prefix.OnC("cards/first.crd")), CardfileBytes(want));
}

TEST_F(CardfileReload, OpeningASecondCardfileShowsItsCardAndEditsGoThere) {
    StartWith("C:\\CARDS\\FIRST.CRD");
    OpenThroughTheDialog("C:\\CARDS\\SECOND.CRD");
    ASSERT_EQ(Cardfile().store.cardfilePath, "C:\\CARDS\\SECOND.CRD");
    EXPECT_EQ(EditText(), kSecond[0].text);
    EXPECT_FALSE(FrontCardHasNote());

    // To Doe's card and back through the letter jump, then an edit of Brown.
    plat::SendMessage(Main(), Msg::HScroll, plat::SbLineDown);
    plat::SendMessage(Main(), Msg::HScroll, plat::SbEndScroll);
    EXPECT_EQ(EditText(), kSecond[1].text);
    EXPECT_TRUE(FrontCardHasNote());
    plat::SendMessage(Main(), Msg::HScroll, plat::SbLineUp);
    plat::SendMessage(Main(), Msg::HScroll, plat::SbEndScroll);
    TypeAtEnd("e");
    SaveUnderItsName();

    std::vector<Card> want = kSecond;
    want[0].text += "e";
    EXPECT_EQ(cardtest::ReadAll(prefix.OnC("cards/second.crd")), CardfileBytes(want));
    // The first cardfile was open earlier in this run, so its bytes show that the edit did not
    // reach it.
    EXPECT_EQ(cardtest::ReadAll(prefix.OnC("cards/first.crd")), CardfileBytes(kFirst));
}

TEST_F(CardfileReload, AnEditAnsweredNoIsNotCarriedIntoTheNextCardfile) {
    StartWith("C:\\CARDS\\FIRST.CRD");
    TypeAtEnd(" typed");
    // The answer is queued before the open, because the question comes up while the open command
    // runs.
    boxes.Answer({plat::IdNo}); // "Save current changes"
    OpenThroughTheDialog("C:\\CARDS\\SECOND.CRD");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, kIdsSaveCurrentChanges);
    EXPECT_EQ(EditText(), kSecond[0].text);
    SaveUnderItsName(); // nothing changed: the file stays as it was
    EXPECT_EQ(cardtest::ReadAll(prefix.OnC("cards/second.crd")), CardfileBytes(kSecond));
    EXPECT_EQ(cardtest::ReadAll(prefix.OnC("cards/first.crd")), CardfileBytes(kFirst));
}

TEST_F(CardfileReload, NewEmptiesCardEditAndThePin) {
    StartWith("C:\\CARDS\\FIRST.CRD");
    plat::SendMessage(Main(), Msg::HScroll, plat::SbLineDown);
    plat::SendMessage(Main(), Msg::HScroll, plat::SbEndScroll);
    ASSERT_EQ(EditText(), kFirst[1].text);
    Dispatch(CmdNew);
    EXPECT_EQ(EditText(), "");
    EXPECT_FALSE(FrontCardHasNote());
    EXPECT_TRUE(IsUntouchedEmpty(Cardfile().store));
}

TEST_F(CardfileReload, OpenIsNoCommandOfTheScheduleViews) {
    StartWith("");
    Dispatch(ViewCalendar);
    ASSERT_EQ(Shell().CurrentView, ViewCalendar);
    Dispatch(CmdOpen);
    // The dialog driver saw no dialog at all, so the command stopped before asking for a name.
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_TRUE(IsUntouchedEmpty(Cardfile().store));
}

} // namespace
