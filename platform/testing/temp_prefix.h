#pragma once
// A fresh prefix for one test: QUILLON_PREFIX points at a new temporary
// directory, the kernel's prefix state is reset (so C:, C:\WINDOWS\WIN.INI and
// the drive map are made anew on first use) and the current directory is C:\.
// On destruction the variables are restored, the state reset again and the
// directory removed.

#include "platform/kernel/dos_path.h"
#include "platform/kernel/prefix.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat::testing {

class TempPrefix {
public:
    TempPrefix() {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/qln-prefix-XXXXXX";
        if (!::mkdtemp(templ.data())) throw std::runtime_error("TempPrefix: mkdtemp failed");
        dir_ = templ;
        if (const char* old = std::getenv("QUILLON_PREFIX")) old_ = old;
        ::setenv("QUILLON_PREFIX", dir_.c_str(), 1);
        ResetPrefixState();
        SetCurrentDirectory("C:\\");
    }
    ~TempPrefix() {
        if (homeSet_) oldHome_ ? ::setenv("HOME", oldHome_->c_str(), 1) : ::unsetenv("HOME");
        if (old_)
            ::setenv("QUILLON_PREFIX", old_->c_str(), 1);
        else
            ::unsetenv("QUILLON_PREFIX");
        ResetPrefixState();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempPrefix(const TempPrefix&) = delete;
    TempPrefix& operator=(const TempPrefix&) = delete;

    // The prefix directory on the host.
    const std::filesystem::path& Dir() const { return dir_; }
    // A host path inside drive C: ("quillon/data/x.qln" -> prefix/c/quillon/data/x.qln).
    std::filesystem::path OnC(std::string_view relative) const { return dir_ / "c" / relative; }

    // Makes prefix/<relative> (created) the home directory, and so drive H:,
    // until the prefix goes: HOME is set, the drive map read afresh and the
    // current directory is C:\ again. The home directory's host path.
    std::filesystem::path UseHome(std::string_view relative) {
        std::filesystem::path home = dir_ / relative;
        std::filesystem::create_directories(home);
        if (!homeSet_) {
            homeSet_ = true;
            if (const char* old = std::getenv("HOME")) oldHome_ = old;
        }
        ::setenv("HOME", home.c_str(), 1);
        ResetPrefixState();
        SetCurrentDirectory("C:\\");
        return home;
    }

private:
    std::filesystem::path dir_;
    std::optional<std::string> old_;
    bool homeSet_ = false;
    std::optional<std::string> oldHome_;
};

} // namespace plat::testing
