/*
 * Checks reading and writing of INI files, through the profile calls on files in a temporary
 * prefix and through ProfileText on raw bytes. The read tests lay a file down with Touch and ask
 * for values by section and key; the write tests compare the whole host file through Slurp, since
 * line ends, order and untouched lines count as much as the values. Calls without a file name go
 * to WIN.INI, which has default entries in a fresh prefix. The prefix is made first in a test,
 * because the profile calls resolve DOS names inside it.
 */
#include "platform/kernel/profile.h"
#include "platform/kernel/profile_text.h"
#include "platform/testing/temp_prefix.h"
#include "tests/platform/kernel/host_files.h"

#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using kerneltest::Slurp;
using kerneltest::Touch;

namespace {

// A name without a path resolves to the Windows directory, which is why the tests find this file
// as windows/qlnini.ini.
constexpr std::string_view kIni = "qlnini.ini";

} // namespace

TEST(Profile, ReadsWithoutRegardToCaseTable) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("windows/qlnini.ini"), "; settings\r\n"
                                            "[QUILLON]\r\n"
                                            "DATA = C:\\QUILLON\\DATA\\ \r\n"
                                            "CardWidth=  320px\r\n"
                                            "Neg=-17\r\n"
                                            "Plus=+5\r\n"
                                            "Word=abc\r\n"
                                            "Huge=99999999999\r\n"
                                            "Quoted=\"  spaced  \"\r\n"
                                            "data=second DATA is ignored\r\n"
                                            "Empty=\r\n"
                                            "[Other]\r\n"
                                            "Data=other\r\n"
                                            "[quillon]\r\n"
                                            "Late=a second Quillon section is ignored\r\n");

    // Blanks around the section name asked for, and around the key and value in the file, do not
    // count. A key that is present with an empty value gives "", not the default; quotes keep the
    // blanks inside them and are themselves removed.
    struct Case {
        const char* section;
        const char* key;
        const char* value; // with default "dflt"
    } cases[] = {
        {"Quillon", "Data", "C:\\QUILLON\\DATA\\"},
        {"quillon", "DATA", "C:\\QUILLON\\DATA\\"},
        {" Quillon ", "data", "C:\\QUILLON\\DATA\\"},
        {"QUILLON", "Quoted", "  spaced  "},
        {"QUILLON", "Empty", ""},
        {"QUILLON", "Missing", "dflt"},
        {"QUILLON", "Late", "dflt"},
        {"Other", "DATA", "other"},
        {"Nothing", "Data", "dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::ReadProfileString(c.section, c.key, "dflt", 128, kIni), c.value)
            << c.section << "/" << c.key;

    // The number is read from the start of the value and stops at the first other character, so
    // "320px" gives 320. A present key without digits gives 0, and the default is used just for a
    // missing key. 99999999999 does not fit an int and is held at INT_MAX.
    struct IntCase {
        const char* key;
        int value; // with default 42
    } ints[] = {{"CardWidth", 320}, {"Neg", -17},    {"Plus", 5},      {"Word", 0},
                {"Empty", 0},       {"Missing", 42}, {"Huge", INT_MAX}};
    for (const auto& c : ints)
        EXPECT_EQ(plat::ReadProfileInt("Quillon", c.key, 42, kIni), c.value) << c.key;

    // Keys come in file order and in the file's spelling. The repeated "data" is not listed again,
    // and "Late" is absent because it stands in the second section of the same name.
    EXPECT_EQ(plat::ProfileKeys("quillon", kIni),
              (std::vector<std::string>{"DATA", "CardWidth", "Neg", "Plus", "Word", "Huge",
                                        "Quoted", "Empty"}));
    EXPECT_EQ(plat::ProfileSections(kIni), (std::vector<std::string>{"QUILLON", "Other"}));
}

TEST(Profile, ValuesAreCutToTheBufferSize) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("windows/qlnini.ini"), "[Quillon]\r\nName=ABCDEFGHIJ\r\n");
    // The size counts a terminator, as for a C buffer: size 5 leaves room for "ABCD", sizes 0 and
    // 1 for nothing, and 11 is the smallest that holds all ten letters.
    struct Case {
        std::size_t size;
        const char* value;
    } cases[] = {{0, ""}, {1, ""}, {2, "A"}, {5, "ABCD"}, {11, "ABCDEFGHIJ"}, {128, "ABCDEFGHIJ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(plat::ReadProfileString("Quillon", "Name", "", c.size, kIni), c.value) << c.size;
        // The default is cut by the same rule and also loses its trailing blanks. The test for
        // size 0 keeps the unsigned subtraction from wrapping, which would make substr return the
        // whole text.
        EXPECT_EQ(plat::ReadProfileString("Quillon", "None", "0123456789   ", c.size, kIni),
                  std::string("0123456789").substr(0, c.size ? c.size - 1 : 0))
            << c.size;
    }
}

