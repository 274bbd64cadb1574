/*
 * Drives the organizer through its main window, by menu commands, function keys and window
 * messages, and checks menus, captions, child windows, settings and drawn pixels. What start-up
 * reads, such as settings, win.ini entries, files on the virtual drives or a held instance lock,
 * has to be in place before Start(). Modal dialogs are answered by handlers registered before the
 * command that opens them, and what such a handler sees is copied into locals for checks made
 * afterwards. Message boxes go to the fixture's recorder, so a test can demand one by its string
 * number or demand none.
 */
#include "organizer/base/commands.h"
#include "organizer/base/profile_access.h"
#include "organizer/base/ui/display_resources.h"
#include "organizer/cardfile/recent_cardfiles.h"
#include "organizer/shell/ui/button_bar.h"
#include "organizer/views/icon_strip.h"
#include "platform/kernel/process.h"
#include "platform/testing/dialog_driver.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "tests/organizer/shell/ui/organizer_fixture.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using plat::HWnd;
using plat::Msg;

// Adds menu and geometry helpers to the shared fixture. They work on Main(), so they can be used
// only after Start() has created the window.
class Organizer : public qln::testing::OrganizerTest {
protected:
    // The query by command gives a special value when no such item exists. A grayed item still
    // counts as present, so this tells which menu is loaded, not what can be chosen.
    bool MenuHas(unsigned command) {
        return plat::GetMenuState(plat::GetMenu(Main()), command, plat::MfByCommand) !=
               plat::kMenuItemMissing;
    }
    // The main window resized as a user does it, its children laid out.
    void Resize(int x, int y, int width, int height) {
        plat::MoveWindow(Main(), x, y, width, height);
        // Lets Qt deliver the pending resize and layout events; without this a rectangle or a
        // grabbed image could still show the old size.
        QApplication::processEvents();
    }
    // A child's rectangle in the main window's client area.
    plat::Rect ChildRect(HWnd child) {
        // Both values are in screen coordinates, so subtracting the client origin leaves client
        // coordinates. A child whose left edge is at 130 on the screen, with the origin at 100,
        // gets left 30.
        const plat::Rect r = plat::GetWindowRect(child);
        const plat::Point origin = plat::ClientToScreen(Main(), {0, 0});
        return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    }
};

