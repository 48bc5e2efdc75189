#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

#ifdef QV_LEAK_PROBE

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the probe as script/test and CTest run every program of the sanitised tree: with the
// build's suppressions file, and with GLib's slice allocator handing every block to malloc
// (blocks carved from its own slabs look reachable to the leak checker, so a leaked GObject
// would never be reported). The system libraries are built without frame pointers, so by
// default a stack ends at their first frame; `fullStacks` unwinds the whole stack instead
// (slower), which is how a report names the function of ours that leaked.
Outcome runProbe(const std::string& mode, bool fullStacks = false) {
    const std::string command = "G_SLICE=always-malloc LSAN_OPTIONS=suppressions=" + std::string(QV_LSAN_SUPPRESSIONS) +
                                " ASAN_OPTIONS=detect_leaks=1" + (fullStacks ? ":fast_unwind_on_malloc=0 " : " ") +
                                std::string(QV_LEAK_PROBE) + " " + mode + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) outcome.output += buffer.data();
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

// What Fontconfig, Pango and GLib keep for themselves is suppressed: text drawn through the
// canvas leaves no report.
TEST(LeakReport, TheSystemLibrariesOwnCachesAreNotReported) {
    for (bool fullStacks : {false, true}) {
        const Outcome o = runProbe("text", fullStacks);
        EXPECT_EQ(o.status, 0) << o.output;
        EXPECT_EQ(o.output.find("LeakSanitizer"), std::string::npos) << o.output;
    }
}

// A Pango layout our code makes and never frees is reported, with our function in its stack,
// though Pango and GLib frames are in that stack too.
TEST(LeakReport, APangoLayoutWeLeakIsReported) {
    for (bool fullStacks : {false, true}) {
        const Outcome o = runProbe("layout", fullStacks);
        EXPECT_NE(o.status, 0) << o.output;
        EXPECT_NE(o.output.find("LeakSanitizer: detected memory leaks"), std::string::npos) << o.output;
        if (fullStacks) EXPECT_NE(o.output.find("leakOneLayout"), std::string::npos) << o.output;
    }
}

#else

TEST(LeakReport, NeedsTheSanitisedBuild) { GTEST_SKIP() << "the leak checker runs in the sanitised tree only"; }

#endif

}  // namespace
