// Standard controls behind their messages.
#include "platform/kernel/dos_path.h"
#include "platform/testing/app_fixture.h"
#include "platform/testing/beep_counter.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/keys.h"
#include "platform/user/window.h"
#include "tests/platform/user/fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using plat::HWnd;
using plat::LParam;
using plat::LResult;
using plat::Msg;
using plat::WParam;

// Filled by ParentProc and emptied in SetUp. It sits at file scope because a window procedure is a
// plain function that cannot reach the fixture. A check that must rest on one action alone empties
// it again just before that action.
std::vector<std::pair<unsigned, unsigned>> g_commands; // (id, notification)

// A control's command carries its id in the low word of wp and the notification code in the high
// word, so button 32 being clicked is stored as (32, BnClicked). Recording does not consume the
// message: it still goes on to DefWindowProc.
LResult ParentProc(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Command) g_commands.emplace_back(plat::LowWord(wp), plat::HighWord(wp));
    return plat::DefWindowProc(w, msg, wp, lp);
}

// Searches the whole record, so neither position nor repetition counts, and an entry left from an
// earlier step satisfies it too. Clear g_commands first where that matters, or count the entries
// as the list box click test does.
bool Notified(unsigned id, unsigned code) {
    return std::find(g_commands.begin(), g_commands.end(), std::make_pair(id, code)) !=
           g_commands.end();
}

// Messages carry a string as a bare pointer inside the LParam. Nothing is copied here, so the
// characters must stay alive until SendMessage returns; literals and a named std::string do.
LParam Text(const char* s) {
    return reinterpret_cast<LParam>(s);
}

// Gives each test a shown top-level parent whose procedure records commands. Members are built
// before SetUp and destroyed after TearDown, so the application object outlives the parent window
// and the controls in it.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_commands.clear();
        plat::WindowClass cls;
        cls.name = "PARENT";
        cls.proc = ParentProc;
        plat::RegisterClass(cls);
        parent = plat::CreateWindow("PARENT", "", plat::WsOverlapped, 0, 0, 400, 300, nullptr, 0);
        plat::ShowWindow(parent, plat::SwShow);
        // A fatal failure here makes the framework skip the test body, so no test sends clicks or
        // keys to a window that never appeared on the display.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plat::WidgetOf(parent)->window()));
    }
    void TearDown() override {
        // The window goes before its class, so no PARENT window is left when the name is given up.
        // The next test's SetUp registers the same name again.
        plat::DestroyWindow(parent);
        plat::UnregisterClass("PARENT");
    }
    // All controls made here get the same box, 200 by 100 at (10, 10), so several made in one test
    // lie on top of each other. They are reached by handle or id, not by position. The handle may
    // be dropped: most tests leave their controls to the parent's destruction in TearDown.
    HWnd Make(const char* cls, std::uint32_t style, int id, const char* text = "") {
        return plat::CreateWindow(cls, text, plat::WsChild | plat::WsVisible | style, 10, 10, 200,
                                  100, parent, id);
    }

    plat::testing::AppFixture app{usertest::kSet};
    HWnd parent = nullptr;
};

// ---- edits ---------------------------------------------------------------------------

TEST_F(ControlTest, MultiLineEditCountsLineBreaksAsTwoCharacters) {
    HWnd e = Make("edit", plat::EsMultiline | plat::EsAutoVScroll, 500);
    plat::SetWindowText(e, "Name: Smith\r\nPhone: 555");
    EXPECT_EQ(plat::GetWindowText(e), "Name: Smith\r\nPhone: 555");
    // 11 characters for "Name: Smith", 2 for the carriage return and line feed, 10 for "Phone:
    // 555": 23 in all.
    EXPECT_EQ(plat::GetWindowTextLength(e), 23);
    // Positions use the same count as the length: the second line starts at 11 + 2 = 13, and 18 is
    // the position just after the "e", since the end is exclusive.
    plat::SendMessage(e, Msg::EditSetSel, 13, 18); // "Phone"
    unsigned s = 0, t = 0;
    // The two ends come back through pointers, the start by wp and the end by lp, so both
    // variables must outlive the call.
    plat::SendMessage(e, Msg::EditGetSel, reinterpret_cast<WParam>(&s),
                      reinterpret_cast<LParam>(&t));
    EXPECT_EQ(s, 13u);
    EXPECT_EQ(t, 18u);
    // Replaces what the selection covers, 13 up to 18, and leaves the line break before it whole.
    plat::SendMessage(e, Msg::EditReplaceSel, 0, Text("Fax"));
    EXPECT_EQ(plat::GetWindowText(e), "Name: Smith\r\nFax: 555");
    EXPECT_EQ(plat::SendMessage(e, Msg::EditGetLineCount), 2);
    EXPECT_EQ(plat::SendMessage(e, Msg::EditLineIndex, 1), 13);
    EXPECT_EQ(plat::SendMessage(e, Msg::EditLineFromChar, 14), 1);
    plat::SetWindowText(e, "caf\xe9"); // Windows-1252 in, Windows-1252 out
    EXPECT_EQ(plat::GetWindowText(e), "caf\xe9");
}

