/*
 * Exercises file access by DOS name on a scratch prefix: opening and reopening through records,
 * deleting and renaming, safe saves, temporary files, listings and the search path. Most tests act
 * through a DOS name and then check the host file with Slurp or std::filesystem, so an error in
 * the name mapping shows as well. Write failures are provoked for real, by a file size limit or by
 * permissions under an ordinary user, and a ReadOnlyMedium stands for a disk that takes no
 * changes. The size limit and the current directory are shared by the whole process, so each test
 * sets up its own.
 */
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/prefix.h"
#include "platform/testing/read_only_medium.h"
#include "platform/testing/temp_prefix.h"
#include "tests/platform/kernel/host_files.h"
#include "tests/support/ordinary_user.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kerneltest::Slurp;
using kerneltest::Touch;
using plat::File;
using plat::FileError;
using plat::OpenMode;
using plat::SeekFrom;

namespace {

// A trailing backslash marks a directory, so one string in a table checks both name and kind. The
// order is left alone because it is part of what the listing tests check.
std::vector<std::string> Names(const std::vector<plat::DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name + (e.directory ? "\\" : ""));
    return names;
}

// Writes beyond `limit` bytes fail (EFBIG) while it lives: a real disk-full fault.
class FileSizeLimit {
public:
    // The limit holds for every regular file this process writes, not just the one under test, so
    // an object of this class belongs in a scope as short as possible.
    explicit FileSizeLimit(rlim_t limit) {
        // By default a write beyond the limit raises SIGXFSZ, which ends the process. It has to be
        // ignored before the limit is lowered, so that the write returns an error instead.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit l = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary
        // process could not raise it again in the destructor.
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so at no moment is the low limit in force with
        // the signal's default action.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int);
};

} // namespace

TEST(File, OpenReadWriteSeekTruncate) {
    plat::testing::TempPrefix prefix;
    fs::create_directories(prefix.OnC("quillon"));
    {
        File f = File::Open("C:\\QUILLON\\T.BIN", OpenMode::Create);
        ASSERT_TRUE(f);
        EXPECT_EQ(f.Record().path, "C:\\QUILLON\\T.BIN");
        EXPECT_TRUE(f.Write("0123456789"));
        // From here the position goes 2, then 5 after reading "234", back to 3, and to 5 again
        // after "xy" has replaced "34". The file then holds "012xy56789", which the truncation
        // cuts to "012xy5".
        EXPECT_EQ(f.Seek(2), 2);
        char buf[4] = {};
        EXPECT_EQ(f.Read(buf, 3), 3u);
        EXPECT_EQ(std::string(buf, 3), "234");
        EXPECT_EQ(f.Seek(-2, SeekFrom::Current), 3);
        EXPECT_TRUE(f.Write("xy"));
        EXPECT_EQ(f.Seek(-1, SeekFrom::End), 9);
        // A seek to before the start returns -1 and leaves the position at 9, as the next line
        // checks.
        EXPECT_EQ(f.Seek(-100, SeekFrom::Current), -1);
        EXPECT_EQ(f.Tell(), 9);
        EXPECT_EQ(f.Read(buf, 4), 1u); // short read at the end
        EXPECT_TRUE(f.Truncate(6));
        EXPECT_EQ(f.Size(), 6);
        EXPECT_TRUE(f.Close());
    }
    // The file was created through an upper-case name, but on the host it gets a lower-case one.
    EXPECT_EQ(Slurp(prefix.OnC("quillon/t.bin")), "012xy5");
    EXPECT_EQ(plat::FileSize("c:\\quillon\\t.bin"), 6);

    plat::OpenFileRecord rec = plat::FindFile("C:\\QUILLON\\T.BIN");
    ASSERT_EQ(rec.error, FileError::None);
    // The record from FindFile() is enough to open the file later, with no name passed again.
    File again = File::Reopen(rec, OpenMode::Read);
    ASSERT_TRUE(again);
    char c = 0;
    EXPECT_EQ(again.Read(&c, 1), 1u);
    EXPECT_EQ(c, '0');
    char w = 'w';
    // The form that takes a pointer and a length returns the bytes written, so a refused write
    // shows as 0.
    EXPECT_EQ(again.Write(&w, 1), 0u); // opened for reading only
}

