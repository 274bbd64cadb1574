// The card stack window driven as the user drives it: keys into CardEdit and
// the main window, scroll messages, commands, the Duplicate dialog, and a
// grab of the painted stack.
#include "organizer/cardfile/ui/card_stack_window.h"

#include "organizer/base/commands.h"
#include "organizer/base/shell_state.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/cardfile_state.h"
#include "platform/testing/app_fixture.h"
#include "platform/testing/dialog_driver.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/temp_prefix.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "tests/organizer/cardfile/cardfile_test_support.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qln;
using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

// Global because the window procedure is a plain function that cannot reach the fixture. SetUp
// empties it for each test.
std::vector<unsigned> g_posted; // commands the stack sent to the main window

// Plays the main window's procedure. The card stack is offered each message first and its result
// is returned if it took it; commands then go to CardStackCommand, and those it declines are
// recorded. What remains gets the default handling.
LResult TestMainProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    LResult result = 0;
    if (CardStackMessage(w, msg, wp, lp, &result)) return result;
    if (msg == Msg::Command) {
        if (plat::LowWord(wp) == 500) return 0; // CardEdit's notifications
        if (!CardStackCommand(plat::LowWord(wp))) g_posted.push_back(plat::LowWord(wp));
        return 0;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

// Used both as the stored body and as the text expected in CardEdit, which shows a body unchanged.
const char* const kSmith = "Index:SMITH\r\nName: Smith\r\nPhone: 555-1234\r\n";

// Opens a real main window with CardEdit as its child over a store of three cards, ADAMS, SMITH
// and YOUNG at positions 0, 1 and 2, with ADAMS in front. The notes are part of the setup: they
// let a test see whether a commit, a tag or a copy kept the note of the right card.
class CardStackWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_posted.clear();
        ResetCardfileState();
        Shell().CurrentView = ViewCardfile;
        ASSERT_TRUE(CreateScratchFile(store()));
        AddCard("ADAMS", "Index:ADAMS\r\nName: Adams\r\nPhone: 111\r\n", "adams note");
        AddCard("SMITH", kSmith, "smith note");
        AddCard("YOUNG", "Index:YOUNG\r\nName: Young\r\nPhone: 999\r\n", "");
        // Cleared after the cards are added, so that a dirty flag seen later comes from the test's
        // own action.
        store().cardfileDirty = false;

        plat::WindowClass cls;
        cls.name = "STACKTEST";
        cls.proc = TestMainProc;
        cls.style = plat::CsDblClks;
        cls.background = QBrush(Qt::white);
        plat::RegisterClass(cls);
        main = plat::CreateWindow("STACKTEST", "Quillon", plat::WsOverlapped, 0, 0, 640, 480,
                                  nullptr, 0);
        ASSERT_NE(main, nullptr);
        Shell().MainWindow = main;
        // The id 500 is the one TestMainProc filters out. The size given here is a placeholder,
        // since the layout decides where CardEdit goes.
        edit = plat::CreateWindow("edit", "",
                                  plat::WsChild | plat::WsVisible | plat::WsThickFrame |
                                      plat::EsMultiline | plat::EsAutoVScroll,
                                  0, 0, 10, 10, main, 500);
        ASSERT_NE(edit, nullptr);
        const DisplayMetrics metrics = MeasureDisplayMetrics();
        AttachCardStack(main, edit, store(), metrics, DefaultCardSize(metrics));
        plat::ShowWindow(main, plat::SwShow);
        // Focus, key events and grabs need a window that is really on the display.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plat::WidgetOf(main)->window()));
        EnterCardfileView();
        FocusEdit();
    }
    // The stack is detached while its windows still exist, and the class is unregistered once its
    // window is gone. The cardfile state is reset here, before the members are destroyed, because
    // its scratch file lives under the prefix.
    void TearDown() override {
        DetachCardStack();
        plat::DestroyWindow(main);
        plat::UnregisterClass("STACKTEST");
        Shell() = ShellState{};
        ResetCardfileState();
    }

    static CardStore& store() { return Cardfile().store; }

    void AddCard(std::string_view index, std::string_view text, std::string_view note) {
        ASSERT_GE(cardtest::AddCard(store(), index, text, note), 0);
    }
    std::vector<std::string> Order() const { return cardtest::IndexTexts(store()); }
    // Reads text and note from the store and not from CardEdit, so typing that has not been
    // committed does not show here.
    std::pair<std::string, std::string> Body(int i) const {
        std::string text, note;
        EXPECT_TRUE(ReadBody(store(), store().headers[static_cast<std::size_t>(i)], text, note));
        return {text, note};
    }

    // Returns the Qt widget that has the focus, because QTest sends keys to a widget and not to a
    // window handle. Events are processed first so that the focus change has taken effect.
    QWidget* FocusEdit() {
        plat::SetFocus(edit);
        app.Process();
        return QApplication::focusWidget();
    }
    // Equal start and end make an empty selection, which is the caret. Offsets count in the text
    // as EditText returns it, where a line end is two characters.
    void Caret(std::size_t at) {
        plat::SendMessage(edit, Msg::EditSetSel, at, static_cast<LParam>(at));
    }
    std::string EditText() const { return plat::GetWindowText(edit); }
    void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, key, mods);
        app.Process();
    }
    void Command(unsigned id) {
        plat::SendMessage(main, Msg::Command, plat::MakeWParam(id, 0));
        app.Process();
    }

    // Members are built in this order and destroyed in reverse, so the application outlives the
    // prefix and the recorder.
    plat::testing::AppFixture app;
    plat::testing::TempPrefix prefix;
    plat::testing::MessageBoxRecorder boxes;
    HWnd main = nullptr;
    HWnd edit = nullptr;
};

