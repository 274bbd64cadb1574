/*
 * Holds the command table against the resources that send its commands: menu templates 2 to 6 and
 * accelerator table 1. The menu tests flatten a template into a map from command to item text and
 * compare it, in both directions, with FindCommand and the sources bits. The accelerator test
 * reuses these maps to check that a key named in an item's text sends that item's command. Help
 * contexts and the length of one File menu are pinned as plain numbers.
 */
#include "organizer/shell/command_table.h"
#include "platform/user/keys.h"
#include "platform/user/resource_formats.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Descends into popups and keeps plain items; other kinds are dropped. A command that occurs twice
// in a menu keeps the text of its last item.
void Collect(const std::vector<plat::MenuTemplateItem>& items,
             std::map<unsigned, std::string>& out) {
    for (const auto& item : items) {
        if (item.kind == plat::MenuTemplateItem::Kind::Popup) Collect(item.items, out);
        if (item.kind == plat::MenuTemplateItem::Kind::Item) out[item.command] = item.text;
    }
}

std::map<unsigned, std::string> CommandsOfMenu(int id) {
    std::map<unsigned, std::string> out;
    auto menu = plat::FindMenuTemplate(id);
    EXPECT_TRUE(menu) << "menu " << id;
    if (menu) Collect(menu->items, out);
    return out;
}

TEST(CommandTable, MatchesTheMenusBothWays) {
    for (int menu = 2; menu <= 6; ++menu) {
        auto inMenu = CommandsOfMenu(menu);
        EXPECT_FALSE(inMenu.empty());
        for (const auto& [command, text] : inMenu) {
            const qln::CommandEntry* entry = qln::FindCommand(command);
            ASSERT_NE(entry, nullptr) << "menu " << menu << ": " << text << " " << command;
            // Bit n of sources stands for menu n, so menu 3 is tested with the mask 8.
            EXPECT_TRUE(entry->sources & (1u << menu)) << "menu " << menu << " has " << command;
        }
        for (const auto& entry : qln::CommandTable()) {
            // The reverse direction leaves out ids up to CmdRecentLast, which may claim a menu
            // without standing in its template.
            if (entry.sources & (1u << menu) && entry.id > qln::CmdRecentLast) {
                EXPECT_TRUE(inMenu.count(entry.id)) << "menu " << menu << " lacks " << entry.id;
            }
        }
    }
}

TEST(CommandTable, EveryViewIsReachableFromEveryMenu) {
    for (int menu = 2; menu <= 6; ++menu) {
        auto inMenu = CommandsOfMenu(menu);
        for (unsigned view : {141u, 201u, 400u, 145u, 200u, 321u, 357u, 358u, 322u})
            EXPECT_TRUE(inMenu.count(view)) << "menu " << menu << " view " << view;
    }
}

TEST(CommandTable, AcceleratorsMatchTheKeyTextsOfTheMenus) {
    auto table = plat::FindAcceleratorTable(1);
    ASSERT_TRUE(table);
    std::map<unsigned, unsigned> byKey; // function key -> command
    for (const auto& a : table->entries) {
        ASSERT_NE(qln::FindCommand(a.command), nullptr) << a.command;
        EXPECT_EQ(a.modifiers, 0u);
        byKey[a.key] = a.command;
    }
    const std::map<unsigned, unsigned> expected = {{1, 1200}, {2, 141}, {4, 400}, {5, 145},
                                                   {6, 200},  {7, 97},  {8, 181}, {10, 161},
                                                   {11, 202}, {12, 417}};
    // Key codes run on from KeyF1, so F12 is KeyF1 + 11.
    for (const auto& [f, command] : expected)
        EXPECT_EQ(byKey[plat::KeyF1 + f - 1], command) << "F" << f;
    EXPECT_EQ(byKey.size(), expected.size());

    // A menu item that shows a function key sends that key's command.
    for (int menu = 2; menu <= 6; ++menu)
        for (const auto& [command, text] : CommandsOfMenu(menu)) {
            // Looks for a key name at the end of the text: "\tF11" has a tab before the F and a
            // digit after it, and gives 11. An F inside a word, or after a plus sign, is passed
            // over.
            auto at = text.rfind('F');
            if (at == std::string::npos || at + 1 >= text.size() || !isdigit(text[at + 1]) ||
                (at > 0 && text[at - 1] != '\t' && text[at - 1] != ' '))
                continue;
            unsigned f = std::stoul(text.substr(at + 1));
            EXPECT_EQ(byKey[plat::KeyF1 + f - 1], command) << text;
        }
}

TEST(CommandTable, HelpContexts) {
    EXPECT_EQ(qln::HelpContextOf(1200), 0);
    EXPECT_EQ(qln::HelpContextOf(1204), 10);
    EXPECT_EQ(qln::HelpContextOf(1206), 20);
    EXPECT_EQ(qln::HelpContextOf(1207), 30);
    EXPECT_EQ(qln::HelpContextOf(1208), 50);
    EXPECT_EQ(qln::HelpContextOf(1209), 60);
    EXPECT_EQ(qln::HelpContextOf(1210), 40);
    // A command without a context gives -1, because 0 is a real context, that of 1200.
    EXPECT_EQ(qln::HelpContextOf(141), -1);
}

TEST(CommandTable, FileMenuOfTheCardfileViewLeavesRoomForTheRecentList) {
    auto menu = plat::FindMenuTemplate(2);
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->items.empty());
    EXPECT_EQ(menu->items[0].items.size(), 15u);
}

} // namespace
