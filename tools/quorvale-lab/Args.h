#pragma once

// Command-line options of one lab command: "--name value" pairs and bare "--flag"s.
// Unknown or repeated options are errors, so a typo never silently runs the default.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "world/DailyInfo.h"

namespace lab {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Args {
public:
    // valued: options that take a value; flags: options that stand alone.
    Args(const std::vector<std::string>& argv, std::set<std::string> valued, std::set<std::string> flags);

    bool flag(const std::string& name) const { return flags_.count(name) > 0; }
    std::optional<std::string> value(const std::string& name) const;
    // A whole number in 0 ... 2^64 - 1, written in decimal.
    std::optional<std::uint64_t> uint64(const std::string& name) const;
    std::optional<double> number(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
};

std::uint64_t parseUInt64(const std::string& text, const std::string& what);
// The daily of a --daily value: exactly YYYY-MM-DD naming a real calendar day, or a usage
// error rather than the dungeon of some other day.
qv::DailyInfo parseDaily(const std::string& text);
double parseNumber(const std::string& text, const std::string& what);

}  // namespace lab