TEST_F(CardStackWindowTest, TypingIntoALabelIsRefusedAndIntoAValueAccepted) {
    ASSERT_EQ(EditText(), "Index:ADAMS\r\nName: Adams\r\nPhone: 111\r\n");
    QWidget* typed = FocusEdit();
    ASSERT_NE(typed, nullptr);
    const std::string before = EditText();
    // Offsets from here in "Phone: 111": the colon is at 5, so a caret at 6 stands right after it,
    // 7 is in front of the first digit and 10 is behind the last.
    const std::size_t phone = before.find("Phone");

    Caret(phone + 2); // inside the label
    QTest::keyClicks(typed, "x");
    EXPECT_EQ(EditText(), before);
    EXPECT_EQ(boxes.Beeps(), 1);

    Caret(phone + 6); // right after the colon
    Key(typed, Qt::Key_Return);
    Key(typed, Qt::Key_Backspace);
    EXPECT_EQ(EditText(), before) << "Enter and Backspace right after the colon";
    // One beep for the x in the label, then one each for Enter and Backspace. Backspace there
    // would have removed the colon itself.
    EXPECT_EQ(boxes.Beeps(), 3);

    Caret(phone + 10); // after "Phone: 111"
    QTest::keyClicks(typed, "2");
    Key(typed, Qt::Key_Backspace);
    QTest::keyClicks(typed, "9:");
    // The 2 was typed and deleted again, so only the 9 remains behind 111.
    EXPECT_EQ(EditText(), "Index:ADAMS\r\nName: Adams\r\nPhone: 1119\r\n");
    EXPECT_EQ(boxes.Beeps(), 4) << "only the colon was refused";
    EXPECT_NE(plat::SendMessage(edit, Msg::EditGetModify), 0);

    // The edit control's own clipboard keys go through the same checks.
    plat::SetClipboardText("PASTED");
    Caret(phone + 1);
    Key(typed, Qt::Key_V, Qt::ControlModifier);
    Key(typed, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(EditText(), "Index:ADAMS\r\nName: Adams\r\nPhone: 1119\r\n");
    // Both paste keys were refused inside the label, which adds two beeps to the four.
    EXPECT_EQ(boxes.Beeps(), 6);
    Caret(phone + 7);
    Key(typed, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(EditText(), "Index:ADAMS\r\nName: Adams\r\nPhone: PASTED1119\r\n");
}

TEST_F(CardStackWindowTest, TheEditedCardIsCommittedWhenAnotherComesToTheFront) {
    QWidget* typed = FocusEdit();
    Caret(EditText().find("111") + 3);
    QTest::keyClicks(typed, "7");
    const std::string edited = "Index:ADAMS\r\nName: Adams\r\nPhone: 1117\r\n";
    ASSERT_EQ(EditText(), edited);

    // Moving on writes the edited text to card 0 before SMITH is loaded into CardEdit.
    Key(typed, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(store().frontCard, 1);
    EXPECT_EQ(EditText(), kSmith);
    // Loading a card clears the modify flag; left set, the text of SMITH would count as an edit.
    EXPECT_EQ(plat::SendMessage(edit, Msg::EditGetModify), 0);
    // Only the text was edited, and the commit has to carry the old note along with it.
    EXPECT_EQ(Body(0), (std::pair<std::string, std::string>{edited, "adams note"}));
    EXPECT_EQ(store().headers[0].flags, kCardInScratch);
    EXPECT_TRUE(store().cardfileDirty);
    EXPECT_EQ(plat::GetScrollPos(main, plat::SbHorz), 1);
}

TEST_F(CardStackWindowTest, TextShownFromReplacedHeadersIsNeverCommitted) {
    QWidget* typed = FocusEdit();
    Caret(EditText().find("111") + 3);
    QTest::keyClicks(typed, "7");
    const auto before = Body(0);
    // Headers replaced by a path that did not show the new front card.
    store().hooks.headersReplaced = {};
    // With the hook emptied nothing reloads CardEdit, so it still holds the typed 1117 while the
    // headers it was shown from count as replaced.
    HeadersReplaced(store());
    // Having nothing valid to write counts as success. The stale text is dropped: the body stays
    // as it was, the store is not marked dirty, and the modify flag is cleared so that a later
    // commit does not pick the text up.
    EXPECT_TRUE(CommitFrontCard());
    EXPECT_EQ(Body(0), before);
    EXPECT_FALSE(store().cardfileDirty);
    EXPECT_EQ(plat::SendMessage(edit, Msg::EditGetModify), 0);
}

TEST_F(CardStackWindowTest, KeysAndLettersMoveTheFrontCard) {
    QWidget* typed = FocusEdit();
    // Each row starts from the card the row before left in front, so their order matters. The
    // third PageDown wraps from 2 to 0, and the PageUp after it from 0 back to 2.
    struct Case {
        Qt::Key key;
        int front;
    } cases[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 0},
                 {Qt::Key_PageUp, 2},   {Qt::Key_Home, 0},     {Qt::Key_End, 2},
                 {Qt::Key_S, 1},        {Qt::Key_A, 0}};
    for (const auto& c : cases) {
        Key(typed, c.key, Qt::ControlModifier);
        EXPECT_EQ(store().frontCard, c.front) << QTest::toString(c.key);
    }
    Key(typed, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(store().frontCard, 2);
    EXPECT_EQ(EditText(), "Index:YOUNG\r\nName: Young\r\nPhone: 999\r\n");
    Key(typed, Qt::Key_Q, Qt::ControlModifier); // no card under Q
    EXPECT_EQ(store().frontCard, 2);

    // The scroll bar: a thumb track through the cards loads only the last one.
    auto editHasInk = [&] {
        // Looks for a dark pixel at least 4 pixels in from the border, so that the frame of the
        // control is not taken for text.
        const QImage image = plat::WidgetOf(edit)->grab().toImage();
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (qGray(image.pixel(x, y)) < 100) return true;
        return false;
    };
    ASSERT_TRUE(editHasInk());
    plat::SendMessage(main, Msg::HScroll, plat::MakeWParam(plat::SbThumbTrack, 0));
    EXPECT_EQ(store().frontCard, 0);
    // During the track only the front card number moves. CardEdit keeps the text of YOUNG,
    // unpainted, until the scroll has ended.
    EXPECT_EQ(EditText(), "Index:YOUNG\r\nName: Young\r\nPhone: 999\r\n");
    EXPECT_FALSE(editHasInk()) << "blanked while the cards move";
    plat::SendMessage(main, Msg::HScroll, plat::MakeWParam(plat::SbThumbTrack, 1));
    plat::SendMessage(main, Msg::HScroll, plat::MakeWParam(plat::SbThumbPosition, 1));
    plat::SendMessage(main, Msg::HScroll, plat::MakeWParam(plat::SbEndScroll, 0));
    EXPECT_EQ(store().frontCard, 1);
    // The text is loaded and painted again once the end of the scroll has been sent.
    EXPECT_EQ(EditText(), kSmith);
    EXPECT_TRUE(editHasInk());
}

TEST_F(CardStackWindowTest, TagSortsTheCardToTheFrontAndUntagAllRestoresEveryCard) {
    FocusEdit();
    Key(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(store().frontCard, 1);
    Command(CmdTagOne);
    // The asterisks sort before letters, which takes a tagged card ahead of the untagged ones. The
    // front card number follows the card to its new place.
    EXPECT_EQ(Order(), (std::vector<std::string>{"**SMITH", "ADAMS", "YOUNG"}));
    EXPECT_EQ(store().frontCard, 0);
    EXPECT_EQ(EditText(), "Index:**SMITH\r\nName: Smith\r\nPhone: 555-1234\r\n");
    // The mark goes into the stored body as well, on its index line, and the note stays with the
    // card.
    EXPECT_EQ(Body(0), (std::pair<std::string, std::string>{EditText(), "smith note"}));
    MenuContext context;
    FillFrontCardMenuContext(context);
    EXPECT_TRUE(context.frontCardTagged);

    Command(CmdTagOne); // tagging again takes the mark away
    EXPECT_EQ(Order(), (std::vector<std::string>{"ADAMS", "SMITH", "YOUNG"}));
    EXPECT_EQ(store().frontCard, 1);
    EXPECT_EQ(EditText(), kSmith);

    Command(CmdTagOne);
    // SMITH is tagged and at position 0 by now; the jump to Y brings up the second card to tag.
    Key(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    Command(CmdTagOne);
    ASSERT_EQ(Order(), (std::vector<std::string>{"**SMITH", "**YOUNG", "ADAMS"}));
    // Emptied so that the count of two below covers just the two untag questions.
    boxes.Clear();
    boxes.Answer({plat::IdNo});
    Command(CmdUntagAll);
    EXPECT_EQ(Order(), (std::vector<std::string>{"**SMITH", "**YOUNG", "ADAMS"}));
    boxes.Answer({plat::IdYes});
    Command(CmdUntagAll);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].stringId, kIdsUntagAllQuestion);
    EXPECT_EQ(boxes.Shown()[1].text, "Do you want to untag all the cards?");
    EXPECT_EQ(Order(), (std::vector<std::string>{"ADAMS", "SMITH", "YOUNG"}));
    // Both bodies lose the mark along with their headers, and SMITH still has its note after being
    // rewritten.
    EXPECT_EQ(Body(1), (std::pair<std::string, std::string>{kSmith, "smith note"}));
    EXPECT_EQ(Body(2).first, "Index:YOUNG\r\nName: Young\r\nPhone: 999\r\n");
    // Untagging all ends on the first card of the new order.
    EXPECT_EQ(store().frontCard, 0);
    EXPECT_EQ(EditText(), "Index:ADAMS\r\nName: Adams\r\nPhone: 111\r\n");
}

TEST_F(CardStackWindowTest, DuplicateThreeTimesPutsThreeCopiesBeforeTheOriginal) {
    FocusEdit();
    Key(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // The dialog handler holds this list by reference, so a new list set before the second command
    // is what it types then.
    std::vector<std::string> typed = {"abc", "101", "3"};
    plat::testing::DialogDriver dialogs;
    dialogs.On(14, [&](HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 11), "1");
        for (const auto& text : typed) {
            plat::SetDlgItemText(dlg, 11, text);
            plat::testing::PressButton(dlg, plat::IdOk);
            // OK may have closed the dialog, and then no further entry can be typed into it.
            if (!plat::IsWindow(dlg) || !plat::IsWindowVisible(dlg)) return;
        }
        // Reached only if the dialog is still up after the last entry; without it the modal
        // command would not return.
        plat::testing::PressButton(dlg, plat::IdCancel);
    });

    Command(CmdDuplicate); // "abc", then 101
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].stringId, kIdsCopiesNotNumerical);
    EXPECT_EQ(boxes.Shown()[1].stringId, kIdsTooManyCopies);
    // The count of 3 also shows that 101 ended the dialog. Had it stayed open like after "abc",
    // the loop would have typed the 3 that follows and made copies.
    EXPECT_EQ(store().CardCount(), 3);

    typed = {"3"};
    Command(CmdDuplicate);
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"ADAMS", "SMITH", "SMITH", "SMITH", "SMITH", "YOUNG"}));
    // The copies take positions 1 to 3 with empty notes, which is how the original is recognized
    // at 4, pushed back by three.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Body(i), (std::pair<std::string, std::string>{kSmith, ""})) << i;
    EXPECT_EQ(Body(4).second, "smith note");
    // The number stays 1, so the first copy is now in front and no longer the original.
    EXPECT_EQ(store().frontCard, 1);
    EXPECT_EQ(EditText(), kSmith);
    EXPECT_TRUE(store().cardfileDirty);
}

