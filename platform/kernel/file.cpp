/*
 * Carries out file operations given DOS names on Linux host files. Named operations resolve the
 * name to a host path first, then make the system call, and turn errno into a FileError. An open
 * File holds the descriptor and a record of name, host path and last error; a failed write also
 * sets a flag that makes the later Close or Commit report failure. Operations that change a named
 * host file first check a shared list of read-only roots, which SetReadOnlyMedia replaces. A safe
 * save writes to a temporary file beside the target, and Commit renames it over the target only
 * after a successful flush and close.
 */
#include "platform/kernel/file.h"

#include "platform/kernel/char_case.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/prefix.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;

// Errors without a case of their own become AccessDenied. OpenTempBeside relies on this: the
// EROFS, EISDIR and EACCES it sets by hand all reach the caller as AccessDenied.
FileError FileErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return FileError::None;
    case ENOENT:
        return FileError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileError::PathNotFound;
    case EMFILE:
    case ENFILE:
        return FileError::TooManyOpenFiles;
    case ENOMEM:
        return FileError::NotEnoughMemory;
    case EXDEV:
        return FileError::NotSameDevice;
    case EEXIST:
    case ENOTEMPTY:
        return FileError::FileExists;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return FileError::WriteFault;
    case EIO:
        return FileError::ReadFault;
    default:
        return FileError::AccessDenied;
    }
}

namespace {

// Reads errno, so it has to run straight after the failed call, before another system call can
// overwrite it.
FileError LastError() {
    return FileErrorFromErrno(errno);
}

// Create is the one mode that makes a missing file, and it empties an existing one; the other
// three need the file to be there.
int OpenFlags(OpenMode mode) {
    switch (mode) {
    case OpenMode::Read:
        return O_RDONLY;
    case OpenMode::Write:
        return O_WRONLY;
    case OpenMode::ReadWrite:
        return O_RDWR;
    case OpenMode::Create:
        return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

// Asks about the open descriptor rather than the path, so the answer holds for the very object
// opened, even if the name has since been moved.
bool IsDirectoryFd(int fd) {
    struct statx st {};
    return ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &st) == 0 && S_ISDIR(st.stx_mode);
}

// Links are followed, so a link to a regular file counts. A path that can't be examined gives
// false instead of an exception.
bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Flushes the directory itself, because a rename is a change to the directory and not to the
// file's data. Some file systems can't flush a directory and answer EINVAL, which counts as
// success here.
bool SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// The list lives in a function-local static, so it is built on first use and starts out empty:
// nothing is read-only until SetReadOnlyMedia is called.
std::vector<fs::path>& ReadOnlyMedia() {
    static std::vector<fs::path> roots;
    return roots;
}

// A root covers itself and what lies below it. The character after the prefix must be a slash:
// with root "/media/cd" (9 characters), "/media/cd/x" matches, but "/media/cdrom/x" has 'r' at
// index 9 and does not. A root ending in '/', such as "/" itself, has its separator inside the
// prefix already. The comparison is textual after normalising, so links are not resolved.
bool OnReadOnlyMedium(const fs::path& host) {
    const std::string path = host.lexically_normal().string();
    return std::any_of(ReadOnlyMedia().begin(), ReadOnlyMedia().end(), [&](const fs::path& root) {
        const std::string r = root.lexically_normal().string();
        return path.starts_with(r) &&
               (path.size() == r.size() || r.back() == '/' || path[r.size()] == '/');
    });
}

// The permissions an ordinary newly created file would get; a mask of 022 gives 0644. umask()
// tells the old mask only by replacing it, so the second call puts it back at once.
mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// --- File -----------------------------------------------------------------

File::~File() {
    Close();
}

// The source gives up its descriptor by taking -1; otherwise both destructors would close the same
// number, which might by then belong to another file.
File::File(File&& other) noexcept
    : fd_(other.fd_), writeFailed_(other.writeFailed_), record_(std::move(other.record_)) {
    other.fd_ = -1;
}

// The file held so far is closed first, and its close result is dropped. Without the self check,
// assigning a File to itself would close its own descriptor.
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        writeFailed_ = other.writeFailed_;
        record_ = std::move(other.record_);
        other.fd_ = -1;
    }
    return *this;
}

