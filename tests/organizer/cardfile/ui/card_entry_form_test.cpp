/*
 * Adds cards through the entry form and follows what is typed there into the index texts and
 * bodies of the store. A test appends a format block, whose labels become the rows of the form,
 * and calls RunAdd with a lambda that plays the user. The lambda runs from the dialog-open hook,
 * while the form is up, so its typing and button presses are over before RunAdd returns. The
 * store, the recorded message boxes and CardEdit are checked after that. Two tests leave out the
 * format or fill the store beforehand to meet the refusals.
 */
#include "organizer/cardfile/ui/card_entry_form.h"

#include "tests/organizer/cardfile/ui/card_ui_support.h"
#include "tests/support/display_keys.h"

namespace {

using namespace qln;
using cardui::CardWindowsTest;

class EntryFormTest : public CardWindowsTest {
protected:
    void SetUp() override {
        CardWindowsTest::SetUp();
        // The index text is built from the values of these two fields, joined by a comma: Smith
        // and John give "Smith,John".
        SetIndexDefinition(index, store.indexEntry, "", "Name,First");
    }
    // A failed ASSERT leaves only this helper, so the test goes on and then fails at the form as
    // well.
    void UseFormat(std::string_view format) {
        ASSERT_TRUE(AppendFormatBlock(store, store.format, format));
    }

    // Runs Add with `fill` acting on the open form.
    bool RunAdd(std::function<void(plat::HWnd)> fill) {
        // Reset for each run, because a test may call RunAdd twice.
        opened = false;
        plat::SetDialogOpenHook([this, fill](int id, plat::HWnd dlg) {
            // Lets fill act on the entry form alone, should another dialog open during the
            // command.
            if (id != kEntryFormTemplate) return;
            opened = true;
            fill(dlg);
        });
        bool ran = RunAddCommand();
        // The hook captures this fixture, so it must not stay set for a dialog opened later.
        plat::SetDialogOpenHook({});
        return ran;
    }
    // Sends the Command message of a button click: the id in the low word, BnClicked in the high
    // word and the button's handle in the LParam. The send returns after the form has handled it,
    // so a test can read the boxes on the next line.
    static void Press(plat::HWnd dlg, int id) {
        plat::SendMessage(dlg, plat::Msg::Command,
                          plat::MakeWParam(static_cast<unsigned>(id), plat::BnClicked),
                          plat::ToLParam(plat::GetDlgItem(dlg, id)));
    }
    std::string CardText(int card) {
        std::string text, note;
        EXPECT_TRUE(ReadBody(store, store.headers[static_cast<std::size_t>(card)], text, note));
        return text;
    }

    // Needed beside the result of RunAdd, which is also true when the command ran but the form had
    // no format to show.
    bool opened = false;
};

TEST_F(EntryFormTest, SmithJohnThroughTheFormGivesItsIndexTextAndCardText) {
    UseFormat("Name:\r\nFirst:\r\nPhone:\r\n");
    ASSERT_TRUE(RunAdd([](plat::HWnd dlg) {
        EXPECT_EQ(plat::GetDlgItemText(dlg, 101), "Name:");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 103), "Phone:");
        // Labels count from 101 and boxes from 111. Three fields use 111 to 113, so the fourth box
        // is disabled, and with nothing out of sight the scroll bar is too.
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 114)));
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kEntryScrollBar)));
        plat::SetDlgItemText(dlg, 111, "Smith");
        plat::SetDlgItemText(dlg, 112, "John");
        Press(dlg, kEntryDone);
    }));
    ASSERT_TRUE(opened);
    ASSERT_EQ(store.CardCount(), 1);
    EXPECT_EQ(store.headers[0].IndexText(), "Smith,John");
    // The index line comes first, then the fields in format order. Phone was left empty but keeps
    // its label and the space after the colon.
    const std::string expected = "Index:Smith,John\r\nName: Smith\r\nFirst: John\r\nPhone: \r\n";
    EXPECT_EQ(CardText(0), expected);
    EXPECT_EQ(plat::GetWindowText(cardEdit), expected);
    EXPECT_EQ(store.frontCard, 0);
    EXPECT_TRUE(store.cardfileDirty);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Leading asterisks are dropped, as "**" before an index text marks a tagged card. A colon or a