TEST_F(CardStackWindowTest, PasteThatChangesNothingShowsItsMessage) {
    plat::EmptyClipboard();
    FocusEdit();
    // The caret is inside a value, where pasting is allowed, so the message can only be due to the
    // empty clipboard.
    Caret(EditText().find("111"));
    Command(CmdPaste);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, kIdsCannotPaste);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot paste from Clipboard.");
    plat::SetClipboardText("42");
    Command(CmdPaste);
    EXPECT_EQ(EditText(), "Index:ADAMS\r\nName: Adams\r\nPhone: 42111\r\n");
    // Still the one box from before: a paste that works shows none.
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(CardStackWindowTest, TheIndexListShowsOneLinePerCardAndItsSelectionFollowsTheKeys) {
    // Nine cards join the three. They sort behind YOUNG, so SMITH stays at position 1 for the
    // letter jump below.
    for (int i = 0; i < 9; ++i)
        AddCard("Z" + std::to_string(i), "Index:Z", "");
    ASSERT_EQ(store().CardCount(), 12);
    Shell().CurrentView = ViewIndexList;
    // The list is painted by the main window itself, so CardEdit has to be out of the way and the
    // focus on the main window.
    plat::ShowWindow(edit, plat::SwHide);
    EnterIndexListView();
    plat::SetFocus(main);
    app.Process();
    QWidget* list = QApplication::focusWidget();
    ASSERT_NE(list, nullptr);
    const int lh = Stack().metrics.lineHeight;
    // Whole lines that fit the client area. It depends on the font, so the expected values below
    // are computed from it.
    const int rows = plat::GetClientRect(main).Height() / lh;

    auto grab = [&] { return plat::WidgetOf(main)->grab().toImage(); };
    auto lineHasText = [&](const QImage& image, int line) {
        for (int y = line * lh; y < (line + 1) * lh; ++y)
            for (int x = Stack().metrics.averageChar; x < 200; ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    };
    // Samples column 1, left of where lineHasText starts looking for text, so a dark pixel means
    // the highlight bar. The result is a line on the display, or -1 if no line is highlighted.
    auto highlighted = [&](const QImage& image) {
        int found = -1;
        for (int line = 0; line < rows; ++line)
            if (qGray(image.pixel(1, line * lh + lh / 2)) < 128) found = line;
        return found;
    };

    QImage image = grab();
    for (int line = 0; line < 12 && line < rows; ++line)
        EXPECT_TRUE(lineHasText(image, line)) << line;
    if (rows > 13) {
        EXPECT_FALSE(lineHasText(image, 13));
    }
    EXPECT_EQ(highlighted(image), 0);

    // The rows run on from each other. A page moves by the number of visible lines and stops at
    // the ends instead of wrapping: with 8 lines, PageDown goes from 1 to 9 and PageUp back to 1;
    // with 20 lines they give 11 and 0.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int selected;
    } cases[] = {{Qt::Key_Down, Qt::NoModifier, 1},
                 {Qt::Key_Down, Qt::NoModifier, 2},
                 {Qt::Key_Up, Qt::NoModifier, 1},
                 {Qt::Key_End, Qt::NoModifier, 11},
                 {Qt::Key_Home, Qt::NoModifier, 0},
                 {Qt::Key_S, Qt::ControlModifier, 1},
                 {Qt::Key_PageDown, Qt::NoModifier, std::min(11, 1 + rows)},
                 {Qt::Key_PageUp, Qt::NoModifier, std::max(0, std::min(11, 1 + rows) - rows)}};
    for (const auto& c : cases) {
        Key(list, c.key, c.mods);
        EXPECT_EQ(store().frontCard, c.selected) << QTest::toString(c.key);
        // The store keeps a copy of the selected header, which must change along with the number.
        EXPECT_EQ(store().current, store().headers[static_cast<std::size_t>(c.selected)]);
        // The list may have scrolled, so the card number is turned into a line by taking off the
        // first visible card.
        EXPECT_EQ(highlighted(grab()), c.selected - Stack().firstVisible) << QTest::toString(c.key);
    }

    // A double click on the selected line goes back to the cardfile view.
    const int y = (store().frontCard - Stack().firstVisible) * lh + lh / 2;
    plat::SendMessage(main, Msg::LButtonDblClk, 0, plat::MakeLParam(20, y));
    app.Process();
    // The stack does not switch the view itself. It sends the command to the main window, where
    // TestMainProc records it.
    EXPECT_EQ(g_posted, std::vector<unsigned>{CmdViewCardfile});
}

