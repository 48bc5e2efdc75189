/*
 * Prints the daily dungeon's key, number, seed, display date and countdown as one JSON line, all
 * derived from a single moment: the --date value or the current time. Without --date the output
 * therefore depends on when the command runs.
 */
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "world/DailyInfo.h"

namespace lab {

// The daily dungeon of a UTC day: the values every installation derives for that day.
int dailyCommand(const std::vector<std::string>& args) {
    Args a(args);
    const auto text = a.text("--date");
    a.finish();
    qv::Date now;
    if (text) {
        // The length picks the parser: "2025-03-01" has 10 characters and is read as a calendar
        // day, any other length as a full timestamp.
        auto date = text->size() == 10 ? qv::parseCalendarDate(*text) : qv::parseTimestamp(*text, true);
        if (!date) {
            throw UsageError("--date must be YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS[.ffffff]Z (UTC), not '" + *text +
                             "'");
        }
        now = *date;
    } else {
        // The system clock may tick finer than a microsecond, and such a time does not convert
        // implicitly to a coarser one, so it is rounded down explicitly.
        now = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
    }
    const qv::DailyInfo info = qv::DailyInfo::forDate(now);
    nlohmann::json out = nlohmann::json::object();
    out["dayKey"] = info.dayKey;
    out["dayNumber"] = info.dayNumber;
    out["seed"] = info.seed;
    out["displayDate"] = qv::DailyInfo::displayDate(info.dayKey);
    out["countdown"] = qv::DailyInfo::countdownText(now);
    std::puts(out.dump().c_str());
    return 0;
}

}  // namespace lab