// The shared last step of Open and Reopen. On failure fd_ is left alone and the reason is in the
// record; record_.host is filled in only on success, which is what Reopen looks for.
bool File::OpenHost(const std::string& host, OpenMode mode) {
    // Checked before open(), because Create would already have truncated the file by the time a
    // later check ran.
    if (mode != OpenMode::Read && OnReadOnlyMedium(host)) {
        record_.error = FileError::AccessDenied;
        return false;
    }
    // O_CLOEXEC keeps the descriptor from leaking into programs this process starts. The 0666
    // matters only when Create makes a file, and the umask still cuts it down.
    int fd = ::open(host.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
    if (fd < 0) {
        record_.error = LastError();
        return false;
    }
    // A directory is no file, whatever the mode let open() accept.
    if (IsDirectoryFd(fd)) {
        ::close(fd);
        record_.error = FileError::AccessDenied;
        return false;
    }
    fd_ = fd;
    record_.host = host;
    record_.error = FileError::None;
    return true;
}

// Returns a File in every case; a failed one has no descriptor and carries the error in its
// record, along with the qualified name if the name parsed.
File File::Open(std::string_view name, OpenMode mode) {
    File f;
    ResolvedPath r = ResolveDosName(name);
    f.record_.path = r.dosName;
    // FileNotFound means that just the last component is missing, so Create may go on.
    // PathNotFound is still an error: missing directories are not made.
    bool creating = mode == OpenMode::Create && r.error == FileError::FileNotFound;
    if (r.error != FileError::None && !creating) {
        f.record_.error = r.error;
        return f;
    }
    f.OpenHost(r.host.string(), mode);
    return f;
}

// Tries the recorded host path first, which finds the same host spelling without resolving the
// name again. If that path no longer opens, the DOS name is resolved afresh, and the error
// reported is the one from that second try.
File File::Reopen(const OpenFileRecord& record, OpenMode mode) {
    // A file made anew is made by name, so that its host name follows the
    // naming rule rather than an old spelling.
    if (!record.host.empty() && mode != OpenMode::Create) {
        File f;
        f.record_.path = record.path;
        if (f.OpenHost(record.host, mode)) return f;
    }
    return Open(record.path, mode);
}

namespace {

// How far a read or write came: the count done, and the result that stopped
// it short (0 at the end of a file, or -1).
struct Transfer {
    std::size_t done = 0;
    ssize_t stop = 0;
};

// Calls `step(done)` (one system read or write of the bytes from `done` on)
// until `size` bytes are through, again after an interruption.
template <typename Step> Transfer Repeat(std::size_t size, Step step) {
    Transfer t;
    while (t.done < size) {
        const ssize_t n = step(t.done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            t.stop = n;
            break;
        }
        t.done += static_cast<std::size_t>(n);
    }
    return t;
}

// A read cut short by an error keeps the error in the record (the end of the
// file is no error).
std::size_t ReadDone(const Transfer& t, OpenFileRecord& record) {
    if (t.stop < 0) record.error = LastError();
    return t.done;
}

// A write cut short is a failure: the error, or a full disk when there is none.
std::size_t WriteDone(std::size_t size, const Transfer& t, OpenFileRecord& record, bool& failed) {
    if (t.done < size) {
        record.error = t.stop < 0 ? LastError() : FileError::WriteFault;
        failed = true;
    }
    return t.done;
}

} // namespace

// Returns fewer bytes than asked both at the end of the file and after an error; the record's
// error tells them apart. A successful read does not clear an error recorded earlier.
std::size_t File::Read(void* data, std::size_t size) {
    if (fd_ < 0) return 0;
    auto* p = static_cast<char*>(data);
    const Transfer t =
        Repeat(size, [&](std::size_t done) { return ::read(fd_, p + done, size - done); });
    return ReadDone(t, record_);
}

std::size_t File::Write(const void* data, std::size_t size) {
    if (fd_ < 0) return 0;
    const auto* p = static_cast<const char*>(data);
    const Transfer t =
        Repeat(size, [&](std::size_t done) { return ::write(fd_, p + done, size - done); });
    return WriteDone(size, t, record_, writeFailed_);
}

bool File::Write(std::string_view bytes) {
    return Write(bytes.data(), bytes.size()) == bytes.size();
}

// Works at the given offset and leaves the file position alone, so it can be mixed with Read,
// Write and Seek. The offset advances with the bytes done when a read comes back in pieces.
std::size_t File::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
    if (fd_ < 0) return 0;
    auto* p = static_cast<char*>(data);
    const Transfer t = Repeat(size, [&](std::size_t done) {
        return ::pread(fd_, p + done, size - done, static_cast<off_t>(offset + done));
    });
    return ReadDone(t, record_);
}

