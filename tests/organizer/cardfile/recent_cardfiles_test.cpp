/*
 * Checks the list of recently used cardfiles: its order and limit of four, its menu texts, and its
 * file format of a 16-bit count followed by 136-byte entries. Some tests decode byte vectors in
 * memory with a caller-supplied existence check; others save and load through the data directory
 * inside a temporary prefix. The data directory outlives a single test, so the tests that set it
 * reset it at their end.
 */
#include "organizer/base/data_directory.h"
#include "organizer/cardfile/recent_cardfiles.h"
#include "platform/kernel/file.h"
#include "platform/testing/temp_prefix.h"
#include "tests/support/dos_files.h"

#include <gtest/gtest.h>

namespace {

// Builds the bytes of a list file: a little-endian count, then zero-filled slots of 136 bytes,
// each with a path at its start. A count of -1 means the real number of paths; another value fakes
// a damaged file. Paths must be shorter than a slot, or the copy would run into the next one.
std::vector<std::uint8_t> FileOf(std::initializer_list<std::string> paths, int count = -1) {
    std::vector<std::uint8_t> bytes(2 + paths.size() * 136, 0);
    std::size_t n = count < 0 ? paths.size() : static_cast<std::size_t>(count);
    bytes[0] = static_cast<std::uint8_t>(n & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(n >> 8);
    std::size_t i = 0;
    for (const auto& p : paths) {
        // The second path, for example, starts at 2 + 136 = 138.
        std::copy(p.begin(), p.end(), bytes.begin() + 2 + static_cast<long>(i * 136));
        ++i;
    }
    return bytes;
}

TEST(RecentCardfiles, TheFifthPushesTheOldestOutAndAListedOneDoesNotMove) {
    plat::testing::TempPrefix prefix;
    qln::RecentCardfiles list;
    list.entries.clear();
    for (auto p : {"C:\\A.CRD", "C:\\B.CRD", "C:\\C.CRD", "C:\\D.CRD"})
        qln::AddRecentCardfile(list, p);
    EXPECT_EQ(list.entries,
              (std::vector<std::string>{"C:\\D.CRD", "C:\\C.CRD", "C:\\B.CRD", "C:\\A.CRD"}));
    // Reset after the first four additions, so that the flag shows the effect of the next call
    // alone.
    list.changed = false;
    // Case is ignored in the comparison. The listed entry keeps both its place and its spelling,
    // and the list does not count as changed.
    qln::AddRecentCardfile(list, "c:\\b.crd");
    EXPECT_EQ(list.entries[2], "C:\\B.CRD");
    EXPECT_FALSE(list.changed);
    qln::AddRecentCardfile(list, "C:\\E.CRD");
    EXPECT_EQ(list.entries,
              (std::vector<std::string>{"C:\\E.CRD", "C:\\D.CRD", "C:\\C.CRD", "C:\\B.CRD"}));
    EXPECT_TRUE(list.changed);
    EXPECT_EQ(qln::RecentMenuText(list, 0), "1. C:\\E.CRD");
    EXPECT_EQ(qln::RecentMenuText(list, 3), "4. C:\\B.CRD");
    // The menu text "2. C:\\D.CRD" must give back the path without its number.
    EXPECT_EQ(qln::PathOfRecentMenuText(qln::RecentMenuText(list, 1)), "C:\\D.CRD");
}

TEST(RecentCardfiles, LoadingKeepsFloppyEntriesAndFilesThatExist) {
    auto bytes = FileOf({"A:\\CARDS.CRD", "C:\\GONE.CRD", "b:x.crd", "C:\\HERE.CRD"});
    // The check accepts HERE.CRD only. The A: and b: entries stay although it would reject them,
    // in upper or lower case; GONE.CRD is dropped.
    auto list =
        qln::DecodeRecentCardfiles(bytes, [](const std::string& p) { return p == "C:\\HERE.CRD"; });
    EXPECT_EQ(list.entries, (std::vector<std::string>{"A:\\CARDS.CRD", "b:x.crd", "C:\\HERE.CRD"}));
}

TEST(RecentCardfiles, DamagedFilesYieldTheirWholeEntriesOnly) {
    auto all = [](const std::string&) { return true; };
    // 900 is stored as the bytes 0x84 0x03, yet only the two entries present may be read.
    auto bytes = FileOf({"A:1", "A:2"}, 900); // count far too large
    EXPECT_EQ(qln::DecodeRecentCardfiles(bytes, all).entries.size(), 2u);
    // 188 bytes hold the count, one whole entry and 50 bytes of the second, which is dropped
    // rather than read in part.
    bytes.resize(2 + 136 + 50); // second entry cut off
    EXPECT_EQ(qln::DecodeRecentCardfiles(bytes, all).entries, std::vector<std::string>{"A:1"});
    // The count has to be overwritten with 1, since the fill byte would otherwise stand in it too.
    // With no zero in the 136 bytes, the path is cut to 135 characters.
    std::vector<std::uint8_t> noTerminator(2 + 136, 'x');
    noTerminator[0] = 1;
    noTerminator[1] = 0;
    EXPECT_EQ(qln::DecodeRecentCardfiles(noTerminator, all).entries[0].size(), 135u);
    // A single byte is too short even for the count.
    EXPECT_TRUE(qln::DecodeRecentCardfiles(std::vector<std::uint8_t>{1}, all).entries.empty());
}

TEST(RecentCardfiles, SavedFileHasTheExactLayout) {
    plat::testing::TempPrefix prefix;
    ASSERT_EQ(plat::MakeDirectory("C:\\DATA"), plat::FileError::None);
    qln::SetDataDirectory("C:\\DATA");
    std::string here = "C:\\DATA\\HERE.CRD"; // exists, so it stays on reload
    ASSERT_TRUE(plat::SaveFileSafely(here, "x"));
    qln::RecentCardfiles list;
    list.entries = {here, "A:\\X.CRD"};
    ASSERT_TRUE(qln::SaveRecentCardfiles(list));
    auto bytes = qln::testing::ReadBytes("C:\\DATA\\RCTCARD.QLN");
    ASSERT_EQ(bytes.size(), 2u + 2 * 136);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 2 + static_cast<long>(here.size())),
              here);
    // The path is followed by a zero byte, which ends it within its slot.
    EXPECT_EQ(bytes[2 + here.size()], 0);
    EXPECT_EQ(std::string(bytes.begin() + 138, bytes.begin() + 146), "A:\\X.CRD");
    EXPECT_EQ(qln::LoadRecentCardfiles().entries, list.entries);
    // With the file gone, the same saved list loads without it, while the floppy entry is kept
    // unchecked.
    ASSERT_EQ(plat::DeleteFile(here), plat::FileError::None);
    EXPECT_EQ(qln::LoadRecentCardfiles().entries, std::vector<std::string>{"A:\\X.CRD"});
    qln::SetDataDirectory("");
}

