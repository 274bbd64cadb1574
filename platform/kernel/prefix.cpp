/*
 * Builds the process's single PrefixState on first use and answers questions from it. Set-up picks
 * and creates the prefix directory, reads or writes prefix.ini, maps the drives, makes the
 * standard directories on C:, then works out the current directory, program directory and search
 * path. The later steps use DOS names, so the drive map must be filled and the state marked ready
 * before them. The state then stays as it is read until ResetPrefixState() clears it.
 */
#include "platform/kernel/prefix.h"

#include "platform/kernel/char_case.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/prefix_state.h"
#include "platform/kernel/profile_text.h"

#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;
namespace {

// Serves both as the text of a new prefix.ini and as the settings in memory when there is no
// prefix directory.
constexpr const char* kPrefixIni =
    "; The drives of this Quillon machine: letter=host directory, relative to this\r\n"
    "; folder, ~ for the home directory, or absolute; an empty value is no drive.\r\n"
    "[Drives]\r\n"
    "C=c\r\n"
    "H=~\r\n"
    "Z=/\r\n"
    "\r\n"
    "; The DOS search path, directories separated by ';'.\r\n"
    "[Environment]\r\n"
    "PATH=\r\n";

constexpr const char* kWinIni = "[windows]\r\n"
                                "load=\r\n"
                                "run=\r\n"
                                "Beep=yes\r\n"
                                "NullPort=None\r\n"
                                "device=PDF Printer,PDF,PDF:\r\n"
                                "\r\n"
                                "[devices]\r\n"
                                "PDF Printer=PDF,PDF:\r\n"
                                "\r\n"
                                "[intl]\r\n"
                                "sLanguage=enu\r\n"
                                "sCountry=United States\r\n"
                                "iCountry=1\r\n"
                                "iDate=0\r\n"
                                "iTime=0\r\n"
                                "iTLZero=0\r\n"
                                "sDate=/\r\n"
                                "sTime=:\r\n"
                                "s1159=AM\r\n"
                                "s2359=PM\r\n"
                                "sShortDate=M/d/yy\r\n"
                                "sLongDate=dddd, MMMM dd, yyyy\r\n"
                                "sList=,\r\n"
                                "sDecimal=.\r\n"
                                "sThousand=,\r\n"
                                "iMeasure=1\r\n"
                                "sCurrency=$\r\n"
                                "iCurrency=0\r\n"
                                "iCurrDigits=2\r\n"
                                "iNegCurr=0\r\n"
                                "\r\n"
                                "[Ports]\r\n"
                                "COM1:=9600,n,8,1,x\r\n"
                                "COM2:=9600,n,8,1,x\r\n"
                                "COM3:=9600,n,8,1,x\r\n"
                                "COM4:=9600,n,8,1,x\r\n"
                                "LPT1:=\r\n"
                                "FILE:=\r\n"
                                "PDF:=\r\n"
                                "\r\n"
                                "[FontSubstitutes]\r\n"
                                "Helv=Liberation Sans\r\n"
                                "Tms Rmn=Liberation Serif\r\n"
                                "Courier=Liberation Mono\r\n";

detail::PrefixState& State() {
    static detail::PrefixState state;
    return state;
}

fs::path ChoosePrefix() {
    std::error_code ec;
    // An empty variable counts as unset. A relative value is made absolute here, so that a later
    // change of the host's current directory does not move the prefix.
    if (const char* p = std::getenv("QUILLON_PREFIX"); p && *p) return fs::absolute(p, ec);
    // A relative XDG_DATA_HOME is ignored and the search goes on to the home directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && x[0] == '/')
        return fs::path(x) / "quillon";
    fs::path home = HomeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "share" / "quillon";
}

// The result comes from is_directory because create_directories also returns false when the
// directory already existed.
bool MakeDirectories(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

// An empty result means no drive. With the prefix /home/u/q, "c" gives /home/u/q/c, "~/docs" gives
// docs below the home directory, and "/" stays as it is. Only relative values need a prefix.
fs::path DriveHost(const fs::path& prefix, std::string_view value) {
    if (value.empty()) return {};
    if (value == "~") return HomeDirectory();
    if (value.starts_with("~/")) return HomeDirectory() / value.substr(2);
    if (value.front() == '/') return fs::path(value).lexically_normal();
    if (prefix.empty()) return {};
    return (prefix / value).lexically_normal();
}

// On Linux this link names the running binary; if it cannot be read, the program has no directory.
fs::path ProgramHostDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe.parent_path();
}

void SetUp(detail::PrefixState& s) {
    s.dir = ChoosePrefix();
    bool made = !s.dir.empty() && MakeDirectories(s.dir);
    if (made) {
        std::error_code ec;
        // Sets the mode to 0700 on every set-up, also for a directory that was there before. A
        // failure is ignored and the directory is still used.
        fs::permissions(s.dir, fs::perms::owner_all, ec);
    }
    if (!made) s.dir.clear();

    std::string iniBytes;
    if (!s.dir.empty()) {
        fs::path ini = s.dir / "prefix.ini";
        // Only a missing file is replaced by the defaults. One that fails to read for another
        // reason, such as being over 1 MiB, is left on the disk as it is.
        if (ReadHostFile(ini, iniBytes, 1 << 20) == FileError::FileNotFound) {
            iniBytes = kPrefixIni;
            SaveHostFile(ini, iniBytes);
        }
    } else {
        // Without a prefix directory nothing is saved. H: and Z: can still map, but C: has a
        // relative value and so becomes an absent drive.
        iniBytes = kPrefixIni;
    }
    s.iniBytes = iniBytes;
    ProfileText ini(iniBytes);
    for (const auto& key : ini.Keys("Drives")) {
        // ASCII letters only, whatever the locale calls a letter: the index must stay in range
        char letter = key.size() == 1 ? AnsiUpper(key[0]) : '\0';
        if (letter < 'A' || letter > 'Z') continue;
        s.drives[static_cast<std::size_t>(letter - 'A')] =
            DriveHost(s.dir, ini.Find("Drives", key).value_or(""));
    }
    for (auto& d : s.currentDirs)
        d.clear();
    s.currentDrive = 'C';
    // Prefix() runs SetUp whenever ready is false, so a call reaching it before this line would
    // start the set-up again from inside itself.
    s.ready = true; // from here on the DOS-name functions work

    // C:\WINDOWS, C:\WINDOWS\SYSTEM and C:\TEMP on a C: that exists.
    const fs::path& c = s.drives['C' - 'A'];
    if (!c.empty() && MakeDirectories(c)) {
        MakeDirectories(ResolveDosName(SystemDirectory()).host);
        MakeDirectories(ResolveDosName(TempDirectory()).host);
        ResolvedPath win = ResolveDosName(WindowsDirectory() + "\\WIN.INI");
        // Written only when absent, so the user's own WIN.INI is kept.
        if (win.error == FileError::FileNotFound) SaveHostFile(win.host, kWinIni);
    }

    std::error_code ec;
    // Starts in the host's current directory when that has a DOS name; otherwise the root of C:
    // set above stays current.
    if (auto here = HostToDosName(fs::current_path(ec)); here && !ec) SetCurrentDirectory(*here);
    s.programDir = HostToDosName(ProgramHostDirectory()).value_or("");

    std::string_view path = "";
    // path is a view of this value's text, so pathValue has to live until the loop ends.
    auto pathValue = ini.Find("Environment", "PATH");
    if (pathValue) path = *pathValue;
    while (!path.empty()) {
        auto semi = path.find(';');
        std::string_view item = path.substr(0, semi);
        // Without a further semicolon the item is the whole rest and path becomes empty, which
        // ends the loop. Items that do not qualify are dropped.
        path = semi == std::string_view::npos ? std::string_view{} : path.substr(semi + 1);
        if (auto q = QualifyDosName(item)) s.searchPath.push_back(*q);
    }
}

} // namespace