// Relative luminance of a colour (0 black ... 1 white), as contrast is measured.
double Luminance(QRgb c) {
    // Turns a gamma-coded channel into linear light: nearly black values on a straight line, the
    // others on a power curve. 255 gives 1, while 127 gives only about 0.21, not a half.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so pure white gives 1, and green counts most.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The two arrays run in parallel, one flag for each control number. 400, 145 and 200 are the
// windows of the other views, which exist from the start but stay hidden until their key is
// pressed.
TEST_F(Organizer, StartsInTheCardfileViewWithItsChildren) {
    Start();
    EXPECT_EQ(qln::Shell().CurrentView, 141);
    EXPECT_EQ(plat::GetWindowText(Main()), "Quillon - (untitled)");
    EXPECT_TRUE(MenuHas(qln::CmdSave));
    const int ids[] = {500, 410, 400, 145, 200, 941, 341};
    const bool visible[] = {true, true, false, false, false, true, true};
    for (int i = 0; i < 7; ++i) {
        HWnd child = plat::GetDlgItem(Main(), ids[i]);
        // Stops here on a missing control, so that its visibility is not asked of a null handle.
        ASSERT_NE(child, nullptr) << ids[i];
        EXPECT_EQ(plat::IsWindowVisible(child), visible[i]) << ids[i];
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// F2 selects the view that is already showing, so choosing it again must leave the caption alone
// and the card's edit control visible.
TEST_F(Organizer, F2InTheCardfileViewChangesNothing) {
    Start();
    Press(2);
    EXPECT_EQ(qln::Shell().CurrentView, 141);
    EXPECT_EQ(plat::GetWindowText(Main()), "Quillon - (untitled)");
    EXPECT_TRUE(plat::IsWindowVisible(qln::MainUi().cardEdit));
}

// F2 comes last so that it is a real return from another view; directly after start-up it would
// change nothing. The menu item is looked up after each key because the menu changes with the
// view.
TEST_F(Organizer, FunctionKeysReachTheViewsWithTheirCaptionsAndMenus) {
    Start();
    struct Case {
        int key, view;
        const char* caption;
        unsigned menuItem; // an item only that view's menu has
    } cases[] = {
        {4, 400, "Quillon - Calendar", qln::CmdCreateCalendar},
        {5, 145, "Quillon - Task", qln::CmdCreateTask},
        {6, 200, "Quillon - (untitled)", qln::CmdCardReport},
        {2, 141, "Quillon - (untitled)", qln::CmdSave},
    };
    for (const auto& c : cases) {
        Press(c.key);
        EXPECT_EQ(qln::Shell().CurrentView, c.view) << "F" << c.key;
        EXPECT_EQ(plat::GetWindowText(Main()), c.caption);
        EXPECT_TRUE(MenuHas(c.menuItem)) << "F" << c.key;
        EXPECT_EQ(plat::IsWindowVisible(plat::GetDlgItem(Main(), 500)), c.view == 141);
        // For the other views the view number is also the control number of the view's window.
        // View 141 is recognised by control 500, which must be visible in that view and hidden in
        // the others.
        if (c.view != 141) {
            EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(Main(), c.view)));
        }
    }
}

// A 40 by 40 window has less room than the smallest card, so the lower limits have to take over
// from the window's size.
TEST_F(Organizer, AVerySmallWindowKeepsTheCardFiveCharactersByThreeLines) {
    Start();
    plat::MoveWindow(Main(), 0, 0, 40, 40);
    plat::Rect client = plat::GetClientRect(Main());
    // Sends the size message with the actual client size, so the layout under test has run for
    // exactly these measures.
    plat::SendMessage(Main(), Msg::Size, plat::SizeRestored,
                      plat::MakeLParam(client.Width(), client.Height()));
    const auto& ui = qln::MainUi();
    // The limits are counted in font units, so the test holds for whatever font is in use: with an
    // average character of 8 pixels the card must be at least 40 wide.
    EXPECT_GE(ui.card.width, 5 * ui.metrics.averageChar);
    EXPECT_GE(ui.card.height, 3 * ui.metrics.lineHeight);
}

// The test holds the lock itself and so plays the first instance. The refused start must show its
// message, create no main window and, as the last check tells, leave the first holder's lock
// alone.
TEST_F(Organizer, ASecondInstanceIsRefusedWithMessage1284) {
    plat::InstanceLock first("Quillon");
    ASSERT_TRUE(first.Held());
    EXPECT_EQ(qln::StartOrganizer("", plat::SwShowNormal), qln::StartOutcome::Refused);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 1284);
    EXPECT_EQ(Main(), nullptr);
    EXPECT_TRUE(first.Held());
}

TEST_F(Organizer, AnEmptyDataSettingOpensTheDataDirectoryDialog) {
    qln::WriteSetting("DATA", "");
    plat::testing::DialogDriver dialogs;
    // Registered before Start() because start-up itself opens dialog 59 and waits for its answer.
    dialogs.On(59, [](HWnd dlg) {
        plat::SetWindowText(plat::GetDlgItem(dlg, 11), "C:\\ORG");
        plat::testing::PressButton(dlg, 1);
    });
    Start();
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{59});
    // The directory in memory gains a closing backslash, so that a file name can be appended to it
    // directly, while the setting keeps the path as it was typed.
    EXPECT_EQ(qln::DataDirectory(), "C:\\ORG\\");
    EXPECT_EQ(qln::DataPath("speciday.qln"), "C:\\ORG\\speciday.qln");
    EXPECT_EQ(qln::ReadSetting("DATA", 129), "C:\\ORG");
}