TEST_F(ControlTest, EditModifyFlagFollowsTypingNotSetting) {
    HWnd e = Make("edit", 0, 130);
    plat::SetWindowText(e, "abc");
    // Text set by the program leaves the flag at 0; the typed letter below raises it, and the
    // program can lower it again with EditSetModify.
    EXPECT_EQ(plat::SendMessage(e, Msg::EditGetModify), 0);
    // Equal ends make an empty selection, that is a caret. At 3 it stands behind "abc", so the
    // typed letter is appended.
    plat::SendMessage(e, Msg::EditSetSel, 3, 3);
    plat::testing::TypeText(e, "d");
    EXPECT_EQ(plat::GetWindowText(e), "abcd");
    EXPECT_EQ(plat::SendMessage(e, Msg::EditGetModify), 1);
    plat::SendMessage(e, Msg::EditSetModify, 0);
    EXPECT_EQ(plat::SendMessage(e, Msg::EditGetModify), 0);
}

TEST_F(ControlTest, EditLimitStopsTypingAndPastingAndSaysSo) {
    HWnd e = Make("edit", plat::EsMultiline, 11);
    // Of the seven letters typed next, five fit. The other two are dropped and the parent hears
    // EnMaxText.
    plat::SendMessage(e, Msg::EditLimitText, 5);
    plat::testing::TypeText(e, "abcdefg");
    EXPECT_EQ(plat::GetWindowText(e), "abcde");
    EXPECT_TRUE(Notified(11, plat::EnMaxText));
    // a line break counts two against the limit
    plat::SetWindowText(e, "abcd");
    // "abcd" uses 4 of the 5 places. Enter would add two characters and reach 6, so it is refused
    // whole; half a line break is not inserted.
    plat::SendMessage(e, Msg::EditSetSel, 4, 4);
    plat::SendMessage(e, Msg::Char, 13);
    EXPECT_EQ(plat::GetWindowText(e), "abcd");
    plat::SetClipboardText("xyz");
    plat::SetWindowText(e, "");
    // Paste answers whether anything went in: 1 here, with "xyz" going into an empty edit that has
    // room for 5, and 0 below, where "12345" already fills the limit.
    EXPECT_EQ(plat::SendMessage(e, Msg::Paste), 1);
    EXPECT_EQ(plat::GetWindowText(e), "xyz");
    plat::SetWindowText(e, "12345");
    plat::SendMessage(e, Msg::EditSetSel, 5, 5);
    EXPECT_EQ(plat::SendMessage(e, Msg::Paste), 0) << "a full edit takes nothing";
}

TEST_F(ControlTest, EditThatWouldOverflowReportsOutOfSpace) {
    HWnd e = Make("edit", plat::EsMultiline, 500);
    // No EditLimitText is sent in this test, so the refusal comes from what the control itself can
    // hold. It is reported with EnErrSpace, a different code from the EnMaxText of a set limit.
    std::string huge(70000, 'x');
    plat::SetWindowText(e, "keep");
    // Drops whatever setting the text may have reported, so the notification checked below can
    // come from the replacement alone.
    g_commands.clear();
    plat::SendMessage(e, Msg::EditReplaceSel, 0, Text(huge.c_str()));
    EXPECT_TRUE(Notified(500, plat::EnErrSpace));
    EXPECT_EQ(plat::GetWindowText(e), "keep") << "nothing the user had is lost";
}

TEST_F(ControlTest, EditCutCopyPasteClearGoThroughTheClipboard) {
    HWnd e = Make("edit", 0, 130);
    plat::SetWindowText(e, "hello world");
    plat::SendMessage(e, Msg::EditSetSel, 0, 5);
    // Copy answers 1 when there was a selection to take. It leaves the selection in place, which
    // is why Cut can follow without selecting "hello" again.
    EXPECT_EQ(plat::SendMessage(e, Msg::Copy), 1);
    EXPECT_EQ(plat::GetClipboardText(), "hello");
    plat::SendMessage(e, Msg::Cut);
    EXPECT_EQ(plat::GetWindowText(e), " world");
    // The text is now " world", six characters counting the leading space, so 6 puts the caret at
    // the end and the paste appends.
    plat::SendMessage(e, Msg::EditSetSel, 6, 6);
    plat::SendMessage(e, Msg::Paste);
    EXPECT_EQ(plat::GetWindowText(e), " worldhello");
    // Selects just the leading space, which Clear then removes.
    plat::SendMessage(e, Msg::EditSetSel, 0, 1);
    plat::SendMessage(e, Msg::Clear);
    EXPECT_EQ(plat::GetWindowText(e), "worldhello");
    plat::SendMessage(e, Msg::EditSetSel, 2, 2);
    EXPECT_EQ(plat::SendMessage(e, Msg::Copy), 0) << "nothing selected";
}

