/*
 * Exercises the mapping between DOS names and host paths in both directions, from the choice of
 * prefix directory and drive map through qualifying, case-blind resolution and wildcards to the
 * one canonical spelling of a file. Tests that need drives build a TempPrefix first, because the
 * prefix, the drive map and the current directories are state shared by the whole process. Where a
 * test changes prefix.ini or the environment afterwards, it must call ResetPrefixState() before
 * the next query, or the earlier answer may still stand. Many tests are tables run through one
 * loop.
 */
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/prefix.h"
#include "platform/testing/temp_prefix.h"
#include "tests/platform/kernel/host_files.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using kerneltest::Touch;
using plat::FileError;

namespace {

// Sets (or, with nullptr, unsets) an environment variable for a scope.
class EnvVar {
public:
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer that getenv returned. A variable that was not set leaves old_ empty, which keeps
    // "unset" apart from "set to an empty string".
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Kept as a bare pointer, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

// An explicit prefix is used as it stands, while the XDG directory gets "quillon" appended. An
// empty QUILLON_PREFIX counts as unset, and a relative XDG_DATA_HOME is passed over in favour of
// HOME.
TEST(Prefix, ChosenFromQuillonPrefixThenXdgDataHomeThenHome) {
    plat::testing::TempPrefix scratch; // puts QUILLON_PREFIX and the state back afterwards
    const fs::path base = scratch.Dir() / "env";
    const std::string explicitDir = (base / "explicit").string(), xdg = (base / "xdg").string();
    // Declared after scratch and so destroyed before it: HOME has its real value again when the
    // scratch prefix is taken down.
    EnvVar home("HOME", (base / "home").c_str());
    struct Case {
        const char* quillonPrefix;
        const char* xdgDataHome;
        fs::path expected;
    } cases[] = {
        {explicitDir.c_str(), xdg.c_str(), base / "explicit"},
        {nullptr, xdg.c_str(), base / "xdg/quillon"},
        {"", xdg.c_str(), base / "xdg/quillon"},
        {nullptr, "relative/ignored", base / "home/.local/share/quillon"},
        {nullptr, nullptr, base / "home/.local/share/quillon"},
    };
    for (const auto& c : cases) {
        EnvVar q("QUILLON_PREFIX", c.quillonPrefix);
        EnvVar x("XDG_DATA_HOME", c.xdgDataHome);
        // Forgets the prefix of the case before, so that the query below reads the variables just
        // set.
        plat::ResetPrefixState();
        EXPECT_EQ(plat::PrefixDirectory(), c.expected);
        // Asking for the directory also sets the prefix up: nothing in this test makes win.ini
        // itself.
        EXPECT_TRUE(fs::is_regular_file(c.expected / "c/windows/win.ini")) << c.expected;
    }
    // By now q and x have put their variables back, so the prefix chosen under the last case's
    // values must be forgotten too.
    plat::ResetPrefixState();
}

TEST(Prefix, FreshPrefixHasDrivesWindowsDirectoryAndNothingElse) {
    plat::testing::TempPrefix prefix;
    EXPECT_EQ(plat::PrefixDirectory(), prefix.Dir());
    EXPECT_EQ(plat::DriveRoot('C'), prefix.Dir() / "c");
    // Drive letters are taken in either case.
    EXPECT_EQ(plat::DriveRoot('z'), fs::path("/"));
    // The root is expected in normal form, so a HOME written like /home//ann has to be normalised
    // before the two can be compared.
    EXPECT_EQ(plat::DriveRoot('H'), fs::path(std::getenv("HOME")).lexically_normal());
    EXPECT_EQ(plat::MappedDrives(), (std::vector<char>{'C', 'H', 'Z'}));
    EXPECT_TRUE(fs::is_regular_file(prefix.Dir() / "c/windows/win.ini"));
    EXPECT_TRUE(fs::is_directory(prefix.Dir() / "c/temp"));
    // Nothing the organizer or installer owns.
    EXPECT_FALSE(fs::exists(prefix.Dir() / "c/windows/qlnini.ini"));
    EXPECT_FALSE(fs::exists(prefix.Dir() / "c/quillon"));
}

// The [Drives] section replaces the default map instead of adding to it: Z: with an empty value
// maps nowhere, and H:, which a fresh prefix has, is gone because it is not listed. Relative roots
// such as "floppy" lie under the prefix directory.
TEST(Prefix, DriveMapComesFromPrefixIni) {
    plat::testing::TempPrefix prefix;
    fs::create_directories(prefix.Dir() / "floppy");
    // Keys that are no drive letter (an accented letter, a digit, two letters) map nothing.
    Touch(prefix.Dir() / "prefix.ini",
          "[Drives]\r\nC=c\r\nA=floppy\r\nZ=\r\n\xE9=floppy\r\n1=floppy\r\nAB=floppy\r\n");
    plat::ResetPrefixState();
    EXPECT_EQ(plat::DriveRoot('A'), prefix.Dir() / "floppy");
    EXPECT_TRUE(plat::DriveRoot('Z').empty());
    EXPECT_TRUE(plat::DriveRoot('H').empty());
    // The letters come back in alphabetical order, although the file lists C before A.
    EXPECT_EQ(plat::MappedDrives(), (std::vector<char>{'A', 'C'}));
}

// Names without a drive start at the current directory. For ".\a\.\b\..\c.txt" the dots fall away,
// A and B are added, ".." takes B off again and C.TXT follows, giving A\C.TXT below
// C:\QUILLON\DATA. Climbing above the root does not parse: from two levels deep, the third ".."
// has nothing left to remove.
TEST(DosPath, QualifyTable) {
    plat::testing::TempPrefix prefix;
    fs::create_directories(prefix.OnC("quillon/data"));
    ASSERT_EQ(plat::SetCurrentDirectory("c:\\quillon\\data"), FileError::None);
    // The directory was set in lower case but is reported in upper case, as qualified names are.
    EXPECT_EQ(plat::CurrentDirectory(), "C:\\QUILLON\\DATA");

    struct Case {
        const char* name;
        const char* qualified; // nullptr: does not parse
    } cases[] = {
        {"x.qln", "C:\\QUILLON\\DATA\\X.QLN"},
        {"  x.qln  ", "C:\\QUILLON\\DATA\\X.QLN"},
        {"..\\CARDS.CRD", "C:\\QUILLON\\CARDS.CRD"},
        {".\\a\\.\\b\\..\\c.txt", "C:\\QUILLON\\DATA\\A\\C.TXT"},
        {"\\autoexec.bat", "C:\\AUTOEXEC.BAT"},
        {"c:letter.txt", "C:\\QUILLON\\DATA\\LETTER.TXT"},
        {"d:letter.txt", "D:\\LETTER.TXT"},
        {"a:\\cards.crd", "A:\\CARDS.CRD"},
        {"C:/quillon//data/x.qln", "C:\\QUILLON\\DATA\\X.QLN"},
        {"X.", "C:\\QUILLON\\DATA\\X"},
        {"C:\\", "C:\\"},
        {"C:\\..", nullptr},
        {"..\\..\\..", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"*.CRD", nullptr},
        {"a?.crd", nullptr},
        {"a|b", nullptr},
        {"a<b", nullptr},
        {"a\"b", nullptr},
        {"a\tb", nullptr},
        {"ab:c", nullptr},
        {"1:\\x", nullptr},
        {"...", nullptr},
    };
    for (const auto& c : cases) {
        // Qualifying works on the text and needs no mapped drive: a fresh prefix has neither A:
        // nor D:, yet both give a name. With no current directory set on D:, "d:letter.txt" starts
        // at its root.
        auto q = plat::QualifyDosName(c.name);
        if (c.qualified) {
            ASSERT_TRUE(q) << c.name;
            EXPECT_EQ(*q, c.qualified) << c.name;
        } else {
            EXPECT_FALSE(q) << c.name << " -> " << q.value_or("");
        }
    }
}

TEST(DosPath, LengthLimits) {
    plat::testing::TempPrefix prefix;
    // One component may hold 255 characters; one more is refused, even though the whole name is
    // well short of what the drive and path could need.
    EXPECT_TRUE(plat::QualifyDosName("C:\\" + std::string(255, 'A')));
    EXPECT_FALSE(plat::QualifyDosName("C:\\" + std::string(256, 'A')));
    std::string deep = "C:";
    // Each pass adds nine characters, a backslash and eight letters, and the loop stops when nine
    // more would exceed kMaxDosName. So deep still qualifies, and the same component once more
    // takes it over the limit.
    while (deep.size() + 9 <= plat::kMaxDosName)
        deep += "\\ABCDEFGH";
    EXPECT_TRUE(plat::QualifyDosName(deep));
    EXPECT_FALSE(plat::QualifyDosName(deep + "\\ABCDEFGH"));
}

TEST(DosPath, ResolvesComponentsWithoutRegardToCase) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("quillon/data/x.qln"), "x");
    Touch(prefix.OnC("Letters/Smith.Crd"), "s");

