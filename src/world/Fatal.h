#pragma once

#include <cstdio>
#include <cstdlib>

namespace qv {

// A broken promise between callers (a count of zero drawn from, an overflowing id counter):
// stop at once with a message rather than run on into undefined behaviour.
[[noreturn]] inline void fatal(const char* message) {
    std::fprintf(stderr, "quorvale: fatal: %s\n", message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace qv