TEST_F(CardStackWindowTest, AGrabOfThreeCardsShowsTheStackWhereTheLayoutPutsIt) {
    const MainLayout layout = StackMainLayout();
    const StackLayout stack = CurrentStackLayout();
    const CardSize card = Stack().card;
    // At least four slots for three cards, so the rearmost slot is blank, as its check below
    // expects.
    ASSERT_GE(stack.depth, 4);
    const Rect front = stack.Front();
    EXPECT_EQ(front.x, 10);
    EXPECT_EQ(front.y, layout.cardTop);
    EXPECT_EQ(front.width, card.width);
    EXPECT_EQ(front.height, card.height);
    EXPECT_EQ(layout.cardTop, std::max(plat::GetClientRect(main).Height() - card.height - 40,
                                       Stack().metrics.lineHeight / 2));
    // Window rectangles are in screen coordinates and the layout counts from the main window's
    // client area, hence the origin taken off.
    const plat::Rect editRect = plat::GetWindowRect(edit);
    const plat::Point origin = plat::ClientToScreen(main, {0, 0});
    EXPECT_EQ(editRect.left - origin.x, layout.cardEdit.x);
    EXPECT_EQ(editRect.top - origin.y, layout.cardEdit.y);

    const QImage image = plat::WidgetOf(main)->grab().toImage();
    // Drops the alpha byte so that a pixel compares with a plain RGB value.
    auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    const unsigned black = 0x000000, white = 0xFFFFFF, gray = 0xC0C0C0;
    const int band = front.y + Stack().metrics.lineHeight / 2;
    // The front card's frame around its band, white inside, white outside.
    EXPECT_EQ(at(front.x, band), black);
    EXPECT_EQ(at(front.x + front.width - 1, band), black);
    EXPECT_EQ(at(front.x + 3, front.y), black);
    EXPECT_EQ(at(front.x + front.width / 2, front.y + 1), white);
    EXPECT_EQ(at(front.x + 3, front.y - 1), white);
    EXPECT_EQ(at(front.x - 2, band), white);
    // The card behind: its top edge one line minus a pixel higher, 2w to the right.
    const Rect behind = stack.cards[1];
    // Overlapping by one pixel, cards share the line between them: with a line height of 16 this
    // card starts 15 pixels higher.
    EXPECT_EQ(behind.y, front.y - (Stack().metrics.lineHeight - 1));
    EXPECT_EQ(at(behind.x + 3, behind.y), black);
    EXPECT_EQ(at(behind.x - 2, behind.y + 2), white);
    // The rearmost card is drawn too (blank: fewer cards than slots).
    const Rect rear = stack.Rearmost();
    EXPECT_EQ(at(rear.x + 3, rear.y), black);
    EXPECT_EQ(at(rear.x + rear.width / 2, rear.y + 2), white);
    // The counter panel, 8 pixels below the front card.
    EXPECT_EQ(stack.panel.y, front.y + card.height + 8);
    EXPECT_EQ(at(stack.panel.x + 1, stack.panel.y + 1), gray);
    EXPECT_EQ(at(stack.panel.x + stack.panel.width - 2, stack.panel.y + stack.panel.height - 2),
              gray);
    bool counterText = false;
    // Stays two pixels inside the box, so that a frame around it is not taken for the digits.
    for (int y = stack.counterBox.y + 2; y < stack.counterBox.y + stack.counterBox.height - 2; ++y)
        for (int x = stack.counterBox.x + 2; x < stack.counterBox.x + stack.counterBox.width - 2;
             ++x)
            if (at(x, y) == black) counterText = true;
    EXPECT_TRUE(counterText);
    EXPECT_EQ(CounterText(store()), "1 / 3 CARD");
    // Letter tabs: A, S, Y raised (cards start with them), others sunken.
    const Rect tabA = LetterTabRect(stack, 0);
    const Rect tabB = LetterTabRect(stack, 1);
    // The pixel below the corner is on the tab's left edge, which shows whether the tab is raised
    // or sunken.
    EXPECT_EQ(at(tabA.x, tabA.y + 1), white); // lit edge of a raised tab
    EXPECT_NE(at(tabB.x, tabB.y + 1), white); // dark edge of a sunken one

    // A click on the band of the card behind brings it to the front.
    plat::SendMessage(main, Msg::LButtonDown, 0, plat::MakeLParam(behind.x + 20, behind.y + 3));
    // The click was 3 pixels below the top edge of that card, in the strip that stays visible
    // above the front card.
    EXPECT_EQ(store().frontCard, 1);
    EXPECT_EQ(EditText(), kSmith);
    // A click on a letter tab jumps.
    const Rect tabY = LetterTabRect(stack, 'Y' - 'A');
    plat::SendMessage(main, Msg::LButtonDown, 0,
                      plat::MakeLParam(tabY.x + tabY.width / 2, tabY.y + tabY.height / 2));
    // Tabs count from A as 0, so Y is tab 24, and its only card is the last one.
    EXPECT_EQ(store().frontCard, 2);
}