    // The host path is filled in on failure too: parts found on disk keep their spelling there,
    // and the remainder is written in lower case. FileNotFound means that only the last part is
    // missing; PathNotFound means that a part before it is missing or, as with X.QLN\Y, is a file.
    struct Case {
        const char* name;
        const char* host; // relative to c/
        FileError error;
    } cases[] = {
        {"C:\\QUILLON\\DATA\\X.QLN", "quillon/data/x.qln", FileError::None},
        {"c:\\Quillon\\Data\\x.Qln", "quillon/data/x.qln", FileError::None},
        {"C:\\LETTERS\\SMITH.CRD", "Letters/Smith.Crd", FileError::None},
        {"C:\\LETTERS\\NEW.CRD", "Letters/new.crd", FileError::FileNotFound},
        {"C:\\NOWHERE\\NEW.CRD", "nowhere/new.crd", FileError::PathNotFound},
        {"C:\\QUILLON\\DATA\\X.QLN\\Y", "quillon/data/x.qln/y", FileError::PathNotFound},
    };
    for (const auto& c : cases) {
        plat::ResolvedPath r = plat::ResolveDosName(c.name);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.host, prefix.OnC(c.host)) << c.name;
    }
}

// Two names that differ only in case need a host file system that tells them apart.
TEST(DosPath, ExactSpellingWinsOverOtherCase) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("a.txt"), "lower");
    Touch(prefix.OnC("A.TXT"), "upper");
    EXPECT_EQ(plat::ResolveDosName("C:\\A.TXT").host, prefix.OnC("A.TXT"));
}