TEST_F(Organizer, QuickMenuItemFollowsWinIni) {
    Start();
    // Sends the message that announces the menu bar is about to be used, so that the menu is
    // prepared without a mouse.
    plat::SendMessage(Main(), Msg::InitMenu, reinterpret_cast<plat::WParam>(plat::GetMenu(Main())));
    HWnd main = Main();
    auto label = [main] {
        return plat::GetMenuString(plat::GetMenu(main), qln::CmdQuickMenu, plat::MfByCommand);
    };
    EXPECT_EQ(label(), "Install &Quick Menu");
    qln::DispatchCommand(qln::CmdQuickMenu);
    EXPECT_EQ(qln::profile::ReadWinIni("windows", "load", "", 256), "C:\\qlnqm.exe");
    // The command has changed the load entry in win.ini, so the menu is prepared once more before
    // its label is read again.
    plat::SendMessage(Main(), Msg::InitMenu, reinterpret_cast<plat::WParam>(plat::GetMenu(Main())));
    EXPECT_EQ(label(), "Remove &Quick Menu");
}

// The store is empty after Start(), so the two card commands must be gray while the calendar stays
// available. The state is masked with the grayed bit because it can carry other flags too.
TEST_F(Organizer, MenuPreparationGraysWhatNeedsCards) {
    Start();
    plat::SendMessage(Main(), Msg::InitMenu, reinterpret_cast<plat::WParam>(plat::GetMenu(Main())));
    auto bar = plat::GetMenu(Main());
    EXPECT_TRUE(plat::GetMenuState(bar, qln::CmdSaveAs, plat::MfByCommand) & plat::MfGrayed);
    EXPECT_TRUE(plat::GetMenuState(bar, qln::CmdViewCardfile, plat::MfByCommand) & plat::MfGrayed);
    EXPECT_FALSE(plat::GetMenuState(bar, qln::CmdViewCalendar, plat::MfByCommand) & plat::MfGrayed);
}

TEST_F(Organizer, SaveOfTheUntouchedEmptyCardfileShowsMessage820) {
    Start();
    qln::DispatchCommand(qln::CmdSave);
    // An assertion, not an expectation, since the next line indexes the first box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].stringId, 820);
}

TEST_F(Organizer, HelpOpensAtItsContext) {
    Start();
    qln::DispatchCommand(qln::CmdHelpCalendar);
    HWnd help = qln::MainUi().help;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(plat::IsWindowVisible(help));
    // Finding the word at position 0 is a test for a prefix: the help text must begin with
    // Calendar, and whatever follows is left open.
    EXPECT_EQ(plat::GetWindowText(plat::GetDlgItem(help, 100)).rfind("Calendar", 0), 0u);
    EXPECT_TRUE(boxes.Shown().empty());
    plat::DestroyWindow(help);
}

TEST_F(Organizer, ExitRunsTheShutdownAndWritesTheSettings) {
    Start();
    qln::DispatchCommand(qln::CmdExit);
    EXPECT_EQ(Main(), nullptr);
    // The fallback of -1 cannot be a card width, so a setting that was never written fails here.
    EXPECT_EQ(qln::ReadSettingInt("CardWidth", -1), qln::MainUi().card.width);
    EXPECT_EQ(qln::ReadSetting("default_cardfile", 129), "");
    EXPECT_TRUE(plat::QuitRequested());
}

TEST_F(Organizer, AboutShowsTheCardCount) {
    Start();
    std::string count;
    plat::testing::DialogDriver dialogs;
    // The count is copied while the dialog is open, since its controls cannot be asked once button
    // 2 has closed it.
    dialogs.On(8, [&](HWnd dlg) {
        count = plat::GetWindowText(plat::GetDlgItem(dlg, 11));
        plat::testing::PressButton(dlg, 2);
    });
    qln::DispatchCommand(qln::CmdAbout);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{8});
    EXPECT_EQ(count, "0 Cards"); // the untouched empty cardfile
}

TEST_F(Organizer, ThePrinterCheckFollowsWinIni) {
    // Written before Start() so that start-up already finds a device without a port. The later
    // change is announced by a message, and the running organizer must pick it up without a
    // restart.
    qln::profile::WriteWinIni("windows", "device", "Generic,TTY,None");
    Start();
    EXPECT_FALSE(qln::MainUi().printingAvailable);
    EXPECT_TRUE(plat::GetMenuState(plat::GetMenu(Main()), qln::CmdPrint, plat::MfByCommand) &
                plat::MfGrayed);
    qln::profile::WriteWinIni("windows", "device", "PDF,PDF,LPT1:");
    plat::SendMessage(Main(), Msg::WinIniChange);
    EXPECT_TRUE(qln::MainUi().printingAvailable);
}

