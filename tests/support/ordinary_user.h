#pragma once
// Runs part of a test as an ordinary user. Root may write any file, so a test
// of a file that must not be written would prove nothing as root (as in CI):
// there the part runs in a child process that has given up root for the user
// "nobody", after the files it works on were handed to that user. Any other
// user runs it in place.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qln::testing {

inline void RunAsOrdinaryUser(const std::filesystem::path& files,
                              const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* pw = ::getpwnam("nobody")) {
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    ASSERT_EQ(::lchown(files.c_str(), uid, gid), 0) << files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(files))
        ASSERT_EQ(::lchown(entry.path().c_str(), uid, gid), 0) << entry.path();

    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
            ::geteuid() == 0) {
            std::fprintf(stderr, "could not become uid %u\n", static_cast<unsigned>(uid));
            ::_exit(3);
        }
        int code = 0;
        try {
            body();
            code = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exception: %s\n", e.what());
            code = 2;
        }
        // Straight out: the parent's objects (the test's temporary files) are
        // not the child's to clean up.
        std::cout.flush();
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as uid " << uid << " failed (wait status " << status << ")";
}

} // namespace qln::testing