TEST_F(CardStackWindowTest, AtALargeSizeEveryLetterTabIsDrawnApartWithItsLetter) {
    plat::MoveWindow(main, 0, 0, 1200, 840, true);
    PlaceCardEdit(); // the main window's layout, which this window has not
    app.Process();
    const StackLayout stack = CurrentStackLayout();
    // Confirms that the window is large enough for the case meant here: the height alone would
    // allow more cards than the stack really holds.
    ASSERT_GT(StackDepth(StackMainLayout().cardTop, Stack().metrics.lineHeight), stack.depth);
    const QImage image = plat::WidgetOf(main)->grab().toImage();
    auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    const unsigned white = 0xFFFFFF, face = 0xC0C0C0, black = 0x000000, gray = 0x808080;
    // Indexed by letter from A as 0. Only A, S and Y are true for the three cards, so both kinds
    // of tab are checked.
    const std::vector<bool> used = LettersInUse(store());
    for (int letter = 0; letter < 26; ++letter) {
        const Rect t = LetterTabRect(stack, letter);
        const bool raised = used[static_cast<std::size_t>(letter)];
        const char name = static_cast<char>('A' + letter);
        // Pixels are read at these places next, so a tab outside the image must end the test and
        // not just be noted.
        ASSERT_GE(t.x, 0) << name;
        ASSERT_LE(t.x + t.width, image.width()) << name;
        // Its own lit (raised) or shaded (sunken) left edge, then its face...
        EXPECT_EQ(at(t.x, t.y + t.height / 2), raised ? white : gray) << name;
        EXPECT_EQ(at(t.x + 1, t.y + 1), face) << name;
        // ...and its letter inside, black on a raised tab, gray on a sunken one.
        bool letterDrawn = false;
        // Starts one pixel inside the tab, because the left edge of a sunken tab has the same gray
        // as its letter and would pass for it.
        for (int y = t.y + 1; y < t.y + t.height - 1; ++y)
            for (int x = t.x + 1; x < t.x + t.width - 1; ++x)
                if (at(x, y) == (raised ? black : gray)) letterDrawn = true;
        EXPECT_TRUE(letterDrawn) << name;
    }
}

