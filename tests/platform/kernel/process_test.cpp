/*
 * Starts real host programs by DOS names, then checks their exit status, the files they leave and
 * the loader codes for failed starts; parameter splitting and the per-name instance lock follow. A
 * test that touches files or locks makes its TempPrefix first, because DOS paths are resolved
 * inside it and the results are read back from the host side. A started program runs on its own,
 * so a test waits for its pid before it reads the output.
 */
#include "platform/kernel/dos_path.h"
#include "platform/kernel/process.h"
#include "platform/testing/temp_prefix.h"
#include "tests/platform/kernel/host_files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kerneltest::Slurp;
using kerneltest::Touch;
using plat::StartError;

namespace {

// The file has to exist before its mode can be set. fs::permissions replaces the whole mode by
// default, so the umask has no say in the result.
void Put(const fs::path& p, std::string_view bytes, fs::perms perms) {
    Touch(p, bytes);
    fs::permissions(p, perms);
}

} // namespace

TEST(StartProgram, PassesArgumentsAsTheyStandInTheCurrentDirectory) {
    plat::testing::TempPrefix prefix;
    fs::create_directories(prefix.OnC("work"));
    ASSERT_EQ(plat::SetCurrentDirectory("C:\\WORK"), plat::FileError::None);

    // Each argument is written as it arrived, one per line: no shell reads them.
    std::vector<std::string> args = {
        "-c",  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > out.txt",
        "sh",  "a b",
        "c;d", "$(touch pwned)",
        "*",   ""};
    // After `sh -c` and the script, the next word becomes $0, so "sh" is not printed and "$@"
    // starts at "a b". The empty last argument accounts for the bare newline that ends the
    // expected text.
    plat::ProgramStart started = plat::StartProgram("/bin/sh", args);
    ASSERT_TRUE(started.Started()) << started.LoaderCode();
    EXPECT_GE(started.LoaderCode(), 32);
    EXPECT_EQ(plat::WaitForProgram(started.pid), 0);
    EXPECT_EQ(Slurp(prefix.OnC("work/out.txt")), "a b\nc;d\n$(touch pwned)\n*\n\n");
    // This file would exist if a shell had expanded the $(...) argument on the way.
    EXPECT_FALSE(fs::exists(prefix.OnC("work/pwned")));
}

TEST(StartProgram, FindsTheNameAlongTheSearchPath) {
    plat::testing::TempPrefix prefix;
    Put(prefix.OnC("windows/greet"), "#!/bin/sh\necho \"$1\" > greeted.txt\n",
        fs::perms::owner_all);
    // "GREET.EXE" is found as C:\WINDOWS\greet.
    auto found = plat::FindProgram("GREET.EXE");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, prefix.OnC("windows/greet").string());
    plat::ProgramStart s = plat::StartProgram("GREET.EXE", plat::SplitParameters("hello"));
    ASSERT_TRUE(s.Started());
    EXPECT_EQ(plat::WaitForProgram(s.pid), 0);
    // No current directory was set in this test, so the script's relative file name lands in the
    // root of C:.
    EXPECT_EQ(Slurp(prefix.OnC("greeted.txt")), "hello\n");
    // A bare name the prefix does not hold comes from the host PATH.
    EXPECT_TRUE(plat::FindProgram("sh"));
    EXPECT_TRUE(plat::FindProgram("SH.EXE"));
}

TEST(StartProgram, FailuresGiveTheLoaderCodes) {
    plat::testing::TempPrefix prefix;
    // Readable but without the execute bit, so the file is found and still cannot be started.
    Put(prefix.OnC("tools/notes.txt"), "not a program",
        fs::perms::owner_read | fs::perms::owner_write);
    // The ELF magic followed by rubbish, with the execute bit set: mode and first bytes look
    // right, yet the start must fail.
    Put(prefix.OnC("tools/junk"), "\x7f\x45\x4c\x46garbage", fs::perms::owner_all);
    // A missing file in an existing directory gives 2, a missing directory or drive gives 3, and
    // something that is there but cannot run, a directory included, gives 11.
    struct Case {
        const char* name;
        StartError error;
        int code;
    } cases[] = {
        {"NOSUCHPROGRAM.EXE", StartError::FileNotFound, 2},
        {"C:\\TOOLS\\NOSUCH.EXE", StartError::FileNotFound, 2},
        {"C:\\NODIR\\X.EXE", StartError::PathNotFound, 3},
        {"A:\\SETUP.EXE", StartError::PathNotFound, 3},
        {"C:\\TOOLS\\NOTES.TXT", StartError::BadFormat, 11},
        {"C:\\TOOLS\\JUNK", StartError::BadFormat, 11},
        {"C:\\TOOLS", StartError::BadFormat, 11},
    };
    for (const auto& c : cases) {
        plat::ProgramStart s = plat::StartProgram(c.name, {});
        EXPECT_FALSE(s.Started()) << c.name;
        EXPECT_EQ(s.error, c.error) << c.name;
        EXPECT_EQ(s.LoaderCode(), c.code) << c.name;
    }
}

TEST(StartProgram, SplitParametersTable) {
    // Blanks split and commas do not. Quotes group blanks and are dropped, even inside a word: a"b
    // c"d becomes the single argument "ab cd".
    struct Case {
        const char* text;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"MEMO.TXT", {"MEMO.TXT"}},
        {"  CUSTOMER.CRD,0,SMI  x", {"CUSTOMER.CRD,0,SMI", "x"}},
        {"\"C:\\MY DOCS\\A.TXT\" b", {"C:\\MY DOCS\\A.TXT", "b"}},
        {"a\"b c\"d", {"ab cd"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::SplitParameters(c.text), c.args) << c.text;
}

TEST(InstanceLock, SecondInstanceSeesTheFirst) {
    plat::testing::TempPrefix prefix;
    EXPECT_FALSE(plat::IsProgramRunning("Quillon"));
    {
        plat::InstanceLock first("Quillon");
        ASSERT_TRUE(first.Held());
        EXPECT_TRUE(plat::IsProgramRunning("QUILLON"));
        plat::InstanceLock second("QUILLON");
        EXPECT_FALSE(second.Held());
        EXPECT_FALSE(plat::IsProgramRunning("qlnqm"));

        // Another process sees it too, and cannot take it.
        pid_t child = fork();
        // The child leaves with _exit so that its copies of the prefix and the first lock are not
        // destroyed, and the test runner does not carry on in two processes.
        if (child == 0) {
            bool running = plat::IsProgramRunning("Quillon");
            plat::InstanceLock mine("Quillon");
            _exit(running && !mine.Held() ? 0 : 1);
        }
        // -1 does not read as a normal exit, so a failed waitpid fails the check below.
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The end of the block destroyed the first lock, which frees the name for a new holder.
    EXPECT_FALSE(plat::IsProgramRunning("Quillon"));
    plat::InstanceLock again("Quillon");
    EXPECT_TRUE(again.Held());
}