TEST(Profile, MissingFileGivesDefaults) {
    plat::testing::TempPrefix prefix;
    EXPECT_EQ(plat::ReadProfileString("Quillon", "DATA", "", 128, kIni), "");
    EXPECT_EQ(plat::ReadProfileString("Quillon", "Modem", "Com2,2,T", 128, kIni), "Com2,2,T");
    EXPECT_EQ(plat::ReadProfileInt("Quillon", "HASMODEM", 1, kIni), 1);
    EXPECT_TRUE(plat::ProfileKeys("Quillon", kIni).empty());
    EXPECT_FALSE(fs::exists(prefix.OnC("windows/qlnini.ini"))); // reading creates nothing
}

TEST(Profile, WritingCreatesFileAndSectionWithCrLfLines) {
    plat::testing::TempPrefix prefix;
    EXPECT_TRUE(plat::WriteProfileString("Quillon", "DATA", "C:\\QUILLON\\DATA\\", kIni));
    EXPECT_EQ(Slurp(prefix.OnC("windows/qlnini.ini")), "[Quillon]\r\nDATA=C:\\QUILLON\\DATA\\\r\n");

    EXPECT_TRUE(plat::WriteProfileString("QUILLON", "CardWidth", "320", kIni));
    // The value is replaced in place: the line keeps its position and its first spelling, DATA,
    // though the call wrote "data".
    EXPECT_TRUE(plat::WriteProfileString("quillon", "data", "D:\\", kIni)); // same key
    EXPECT_TRUE(plat::WriteProfileString("Other", "Music", "1", kIni));
    // Both high characters are single Windows-1252 bytes and must reach the file unchanged,
    // without conversion to UTF-8.
    EXPECT_TRUE(plat::WriteProfileString("Quillon", "Name", "M\xFCller \x80", kIni));
    // A new section is set off by a blank line, and Name, written after [Other] was added, still
    // goes into its own section above that blank line.
    EXPECT_EQ(Slurp(prefix.OnC("windows/qlnini.ini")),
              "[Quillon]\r\nDATA=D:\\\r\nCardWidth=320\r\nName=M\xFCller \x80\r\n"
              "\r\n[Other]\r\nMusic=1\r\n");
    EXPECT_EQ(plat::ReadProfileString("Quillon", "Name", "", 64, kIni), "M\xFCller \x80");

    EXPECT_TRUE(plat::DeleteProfileKey("QUILLON", "cardwidth", kIni));
    // Deleting a key that is not there counts as success and changes nothing.
    EXPECT_TRUE(plat::DeleteProfileKey("QUILLON", "never", kIni));
    EXPECT_TRUE(plat::DeleteProfileSection("other", kIni));
    // The blank line that set off [Other] has gone together with the section.
    EXPECT_EQ(Slurp(prefix.OnC("windows/qlnini.ini")),
              "[Quillon]\r\nDATA=D:\\\r\nName=M\xFCller \x80\r\n");
}

TEST(Profile, WritesKeepOtherLinesAndAddKeysAtTheSectionEnd) {
    plat::testing::TempPrefix prefix;
    // Bare LF line ends, a line without "=" and no newline at the end of the file: input that a
    // write must carry over.
    Touch(prefix.OnC("windows/qlnini.ini"),
          "; comment\n[Quillon]\nDATA=C:\\\n\n[Other]\nodd line\nX=1");
    EXPECT_TRUE(plat::WriteProfileString("Quillon", "Music", "0", kIni));
    // One write turns every line end into CR LF and closes the last line. The new key goes after
    // the last line of its section that is not blank, so the gap before [Other] stays, and "odd
    // line" is kept.
    EXPECT_EQ(
        Slurp(prefix.OnC("windows/qlnini.ini")),
        "; comment\r\n[Quillon]\r\nDATA=C:\\\r\nMusic=0\r\n\r\n[Other]\r\nodd line\r\nX=1\r\n");
}

