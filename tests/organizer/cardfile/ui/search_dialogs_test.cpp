/*
 * Runs the card search and extract commands from dialog to result. A test adds cards, makes one
 * the front card and registers handlers that fill the dialogs; SearchCommand then opens the modal
 * dialog, and the handler presses its OK. A search that finds something brings the card forward
 * and leaves a find-next box, whose button comes back through the main window's procedure to
 * SearchCommand for the next match. An extract instead reduces the store to the matching cards and
 * drops its path. The search criteria live in the global cardfile state, so the fixture resets
 * that state before and after each test.
 */
#include "organizer/cardfile/ui/search_dialogs.h"

#include "organizer/base/commands.h"
#include "organizer/cardfile/cardfile_state.h"
#include "platform/testing/dialog_driver.h"
#include "tests/organizer/cardfile/ui/card_ui_support.h"
#include "tests/organizer/cardfile/ui/dialog_test_support.h"

#include <functional>

namespace {

using namespace qln;
using cardui::CardWindowsTest;
using cardui::Items;
using cardui::Notify;
using plat::HWnd;
using plat::Msg;
using plat::testing::PressButton;

// The main window of the fixture hands the commands of the find-next boxes
// to the search commands, as the program's dispatcher does.
plat::LResult RoutingProc(HWnd w, Msg msg, plat::WParam wp, plat::LParam lp) {
    if (msg == Msg::Command && SearchCommand(plat::LowWord(wp))) return 0;
    return plat::DefWindowProc(w, msg, wp, lp);
}

// Ends a modal dialog a test left open, so that its loop returns.
void CancelIfOpen(HWnd dlg) {
    // A dialog that was ended is hidden, though its window may still exist while the handler runs;
    // the tests here also take visibility as the sign that a dialog stayed open.
    if (plat::IsWindow(dlg) && plat::IsWindowVisible(dlg)) PressButton(dlg, 2);
}

std::pair<unsigned, unsigned> Selection(HWnd edit) {
    unsigned start = 0, end = 0;
    // The ends come back through the two pointers; end is one past the last selected character, so
    // a match of offer at 19 reads 19 and 24.
    plat::SendMessage(edit, Msg::EditGetSel, reinterpret_cast<plat::WParam>(&start),
                      reinterpret_cast<plat::LParam>(&end));
    return {start, end};
}

class SearchDialogsTest : public CardWindowsTest {
protected:
    void SetUp() override {
        ResetCardfileState();
        CardWindowsTest::SetUp();
        // The old procedure is kept so that TearDown can put it back. Without the swap a button
        // press in the find-next box would not reach SearchCommand.
        previous = plat::SetWindowProc(main, RoutingProc);
        // Gives the store the fields Name and Amount, which the conditional searches use in their
        // conditions.
        ASSERT_TRUE(AppendFormatBlock(store, store.format, "Name:\r\nAmount:\r\n"));
        store.headers.clear(); // an open cardfile whose cards the tests add
        store.cardfileOpen = true;
        // A path is set so that an extract can be seen to clear it and a cancelled one to keep it.
        store.cardfilePath = "C:\\DATA\\PEOPLE.CRD";
        store.cardfileDirty = false;
    }
    void TearDown() override {
        // The box goes first, while the main window and its procedure are still in place; the base
        // class then destroys the windows, and the state is reset last.
        DestroyFindNextBox();
        plat::SetWindowProc(main, previous);
        CardWindowsTest::TearDown();
        ResetCardfileState();
    }

    std::vector<std::string> IndexOrder() const { return cardtest::IndexTexts(store); }
    // Reads the stored text, not the edit, so it shows whether an unsaved edit was committed.
    std::string TextOf(int card) {
        std::string text, note;
        EXPECT_TRUE(ReadBody(store, store.headers[static_cast<std::size_t>(card)], text, note));
        return text;
    }
    std::vector<int> Shown() const {
        std::vector<int> ids;
        for (const auto& b : boxes.Shown())
            ids.push_back(b.stringId);
        return ids;
    }
    // Every body of the store lies in the scratch file.
    bool AllInScratch() const {
        for (const auto& h : store.headers)
            if (!(h.flags & kCardNoBody) && !(h.flags & 0x04)) return false;
        return true;
    }

