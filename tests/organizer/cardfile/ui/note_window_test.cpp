/*
 * Exercises the note window of the front card: how it opens from the pin, what closing it writes
 * to the store, and what its keys, stamps and selections do. Changed text stays in the window
 * until it closes; then the note and the card's text go into the store together, and the pin's
 * colour follows. The fixture adds two cards to the base windows and brings SMITH to the front
 * with the store marked as unchanged, so a dirty flag seen later comes from the test itself.
 */
#include "organizer/cardfile/ui/note_window.h"

#include "platform/kernel/process.h"
#include "platform/testing/fake_clock.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"
#include "tests/organizer/cardfile/ui/card_ui_support.h"
#include "tests/support/time_zone.h"

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>

namespace {

using namespace qln;
using cardui::CardWindowsTest;

class NoteWindowTest : public CardWindowsTest {
protected:
    void SetUp() override {
        CardWindowsTest::SetUp();
        smith =
            AddCard("SMITH", "Index: SMITH\r\nName: Smith\r\n", "[CALLED]: 1/2/26, 9:00 AM\r\n");
        adams = AddCard("ADAMS", "Index: ADAMS\r\nName: Adams\r\n", "");
        // ADAMS sorts before SMITH, so adding it moves SMITH from place 0 to 1 and the index
        // returned earlier no longer holds.
        smith = 1;
        Front(smith);
        store.cardfileDirty = false;
    }
    void Click(plat::HWnd w, plat::Msg msg) {
        plat::SendMessage(w, msg, plat::MkLButton, plat::MakeLParam(2, 2));
    }
    static QColor PixelOf(plat::HWnd w, int x, int y) {
        QImage image = plat::WidgetOf(w)->grab().toImage();
        return image.pixelColor(x, y);
    }
    void Select(plat::HWnd edit, std::string_view text, std::string_view part) {
        // Selects the first occurrence of part: for 3/5/26 in "call back on 3/5/26 about it" the
        // range is 13 to 19, the end being one past the last character.
        plat::SetWindowText(edit, text);
        auto at = text.find(part);
        ASSERT_NE(at, std::string_view::npos);
        plat::SendMessage(edit, plat::Msg::EditSetSel, at,
                          static_cast<plat::LParam>(at + part.size()));
    }

    qln::testing::TimeZone zone{"UTC"};
    int smith = 0, adams = 0;
};

TEST_F(NoteWindowTest, AClickOnThePinOpensTheFrontCardsNoteBesideTheCard) {
    EXPECT_EQ(PixelOf(pin, 20, 10), QColor(255, 0, 0)); // the card has a note
    Click(pin, plat::Msg::LButtonDown);
    ASSERT_TRUE(NoteWindowOpen());
    plat::HWnd note = Cards().note;
    EXPECT_EQ(plat::GetDlgCtrlID(note), kNoteWindowId);
    EXPECT_EQ(plat::GetParent(note), main);
    EXPECT_EQ(plat::GetWindowText(note), "[CALLED]: 1/2/26, 9:00 AM\r\n");
    const plat::Rect client = plat::GetClientRect(main);
    const plat::Rect r = plat::GetWindowRect(note);
    const plat::Point origin = plat::ScreenToClient(main, {r.left, r.top});
    // 370 is the card width and 16 the line height given to the stack in the base fixture, so the
    // note starts at x 380, y 33.
    EXPECT_EQ(origin.x, 10 + 370);
    EXPECT_EQ(origin.y, 2 * 16 + 1);
    EXPECT_EQ(r.Width(), client.Width() - 370 - 48);
    EXPECT_EQ(r.Height(), client.Height() - 2 * 16 - 9);
    EXPECT_EQ(plat::SendMessage(note, plat::Msg::EditGetLimitText), 10199);
    // a second click leaves it as it is; a double click closes it
    Click(pin, plat::Msg::LButtonDown);
    EXPECT_EQ(Cards().note, note);
    Click(pin, plat::Msg::LButtonDblClk);
    EXPECT_FALSE(NoteWindowOpen());
    EXPECT_FALSE(store.cardfileDirty); // nothing changed, nothing stored
}

TEST_F(NoteWindowTest, TabClosesTheNoteAndStoresWhatWasTyped) {
    ASSERT_TRUE(OpenNoteWindow());
    plat::HWnd note = Cards().note;
    plat::SendMessage(note, plat::Msg::EditSetSel, 0, -1);
    plat::SendMessage(note, plat::Msg::EditReplaceSel, 0,
                      reinterpret_cast<plat::LParam>("new note"));
    // Marks the note as edited; the test above shows that an unedited note closes without being
    // stored.
    plat::SendMessage(note, plat::Msg::EditSetModify, 1);
    plat::SetWindowText(cardEdit, "Index: SMITH\r\nName: Smith Jr\r\n");
    plat::SendMessage(note, plat::Msg::Char, '\t', 1);
    EXPECT_FALSE(NoteWindowOpen());
    EXPECT_EQ(NoteOf(smith), "new note");
    std::string text, stored;
    ASSERT_TRUE(ReadBody(store, store.headers[1], text, stored));
    EXPECT_EQ(text, "Index: SMITH\r\nName: Smith Jr\r\n"); // the card's text goes with it
    // Storing changes the card's header, and the front card's own copy has to match the one in the
    // list.
    EXPECT_EQ(store.current, store.headers[1]);
    EXPECT_TRUE(store.cardfileDirty);
    EXPECT_EQ(plat::GetFocus(), cardEdit);
}

TEST_F(NoteWindowTest, ANoteOfOnlyBlankLinesIsStoredEmptyAndThePinTurnsWhite) {
    ASSERT_TRUE(OpenNoteWindow());
    plat::SetWindowText(Cards().note, "  \r\n\r\n   \r\n");
    plat::SendMessage(Cards().note, plat::Msg::EditSetModify, 1);
    CloseNoteWindow(true);
    EXPECT_EQ(NoteOf(smith), "");
    EXPECT_FALSE(FrontCardHasNote());
    EXPECT_EQ(PixelOf(pin, 20, 10), QColor(255, 255, 255));
}

TEST_F(NoteWindowTest, CtrlDInsertsTheDateAColonABlankAndALineBreak) {
    // Years count from 1900 and months from 0, so 126, 2, 5 is 3/5/26.
    plat::testing::FakeClock clock{MakeTime(126, 2, 5, 10, 30)};
    ASSERT_TRUE(OpenNoteWindow());
    plat::HWnd note = Cards().note;
    plat::SetWindowText(note, "ab");
    // Equal ends make a caret between a and b, so the date is inserted and nothing is replaced.
    plat::SendMessage(note, plat::Msg::EditSetSel, 1, 1);
    plat::SendMessage(note, plat::Msg::Char, 4, 1); // Ctrl+D
    EXPECT_EQ(plat::GetWindowText(note), "a3/5/26: \r\nb");
    EXPECT_NE(plat::SendMessage(note, plat::Msg::EditGetModify), 0);
}

TEST_F(NoteWindowTest, TheNoteIsRuledEveryLineInBlue) {
    ASSERT_TRUE(OpenNoteWindow());
    plat::HWnd note = Cards().note;
    QWidget* widget = plat::WidgetOf(note);
    const int line = widget->fontMetrics().lineSpacing();
    QImage image = widget->grab().toImage();
    // Counts blue pixels down the middle column, one for each ruled line. With a height of 200 and
    // a line of 16, 200 / 16 is 12, so 10 to 13 rules pass; the margin leaves room for partial
    // lines at the edges.
    int ruled = 0;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(image.width() / 2, y) == QColor(0, 90, 255)) ++ruled;
    EXPECT_GE(ruled, image.height() / line - 2);
    EXPECT_LE(ruled, image.height() / line + 1);
}

