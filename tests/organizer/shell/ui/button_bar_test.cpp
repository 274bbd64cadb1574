/*
 * Drives the button bar above a card window through platform messages and checks the card store,
 * the windows and the recorded message boxes. A search starts in two ways: focus arriving in the
 * quick index edit takes the word selected in the card edit, and Enter there takes the text typed
 * into the box. Both end by making a matching card current, or by showing message 100. The tests
 * share the card store, the bar state and the shell's current view, which decides how a search
 * shows its result. The last group works on the note dialog of the current card, which stores its
 * text when it closes or when another card is picked.
 */
#include "organizer/shell/ui/button_bar.h"

#include "organizer/base/settings.h"
#include "organizer/cardfile/ui/card_entry_form.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/keys.h"
#include "tests/organizer/cardfile/ui/card_ui_support.h"

#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

using namespace qln;
using cardui::CardWindowsTest;

// Fixture for a bar on the main window. The bar is 36 narrower than the 800 wide main window, and
// the tests that resize keep that difference.
class ButtonBarTest : public CardWindowsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the bar is created as a child of `main`.
        CardWindowsTest::SetUp();
        bar = CreateButtonBar(main, 0, 0, 800 - 36, 30);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(Bar().quickIndexEdit, nullptr);
        // The quick search needs a cardfile path; with an empty one Enter only shows message 889.
        store.cardfilePath = "C:\\PEOPLE.CRD";
    }
    // Takes things down in reverse order: the note dialog, then the bar, then the windows of the
    // base class. Most tests open no note dialog, so the close has to cope with none being open.
    void TearDown() override {
        CloseCurrentCardNote();
        plat::DestroyWindow(bar);
        CardWindowsTest::TearDown();
    }
    // Selects the first occurrence of `part`. Edit positions equal string offsets because a line
    // end counts as two characters in both: "Name" in "Index:ADAMS\r\nName: Adams\r\n" becomes the
    // selection 13 to 17. A failed assertion leaves only this helper, not the calling test.
    void Select(plat::HWnd edit, std::string_view part) {
        std::string text = plat::GetWindowText(edit);
        auto at = text.find(part);
        ASSERT_NE(at, std::string::npos);
        plat::SendMessage(edit, plat::Msg::EditSetSel, at,
                          static_cast<plat::LParam>(at + part.size()));
    }
    // Sends the key straight to the edit without moving the focus, so the search by selection,
    // which starts on a focus change, stays out of the way.
    void Enter() {
        plat::SendMessage(Bar().quickIndexEdit, plat::Msg::KeyDown, plat::KeyReturn, 1);
    }

    plat::HWnd bar = nullptr;
};

// The word also stands in the front card's own text, yet the search leaves that card: it goes by
// index text, ignores case, and takes the first of the two SMITH cards.
TEST_F(ButtonBarTest, AWordSelectedInCardEditBringsTheFirstMatchingCardToTheFront) {
    AddCard("ADAMS,ANN", "Index:ADAMS,ANN\r\nName: Adams\r\nRef: ask Smith\r\n", "");
    AddCard("SMITH,JOHN", "Index:SMITH,JOHN\r\nName: Smith\r\n", "");
    AddCard("SMITH,MARY", "Index:SMITH,MARY\r\nName: Smith\r\n", "");
    Front(0);
    plat::SetFocus(cardEdit);
    Select(cardEdit, "Smith");
    // The focus must come from the card edit, since the search takes its selection from the window
    // that loses the focus.
    plat::SetFocus(Bar().quickIndexEdit);
    EXPECT_EQ(store.frontCard, 1);
    EXPECT_EQ(store.current, store.headers[1]);
    EXPECT_EQ(plat::GetWindowText(Bar().quickIndex), "SMITH,JOHN");
    EXPECT_EQ(plat::GetWindowText(cardEdit), "Index:SMITH,JOHN\r\nName: Smith\r\n");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ButtonBarTest, TheOldFrontCardIsCommittedBeforeTheJump) {
    AddCard("ADAMS", "Index:ADAMS\r\nName: Adams\r\n", "");
    AddCard("JONES", "Index:JONES\r\nName: Jones\r\n", "");
    Front(0);
    plat::SetWindowText(cardEdit, "Index:ADAMS\r\nName: Adams\r\nRef: Jones\r\n");
    // Text set from code does not count as a user's change, so the modify flag is set by hand; the
    // commit depends on it.
    plat::SendMessage(cardEdit, plat::Msg::EditSetModify, 1);
    Select(cardEdit, "Jones");
    // Sends the focus message directly; its WParam names the window that lost the focus, here the
    // card edit holding the selection.
    plat::SendMessage(Bar().quickIndexEdit, plat::Msg::SetFocus,
                      reinterpret_cast<plat::WParam>(cardEdit));
    EXPECT_EQ(store.frontCard, 1);
    std::string text, note;
    ASSERT_TRUE(ReadBody(store, store.headers[0], text, note));
    EXPECT_EQ(text, "Index:ADAMS\r\nName: Adams\r\nRef: Jones\r\n");
}

