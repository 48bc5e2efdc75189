// The built game's smoke run without a display, stopped by the signals a desktop or a
// supervisor (timeout, a CI runner) sends.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/TempFolder.h"

extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Starts `quorvale -smokeRun` with no display, its homes in `dir` and its output in dir/log.
pid_t startSmokeRun(const TempFolder& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "HOME" || name.starts_with("XDG_") ||
            name.starts_with("SDL_")) {
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("HOME=" + (dir / "home").string());
    env.push_back("XDG_DATA_HOME=" + (dir / "data").string());
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    env.push_back("SDL_AUDIODRIVER=dummy");  // no sound device is touched
    const std::string log = (dir / "log").string();

    const pid_t child = ::fork();
    if (child != 0) return child;
    // What the test runner was started to ignore must not hide the game's own handling.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
    ::alarm(120);  // a run that never ends fails its test
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(127);
    ::dup2(out, 1);
    ::dup2(out, 2);
    std::string program = QV_GAME_BINARY;
    std::string smoke = "-smokeRun";
    char* argv[] = {program.data(), smoke.data(), nullptr};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(127);
}

// A run cut short used to play on (SDL's handler turned the signal into a quit event that no
// window read) and pass: report, card and status 0 after the whole run. It now ends at once
// with a failing status and no report, whichever signal stops it.
TEST(SmokeRunSignal, AStoppedRunWithoutADisplayFailsAndLeavesNoReport) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder dir;
        // What a passing run left: the run started removes it, which is how the test knows the
        // run is under way (past its start, its handlers in place).
        const fs::path smoke = dir / "data" / "Quorvale" / "Smoke";
        fs::create_directories(smoke);
        testing::writeText(smoke / "smoke.json", "{\"ok\": true}\n");
        testing::writeText(smoke / "sharecard.png", "\x89PNG\r\n\x1a\n");

        const pid_t child = startSmokeRun(dir);
        ASSERT_GT(child, 0);
        int status = 0;
        bool ended = false;
        while (fs::exists(smoke / "smoke.json") && !ended) {
            ended = ::waitpid(child, &status, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(ended) << "ended before it was stopped:\n" << testing::readText(dir / "log");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well into the run
        ::kill(child, signal);
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::string log = testing::readText(dir / "log");
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << log;
        EXPECT_NE(WEXITSTATUS(status), 0) << log;
        EXPECT_FALSE(fs::exists(smoke / "smoke.json")) << log;
        EXPECT_FALSE(fs::exists(smoke / "sharecard.png")) << log;
        EXPECT_NE(log.find("stopped by signal"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace qv
