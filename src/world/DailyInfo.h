#pragma once

// The Daily Dungeon's calendar. Every day is a UTC day, so a player anywhere plays the same
// dungeon as everyone else on the same UTC date, and its seed comes from the date alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "world/Date.h"

namespace qv {

struct DailyInfo {
    std::string dayKey;            // "2026-12-10"
    std::int64_t dayNumber = 1;    // 2026-12-10 is day 1
    std::uint64_t seed = 0;

    // The daily of the UTC day holding `date`: all three fields come from that one date.
    static DailyInfo forDate(Date date);

    // The UTC date of `date` as YYYY-MM-DD (the year padded to four digits, not cut).
    static std::string dayKeyFor(Date date);
    // The day number of `date`'s UTC day, counted from 2026-12-10 as 1; never below 1.
    static std::int64_t dayNumberFor(Date date);
    // UTC midnight starting the day a key names, or none. Pieces between "-" that are not
    // decimal numbers are skipped; a month or day past its end rolls over into the next.
    static std::optional<Date> dateFromKey(std::string_view key);
    // The seed of a day key, hashed byte for byte: use only keys made by dayKeyFor.
    static std::uint64_t seedForKey(std::string_view key);
    // The UTC midnight that ends `date`'s day.
    static Date nextReset(Date date);
    // Time left until the next UTC midnight as HH:MM:SS; "24:00:00" at midnight itself.
    static std::string countdownText(Date now);
    // "DEC 10, 2026" for "2026-12-10"; anything unreadable comes back unchanged.
    static std::string displayDate(std::string_view key);

    friend bool operator==(const DailyInfo&, const DailyInfo&) = default;
};

}  // namespace qv