TEST(Profile, RefusesWhatCannotBeStoredOnOneLine) {
    plat::testing::TempPrefix prefix;
    // A line break would spill the value onto a second line, "=" would end the key early and "]"
    // would end the section name early. The last three calls fail because of the file name: a
    // missing directory, a missing drive and a wildcard.
    EXPECT_FALSE(plat::WriteProfileString("Quillon", "Key", "two\r\nlines", kIni));
    EXPECT_FALSE(plat::WriteProfileString("Quillon", "A=B", "x", kIni));
    EXPECT_FALSE(plat::WriteProfileString("Quillon", "", "x", kIni));
    EXPECT_FALSE(plat::WriteProfileString("Quil]lon", "Key", "x", kIni));
    EXPECT_FALSE(plat::WriteProfileString("Quillon", "Key", "x", "C:\\NODIR\\X.INI"));
    EXPECT_FALSE(plat::WriteProfileString("Quillon", "Key", "x", "A:\\X.INI"));
    EXPECT_FALSE(plat::WriteProfileString("Quillon", "Key", "x", "X?.INI"));
    EXPECT_FALSE(fs::exists(prefix.OnC("windows/qlnini.ini")));
}

TEST(Profile, FileNamesWithAPathAreUsedAsGiven) {
    plat::testing::TempPrefix prefix;
    // The directory is made by hand because a profile write does not create one; the C:\NODIR case
    // in the test above is refused.
    fs::create_directories(prefix.OnC("setup"));
    EXPECT_EQ(plat::ProfileFileName("qlnini.ini"), "C:\\WINDOWS\\QLNINI.INI");
    EXPECT_EQ(plat::ProfileFileName("C:\\SETUP\\INSTALL.INF"), "C:\\SETUP\\INSTALL.INF");
    EXPECT_TRUE(plat::WriteProfileString("disks", "1", "Disk 1", "C:\\SETUP\\INSTALL.INF"));
    EXPECT_EQ(Slurp(prefix.OnC("setup/install.inf")), "[disks]\r\n1=Disk 1\r\n");
}

TEST(Profile, FreshWinIniDefaults) {
    plat::testing::TempPrefix prefix;
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"windows", "device", "PDF Printer,PDF,PDF:"},
        {"devices", "PDF Printer", "PDF,PDF:"},
        {"FontSubstitutes", "Helv", "Liberation Sans"},
        {"FontSubstitutes", "Tms Rmn", "Liberation Serif"},
        {"FontSubstitutes", "Courier", "Liberation Mono"},
        {"intl", "sDate", "/"},
        {"intl", "sTime", ":"},
        {"intl", "s1159", "AM"},
        {"intl", "s2359", "PM"},
        {"Ports", "COM2:", "9600,n,8,1,x"},
        {"windows", "load", ""},
    };
    // The default "?" tells a missing key from an empty value, so "load" must really be present
    // with nothing after it.
    for (const auto& c : cases)
        EXPECT_EQ(plat::ReadProfileString(c.section, c.key, "?", 256), c.value) << c.key;
    // Here -1 plays the same part: a result of 0 has to come from the file.
    EXPECT_EQ(plat::ReadProfileInt("intl", "iDate", -1), 0);
    EXPECT_EQ(plat::ReadProfileInt("intl", "iTime", -1), 0);
    EXPECT_TRUE(plat::ProfileKeys("Quillon").empty());
    // An existing WIN.INI is never rewritten.
    plat::WriteProfileString("windows", "load", "C:\\QUILLON\\QLNQM.EXE");
    plat::ResetPrefixState();
    // The value written before the reset must come back, not the empty "load" of a fresh file.
    EXPECT_EQ(plat::ReadProfileString("windows", "load", "", 256), "C:\\QUILLON\\QLNQM.EXE");
}

TEST(ProfileText, SurvivesOddBytes) {
    // A lone CR ends a line just as LF does, so [sec] and k=v are lines of their own. "[unclosed"
    // opens no section, which leaves k2 in [sec].
    const char raw[] = "[a\0b]\r[sec]\rk=v\r\r\n\x1A\xFF=\xFE\n[unclosed\nk2=\0\n=novalue\n";
    // The length is passed because a string built from the bare pointer would stop at the first
    // zero byte, after "[a". The 1 taken off is the literal's own terminator.
    const std::string bytes(raw, sizeof raw - 1);
    plat::ProfileText text(bytes);
    EXPECT_EQ(text.Find("sec", "k"), "v");
    // The byte 0x1A, the old DOS end-of-file mark, does not end the text here; it is part of the
    // key.
    EXPECT_EQ(text.Find("sec", "\x1A\xFF"), "\xFE");
    EXPECT_EQ(text.Find("sec", "k2"), std::string(1, '\0'));
    EXPECT_EQ(text.Sections(), (std::vector<std::string>{std::string("a\0b", 3), "sec"}));
    // Bytes() must be stable: parsing its output and writing it again gives the same bytes, so
    // repeated saves do not alter a file.
    EXPECT_EQ(plat::ProfileText(text.Bytes()).Bytes(), text.Bytes());
}