// Does not touch the prefix state, which lets set-up call it while choosing the prefix and mapping
// "~".
fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

namespace detail {

PrefixState& Prefix() {
    PrefixState& s = State();
    // SetUp marks the state ready partway through, so calls made from within it get the partly
    // filled state instead of recursing.
    if (!s.ready) SetUp(s);
    return s;
}

} // namespace detail

fs::path PrefixDirectory() {
    return detail::Prefix().dir;
}

fs::path DriveRoot(char drive) {
    // The cast matters because toupper is undefined for negative char values. Anything outside A
    // to Z is then refused, which keeps the array index within 0 to 25.
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    if (letter < 'A' || letter > 'Z') return {};
    return detail::Prefix().drives[static_cast<std::size_t>(letter - 'A')];
}

std::vector<char> MappedDrives() {
    std::vector<char> letters;
    const auto& drives = detail::Prefix().drives;
    for (std::size_t i = 0; i < drives.size(); ++i)
        if (!drives[i].empty()) letters.push_back(static_cast<char>('A' + i));
    return letters;
}

std::string WindowsDirectory() {
    return "C:\\WINDOWS";
}
std::string SystemDirectory() {
    return "C:\\WINDOWS\\SYSTEM";
}
std::string TempDirectory() {
    return "C:\\TEMP";
}
std::string ProgramDirectory() {
    return detail::Prefix().programDir;
}
std::vector<std::string> DosSearchPath() {
    return detail::Prefix().searchPath;
}
std::optional<std::string> PrefixSetting(std::string_view section, std::string_view key) {
    // Parses the bytes kept from set-up on each call, so a later edit of prefix.ini does not show
    // until the state is reset.
    return ProfileText(detail::Prefix().iniBytes).Find(section, key);
}

void ResetPrefixState() {
    // Also clears ready, which is what makes the next Prefix() call run the set-up again.
    State() = detail::PrefixState{};
}

} // namespace plat
