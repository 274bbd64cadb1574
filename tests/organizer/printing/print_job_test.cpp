/*
 * Checks the parts of printing that work on plain strings, so most tests need no window or
 * printer. A device line is split into name, driver and port; printer names come out of a buffer
 * of limited size; each name and its ports become list entries, and a chosen entry is turned back
 * into a device line. Only one test goes through the profile itself, and the mapping from error
 * codes to message ids is checked separately.
 */
#include "organizer/printing/print_job.h"

#include "organizer/base/string_ids.h"
#include "platform/kernel/profile.h"
#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using qln::ChoiceOfEntry;
using qln::SplitDevice;

TEST(SplitDevice, FieldsAtCommasCutToTheirLengths) {
    struct Case {
        const char* device;
        std::string name, driver, port;
    } cases[] = {
        {"PDF Printer,PDF,PDF:", "PDF Printer", "PDF", "PDF:"},
        {"HP LaserJet,HPPCL,LPT1:,extra", "HP LaserJet", "HPPCL", "LPT1:,extra"},
        {"Lonely", "Lonely", "", ""},
        {"", "", "", ""},
        {"A,B", "A", "B", ""},
    };
    // Only the first two commas divide, so the port takes the rest, as in "LPT1:,extra". Fields
    // that are missing come out empty.
    for (const Case& c : cases) {
        const qln::DeviceSetting d = SplitDevice(c.device);
        EXPECT_EQ(d.name, c.name) << c.device;
        EXPECT_EQ(d.driver, c.driver) << c.device;
        EXPECT_EQ(d.port, c.port) << c.device;
    }
    // The limits differ: of 40 characters, name and driver keep 31 each but the port keeps 32.
    const qln::DeviceSetting longOne =
        SplitDevice(std::string(40, 'n') + "," + std::string(40, 'd') + "," + std::string(40, 'p'));
    EXPECT_EQ(longOne.name, std::string(31, 'n'));
    EXPECT_EQ(longOne.driver, std::string(31, 'd'));
    EXPECT_EQ(longOne.port, std::string(32, 'p'));
}

TEST(PrintErrorMessage, ByCodeOnlyWhenNotYetReported) {
    // A cleared 0x4000 bit marks an error that has already been shown: -4 becomes -16388 and gives
    // 0, so there is no second message.
    const std::map<int, int> cases = {
        {-1, qln::kIdsCannotPrint},
        {-4, qln::kIdsPrintNoDisk},
        {-5, qln::kIdsPrintNoMemory},
        {-2, 0},           // the program's abort
        {-3, 0},           // the user's abort
        {-4 & ~0x4000, 0}, // out of disk, already reported
        {1, 0},
    };
    for (const auto& [code, id] : cases)
        EXPECT_EQ(qln::PrintErrorMessage(code), id) << code;
}

TEST(PrinterNames, AFullBufferDropsTheIncompleteLastName) {
    std::string fits;
    fits += std::string("PDF Printer") + '\0' + "HP" + '\0';
    qln::PrinterNames n = qln::PrinterNamesOf(fits, 545);
    EXPECT_FALSE(n.truncated);
    EXPECT_EQ(n.names, (std::vector<std::string>{"PDF Printer", "HP"}));

    // 543 is the buffer size less 2, the length that a full buffer returns when key names are read
    // from a profile. That length alone is the sign of truncation.
    std::string full(543, 'x');
    full[30] = '\0'; // one complete name, the rest cut off by the buffer
    n = qln::PrinterNamesOf(full, 545);
    EXPECT_TRUE(n.truncated);
    EXPECT_EQ(n.names, std::vector<std::string>{std::string(30, 'x')});
}

TEST(PrinterNames, ThirtyLongNamesInWinIniFillTheBuffer) {
    plat::testing::TempPrefix prefix;
    std::vector<std::string> written;
    for (int i = 0; i < 30; ++i) {
        std::string name = "Printer number " + std::to_string(100 + i) + " on the third floor";
        ASSERT_TRUE(plat::WriteProfileString("devices", name, "PDF,PDF:"));
        written.push_back(name);
    }
    // "PDF Printer" takes 12 characters and 13 long names take 494, which makes 506 of 543. The 37
    // left hold the text of the next name but not its NUL, so that name is dropped too.
    const qln::PrinterNames n = qln::ReadPrinterNames();
    EXPECT_TRUE(n.truncated);
    // "PDF Printer" and then the long names, 38 characters each with the NUL.
    ASSERT_EQ(n.names.size(), 1u + (543 - 12) / 38);
    EXPECT_EQ(n.names.front(), "PDF Printer");
    for (std::size_t i = 1; i < n.names.size(); ++i)
        EXPECT_EQ(n.names[i], written[i - 1]);
}

std::string DevicesOf(const std::string& name) {
    static const std::map<std::string, std::string> values = {
        {"HP LaserJet", "HPPCL,LPT1:, LPT2:"},
        {"PDF Printer", "PDF,PDF:"},
        {"Print on Demand", "CUPS,CUPS:"},
        {"Broken", "NODRIVER"},
    };
    // An unknown name gives an empty value instead of an error.
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

TEST(PrinterEntries, APrinterOnTwoPortsIsListedTwiceAndTheOneInUseFound) {
    const auto entries = qln::PrinterEntriesOf(
        {"HP LaserJet", "PDF Printer", "Broken", "Print on Demand"}, DevicesOf);
    std::vector<std::string> texts;
    for (const auto& e : entries)
        texts.push_back(e.text);
    // The blank before "LPT2:" is dropped, and "Broken" yields no entry because its value has no
    // port.
    EXPECT_EQ(texts, (std::vector<std::string>{"HP LaserJet on LPT1:", "HP LaserJet on LPT2:",
                                               "PDF Printer on PDF:", "Print on Demand on CUPS:"}));
    EXPECT_EQ(entries[1].driver, "HPPCL");
    // Case is ignored, but the port must match as well as the name; -1 means that no entry is in
    // use.
    EXPECT_EQ(qln::CurrentEntry(entries, SplitDevice("hp laserjet,HPPCL,lpt2:")), 1);
    EXPECT_EQ(qln::CurrentEntry(entries, SplitDevice("HP LaserJet,HPPCL,LPT3:")), -1);
    EXPECT_EQ(qln::CurrentEntry(entries, SplitDevice("")), -1);
}

TEST(PrinterEntries, OkTakesTheNameBeforeTheLastOnAndThePortAfterTheLastSpace) {
    // Splitting at the first " on " would leave just "Print" as the name.
    qln::EntryChoice c = ChoiceOfEntry("Print on Demand on CUPS:");
    EXPECT_EQ(c.name, "Print on Demand");
    EXPECT_EQ(c.port, "CUPS:");
    EXPECT_EQ(qln::DeviceValue(c, qln::DriverOfDevicesValue("CUPS,CUPS:")),
              "Print on Demand,CUPS,CUPS:");
    // The name is cut at 32 here, one more than SplitDevice keeps.
    c = ChoiceOfEntry(std::string(40, 'n') + " on LPT1:");
    EXPECT_EQ(c.name, std::string(32, 'n'));
    EXPECT_EQ(c.port, "LPT1:");
}

} // namespace