TEST_F(ButtonBarTest, ASelectionThatFindsNoCardShowsMessage100AndGivesTheFocusBack) {
    AddCard("ADAMS", "Index:ADAMS\r\nName: Adams\r\n", "");
    Front(0);
    plat::SetFocus(cardEdit);
    // "Name" is in the card's text but in no index line, so the search must fail.
    Select(cardEdit, "Name");
    plat::SetFocus(Bar().quickIndexEdit);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 100);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot find the SELECTION \"Name\". Please Select again.");
    EXPECT_EQ(plat::GetFocus(), cardEdit);
    EXPECT_EQ(store.frontCard, 0);
    // without a selection nothing happens
    boxes.Clear();
    plat::SendMessage(cardEdit, plat::Msg::EditSetSel, 0, 0);
    plat::SetFocus(Bar().quickIndexEdit);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ButtonBarTest, EnterInTheCalendarViewListsAtMostTenMatchesAndMakesTheFirstCurrent) {
    // Makes MILLER A to MILLER L. ADAMS sorts in front of them as card 0, so the twelve stand at 1
    // to 12 and the list of ten holds cards 1 to 10.
    for (int i = 0; i < 12; ++i)
        AddCard("MILLER " + std::string(1, static_cast<char>('A' + i)), "Index:x\r\n", "");
    AddCard("ADAMS", "Index:ADAMS\r\n", "");
    Shell().CurrentView = ViewCalendar;
    store.frontCard = 0;
    store.current = store.headers[0];
    plat::SetWindowText(Bar().quickIndex, "mill");
    Enter();
    ASSERT_EQ(Bar().quickCards.size(), 10u);
    EXPECT_EQ(plat::SendMessage(Bar().quickIndex, plat::Msg::ComboGetCount), 10);
    std::string first;
    // The platform layer takes a pointer to a std::string here, not to a character buffer.
    plat::SendMessage(Bar().quickIndex, plat::Msg::ComboGetLBText, 0,
                      reinterpret_cast<plat::LParam>(&first));
    EXPECT_EQ(first, "MILLER A");
    EXPECT_EQ(store.frontCard, 1);
    EXPECT_EQ(store.current.IndexText(), "MILLER A");
    EXPECT_TRUE(boxes.Shown().empty());

    // picking a line makes its card current
    PickQuickIndexLine(4);
    EXPECT_EQ(store.current.IndexText(), "MILLER E");
    EXPECT_EQ(store.frontCard, 5);

    // a card added sorts in before some of the listed ones
    Cards().cardAdded(3);
    EXPECT_EQ(Bar().quickCards[0], 1);
    EXPECT_EQ(Bar().quickCards[2], 4);

    ClearQuickIndexList();
    EXPECT_EQ(plat::SendMessage(Bar().quickIndex, plat::Msg::ComboGetCount), 0);
}