    // The front card shown, and the store as it was saved.
    void Ready(int card) {
        // The flag is cleared last, because a dirty store makes an extract ask about saving before
        // its dialog opens, as the last test shows.
        Front(card);
        store.cardfileDirty = false;
    }

    plat::WndProc previous = nullptr;
};

// ---- string search and the find-next box ------------------------------------------------

TEST_F(SearchDialogsTest, FindNextBoxSelectsTheSecondMatchThenMovesToTheNextCard) {
    AddCard("ALPHA", "Index:ALPHA\r\nName: Alpha\r\n", "");
    AddCard("BETA", "Index:BETA\r\nName: Beta\r\n", "");
    AddCard("GAMMA", "Index:GAMMA\r\nName: an offer\r\n", "");
    Ready(0);
    // An unsaved edit of the front card is what is searched.
    const std::string edited = "Index:ALPHA\r\nName: offer and offer\r\n";
    plat::SetWindowText(cardEdit, edited);
    // Marks the window's text as newer than the stored one, which the commit checked further down
    // relies on.
    plat::SendMessage(cardEdit, Msg::EditSetModify, 1);
    plat::SendMessage(cardEdit, Msg::EditSetSel, 0, 0);

    plat::testing::DialogDriver driver;
    driver.On(kStringSearchTemplate, [](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "STRING SEARCH");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 100), "Search For:");
        // Typed in capitals and found in small letters: the search ignores case. Button 112 then
        // picks the card's text as the target; 113, used in other tests, picks the note.
        plat::SetDlgItemText(dlg, 11, "OFFER");
        PressButton(dlg, 112);
        PressButton(dlg, 1);
    });
    // The find-next box opens through the same driver; an empty handler leaves it alone, so the
    // test can press its buttons later.
    driver.On(kFindNextStringTemplate, [](HWnd) {});
    EXPECT_TRUE(SearchCommand(CmdStringSearch));

    // In the edited text offer stands at 19 and again at 29, so the selections run from 19 to 24
    // and from 29 to 34.
    const unsigned first = static_cast<unsigned>(edited.find("offer"));
    const unsigned second = static_cast<unsigned>(edited.rfind("offer"));
    EXPECT_EQ(Selection(cardEdit), std::make_pair(first, first + 5));
    HWnd box = FindNextBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(plat::GetWindowText(box), "Find next:");

    PressButton(box, 1);
    EXPECT_EQ(store.frontCard, 0);
    EXPECT_EQ(Selection(cardEdit), std::make_pair(second, second + 5));

    // Card 0 has no third match and BETA has none at all, so the search goes on to card 2, where
    // offer stands at 22.
    PressButton(box, 1);
    EXPECT_EQ(store.frontCard, 2) << "on to the next card that holds the text";
    const std::string gamma = "Index:GAMMA\r\nName: an offer\r\n";
    EXPECT_EQ(plat::GetWindowText(cardEdit), gamma);
    const unsigned third = static_cast<unsigned>(gamma.find("offer"));
    EXPECT_EQ(Selection(cardEdit), std::make_pair(third, third + 5));
    EXPECT_EQ(TextOf(0), edited) << "the edited front card was committed on the way";
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(FindNextBox(), box) << "a second box is never made";

    PressButton(box, 2);
    EXPECT_EQ(FindNextBox(), nullptr);
    EXPECT_FALSE(plat::IsWindow(box));
    plat::ProcessPendingMessages();
    EXPECT_EQ(plat::GetFocus(), cardEdit);
}

TEST_F(SearchDialogsTest, NothingFoundShowsCannotFindAndMakesNoBox) {
    AddCard("ALPHA", "Index:ALPHA\r\nName: Alpha\r\n", "");
    AddCard("BETA", "Index:BETA\r\nName: Beta\r\n", "");
    Ready(0);
    plat::testing::DialogDriver driver;
    driver.On(kStringSearchTemplate, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "zebra");
        PressButton(dlg, 112);
        PressButton(dlg, 1);
    });
    SearchCommand(CmdStringSearch);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 97);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot find \"zebra\"");
    EXPECT_EQ(FindNextBox(), nullptr);
    EXPECT_EQ(driver.Opened(), std::vector<int>{kStringSearchTemplate});
}