TEST_F(CardStackWindowTest, AnOpenNoteIsStoredAndFollowsTheFrontCardThroughScrollsAndJumps) {
    std::vector<std::string> calls;
    CardStackHooks& hooks = Stack().hooks;
    // The hooks only write down their calls, so the test sees the order in which the stack asks
    // for things without opening a real note.
    hooks.storeNote = [&] { calls.push_back("store"); };
    hooks.closeNote = [&](bool storeIt) { calls.push_back(storeIt ? "close+store" : "close"); };
    hooks.moveNoteToCard = [&](int card) { calls.push_back("move " + std::to_string(card)); };
    plat::SendMessage(main, Msg::HScroll, plat::MakeWParam(plat::SbLineDown, 0));
    plat::SendMessage(main, Msg::HScroll, plat::MakeWParam(plat::SbEndScroll, 0));
    // The open note is stored before it moves to card 1, while it still belongs to the card being
    // left.
    EXPECT_EQ(calls, (std::vector<std::string>{"store", "move 1", "store"}));
    EXPECT_EQ(store().frontCard, 1);
    calls.clear();
    Key(FocusEdit(), Qt::Key_Y, Qt::ControlModifier); // a letter jump takes the note along too
    EXPECT_EQ(calls, (std::vector<std::string>{"store", "move 2"}));
    calls.clear();
    Command(CmdTagOne); // leaving the card by other ways closes the note, storing it
    ASSERT_FALSE(calls.empty());
    // Only the first call is fixed: the note is closed and stored before the tag changes the order
    // of the cards.
    EXPECT_EQ(calls.front(), "close+store");
}

