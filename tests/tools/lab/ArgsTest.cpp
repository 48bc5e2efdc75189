/*
 * Checks how the lab's command-line reader turns words into typed values, and the messages it
 * gives when it refuses them. The tests build an Args from a list of words, ask it for options by
 * name and kind, and call finish() where leftover words matter. Refusals go through usageError,
 * which turns the thrown UsageError into its text so that tables of cases can compare messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Args.h"

namespace lab {
namespace {

// The message of the usage error the reader throws, or "" when it throws none.
template <class F>
std::string usageError(F&& read) {
    try {
        read();
    } catch (const UsageError& e) {
        // Other exception types are not caught here, so they fail the test instead of passing for
        // a refusal.
        return e.what();
    }
    return "";
}

TEST(Args, ReadsEveryKindOfOption) {
    Args a({"--seed", "18446744073709551615", "--count", "-3", "--scale", "0.25", "--style", "passive", "--out",
            "-dir", "--quick"});
    // The largest unsigned 64-bit value: a seed read through a signed type could not hold it.
    EXPECT_EQ(a.natural("--seed"), UINT64_MAX);
    EXPECT_EQ(a.integer("--count", -5, 5), -3);
    EXPECT_EQ(a.real("--scale", 0.25, 8), 0.25);
    EXPECT_EQ(a.choice("--style", {"normal", "passive"}), "passive");
    EXPECT_EQ(a.text("--out"), "-dir") << "a value may start with a single dash";
    EXPECT_TRUE(a.flag("--quick"));
    EXPECT_FALSE(a.flag("--slow"));
    // An absent option yields nullopt and no error, which leaves the default to the caller.
    EXPECT_EQ(a.integer("--absent", 0, 1), std::nullopt);
    EXPECT_EQ(a.text("--absent"), std::nullopt);
    EXPECT_NO_THROW(a.finish());
}

TEST(Args, TakesAnOperandFirst) {
    Args a({"file.rec", "--id", "x"});
    EXPECT_EQ(a.operand("FILE"), "file.rec");
    EXPECT_EQ(a.text("--id"), "x");
    EXPECT_NO_THROW(a.finish());
    // The operand has to be the first word: a later file.rec is not searched for behind an option.
    EXPECT_NE(usageError([] { Args({"--id", "x", "file.rec"}).operand("the record FILE"); }).find("needs the record FILE"),
              std::string::npos);
    EXPECT_NE(usageError([] { Args({}).operand("FILE"); }), "");
}

TEST(Args, NumbersAreWholeDecimalTextsWithinTheirRange) {
    // Read with the range -10 to 10. Both ends are accepted and 11 and -11 are not, and leading
    // zeros stay decimal, so 007 is 7.
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 0}, {"7", 7}, {"007", 7}, {"10", 10}, {"-10", -10},
        {"11", std::nullopt}, {"-11", std::nullopt}, {"", std::nullopt}, {" 2", std::nullopt}, {"2 ", std::nullopt},
        {"+2", std::nullopt}, {"0x10", std::nullopt}, {"1e1", std::nullopt}, {"2.0", std::nullopt},
        {"--", std::nullopt}, {"-", std::nullopt}, {"9223372036854775808", std::nullopt},
        {"99999999999999999999999", std::nullopt}, {"1_0", std::nullopt}, {"٣", std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<std::int64_t> got;
        const std::string error = usageError([&] { got = Args({"--n", c.text}).integer("--n", -10, 10); });
        if (c.value) {
            EXPECT_EQ(got, c.value) << "'" << c.text << "'";
        } else {
            // rfind from position 0 matches only at the start, so the message must open with the
            // option's name. A value wrongly accepted leaves the error empty and fails here too.
            EXPECT_EQ(error.rfind("--n ", 0), 0u) << "'" << c.text << "': " << error;
        }
    }
    EXPECT_EQ(usageError([] { Args({"--n", "11"}).integer("--n", -10, 10); }),
              "--n must be a whole number from -10 to 10, not '11'");
    EXPECT_EQ(usageError([] { Args({"--seed", "-1"}).natural("--seed"); }),
              "--seed must be a whole number from 0 to 18446744073709551615, not '-1'");
    // One above the largest seed must be refused, not wrapped round to 0.
    EXPECT_NE(usageError([] { Args({"--seed", "18446744073709551616"}).natural("--seed"); }), "");
    // 4294967296 is 2 to the power 32: cut to 32 bits before the range check it would be 0 and
    // pass.
    EXPECT_NE(usageError([] { Args({"--t", "4294967296"}).integer("--t", 0, 64); }), "");
}

TEST(Args, RealsAreDecimalNotationWithinTheirRange) {
    // The accepted values are exact in binary, so comparing doubles for equality is sound here.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2", 2.0}, {"0.25", 0.25}, {"8", 8.0}, {"8.000", 8.0}, {"1.5", 1.5},
        {"8.0000001", std::nullopt}, {"0.2", std::nullopt}, {"1e300", std::nullopt}, {"5e-324", std::nullopt},
        {" 2", std::nullopt}, {"2 ", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"-2", std::nullopt}, {"+2", std::nullopt}, {".5", std::nullopt}, {"2.", std::nullopt},
        {"1,5", std::nullopt}, {"1.5.0", std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<double> got;
        const std::string error = usageError([&] { got = Args({"--scale", c.text}).real("--scale", 0.25, 8); });
        if (c.value) {
            EXPECT_EQ(got, c.value) << "'" << c.text << "'";
        } else {
            EXPECT_EQ(error, "--scale must be a decimal number from 0.25 to 8, not '" + std::string(c.text) + "'")
                << "'" << c.text << "'";
        }
    }
    EXPECT_EQ(Args({"--x", "-0.5"}).real("--x", -1, 1), -0.5);
}

TEST(Args, RefusesWhatNoCommandAskedFor) {
    // The commands below ask for --seed, --quick and --style alone; other words are left over for
    // finish() to refuse.
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--quick", "--quick"}, "--quick is given twice"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "--quick"}, "--seed needs a value"},
        {{"--seed", ""}, "--seed needs a value"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus", "3"}, "unknown option '--bogus'"},
        {{"--seed=3"}, "unknown option '--seed=3'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--quick", "3"}, "unexpected argument '3'"},
        {{"--style", "wild"}, "--style must be one of normal, passive, not 'wild'"},
        {{"--style", "Normal"}, "--style must be one of normal, passive, not 'Normal'"},
    };
    for (const auto& c : cases) {
        const std::string error = usageError([&] {
            Args a(c.words);
            a.natural("--seed");
            a.flag("--quick");
            a.choice("--style", {"normal", "passive"});
            a.finish();
        });
        EXPECT_EQ(error, c.message);
    }
}

TEST(Args, DailyIsARealCalendarDay) {
    EXPECT_EQ(parseDaily("2026-12-10").dayKey, "2026-12-10");
    // The first has the right shape but names a day February lacks; the others stray from the
    // ten-character form.
    for (const char* bad : {"2026-02-30", "2026-12-1", "20261210", "2026-12-10T00:00:00Z", ""}) {
        EXPECT_NE(usageError([&] { parseDaily(bad); }), "") << bad;
    }
}

}  // namespace
}  // namespace lab
