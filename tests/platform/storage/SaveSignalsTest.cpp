#include <gtest/gtest.h>

#include <csignal>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/ChildProcess.h"
#include "platform/storage/SaveSignals.h"
#include "platform/storage/TempFolder.h"

namespace qv {
namespace {

using testing::folderNames;
using testing::readText;
using testing::TempFolder;

volatile std::sig_atomic_t terminateAsked = 0;
extern "C" void askToTerminate(int) { terminateAsked = 1; }

// A closed terminal sends SIGHUP, which used to kill the game in the middle of a save. It now
// does what SIGTERM does (here a handler standing in for the window layer's request to quit).
TEST(SaveSignals, AHangUpIsHandledAsTerminate) {
    const int status = testing::runInChild([] {
        std::signal(SIGTERM, askToTerminate);
        std::signal(SIGHUP, SIG_DFL);
        protectSavesFromSignals();
        ::raise(SIGHUP);
        return terminateAsked ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Started under nohup: a hang-up stays ignored.
    const int ignored = testing::runInChild([] {
        std::signal(SIGTERM, askToTerminate);
        std::signal(SIGHUP, SIG_IGN);
        protectSavesFromSignals();
        ::raise(SIGHUP);
        return terminateAsked ? 1 : 0;
    });
    ASSERT_TRUE(WIFEXITED(ignored));
    EXPECT_EQ(WEXITSTATUS(ignored), 0);
}

// Under a file-size limit (ulimit -f) a write past it used to kill the process with SIGXFSZ,
// leaving its temporary file behind. Now the write fails (EFBIG), the temporary file goes and
// the old file stays.
TEST(SaveSignals, AWritePastTheFileSizeLimitFailsInsteadOfKilling) {
    TempFolder dir;
    const auto file = dir / "history.json";
    ASSERT_TRUE(writeFileAtomically(file, "old"));
    const int status = testing::runInChild([&] {
        testing::limitFileSize(1000, /*killed=*/true);  // the system's default: death
        protectSavesFromSignals();
        std::string error;
        const bool written = writeFileAtomically(file, std::string(5000, 'x'), &error);
        return !written && error.find("File too large") != std::string::npos ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(file), "old");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"history.json"});
}

}  // namespace
}  // namespace qv