TEST_F(Organizer, TheCardPopupHasItsFiveItems) {
    Start();
    auto popup = qln::MainUi().cardPopup;
    ASSERT_NE(popup, nullptr);
    // The count is checked first; after that two of the items are looked up by their command
    // numbers.
    ASSERT_EQ(plat::GetMenuItemCount(popup), 5);
    EXPECT_EQ(plat::GetMenuString(popup, 393, plat::MfByCommand), "C&ut front card");
    EXPECT_EQ(plat::GetMenuString(popup, 385, plat::MfByCommand), "Clear &buffer");
}

TEST_F(Organizer, TheFileMenuShowsTheRecentCardfilesAfterASeparator) {
    Start();
    qln::Cardfile().recent.entries = {"C:\\B.CRD", "A:\\A.CRD"};
    // The list is filled directly here, so the flag that tells the menu to rebuild its recent
    // entries has to be set by hand.
    qln::Cardfile().recent.changed = true;
    plat::HMenu file = plat::GetSubMenu(plat::GetMenu(Main()), 0);
    ASSERT_EQ(plat::GetMenuItemCount(file), 15);
    plat::SendMessage(Main(), Msg::InitMenuPopup, reinterpret_cast<plat::WParam>(file),
                      plat::MakeLParam(0, 0));
    // 15 fixed items, one separator and two entries make 18, so the entries stand at positions 16
    // and 17.
    ASSERT_EQ(plat::GetMenuItemCount(file), 18);
    EXPECT_EQ(plat::GetMenuItemID(file, 15), 0u); // the separator
    EXPECT_EQ(plat::GetMenuString(file, 16, plat::MfByPosition), "1. C:\\B.CRD");
    // Command numbers count from 0 and the labels from 1: the second entry is labelled 2 but has
    // the number 1.
    EXPECT_EQ(plat::GetMenuItemID(file, 17), 1u);
    EXPECT_EQ(plat::GetMenuString(file, 17, plat::MfByPosition), "2. A:\\A.CRD");

    // A third entry: the items are changed in place and one is added.
    qln::AddRecentCardfile(qln::Cardfile().recent, "C:\\C.CRD");
    plat::SendMessage(Main(), Msg::InitMenuPopup, reinterpret_cast<plat::WParam>(file),
                      plat::MakeLParam(0, 0));
    // One more entry and still a single separator: 15 + 1 + 3 = 19. The newest file goes to the
    // front, which moves A.CRD from second to third place.
    ASSERT_EQ(plat::GetMenuItemCount(file), 19);
    EXPECT_EQ(plat::GetMenuString(file, 16, plat::MfByPosition), "1. C:\\C.CRD");
    EXPECT_EQ(plat::GetMenuString(file, 18, plat::MfByPosition), "3. A:\\A.CRD");
}