TEST(DosPath, DrivesThatMapNowhereAreAbsent) {
    plat::testing::TempPrefix prefix;
    for (const char* name : {"A:\\CARDS.CRD", "B:\\X", "Q:\\"}) {
        EXPECT_EQ(plat::ResolveDosName(name).error, FileError::InvalidDrive) << name;
        EXPECT_FALSE(plat::FileExists(name));
        // A failed open still returns a File, whose record carries the reason.
        EXPECT_EQ(plat::File::Open(name, plat::OpenMode::Create).Record().error,
                  FileError::InvalidDrive);
    }
    EXPECT_EQ(plat::SetCurrentDirectory("A:\\"), FileError::InvalidDrive);
    // The refused change leaves the current directory where a fresh prefix starts, at the root of
    // C:.
    EXPECT_EQ(plat::CurrentDirectory(), "C:\\");
}

TEST(DosPath, HostPathsAreShownInDosForm) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("quillon/Cards.crd"));
    // The most specific drive holds it: C: rather than Z: (or H:).
    EXPECT_EQ(plat::HostToDosName(prefix.OnC("quillon/Cards.crd")), "C:\\QUILLON\\CARDS.CRD");
    // A name that begins with a slash is taken as a host path, and its ".." is folded before the
    // drive is chosen.
    EXPECT_EQ(plat::QualifyDosName(prefix.OnC("quillon/../quillon/Cards.crd").string()),
              "C:\\QUILLON\\CARDS.CRD");
    EXPECT_EQ(plat::HostToDosName("/usr/share"), "Z:\\USR\\SHARE");
    EXPECT_EQ(plat::HostToDosName("/"), "Z:\\");
    // The two UTF-8 bytes C3 A9 become the single Windows-1252 byte E9, and upper-casing turns
    // that into C9.
    EXPECT_EQ(plat::HostToDosName(prefix.Dir() / "c" / "caf\xC3\xA9.txt"), "C:\\CAF\xC9.TXT");
    // No DOS form: a character outside Windows-1252, a wildcard, a trailing dot.
    EXPECT_FALSE(plat::HostToDosName("/tmp/\xE2\x82\xAC\xE2\x84\xA2x\xE6\x97\xA5"));
    EXPECT_FALSE(plat::HostToDosName("/tmp/a*b"));
    EXPECT_FALSE(plat::HostToDosName("/tmp/x."));
    // Without a leading slash there is no telling which drive root the path lies under.
    EXPECT_FALSE(plat::HostToDosName("relative/path"));

    auto r = plat::ResolveDosName(prefix.OnC("quillon/Cards.crd").string());
    EXPECT_EQ(r.error, FileError::None);
    EXPECT_EQ(r.host, prefix.OnC("quillon/Cards.crd"));
}

