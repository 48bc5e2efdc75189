#pragma once

#include <csignal>
#include <functional>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::testing {

// Runs `body` in a forked copy of this process and returns its wait status. The child ends
// with the code `body` returns, unless a signal kills it first.
inline int runInChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// In a child: no file may grow past `bytes`. With `killed` the process dies of SIGXFSZ the
// moment a write crosses the limit (a crash in mid-write); otherwise the write fails with
// EFBIG (a full disk).
inline void limitFileSize(rlim_t bytes, bool killed) {
    std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;  // the soft limit only, so that it can be lifted again
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// The unprivileged user and group a root test becomes to meet permissions.
inline constexpr uid_t kNobody = 65534;

// In a child: makes permissions apply to the process. A root process becomes the user and
// group "nobody" (permission bits do not stop root); any other is subject to them already.
// False when it is still root.
inline bool dropPrivileges() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::geteuid() != 0;
}

// The owner a test gives the files a child with dropped privileges must own: "nobody" for a
// root test, the test's own user otherwise.
inline uid_t unprivilegedOwner() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

}  // namespace qv::testing