TEST_F(SearchDialogsTest, NoteSearchOpensTheFoundCardsNoteWithTheMatchSelected) {
    AddCard("ALPHA", "Index:ALPHA\r\n", "nothing here");
    AddCard("BETA", "Index:BETA\r\n", "first line\r\nabout the offer\r\n");
    Ready(0);
    plat::testing::DialogDriver driver;
    driver.On(kStringSearchTemplate, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 11, "offer");
        PressButton(dlg, 113);
        PressButton(dlg, 1);
    });
    driver.On(kFindNextStringTemplate, [](HWnd) {});
    SearchCommand(CmdStringSearch);
    EXPECT_EQ(store.frontCard, 1);
    ASSERT_TRUE(NoteWindowOpen());
    const std::string note = plat::GetWindowText(Cards().note);
    const unsigned at = static_cast<unsigned>(note.find("offer"));
    // The position was narrowed to unsigned, so npos is narrowed the same way; where size_t is
    // wider, the full value would differ even when nothing is found.
    ASSERT_NE(at, static_cast<unsigned>(std::string::npos));
    // "first line" and its line break take 12 characters and "about the " takes 10, so the match
    // runs from 22 to 27.
    EXPECT_EQ(Selection(Cards().note), std::make_pair(at, at + 5));
    EXPECT_NE(FindNextBox(), nullptr);
}

TEST_F(SearchDialogsTest, StringDialogNeedsATargetAndAShortEnoughText) {
    struct Case {
        int mode;
        const char* caption;
        const char* label;
    } modes[] = {{kSearchModeSearch, "STRING SEARCH", "Search For:"},
                 {kSearchModeExtract, "STRING EXTRACT", "Extract From:"}};
    for (const auto& m : modes) {
        // Both modes share one procedure; the context tells it which mode to show and where the
        // accepted input goes.
        SearchState state;
        StringSearchContext context{m.mode, &state};
        boxes.Clear();
        plat::testing::DialogDriver driver;
        driver.On(kStringSearchTemplate, [&](HWnd dlg) {
            EXPECT_EQ(plat::GetWindowText(dlg), m.caption);
            EXPECT_EQ(plat::GetDlgItemText(dlg, 100), m.label);
            plat::SetDlgItemText(dlg, 11, "smith");
            PressButton(dlg, 1);
            EXPECT_TRUE(plat::IsWindowVisible(dlg)) << "no target: OK does nothing";
            PressButton(dlg, 111);
            PressButton(dlg, 111);
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 111), plat::Unchecked)
                << "the chosen target pressed again clears it";
            PressButton(dlg, 1);
            EXPECT_TRUE(plat::IsWindowVisible(dlg));
            // The targets exclude each other: choosing 113 clears 111, so the result checked below
            // is the note.
            PressButton(dlg, 111);
            PressButton(dlg, 113);
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 111), plat::Unchecked);
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 113), plat::Checked);
            plat::SetDlgItemText(dlg, 11, "");
            PressButton(dlg, 1);
            EXPECT_TRUE(plat::IsWindowVisible(dlg)) << "no text: OK does nothing";
            // 39 characters are refused and 38 accepted, which fixes the longest search text at
            // 38.
            plat::SetDlgItemText(dlg, 11, std::string(39, 'x'));
            PressButton(dlg, 1);
            EXPECT_TRUE(plat::IsWindowVisible(dlg)) << "too long: the dialog stays";
            plat::SetDlgItemText(dlg, 11, std::string(38, 'y'));
            PressButton(dlg, 1);
            CancelIfOpen(dlg);
        });
        EXPECT_EQ(plat::DialogBox(kStringSearchTemplate, main, STRINGSEARCHDLGPROC,
                                  reinterpret_cast<plat::LParam>(&context)),
                  1);
        // One box for the whole run: a missing target and a missing text are refused silently, and
        // only the text that is too long gives a message.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].stringId, 400);
        EXPECT_EQ(boxes.Shown()[0].text, "String too long");
        EXPECT_EQ(boxes.Shown()[0].style & plat::MbIconMask,
                  static_cast<unsigned>(plat::MbIconStop));
        EXPECT_EQ(state.searchText, std::string(38, 'y'));
        EXPECT_EQ(state.target, SearchTarget::Note);
    }
}

// ---- the condition dialog ---------------------------------------------------------------