// Between and below its clock, buttons and "tools" band the icon strip shows
// the main window's background: no white block in any view or size.
TEST_F(Organizer, TheIconStripShowsNoWhiteStripInAnyViewOrSize) {
    Start();
    struct Size {
        int width, height;
    } sizes[] = {{800, 500}, {1200, 840}, {480, 360}};
    // One pass each for the card, calendar and task views, with all three window sizes tried in
    // each.
    for (int key : {2, 4, 5}) {
        Press(key);
        for (const auto& size : sizes) {
            Resize(0, 0, size.width, size.height);
            HWnd strip = qln::MainUi().iconStrip;
            ASSERT_TRUE(plat::IsWindowVisible(strip));
            const plat::Rect r = ChildRect(strip);
            const int clientWidth = plat::GetClientRect(Main()).Width();
            // The strip ends one pixel before the client's right edge: in a client 800 wide its
            // right is 799, leaving column 799 to the main window.
            EXPECT_EQ(r.right, clientWidth - 1) << "F" << key << " " << size.width;
            // The whole main window is grabbed, not the strip alone, so the picture holds what
            // surrounds the strip too and can be read with client coordinates.
            const QImage image = plat::WidgetOf(Main())->grab().toImage();
            const int line = qln::Display().metrics.lineHeight;
            const auto drawn = [&](int y) {
                if (y < qln::ClockBottom(line) + 1) return true;
                // The tools band reaches down to the top of the button with index 4.
                if (y >= qln::ToolsBandTop(line) && y < qln::IconButtonTop(4, line)) return true;
                for (int b = 0; b < qln::kIconButtonCount; ++b) {
                    const int top = r.top + qln::IconButtonTop(b, line);
                    if (y >= top && y < top + 32) return true;
                }
                return false;
            };
            int white = 0, background = 0;
            for (int y = r.top; y < r.bottom; ++y) {
                if (drawn(y - r.top)) continue;
                for (int x = r.left; x < r.right; ++x) {
                    ++background;
                    // The mask drops the alpha byte, so only the colour decides whether a pixel is
                    // white.
                    if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) ++white;
                }
            }
            EXPECT_GT(background, 0);
            // A few white pixels are tolerated but a white block is not: of 1000 counted pixels
            // fewer than 100 may be white.
            EXPECT_LT(white, background / 10) << "F" << key << " " << size.width;
            // The column right of it and the gap left of it are the main window's background.
            for (int y = r.top; y < r.bottom; ++y) {
                // The strip's right is exclusive, so the last client column lies just outside it,
                // as does the column at left - 1.
                EXPECT_NE(image.pixel(clientWidth - 1, y) & 0xFFFFFF, 0xFFFFFFu) << y;
                EXPECT_NE(image.pixel(r.left - 1, y) & 0xFFFFFF, 0xFFFFFFu) << y;
            }
        }
    }
}

// The bar's labels are white in the calendar and task views: what lies under
// them must be dark enough to read them (a contrast of 4.5 to 1 at least).
TEST_F(Organizer, TheBarsWhiteLabelsCanBeReadInTheCalendarAndTaskViews) {
    Start();
    Resize(0, 0, 1000, 700);
    for (int key : {4, 5}) {
        Press(key);
        HWnd bar = qln::MainUi().bar;
        ASSERT_TRUE(plat::IsWindowVisible(bar)) << "F" << key;
        // Only the bar is grabbed here, so the label and box positions from the layout can be used
        // as pixel columns unchanged.
        const QImage image = plat::WidgetOf(bar)->grab().toImage();
        const qln::BarLayout& l = qln::Bar().layout;
        // "Search card:" from the bar's left edge to its box; "Quick Dial:" up to its box.
        for (auto [left, right] :
             {std::pair{l.searchLabelX, l.quickIndex.x}, std::pair{l.dialLabelX, l.quickDial.x}}) {
            std::vector<double> lum;
            for (int y = 0; y < image.height(); ++y)
                for (int x = left; x < right; ++x)
                    lum.push_back(Luminance(image.pixel(x, y)));
            // An empty range would leave no last or middle element for the lines below.
            ASSERT_FALSE(lum.empty());
            std::sort(lum.begin(), lum.end());
            // After sorting, the brightest pixel belongs to the label. The middle one belongs to
            // the background, because thin letters cover far less than half of the area.
            const double text = lum.back(), background = lum[lum.size() / 2];
            EXPECT_GT(text, 0.9) << "F" << key << ": the label is drawn in white";
            // The usual contrast ratio, with 0.05 added to both sides. For pure white, 1.05
            // divided by 4.5 allows a background luminance of about 0.18 at most.
            EXPECT_GE((text + 0.05) / (background + 0.05), 4.5) << "F" << key << " at " << left;
        }
    }
}

