/*
 * Converts moments in UTC to fixed-width text and reads such text back. Both parsers leave the
 * date part to one shared calendar check, which rests on a digit reader that takes nothing but
 * 0-9, so a sign or a space fails the read. Text that breaks the form, or a date the form cannot
 * hold, gives an empty optional.
 */
#include "world/Date.h"

#include <cstdio>

namespace qv {

namespace {

using namespace std::chrono;

// Exactly `count` decimal digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Looks at the first ten characters only, so a whole timestamp can be passed in; the callers check
// the length and whatever follows.
std::optional<sys_days> calendarDay(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = digits(text, 0, 4);
    const auto m = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    if (!y || !m || !d) return std::nullopt;
    const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
    // Without this check the conversion below would turn February 30 into a day in March.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

}  // namespace

std::optional<std::string> formatTimestamp(Date date) {
    // Rounding down, not toward zero, keeps the time of day from going negative before 1970: one
    // second before the epoch is 23:59:59 on 1969-12-31.
    const auto day = floor<days>(date);
    if (day < sys_days{year{0} / January / 1} || day > sys_days{year{9999} / December / 31}) return std::nullopt;
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{floor<seconds>(date) - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return std::string(buffer);
}

std::optional<Date> parseCalendarDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    const auto day = calendarDay(text);
    if (!day) return std::nullopt;
    return Date{*day};
}

std::optional<Date> parseTimestamp(std::string_view text, bool allowFraction) {
    // 2026-12-10T18:04:05Z
    // 0123456789012345678
    if (text.size() < 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text.back() != 'Z') {
        return std::nullopt;
    }
    const auto day = calendarDay(text);
    const auto h = digits(text, 11, 2);
    const auto m = digits(text, 14, 2);
    const auto s = digits(text, 17, 2);
    if (!day || !h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    Date date = Date{*day} + hours{*h} + minutes{*m} + seconds{*s};
    const std::size_t rest = text.size() - 20;  // characters between the seconds and "Z"
    if (rest == 0) return date;
    // The count includes the point, so 2 to 7 characters mean one to six digits.
    if (!allowFraction || text[19] != '.' || rest < 2 || rest > 7) return std::nullopt;
    const std::size_t count = rest - 1;
    const auto fraction = digits(text, 20, count);
    if (!fraction) return std::nullopt;
    // Scaled up by the digits that are missing: ".5" becomes 500000 and ".05" becomes 50000.
    int micros = *fraction;
    for (std::size_t i = count; i < 6; ++i) micros *= 10;
    return date + microseconds{micros};
}

}  // namespace qv
