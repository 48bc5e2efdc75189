/*
 * Checks how command-line arguments become launch settings, and how installed settings nest and
 * are put back. Most tests pass a table of switches through the parse() helper and compare the
 * resulting fields. The test-harness environment variable belongs to the whole process and by
 * itself changes the muted and leaderboard settings, so each test that parses first fixes its
 * value with a HarnessVariable, which restores the old one at the end of its scope.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/AppVersion.h"
#include "app/HarnessVariable.h"
#include "app/LaunchOptions.h"

namespace qv {
namespace {

// Puts a program path in front, as in a real argument list. The path is not reported as unknown,
// which is why an empty list of switches can equal the defaults.
LaunchOptions parse(std::vector<std::string> switches) {
    switches.insert(switches.begin(), "/usr/bin/quorvale");
    return LaunchOptions::parse(switches);
}

TEST(LaunchOptions, NoSwitchesGiveTheDefaults) {
    HarnessVariable none(nullptr);
    EXPECT_EQ(parse({}), LaunchOptions{});
    LaunchOptions strays = parse({"play", "knight"});
    EXPECT_EQ(strays.unknownArguments, (std::vector<std::string>{"play", "knight"}));
    // Once the list of strays is cleared, comparing the whole object shows that no other field was
    // touched.
    strays.unknownArguments.clear();
    EXPECT_EQ(strays, LaunchOptions{}) << "anything unknown changes nothing";
}

// --help and --version answer and the game does not start; anything else unknown is ignored
// and named in one line (a switch's value is not unknown, whatever it looks like).
TEST(LaunchOptions, HelpVersionAndUnknownArguments) {
    HarnessVariable none(nullptr);
    // A value still counts as a switch if it looks like one: in "-timeScale --help", --help is the
    // value and also asks for help. "wizard" after -autoStart names no class but is not unknown,
    // because it stands in a value's place. An empty argument outside such a place is unknown.
    const struct {
        std::vector<std::string> args;
        bool help, version;
        std::vector<std::string> unknown;
    } cases[] = {
        {{}, false, false, {}},
        {{"--help"}, true, false, {}},
        {{"-h"}, true, false, {}},
        {{"-mute", "--version"}, false, true, {}},
        {{"--help", "--version"}, true, true, {}},
        {{"-help", "--Help", "-H", "-version"}, false, false, {"-help", "--Help", "-H", "-version"}},
        // Switches are found wherever they are, as a value too (as -mute is).
        {{"-timeScale", "--help", "-autoStart", "wizard"}, true, false, {}},
        {{"-timeScale"}, false, false, {}},
        {{"-mute", "--fullscreen", "", "-autopilot"}, false, false, {"--fullscreen", ""}},
    };
    for (const auto& c : cases) {
        std::string shown;
        // Quotes make an empty argument visible in a failure message.
        for (const std::string& a : c.args) shown += "'" + a + "' ";
        const LaunchOptions o = parse(c.args);
        EXPECT_EQ(o.showHelp, c.help) << shown;
        EXPECT_EQ(o.showVersion, c.version) << shown;
        EXPECT_EQ(o.unknownArguments, c.unknown) << shown;
        EXPECT_EQ(o.ignoredArgumentsLine().has_value(), !c.unknown.empty()) << shown;
        EXPECT_EQ(o.answerInsteadOfStarting().has_value(), c.help || c.version) << shown;
    }
    EXPECT_EQ(parse({"--version"}).answerInsteadOfStarting(), AppVersion::displayText() + "\n");
    // With both switches given, the help text is the whole answer and the version is left out.
    EXPECT_EQ(parse({"--help", "--version"}).answerInsteadOfStarting(), LaunchOptions::helpText());
    EXPECT_EQ(parse({"-x", "--fast"}).ignoredArgumentsLine(),
              "quorvale: ignoring unknown arguments: -x --fast (quorvale --help lists the switches)");
    // The help names every switch the parser knows, and the full-screen keys.
    const std::string help = LaunchOptions::helpText();
    for (const char* name : {"-autopilot", "-autopilotPassive", "-assist", "-fragile", "-resetState", "-timeScale X", "-mute",
                             "-noGameCenter", "-smokeRun", "-autoStart CLASS", "-uiTesting", "--help", "--version", "F11"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
}

TEST(LaunchOptions, TimeScaleIsReadLikeStrtodInTheCLocaleAndClamped) {
    HarnessVariable none(nullptr);
    // Results are clamped to 0.25 through 16, so 0.1 gives 0.25 and both 100 and inf give 16.
    // Hexadecimal floats count: 0x1p3 is 1 × 2^3 = 8, and 0X1.8P1 is 1.5 × 2 = 3. NaN, surrounding
    // spaces, trailing characters and a missing value all give the default of 1. When the switch
    // is repeated, the first one wins.
    const struct {
        std::vector<std::string> args;
        double timeScale;
    } cases[] = {
        {{"-timeScale", "0.1"}, 0.25},
        {{"-timeScale", "100"}, 16},
        {{"-timeScale", "2"}, 2},
        {{"-timeScale", "0.5"}, 0.5},
        {{"-timeScale", "+3"}, 3},
        {{"-timeScale", "-3"}, 0.25},
        {{"-timeScale", "1e1"}, 10},
        {{"-timeScale", "0x1p3"}, 8},
        {{"-timeScale", "0X1.8P1"}, 3},
        {{"-timeScale", "inf"}, 16},
        {{"-timeScale", "Infinity"}, 16},
        {{"-timeScale", "-inf"}, 0.25},
        {{"-timeScale", "-INFINITY"}, 0.25},
        {{"-timeScale", "nan"}, 1},
        {{"-timeScale", "-NaN"}, 1},
        {{"-timeScale", "nan(123)"}, 1},
        {{"-timeScale", " 2"}, 1},
        {{"-timeScale", "\t2"}, 1},
        {{"-timeScale", "2 "}, 1},
        {{"-timeScale", "2x"}, 1},
        {{"-timeScale", "2,5"}, 1},
        {{"-timeScale", "fast"}, 1},
        {{"-timeScale", ""}, 1},
        {{"-timeScale"}, 1},
        {{"-timeScale", "-mute"}, 1},
        {{"-timeScale", "3", "-timeScale", "5"}, 3},
        {{"-TimeScale", "3"}, 1},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        double got = parse(c.args).timeScale;
        EXPECT_TRUE(std::isfinite(got)) << shown;
        // Exact comparison works because each expected value can be represented exactly as a
        // double.
        EXPECT_EQ(got, c.timeScale) << shown;
    }
    // 1e400 is beyond the range of a double, so it ends at the upper limit of 16 rather than being
    // rejected like malformed text.
    EXPECT_EQ(parse({"-timeScale", "1e400"}).timeScale, 16) << "overflow reads as infinity";
}

TEST(LaunchOptions, TimeScaleIgnoresTheUsersLocale) {
    HarnessVariable none(nullptr);
    // A locale whose decimal mark is a comma, where the machine has one installed.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale() call may overwrite the string that the returned pointer
    // refers to.
    std::string saved = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        // Stops at the first locale that is installed. If there is none, the checks run in the
        // current locale and must hold there too.
        if (std::setlocale(LC_NUMERIC, name)) break;
    }
    EXPECT_EQ(parse({"-timeScale", "2.5"}).timeScale, 2.5);
    // The comma is not a decimal mark even in a locale that uses one, so the text is malformed and
    // gives the default.
    EXPECT_EQ(parse({"-timeScale", "2,5"}).timeScale, 1.0);
    // The locale is shared by the whole process and must be put back for later tests. The checks
    // above are EXPECTs, which carry on after a failure, so this line is still reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(LaunchOptions, SwitchesMatchWholeArgumentsCaseSensitively) {
    HarnessVariable none(nullptr);
    EXPECT_TRUE(parse({"-mute"}).muted);
    EXPECT_TRUE(parse({"-mute", "-mute"}).muted);
    EXPECT_FALSE(parse({"-MUTE"}).muted);
    EXPECT_FALSE(parse({"--mute"}).muted);
    EXPECT_FALSE(parse({"-mute "}).muted);
    EXPECT_FALSE(parse({"mute"}).muted);
    EXPECT_TRUE(parse({"-noGameCenter"}).disableGameCenter);
    // -noGameCenter turns off one thing only, whereas -uiTesting and -smokeRun also mute.
    EXPECT_FALSE(parse({"-noGameCenter"}).muted);
    EXPECT_TRUE(parse({"-fragile"}).fragile);
    EXPECT_TRUE(parse({"-resetState"}).resetState);
    EXPECT_TRUE(parse({"-assist"}).assist);
    // The program path is an argument like any other.
    EXPECT_TRUE(LaunchOptions::parse(std::vector<std::string>{"-mute"}).muted);
}

TEST(LaunchOptions, HasFlagAndValueAfter) {
    // -autoStart appears twice so that the lookup has to choose. It uses the first one, at index
    // 1, and takes "-mute" from index 2 without looking on to "archer".
    const std::vector<std::string> args = {"prog", "-autoStart", "-mute", "-autoStart", "archer", "-x"};
    EXPECT_TRUE(LaunchOptions::hasFlag("-mute", args));
    EXPECT_FALSE(LaunchOptions::hasFlag("-Mute", args));
    EXPECT_EQ(LaunchOptions::valueAfter("-autoStart", args), "-mute") << "taken even when it is a switch";
    EXPECT_EQ(LaunchOptions::valueAfter("-x", args), std::nullopt) << "last argument";
    EXPECT_EQ(LaunchOptions::valueAfter("-y", args), std::nullopt) << "absent";
}

TEST(LaunchOptions, AutopilotSwitches) {
    HarnessVariable none(nullptr);
    using S = Autopilot::Style;
    EXPECT_EQ(parse({"-autopilot"}).autopilot, S::normal);
    EXPECT_EQ(parse({"-autopilotPassive"}).autopilot, S::passive);
    EXPECT_EQ(parse({"-autopilot", "-autopilotPassive"}).autopilot, S::passive);
    // Passive wins whichever switch comes first, so the order on the command line doesn't matter.
    EXPECT_EQ(parse({"-autopilotPassive", "-autopilot"}).autopilot, S::passive);
    EXPECT_EQ(parse({}).autopilot, std::nullopt);
}

TEST(LaunchOptions, SmokeRunImpliesAssistMuteNoGameCenterAndTheAutopilot) {
    HarnessVariable none(nullptr);
    auto smoke = parse({"-smokeRun"});
    EXPECT_TRUE(smoke.smokeRun);
    EXPECT_TRUE(smoke.assist);
    EXPECT_TRUE(smoke.muted);
    EXPECT_TRUE(smoke.disableGameCenter);
    EXPECT_EQ(smoke.autopilot, Autopilot::Style::normal);
    EXPECT_FALSE(smoke.uiTesting);
    // The normal autopilot is only what a smoke run falls back on; an explicit passive switch
    // replaces it.
    EXPECT_EQ(parse({"-smokeRun", "-autopilotPassive"}).autopilot, Autopilot::Style::passive);
}

TEST(LaunchOptions, UiTestingMutesAndTurnsGameCenterOff) {
    HarnessVariable none(nullptr);
    auto ui = parse({"-uiTesting"});
    EXPECT_TRUE(ui.uiTesting);
    EXPECT_TRUE(ui.muted);
    EXPECT_TRUE(ui.disableGameCenter);
    // Unlike a smoke run, UI testing leaves the play itself alone, with no assist and no
    // autopilot.
    EXPECT_FALSE(ui.assist);
    EXPECT_FALSE(ui.smokeRun);
    EXPECT_EQ(ui.autopilot, std::nullopt);
}

TEST(LaunchOptions, AutoStartTakesOnlyExactClassNames) {
    HarnessVariable none(nullptr);
    // Names must match in lower case. In "-autoStart -mute archer" the value is "-mute", so no
    // class is chosen and "archer" is not tried in its place.
    const struct {
        std::vector<std::string> args;
        std::optional<PlayerClass> cls;
    } cases[] = {
        {{"-autoStart", "archer"}, PlayerClass::archer},
        {{"-autoStart", "knight"}, PlayerClass::knight},
        {{"-autoStart", "alchemist"}, PlayerClass::alchemist},
        {{"-autoStart", "Archer"}, std::nullopt},
        {{"-autoStart", "ARCHER"}, std::nullopt},
        {{"-autoStart", "wizard"}, std::nullopt},
        {{"-autoStart"}, std::nullopt},
        {{"-autoStart", "-mute", "archer"}, std::nullopt},
        {{"-autoStart", "archer", "-autoStart", "knight"}, PlayerClass::archer},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.args).autoStartClass, c.cls) << c.args.size();
    // The same "-mute" that was used up as a value still works as a switch.
    EXPECT_TRUE(parse({"-autoStart", "-mute", "archer"}).muted);
}

TEST(LaunchOptions, ATestHarnessMutesAndTurnsGameCenterOffWithoutAnySwitch) {
    // The empty string is included because it is the variable's presence that counts, not its
    // content.
    for (const char* value : {"1", ""}) {
        // Lives for one pass of the loop, so the earlier value is back before the next one is set.
        HarnessVariable harness(value);
        EXPECT_TRUE(LaunchOptions::isRunningTests());
        auto o = parse({});
        EXPECT_TRUE(o.muted) << "value [" << value << "]";
        EXPECT_TRUE(o.disableGameCenter);
        EXPECT_FALSE(o.smokeRun);
        EXPECT_FALSE(o.assist);
    }
    HarnessVariable none(nullptr);
    EXPECT_FALSE(LaunchOptions::isRunningTests());
    EXPECT_FALSE(parse({}).muted);
}

TEST(LaunchOptions, SeedTakesOnlyAWholeDecimalNumberAboveZero) {
    HarnessVariable none(nullptr);
    // 18446744073709551615 is the largest 64-bit value and is accepted. One more is rejected
    // rather than wrapped round to 0 or clamped. Signs, spaces, hexadecimal and trailing
    // characters are refused too, so a seed is either exactly what was typed or absent.
    const struct {
        std::vector<std::string> args;
        std::optional<std::uint64_t> seed;
    } cases[] = {
        {{"-seed", "20261217"}, 20261217},
        {{"-seed", "18446744073709551615"}, UINT64_MAX},
        {{"-seed", "18446744073709551616"}, std::nullopt},
        {{"-seed", "0"}, std::nullopt},
        {{"-seed", "-5"}, std::nullopt},
        {{"-seed", "+5"}, std::nullopt},
        {{"-seed", " 5"}, std::nullopt},
        {{"-seed", "5x"}, std::nullopt},
        {{"-seed", "0x10"}, std::nullopt},
        {{"-seed", ""}, std::nullopt},
        {{"-seed"}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The last case has no value to print, hence the size check before reading the second
        // argument.
        EXPECT_EQ(parse(c.args).practiceSeed, c.seed) << (c.args.size() > 1 ? c.args[1] : "(none)");
    }
}

TEST(LaunchOptions, CurrentIsWhatTheProgramInstalled) {
    // Relies on nothing being installed at this point, in which case current() gives the defaults.
    EXPECT_EQ(LaunchOptions::current(), LaunchOptions{});
    LaunchOptions mine;
    mine.fragile = true;
    {
        LaunchOptions::Installation install(mine);
        EXPECT_TRUE(LaunchOptions::current().fragile);
        LaunchOptions inner;
        inner.timeScale = 2;
        {
            // An installation lasts for its scope. When the nested one ends, the outer settings
            // come back rather than the defaults, so fragile is true again below.
            LaunchOptions::Installation nested(inner);
            EXPECT_EQ(LaunchOptions::current().timeScale, 2);
        }
        EXPECT_TRUE(LaunchOptions::current().fragile);
    }
    EXPECT_EQ(LaunchOptions::current(), LaunchOptions{});
}

TEST(LaunchOptions, ParsesArgv) {
    HarnessVariable none(nullptr);
    const char* argv[] = {"quorvale", "-timeScale", "4", "-autoStart", "alchemist"};
    // The count of 5 includes the program name. The array has no terminating null pointer, so the
    // count alone marks its end.
    auto o = LaunchOptions::parse(5, argv);
    EXPECT_EQ(o.timeScale, 4);
    EXPECT_EQ(o.autoStartClass, PlayerClass::alchemist);
}

}  // namespace
}  // namespace qv