TEST(File, PositionedReadsAndWritesLeaveThePositionAlone) {
    plat::testing::TempPrefix prefix;
    File f = File::Open("C:\\P.BIN", OpenMode::Create);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f.Write("0123456789"));
    EXPECT_EQ(f.Seek(4), 4);
    // "ab" replaces "89" at the end of the ten bytes. Writing "z" at 12 then makes the file 13
    // bytes long with zeros at 10 and 11, so a read of 16 bytes from 10 returns only three.
    EXPECT_EQ(f.WriteAt(8, "ab", 2), 2u);
    EXPECT_EQ(f.WriteAt(12, "z", 1), 1u); // past the end: the gap reads as zeros
    char buf[16] = {};
    EXPECT_EQ(f.ReadAt(1, buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "123");
    EXPECT_EQ(f.ReadAt(10, buf, 16), 3u); // short at the end
    EXPECT_EQ(std::string(buf, 3), std::string("\0\0z", 3));
    EXPECT_EQ(f.ReadAt(99, buf, 4), 0u);
    // Still where Seek(4) left it: neither the positioned writes nor the reads, short ones
    // included, have moved it.
    EXPECT_EQ(f.Tell(), 4);
    EXPECT_TRUE(f.Close());
    // The length is given because the expected text has zero bytes inside, at which a plain C
    // string would end.
    EXPECT_EQ(Slurp(prefix.OnC("p.bin")), std::string("01234567ab\0\0z", 13));

    File reader = File::Open("C:\\P.BIN", OpenMode::Read);
    EXPECT_EQ(reader.WriteAt(0, "x", 1), 0u); // opened for reading only
    EXPECT_FALSE(reader.Close()) << "the failed write is reported at the close";
}

// A record remembers where its name led: a reopen goes there without looking
// the name up again, and only when that fails is the name resolved anew.
TEST(File, ReopenUsesTheRecordsHostPathUntilItFails) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("data/card.crd"), "lower");
    File first = File::Open("C:\\DATA\\CARD.CRD", OpenMode::Read);
    ASSERT_TRUE(first);
    plat::OpenFileRecord record = first.Record();
    EXPECT_EQ(record.host, prefix.OnC("data/card.crd").string());
    first.Close();

    // The exact spelling now exists too and would win a fresh lookup.
    Touch(prefix.OnC("data/CARD.CRD"), "upper");
    // Takes the File by value, so the handle is gone when the call returns and the next step
    // starts with no open file. Eight bytes are enough for the five-letter contents.
    auto contents = [](File f) {
        char buf[8] = {};
        return std::string(buf, f.Read(buf, sizeof buf));
    };
    EXPECT_EQ(contents(File::Reopen(record, OpenMode::Read)), "lower");
    EXPECT_EQ(contents(File::Open(record.path, OpenMode::Read)), "upper");

    fs::remove(prefix.OnC("data/card.crd"));
    // The remembered host path now fails, so C:\DATA\CARD.CRD is looked up again and leads to the
    // upper-case file. The new record holds that file's host path.
    File again = File::Reopen(record, OpenMode::ReadWrite);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Record().host, prefix.OnC("data/CARD.CRD").string());
    EXPECT_EQ(contents(std::move(again)), "upper");

    fs::remove(prefix.OnC("data/CARD.CRD"));
    File gone = File::Reopen(record, OpenMode::Read);
    EXPECT_FALSE(gone);
    EXPECT_EQ(gone.Record().error, FileError::FileNotFound);
    // When the fresh lookup fails as well, the new record does not carry the old host path along.
    EXPECT_TRUE(gone.Record().host.empty());

    // A directory in the file's place is refused whichever way it is reached.
    fs::create_directories(prefix.OnC("data/card.crd"));
    // The remembered path exists again but is a directory. POSIX lets a directory be opened for
    // reading, so the refusal cannot be left to the open call alone.
    File directory = File::Reopen(record, OpenMode::Read);
    EXPECT_FALSE(directory);
    EXPECT_EQ(directory.Record().error, FileError::AccessDenied);
}