// Inside the program, text is Windows-1252 with carriage return and line feed; on the desktop's
// clipboard it is Unicode with a lone line feed. Setting converts one way and reading converts
// back, so the byte E9 leaves as é and returns as E9.
TEST_F(ControlTest, ClipboardTextTurnsLineEndsAndCodePageAtTheEdge) {
    plat::SetClipboardText("caf\xe9\r\nline");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xc3\xa9\nline"));
    EXPECT_EQ(plat::GetClipboardText(), "caf\xe9\r\nline");
    EXPECT_TRUE(plat::IsClipboardFormatAvailable(plat::CfText));
    plat::EmptyClipboard();
    EXPECT_FALSE(plat::IsClipboardFormatAvailable(plat::CfText));
}

// A subclass that refuses ':' and forwards everything else.
plat::WndProc g_editProc = nullptr;
// Returning 0 without forwarding is what swallows the colon. The rest has to go to the saved
// procedure through CallWindowProc, not to DefWindowProc, or the edit would lose its own typing,
// painting and selection. g_editProc must hold what SetWindowProc returned before anything is
// forwarded.
LResult NoColons(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Char && wp == ':') {
        plat::MessageBeep();
        return 0;
    }
    return plat::CallWindowProc(g_editProc, w, msg, wp, lp);
}

TEST_F(ControlTest, SubclassedEditFiltersACharacterAndForwardsTheRest) {
    HWnd e = Make("edit", plat::EsMultiline, 500);
    g_editProc = plat::SetWindowProc(e, NoColons);
    ASSERT_NE(g_editProc, nullptr);
    plat::testing::BeepCounter beeps;
    plat::SetFocus(e);
    // Lets the pending focus events run, so that Qt's focus widget, looked up next, is the one
    // that real keys would reach.
    app.Process();
    QWidget* typed = QApplication::focusWidget();
    ASSERT_NE(typed, nullptr);
    // Typed as Qt key events into the focus widget. The TypeText call further down is the second
    // route in, and the subclass has to filter both: one colon on each gives the two beeps.
    QTest::keyClicks(typed, "a:b");
    EXPECT_EQ(plat::GetWindowText(e), "ab");
    plat::testing::TypeText(e, "c:d");
    EXPECT_EQ(plat::GetWindowText(e), "abcd");
    EXPECT_EQ(beeps.Count(), 2) << "each refused colon beeps";
    // navigation keys still reach the control
    QTest::keyClick(typed, Qt::Key_Home);
    // Home put the caret before the "a", so Delete removes that letter and "bcd" remains. Neither
    // key is a colon character, so NoColons passes both on.
    QTest::keyClick(typed, Qt::Key_Delete);
    EXPECT_EQ(plat::GetWindowText(e), "bcd");
    // Putting the saved procedure back ends the filtering. The caret still stands at the start, so
    // the colon typed next lands in front of "bcd".
    plat::SetWindowProc(e, g_editProc);
    plat::testing::TypeText(e, ":");
    EXPECT_EQ(plat::GetWindowText(e), ":bcd") << "the original procedure is back";
}

// ---- list boxes -------------------------------------------------------------------------

TEST_F(ControlTest, SortedListBoxKeepsOrderWithoutRegardToCase) {
    HWnd l = Make("listbox", plat::LbsSort | plat::LbsNotify, 20);
    for (const char* s : {"smith", "Adams", "jones", "Brown"})
        plat::SendMessage(l, Msg::ListAddString, 0, Text(s));
    std::vector<std::string> got;
    for (int i = 0; i < plat::SendMessage(l, Msg::ListGetCount); ++i) {
        std::string t;
        // ListGetText writes into the std::string whose address travels in lp, so there is no
        // buffer to size beforehand.
        plat::SendMessage(l, Msg::ListGetText, i, reinterpret_cast<LParam>(&t));
        got.push_back(t);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"Adams", "Brown", "jones", "smith"}));
    // A start of -1 searches from the first entry. ListFindString accepts a matching beginning, so
    // "JO" finds "jones" at index 2, whereas the exact search below needs the whole text and "jon"
    // fails.
    EXPECT_EQ(plat::SendMessage(l, Msg::ListFindString, WParam(-1), Text("JO")), 2);
    EXPECT_EQ(plat::SendMessage(l, Msg::ListFindStringExact, WParam(-1), Text("jon")),
              plat::ListError);
    // Searching moves no selection: after the finds there is still none, which is reported as
    // ListError.
    EXPECT_EQ(plat::SendMessage(l, Msg::ListGetCurSel), plat::ListError);
    g_commands.clear();
    plat::SendMessage(l, Msg::ListSetCurSel, 1);
    EXPECT_EQ(plat::SendMessage(l, Msg::ListGetCurSel), 1);
    EXPECT_TRUE(g_commands.empty()) << "the program's own selection is not notified";
    // Deleting answers how many entries remain, 4 - 1 = 3. An index past the end, such as 7,
    // changes nothing and gives ListError.
    EXPECT_EQ(plat::SendMessage(l, Msg::ListDeleteString, 0), 3);
    EXPECT_EQ(plat::SendMessage(l, Msg::ListDeleteString, 7), plat::ListError);
    // ListInsertString obeys the index even in a sorted box. "zz" would sort last, yet it stands
    // at 0, as the text length of 2 there shows; the three remaining names have five letters each.
    plat::SendMessage(l, Msg::ListInsertString, 0, Text("zz"));
    EXPECT_EQ(plat::SendMessage(l, Msg::ListGetTextLen, 0), 2);
    plat::SendMessage(l, Msg::ListResetContent);
    EXPECT_EQ(plat::SendMessage(l, Msg::ListGetCount), 0);
}

