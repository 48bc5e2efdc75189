/*
 * Turns the argument list into one LaunchOptions record and publishes a pointer to it for the
 * whole process. The switch table feeds the help text and the search for unknown arguments, while
 * parse looks each switch up by its own literal, so a new switch has to be added in both places.
 * The argc/argv overload only copies its arguments and calls the vector one. Nothing here prints
 * or exits: help, version and ignored arguments come back as text for the caller.
 */
#include "app/LaunchOptions.h"

#include "app/AppVersion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <locale.h>
#include <stdlib.h>

namespace qv {
namespace {

// Borrowed from the latest Installation; while it is null, current() answers with kNoSwitches
// instead.
const LaunchOptions* installed = nullptr;
const LaunchOptions kNoSwitches{};

// Every switch, in the order --help lists them; those with a value name it.
struct Switch {
    std::string_view name;
    // Empty for a switch that takes no value; parse skips the following argument only when this is
    // filled in.
    std::string_view value;
    std::string_view help;
};
constexpr Switch kSwitches[] = {
    {"-autopilot", "", "a bot plays every run"},
    {"-autopilotPassive", "", "a bot that only moves and dodges plays every run"},
    {"-assist", "", "the player takes no damage"},
    {"-fragile", "", "the player has one half-heart"},
    {"-resetState", "", "wipe the settings and the run history at start"},
    {"-timeScale", "X", "simulation speed, 0.25 to 16 (default 1)"},
    {"-mute", "", "no music or sound effects"},
    {"-noGameCenter", "", "no leaderboard service"},
    {"-smokeRun", "", "play today's daily once with the bot, write a report and exit"},
    {"-autoStart", "CLASS", "start today's daily at once as knight, archer or alchemist"},
    {"-uiTesting", "", "muted, no leaderboard service (for scripted runs)"},
    {"-seed", "N", "every practice run plays the dungeon of seed N (for measurements)"},
    {"--help", "", "print this and exit (also -h)"},
    {"--version", "", "print the version and exit"},
};

bool isCBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Decimal digits alone, above zero and within 64 bits.
std::optional<std::uint64_t> readSeed(const std::string& text) {
    // The largest 64-bit value has 20 digits, so longer text is refused at once, even when leading
    // zeros would keep its value small.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = std::uint64_t(c - '0');
        // Tested before multiplying, so the next step cannot wrap: after 1844674407370955161 a
        // final 5 still fits, while a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (value == 0) return std::nullopt;
    return value;
}

}  // namespace

bool LaunchOptions::hasFlag(std::string_view flag, const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), flag) != args.end();
}

std::optional<std::string> LaunchOptions::valueAfter(std::string_view flag, const std::vector<std::string>& args) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end() || std::next(it) == args.end()) return std::nullopt;
    return *std::next(it);
}

bool LaunchOptions::isRunningTests() { return std::getenv(kTestHarnessVariable) != nullptr; }