TEST_F(SearchDialogsTest, ConditionDialogListsAndTargetEditRules) {
    QuerySet query;
    ConditionsContext context{kSearchModeExtract, std::string("Name:\r\nAmount:\r\n"), &query};
    plat::testing::DialogDriver driver;
    driver.On(kConditionsTemplate, [&](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "CONDITIONAL EXTRACT");
        // The list drops the colons and line breaks of the text passed in and puts #CATE before
        // the fields.
        EXPECT_EQ(Items(dlg, 12), (std::vector<std::string>{"#CATE", "Name", "Amount"}));
        EXPECT_EQ(Items(dlg, 140),
                  (std::vector<std::string>{">", ">=", "<", "<=", "=", "!=", "<>", "><"}));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 120), "**");
        EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, 110));

        // A click in a list takes the focus from the edit, which becomes the target.
        auto click = [dlg](int list, int index) {
            plat::SetFocus(plat::GetDlgItem(dlg, list));
            plat::testing::PickItem(dlg, list, index);
        };
        plat::SetFocus(plat::GetDlgItem(dlg, 111));
        click(12, 2);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 111), "Amount");
        EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, 111));
        click(140, 1);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 111), "Amount>=");
        click(140, 4);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 111), "Amount>=") << "a second operator beeps twice";
        // Each refused click adds two beeps: 2 here, and 4 once #CATE has refused > as well.
        EXPECT_EQ(boxes.Beeps(), 2);
        plat::SetFocus(plat::GetDlgItem(dlg, 110));
        click(12, 0);
        click(140, 0);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 110), "#CATE") << "#CATE takes only '='";
        EXPECT_EQ(boxes.Beeps(), 4);
        click(140, 4);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 110), "#CATE=");
        // The edit that had the focus last is empty and refuses the operator; the earlier target
        // 111 must not receive it instead.
        plat::SetFocus(plat::GetDlgItem(dlg, 121));
        click(140, 0);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 121), "") << "an empty target takes no operator";
        EXPECT_EQ(plat::GetDlgItemText(dlg, 111), "Amount>=");

        PressButton(dlg, 38);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 110), "#CATE=aa");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 111), "Name<>ab,cd");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 120), "Amount><ab,cd");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 121), "#cate=mn");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 38), "Del_&Example");
        // The second press clears the example rather than restoring what was typed before it; edit
        // 120 goes back to the ** it held on opening.
        PressButton(dlg, 38);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 110), "");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 111), "");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 120), "**");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 121), "");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 38), "&Example");
        PressButton(dlg, 2);
    });
    EXPECT_EQ(plat::DialogBox(kConditionsTemplate, main, QUERYDLG,
                              reinterpret_cast<plat::LParam>(&context)),
              0);
}