TEST(File, OpenErrorsTable) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("data/there.txt"), "x");
    // Create makes a missing file but not a missing directory, so NODIR gives PathNotFound. A
    // wildcard or a climb above the root is a BadName, found in the name itself, before the disk
    // matters.
    struct Case {
        const char* name;
        OpenMode mode;
        FileError error;
    } cases[] = {
        {"C:\\DATA\\MISSING.TXT", OpenMode::Read, FileError::FileNotFound},
        {"C:\\NODIR\\X.TXT", OpenMode::Create, FileError::PathNotFound},
        {"C:\\DATA", OpenMode::Read, FileError::AccessDenied}, // a directory
        {"C:\\DATA\\*.TXT", OpenMode::Read, FileError::BadName},
        {"C:\\..\\X.TXT", OpenMode::Create, FileError::BadName},
        {"B:\\X.TXT", OpenMode::Read, FileError::InvalidDrive},
        {"C:\\DATA\\THERE.TXT", OpenMode::ReadWrite, FileError::None},
        {"C:\\DATA\\NEW.TXT", OpenMode::Create, FileError::None},
    };
    for (const auto& c : cases) {
        File f = File::Open(c.name, c.mode);
        EXPECT_EQ(f.Record().error, c.error) << c.name;
        // A file is open exactly when its record holds no error, so callers may test either one.
        EXPECT_EQ(f.IsOpen(), c.error == FileError::None) << c.name;
    }
    // Nothing was made for the refused names.
    EXPECT_FALSE(fs::exists(prefix.OnC("nodir")));
    // This is where "C:\..\X.TXT" would have landed, one level above the root of C:, had the ".."
    // been followed on the host.
    EXPECT_FALSE(fs::exists(prefix.Dir() / "x.txt"));
}

TEST(File, ParseAndExistModes) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("quillon/data/x.qln"));
    ASSERT_EQ(plat::SetCurrentDirectory("C:\\QUILLON"), FileError::None);

    // Parsing qualifies the name against the current directory and checks its form but does not
    // look on the disk, so a missing file is no error here. FindFile() below wants the file to
    // exist.
    plat::OpenFileRecord parsed = plat::ParseFileName("data\\nothere.qln");
    EXPECT_EQ(parsed.error, FileError::None);
    EXPECT_EQ(parsed.path, "C:\\QUILLON\\DATA\\NOTHERE.QLN");
    EXPECT_EQ(plat::ParseFileName("data\\a?.qln").error, FileError::BadName);

    plat::OpenFileRecord found = plat::FindFile("data\\x.qln");
    EXPECT_EQ(found.error, FileError::None);
    EXPECT_EQ(found.path, "C:\\QUILLON\\DATA\\X.QLN");
    EXPECT_EQ(plat::FindFile("data\\nothere.qln").error, FileError::FileNotFound);
    EXPECT_EQ(plat::FindFile("data").error, FileError::FileNotFound); // a directory
    EXPECT_TRUE(plat::DirectoryExists("DATA"));
}

TEST(File, DeleteRenameMakeDirectory) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("a.txt"), "a");
    Touch(prefix.OnC("b.txt"), "b");
    EXPECT_EQ(plat::MakeDirectory("C:\\SUB"), FileError::None);
    EXPECT_EQ(plat::MakeDirectory("C:\\SUB"), FileError::FileExists);
    EXPECT_EQ(plat::MakeDirectory("C:\\NO\\SUB"), FileError::PathNotFound);

    // POSIX rename() would silently replace the target. Here an existing target is refused, and
    // the next line checks that b.txt kept its contents.
    EXPECT_EQ(plat::RenameFile("C:\\A.TXT", "C:\\B.TXT"), FileError::FileExists);
    EXPECT_EQ(Slurp(prefix.OnC("b.txt")), "b");
    EXPECT_EQ(plat::RenameFile("C:\\A.TXT", "C:\\SUB\\C.TXT"), FileError::None);
    EXPECT_EQ(Slurp(prefix.OnC("sub/c.txt")), "a");
    EXPECT_EQ(plat::RenameFile("C:\\A.TXT", "C:\\D.TXT"), FileError::FileNotFound);
    // Two DOS drives count as different devices, even where their host directories share one file
    // system.
    EXPECT_EQ(plat::RenameFile("C:\\B.TXT", "Z:\\tmp\\b.txt"), FileError::NotSameDevice);
    EXPECT_EQ(plat::RenameFile("C:\\B.TXT", "C:\\B|.TXT"), FileError::BadName);

    EXPECT_EQ(plat::DeleteFile("C:\\B.TXT"), FileError::None);
    EXPECT_EQ(plat::DeleteFile("C:\\B.TXT"), FileError::FileNotFound);
    // A directory is not deleted as a file, and a wildcard is refused as a name instead of being
    // expanded. The last check shows that the file in SUB came through both calls.
    EXPECT_EQ(plat::DeleteFile("C:\\SUB"), FileError::AccessDenied);
    EXPECT_EQ(plat::DeleteFile("C:\\*.*"), FileError::BadName);
    EXPECT_TRUE(fs::exists(prefix.OnC("sub/c.txt")));
}