std::optional<double> LaunchOptions::readNumber(const std::string& text) {
    // strtod itself would skip leading blanks; the whole text must be the number.
    if (text.empty() || isCBlank(text.front())) return std::nullopt;
    // The C locale's own handle: the decimal point is "." whatever the user's locale says.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    // Without the handle every text is refused, and -timeScale then keeps its default.
    if (!cLocale) return std::nullopt;
    char* end = nullptr;
    double value = ::strtod_l(text.c_str(), &end, cLocale);
    // strtod_l leaves end at the first character it could not use, so "2x" is refused with end on
    // the x, and "fast" with end still at the start.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

LaunchOptions LaunchOptions::parse(const std::vector<std::string>& args) {
    LaunchOptions o;
    o.uiTesting = hasFlag("-uiTesting", args);
    bool autopilot = hasFlag("-autopilot", args);
    bool autopilotPassive = hasFlag("-autopilotPassive", args);
    bool assist = hasFlag("-assist", args);
    o.fragile = hasFlag("-fragile", args);
    o.resetState = hasFlag("-resetState", args);

    if (auto text = valueAfter("-timeScale", args)) {
        // Not-a-number would slip through the clamp; the scene needs a finite speed.
        if (auto value = readNumber(*text); value && !std::isnan(*value)) {
            // Infinity passes the check above and is clamped here: "inf" gives 16 and "-3" gives
            // 0.25.
            o.timeScale = std::min(std::max(*value, kMinTimeScale), kMaxTimeScale);
        }
    }

    o.smokeRun = hasFlag("-smokeRun", args);
    o.muted = o.smokeRun || o.uiTesting || hasFlag("-mute", args) || isRunningTests();
    o.disableGameCenter = hasFlag("-noGameCenter", args) || o.smokeRun || o.uiTesting || isRunningTests();

    if (auto name = valueAfter("-autoStart", args)) o.autoStartClass = playerClassFromRawValue(*name);
    // A refused seed leaves practiceSeed empty, just as if -seed had not been given.
    if (auto text = valueAfter("-seed", args)) o.practiceSeed = readSeed(*text);

    // The passive bot wins when both bot switches are present.
    if (autopilotPassive) {
        o.autopilot = Autopilot::Style::passive;
    } else if (autopilot) {
        o.autopilot = Autopilot::Style::normal;
    }
    // A smoke run has to play by itself, so it gets the normal bot unless a switch chose one
    // already: with -autopilotPassive it stays passive.
    if (o.smokeRun && !o.autopilot) o.autopilot = Autopilot::Style::normal;

    o.assist = assist || o.smokeRun;

    o.showHelp = hasFlag("--help", args) || hasFlag("-h", args);
    o.showVersion = hasFlag("--version", args);
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The short form has no row in kSwitches, so without this line it would be reported as
        // unknown.
        if (args[i] == "-h") continue;
        const auto known = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                        [&](const Switch& s) { return s.name == args[i]; });
        if (known == std::end(kSwitches)) {
            o.unknownArguments.push_back(args[i]);
        } else if (!known->value.empty()) {
            // With "-seed 42 foo" the 42 is passed over and only foo is listed. When the switch
            // comes last, this steps past the end and the loop stops.
            ++i;  // its value, whatever it is
        }
    }
    return o;
}

std::string LaunchOptions::helpText() {
    std::string text = "Usage: quorvale [switches]\n\nStarts Quorvale in a window. Switches:\n";
    for (const Switch& s : kSwitches) {
        std::string name(s.name);
        if (!s.value.empty()) name += " " + std::string(s.value);
        // Pads the name to a 22-character column with at least two spaces before the help:
        // "-timeScale X" is 12 characters long and gets 10 spaces.
        name.resize(std::max<std::size_t>(name.size() + 2, 22), ' ');
        text += "  " + name + std::string(s.help) + "\n";
    }
    text += "\nIn the game: F11 or Alt+Return toggles full screen.\n";
    return text;
}

std::optional<std::string> LaunchOptions::answerInsteadOfStarting() const {
    if (showHelp) return helpText();
    if (showVersion) return AppVersion::displayText() + "\n";
    return std::nullopt;
}

std::optional<std::string> LaunchOptions::ignoredArgumentsLine() const {
    if (unknownArguments.empty()) return std::nullopt;
    std::string line = "quorvale: ignoring unknown argument" + std::string(unknownArguments.size() > 1 ? "s" : "") + ":";
    for (const std::string& a : unknownArguments) line += " " + a;
    return line + " (quorvale --help lists the switches)";
}

LaunchOptions LaunchOptions::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // A null entry becomes an empty string, because std::string cannot be built from a null
    // pointer.
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args);
}

const LaunchOptions& LaunchOptions::current() { return installed ? *installed : kNoSwitches; }

// Keeps the outer record's address so that the destructor can put it back; nested installations
// must therefore end in reverse order.
LaunchOptions::Installation::Installation(const LaunchOptions& options) : previous_(installed) {
    installed = &options;
}

LaunchOptions::Installation::~Installation() { installed = previous_; }

}  // namespace qv