TEST_F(SearchDialogsTest, ConditionDialogOkProducesTheQueryOrItsMessage) {
    // The cases differ in how a refusal ends: messages 450, 464 and 465 close the dialog with 0,
    // while 480 and 0 leave it open for another try.
    struct Case {
        std::array<std::string, 4> edits;
        int result; // the dialog's end: 1 OK, 0 cancelled, -1 stays open
        std::vector<int> messages;
    } cases[] = {
        {{"NAME=smi", "", "**", ""}, 1, {}},
        {{"Amount>$1,000", "Name=ba", "Amount=", ""}, 1, {}},
        {{"NAME=a", "**", "**", ""}, 0, {450}},
        {{"", "", "**", ""}, 0, {464}},
        {{"Name=a", "", "", ""}, 0, {465}},
        {{"Zip=1", "", "**", ""}, -1, {480}},
        {{"NAME smith", "", "**", ""}, -1, {0}},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        QuerySet query;
        ConditionsContext context{kSearchModeSearch, std::string("Name:\r\nAmount:\r\n"), &query};
        bool stayed = false;
        plat::testing::DialogDriver driver;
        driver.On(kConditionsTemplate, [&](HWnd dlg) {
            const int ids[] = {110, 111, 120, 121};
            // All four edits are set, the empty ones too, so the ** that 120 holds on opening is
            // replaced even where the case gives no text.
            for (int i = 0; i < 4; ++i)
                plat::SetDlgItemText(dlg, ids[i], c.edits[static_cast<std::size_t>(i)]);
            PressButton(dlg, 1);
            // Noted before the cancel below, since a cancelled dialog returns 0 and could not be
            // told from one that closed itself.
            stayed = plat::IsWindowVisible(dlg);
            CancelIfOpen(dlg);
        });
        int end = plat::DialogBox(kConditionsTemplate, main, QUERYDLG,
                                  reinterpret_cast<plat::LParam>(&context));
        EXPECT_EQ(stayed ? -1 : end, c.result) << c.edits[0];
        EXPECT_EQ(Shown(), c.messages) << c.edits[0];
        if (c.result != 1) continue;
        ASSERT_TRUE(query.conditions[0]) << c.edits[0];
        if (c.edits[0] == "NAME=smi") {
            // The field name is stored in capitals with a colon, as Name=ba in the other case also
            // shows, while the value keeps its spelling.
            EXPECT_EQ(query.conditions[0]->name, "NAME:");
            EXPECT_EQ(query.conditions[0]->op, "=");
            EXPECT_EQ(query.conditions[0]->value, "smi");
            // The ** in the third edit marks the second row as true without a condition.
            EXPECT_TRUE(query.rowAlwaysTrue[1]);
            EXPECT_FALSE(query.conditions[1]);
        } else {
            EXPECT_EQ(query.conditions[0]->value, "$1,000");
            ASSERT_TRUE(query.conditions[1]);
            EXPECT_EQ(query.conditions[1]->name, "NAME:");
            ASSERT_TRUE(query.conditions[2]);
            // An empty value after the operator is stored as the word QLNULL, so Amount= is still
            // a condition.
            EXPECT_EQ(query.conditions[2]->value, "QLNULL");
            EXPECT_FALSE(query.rowAlwaysTrue[0] || query.rowAlwaysTrue[1]);
        }
    }
}

TEST_F(SearchDialogsTest, ConditionalSearchOnCardBringsTheMatchForwardAndOpensBox42) {
    AddCard("ALPHA", "Index:ALPHA\r\nName: Alpha\r\nAmount: 10\r\n", "");
    AddCard("BAKER", "Index:BAKER\r\nName: Baker\r\nAmount: 1,250.00\r\n", "");
    AddCard("CHARLIE", "Index:CHARLIE\r\nName: Charlie\r\nAmount: 5000\r\n", "");
    Ready(0);
    plat::testing::DialogDriver driver;
    driver.On(kConditionsTemplate, [](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "CONDITIONAL SEARCH");
        // Field names match without regard to case. The 10 on card 0 fails, and 1,250.00 passes
        // because its comma does not end the number, so card 1 is the first match and 5000 on card
        // 2 the next.
        plat::SetDlgItemText(dlg, 110, "AMOUNT>1000");
        PressButton(dlg, 1);
    });
    driver.On(kFindNextConditionTemplate, [](HWnd) {});
    SearchCommand(CmdSearchOnCard);
    EXPECT_EQ(store.frontCard, 1);
    HWnd box = FindNextBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(plat::GetWindowText(box), "Find Next:");
    PressButton(box, 1);
    EXPECT_EQ(store.frontCard, 2);
    // Past the end the search wraps to card 0, whose 10 fails, and reaches card 1 again.
    PressButton(box, 1);
    EXPECT_EQ(store.frontCard, 1) << "around past the last card";
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SearchDialogsTest, ConditionalNoteSearchOpensTheNoteOfTheCardWithTheEntry) {
    // This entry lies in the date range too, but it is a [CALENDAR] entry and the dialog looks for
    // [CALLED] unless told otherwise, so the card is passed over.
    AddCard("ALPHA", "Index:ALPHA\r\n", "[CALENDAR]: 3/5/92, 9:00 AM\r\n");
    AddCard("BAKER", "Index:BAKER\r\n", "[CALLED]: 3/5/92, 10:30 AM, about the offer\r\n");
    Ready(0);
    plat::testing::DialogDriver driver;
    driver.On(kNoteSearchTemplate, [](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "NOTE SEARCH");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 100), "Search On:");
        plat::SetDlgItemText(dlg, 141, "3/1/92");
        plat::SetDlgItemText(dlg, 142, "3/31/92");
        PressButton(dlg, 1);
    });
    driver.On(kFindNextConditionTemplate, [](HWnd) {});
    SearchCommand(CmdSearchOnNote);
    EXPECT_EQ(store.frontCard, 1);
    ASSERT_TRUE(NoteWindowOpen());
    EXPECT_EQ(plat::GetWindowText(Cards().note), "[CALLED]: 3/5/92, 10:30 AM, about the offer\r\n");
    HWnd box = FindNextBox();
    ASSERT_NE(box, nullptr);
    PressButton(box, 1);
    EXPECT_EQ(store.frontCard, 1) << "the only match is the front card, found last";
    EXPECT_TRUE(NoteWindowOpen());
    EXPECT_TRUE(boxes.Shown().empty());

    // A search with no match says so and leaves the front card.
    Cardfile().search.noteCategory = "LETTER";
    PressButton(box, 1);
    EXPECT_EQ(store.frontCard, 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot find data");
}

