/*
 * Checks the settings store and the data directory read from it. Values are written and read by
 * key object, by name or by string number, and all three reach the same entry. ReadDataDirectory
 * takes the DATA setting, calls the given function only when that is empty, and keeps the result
 * as shared state that DataPath puts before file names.
 */
#include "organizer/base/data_directory.h"
#include "organizer/base/profile_access.h"
#include "organizer/base/settings.h"

#include "platform/testing/temp_prefix.h"

#include <gtest/gtest.h>

namespace {

class Settings : public ::testing::Test {
protected:
    // The data directory is global, so it is cleared before and after each test to keep one test's
    // value out of the next.
    void SetUp() override { qln::SetDataDirectory(""); }
    void TearDown() override { qln::SetDataDirectory(""); }
    // An optional, so that a test can swap its prefix for a new one halfway through.
    std::optional<plat::testing::TempPrefix> prefix{std::in_place};
};

TEST_F(Settings, MissingKeysGiveTheDefaultsOfTheTable) {
    using namespace qln::keys;
    // The names are compared letter by letter because stored values are found by them; another
    // spelling would give the default instead of the user's value.
    struct IntCase {
        const qln::SettingKey& key;
        std::string_view name;
        int value;
    } ints[] = {{CardWidth, "CardWidth", 0},
                {CardHeight, "CardHeight", 0},
                {AutoTaskForward, "AUTOTASKFORWARD", 0},
                {AutoCallForward, "AUTOCALLFORWARD", 0},
                {HasModem, "HASMODEM", 1},
                {DialPrefix, "Dial_Prefix", 0},
                {DialSuffix, "Dial_Surfix", 0},
                {DialCreditCard, "Dial_Credit_Card", 0},
                {Dial1, "Dial_1", 0},
                {International, "International", 0},
                {Music, "Music", 1}};
    for (const auto& c : ints) {
        EXPECT_EQ(qln::KeyName(c.key), c.name);
        EXPECT_EQ(qln::ReadSettingInt(c.key), c.value) << c.name;
    }
    struct TextCase {
        const qln::SettingKey& key;
        std::string_view name;
        std::string_view value;
    } texts[] = {{Data, "DATA", ""},
                 {DefaultCardfile, "default_cardfile", ""},
                 {Modem, "Modem", "Com2,2,T"},
                 {CallingCard, "CALLINGCARD", ""},
                 {Prefix, "PREFIX", ""},
                 {Suffix, "SUFFIX", ""},
                 {HangupPrefix, "HangupPrefx", "+++"},
                 {HangupSuffix, "HangupSuffx", "ATH"}};
    for (const auto& c : texts) {
        EXPECT_EQ(qln::KeyName(c.key), c.name);
        EXPECT_EQ(qln::ReadSetting(c.key), c.value) << c.name;
    }
}

TEST_F(Settings, KeysAndSectionIgnoreCaseAndReadsRespectTheBufferSize) {
    qln::profile::WritePrivate("QLNINI.INI", "QUILLON", "data", "C:\\ORG");
    EXPECT_EQ(qln::ReadSetting("DATA", 128), "C:\\ORG");
    // The size counts the closing NUL, so 4 leaves room for the three characters "C:\".
    EXPECT_EQ(qln::ReadSetting("Data", 4), "C:\\");
    // Number 1244 stands for the CardWidth name, so the reads by name and by number below find the
    // same value.
    qln::WriteSetting(1244, "480");
    EXPECT_EQ(qln::ReadSettingInt("cardwidth", 0), 480);
    EXPECT_EQ(qln::ReadSettingInt(1244, 0), 480);
    EXPECT_EQ(qln::ReadSetting(1244, 256), "480");
    qln::WriteSetting(qln::keys::Prefix, "1234567890123456789012");
    EXPECT_EQ(qln::ReadSetting(qln::keys::Prefix), "1234567890123456789"); // up to 19
    qln::WriteSetting("HASMODEM", "no");
    // The default of 1 applies only when the key is absent; text that is not a number reads as 0.
    EXPECT_EQ(qln::ReadSettingInt(qln::keys::HasModem), 0); // present but not a number
}

TEST_F(Settings, DataDirectoryAlwaysEndsInABackslash) {
    struct Case {
        std::string_view data;
        std::string_view directory;
    } cases[] = {{"C:\\ORG", "C:\\ORG\\"}, {"C:\\QUILLON\\DATA\\", "C:\\QUILLON\\DATA\\"}};
    for (const auto& c : cases) {
        qln::WriteSetting("DATA", c.data);
        bool asked = false;
        qln::ReadDataDirectory([&] {
            asked = true;
            return std::optional<std::string>{};
        });
        EXPECT_FALSE(asked);
        EXPECT_EQ(qln::DataDirectory(), c.directory);
    }
    EXPECT_EQ(qln::DataPath("crdindex.qln"), "C:\\QUILLON\\DATA\\crdindex.qln");
    qln::WriteSetting("DATA", "C:\\ORG");
    // No function is given, as none is called while DATA has a value.
    qln::ReadDataDirectory({});
    EXPECT_EQ(qln::DataPath(939), "C:\\ORG\\RCTCARD.QLN");
}

TEST_F(Settings, AnEmptyDataSettingAsksForTheDirectory) {
    struct Case {
        std::optional<std::string> answer; // nothing = Cancel
        std::string_view directory;
        std::string_view stored;
    } cases[] = {{std::string("D:\\MINE"), "D:\\MINE\\", "D:\\MINE"},
                 {std::string(""), "", ""},
                 {std::nullopt, "", ""}};
    for (const auto& c : cases) {
        // Each case needs a new prefix: the first stores its answer in DATA, and with that still
        // there the next case would not be asked.
        prefix.reset();
        prefix.emplace();
        int asked = 0;
        qln::ReadDataDirectory([&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(qln::DataDirectory(), c.directory);
        // DATA keeps the answer as typed; the backslash is added only to the directory in memory.
        // An empty answer gets no backslash, so paths stay bare file names.
        EXPECT_EQ(qln::ReadSetting("DATA", 129), c.stored);
        EXPECT_EQ(qln::DataPath("x.qln"), std::string(c.directory) + "x.qln");
    }
}

TEST_F(Settings, ADataValueAtItsLimitIsKeptWhole) {
    // With the added backslash the directory is 129 characters long, and neither the read nor the
    // joining may cut it.
    std::string longest(128, 'D');
    qln::WriteSetting("DATA", longest);
    qln::ReadDataDirectory({});
    EXPECT_EQ(qln::DataDirectory(), longest + "\\");
    EXPECT_EQ(qln::DataPath("MASTERTK.QLN"), longest + "\\MASTERTK.QLN");
}

} // namespace