TEST_F(CardStackWindowTest, AFailedCommitKeepsTheCardAndStopsWhatNeededIt) {
    QWidget* typed = FocusEdit();
    Caret(EditText().find("111") + 3);
    QTest::keyClicks(typed, "7");
    const std::string edited = EditText();
    // A commit writes to the scratch file, so from here the pending 7 cannot be saved and a
    // command that has to commit first fails.
    store().noScratch = true; // the scratch file cannot be had
    Key(typed, Qt::Key_PageDown, Qt::ControlModifier);
    Command(CmdTagOne);
    Key(typed, Qt::Key_Y, Qt::ControlModifier);
    // Scrolling, tagging and the letter jump all gave up: the front card and the order are
    // unchanged, and the typed text is still in CardEdit, not lost.
    EXPECT_EQ(store().frontCard, 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"ADAMS", "SMITH", "YOUNG"}));
    EXPECT_EQ(EditText(), edited);
    // A refused scroll must not leave the stack in its scrolling state.
    EXPECT_FALSE(Stack().scrolling);
    // One message for each of the three attempts.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.stringId, kIdsCannotOpenTemp);
    store().noScratch = false;
    // The same pending edit is committed now, without being typed again.
    Key(typed, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(store().frontCard, 1);
    EXPECT_EQ(Body(0), (std::pair<std::string, std::string>{edited, "adams note"}))
        << "the note survives the failed commits";
}

