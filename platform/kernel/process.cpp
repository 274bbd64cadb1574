/*
 * Finds programs, starts and waits for them, and tells through lock files whether a named program
 * is running. StartProgram resolves the name with FindProgram, spawns the host file and notes its
 * pid in a process-wide list; a pid leaves the list in WaitForProgram, or when a later
 * StartProgram finds it finished. InstanceLock and IsProgramRunning share only a lock file under
 * the prefix, and what counts is the flock on it, not that the file exists.
 */
#include "platform/kernel/process.h"

#include "platform/kernel/char_case.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"
#include "platform/kernel/prefix.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat {
namespace fs = std::filesystem;
namespace {

bool IsExecutableFile(const fs::path& p) {
    struct stat st {};
    // The regular-file test is needed because directories usually pass the X_OK check as well.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// The name without a ".EXE" or ".COM" ending, or empty when it has none.
std::string StemOfProgram(std::string_view name) {
    // More than four characters, so that a bare ".EXE" does not yield an empty stem.
    if (name.size() > 4) {
        std::string ext = AnsiUpper(name.substr(name.size() - 4));
        if (ext == ".EXE" || ext == ".COM") return std::string(name.substr(0, name.size() - 4));
    }
    return {};
}

std::optional<fs::path> HostOf(std::string_view dosName) {
    ResolvedPath r = ResolveDosName(dosName);
    if (r.error != FileError::None) return std::nullopt;
    return r.host;
}

std::optional<fs::path> OnHostPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        auto colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // Empty and relative PATH entries are skipped, so the result does not depend on the
        // current directory.
        if (dir.empty() || dir.front() != '/') continue;
        fs::path p = fs::path(dir) / name;
        if (IsExecutableFile(p)) return p;
    }
    return std::nullopt;
}

// Started programs not yet waited for; reaped as later ones start.
std::vector<int>& Started() {
    static std::vector<int> pids;
    return pids;
}

void ReapFinished() {
    auto& pids = Started();
    for (auto it = pids.begin(); it != pids.end();) {
        int status = 0;
        pid_t r = ::waitpid(*it, &status, WNOHANG);
        // Drops a pid that was just reaped or is no longer a child to wait for (ECHILD). A result
        // of 0 means still running, and the pid stays.
        it = (r == *it || (r < 0 && errno == ECHILD)) ? pids.erase(it) : it + 1;
    }
}

StartError FromSpawnErrno(int e) {
    switch (e) {
    case ENOENT:
        return StartError::FileNotFound;
    case ENOTDIR:
        return StartError::PathNotFound;
    case ENOEXEC:
    case EACCES:
    case EISDIR:
    case ETXTBSY:
        return StartError::BadFormat;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
        return StartError::OutOfMemory;
    default:
        return StartError::Failed;
    }
}

// Case and punctuation are folded: "Org 2.exe" becomes "ORG_2_EXE". Names that fold to the same
// text share one lock.
std::string LockName(std::string_view program) {
    std::string name;
    for (char c : program) {
        char u = AnsiUpper(c);
        bool plain = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        name += plain ? u : '_';
    }
    return name.empty() ? "_" : name;
}

