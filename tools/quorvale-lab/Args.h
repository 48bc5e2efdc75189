#pragma once

// The one way every lab command reads its command line.
//
// A command builds an Args from its words, asks for each option it knows with a typed getter,
// then calls finish(), and only then starts its work:
//
//     lab::Args a(args);
//     const auto seed  = a.natural("--seed");                          // optional<uint64_t>
//     const auto count = a.integer("--count", 1, 1'000'000).value_or(300);
//     const double scale = a.real("--scale", 0.25, 8).value_or(2);
//     const auto style = a.choice("--style", {"normal", "passive"}).value_or("normal");
//     const auto out   = a.text("--out");                              // optional<string>
//     const bool quick = a.flag("--quick");
//     a.finish();   // an option nobody asked for, or a stray word, is an error
//
// Rules, the same for every command:
// - An option is "--name value" or a bare "--flag". A value may not start with "--" (so a
//   forgotten value is reported, not swallowed); it may start with a single '-'.
// - Each option at most once; a repeated one is an error.
// - Integers: the whole text is decimal digits with an optional leading '-', nothing else (no
//   white space, no '+', no 0x, no exponent), and within the option's range.
// - Reals: decimal notation only: digits, optionally '.' and more digits, an optional leading
//   '-' (no exponent, inf or nan), and within the option's range.
// - Every failure throws UsageError with one line naming the option and what it accepts,
//   e.g. "--zoom must be a whole number from 1 to 4, not '8'"; main prints it and exits 2.
// - "--help" is answered by main before a command runs.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "world/DailyInfo.h"

namespace lab {

// A bad command line: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Args {
public:
    explicit Args(std::vector<std::string> words);

    // A whole number in [min, max].
    std::optional<std::int64_t> integer(std::string_view name, std::int64_t min, std::int64_t max);
    // A whole number in [min, max] that may reach 2^64 - 1 (seeds).
    std::optional<std::uint64_t> natural(std::string_view name, std::uint64_t min = 0,
                                         std::uint64_t max = UINT64_MAX);
    // A finite real in [min, max].
    std::optional<double> real(std::string_view name, double min, double max);
    // One of the given words, exactly.
    std::optional<std::string> choice(std::string_view name, std::initializer_list<std::string_view> choices);
    // Any non-empty text (a file name, a date to be parsed by the command).
    std::optional<std::string> text(std::string_view name);
    // True when the bare option is present.
    bool flag(std::string_view name);
    // The command's leading operand (replay FILE): the first word, when it is no option.
    std::string operand(std::string_view what);

    // Throws for every word no getter took: an unknown option or a stray word.
    void finish() const;

private:
    // The value of a valued option, marking both words as taken; none when absent.
    std::optional<std::string> value(std::string_view name);
    // The position of the option's name (none when absent); a second one is an error.
    std::optional<std::size_t> find(std::string_view name) const;

    std::vector<std::string> words_;
    std::vector<bool> taken_;
};

// The daily of a --daily value: exactly YYYY-MM-DD naming a real calendar day, or a usage
// error rather than the dungeon of some other day.
qv::DailyInfo parseDaily(const std::string& text);

}  // namespace lab
