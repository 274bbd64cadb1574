/*
 * Feeds short texts to the parsers for menus, accelerator tables and dialog templates and compares
 * what comes back. Each result converts to true on success and then carries a value; on failure it
 * carries an error text instead. Tests of good input therefore assert the result before they look
 * into the value. The parsers take the text directly, so no window, application fixture or
 * registered resource set is needed.
 */
#include "platform/user/keys.h"
#include "platform/user/resource_formats.h"

#include <gtest/gtest.h>

namespace {

using plat::MenuTemplateItem;

// Each "end" closes the innermost open popup. The Recent popup counts as one entry of File, which
// gives File 3 entries, and its own item is reached as items[2].items[0].
TEST(MenuFormat, NestedPopupsItemsSeparatorsAndOptions) {
    auto parsed = plat::ParseMenuTemplate("# comment\n"
                                          "popup \"&File\"\n"
                                          "  item \"&Run...\\tF7\" 97\n"
                                          "  separator\n"
                                          "  popup \"&Recent\"\n"
                                          "    item \"1. none\" 0 grayed checked\n"
                                          "  end\n"
                                          "end\n"
                                          "item \"Caf\xc3\xa9\" 8887 disabled\n");
    ASSERT_TRUE(parsed) << parsed.error;
    const auto& top = parsed.value->items;
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].kind, MenuTemplateItem::Kind::Popup);
    ASSERT_EQ(top[0].items.size(), 3u);
    EXPECT_EQ(top[0].items[0].text, "&Run...\tF7");
    EXPECT_EQ(top[0].items[0].command, 97u);
    EXPECT_EQ(top[0].items[1].kind, MenuTemplateItem::Kind::Separator);
    EXPECT_TRUE(top[0].items[2].items[0].grayed);
    EXPECT_TRUE(top[0].items[2].items[0].checked);
    // Resource files are UTF-8 and the parsed texts are not: the two bytes c3 a9 become the single
    // byte e9.
    EXPECT_EQ(top[1].text, "Caf\xe9"); // Windows-1252
    EXPECT_TRUE(top[1].disabled);
}

TEST(MenuFormat, RefusesBrokenFilesNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"popup \"A\"\n", "popup without end"},
        {"end\n", "1: end without popup"},
        {"item \"A\" 70000\n", "1: bad command id 70000"},
        {"\nitem \"A 5\n", "2: unterminated text"},
        {"item \"A\" 5 bold\n", "1: unknown option bold"},
        {"menu\n", "1: unknown statement menu"},
    };
    for (const auto& c : cases) {
        auto parsed = plat::ParseMenuTemplate(c.text);
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

// The comment and the blank line yield no entry, so six lines give four. Modifier names are
// accepted in lower case as well, as "shift" shows.
TEST(AcceleratorFormat, KeysWithModifiersToCommands) {
    auto parsed =
        plat::ParseAcceleratorTable("F4 400\nshift+Del 122\nCtrl+Alt+A 381\n# x\n\nF24 1\n");
    ASSERT_TRUE(parsed) << parsed.error;
    const auto& e = parsed.value->entries;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].key, plat::KeyF1 + 3);
    EXPECT_EQ(e[0].modifiers, 0u);
    EXPECT_EQ(e[0].command, 400u);
    EXPECT_EQ(e[1].key, plat::KeyDelete);
    EXPECT_EQ(e[1].modifiers, unsigned(plat::AccelShift));
    // A letter key is stored as the code of its capital.
    EXPECT_EQ(e[2].key, unsigned('A'));
    EXPECT_EQ(e[2].modifiers, unsigned(plat::AccelCtrl | plat::AccelAlt));
    EXPECT_EQ(e[3].key, plat::KeyF1 + 23);
    // In turn: a function key beyond F24, an unknown modifier, a missing command, a command that
    // is no number, and a modifier without a key.
    for (const char* bad : {"F25 1\n", "Meta+A 1\n", "F4\n", "F4 x\n", "Ctrl+ 5\n"})
        EXPECT_FALSE(plat::ParseAcceleratorTable(bad)) << bad;
}