TEST(RecentCardfiles, AMissingFileIsAnEmptyList) {
    plat::testing::TempPrefix prefix;
    qln::SetDataDirectory("C:\\");
    EXPECT_TRUE(qln::LoadRecentCardfiles().entries.empty());
    qln::SetDataDirectory("");
}

TEST(RecentCardfiles, OneFileIsListedOnceWhateverSpellingNamesIt) {
    plat::testing::TempPrefix prefix;
    const auto home = prefix.UseHome("home/ann");
    qln::testing::WriteBytes("H:\\CONTACTS.CRD", {'x'});
    // Spells the host path as a DOS name on drive Z: with slashes turned to backslashes and
    // letters in capitals, so /tmp/x would become Z:\\TMP\\X.
    std::string onZ = "Z:";
    for (char c : (home / "contacts.crd").string())
        onZ += c == '/' ? '\\' : static_cast<char>(std::toupper(c));

    qln::RecentCardfiles list;
    list.entries = {"H:\\CONTACTS.CRD", "C:\\OTHER.CRD"};
    list.changed = false;
    // The Z: name, the host path and the ~ form all lead to the entry already listed as
    // H:\\CONTACTS.CRD, so none may add a line or set the flag.
    for (const std::string& name :
         {onZ, (home / "contacts.crd").string(), std::string("~/contacts.crd")})
        qln::AddRecentCardfile(list, name);
    EXPECT_EQ(list.entries, (std::vector<std::string>{"H:\\CONTACTS.CRD", "C:\\OTHER.CRD"}));
    EXPECT_FALSE(list.changed);

    // A list written while the file had two spellings loads with one entry, in
    // the one spelling; a floppy entry stays as it was.
    ASSERT_EQ(plat::MakeDirectory("C:\\DATA"), plat::FileError::None);
    qln::SetDataDirectory("C:\\DATA");
    // The Z: spelling comes first and the H: spelling last. The loaded list keeps the first one's
    // place but the H: spelling.
    qln::testing::WriteBytes("C:\\DATA\\RCTCARD.QLN", FileOf({onZ, "b:x.crd", "H:\\CONTACTS.CRD"}));
    EXPECT_EQ(qln::LoadRecentCardfiles().entries,
              (std::vector<std::string>{"H:\\CONTACTS.CRD", "b:x.crd"}));
    qln::SetDataDirectory("");
}

} // namespace