// tab inside a value becomes a space, so "10:30", tab, "am" is stored as "10 30 am", in the index
// text and the body alike.
TEST_F(EntryFormTest, TypedColonsAndTagMarksAreCleanedBeforeTheyAreStored) {
    UseFormat("Name:\r\nFirst:\r\n");
    ASSERT_TRUE(RunAdd([](plat::HWnd dlg) {
        plat::SetDlgItemText(dlg, 111, "**Smith");
        plat::SetDlgItemText(dlg, 112, "10:30\tam");
        Press(dlg, kEntryDone);
    }));
    EXPECT_EQ(store.headers[0].IndexText(), "Smith,10 30 am");
    EXPECT_EQ(CardText(0), "Index:Smith,10 30 am\r\nName: Smith\r\nFirst: 10 30 am\r\n");
}

TEST_F(EntryFormTest, ContinueAddsAndClearsTheFormForTheNextCard) {
    UseFormat("Name:\r\nFirst:\r\n");
    ASSERT_TRUE(RunAdd([](plat::HWnd dlg) {
        plat::SetDlgItemText(dlg, 111, "Smith");
        plat::SetDlgItemText(dlg, 112, "John");
        Press(dlg, kEntryContinue);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 111), "");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 112), "");
        EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, 111));
        plat::SetDlgItemText(dlg, 111, "Adams");
        Press(dlg, kEntryDone);
    }));
    ASSERT_EQ(store.CardCount(), 2);
    // Adams was added second but sorts first. Its empty First field still leaves the comma in the
    // index text.
    EXPECT_EQ(store.headers[0].IndexText(), "Adams,");
    EXPECT_EQ(store.headers[1].IndexText(), "Smith,John");
    EXPECT_EQ(store.frontCard, 0);
}

TEST_F(EntryFormTest, DoneOnAClearedFormAndTheSystemMenuAddNothing) {
    UseFormat("Name:\r\n");
    ASSERT_TRUE(RunAdd([](plat::HWnd dlg) { Press(dlg, kEntryDone); }));
    // The flag shows that the header is still the bodiless one of an empty store. CardCount alone
    // could not tell, since it is 1 here and also after one real card.
    EXPECT_TRUE(store.headers[0].flags & kCardNoBody);
    ASSERT_TRUE(RunAdd([](plat::HWnd dlg) {
        plat::SetDlgItemText(dlg, 111, "Smith");
        plat::SendMessage(dlg, plat::Msg::Close);
    }));
    EXPECT_TRUE(store.headers[0].flags & kCardNoBody);
    EXPECT_EQ(store.CardCount(), 1);
}

TEST_F(EntryFormTest, TwelveFieldsScrollOneFieldWhenTabbingPastTheNinthBox) {
    std::string format;
    for (int i = 1; i <= 12; ++i)
        format += "F" + std::to_string(i) + ":\r\n";
    UseFormat(format);
    // F10 has no box until the rows scroll, so a right index text proves that a value typed after
    // scrolling reaches its own field.
    SetIndexDefinition(index, store.indexEntry, "", "F10");
    ASSERT_TRUE(RunAdd([](plat::HWnd dlg) {
        plat::HWnd bar = plat::GetDlgItem(dlg, kEntryScrollBar);
        EXPECT_TRUE(plat::IsWindowEnabled(bar));
        int lo = -1, hi = -1;
        plat::GetScrollRange(bar, plat::SbCtl, &lo, &hi);
        EXPECT_EQ(lo, 0);
        // The range runs over field positions, 0 to 11 for twelve fields.
        EXPECT_EQ(hi, 11);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 109), "F9:");
        plat::SetFocus(plat::GetDlgItem(dlg, 111));
        plat::SetDlgItemText(dlg, 111, "one");
        plat::SetFocus(plat::GetDlgItem(dlg, 119));
        plat::SetDlgItemText(dlg, 119, "nine");
        // TAB from the ninth box wraps to the first: the rows move one field
        plat::SetFocus(plat::GetDlgItem(dlg, 111));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 101), "F2:");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 109), "F10:");
        // F9 moved up with its value from the ninth box to the eighth. The focus is put back on
        // the ninth box, which now belongs to F10.
        EXPECT_EQ(plat::GetDlgItemText(dlg, 118), "nine");
        EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, 119));
        EXPECT_EQ(plat::GetScrollPos(bar, plat::SbCtl), 1);
        plat::SetDlgItemText(dlg, 119, "ten");
        Press(dlg, kEntryDone);
    }));
    EXPECT_EQ(store.headers[0].IndexText(), "ten");
    const std::string text = CardText(0);
    // F1 had scrolled out of sight by the time Done was pressed, yet its value is kept.
    EXPECT_NE(text.find("F1: one\r\n"), std::string::npos);
    EXPECT_NE(text.find("F9: nine\r\n"), std::string::npos);
    EXPECT_NE(text.find("F10: ten\r\nF11: \r\nF12: \r\n"), std::string::npos);
}

