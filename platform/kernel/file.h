#pragma once
// Files by DOS name (or host path, see dos_path.h). A file is opened,
// used and closed within one operation; the open-file record keeps the
// qualified name, and the host path it resolved to, so that the file can be
// reopened later without resolving the name again. Names that do not parse
// are refused with FileError::BadName and touch nothing.

#include "platform/kernel/file_error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What an open, parse or exist call leaves behind: the qualified DOS name
// (empty when the name does not parse), the error of the call and, once the
// file was found, the host path the name resolved to. A reopen tries that
// path first and resolves the name again only when it no longer opens.
struct OpenFileRecord {
    std::string path;
    FileError error = FileError::None;
    std::string host; // empty until the name was resolved to an existing file
};

enum class OpenMode {
    Read,      // existing file, read only
    Write,     // existing file, write only
    ReadWrite, // existing file, read and write
    Create,    // created or emptied, read and write
};

enum class SeekFrom { Begin, Current, End };

// An open file; closed when it goes out of scope. Move-only.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens a file by name; check IsOpen(), and Record().error for the reason.
    static File Open(std::string_view name, OpenMode mode);
    // Opens the file of a record again (the record's error is not looked at):
    // by its host path when the record has one and it still opens, else by name.
    static File Reopen(const OpenFileRecord& record, OpenMode mode);

    bool IsOpen() const { return fd_ >= 0; }
    explicit operator bool() const { return IsOpen(); }
    const OpenFileRecord& Record() const { return record_; }

    // Reads up to size bytes; the count read, short only at the end of the file or on an error.
    std::size_t Read(void* data, std::size_t size);
    // Writes size bytes; the count written, short on an error (a full disk).
    std::size_t Write(const void* data, std::size_t size);
    // Writes all the bytes; false on a short write.
    bool Write(std::string_view bytes);
    // Reads and writes at an offset without moving the position (one system
    // call each for the whole range, as far as the kernel allows); counts as above.
    std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t size);
    std::size_t WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    // Moves the position; the new position from the start, or -1.
    std::int64_t Seek(std::int64_t offset, SeekFrom from = SeekFrom::Begin);
    // The current position, or -1.
    std::int64_t Tell();
    // The size in bytes, or -1.
    std::int64_t Size();
    // The size while the file still has a name, else -1: a file kept open
    // learns so that it was deleted, or replaced by a rename over its name.
    std::int64_t NamedSize();
    // Cuts or extends the file to size bytes.
    bool Truncate(std::int64_t size);
    // Flushes the file to the disk.
    bool Sync();
    // Closes the file; false when the last writes failed.
    bool Close();

private:
    friend class SafeSave;
    // Opens a host path for the record; false (nothing open) when it does not.
    bool OpenHost(const std::string& host, OpenMode mode);
    int fd_ = -1;
    bool writeFailed_ = false; // a write came up short since the open
    OpenFileRecord record_;
};

// The "parse" mode: qualifies the name, touches nothing (error BadName when it does not parse).
OpenFileRecord ParseFileName(std::string_view name);
// The "exist" mode: qualifies the name and checks that the file is there (error FileNotFound, ...).
OpenFileRecord FindFile(std::string_view name);
// True when the name is an existing file (not a directory).
bool FileExists(std::string_view name);
// True when the name is an existing directory.
bool DirectoryExists(std::string_view name);
// The size of a file in bytes, or -1 when it cannot be had.
std::int64_t FileSize(std::string_view name);
// Deletes a file.
FileError DeleteFile(std::string_view name);
// Renames a file (across directories of one drive); refused when the new name exists.
FileError RenameFile(std::string_view from, std::string_view to);
// Creates one directory (its parent must exist).
FileError MakeDirectory(std::string_view name);
// Reads a whole file of at most maxSize bytes; nothing when it is missing, unreadable or larger.
std::optional<std::string> ReadWholeFile(std::string_view name, std::size_t maxSize);

// Rewrites a file whole without risking the old one: the bytes go to a
// temporary file in the same directory, which Commit() flushes and renames
// over the old file (then flushes the directory). Until Commit() succeeds the
// old file is untouched; a SafeSave dropped uncommitted removes its temporary file.
class SafeSave {
public:
    explicit SafeSave(std::string_view name);
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Whether the temporary file could be made; Error() says why not.
    bool IsOpen() const { return file_.IsOpen(); }
    FileError Error() const { return error_; }
    // The temporary file to write (and seek) through.
    File& Output() { return file_; }
    // The record of the file being replaced, host path included, for reopening
    // it once Commit() has put the new file in place.
    OpenFileRecord Target() const { return {file_.record_.path, FileError::None, target_}; }
    // Puts the new file in place; false (old file untouched) on any failure.
    bool Commit();

private:
    // The kernel's own files are saved by host path (host_file.h).
    friend bool SaveHostFile(const std::filesystem::path& path, std::string_view bytes);
    SafeSave() = default;
    // Opens the temporary file beside the host file to replace.
    void Begin(const std::filesystem::path& host);

    File file_;
    std::string target_; // host path of the file to replace
    std::string temp_;   // host path of the temporary file
    FileError error_ = FileError::None;
};

// Saves a whole file the SafeSave way; false when the old file is kept.
bool SaveFileSafely(std::string_view name, std::string_view bytes);

// A new, empty temporary file "~PPPNNNN.TMP" (PPP = the first three
// characters of prefix) and its qualified name: in the temporary directory
// (C:\TEMP) when drive is 0, else in the current directory of that drive.
std::optional<std::string> MakeTempFile(std::string_view prefix, char drive = 0);

struct DiskSpace {
    std::uint64_t freeBytes = 0; // available to this user
    std::uint64_t totalBytes = 0;
};
// The free and total space of a drive (0 = the current drive); nothing for an absent drive.
std::optional<DiskSpace> DriveSpace(char drive = 0);
// The free bytes of a drive (0 = the current drive); 0 for an absent drive.
std::uint64_t DiskFreeSpace(char drive = 0);

struct DirEntry {
    std::string name; // as on the disk, in Windows-1252
    bool directory = false;
    std::int64_t size = 0;
};
enum class ListKind { Files, Directories, Both };
// The entries of a directory matching a pattern ("*.CRD", "C:\DATA\*.*"; a
// bare directory lists it whole), sorted without regard to case. Hidden
// host files and names with no DOS form are left out. Nothing when the
// directory does not exist or the pattern does not parse.
std::optional<std::vector<DirEntry>> ListDirectory(std::string_view pattern,
                                                   ListKind kind = ListKind::Files);

// Host directories to take as read-only media: below them files open for
// reading only, and nothing is created, replaced, renamed or deleted
// (AccessDenied, as on a read-only medium). For tests, which may run as root,
// whom permission bits do not stop; none by default. Replaces the list.
void SetReadOnlyMedia(std::vector<std::filesystem::path> roots);

// Looks a file name up along the search path: the current directory, the
// Windows directory, the system directory, the program's directory, then the
// DOS search path. A name with a drive or directory is only checked. The
// qualified name of the first existing file, or nothing.
std::optional<std::string> SearchPath(std::string_view name);

} // namespace plat
