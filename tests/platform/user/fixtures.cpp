// Small resource files of each kind, registered as the set "usertest".
#include "tests/platform/user/fixtures.h"

#include "platform/kernel/resource_registry.h"

namespace {

// Tests address these entries both by command and by zero-based position, so adding or moving a
// line shifts their numbers. In the File popup, Open sits at position 1, the separator at 3, and
// the popup has 5 entries in all. The doubled backslash keeps a literal \t in the resource text,
// which the menu parser turns into a tab.
const char kMenu[] = "# the test menu\n"
                     "popup \"&File\"\n"
                     "  item \"&New\" 101\n"
                     "  item \"&Open...\" 102\n"
                     "  item \"&Tag One       F12\" 417\n"
                     "  separator\n"
                     "  item \"E&xit\" 999\n"
                     "end\n"
                     "popup \"&View\"\n"
                     "  item \"C&alendar\\tF4\" 400\n"
                     "  popup \"Week at a &Glance\"\n"
                     "    item \"&Event\" 321\n"
                     "  end\n"
                     "end\n";

// Command 400 is also the Calendar item of kMenu, so a test can gray that item and watch what F4
// does.
const char kAccelerators[] = "F4 400\n"
                             "Shift+Del 122\n"
                             "Ctrl+Ins 123\n";

const char kDialog[] = "caption \"Duplicate Card\"\n"
                       "font 8 \"Helv\"\n"
                       "size 150 80\n"
                       "style sysmenu\n"
                       "control static \"&Number of copies:\" -1 8 10 70 10\n"
                       "control edit \"\" 11 80 8 40 12 border tabstop autohscroll\n"
                       "control button \"&Keep notes\" 12 8 26 80 12 autocheckbox tabstop\n"
                       "control \"MARKER\" \"\" 13 100 26 20 12\n"
                       "control button \"OK\" 1 20 56 44 14 default tabstop\n"
                       "control button \"Cancel\" 2 86 56 44 14 tabstop\n";

const char kBadDialog[] = "size 50 50\n"
                          "control \"NOSUCHCLASS\" \"\" 5 1 1 5 5\n";

// The number in each path is the id the loaders take, and the minus 1 drops the terminating zero
// of the literal.
const plat::EmbeddedFile kFiles[] = {
    {"menus/9.menu", {kMenu, sizeof kMenu - 1}},
    {"accelerators/9.acc", {kAccelerators, sizeof kAccelerators - 1}},
    {"dialogs/9.dlg", {kDialog, sizeof kDialog - 1}},
    {"dialogs/10.dlg", {kBadDialog, sizeof kBadDialog - 1}},
};

// Initialising this constant does the registering; nothing reads its value.
[[maybe_unused]] const bool registered = plat::RegisterEmbeddedFiles(usertest::kSet, kFiles);

} // namespace