// Every click on a line is told to the parent once, also a click on the line
// that is selected already (the owner acts on each click).
TEST_F(ControlTest, ListBoxClickIsNotifiedOnceAlsoOnTheLineAlreadySelected) {
    HWnd l = Make("listbox", plat::LbsNotify, 22);
    for (const char* s : {"Name", "Phone", "Fax"})
        plat::SendMessage(l, Msg::ListAddString, 0, Text(s));
    // A real mouse click needs pixel coordinates, and only the Qt view knows where a row is drawn.
    auto* view = qobject_cast<QListWidget*>(plat::WidgetOf(l));
    ASSERT_NE(view, nullptr);
    // Empties the record first and returns the exact number of selection notices for one click.
    // Notified would not do here, because it cannot tell one notice from two. Events are processed
    // before counting, so a notice that arrives late is counted as well.
    auto click = [&](int row) {
        g_commands.clear();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualItemRect(view->item(row)).center());
        app.Process();
        return std::count(g_commands.begin(), g_commands.end(),
                          std::make_pair(22u, unsigned(plat::LbnSelChange)));
    };
    // The order matters: the second and fourth clicks repeat the row before them, which is the
    // case where the selection itself does not change and a notice could be missed.
    const struct {
        int row;
        const char* what;
    } clicks[] = {{1, "a new line"},
                  {1, "the selected line again"},
                  {2, "another line"},
                  {2, "that line again"}};
    for (const auto& c : clicks) {
        EXPECT_EQ(click(c.row), 1) << c.what;
        EXPECT_EQ(plat::SendMessage(l, Msg::ListGetCurSel), c.row) << c.what;
    }
}

// Case is the code page's: accented capitals match their small letters.
TEST_F(ControlTest, ListBoxFindsAccentedLettersWithoutRegardToCase) {
    // Created without LbsSort, so the indexes expected below are simply the order of adding.
    HWnd l = Make("listbox", 0, 21);
    for (const char* s : {"\xC9mile", "Zo\xEB", "\xD6sterreich"}) // Émile, Zoë, Österreich
        plat::SendMessage(l, Msg::ListAddString, 0, Text(s));
    // In Windows-1252 the small letter lies 0x20 above its capital here: C9 and E9, CB and EB, D6
    // and F6. Folding only the ASCII letters would miss all three.
    EXPECT_EQ(plat::SendMessage(l, Msg::ListFindString, WParam(-1), Text("\xE9m")), 0);
    EXPECT_EQ(plat::SendMessage(l, Msg::ListFindStringExact, WParam(-1), Text("ZO\xCB")), 1);
    EXPECT_EQ(plat::SendMessage(l, Msg::ListFindString, WParam(-1), Text("\xF6st")), 2);
}

// Reads the entries back in the order the box holds them, so a comparison checks the order as well
// as the content. An empty box gives an empty vector.
std::vector<std::string> Lines(HWnd l) {
    std::vector<std::string> got;
    for (int i = 0; i < plat::SendMessage(l, Msg::ListGetCount); ++i) {
        std::string t;
        plat::SendMessage(l, Msg::ListGetText, i, reinterpret_cast<LParam>(&t));
        got.push_back(t);
    }
    return got;
}

// Writes straight into the host directory that stands for drive C:, giving names in small and
// mixed case that the listings must show in capitals. notes.txt and old.crdx are there to be left
// out by *.CRD; the second only begins like a match. Each stream is a temporary and closes its
// file at the end of its statement.
void MakeCardfiles() {
    auto c = plat::ResolveDosName("C:\\").host;
    std::filesystem::create_directories(c / "quillon" / "data");
    std::ofstream(c / "quillon" / "Smith.crd") << "x";
    std::ofstream(c / "quillon" / "notes.txt") << "x";
    std::ofstream(c / "quillon" / "old.crdx") << "x";
}

TEST_F(ControlTest, ListBoxDirectoryListingShowsFilesDirectoriesAndDrives) {
    MakeCardfiles();
    HWnd l = Make("listbox", 0, 21);
    // The attributes travel in wp and the path with its pattern in lp. Directory and drive entries
    // are added to the matching files, and the pattern does not apply to them: DATA is listed
    // although it does not fit *.CRD.
    plat::SendMessage(l, Msg::ListDir, plat::DirDirectory | plat::DirDrives,
                      Text("C:\\QUILLON\\*.CRD"));
    EXPECT_EQ(Lines(l),
              (std::vector<std::string>{"SMITH.CRD", "[..]", "[DATA]", "[-c-]", "[-h-]", "[-z-]"}));
    plat::SendMessage(l, Msg::ListResetContent);
    // DirExclusive narrows the listing to the kinds named with it, so ordinary files are left out.
    // The box is emptied first because ListDir adds to what is already there.
    plat::SendMessage(l, Msg::ListDir, plat::DirDirectory | plat::DirExclusive, Text("C:\\*.*"));
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"[QUILLON]", "[TEMP]", "[WINDOWS]"}))
        << "no [..] at a root";
    EXPECT_EQ(plat::SendMessage(l, Msg::ListDir, 0, Text("C:\\NOWHERE\\*.CRD")), plat::ListError);
}