TEST(DosPath, Windows1252NamesMapToUtf8HostNames) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("m\xC3\xBCller.crd"), "m");
    // "MÜLLER.CRD" in Windows-1252 finds müller.crd.
    auto r = plat::ResolveDosName("C:\\M\xDCLLER.CRD");
    EXPECT_EQ(r.error, FileError::None);
    EXPECT_EQ(r.host, prefix.OnC("m\xC3\xBCller.crd"));
    // The DOS name stays in Windows-1252 while the host path is UTF-8, so the case-blind match has
    // to work across the two encodings.
    EXPECT_EQ(r.dosName, "C:\\M\xDCLLER.CRD");
    // New files get lower-case names.
    EXPECT_EQ(plat::ResolveDosName("C:\\\xC4RGER.TXT").host, prefix.OnC("\xC3\xA4rger.txt"));
}

TEST(DosPath, EachDriveKeepsItsCurrentDirectory) {
    plat::testing::TempPrefix prefix;
    fs::create_directories(prefix.OnC("quillon"));
    ASSERT_EQ(plat::SetCurrentDirectory("C:\\QUILLON"), FileError::None);
    ASSERT_EQ(plat::SetCurrentDirectory("Z:\\usr"), FileError::None);
    EXPECT_EQ(plat::CurrentDirectory(), "Z:\\USR");
    // "C:x" starts from the directory last set on C:, though Z: is the current drive; the plain
    // "x" below follows Z:.
    EXPECT_EQ(plat::QualifyDosName("C:x"), "C:\\QUILLON\\X");
    EXPECT_EQ(plat::QualifyDosName("x"), "Z:\\USR\\X");
    // A bare drive makes that drive current and returns to its remembered directory, not to its
    // root.
    ASSERT_EQ(plat::SetCurrentDirectory("C:"), FileError::None);
    EXPECT_EQ(plat::CurrentDirectory(), "C:\\QUILLON");
    // Each of these three changes fails, a missing directory, a file and a wildcard, and the check
    // after them shows that none moved the current directory.
    EXPECT_EQ(plat::SetCurrentDirectory("C:\\MISSING"), FileError::PathNotFound);
    EXPECT_EQ(plat::SetCurrentDirectory("C:\\WINDOWS\\WIN.INI"), FileError::PathNotFound);
    EXPECT_EQ(plat::SetCurrentDirectory("C:\\A*"), FileError::BadName);
    EXPECT_EQ(plat::CurrentDirectory(), "C:\\QUILLON");
}