TEST_F(SearchDialogsTest, ConditionalCardSearchTestsTheFrontCardsUnsavedText) {
    AddCard("ALPHA", "Index:ALPHA\r\nName: Alpha\r\nAmount: 10\r\n", "");
    AddCard("BAKER", "Index:BAKER\r\nName: Baker\r\nAmount: 5000\r\n", "");
    Ready(0);
    plat::SetWindowText(cardEdit, "Index:ALPHA\r\nName: Alpha\r\nAmount: 2000\r\n");
    // The stored amount is 10, so only the text in the window can match. Moving on to the next
    // card commits it, which the last check confirms.
    plat::SendMessage(cardEdit, Msg::EditSetModify, 1);
    plat::testing::DialogDriver driver;
    driver.On(kConditionsTemplate, [](HWnd dlg) {
        plat::SetDlgItemText(dlg, 110, "Amount>1000");
        PressButton(dlg, 1);
    });
    driver.On(kFindNextConditionTemplate, [](HWnd) {});
    SearchCommand(CmdSearchOnCard);
    EXPECT_EQ(store.frontCard, 0) << "the edited front card matches first";
    ASSERT_NE(FindNextBox(), nullptr);
    PressButton(FindNextBox(), 1);
    EXPECT_EQ(store.frontCard, 1);
    EXPECT_EQ(TextOf(0), "Index:ALPHA\r\nName: Alpha\r\nAmount: 2000\r\n");
}

// ---- extracts ---------------------------------------------------------------------------

TEST_F(SearchDialogsTest, IndexExtractRefusesEqualEndsAndKeepsTheRange) {
    for (auto* name : {"BA", "BAKER", "DZ", "EVANS"})
        AddCard(name, std::string("Index:") + name + "\r\n", "");
    // The front card EVANS is not among the kept ones, so the extract has to bring the first kept
    // card forward.
    Ready(3);
    plat::testing::DialogDriver driver;
    driver.On(kIndexExtractTemplate, [this](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "Index Extract");
        EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, 111));
        // Equal ends are refused with message 401 and the dialog stays, with B still in place for
        // the second try.
        plat::SetDlgItemText(dlg, 111, "B");
        plat::SetDlgItemText(dlg, 112, "B");
        PressButton(dlg, 1);
        EXPECT_TRUE(plat::IsWindowVisible(dlg));
        EXPECT_EQ(Shown(), std::vector<int>{401});
        plat::SetDlgItemText(dlg, 112, "D");
        PressButton(dlg, 1);
        CancelIfOpen(dlg);
    });
    SearchCommand(CmdExtractOnIndex);
    // BA goes although it sorts after B, and DZ stays although it sorts after D, so the ends are
    // not compared as plain strings.
    EXPECT_EQ(IndexOrder(), (std::vector<std::string>{"BAKER", "DZ"}));
    EXPECT_EQ(store.frontCard, 0);
    EXPECT_EQ(plat::GetWindowText(cardEdit), "Index:BAKER\r\n");
    EXPECT_TRUE(store.cardfilePath.empty());
    EXPECT_TRUE(AllInScratch());
    plat::ProcessPendingMessages();
    EXPECT_EQ(plat::GetFocus(), cardEdit);
    EXPECT_EQ(boxes.Shown()[0].text, "Two strings cannot be the same");
}