TEST_F(ControlTest, DirectoryListsOfDialogsChangeTheCurrentDirectoryAndSelectEntries) {
    MakeCardfiles();
    HWnd files = Make("listbox", plat::LbsSort, 12);
    HWnd dirs = Make("listbox", 0, 110);
    // The static with id 10 is where DlgDirList writes the directory it has changed to.
    HWnd path = Make("static", 0, 10);
    // Must be a modifiable string: DlgDirList takes the directory as the new current one and hands
    // back just the pattern, so "C:\QUILLON\*.CRD" comes back as "*.CRD".
    std::string pattern = "C:\\QUILLON\\*.CRD";
    ASSERT_TRUE(plat::DlgDirList(parent, pattern, 12, 10, plat::DirReadWrite));
    EXPECT_EQ(pattern, "*.CRD");
    EXPECT_EQ(plat::GetWindowText(path), "C:\\QUILLON");
    EXPECT_EQ(Lines(files), std::vector<std::string>{"SMITH.CRD"});
    std::string star = "*.*";
    // The pattern names no directory, so this lists QUILLON, made current by the call above.
    // Passing 0 as the label id leaves the path static alone.
    plat::DlgDirList(parent, star, 110, 0,
                     plat::DirDirectory | plat::DirDrives | plat::DirExclusive);
    // The raw entries are "[..]", "[DATA]" and "[-c-]". DlgDirSelect strips the marks: a directory
    // gets a trailing backslash so that a pattern can be appended, and a drive becomes its letter
    // and a colon.
    struct Case {
        int index;
        const char* out;
        bool isDir;
    } cases[] = {{0, "..\\", true}, {1, "DATA\\", true}, {2, "C:", true}};
    for (const auto& c : cases) {
        plat::SendMessage(dirs, Msg::ListSetCurSel, c.index);
        std::string out;
        EXPECT_EQ(plat::DlgDirSelect(parent, out, 110), c.isDir);
        EXPECT_EQ(out, c.out);
    }
    plat::SendMessage(files, Msg::ListSetCurSel, 0);
    std::string file;
    // False means that a plain file is selected, not that the call failed; the name is still
    // stored.
    EXPECT_FALSE(plat::DlgDirSelect(parent, file, 12));
    EXPECT_EQ(file, "SMITH.CRD");
    std::string missing = "C:\\NOWHERE\\*.CRD";
    // The directory does not exist, so the call fails and the label keeps the last directory that
    // was reached.
    EXPECT_FALSE(plat::DlgDirList(parent, missing, 12, 10, 0));
    EXPECT_EQ(plat::GetWindowText(path), "C:\\QUILLON") << "nothing changed";
}

// ---- combo boxes ----------------------------------------------------------------------

plat::WndProc g_comboEditProc = nullptr;
int g_enters = 0;
// Keeps Enter (13) and Tab (9) from the edit part and counts only Enter. The other messages need
// the saved procedure, or typing into the combo would stop working.
LResult QuickIndexEdit(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::Char && (wp == 13 || wp == 9)) {
        if (wp == 13) ++g_enters;
        return 0;
    }
    return plat::CallWindowProc(g_comboEditProc, w, msg, wp, lp);
}

TEST_F(ControlTest, DropDownComboHasAnEditPartThatCanBeSubclassed) {
    HWnd c = Make("combobox", plat::CbsDropDown | plat::CbsSort, 930);
    for (const char* s : {"Smith", "Adams"})
        plat::SendMessage(c, Msg::ComboAddString, 0, Text(s));
    // The edit part is a window of its own and the combo's first child. The subclass goes onto
    // this child, because typed characters arrive there and not at the combo.
    HWnd edit = plat::GetFirstChild(c);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(plat::GetClassName(edit), "edit");
    EXPECT_EQ(plat::GetParent(edit), c);
    plat::SendMessage(c, Msg::ComboLimitText, 40);
    g_comboEditProc = plat::SetWindowProc(edit, QuickIndexEdit);
    // The counter is at file scope and survives between tests, so it starts afresh here.
    g_enters = 0;
    plat::SetFocus(edit);
    app.Process();
    QWidget* typed = QApplication::focusWidget();
    ASSERT_NE(typed, nullptr);
    QTest::keyClicks(typed, "Jo");
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(g_enters, 1);
    EXPECT_EQ(plat::GetFocus(), edit) << "the edit part holds the focus";
    // Asking the combo for its text gives what was typed into its edit part, although "Jo" matches
    // no entry.
    EXPECT_EQ(plat::GetWindowText(c), "Jo");
    std::string first;
    // "Adams" was added second but stands first, because of CbsSort.
    plat::SendMessage(c, Msg::ComboGetLBText, 0, reinterpret_cast<LParam>(&first));
    EXPECT_EQ(first, "Adams");
    EXPECT_TRUE(Notified(930, plat::CbnEditChange));
    // wp tells the direction: 1 opens the list and reports CbnDropDown, 0 closes it.
    plat::SendMessage(c, Msg::ComboShowDropDown, 1);
    EXPECT_EQ(plat::SendMessage(c, Msg::ComboGetDroppedState), 1);
    EXPECT_TRUE(Notified(930, plat::CbnDropDown));
    plat::SendMessage(c, Msg::ComboShowDropDown, 0);
    EXPECT_EQ(plat::SendMessage(c, Msg::ComboGetDroppedState), 0);
}