// Uses real key events on the Qt widget instead of platform messages, so the way from the keyboard
// to the search is covered as well.
TEST_F(ButtonBarTest, TypedTextAndTheEnterKeyReachTheQuickSearch) {
    AddCard("ADAMS", "Index:ADAMS\r\n", "");
    AddCard("MILLER", "Index:MILLER\r\n", "");
    Shell().CurrentView = ViewTask;
    plat::SetFocus(Bar().quickIndexEdit);
    QWidget* box = plat::WidgetOf(Bar().quickIndex);
    QTest::keyClicks(box, "mil");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(store.current.IndexText(), "MILLER");
    EXPECT_EQ(Bar().quickCards, std::vector<int>{1});
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ButtonBarTest, EnterNeedsACardfileAndReportsASearchThatFindsNothing) {
    AddCard("ADAMS", "Index:ADAMS\r\n", "");
    Shell().CurrentView = ViewTask;
    plat::SetWindowText(Bar().quickIndex, "zz");
    Enter();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 100);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot find the SELECTION \"zz\". Please Select again.");
    EXPECT_EQ(boxes.Beeps(), 1);

    boxes.Clear();
    // The text "zz" is still in the box. Getting 889 and not 100 shows that the cardfile is
    // checked before the search runs.
    store.cardfilePath.clear();
    Enter();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 889);
    EXPECT_EQ(boxes.Shown()[0].text, "Please open a cardfile first.");
}

// Here the view is left as the fixture starts it, and the card found appears in the card edit
// itself.
TEST_F(ButtonBarTest, EnterInTheCardfileViewSearchesTheIndexLines) {
    AddCard("ADAMS", "Index:ADAMS\r\nName: Adams\r\n", "");
    AddCard("JONES", "Index:JONES\r\nName: Jones\r\n", "");
    Front(0);
    plat::SetWindowText(Bar().quickIndex, "jon");
    Enter();
    EXPECT_EQ(store.frontCard, 1);
    EXPECT_EQ(plat::GetWindowText(cardEdit), "Index:JONES\r\nName: Jones\r\n");
}

TEST_F(ButtonBarTest, ABoxNarrowerThanThreeAverageCharactersIsHidden) {
    EXPECT_TRUE(plat::IsWindowVisible(Bar().quickIndex));
    EXPECT_TRUE(plat::IsWindowVisible(Bar().quickDial));
    plat::MoveWindow(main, 0, 0, 260, 400);
    // 224 is again the main window's width less 36. Both boxes go at this width and the quick
    // index box returns with the wider bar.
    plat::MoveWindow(bar, 0, 0, 224, 30);
    EXPECT_TRUE(Bar().layout.quickIndex.hidden);
    EXPECT_FALSE(plat::IsWindowVisible(Bar().quickIndex));
    EXPECT_FALSE(plat::IsWindowVisible(Bar().quickDial));
    plat::MoveWindow(main, 0, 0, 800, 520);
    plat::MoveWindow(bar, 0, 0, 764, 30);
    EXPECT_TRUE(plat::IsWindowVisible(Bar().quickIndex));
}

// At 480 x 360 the proportional button width is narrower than "+ Card":
// both captions must show whole, inside their own buttons.
TEST_F(ButtonBarTest, InANarrowWindowNoteAndPlusCardShowWholeAndApart) {
    plat::MoveWindow(main, 0, 0, 480, 360);
    plat::MoveWindow(bar, 0, 0, 480 - 36, 30);
    const BarButton note = Bar().layout.note, card = Bar().layout.card;
    EXPECT_GE(card.left, note.right + 3);
    const QImage image = plat::WidgetOf(bar)->grab().toImage();
    // Captions are dark on a light face, so a grey value under 100 counts as text.
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };
    for (const BarButton& b : {note, card}) {
        // Text inside the face, and none on the columns just inside its edges:
        // a caption cut by its button runs into them.
        bool text = false;
        for (int y = b.top + 2; y < b.bottom - 2; ++y) {
            for (int x = b.left + 1; x < b.right - 1; ++x)
                text |= dark(x, y);
            for (int x : {b.left + 1, b.left + 2, b.right - 3, b.right - 2})
                EXPECT_FALSE(dark(x, y)) << "button at " << b.left << ", column " << x;
        }
        EXPECT_TRUE(text) << "button at " << b.left;
    }
    // The gap between the buttons shows the bar, not a caption.
    for (int y = note.top; y < note.bottom; ++y)
        for (int x = note.right; x < card.left; ++x)
            EXPECT_FALSE(dark(x, y)) << x << ", " << y;
}