int OpenLockFile(std::string_view program) {
    fs::path prefix = PrefixDirectory();
    if (prefix.empty()) return -1;
    std::error_code ec;
    fs::create_directories(prefix / "lock", ec);
    fs::path file = prefix / "lock" / (LockName(program) + ".lock");
    // Close-on-exec keeps started programs from inheriting the descriptor; an inherited copy would
    // hold the lock after this process had closed its own.
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

std::optional<std::string> FindProgram(std::string_view name, StartError* why) {
    StartError error = StartError::FileNotFound;
    std::optional<fs::path> found;
    // A name with a drive or directory is looked up only there. A bare name goes along the DOS
    // search path first, then the host's PATH.
    if (name.find_first_of("\\/:") != std::string_view::npos) {
        ResolvedPath r = ResolveDosName(name);
        if (r.error == FileError::None)
            found = r.host;
        else if (r.error != FileError::FileNotFound && r.error != FileError::BadName)
            error = StartError::PathNotFound;
        if (!found && r.error == FileError::FileNotFound) {
            // "C:\TOOLS\EDIT.EXE" also finds C:\TOOLS\edit.
            std::string stem = StemOfProgram(r.dosName);
            if (!stem.empty())
                if (auto host = HostOf(stem)) found = host;
        }
    } else {
        std::string stem = StemOfProgram(name);
        for (const std::string& candidate : {std::string(name), stem}) {
            if (candidate.empty()) continue;
            if (auto dos = SearchPath(candidate)) found = HostOf(*dos);
            if (found) break;
        }
        // Host names are case-sensitive, so "EDIT.EXE" is tried as EDIT.EXE, edit.exe, EDIT and
        // edit. With no stem the loop stops after the first two.
        for (const std::string& candidate :
             {std::string(name), AnsiLower(name), stem, AnsiLower(stem)}) {
            if (found || candidate.empty()) break;
            found = OnHostPath(candidate);
        }
    }
    if (!found) {
        if (why) *why = error;
        return std::nullopt;
    }
    if (why) *why = StartError::None;
    return found->string();
}

ProgramStart StartProgram(std::string_view name, const std::vector<std::string>& arguments,
                          bool /*hidden*/) {
    // Collects children that have ended since the last start, so they do not pile up as zombies.
    ReapFinished();
    ProgramStart result;
    auto program = FindProgram(name, &result.error);
    if (!program) return result;
    // FindProgram can return a DOS file that exists but may not be executed; it is refused here
    // before anything is spawned.
    if (!IsExecutableFile(*program)) {
        result.error = StartError::BadFormat;
        return result;
    }

    std::vector<char*> argv;
    // The array borrows the strings' storage, so program and arguments must stay unchanged until
    // the spawn returns.
    argv.push_back(program->data());
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    ResolvedPath here = ResolveDosName(CurrentDirectory());
    std::string dir = here.host.string();
    // The child starts in the DOS current directory, or in this process's host directory when that
    // does not resolve.
    if (here.error == FileError::None) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling, whatever this process ignores.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // The signal sets above take effect only with these flags. The empty mask keeps the child from
    // inheriting blocked signals.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    int e = ::posix_spawn(&pid, program->c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself rather than setting errno.
    if (e != 0) {
        result.error = FromSpawnErrno(e);
        return result;
    }
    Started().push_back(pid);
    result.error = StartError::None;
    result.pid = pid;
    return result;
}

std::vector<std::string> SplitParameters(std::string_view text) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i == text.size()) break;
        std::string arg;
        bool quoted = false;
        // Quotes toggle and are dropped, so "b c"d is the single argument b cd, and an empty pair
        // gives an empty argument. An unclosed quote runs to the end of the text; a backslash is
        // an ordinary character.
        for (; i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t')); ++i) {
            if (text[i] == '"')
                quoted = !quoted;
            else
                arg += text[i];
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::optional<int> WaitForProgram(int pid) {
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    auto& pids = Started();
    // Forgotten whatever the outcome, since the system may reuse the number once the child is
    // reaped.
    std::erase(pids, pid);
    // Also the result for a program that a later StartProgram has already reaped: its exit status
    // is gone by then.
    if (r != pid) return std::nullopt;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell's convention: a child killed by signal 9 gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return std::nullopt;
}

InstanceLock::InstanceLock(std::string_view program) {
    int fd = OpenLockFile(program);
    if (fd < 0) return;
    // Does not wait: if another instance holds the lock, the constructor gives up at once and
    // keeps no descriptor.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    // Written only once the lock is held, so a failed attempt leaves the holder's pid in the file.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
        // The pid is only a hint for people; the lock is what counts.
    }
    fd_ = fd;
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor releases the lock. The file stays behind, which does not count as
    // running.
    if (fd_ >= 0) ::close(fd_);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) {
    // Leaves just one object to close the descriptor; otherwise the moved-from one would release
    // the lock when destroyed.
    other.fd_ = -1;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    // Without this test a self-move would close the very descriptor it means to keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool IsProgramRunning(std::string_view program) {
    int fd = OpenLockFile(program);
    if (fd < 0) return false;
    // A shared lock clashes with an instance's exclusive one but not with another probe, so two
    // simultaneous checks do not mistake each other for the program. The caller's own InstanceLock
    // counts as running too, since this is a separate open of the file. Other flock errors count
    // as not running.
    bool running = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return running;
}

} // namespace plat