TEST_F(ControlTest, DropDownListComboSelectsByIndexAndText) {
    // Without CbsSort the entries keep the order of adding: Office is 0, Home is 1.
    HWnd c = Make("combobox", plat::CbsDropDownList, 962);
    for (const char* s : {"Office", "Home"})
        plat::SendMessage(c, Msg::ComboAddString, 0, Text(s));
    EXPECT_EQ(plat::GetFirstChild(c), nullptr) << "no edit part";
    EXPECT_EQ(plat::SendMessage(c, Msg::ComboGetCurSel), -1);
    // Matches the beginning without regard to case, selects the entry and answers its index, so
    // "ho" gives 1 and the combo's text becomes "Home".
    EXPECT_EQ(plat::SendMessage(c, Msg::ComboSelectString, WParam(-1), Text("ho")), 1);
    EXPECT_EQ(plat::GetWindowText(c), "Home");
    plat::SendMessage(c, Msg::ComboSetItemData, 0, 42);
    EXPECT_EQ(plat::SendMessage(c, Msg::ComboGetItemData, 0), 42);
    // Forgets what the selection by text may have reported, so the notice below can come only from
    // the emitted signal.
    g_commands.clear();
    auto* combo = qobject_cast<QComboBox*>(plat::WidgetOf(c));
    emit combo->activated(0); // as the user's pick
    EXPECT_TRUE(Notified(962, plat::CbnSelChange));
}

// ---- buttons -------------------------------------------------------------------------------

TEST_F(ControlTest, AutomaticRadioButtonsCheckOneWithinTheirGroup) {
    // WsGroup opens a group that lasts until the next control carrying it, so a and b belong
    // together and c stands alone.
    HWnd a = Make("button", plat::BsAutoRadio | plat::WsGroup, 31);
    HWnd b = Make("button", plat::BsAutoRadio, 32);
    HWnd c = Make("button", plat::BsAutoRadio | plat::WsGroup, 33); // a group of its own
    plat::SendMessage(a, Msg::ButtonSetCheck, plat::Checked);
    plat::SendMessage(c, Msg::ButtonSetCheck, plat::Checked);
    // The click checks b and unchecks a within the group. Without the border at c, the mark there
    // would be lost as well.
    plat::SendMessage(b, Msg::ButtonClick);
    EXPECT_EQ(plat::SendMessage(a, Msg::ButtonGetCheck), plat::Unchecked);
    EXPECT_EQ(plat::SendMessage(b, Msg::ButtonGetCheck), plat::Checked);
    EXPECT_EQ(plat::SendMessage(c, Msg::ButtonGetCheck), plat::Checked);
    EXPECT_TRUE(Notified(32, plat::BnClicked));
}

// 0, 1 and 2 stand for unchecked, checked and indeterminate. The automatic kinds step through
// their states by themselves: a three-state box goes from 0 to 1, 2 and back to 0. With the plain
// kinds the mark stays as it was and the click is only reported, so the parent has to set it.
TEST_F(ControlTest, ButtonKindsDecideWhetherAClickChangesTheCheck) {
    struct Case {
        std::uint32_t kind;
        std::vector<unsigned> afterClicks;
    } cases[] = {
        {plat::BsCheckBox, {0, 0}},
        {plat::BsRadio, {0, 0}},
        {plat::BsAutoCheckBox, {1, 0}},
        {plat::BsAuto3State, {1, 2, 0}},
    };
    for (const auto& k : cases) {
        HWnd b = Make("button", k.kind, 40);
        for (unsigned expected : k.afterClicks) {
            g_commands.clear();
            plat::SendMessage(b, Msg::ButtonClick);
            EXPECT_EQ(plat::SendMessage(b, Msg::ButtonGetCheck), LResult(expected)) << k.kind;
            EXPECT_TRUE(Notified(40, plat::BnClicked));
        }
        // The same id, 40, is used for each kind, so the old button goes before the next is made.
        plat::DestroyWindow(b);
    }
    HWnd three = Make("button", plat::Bs3State, 41);
    // The third state can also be set by message, without any click.
    plat::SendMessage(three, Msg::ButtonSetCheck, plat::Indeterminate);
    EXPECT_EQ(plat::SendMessage(three, Msg::ButtonGetCheck), LResult(plat::Indeterminate));
}