// Save As names no window of its own to centre on: it must still open over
// the main window, wherever that was moved and resized to, and whichever
// window is active at the time.
TEST_F(Organizer, SaveAsOpensCentredOnTheMainWindowAfterAResize) {
    Start();
    // Save As is grayed while there are no cards, so the store needs one.
    AddCard("ADAMS", "Index:ADAMS\r\n");
    Resize(300, 200, 900, 600);
    // A second top-level window with its centre near 100, 50, far from the main window's centre
    // near 750, 500. A dialog centred on the active window would miss by hundreds of pixels.
    HWnd other = plat::CreateWindow("edit", "", plat::WsOverlapped | plat::WsVisible, 0, 0, 200,
                                    100, nullptr, 0);
    ASSERT_NE(other, nullptr);
    plat::SetActiveWindow(other);
    QApplication::processEvents();
    plat::testing::DialogDriver dialogs;
    plat::Rect dialog;
    dialogs.On(2, [&](HWnd dlg) {
        dialog = plat::GetWindowRect(dlg);
        plat::testing::PressButton(dlg, 2);
    });
    Dispatch(qln::CmdSaveAs);
    EXPECT_EQ(dialogs.Opened(), std::vector<int>{2});
    const plat::Rect main = plat::GetWindowRect(Main());
    // The centre is compared with the main window's measured rectangle. The 4 pixels leave room
    // for rounding when widths and heights are halved.
    EXPECT_NEAR(dialog.left + dialog.Width() / 2, main.left + main.Width() / 2, 4);
    EXPECT_NEAR(dialog.top + dialog.Height() / 2, main.top + main.Height() / 2, 4);
    plat::DestroyWindow(other);
}

TEST_F(Organizer, TheRecentListHoldsAFileOnceAndGraysItUnderAnySpelling) {
    const auto home = prefix.UseHome("home/ann");
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first of them.
    const std::string oneCard("QLN\x01\x00\x4a\x00\x00\x00\x00", 10);
    // The stream is a temporary, so the file is closed and complete when the statement ends.
    // Binary mode keeps the bytes unchanged.
    auto write = [](const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    };
    // One card without a body and no format, as a saved file holds it.
    std::string file = oneCard + std::string(8, '\0') + std::string("\x4c\x00\x00\x00\x00", 5) +
                       std::string(51, '\0') + std::string(2, '\0') + std::string(4, '\0');
    write(home / "contacts.crd", file);
    write(prefix.OnC("other.crd"), file);
    // Spells the host path as a path on Z:, in capitals and with backslashes: /tmp/x/contacts.crd
    // becomes Z:\TMP\X\CONTACTS.CRD.
    std::string onZ = "Z:";
    for (char c : (home / "contacts.crd").string())
        onZ += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    qln::RecentCardfiles written;
    // Three entries for two files: the first and the last are the same contacts file, seen through
    // Z: and through H:.
    written.entries = {onZ, "C:\\OTHER.CRD", "H:\\CONTACTS.CRD"};
    auto bytes = qln::EncodeRecentCardfiles(written);
    write(prefix.OnC("rctcard.qln"), std::string(bytes.begin(), bytes.end()));

    Start();
    // The two spellings have become one entry, written with H: and standing in the place of the
    // first of them.
    EXPECT_EQ(qln::Cardfile().recent.entries,
              (std::vector<std::string>{"H:\\CONTACTS.CRD", "C:\\OTHER.CRD"}));
    plat::HMenu fileMenu = plat::GetSubMenu(plat::GetMenu(Main()), 0);
    auto openMenu = [&] {
        plat::SendMessage(Main(), Msg::InitMenuPopup, reinterpret_cast<plat::WParam>(fileMenu),
                          plat::MakeLParam(0, 0));
    };
    auto grayed = [&](unsigned position) {
        // Positions 16 and 17 are the first and second recent entries, after the 15 fixed items
        // and the separator.
        return (plat::GetMenuState(fileMenu, position, plat::MfByPosition) & plat::MfGrayed) != 0;
    };
    openMenu();
    Dispatch(0); // "1. H:\CONTACTS.CRD"
    ASSERT_EQ(qln::Cardfile().store.cardfilePath, "H:\\CONTACTS.CRD");
    openMenu();
    // The file that is now open is the grayed one; the other can still be chosen.
    EXPECT_TRUE(grayed(16));
    EXPECT_FALSE(grayed(17));

    // An entry still spelled the other way names the same file.
    qln::Cardfile().recent.entries = {"C:\\OTHER.CRD", onZ};
    // Assigning the entries directly goes round the merging done at start-up, so the Z: spelling
    // stays in the list. The menu must then recognise it as the open file, although the store's
    // path begins with H:.
    qln::Cardfile().recent.changed = true;
    openMenu();
    EXPECT_FALSE(grayed(16));
    EXPECT_TRUE(grayed(17));
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
