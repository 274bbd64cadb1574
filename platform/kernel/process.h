#pragma once
// Starting other programs and the single-instance lock. Programs are started
// with posix_spawn and an argument vector -- never through a shell -- so no
// argument is ever read as a command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Why a program did not start; the values are the program loader's codes.
enum class StartError : int {
    None = 33, // started (the loader gives 32 and above on success)
    OutOfMemory = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    BadFormat = 11, // not a program this system can run
    UnknownType = 14,
    Failed = 31, // any other failure
};

struct ProgramStart {
    StartError error = StartError::Failed;
    int pid = -1;
    bool Started() const { return error == StartError::None; }
    // The loader's code: 33 when started, else the error's value (below 32).
    int LoaderCode() const { return static_cast<int>(error); }
};

// The host program a name stands for: a name with a drive or directory (or a
// host path) as it stands; a bare name along the search path (file.h), then
// the host PATH; "NAME.EXE" also finds "name". Nothing when there is none.
std::optional<std::string> FindProgram(std::string_view name, StartError* why = nullptr);
// Starts a program with these arguments (argv[1]...), in the host directory of
// the current DOS directory. The hidden option is accepted and has no effect.
ProgramStart StartProgram(std::string_view name, const std::vector<std::string>& arguments,
                          bool hidden = false);
// Splits a parameter text into arguments at blanks; "double quotes" group.
std::vector<std::string> SplitParameters(std::string_view text);
// Waits for a started program to end; its exit status (128 + signal when killed), or nothing.
std::optional<int> WaitForProgram(int pid);

// The single-instance lock of a program name: an flock()ed file in the prefix
// (lock/<NAME>.lock). Held for the object's lifetime; released when the
// process ends however it ends.
class InstanceLock {
public:
    explicit InstanceLock(std::string_view program);
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock (no other instance had it).
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// True when some InstanceLock (in any process) holds the program's lock.
bool IsProgramRunning(std::string_view program);

} // namespace plat