TEST_F(ControlTest, StaticsAndGroupBoxesCarryText) {
    HWnd s = Make("static", plat::SsCenter, -1, "Search card:");
    EXPECT_EQ(plat::GetWindowText(s), "Search card:");
    plat::SetWindowText(s, "Quick Dial:");
    EXPECT_EQ(plat::GetWindowText(s), "Quick Dial:");
    // A group box is a kind of button, not a static, so its caption passes through the button
    // class.
    HWnd g = Make("button", plat::BsGroupBox, 50, "Print");
    EXPECT_EQ(plat::GetWindowText(g), "Print");
}

// Every kind of window answers Msg::GetText alike: cut to the room the caller
// gives, the length stored, nothing without a string.
TEST_F(ControlTest, GetTextCutsTheTextToTheRoomGivenInEveryKindOfWindow) {
    struct Case {
        const char* cls;
        std::uint32_t style;
    };
    for (Case c : {Case{"edit", 0}, Case{"edit", plat::EsMultiline}, Case{"button", 0},
                   Case{"button", plat::BsGroupBox}, Case{"static", 0},
                   Case{"combobox", plat::CbsDropDown}}) {
        // All the kinds share the same assertions, so the trace adds the class and style to any
        // failure message.
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.style));
        HWnd w = Make(c.cls, c.style, 70, "");
        plat::SetWindowText(w, "Hello");
        std::string out = "old";
        // The room in wp counts the terminating zero: room for 4 gives three characters, "Hel",
        // and the answer is the 3 that were stored.
        EXPECT_EQ(plat::SendMessage(w, Msg::GetText, 4, reinterpret_cast<LParam>(&out)), 3);
        EXPECT_EQ(out, "Hel");
        // A room of 0 means no limit here, so the whole text of five characters is stored.
        EXPECT_EQ(plat::SendMessage(w, Msg::GetText, 0, reinterpret_cast<LParam>(&out)), 5);
        EXPECT_EQ(out, "Hello");
        // Without a string to write to, the answer is 0 although the window has text.
        EXPECT_EQ(plat::SendMessage(w, Msg::GetText, 4, 0), 0);
        plat::DestroyWindow(w);
    }
    std::string out;
    // The top-level parent was created with an empty title, so the length is 0 until one is set.
    // Room for 5 then cuts "Cardfile" to "Card".
    EXPECT_EQ(plat::SendMessage(parent, Msg::GetText, 0, reinterpret_cast<LParam>(&out)), 0);
    plat::SetWindowText(parent, "Cardfile");
    EXPECT_EQ(plat::SendMessage(parent, Msg::GetText, 5, reinterpret_cast<LParam>(&out)), 4);
    EXPECT_EQ(out, "Card");
}

// ---- colours ---------------------------------------------------------------------------------