TEST_F(CardStackWindowTest, WithOneCardTheScrollBarDoesNothing) {
    // Replaces the three cards of SetUp with a single one, so the stack has to be attached again
    // to the new store contents.
    ResetCardfileState();
    ASSERT_TRUE(CreateScratchFile(store()));
    AddCard("ONLY", "Index:ONLY\r\n", "");
    AttachCardStack(main, edit, store(), Stack().metrics, Stack().card);
    EnterCardfileView();
    plat::SendMessage(main, Msg::HScroll, plat::MakeWParam(plat::SbLineDown, 0));
    plat::SendMessage(main, Msg::HScroll, plat::MakeWParam(plat::SbEndScroll, 0));
    // Scrolling past the last card wraps to the first, which with one card is the same one.
    EXPECT_EQ(store().frontCard, 0);
    EXPECT_EQ(CounterText(store()), "1 / 1 CARD");
    EXPECT_FALSE(Stack().scrolling);
}

TEST_F(CardStackWindowTest, TheMenuFollowsTheFrontCardAndCardEdit) {
    MenuContext context;
    FillFrontCardMenuContext(context);
    EXPECT_FALSE(context.storeChanged);
    EXPECT_FALSE(context.frontCardTagged);
    QWidget* typed = FocusEdit();
    Caret(EditText().find("111"));
    QTest::keyClicks(typed, "4");
    plat::SendMessage(edit, Msg::EditSetSel, 0, 5);
    FillFrontCardMenuContext(context);
    // Typing alone does not set cardfileDirty, so the context has to count the uncommitted text in
    // CardEdit as a change.
    EXPECT_TRUE(context.storeChanged);
    // Characters 0 to 5 are the word Index. A label can be selected, though not typed into.
    EXPECT_TRUE(context.focusEditHasSelection);
}

} // namespace
