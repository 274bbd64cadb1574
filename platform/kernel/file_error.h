#pragma once
// Why a file or path operation failed. The values are the DOS error numbers
// that the organizer and the installer put in their messages.

namespace plat {

enum class FileError : int {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    NotEnoughMemory = 8,
    InvalidDrive = 15,
    NotSameDevice = 17,
    WriteFault = 29,
    ReadFault = 30,
    FileExists = 80,
    BadName = 123, // the name does not parse as a file name
};

// The error for an errno value of a failed host call.
FileError FileErrorFromErrno(int error);

} // namespace plat
