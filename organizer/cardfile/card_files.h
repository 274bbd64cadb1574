#pragma once
// The file services the card store uses: names, open-file records (host paths),
// positioned reads and writes, temporary files, the replacing rename and the
// free space of a drive. Plain POSIX in this one file, so that the store can
// move onto the kernel's file layer without touching its own code.

#include "organizer/cardfile/cardfile_layout.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qln::cardio {

inline constexpr std::size_t kMaxPath = 127;

// The fully qualified form of a typed name (relative names against the
// current directory, '\\' read as a separator, "." and ".." folded), or
// nothing when it does not name a file: empty, wildcards, control characters,
// a trailing separator, or longer than 127 characters.
std::optional<std::string> ParseFileName(std::string_view name);

// Appends the extension when the last part of the name has none (scanning back
// to the first '.', ':' or separator) and converts the name to upper case.
std::string CompleteName(std::string_view name, std::string_view extension = kCardfileExtension);

// The part after the last separator or ':'.
std::string_view FileNamePart(std::string_view path);

// The host file a full name stands for: each part is matched against the
// directory case-insensitively (an exact match first); parts that do not
// exist yet are kept as written.
std::string HostPath(std::string_view fullName);

bool FileExists(const std::string& hostPath);
void RemoveFile(const std::string& hostPath);
std::string DirectoryOf(const std::string& hostPath);

// The directory for scratch files: $TMPDIR, else /tmp.
std::string TempDirectory();

// Creates an empty file "<prefix>XXXXXX" in the directory, closes it and
// returns its path; nothing when it cannot be created.
std::optional<std::string> CreateTempFile(const std::string& hostDirectory,
                                          std::string_view prefix);

// Renames `from` over `to` (same directory) and flushes the directory.
bool ReplaceFile(const std::string& from, const std::string& to);

// Gives a new file the permissions of the file it is to replace (or the
// usual ones for a new file).
void SetModeLike(const std::string& hostPath, const std::string& model);

// Writes a whole file through a temporary file in its directory (written,
// flushed, renamed over the old one); the old file stays when anything fails.
bool WriteFileSafely(const std::string& hostPath, std::string_view bytes);

// Free bytes for an unprivileged writer on the drive of the directory.
std::optional<std::uint64_t> FreeSpace(const std::string& hostDirectory);

class File {
public:
    enum class Mode { Read, ReadWrite, Create };

    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& hostPath, Mode mode);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    std::uint64_t Size() const;
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // Reads up to out.size() bytes; returns how many were read.
    std::size_t ReadSomeAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    bool Truncate(std::uint64_t size);
    bool Sync();

private:
    int fd_ = -1;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(const File& file) : file_(file), size_(file.Size()) {}
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        return file_.ReadAt(offset, out);
    }

private:
    const File& file_;
    std::uint64_t size_;
};

// Tests put a gate before every write: it is told how many bytes a write asks
// for and returns how many of them may reach the disk; a short answer makes
// the write fail as a full disk would. Returns the previous gate.
using WriteGate = std::function<std::size_t(std::size_t requested)>;
WriteGate SetWriteGate(WriteGate gate);

}  // namespace qln::cardio