TEST(SafeSave, ReplacesTheFileWhole) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("cards.crd"), "old contents that are longer");
    // Narrows the permissions to the owner alone, so that the check after the save shows whether
    // the replacement took them over from the old file instead of getting the defaults of a new
    // one.
    fs::permissions(prefix.OnC("cards.crd"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(plat::SaveFileSafely("C:\\CARDS.CRD", "new"));
    EXPECT_EQ(Slurp(prefix.OnC("cards.crd")), "new");
    EXPECT_EQ(fs::status(prefix.OnC("cards.crd")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(plat::SaveFileSafely("C:\\FRESH.CRD", "fresh"));
    EXPECT_EQ(Slurp(prefix.OnC("fresh.crd")), "fresh");
    // No temporary file is left beside them.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(prefix.OnC("")))
        left.push_back(e.path().filename());
    // A directory iterator gives its entries in no fixed order, so they are sorted before the
    // comparison. "temp" and "windows" belong to every fresh prefix; anything else unexpected
    // would be a leftover of the save.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"cards.crd", "fresh.crd", "temp", "windows"}));
}

TEST(SafeSave, HostFilesAreReplacedWholeOrNotAtAll) {
    plat::testing::TempPrefix prefix;
    const fs::path own = prefix.Dir() / "own";
    Touch(own / "state.ini", "old contents that are longer");
    EXPECT_TRUE(plat::SaveHostFile(own / "state.ini", "new"));
    EXPECT_EQ(Slurp(own / "state.ini"), "new");
    // Empty contents are a valid save and leave an empty file, not a missing one.
    EXPECT_TRUE(plat::SaveHostFile(own / "fresh.ini", ""));
    EXPECT_EQ(Slurp(own / "fresh.ini"), "");
    fs::create_directories(own / "sub.ini");
    EXPECT_FALSE(plat::SaveHostFile(own / "sub.ini", "x")) << "a directory is not replaced";
    // The directory must exist already; a save does not make it.
    EXPECT_FALSE(plat::SaveHostFile(own / "missing" / "x.ini", "x"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(own))
        left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"fresh.ini", "state.ini", "sub.ini"}));
}

TEST(SafeSave, StreamsWithSeeksAndCommits) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("x.crd"), "old");
    plat::SafeSave save("C:\\X.CRD");
    ASSERT_TRUE(save.IsOpen());
    // The length is passed because the text holds zero bytes. Seeking back to 3 then overwrites
    // those two with 01 00, the way a writer fills in a header field once its value is known.
    EXPECT_TRUE(save.Output().Write("QLN\0\0", 5));
    save.Output().Seek(3);
    EXPECT_TRUE(save.Output().Write("\x01\x00", 2));
    EXPECT_EQ(Slurp(prefix.OnC("x.crd")), "old"); // untouched until the commit
    EXPECT_TRUE(save.Commit());
    EXPECT_EQ(Slurp(prefix.OnC("x.crd")), std::string("QLN\x01\x00", 5));
}