// Typed on the display, each Tab moves one box: past the ninth the rows scroll
// one field at a time, so that every field is visited once, in order.
TEST_F(EntryFormTest, TabFromTheKeyboardVisitsEveryFieldOnceScrollingPastTheNinthBox) {
    std::string format;
    for (int i = 1; i <= 12; ++i)
        format += "F" + std::to_string(i) + ":\r\n";
    UseFormat(format);
    std::vector<std::string> visited; // the label beside the box with the focus
    ASSERT_TRUE(RunAdd([&](plat::HWnd dlg) {
        auto label = [&] {
            // A label's id is ten below that of its box. Focus anywhere else is recorded as "box"
            // and the id, which makes a wrong stop readable in the failure.
            const int id = displaykeys::FocusId();
            return id >= 111 && id <= 119 ? plat::GetDlgItemText(dlg, id - 10)
                                          : "box " + std::to_string(id);
        };
        visited.push_back(label());
        // Eleven Tabs lead from the first field to the twelfth. After the ninth box the focus id
        // stays the same and the label beside it changes.
        for (int i = 0; i < 11; ++i) {
            displaykeys::Press(dlg, Qt::Key_Tab);
            visited.push_back(label());
        }
        Press(dlg, kEntryDone);
    }));
    std::vector<std::string> expected;
    for (int i = 1; i <= 12; ++i)
        expected.push_back("F" + std::to_string(i) + ":");
    EXPECT_EQ(visited, expected);
}

TEST_F(EntryFormTest, WithoutAFormatTheFormShowsMessage192AndCloses) {
    ASSERT_TRUE(RunAdd([](plat::HWnd) { ADD_FAILURE() << "the form must not run"; }));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 192);
    EXPECT_EQ(boxes.Shown()[0].text, "Go to Define Cardfile and Setup Card Format First");
    EXPECT_TRUE(IsUntouchedEmpty(store));
}

TEST_F(EntryFormTest, AFullStoreRefusesAddWithMessage496) {
    UseFormat("Name:\r\n");
    // Bare headers are enough, as the command refuses before the form opens and no body is read.
    store.headers.assign(kMaxCards, CardHeader{});
    EXPECT_FALSE(RunAdd([](plat::HWnd) {}));
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 496);
}

TEST_F(EntryFormTest, TheHundredthCardOfOneRunClosesTheFormWithMessage1157) {
    UseFormat("Name:\r\n");
    int presses = 0;
    ASSERT_TRUE(RunAdd([&](plat::HWnd dlg) {
        // The message box ends the loop; the limit of 150 keeps a form that never shows it from
        // looping forever.
        while (boxes.Shown().empty() && presses < 150) {
            plat::SetDlgItemText(dlg, 111, "Card " + std::to_string(presses));
            Press(dlg, kEntryContinue);
            ++presses;
        }
    }));
    // The hundredth card is stored before the form closes, so presses and cards agree.
    EXPECT_EQ(presses, 100);
    EXPECT_EQ(store.CardCount(), 100);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 1157);
    EXPECT_EQ(boxes.Shown()[0].style & plat::MbIconMask, plat::MbIconStop);
}

} // namespace