TEST(DialogFormat, HeaderAndControlsWithStyles) {
    auto parsed =
        plat::ParseDialogTemplate("caption \"Duplicate Card\"\n"
                                  "font 10 \"Tms Rmn\"\n"
                                  "size 150 58\n"
                                  "position 5 6\n"
                                  "style sysmenu\n"
                                  "control static \"&Copies:\" -1 8 10 70 10 right\n"
                                  "control edit \"1\" 11 80 8 40 12 border tabstop multiline\n"
                                  "control button \"OK\" 1 20 36 44 14 default\n"
                                  "control button \"x\" 3 20 36 44 14 auto3state hidden disabled\n"
                                  "control combobox \"\" 4 1 1 9 9 dropdownlist sort\n"
                                  "control \"DAYSELECT\" \"\" 901 8 22 60 40\n");
    ASSERT_TRUE(parsed) << parsed.error;
    const auto& d = *parsed.value;
    EXPECT_EQ(d.caption, "Duplicate Card");
    EXPECT_EQ(d.fontPoints, 10);
    EXPECT_EQ(d.fontFace, "Tms Rmn");
    EXPECT_EQ(d.cx, 150);
    EXPECT_EQ(d.cy, 58);
    // The position is optional, so the test asks whether it is there; the size is required.
    ASSERT_TRUE(d.position);
    EXPECT_TRUE(d.sysMenu);
    ASSERT_EQ(d.controls.size(), 6u);
    EXPECT_EQ(d.controls[0].id, -1);
    // The kind of a control is one number within a group of style bits, so it is masked out and
    // compared as a whole. Testing a single bit could match another kind.
    EXPECT_EQ(d.controls[0].style & plat::SsKindMask, unsigned(plat::SsRight));
    // Compared in full: every control starts as a visible child, and the option words add the
    // rest.
    EXPECT_EQ(d.controls[1].style, plat::WsChild | plat::WsVisible | plat::WsBorder |
                                       plat::WsTabStop | plat::EsMultiline);
    EXPECT_EQ(d.controls[2].style & plat::BsKindMask, unsigned(plat::BsDefault));
    // The word hidden takes away the visible bit that controls get by default, while disabled adds
    // a bit. Masking both leaves just WsDisabled.
    EXPECT_EQ(d.controls[3].style & (plat::WsVisible | plat::WsDisabled),
              unsigned(plat::WsDisabled));
    EXPECT_EQ(d.controls[3].style & plat::BsKindMask, unsigned(plat::BsAuto3State));
    EXPECT_EQ(d.controls[4].style & plat::CbsKindMask, unsigned(plat::CbsDropDownList));
    EXPECT_TRUE(d.controls[4].style & plat::CbsSort);
    // A quoted class name is taken as it stands, without asking whether such a class is
    // registered. An unquoted word must be one of the known kinds.
    EXPECT_EQ(d.controls[5].className, "DAYSELECT");
    // The numbers after the text are id, x, y, width and height, so 901 8 22 60 40 gives x 8 and
    // height 40.
    EXPECT_EQ(d.controls[5].x, 8);
    EXPECT_EQ(d.controls[5].cy, 40);
}

// Apart from the first text, each one has a valid size line, so the refusal comes from the line
// after it.
TEST(DialogFormat, RefusesBrokenTemplates) {
    for (const char* bad : {
             "caption \"A\"\n",                                   // no size
             "size 10 10\ncontrol edit \"\" 1 0 0 5\n",           // short control
             "size 10 10\ncontrol widget \"\" 1 0 0 5 5\n",       // unknown class
             "size 10 10\ncontrol edit \"\" 1 0 0 5 5 default\n", // style of another class
             "size 10 10\nfont 0 \"Helv\"\n",                     // bad font size
         })
        EXPECT_FALSE(plat::ParseDialogTemplate(bad)) << bad;
}

} // namespace
