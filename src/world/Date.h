#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// A moment in time, UTC, to the microsecond. The world never reads the clock: callers
// hand it dates (the end of a run, today's daily) as values of this type.
using Date = std::chrono::sys_time<std::chrono::microseconds>;

// "2026-12-10T18:04:05Z": UTC, whole seconds (any fraction dropped), four-digit year.
// None for a date outside the years 0 … 9999, which this form cannot write.
std::optional<std::string> formatTimestamp(Date date);

// Reads "YYYY-MM-DDTHH:MM:SSZ" exactly: a real calendar date, hours 0-23, minutes and
// seconds 0-59. With `allowFraction`, "SS.f…Z" with one to six digits is read as well.
std::optional<Date> parseTimestamp(std::string_view text, bool allowFraction = false);

// Reads "YYYY-MM-DD" exactly, a real calendar date, as its UTC midnight.
std::optional<Date> parseCalendarDate(std::string_view text);

}  // namespace qv