TEST(SafeSave, FailureLeavesTheOldFileUntouched) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("cards.crd"), "the last good file");

    { // A write that fails half-way (the file size limit stands for a full disk).
        // The limit covers only the save and is lifted before the file is read back. Of the 1000
        // bytes, no more than 64 fit.
        FileSizeLimit limit(64);
        EXPECT_FALSE(plat::SaveFileSafely("C:\\CARDS.CRD", std::string(1000, 'x')));
    }
    EXPECT_EQ(Slurp(prefix.OnC("cards.crd")), "the last good file");

    { // The caller notices nothing, but Commit() refuses a file with a short write.
        plat::SafeSave save("C:\\CARDS.CRD");
        FileSizeLimit limit(64);
        // The result is dropped on purpose: the output file remembers that a write fell short, and
        // Commit() must refuse on that alone.
        save.Output().Write(std::string(1000, 'y'));
        EXPECT_FALSE(save.Commit());
    }
    EXPECT_EQ(Slurp(prefix.OnC("cards.crd")), "the last good file");

    { // Dropped without a commit.
        // The destructor ends an uncommitted save: the half-written output is thrown away and the
        // old file never touched.
        plat::SafeSave save("C:\\CARDS.CRD");
        save.Output().Write("half");
    }
    EXPECT_EQ(Slurp(prefix.OnC("cards.crd")), "the last good file");

    // The rename cannot replace a directory; a missing directory; a bad name.
    fs::create_directories(prefix.OnC("dir.crd/inner"));
    // The target is a directory with something in it, so the final rename has to fail, and inner
    // must still be there afterwards.
    EXPECT_FALSE(plat::SaveFileSafely("C:\\DIR.CRD", "x"));
    EXPECT_TRUE(fs::is_directory(prefix.OnC("dir.crd/inner")));
    EXPECT_FALSE(plat::SaveFileSafely("C:\\NODIR\\X.CRD", "x"));
    EXPECT_FALSE(plat::SaveFileSafely("C:\\CARDS?.CRD", "x"));
    EXPECT_FALSE(plat::SaveFileSafely("A:\\CARDS.CRD", "x"));

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(prefix.OnC("")))
        left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    // None of the failed or abandoned saves above left its temporary file behind.
    EXPECT_EQ(left, (std::vector<std::string>{"cards.crd", "dir.crd", "temp", "windows"}));
}

// Replacing a file by rename needs write permission only on its directory, so the read-only bit
// would not stop a save by itself. SafeSave has to look at the file first and refuse as it opens.
TEST(SafeSave, ReadOnlyFileIsNotReplaced) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("locked.crd"), "keep");
    fs::permissions(prefix.OnC("locked.crd"), fs::perms::owner_read);
    // The superuser is not held back by permission bits, so the body runs as an ordinary user;
    // otherwise the test would fail when run as root.
    qln::testing::RunAsOrdinaryUser(prefix.Dir(), [&] {
        plat::SafeSave save("C:\\LOCKED.CRD");
        EXPECT_FALSE(save.IsOpen());
        EXPECT_EQ(save.Error(), FileError::AccessDenied);
        EXPECT_FALSE(plat::SaveFileSafely("C:\\LOCKED.CRD", "new"));
        // The directory itself takes new files: only the file is read-only.
        EXPECT_TRUE(plat::SaveFileSafely("C:\\OPEN.CRD", "new"));
    });
    EXPECT_EQ(Slurp(prefix.OnC("locked.crd")), "keep");
    EXPECT_EQ(Slurp(prefix.OnC("open.crd")), "new");
}

TEST(ReadOnlyMedium, FilesOpenForReadingOnlyAndNothingChangesThere) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("ro/cards.crd"), "keep");
    Touch(prefix.OnC("ro/sub/x.txt"), "x");
    Touch(prefix.OnC("row.txt"), "beside"); // a name that only begins like the medium
    // Covers the ro directory and what lies below it. Since row.txt begins with the same letters,
    // the match must go by whole path components and not by leading text.
    plat::testing::ReadOnlyMedium medium(prefix.OnC("ro"));

    File read = File::Open("C:\\RO\\CARDS.CRD", OpenMode::Read);
    ASSERT_TRUE(read);
    char bytes[4];
    EXPECT_EQ(read.Read(bytes, 4), 4u);
    // Each mode that could write is refused at the open and not at the first write, even though
    // the file is there.
    for (auto mode : {OpenMode::Write, OpenMode::ReadWrite, OpenMode::Create}) {
        File f = File::Open("C:\\RO\\CARDS.CRD", mode);
        EXPECT_FALSE(f);
        EXPECT_EQ(f.Record().error, FileError::AccessDenied);
    }
    EXPECT_EQ(File::Open("C:\\RO\\NEW.CRD", OpenMode::Create).Record().error,
              FileError::AccessDenied);
    plat::SafeSave save("C:\\RO\\CARDS.CRD");
    EXPECT_FALSE(save.IsOpen());
    EXPECT_EQ(save.Error(), FileError::AccessDenied);
    EXPECT_FALSE(plat::SaveFileSafely("C:\\RO\\NEW.CRD", "new"));
    EXPECT_EQ(plat::DeleteFile("C:\\RO\\CARDS.CRD"), FileError::AccessDenied);
    EXPECT_EQ(plat::RenameFile("C:\\RO\\CARDS.CRD", "C:\\RO\\B.CRD"), FileError::AccessDenied);
    // A rename changes both directories, so a target on the medium is refused even when the source
    // is writable.
    EXPECT_EQ(plat::RenameFile("C:\\ROW.TXT", "C:\\RO\\ROW.TXT"), FileError::AccessDenied);
    EXPECT_EQ(plat::MakeDirectory("C:\\RO\\NEW"), FileError::AccessDenied);
    // MakeTempFile() with a drive letter works in that drive's current directory, so this puts the
    // attempt below on the medium.
    ASSERT_EQ(plat::SetCurrentDirectory("C:\\RO\\SUB"), FileError::None);
    EXPECT_FALSE(plat::MakeTempFile("CRD", 'C'));
    EXPECT_EQ(Slurp(prefix.OnC("ro/cards.crd")), "keep");
    EXPECT_FALSE(fs::exists(prefix.OnC("ro/new.crd")));

    // Beside the medium everything is writable.
    EXPECT_TRUE(File::Open("C:\\ROW.TXT", OpenMode::ReadWrite));
    EXPECT_TRUE(plat::SaveFileSafely("C:\\ROW.TXT", "changed"));
    EXPECT_EQ(Slurp(prefix.OnC("row.txt")), "changed");
}