TEST_F(NoteWindowTest, AStampForTheFrontCardGoesIntoTheOpenNote) {
    ASSERT_TRUE(OpenNoteWindow());
    ASSERT_TRUE(StampCardNote(smith, "[LETTER]: 3/5/26, 10:30 AM\r\n", "LETTER"));
    EXPECT_EQ(plat::GetWindowText(Cards().note),
              "[CALLED]: 1/2/26, 9:00 AM\r\n[LETTER]: 3/5/26, 10:30 AM\r\n");
    EXPECT_EQ(NoteOf(smith), "[CALLED]: 1/2/26, 9:00 AM\r\n"); // until the note closes
    // ADAMS is not the front card, so its stamp goes straight to the store while SMITH's waits in
    // the window.
    ASSERT_TRUE(StampCardNote(adams, "[LETTER]: x\r\n", "LETTER"));
    EXPECT_EQ(NoteOf(adams), "[LETTER]: x\r\n");
    CloseNoteWindow(true);
    EXPECT_EQ(NoteOf(smith), "[CALLED]: 1/2/26, 9:00 AM\r\n[LETTER]: 3/5/26, 10:30 AM\r\n");
}

TEST_F(NoteWindowTest, ASelectedDateIsCarriedToTheCalendarAndTheNoteCloses) {
    ASSERT_TRUE(OpenNoteWindow());
    Select(Cards().note, "call back on 3/5/26 about it", "3/5/26");
    auto date = NoteSelectionAsDate();
    ASSERT_TRUE(date.has_value());
    // A bare date becomes a time 1 minute 30 seconds after midnight.
    EXPECT_EQ(*date, MakeTime(126, 2, 5, 0, 1, 30));
    EXPECT_FALSE(NoteWindowOpen());

    ASSERT_TRUE(OpenNoteWindow());
    // Text that is no date yields nothing and no message, but the note closes all the same.
    Select(Cards().note, "call back on 3/5/26 about it", "back");
    EXPECT_FALSE(NoteSelectionAsDate().has_value());
    EXPECT_FALSE(NoteWindowOpen());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(NoteWindowTest, ASelectedDocumentOpensInItsProgramWithTheNameAsItsArgument) {
    const auto program = prefix.OnC("WRITE.EXE");
    {
        // The script writes each argument, followed by a bar, to args.txt beside itself. The inner
        // scope closes the stream, so the script is complete before it is run.
        std::ofstream out(program);
        out << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ASSERT_TRUE(OpenNoteWindow());
    Select(Cards().note, "see memo $(reboot).wri today", "memo $(reboot).wri");
    int pid = -1;
    EXPECT_EQ(NoteSelectionAsDocument(&pid), DocumentLaunch::Started);
    EXPECT_FALSE(NoteWindowOpen());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(plat::WaitForProgram(pid), 0);
    // One bar means that the name arrived as one argument despite its blanks, and the unchanged $(
    // ) shows that no shell expanded it.
    EXPECT_EQ(cardtest::ReadAll(prefix.OnC("args.txt").string()), "memo $(reboot).wri|");

    // without a known extension nothing runs: the Run dialog is the caller's
    ASSERT_TRUE(OpenNoteWindow());
    Select(Cards().note, "WRITE.EXE", "WRITE.EXE");
    EXPECT_EQ(NoteSelectionAsDocument(), DocumentLaunch::NoDocument);
    EXPECT_FALSE(NoteWindowOpen());
}

} // namespace