TEST_F(ButtonBarTest, TheNoteButtonDrawsPressedAndTogglesTheNote) {
    AddCard("ADAMS", "Index:ADAMS\r\n", "a note");
    Front(0);
    const BarButton note = Bar().layout.note;
    // A point three pixels inside the button's upper left corner, used for both press and release
    // so that the release counts as a click.
    const plat::LParam at = plat::MakeLParam(note.left + 3, note.top + 3);
    plat::SendMessage(bar, plat::Msg::LButtonDown, plat::MkLButton, at);
    EXPECT_EQ(Bar().pressed, BarButtonId::Note);
    QImage image = plat::WidgetOf(bar)->grab().toImage();
    EXPECT_EQ(image.pixelColor(note.left, note.top + 2),
              QColor(128, 128, 128)); // pressed: dark upper left
    EXPECT_EQ(image.pixelColor(note.right - 1, note.top + 2), QColor(255, 255, 255));
    plat::SendMessage(bar, plat::Msg::LButtonUp, 0, at);
    EXPECT_EQ(Bar().pressed, BarButtonId::None);
    image = plat::WidgetOf(bar)->grab().toImage();
    EXPECT_EQ(image.pixelColor(note.left, note.top + 2), QColor(255, 255, 255)); // raised again
    ASSERT_TRUE(NoteWindowOpen());
    EXPECT_EQ(plat::GetWindowText(Cards().note), "a note");
    ToggleCardNote();
    EXPECT_FALSE(NoteWindowOpen());
}

TEST_F(ButtonBarTest, ThePlusCardButtonRunsAdd) {
    // The entry form takes its fields from the cardfile's format block, so the block must exist
    // before Add runs.
    ASSERT_TRUE(AppendFormatBlock(store, store.format, "Name:\r\n"));
    plat::testing::DialogDriver dialogs;
    // The answer is registered before the click, because the form opens while the button release
    // is being handled. Only Name is filled in, which leaves the new card's index line empty.
    dialogs.On(kEntryFormTemplate, [](plat::HWnd dlg) {
        plat::SetDlgItemText(dlg, 111, "Smith");
        plat::testing::PressButton(dlg, 2);
    });
    const BarButton card = Bar().layout.card;
    const plat::LParam at = plat::MakeLParam(card.left + 3, card.top + 3);
    plat::SendMessage(bar, plat::Msg::LButtonDown, plat::MkLButton, at);
    plat::SendMessage(bar, plat::Msg::LButtonUp, 0, at);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{kEntryFormTemplate});
    EXPECT_EQ(plat::GetWindowText(cardEdit), "Index:\r\nName: Smith\r\n");
}

TEST_F(ButtonBarTest, WithoutAModemAQuickDialPickShowsTheNumber) {
    ASSERT_TRUE(WriteSettingInt(keys::HasModem, 0));
    EXPECT_EQ(plat::SendMessage(Bar().quickDial, plat::Msg::ComboGetCount), 0);
    FillQuickDial({{"Home", "555-9876"}, {"Office", "555-1234"}});
    ASSERT_EQ(plat::SendMessage(Bar().quickDial, plat::Msg::ComboGetCount), 2);
    PickQuickDial(1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "555-1234");
    EXPECT_EQ(boxes.Shown()[0].caption, " Quick Dial: ");
    EXPECT_EQ(boxes.Shown()[0].style & plat::MbIconMask, plat::MbIconInformation);
}

// Fixture with the note of the current card already open as a dialog over the calendar view. Front
// card and current header are set together by hand, since both must name the same card.
class CardNoteDialogTest : public ButtonBarTest {
protected:
    void SetUp() override {
        ButtonBarTest::SetUp();
        AddCard("ADAMS", "Index:ADAMS\r\nName: Adams\r\n", "first line\r\n");
        Shell().CurrentView = ViewCalendar;
        store.frontCard = 0;
        store.current = store.headers[0];
        ASSERT_TRUE(OpenCurrentCardNote());
        edit = plat::GetDlgItem(Bar().cardNote, kCardNoteEditId);
        ASSERT_NE(edit, nullptr);
    }
    void Type(unsigned ch) { plat::SendMessage(edit, plat::Msg::Char, ch, 1); }