LResult ColouringParent(HWnd w, Msg msg, WParam wp, LParam lp) {
    // The control passes a structure to be filled in. Returning 1 says that the colours in it are
    // to be used; for a kind other than Edit the question falls through to DefWindowProc.
    if (msg == Msg::ControlColor) {
        auto* c = reinterpret_cast<plat::ControlColors*>(lp);
        if (c->kind == plat::ControlKind::Edit) {
            c->text = 0x000000;
            // Red is in the high byte: FF, FF, 80 becomes (255, 255, 128) in the palette check.
            c->background = 0xFFFF80;
            return 1;
        }
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST_F(ControlTest, ParentAnswersTheControlColours) {
    plat::WindowClass cls;
    cls.name = "COLOURER";
    cls.proc = ColouringParent;
    usertest::ScopedClass registered(cls);
    // Needs a parent of its own class, because the fixture's ParentProc leaves colour questions to
    // the default procedure. This window is destroyed before the class registration goes out of
    // scope.
    HWnd p = plat::CreateWindow("COLOURER", "", plat::WsOverlapped | plat::WsVisible, 0, 0, 100,
                                100, nullptr, 0);
    HWnd e = plat::CreateWindow("edit", "", plat::WsChild | plat::WsVisible, 0, 0, 50, 20, p, 500);
    app.Process();
    EXPECT_EQ(plat::WidgetOf(e)->palette().color(QPalette::Base), QColor(255, 255, 128));
    plat::DestroyWindow(p);
}

// The text colour a parent answers changes with what the control shows; the
// control asks again whenever it is invalidated.
std::uint32_t g_answeredText = 0x000000;
// Answers for any kind of control with whatever g_answeredText holds at that moment, so a test can
// change the answer between two questions.
LResult ChangingParent(HWnd w, Msg msg, WParam wp, LParam lp) {
    if (msg == Msg::ControlColor) {
        auto* c = reinterpret_cast<plat::ControlColors*>(lp);
        c->text = g_answeredText;
        c->background = 0xFFFFFF;
        return 1;
    }
    return plat::DefWindowProc(w, msg, wp, lp);
}

TEST_F(ControlTest, AnInvalidatedControlAsksForItsColoursAgain) {
    plat::WindowClass cls;
    cls.name = "RECOLOURER";
    cls.proc = ChangingParent;
    usertest::ScopedClass registered(cls);
    g_answeredText = 0x000000;
    HWnd p = plat::CreateWindow("RECOLOURER", "", plat::WsOverlapped | plat::WsVisible, 0, 0, 100,
                                100, nullptr, 0);
    HWnd e = plat::CreateWindow("edit", "", plat::WsChild | plat::WsVisible, 0, 0, 50, 20, p, 500);
    app.Process();
    EXPECT_EQ(plat::WidgetOf(e)->palette().color(QPalette::Text), QColor(0, 0, 0));
    g_answeredText = 0xFF0000;
    // Changing the variable tells the control nothing; invalidating it does. No events are
    // processed before the next check, so the new colour must be in the palette by the time this
    // call returns.
    plat::InvalidateRect(e, nullptr, true);
    EXPECT_EQ(plat::WidgetOf(e)->palette().color(QPalette::Text), QColor(255, 0, 0));
    plat::DestroyWindow(p);
}

} // namespace

namespace {

// A lined notepad: the edit paints its text, then the subclass rules lines over it.
plat::WndProc g_noteProc = nullptr;
// The saved procedure runs first, because painting the text afterwards would cover the line. Its
// result is kept and returned, so the subclass changes nothing but the picture. The device context
// is fetched and released within the one paint message.
LResult RuledNote(HWnd w, Msg msg, WParam wp, LParam lp) {
    LResult r = plat::CallWindowProc(g_noteProc, w, msg, wp, lp);
    if (msg == Msg::Paint) {
        plat::HDC dc = plat::GetDC(w);
        dc->Painter().setPen(QColor(0, 90, 255));
        dc->Painter().drawLine(0, 20, 199, 20);
        plat::ReleaseDC(w, dc);
    }
    return r;
}

TEST_F(ControlTest, SubclassedEditDrawsOverItsOwnPainting) {
    HWnd e = Make("edit", plat::EsMultiline, 100, "note");
    g_noteProc = plat::SetWindowProc(e, RuledNote);
    // grab() makes the widget paint itself into an image, which sends the paint through the
    // subclass as well.
    QImage img = plat::WidgetOf(e)->grab().toImage();
    QColor rule(0, 90, 255);
    int ruled = 0;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, 20) == rule) ++ruled;
    // Row 20 is where RuledNote draws. More than half of its pixels must have the exact colour, so
    // a frame at the edges does no harm: for an edit 200 pixels wide, at least 101.
    EXPECT_GT(ruled, img.width() / 2);
}

} // namespace

namespace {

TEST_F(ControlTest, ControlsTakeTheFontTheyAreGiven) {
    HWnd e = Make("edit", plat::EsMultiline, 500);
    // A control that was given no font answers null rather than a default.
    EXPECT_EQ(plat::GetWindowFont(e), nullptr);
    plat::LogFont lf;
    // A negative height asks for the height of the characters themselves, without the extra space
    // above them; weight 700 is bold.
    lf.height = -13;
    lf.weight = 700;
    lf.face = "Helv";
    plat::Font bold = plat::Font::Create(lf);
    plat::SetWindowFont(e, bold);
    ASSERT_NE(plat::GetWindowFont(e), nullptr);
    EXPECT_TRUE(*plat::GetWindowFont(e) == bold);
    QFont f = plat::WidgetOf(e)->font();
    // "Helv" is replaced by an installed family, and the widget must really carry that one, in
    // bold.
    EXPECT_EQ(f.family(), "Liberation Sans");
    EXPECT_TRUE(f.bold());
}

} // namespace

namespace {

TEST_F(ControlTest, ClipboardKeysKeepTheEditsLimit) {
    HWnd e = Make("edit", plat::EsMultiline, 500);
    plat::SendMessage(e, Msg::EditLimitText, 6);
    plat::SetFocus(e);
    app.Process();
    QWidget* typed = QApplication::focusWidget();
    ASSERT_NE(typed, nullptr);
    plat::SetClipboardText("0123456789");
    QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
    // Ten digits meet a limit of 6, so a paste from the keyboard is cut to what fits, and it marks
    // the text as modified just as typing does.
    EXPECT_EQ(plat::GetWindowText(e), "012345");
    EXPECT_EQ(plat::SendMessage(e, Msg::EditGetModify), 1);
    plat::SetWindowText(e, "ab");
    plat::SendMessage(e, Msg::EditSetSel, 2, 2);
    // Shift+Insert pastes as well. "ab" takes 2 of the 6 places, so four digits go in.
    QTest::keyClick(typed, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(plat::GetWindowText(e), "ab0123");
    plat::SendMessage(e, Msg::EditSetSel, 0, 2);
    // Shift+Delete cuts the selected "ab": the digits stay in the edit and the clipboard now holds
    // "ab" instead of them.
    QTest::keyClick(typed, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(plat::GetWindowText(e), "0123");
    EXPECT_EQ(plat::GetClipboardText(), "ab");
}

} // namespace
