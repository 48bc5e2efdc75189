#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/Autopilot.h"
#include "world/RunConfig.h"

namespace qv {

// The process's command-line switches, read once at start-up, for automated and developer
// runs: a bot player, invulnerability, another simulation speed, a state reset, a muted or
// offline process, a smoke run, a run that starts at once, practice runs of one dungeon.
struct LaunchOptions {
    bool uiTesting = false;
    std::optional<Autopilot::Style> autopilot;
    bool assist = false;
    bool fragile = false;
    bool resetState = false;
    double timeScale = 1.0;  // always finite, 0.25 … 16
    bool muted = false;
    bool disableGameCenter = false;
    bool smokeRun = false;
    std::optional<PlayerClass> autoStartClass;
    // --help (or -h) and --version: the process prints what was asked for and exits 0.
    bool showHelp = false;
    bool showVersion = false;
    // What matched no switch (nor a switch's value), in order: ignored, and named on stderr.
    std::vector<std::string> unknownArguments;
    // `-seed N`: every practice run plays the dungeon of this seed (a whole decimal number
    // above zero), so that a measurement meets the same rooms each time.
    std::optional<std::uint64_t> practiceSeed;

    static constexpr double kMinTimeScale = 0.25;
    static constexpr double kMaxTimeScale = 16.0;

    // The environment variable that marks a run under a test harness (any value, empty too).
    static constexpr const char* kTestHarnessVariable = "QUORVALE_TEST_HARNESS";

    // Reads the argument list (the program path first, as in argv). Switches are matched
    // exactly and case-sensitively; anything else is ignored (and listed in
    // unknownArguments). Reads the environment only through isRunningTests().
    static LaunchOptions parse(const std::vector<std::string>& args);
    static LaunchOptions parse(int argc, const char* const* argv);

    // Some argument equals `flag` exactly.
    static bool hasFlag(std::string_view flag, const std::vector<std::string>& args);
    // The argument right after the first one equal to `flag`, whatever it is; none when the
    // flag is absent or last.
    static std::optional<std::string> valueAfter(std::string_view flag, const std::vector<std::string>& args);
    // True when the environment marks a test harness; read afresh on every call.
    static bool isRunningTests();
    // The whole text as a number the way strtod reads it in the C locale, whatever the
    // user's locale: no leading blank, nothing after it. None otherwise.
    static std::optional<double> readNumber(const std::string& text);

    // The switches and what they do, as --help prints them.
    static std::string helpText();
    // What the process prints on stdout before it exits 0 without starting (--help, -h,
    // --version); none when the game starts.
    std::optional<std::string> answerInsteadOfStarting() const;
    // The line for stderr naming the ignored arguments; none when there were none.
    std::optional<std::string> ignoredArgumentsLine() const;

    // The options of this process. The program's context owns the parsed record and installs
    // it with an Installation for as long as it lives; with none installed this is the
    // default record (no switches).
    static const LaunchOptions& current();

    // Makes `options` the current ones until it is destroyed, then restores what was
    // current before. The options must outlive it.
    class Installation {
    public:
        explicit Installation(const LaunchOptions& options);
        ~Installation();
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

    private:
        const LaunchOptions* previous_;
    };

    friend bool operator==(const LaunchOptions&, const LaunchOptions&) = default;
};

}  // namespace qv
