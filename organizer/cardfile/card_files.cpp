#include "organizer/cardfile/card_files.h"

#include "organizer/shell/text.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace qln::cardio {
namespace {

WriteGate& Gate() {
    static WriteGate gate;
    return gate;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareIndexText(a, b) == 0;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    if (!::getcwd(buffer.data(), buffer.size())) return "/";
    return buffer.data();
}

}  // namespace

std::optional<std::string> ParseFileName(std::string_view name) {
    if (name.empty() || IsSeparator(name.back())) return std::nullopt;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            return std::nullopt;

    std::string joined = IsSeparator(name.front()) ? std::string(name)
                                                   : CurrentDirectory() + "/" + std::string(name);
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i <= joined.size(); ++i) {
        if (i < joined.size() && !IsSeparator(joined[i])) {
            part += joined[i];
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    if (parts.empty()) return std::nullopt;
    std::string full;
    for (const auto& p : parts) full += "/" + p;
    if (full.size() > kMaxPath) return std::nullopt;
    return full;
}

std::string CompleteName(std::string_view name, std::string_view extension) {
    std::string out(name);
    std::size_t i = out.size();
    while (i > 0 && out[i - 1] != '.' && out[i - 1] != ':' && !IsSeparator(out[i - 1])) --i;
    if (i == 0 || out[i - 1] != '.') out += extension;
    return UpperText(out);
}

std::string_view FileNamePart(std::string_view path) {
    std::size_t i = path.size();
    while (i > 0 && path[i - 1] != ':' && !IsSeparator(path[i - 1])) --i;
    return path.substr(i);
}

std::string HostPath(std::string_view fullName) {
    std::string host;
    std::size_t i = 0;
    bool resolving = true;
    while (i < fullName.size()) {
        while (i < fullName.size() && IsSeparator(fullName[i])) ++i;
        std::size_t end = i;
        while (end < fullName.size() && !IsSeparator(fullName[end])) ++end;
        if (end == i) break;
        std::string part(fullName.substr(i, end - i));
        i = end;
        std::string dir = host.empty() ? "/" : host;
        if (resolving) {
            struct stat st;
            if (::lstat((host + "/" + part).c_str(), &st) != 0) {
                std::string found;
                if (DIR* d = ::opendir(dir.c_str())) {
                    while (dirent* e = ::readdir(d)) {
                        if (SameNoCase(e->d_name, part)) {
                            found = e->d_name;
                            break;
                        }
                    }
                    ::closedir(d);
                }
                if (found.empty())
                    resolving = false;
                else
                    part = found;
            }
        }
        host += "/" + part;
    }
    return host.empty() ? "/" : host;
}

bool FileExists(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void RemoveFile(const std::string& hostPath) {
    if (!hostPath.empty()) ::unlink(hostPath.c_str());
}

std::string DirectoryOf(const std::string& hostPath) {
    auto at = hostPath.find_last_of('/');
    if (at == std::string::npos) return ".";
    if (at == 0) return "/";
    return hostPath.substr(0, at);
}

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

std::optional<std::string> CreateTempFile(const std::string& hostDirectory,
                                          std::string_view prefix) {
    std::string pattern = hostDirectory + "/" + std::string(prefix) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return std::string(name.data());
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    int dir = ::open(DirectoryOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void SetModeLike(const std::string& hostPath, const std::string& model) {
    struct stat st;
    mode_t mode;
    if (::stat(model.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(hostPath.c_str(), mode);
}

bool WriteFileSafely(const std::string& hostPath, std::string_view bytes) {
    auto temp = CreateTempFile(DirectoryOf(hostPath), "QLN");
    if (!temp) return false;
    File file;
    bool ok = file.Open(*temp, File::Mode::ReadWrite) && file.WriteAt(0, bytes) && file.Sync();
    file.Close();
    if (ok) {
        SetModeLike(*temp, hostPath);
        ok = ReplaceFile(*temp, hostPath);
    }
    if (!ok) RemoveFile(*temp);
    return ok;
}

std::optional<std::uint64_t> FreeSpace(const std::string& hostDirectory) {
    struct statvfs vfs;
    if (::statvfs(hostDirectory.c_str(), &vfs) != 0) return std::nullopt;
    return std::uint64_t{vfs.f_bavail} * vfs.f_frsize;
}

bool File::Open(const std::string& hostPath, Mode mode) {
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    do {
        fd_ = ::open(hostPath.c_str(), flags, 0644);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    return true;
}

void File::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::uint64_t File::Size() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t File::ReadSomeAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                            static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    return ReadSomeAt(offset, out) == out.size();
}

bool File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t allowed = bytes.size();
    if (Gate()) allowed = std::min(allowed, Gate()(bytes.size()));
    std::size_t done = 0;
    while (done < allowed) {
        ssize_t n = ::pwrite(fd_, bytes.data() + done, allowed - done,
                             static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return done == bytes.size();
}

bool File::WriteAt(std::uint64_t offset, std::string_view bytes) {
    return WriteAt(offset, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size()));
}

bool File::Truncate(std::uint64_t size) {
    return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool File::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

WriteGate SetWriteGate(WriteGate gate) {
    WriteGate previous = std::move(Gate());
    Gate() = std::move(gate);
    return previous;
}

}  // namespace qln::cardio