// "*.*" also matches names without a dot, and "*." matches only those. A "?" just before the dot
// may stand for nothing, so "X?.CRD" takes X.CRD; in "?X.CRD" it uses up the X, and the pattern's
// own X then meets the dot. Case is ignored for accented letters as well.
TEST(DosPath, WildcardTable) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.CRD", "CARDS.CRD", true},
        {"*.crd", "Cards.Crd", true},
        {"*.CRD", "CARDS.CRDX", false},
        {"*.CRD", "CARDS", false},
        {"*.*", "README", true},
        {"*.*", "A.B.C", true},
        {"*", "ANY.THING", true},
        {"*.", "README", true},
        {"*.", "A.TXT", false},
        {"X?.CRD", "X.CRD", true},
        {"X?.CRD", "XY.CRD", true},
        {"X?.CRD", "XYZ.CRD", false},
        {"?X.CRD", "X.CRD", false},
        {"CALL*.QLN", "CALL126.QLN", true},
        {"CALL*.QLN", "QLNCAL126.QLN", false},
        {"*.C?D", "A.CRD", true},
        {"A*B*C", "AXXBYYC", true},
        {"A*B*C", "AXXBYY", false},
        {"\xC4*.TXT", "\xE4rger.txt", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

namespace {

// The Z: spelling of a host path: every component under the root drive.
std::string OnZ(const fs::path& host) {
    // The host path must be absolute: its leading slash becomes the backslash after the drive, so
    // "/home/ann" gives "Z:\HOME\ANN".
    std::string dos = "Z:";
    for (char c : host.string())
        dos += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    return dos;
}

} // namespace

TEST(DosPath, HostPathsAndHomePathsAsTypedTakeTheirDosForm) {
    plat::testing::TempPrefix prefix;
    // Moves HOME below the scratch prefix, which gives H: a known root that the test may fill.
    const fs::path home = prefix.UseHome("home/ann");
    Touch(home / "Contacts.crd");
    fs::create_directories(home / "Sub");
    // Leading blanks are skipped, and then the name must begin with "/" or "~/"; a "~" without the
    // slash is an ordinary DOS name.
    for (const char* name : {"/x", "  ~/x", "~/"})
        EXPECT_TRUE(plat::IsHostForm(name)) << name;
    for (const char* name : {"~x", "~", "C:\\X", "sub/x.crd", ""})
        EXPECT_FALSE(plat::IsHostForm(name)) << name;

    // Only the directory part is turned into a DOS path; the last part stays as typed, so a
    // pattern like *.crd survives. The bob directory lies beside H:'s root, not under it, so its
    // name falls back to Z:.
    struct Case {
        std::string typed;
        std::optional<std::string> dosForm;
    } cases[] = {
        {(home / "Contacts.crd").string(), "H:\\Contacts.crd"}, // the last part as typed
        {"~/Contacts.crd", "H:\\Contacts.crd"},
        {"~/Sub/*.crd", "H:\\SUB\\*.crd"}, // a pattern in a host directory
        {"~/", "H:\\"},
        {(home.parent_path() / "bob/x.crd").string(), OnZ(home.parent_path()) + "\\BOB\\x.crd"},
        {"/", "Z:\\"},
        {"C:\\cards\\x.crd", "C:\\cards\\x.crd"}, // not in host form: as it is
        {"cards/x.crd", "cards/x.crd"},
        {"/tmp/\xE2\x82\xAC\xE2\x84\xA2\xE6\x97\xA5/x.crd", std::nullopt}, // no DOS form
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::DosFormOfTyped(c.typed), c.dosForm) << c.typed;
    // Unlike DosFormOfTyped(), qualifying puts the last part in upper case too.
    EXPECT_EQ(plat::QualifyDosName("~/contacts.crd"), "H:\\CONTACTS.CRD");
    auto r = plat::ResolveDosName("~/CONTACTS.CRD");
    EXPECT_EQ(r.error, FileError::None);
    EXPECT_EQ(r.host, home / "Contacts.crd");
}

// Z: holds the whole host, so a file under HOME has a Z: name and an H: name. The drive whose root
// is the longest match gives the spelling, and this needs no file or directory to exist yet.
TEST(DosPath, AFileHasOneSpellingUnderTheDriveWithTheLongestRoot) {
    plat::testing::TempPrefix prefix;
    const fs::path home = prefix.UseHome("home/ann");
    Touch(home / "contacts.crd");
    struct Case {
        std::string name;
        std::optional<std::string> spelling;
    } cases[] = {
        {OnZ(home / "contacts.crd"), "H:\\CONTACTS.CRD"},
        {OnZ(home / "new.crd"), "H:\\NEW.CRD"},          // a file not made yet
        {OnZ(home / "sub/new.crd"), "H:\\SUB\\NEW.CRD"}, // nor its directory
        {(home / "contacts.crd").string(), "H:\\CONTACTS.CRD"},
        {"h:\\contacts.crd", "H:\\CONTACTS.CRD"},
        {OnZ(prefix.OnC("x.crd")), "C:\\X.CRD"},
        {"Z:\\USR\\X.CRD", "Z:\\USR\\X.CRD"},
        {"A:\\X.CRD", "A:\\X.CRD"}, // a drive that maps nowhere keeps its name
        {"C:\\*.CRD", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::CanonicalDosName(c.name), c.spelling) << c.name;
}

TEST(DosPath, TwoNamesNameOneFileWhateverTheirSpellingOrLinks) {
    plat::testing::TempPrefix prefix;
    const fs::path home = prefix.UseHome("home/ann");
    Touch(home / "contacts.crd");
    Touch(home / "other.crd");
    // The link and its target have different spellings, so only a comparison of the files
    // themselves can find them equal.
    fs::create_symlink(home / "contacts.crd", home / "link.crd");
    struct Case {
        std::string a, b;
        bool same;
    } cases[] = {
        {"H:\\CONTACTS.CRD", OnZ(home / "contacts.crd"), true},
        {"H:\\CONTACTS.CRD", "~/contacts.crd", true},
        {"H:\\LINK.CRD", "H:\\CONTACTS.CRD", true},
        {"H:\\CONTACTS.CRD", "H:\\OTHER.CRD", false},
        {"H:\\GONE.CRD", OnZ(home / "gone.crd"), true}, // not there: by spelling
        {"H:\\GONE.CRD", "H:\\CONTACTS.CRD", false},
        {"A:\\X.CRD", "a:\\x.crd", true},
        {"", "", false},
        {"", "H:\\CONTACTS.CRD", false},
    };
    // Names that lead to no file are compared by canonical spelling, which also covers the
    // unmapped A:. An empty name is the same as nothing, not even another empty one.
    for (const auto& c : cases)
        EXPECT_EQ(plat::SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}
