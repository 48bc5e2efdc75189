/*
 * Checks how a moment in time becomes the daily run's key, number, seed, reset time, countdown and
 * shown date. The UTC day is the common base: the key is written from it, and the seed is hashed
 * from the key's text. Parsing a key is lenient about signs, zeros and extra dashes but hashing is
 * not, so two spellings of one day give different seeds. Cases at both ends of the Date range
 * check that extreme values keep a defined result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "world/DailyInfo.h"

namespace qv {
namespace {

using namespace std::chrono;

// The parts are simply added up, so an hour of 24 rolls into the next day, which the time zone
// case below relies on.
Date at(year_month_day day, int h = 0, int m = 0, int s = 0, int micros = 0) {
    return Date{sys_days{day}} + hours{h} + minutes{m} + seconds{s} + microseconds{micros};
}

TEST(DailyInfo, DayKeyIsTheUtcDate) {
    struct Case { Date date; std::string key; };
    // The moment is floored to its day: one microsecond before 1970 belongs to 1969-12-31, where
    // cutting towards zero would give 1970-01-01. Years are padded to four digits but not
    // shortened, hence 0987 and 29999.
    const std::vector<Case> cases = {
        {at(2026y / December / 10), "2026-12-10"},
        {at(2026y / December / 10, 23, 59, 59, 999999), "2026-12-10"},
        {at(2026y / December / 9, 23, 59, 59, 999999), "2026-12-09"},
        {at(2027y / January / 5, 12), "2027-01-05"},
        // 16:30 on the 9th in a zone eight hours behind UTC is already the 10th in UTC.
        {at(2026y / December / 9, 16 + 8, 30), "2026-12-10"},
        {at(1970y / January / 1), "1970-01-01"},
        {at(987y / March / 4), "0987-03-04"},
        {at(29999y / December / 31), "29999-12-31"},
        {at(1969y / December / 31, 23, 59, 59, 999999), "1969-12-31"},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyInfo::dayKeyFor(c.date), c.key) << c.key;
    // Beyond the calendar's years the components read as missing, never as garbage.
    EXPECT_EQ(DailyInfo::dayKeyFor(Date::max()), "1970-01-01");
    EXPECT_EQ(DailyInfo::dayKeyFor(Date::min()), "1970-01-01");
}

TEST(DailyInfo, DayNumberCountsFromTheTenthOfDecember2026) {
    struct Case { Date date; std::int64_t number; };
    // The first day is number 1, and earlier dates are held at 1 instead of counting below it. For
    // Date::max(), 106751991 is the number of whole days since 1970 that fit in a 64-bit count of
    // microseconds, and 20797 is 2026-12-10 on the same scale.
    const std::vector<Case> cases = {
        {at(2026y / December / 10), 1},
        {at(2026y / December / 10, 23, 59, 59, 999999), 1},
        {at(2026y / December / 11), 2},
        {at(2026y / December / 9, 23, 59, 59, 999999), 1},
        {at(2025y / January / 1), 1},
        {at(2027y / December / 10), 366},
        {at(2028y / December / 10), 732},  // 2028 is a leap year
        {Date::min(), 1},
        {Date::max(), 106751991 - 20797 + 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyInfo::dayNumberFor(c.date), c.number);
}

TEST(DailyInfo, DateFromKey) {
    struct Case { std::string key; std::optional<Date> date; };
    // The key is split at "-", pieces that are not numbers are dropped, and exactly three must
    // remain, taken as year, month and day. Since "-" only separates, doubled or outer dashes
    // change nothing and no number can be negative. Month 0 of 2026 is December 2025, and day 0 of
    // that is 30 November. The rolled-over date must still fall in a year the calendar can hold,
    // so 32767-12-32 fails where 32767-12-31 passes.
    const std::vector<Case> cases = {
        {"2026-12-10", at(2026y / December / 10)},
        {"2026--12-10", at(2026y / December / 10)},
        {"-2026-12-10-", at(2026y / December / 10)},
        {"2026-x-12-10", at(2026y / December / 10)},
        {"+2026-12-10", at(2026y / December / 10)},
        {"2026-12-010", at(2026y / December / 10)},
        {"2026-12", std::nullopt},
        {"2026-12-10-1", std::nullopt},
        {"", std::nullopt},
        {"hello", std::nullopt},
        {"2026-+-12-10", at(2026y / December / 10)},   // a lone "+" is no number: dropped
        {"2026-1 2-10", std::nullopt},                 // " " is no digit: two numbers left
        {"2026-12-10 ", std::nullopt},
        {"99999999999999999999-1-1", std::nullopt},    // does not fit: dropped
        // Past the end of a month or year the calendar rolls over.
        {"2026-13-01", at(2027y / January / 1)},
        {"2026-02-30", at(2026y / March / 2)},
        {"2026-00-00", at(2025y / November / 30)},
        {"2026-12-99", at(2027y / March / 9)},
        // Numbers the calendar cannot hold give none, whatever their size.
        {"32768-01-01", std::nullopt},
        {"9223372036854775807-1-1", std::nullopt},
        {"2026-9223372036854775807-1", std::nullopt},
        {"2026-1-9223372036854775807", std::nullopt},
        {"32767-12-32", std::nullopt},
        {"32767-12-31", at(year{32767} / December / 31)},
        {"0-1-1", at(year{0} / January / 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyInfo::dateFromKey(c.key), c.date) << "key '" << c.key << "'";
}

TEST(DailyInfo, KeysOfDatesReadBack) {
    // Steps of 37 days reach more than two years to either side of day 1, across year ends and the
    // leap year 2028.
    for (int offset = -800; offset <= 800; offset += 37) {
        const Date d = at(2026y / December / 10) + days{offset} + hours{13};
        // The key loses the 13 hours, so what reads back is the midnight that began the day, not d
        // itself.
        EXPECT_EQ(DailyInfo::dateFromKey(DailyInfo::dayKeyFor(d)), Date{floor<days>(d)});
    }
}

// The seeds are literals, not recomputed here, so a change to the prefix, the hash or the mixing
// shows up as a failure instead of quietly giving known days new seeds.
TEST(DailyInfo, SeedsAreFixedPerKey) {
    // FNV-1a 64 of "QUORVALE/DAILY/v1/" + key, plus the golden gamma, through splitmix64.
    EXPECT_EQ(DailyInfo::seedForKey("2026-12-10"), 12315806129005683291ULL);
    EXPECT_EQ(DailyInfo::seedForKey("2026-12-11"), 10050572384006252376ULL);
    EXPECT_EQ(DailyInfo::seedForKey("2027-01-05"), 5358028913584664383ULL);
    // Hashed byte for byte: another spelling of the same day is another seed.
    EXPECT_NE(DailyInfo::seedForKey("2026-12-010"), DailyInfo::seedForKey("2026-12-10"));
}

// The 21st is eleven days after the 10th, and counting from 1 makes it 12. Two times on the same
// day must compare equal, so no compared field may depend on the time of day.
TEST(DailyInfo, ForDateDerivesEveryFieldFromOneDate) {
    const DailyInfo info = DailyInfo::forDate(at(2026y / December / 21, 18, 4, 5));
    EXPECT_EQ(info.dayKey, "2026-12-21");
    EXPECT_EQ(info.dayNumber, 12);
    EXPECT_EQ(info.seed, DailyInfo::seedForKey("2026-12-21"));
    EXPECT_EQ(info, DailyInfo::forDate(at(2026y / December / 21)));
    EXPECT_NE(info, DailyInfo::forDate(at(2026y / December / 22)));
}

TEST(DailyInfo, NextResetIsTheFollowingUtcMidnight) {
    struct Case { Date date; Date reset; };
    // Midnight itself already belongs to the new day, so its reset is a full day away. The 1969
    // case needs flooring too: cutting towards zero would give 2 January.
    const std::vector<Case> cases = {
        {at(2026y / December / 10), at(2026y / December / 11)},
        {at(2026y / December / 10, 23, 59, 59, 999999), at(2026y / December / 11)},
        {at(2026y / December / 31, 12), at(2027y / January / 1)},
        {at(2028y / February / 28, 1), at(2028y / February / 29)},
        {at(1969y / December / 31, 23, 59, 59, 1), at(1970y / January / 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyInfo::nextReset(c.date), c.reset);
    // The ends of the representable range stay defined.
    EXPECT_EQ(DailyInfo::nextReset(Date::max()), Date::max());
    // No midnight after Date::max() can be represented, so it is its own reset. The day holding
    // Date::min() begins before the range, so the result is a plain 24 hours later and not a
    // midnight.
    EXPECT_EQ(DailyInfo::nextReset(Date::min()), Date::min() + hours{24});
}

TEST(DailyInfo, CountdownTruncatesToWholeSeconds) {
    struct Case { Date now; std::string text; };
    // The text is the time left until nextReset with the fraction cut off: at 10:00:00.7 there
    // remain 13:59:59.3, shown as 13:59:59. The display therefore reaches 00:00:00 just before the
    // day changes, and exact midnight reads 24:00:00.
    const std::vector<Case> cases = {
        {at(2026y / December / 10, 23, 59, 59), "00:00:01"},
        {at(2026y / December / 10, 23, 59, 59, 1), "00:00:00"},
        {at(2026y / December / 10, 23, 59, 59, 999999), "00:00:00"},
        {at(2026y / December / 10, 10, 0, 0, 700000), "13:59:59"},
        {at(2026y / December / 10), "24:00:00"},
        {at(2026y / December / 10, 0, 0, 0, 1), "23:59:59"},
        {at(2026y / December / 10, 12, 34, 56), "11:25:04"},
        {Date::max(), "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyInfo::countdownText(c.now), c.text);
}

TEST(DailyInfo, DisplayDate) {
    struct Case { std::string key; std::string text; };
    // The numbers in the key are printed without building a date, so day 99 stays 99 where
    // dateFromKey would roll into March. Plus signs and leading zeros vanish in parsing. A month
    // outside 1..12 has no name, so the key comes back unchanged, as it does when three numbers
    // cannot be read.
    const std::vector<Case> cases = {
        {"2026-12-10", "DEC 10, 2026"},
        {"2026-01-05", "JAN 5, 2026"},
        {"2027-01-05", "JAN 5, 2027"},
        {"+2026-012-0010", "DEC 10, 2026"},
        {"2026-12-99", "DEC 99, 2026"},
        {"2026-13-01", "2026-13-01"},
        {"2026-00-01", "2026-00-01"},
        {"hello", "hello"},
        {"2026-12", "2026-12"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyInfo::displayDate(c.key), c.text);
}

}  // namespace
}  // namespace qv