TEST_F(SearchDialogsTest, NoteExtractKeepsTheCardWithACalledEntryInRange) {
    // One card for each outcome: BAKER fits, DZ has its date in range but the wrong category, and
    // EVANS has the right category but a date in April.
    AddCard("BAKER", "Index:BAKER\r\n", "[CALLED]: 3/5/92, 10:30 AM, about the offer\r\n");
    AddCard("DZ", "Index:DZ\r\n", "[CALENDAR]: 3/5/92, 9:00 AM\r\n");
    AddCard("EVANS", "Index:EVANS\r\n", "[CALLED]: 4/2/92, 9:00 AM\r\n");
    Ready(1);
    plat::testing::DialogDriver driver;
    driver.On(kNoteSearchTemplate, [this](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "NOTE EXTRACT");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 100), "Extract From:");
        EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 131), plat::Checked);
        EXPECT_EQ(plat::GetDlgItemText(dlg, 141), "mm/dd/yy");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 142), "mm/dd/yy");
        Notify(dlg, 142, plat::EnSetFocus);
        EXPECT_EQ(Selection(plat::GetDlgItem(dlg, 142)), std::make_pair(0u, 8u))
            << "focus selects it all";
        plat::SetDlgItemText(dlg, 141, "");
        PressButton(dlg, 1);
        EXPECT_TRUE(plat::IsWindowVisible(dlg));
        EXPECT_EQ(Shown(), std::vector<int>{432});
        plat::SetDlgItemText(dlg, 141, "3/1/92");
        plat::SetDlgItemText(dlg, 142, "3/31/92");
        PressButton(dlg, 1);
        CancelIfOpen(dlg);
    });
    SearchCommand(CmdExtractOnNote);
    EXPECT_EQ(IndexOrder(), std::vector<std::string>{"BAKER"});
    EXPECT_TRUE(store.cardfilePath.empty());
    EXPECT_TRUE(store.cardfileDirty);
    EXPECT_TRUE(AllInScratch());
    EXPECT_EQ(NoteOf(0), "[CALLED]: 3/5/92, 10:30 AM, about the offer\r\n");
    // The category ticked when the dialog opened is stored with the criteria, though the handler
    // did not touch it.
    EXPECT_EQ(Cardfile().search.noteCategory, "CALLED");
}

TEST_F(SearchDialogsTest, ExtractKeepingNothingLeavesOneEmptyUntitledCard) {
    AddCard("ALPHA", "Index:ALPHA\r\nName: Alpha\r\n", "");
    AddCard("BETA", "Index:BETA\r\nName: Beta\r\n", "");
    Ready(1);
    plat::testing::DialogDriver driver;
    driver.On(kStringSearchTemplate, [](HWnd dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), "STRING EXTRACT");
        plat::SetDlgItemText(dlg, 11, "zebra");
        PressButton(dlg, 112);
        PressButton(dlg, 1);
    });
    SearchCommand(CmdStringExtract);
    // The store is not left without cards: one remains, flagged as having no body, and the edit
    // shows it as empty text.
    ASSERT_EQ(store.CardCount(), 1);
    EXPECT_TRUE(store.headers[0].flags & kCardNoBody);
    EXPECT_EQ(plat::GetWindowText(cardEdit), "");
    EXPECT_TRUE(store.cardfilePath.empty());
    EXPECT_EQ(plat::GetWindowText(main), "Quillon - (untitled)");
    // The text typed for an extract does not stay behind in the search state.
    EXPECT_TRUE(Cardfile().search.searchText.empty());
}

TEST_F(SearchDialogsTest, CancelAtTheSavePromptEndsTheExtract) {
    AddCard("ALPHA", "Index:ALPHA\r\nName: Alpha\r\n", "");
    AddCard("BETA", "Index:BETA\r\nName: Beta\r\n", "");
    Ready(0);
    // Undoes what Ready set, so the command has unsaved changes to ask about; the queued Cancel
    // answers that box.
    store.cardfileDirty = true;
    boxes.Answer({plat::IdCancel});
    plat::testing::DialogDriver driver;
    SearchCommand(CmdExtractOnCard);
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_TRUE(driver.Opened().empty()) << "no dialog after Cancel";
    EXPECT_EQ(store.CardCount(), 2);
    EXPECT_EQ(store.cardfilePath, "C:\\DATA\\PEOPLE.CRD");
}

} // namespace