TEST(TempFile, NamesOnTheTemporaryDriveOrAGivenDrive) {
    plat::testing::TempPrefix prefix;
    // The letters come out in upper case either way, so both names begin with ~CRD and only the
    // four characters after them can tell the two apart.
    auto a = plat::MakeTempFile("CRD");
    auto b = plat::MakeTempFile("crd");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    for (const auto& name : {*a, *b}) {
        EXPECT_TRUE(name.starts_with("C:\\TEMP\\~CRD")) << name;
        EXPECT_TRUE(name.ends_with(".TMP")) << name;
        EXPECT_EQ(name.size(), std::string("C:\\TEMP\\~CRD0000.TMP").size());
        EXPECT_TRUE(plat::FileExists(name)); // made, empty, so the name stays ours
        EXPECT_EQ(plat::FileSize(name), 0);
    }
    fs::create_directories(prefix.OnC("cards"));
    ASSERT_EQ(plat::SetCurrentDirectory("C:\\CARDS"), FileError::None);
    // Only the first three letters are used, so RPTX gives ~RPT. With a drive named, the file goes
    // to that drive's current directory instead of C:\TEMP.
    auto onC = plat::MakeTempFile("RPTX", 'c');
    ASSERT_TRUE(onC);
    EXPECT_TRUE(onC->starts_with("C:\\CARDS\\~RPT")) << *onC;
    EXPECT_FALSE(plat::MakeTempFile("CRD", 'A'));
}

TEST(DiskSpace, FreeSpaceOfDrivesIs64Bit) {
    plat::testing::TempPrefix prefix;
    auto c = plat::DriveSpace('C');
    ASSERT_TRUE(c);
    EXPECT_GT(c->totalBytes, 0u);
    // The real figures depend on the host, so only their relation is checked.
    EXPECT_LE(c->freeBytes, c->totalBytes);
    EXPECT_EQ(plat::DiskFreeSpace(0) > 0, true);
    EXPECT_FALSE(plat::DriveSpace('A'));
    // DiskFreeSpace() returns a plain number and gives 0 for a drive that maps nowhere, where
    // DriveSpace() returns no value at all.
    EXPECT_EQ(plat::DiskFreeSpace('B'), 0u);
}

