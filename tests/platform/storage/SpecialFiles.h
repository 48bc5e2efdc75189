#pragma once

#include <csignal>
#include <filesystem>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qv::testing {

// Private copies of the system's devices, made in a test's own folder so that no test ever
// points at the real /dev/full or /dev/zero. Needs the right to make devices (root); tests
// skip without it.
inline bool makeDevice(const std::filesystem::path& path, unsigned major, unsigned minor) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(major, minor)) == 0;
}
inline bool makeFullDevice(const std::filesystem::path& path) { return makeDevice(path, 1, 7); }
inline bool makeZeroDevice(const std::filesystem::path& path) { return makeDevice(path, 1, 5); }

inline bool makeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

inline bool isCharDevice(const std::filesystem::path& path) {
    struct stat s {};
    return ::lstat(path.c_str(), &s) == 0 && S_ISCHR(s.st_mode);
}

// In a child: ends the child (SIGALRM) should it still run after `seconds`, so that a test of
// something that used to hang fails instead of hanging.
inline void failAfter(unsigned seconds) {
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
}

}  // namespace qv::testing