    plat::HWnd edit = nullptr;
};

TEST_F(CardNoteDialogTest, TheDialogShowsTheCurrentCardsNoteAndStoresItOnClosing) {
    EXPECT_EQ(plat::DialogTemplateId(Bar().cardNote), kCardNoteTemplate);
    EXPECT_EQ(plat::GetWindowText(edit), "first line\r\n");
    EXPECT_EQ(plat::SendMessage(edit, plat::Msg::EditGetModify), 0);
    // Position 10 is the end of "first line", just before its line end, so Enter adds a second
    // "\r\n" there.
    plat::SendMessage(edit, plat::Msg::EditSetSel, 10, 10);
    Type('\r');
    EXPECT_EQ(plat::GetWindowText(edit), "first line\r\n\r\n");
    CloseCurrentCardNote();
    EXPECT_FALSE(CurrentCardNoteOpen());
    EXPECT_EQ(NoteOf(0), "first line\r\n\r\n");
    EXPECT_TRUE(store.cardfileDirty);
}

TEST_F(CardNoteDialogTest, EnterWorksUpToTheNotesOwnLimit) {
    EXPECT_EQ(plat::SendMessage(edit, plat::Msg::EditGetLimitText), 10200);
    plat::SetWindowText(edit, std::string(6000, 'x'));
    plat::SendMessage(edit, plat::Msg::EditSetSel, 6000, 6000);
    // Enter adds two characters, so 6000 becomes 6002, and 10198 becomes exactly the limit of
    // 10200. The next Enter has no room, changes nothing and beeps once.
    Type('\r');
    EXPECT_EQ(plat::GetWindowTextLength(edit), 6002); // past 5116
    plat::SetWindowText(edit, std::string(10198, 'x'));
    plat::SendMessage(edit, plat::Msg::EditSetSel, 10198, 10198);
    Type('\r');
    EXPECT_EQ(plat::GetWindowTextLength(edit), 10200);
    Type('\r');
    EXPECT_EQ(plat::GetWindowTextLength(edit), 10200);
    EXPECT_EQ(boxes.Beeps(), 1);
    // Enter stays in the edit: the dialog does not take it as a button
    EXPECT_NE(plat::SendMessage(edit, plat::Msg::GetDialogCode, plat::KeyReturn) &
                  plat::DlgcWantAllKeys,
              0);
}

TEST_F(CardNoteDialogTest, TabClosesTheDialogThroughThePinAndStampsGoIntoIt) {
    // With the dialog open the stamp is appended to the text in its edit; it reaches the stored
    // note when the dialog closes.
    ASSERT_TRUE(StampCardNote(0, "[CALLED]: 3/5/26, 10:30 AM\r\n", "CALLED"));
    EXPECT_EQ(plat::GetWindowText(edit), "first line\r\n[CALLED]: 3/5/26, 10:30 AM\r\n");
    Type('\t');
    EXPECT_TRUE(CurrentCardNoteOpen()); // the double click is posted
    plat::ProcessPendingMessages();
    EXPECT_FALSE(CurrentCardNoteOpen());
    EXPECT_EQ(NoteOf(0), "first line\r\n[CALLED]: 3/5/26, 10:30 AM\r\n");
}

TEST_F(CardNoteDialogTest, PickingAnotherCardStoresTheOldNoteAndLoadsTheNewOne) {
    AddCard("BAKER", "Index:BAKER\r\n", "baker's note");
    store.cardfilePath = "C:\\PEOPLE.CRD";
    plat::SetWindowText(edit, "changed");
    plat::SendMessage(edit, plat::Msg::EditSetModify, 1);
    // The search changes the current card under the open dialog: the old text goes to card 0
    // before BAKER's note replaces it in the same edit.
    QuickSearch("baker");
    EXPECT_EQ(store.current.IndexText(), "BAKER");
    EXPECT_EQ(plat::GetWindowText(edit), "baker's note");
    EXPECT_EQ(NoteOf(0), "changed");
}

} // namespace