TEST(Directory, ListingWithWildcards) {
    plat::testing::TempPrefix prefix;
    // Each file holds four bytes for the size check further down. The hidden file matches *.CRD by
    // name, yet it is expected in none of the lists.
    for (const char* f : {"cards.crd", "B.CRD", "notes.crdx", "readme", "a.rpt", ".hidden.crd"})
        Touch(prefix.OnC(std::string("data/") + f), "1234");
    fs::create_directories(prefix.OnC("data/Old.crd"));
    fs::create_directories(prefix.OnC("data/sub"));

    // Names keep their host spelling but are sorted without regard to case, so B.CRD stands
    // between a.rpt and cards.crd. A directory given without a pattern lists its contents, with or
    // without the final backslash.
    struct Case {
        const char* pattern;
        plat::ListKind kind;
        std::vector<std::string> names;
    } cases[] = {
        {"C:\\DATA\\*.CRD", plat::ListKind::Files, {"B.CRD", "cards.crd"}},
        {"c:/data/*.crd", plat::ListKind::Both, {"B.CRD", "cards.crd", "Old.crd\\"}},
        {"C:\\DATA\\*.*", plat::ListKind::Directories, {"Old.crd\\", "sub\\"}},
        {"C:\\DATA",
         plat::ListKind::Files,
         {"a.rpt", "B.CRD", "cards.crd", "notes.crdx", "readme"}},
        {"C:\\DATA\\",
         plat::ListKind::Files,
         {"a.rpt", "B.CRD", "cards.crd", "notes.crdx", "readme"}},
        {"C:\\DATA\\*.", plat::ListKind::Files, {"readme"}},
        {"C:\\DATA\\?.*", plat::ListKind::Files, {"a.rpt", "B.CRD"}},
    };
    for (const auto& c : cases) {
        auto list = plat::ListDirectory(c.pattern, c.kind);
        ASSERT_TRUE(list) << c.pattern;
        EXPECT_EQ(Names(*list), c.names) << c.pattern;
    }
    // A full file name works as a pattern that matches just that file.
    auto sized = plat::ListDirectory("C:\\DATA\\CARDS.CRD");
    ASSERT_TRUE(sized && sized->size() == 1);
    EXPECT_EQ((*sized)[0].size, 4);

    ASSERT_EQ(plat::SetCurrentDirectory("C:\\DATA"), FileError::None);
    // A pattern without a directory is looked up in the current one.
    auto here = plat::ListDirectory("*.RPT");
    ASSERT_TRUE(here);
    EXPECT_EQ(Names(*here), (std::vector<std::string>{"a.rpt"}));
    Touch(prefix.OnC("data/sub/inner.txt"));
    auto inside = plat::ListDirectory("SUB"); // a directory below the current one
    ASSERT_TRUE(inside);
    EXPECT_EQ(Names(*inside), (std::vector<std::string>{"inner.txt"}));
    // A missing directory, an unmapped drive or a bad pattern gives no list at all, which callers
    // can tell from a list that is empty.
    EXPECT_FALSE(plat::ListDirectory("C:\\NOWHERE\\*.*"));
    EXPECT_FALSE(plat::ListDirectory("A:\\*.*"));
    EXPECT_FALSE(plat::ListDirectory("C:\\DATA\\<*.*"));
}

// here.inf exists in both the current and the Windows directory, so the first lookup shows which
// comes first. The other files exist in one place each and show that the search goes on to it.
TEST(SearchPath, CurrentThenWindowsThenSystemThenProgramThenPath) {
    plat::testing::TempPrefix prefix;
    Touch(prefix.OnC("work/here.inf"));
    Touch(prefix.OnC("windows/here.inf"));
    Touch(prefix.OnC("windows/win.inf"));
    Touch(prefix.OnC("windows/system/sys.inf"));
    Touch(prefix.OnC("tools/tool.inf"));
    Touch(prefix.Dir() / "prefix.ini",
          "[Drives]\r\nC=c\r\nZ=/\r\n[Environment]\r\nPATH=C:\\NONE;C:\\TOOLS\r\n");
    // The TempPrefix was set up before this prefix.ini was written, so the state must be dropped
    // for the new PATH to count.
    plat::ResetPrefixState();
    ASSERT_EQ(plat::SetCurrentDirectory("C:\\WORK"), FileError::None);

    EXPECT_EQ(plat::SearchPath("HERE.INF"), "C:\\WORK\\HERE.INF");
    EXPECT_EQ(plat::SearchPath("win.inf"), "C:\\WINDOWS\\WIN.INF");
    EXPECT_EQ(plat::SearchPath("SYS.INF"), "C:\\WINDOWS\\SYSTEM\\SYS.INF");
    // C:\NONE comes first in PATH but does not exist; the search passes over it and goes on to
    // C:\TOOLS.
    EXPECT_EQ(plat::SearchPath("TOOL.INF"), "C:\\TOOLS\\TOOL.INF");
    EXPECT_EQ(plat::SearchPath("C:\\TOOLS\\TOOL.INF"), "C:\\TOOLS\\TOOL.INF");
    EXPECT_FALSE(plat::SearchPath("NONE.INF"));
    EXPECT_FALSE(plat::SearchPath("*.INF"));
    // The entries come back in the order of PATH and unfiltered, the missing directory included.
    EXPECT_EQ(plat::DosSearchPath(), (std::vector<std::string>{"C:\\NONE", "C:\\TOOLS"}));
    EXPECT_FALSE(plat::ProgramDirectory().empty());
}