std::size_t File::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (fd_ < 0) return 0;
    const auto* p = static_cast<const char*>(data);
    const Transfer t = Repeat(size, [&](std::size_t done) {
        return ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + done));
    });
    return WriteDone(size, t, record_, writeFailed_);
}

// Returns the new position from the start of the file, or -1. A failed seek leaves the position
// where it was, and seeking past the end is allowed and does not lengthen the file.
std::int64_t File::Seek(std::int64_t offset, SeekFrom from) {
    if (fd_ < 0) return -1;
    int whence = from == SeekFrom::Begin     ? SEEK_SET
                 : from == SeekFrom::Current ? SEEK_CUR
                                             : SEEK_END;
    off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (at < 0) record_.error = LastError();
    return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

std::int64_t File::Tell() {
    return Seek(0, SeekFrom::Current);
}

// Only the fields asked for: a query that includes the file's times makes
// the kernel stamp the next write with a fresh fine-grained time, which costs
// that write an inode update.
std::int64_t File::Size() {
    struct statx st {};
    if (fd_ < 0 || ::statx(fd_, "", AT_EMPTY_PATH, STATX_SIZE, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.stx_size);
}

// Like Size, but -1 too when the open file no longer has a name. That happens when it is deleted,
// or replaced by a rename as in SafeSave::Commit, while this descriptor keeps the old contents
// alive.
std::int64_t File::NamedSize() {
    struct statx st {};
    if (fd_ < 0 || ::statx(fd_, "", AT_EMPTY_PATH, STATX_SIZE | STATX_NLINK, &st) != 0 ||
        st.stx_nlink == 0)
        return -1;
    return static_cast<std::int64_t>(st.stx_size);
}

// Cuts the file or extends it with zero bytes. The file position does not move, so a write after a
// cut may start beyond the new end.
bool File::Truncate(std::int64_t size) {
    if (fd_ < 0 || size < 0) return false;
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        record_.error = LastError();
        return false;
    }
    return true;
}

bool File::Sync() {
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

// True only if the close worked and no write failed before it, so a caller can write repeatedly
// and check once here. A second call returns false.
bool File::Close() {
    if (fd_ < 0) return false;
    int fd = fd_;
    // Cleared before close(): on Linux the number is released even when close() reports an error,
    // so trying again could close a file opened since.
    fd_ = -1;
    if (::close(fd) != 0) {
        record_.error = LastError();
        return false;
    }
    return !writeFailed_;
}

// --- Names ----------------------------------------------------------------

OpenFileRecord ParseFileName(std::string_view name) {
    OpenFileRecord rec;
    if (auto q = QualifyDosName(name))
        rec.path = *q;
    else
        rec.error = FileError::BadName;
    return rec;
}

// The record's host path is set only when a regular file was found. A directory of that name gives
// FileNotFound.
OpenFileRecord FindFile(std::string_view name) {
    ResolvedPath r = ResolveDosName(name);
    OpenFileRecord rec{r.dosName, r.error, {}};
    if (rec.error == FileError::None && !IsRegularFile(r.host)) rec.error = FileError::FileNotFound;
    if (rec.error == FileError::None) rec.host = r.host.string();
    return rec;
}

bool FileExists(std::string_view name) {
    return FindFile(name).error == FileError::None;
}

bool DirectoryExists(std::string_view name) {
    ResolvedPath r = ResolveDosName(name);
    std::error_code ec;
    return r.error == FileError::None && fs::is_directory(r.host, ec);
}

// -1 for a directory or other non-regular file as well as for a name that doesn't resolve, so 0
// always means an existing empty file.
std::int64_t FileSize(std::string_view name) {
    ResolvedPath r = ResolveDosName(name);
    struct stat st {};
    if (r.error != FileError::None || ::stat(r.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

FileError DeleteFile(std::string_view name) {
    ResolvedPath r = ResolveDosName(name);
    if (r.error != FileError::None) return r.error;
    std::error_code ec;
    // Looks at the link itself, not its target: a link to a directory is not refused as a
    // directory, and unlink() then removes just the link.
    if (fs::is_directory(fs::symlink_status(r.host, ec)) || OnReadOnlyMedium(r.host))
        return FileError::AccessDenied;
    return ::unlink(r.host.c_str()) == 0 ? FileError::None : LastError();
}

// Never overwrites. The new name must resolve to FileNotFound, meaning its directory exists and
// the name is free. As names match without regard to case, a rename that changes only the case
// finds the old file and gives FileExists.
FileError RenameFile(std::string_view from, std::string_view to) {
    ResolvedPath a = ResolveDosName(from);
    if (a.error != FileError::None) return a.error;
    ResolvedPath b = ResolveDosName(to);
    if (b.error == FileError::None) return FileError::FileExists;
    if (b.error != FileError::FileNotFound) return b.error;
    // Compares drive letters, not host file systems: C: to D: is refused even if both drives map
    // to one disk.
    if (a.dosName[0] != b.dosName[0]) return FileError::NotSameDevice;
    if (OnReadOnlyMedium(a.host) || OnReadOnlyMedium(b.host)) return FileError::AccessDenied;
    // RENAME_NOREPLACE lets the kernel refuse a target that appeared after the name was resolved;
    // that comes back as EEXIST and so as FileExists.
    if (::renameat2(AT_FDCWD, a.host.c_str(), AT_FDCWD, b.host.c_str(), RENAME_NOREPLACE) == 0)
        return FileError::None;
    if (errno != EINVAL) return LastError();
    // A file system without no-replace renames: the check above has to do.
    return ::rename(a.host.c_str(), b.host.c_str()) == 0 ? FileError::None : LastError();
}

FileError MakeDirectory(std::string_view name) {
    ResolvedPath r = ResolveDosName(name);
    if (r.error == FileError::None) return FileError::FileExists;
    if (r.error != FileError::FileNotFound) return r.error;
    if (OnReadOnlyMedium(r.host)) return FileError::AccessDenied;
    return ::mkdir(r.host.c_str(), 0777) == 0 ? FileError::None : LastError();
}

// Gives the whole file or nothing: on any error `out` ends up empty. A file larger than maxSize is
// a ReadFault, not a shortened result.
FileError ReadHostFile(const fs::path& path, std::string& out, std::size_t maxSize) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LastError();
    FileError result = FileError::None;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = FileError::AccessDenied;
    } else if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
        result = FileError::ReadFault;
    } else {
        char buffer[8192];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = LastError();
            if (n <= 0) break;
            // The size is checked again while reading, since the file may have grown after
            // fstat(). With maxSize 10000, a first block of 8192 fits, but a second full one would
            // make 16384 and stops the read before it is appended.
            if (out.size() + static_cast<std::size_t>(n) > maxSize) {
                result = FileError::ReadFault;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (result != FileError::None) out.clear();
    return result;
}

std::optional<std::string> ReadWholeFile(std::string_view name, std::size_t maxSize) {
    ResolvedPath r = ResolveDosName(name);
    if (r.error != FileError::None) return std::nullopt;
    std::string bytes;
    if (ReadHostFile(r.host, bytes, maxSize) != FileError::None) return std::nullopt;
    return bytes;
}

// --- Safe save ------------------------------------------------------------

namespace {

// Opens the temporary file beside target; its fd, or -1 with errno set.
int OpenTempBeside(const fs::path& target, std::string& tempPath) {
    struct stat st {};
    mode_t mode = NewFileMode();
    if (OnReadOnlyMedium(target)) {
        errno = EROFS;
        return -1;
    }
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        // A file the user made read-only is not replaced behind its back.
        if (::access(target.c_str(), W_OK) != 0) {
            errno = EACCES;
            return -1;
        }
        // Keeps the permissions of the file being replaced: a target with mode 0640 is still 0640
        // after the save. mkostemp() creates the file as 0600, hence the fchmod() below.
        mode = st.st_mode & 07777;
    }
    std::string templ = (target.parent_path() / ".~qln-XXXXXX").string();
    int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::fchmod(fd, mode);
    tempPath = templ;
    return fd;
}

} // namespace

// A missing target is fine, as the save then creates it. On failure no output file is open, which
// is why callers test IsOpen() before writing.
SafeSave::SafeSave(std::string_view name) {
    ResolvedPath r = ResolveDosName(name);
    file_.record_.path = r.dosName;
    if (r.error != FileError::None && r.error != FileError::FileNotFound) {
        error_ = r.error;
        return;
    }
    Begin(r.host);
}

// Separate from the constructor so that SaveHostFile can start a save from a host path without a
// DOS name.
void SafeSave::Begin(const fs::path& host) {
    int fd = OpenTempBeside(host, temp_);
    if (fd < 0) {
        error_ = LastError();
        return;
    }
    file_.fd_ = fd;
    target_ = host.string();
}

// A temp_ that is not empty means the save was not committed, so the temporary file is removed and
// the target stays as it was.
SafeSave::~SafeSave() {
    file_.Close();
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

// The order matters: data is flushed, the file closed, and only then renamed, so a crash leaves
// either the old file or the complete new one under the target name. The output is normally closed
// afterwards whatever the result, so a save can't be committed twice.
bool SafeSave::Commit() {
    if (!file_.IsOpen() || file_.writeFailed_) {
        // An error from opening the temporary file is kept; WriteFault stands in only when no
        // earlier reason is known.
        if (error_ == FileError::None) error_ = FileError::WriteFault;
        return false;
    }
    bool ok = file_.Sync();
    if (!ok) error_ = LastError();
    if (!file_.Close() && ok) {
        ok = false;
        error_ = FileError::WriteFault;
    }
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        ok = false;
        error_ = LastError();
    }
    if (!ok) return false; // the destructor removes the temporary file
    // The temporary name no longer belongs to this save; emptying it keeps the destructor from
    // unlinking it.
    temp_.clear();
    // The new file is in place now, whatever the directory flush says.
    SyncDirectory(fs::path(target_).parent_path());
    return true;
}

bool SaveFileSafely(std::string_view name, std::string_view bytes) {
    SafeSave save(name);
    return save.IsOpen() && save.Output().Write(bytes) && save.Commit();
}

bool SaveHostFile(const fs::path& path, std::string_view bytes) {
    SafeSave save;
    save.Begin(path);
    return save.IsOpen() && save.Output().Write(bytes) && save.Commit();
}

void SetReadOnlyMedia(std::vector<fs::path> roots) {
    ReadOnlyMedia() = std::move(roots);
}

// --- Temporary files, space, listings, search -------------------------------

std::optional<std::string> MakeTempFile(std::string_view prefix, char drive) {
    std::string dir = drive == 0 ? TempDirectory() : CurrentDirectoryOf(drive);
    if (dir.empty() || !DirectoryExists(dir)) return std::nullopt;
    std::string stem;
    for (char c : prefix) {
        auto b = static_cast<unsigned char>(c);
        // At most three characters are taken, and others than letters, digits, '_', '-' and '$'
        // are skipped. With '~' and four digits the name has at most eight characters before the
        // extension: prefix "qln" and counter 0x1A2F give "~QLN1A2F.TMP".
        if (stem.size() == 3) break;
        if (std::isalnum(b) || c == '_' || c == '-' || c == '$') stem += AnsiUpper(c);
    }
    if (dir.back() != '\\') dir += '\\';
    // The random start makes it unlikely that two processes try the same names in step.
    static unsigned counter = std::random_device{}();
    // 0x10000 attempts run through each four-digit value once before giving up.
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", (counter++) & 0xFFFFu);
        std::string name = dir + "~" + stem + digits + ".TMP";
        ResolvedPath r = ResolveDosName(name);
        // Resolving first also finds an existing file whose host name differs only in case, which
        // O_EXCL would not notice.
        if (r.error == FileError::None) continue;
        if (r.error != FileError::FileNotFound || OnReadOnlyMedium(r.host)) return std::nullopt;
        // O_EXCL makes creation the claim on the name: if another process made the file since the
        // check, EEXIST sends the loop to the next number.
        int fd = ::open(r.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return r.dosName;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<DiskSpace> DriveSpace(char drive) {
    fs::path where;
    if (drive == 0) {
        ResolvedPath r = ResolveDosName(CurrentDirectory());
        if (r.error != FileError::None) return std::nullopt;
        where = r.host;
    } else {
        where = DriveRoot(drive);
    }
    struct statvfs vfs {};
    if (where.empty() || ::statvfs(where.c_str(), &vfs) != 0) return std::nullopt;
    DiskSpace space;
    // f_bavail counts the blocks open to ordinary users, leaving out those reserved for root. Both
    // counts are in units of f_frsize: 1000 blocks of 4096 give 4096000 bytes. The cast comes
    // before the multiplication so that it is done in 64 bits.
    space.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    space.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    return space;
}

// 0 stands for a full drive as well as for one that can't be queried; DriveSpace tells them apart.
std::uint64_t DiskFreeSpace(char drive) {
    auto space = DriveSpace(drive);
    return space ? space->freeBytes : 0;
}

namespace {

// Decides whether a host name can be listed, and leaves its Windows-1252 form in `ansi`. Names
// starting with '.' are left out, which also hides dot files.
bool HasDosForm(const std::string& hostName, std::string& ansi) {
    if (hostName.empty() || hostName.front() == '.') return false;
    ansi = Utf8ToAnsi(hostName);
    // Converting back must give the same name; otherwise some character has no Windows-1252 form,
    // and the listed name would not lead back to this file.
    if (AnsiToUtf8(ansi) != hostName || ansi.size() > kMaxDosComponent) return false;
    // Resolving a DOS name drops trailing dots and blanks, so a host name ending in one could be
    // listed but never opened.
    if (ansi.back() == '.' || ansi.back() == ' ') return false;
    for (unsigned char c : ansi)
        if (c < 0x20 || c == '"' || c == '*' || c == ':' || c == '<' || c == '>' || c == '?' ||
            c == '|' || c == '\\')
            return false;
    return true;
}

} // namespace

// Splits the pattern at its last separator: "C:\DATA\*.CRD" lists "C:\DATA\" with mask "*.CRD". No
// match gives an empty list; nothing is returned for a bad mask, a missing directory or a read
// that breaks off.
std::optional<std::vector<DirEntry>> ListDirectory(std::string_view pattern, ListKind kind) {
    while (!pattern.empty() && pattern.front() == ' ')
        pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == ' ')
        pattern.remove_suffix(1);
    auto cut = pattern.find_last_of("\\/:");
    std::string dir(cut == std::string_view::npos ? std::string_view{}
                                                  : pattern.substr(0, cut + 1));
    std::string mask(cut == std::string_view::npos ? pattern : pattern.substr(cut + 1));
    if (dir.empty()) {
        // with its backslash, so that a bare directory name below it joins it as DIR\NAME
        dir = CurrentDirectory();
        if (!dir.empty() && dir.back() != '\\') dir += '\\';
    }
    if (mask.empty()) mask = "*.*";
    for (unsigned char c : mask)
        if (c < 0x20 || c == '"' || c == ':' || c == '<' || c == '>' || c == '|')
            return std::nullopt;

    // A name without wildcards may be a directory, and then its contents are listed: "C:\DATA"
    // becomes that directory with "*.*". If it isn't one, it stays the mask and matches at most
    // files of that name.
    if (mask.find_first_of("*?") == std::string::npos) {
        std::string whole = dir + mask;
        if (DirectoryExists(whole)) {
            dir = whole;
            mask = "*.*";
        }
    }
    ResolvedPath r = ResolveDosName(dir);
    std::error_code ec;
    if (r.error != FileError::None || !fs::is_directory(r.host, ec)) return std::nullopt;

    std::vector<DirEntry> entries;
    for (fs::directory_iterator it(r.host, ec), end; !ec && it != end; it.increment(ec)) {
        DirEntry e;
        if (!HasDosForm(it->path().filename().string(), e.name)) continue;
        if (!MatchesWildcard(mask, e.name)) continue;
        // A second error code, so that an entry that can't be examined, such as a dangling link,
        // is listed with size 0 and does not end the loop through `ec`.
        std::error_code ec2;
        e.directory = it->is_directory(ec2);
        if (kind == ListKind::Files && e.directory) continue;
        if (kind == ListKind::Directories && !e.directory) continue;
        if (!e.directory) {
            auto size = it->file_size(ec2);
            e.size = ec2 ? 0 : static_cast<std::int64_t>(size);
        }
        entries.push_back(std::move(e));
    }
    // A failed step turns the iterator into the end iterator, so the loop ends as if finished;
    // only `ec` shows that the list is incomplete.
    if (ec) return std::nullopt;
    // Sorted without regard to case. A host directory may hold both "a.crd" and "A.CRD"; the exact
    // names then decide, so the order doesn't depend on how the host lists them.
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        std::string ua = AnsiUpper(a.name), ub = AnsiUpper(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return entries;
}

// A name with a drive or directory is looked up just where it says. A bare name is tried in the
// directories in the order they are added below, and the first regular file wins; a directory of
// that name is passed over.
std::optional<std::string> SearchPath(std::string_view name) {
    if (name.find_first_of("\\/:") != std::string_view::npos) {
        OpenFileRecord rec = FindFile(name);
        if (rec.error == FileError::None) return rec.path;
        return std::nullopt;
    }
    if (name.find_first_of("*?") != std::string_view::npos || name.empty()) return std::nullopt;
    std::vector<std::string> dirs = {CurrentDirectory(), WindowsDirectory(), SystemDirectory()};
    if (auto program = ProgramDirectory(); !program.empty()) dirs.push_back(program);
    for (auto& d : DosSearchPath())
        dirs.push_back(d);
    for (auto& d : dirs) {
        if (d.back() != '\\') d += '\\';
        ResolvedPath r = ResolveDosName(d + std::string(name));
        if (r.error == FileError::None && IsRegularFile(r.host)) return r.dosName;
    }
    return std::nullopt;
}

} // namespace plat
