#include "world/DailyInfo.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "world/SeededRandom.h"

namespace qv {

namespace {

using namespace std::chrono;

// The calendar spans the years std::chrono::year can hold. Dates outside it only arise
// from hand-made values, and every operation below stays defined for them.
constexpr sys_days kFirstDay = sys_days{year::min() / January / 1};
constexpr sys_days kLastDay = sys_days{year::max() / December / 31};
constexpr sys_days kDayOne = sys_days{2026y / December / 10};

// The numbers of a day key: pieces between "-" (empty ones skipped) that are decimal
// numbers with an optional leading "+" and fit in 64 bits; other pieces are dropped.
std::vector<std::int64_t> keyNumbers(std::string_view key) {
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t end = key.find('-', start);
        if (end == std::string_view::npos) end = key.size();
        std::string_view piece = key.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        if (piece.front() == '+') piece.remove_prefix(1);
        if (piece.empty()) continue;
        bool digits = true;
        for (char c : piece) digits = digits && c >= '0' && c <= '9';
        if (!digits) continue;
        std::int64_t value = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (ec == std::errc() && ptr == piece.data() + piece.size()) numbers.push_back(value);
    }
    return numbers;
}

std::string pad(std::int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return buffer;
}

}  // namespace

DailyInfo DailyInfo::forDate(Date date) {
    DailyInfo info;
    info.dayKey = dayKeyFor(date);
    info.dayNumber = dayNumberFor(date);
    info.seed = seedForKey(info.dayKey);
    return info;
}

std::string DailyInfo::dayKeyFor(Date date) {
    const auto day = floor<days>(date);
    std::int64_t y = 1970, m = 1, d = 1;  // what a date the calendar cannot name reads as
    if (day >= kFirstDay && day <= kLastDay) {
        const year_month_day ymd{sys_days{day}};
        y = static_cast<int>(ymd.year());
        m = static_cast<unsigned>(ymd.month());
        d = static_cast<unsigned>(ymd.day());
    }
    return pad(y, 4) + "-" + pad(m, 2) + "-" + pad(d, 2);
}

std::optional<Date> DailyInfo::dateFromKey(std::string_view key) {
    const auto n = keyNumbers(key);
    if (n.size() != 3) return std::nullopt;
    const std::int64_t y = n[0], m = n[1], d = n[2];
    // Numbers are never negative here (a "-" splits); past their ends the month and the
    // day roll over into the following year or month, as calendar arithmetic does.
    // Bounds first, so nothing below can overflow.
    constexpr std::int64_t kYears = 70000;
    if (y > kYears || m > 12 * kYears || d > 366 * kYears) return std::nullopt;
    const std::int64_t monthIndex = y * 12 + (m - 1);
    const std::int64_t year0 = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const std::int64_t month0 = monthIndex - year0 * 12;
    if (year0 < static_cast<int>(year::min()) || year0 > static_cast<int>(year::max())) return std::nullopt;
    const sys_days first = sys_days{year{static_cast<int>(year0)} / month{static_cast<unsigned>(month0 + 1)} / 1};
    const sys_days day = first + days{d - 1};
    if (day < kFirstDay || day > kLastDay) return std::nullopt;
    return Date{day};
}

std::int64_t DailyInfo::dayNumberFor(Date date) {
    const auto n = (floor<days>(date) - kDayOne).count();
    return n + 1 < 1 ? 1 : n + 1;
}

std::uint64_t DailyInfo::seedForKey(std::string_view key) {
    std::uint64_t h = fnv1a64(key, fnv1a64("QUORVALE/DAILY/v1/"));
    h += 0x9E3779B97F4A7C15ULL;
    return splitmix64(h);
}

Date DailyInfo::nextReset(Date date) {
    // At the very ends of the representable range there is no next midnight to name.
    constexpr auto margin = days{2};
    if (date > Date::max() - margin) return Date::max();
    if (date < Date::min() + margin) return date + seconds{86400};
    return Date{floor<days>(date) + days{1}};
}

std::string DailyInfo::countdownText(Date now) {
    const double t = duration<double>(nextReset(now) - now).count();
    std::int64_t s = 0;
    if (t >= 1) s = static_cast<std::int64_t>(t);  // at most a day: always fits
    const std::int64_t hours = s / 3600;
    const std::int64_t minutes = (s - hours * 3600) / 60;
    const std::int64_t secs = s % 60;
    return pad(hours, 2) + ":" + pad(minutes, 2) + ":" + pad(secs, 2);
}

std::string DailyInfo::displayDate(std::string_view key) {
    static constexpr std::array<const char*, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const auto n = keyNumbers(key);
    if (n.size() != 3 || n[1] < 1 || n[1] > 12) return std::string(key);
    return std::string(kMonths[n[1] - 1]) + " " + std::to_string(n[2]) + ", " + std::to_string(n[0]);
}

}  // namespace qv
