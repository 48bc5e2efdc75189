/*
 * Pins down how a Date is read from text and written back. Reading is strict: a text either has
 * the one accepted shape and names a real day and time, or the answer is nullopt. Writing drops
 * the fraction of a second and gives nullopt for a year that four digits cannot hold. The last
 * check feeds written text to the reader, so both sides must agree on the form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/Date.h"

namespace qv {
namespace {

using namespace std::chrono;

TEST(Date, TimestampsReadExactly) {
    // Midnight of the day most cases use. Expected values are built by adding hours, minutes and
    // seconds to it, so they do not depend on the parser under test.
    const Date base = Date{sys_days{2026y / December / 10}};
    // The fraction flag decides whether digits after the seconds are allowed: "10:00:00.7Z" is
    // refused with false and reads as 700 milliseconds with true. One and six digits pass; seven,
    // none, or a stray letter do not.
    struct Case { const char* text; bool fraction; std::optional<Date> date; };
    const std::vector<Case> cases = {
        {"2026-12-10T18:04:05Z", false, base + hours{18} + minutes{4} + seconds{5}},
        {"2026-12-10T00:00:00Z", false, base},
        {"2026-12-10T23:59:59Z", false, base + hours{23} + minutes{59} + seconds{59}},
        {"2028-02-29T12:00:00Z", false, Date{sys_days{2028y / February / 29}} + hours{12}},
        {"2026-12-10T10:00:00.7Z", true, base + hours{10} + milliseconds{700}},
        {"2026-12-10T10:00:00.123456Z", true, base + hours{10} + microseconds{123456}},
        {"2026-12-10T10:00:00.7Z", false, std::nullopt},
        {"2026-12-10T10:00:00.1234567Z", true, std::nullopt},
        {"2026-12-10T10:00:00.Z", true, std::nullopt},
        {"2026-12-10T10:00:00.7xZ", true, std::nullopt},
        {"2027-02-29T00:00:00Z", false, std::nullopt},
        {"2026-13-10T00:00:00Z", false, std::nullopt},
        {"2026-12-32T00:00:00Z", false, std::nullopt},
        {"2026-12-10T24:00:00Z", false, std::nullopt},
        {"2026-12-10T23:60:00Z", false, std::nullopt},
        {"2026-12-10T23:59:60Z", false, std::nullopt},
        {"2026-12-10 18:04:05Z", false, std::nullopt},
        {"2026-12-10T18:04:05", false, std::nullopt},
        {"2026-12-10T18:04:05+00:00", false, std::nullopt},
        {"+026-12-10T18:04:05Z", false, std::nullopt},
        {"2026-12-10", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseTimestamp(c.text, c.fraction), c.date) << c.text;
}

TEST(Date, CalendarDates) {
    EXPECT_EQ(parseCalendarDate("2026-12-10"), Date{sys_days{2026y / December / 10}});
    // Each text breaks one rule: a month without its leading zero, a day February lacks, a
    // trailing character, missing or wrong separators, and a sign that keeps the length at ten.
    for (const char* bad : {"2026-2-10", "2026-02-30", "2026-12-10T", "20261210", "2026/12/10", "-026-12-10"}) {
        EXPECT_EQ(parseCalendarDate(bad), std::nullopt) << bad;
    }
}

TEST(Date, TimestampsWriteWholeSeconds) {
    const Date d = Date{sys_days{2026y / December / 10}} + hours{18} + minutes{4} + seconds{5} + microseconds{999999};
    EXPECT_EQ(formatTimestamp(d), "2026-12-10T18:04:05Z");
    // Half a second before 1970 is a negative count. Rounding toward zero would give
    // 1970-01-01T00:00:00Z, so the writer has to round down.
    EXPECT_EQ(formatTimestamp(Date{sys_days{1969y / December / 31}} + hours{23} + minutes{59} + seconds{59} +
                              milliseconds{500}),
              "1969-12-31T23:59:59Z");
    EXPECT_EQ(formatTimestamp(Date{sys_days{year{9999} / December / 31}}), "9999-12-31T00:00:00Z");
    // One day past the last writable date: year 10000 needs a fifth digit.
    EXPECT_EQ(formatTimestamp(Date{sys_days{year{10000} / January / 1}}), std::nullopt);
    EXPECT_EQ(formatTimestamp(Date::max()), std::nullopt);
    EXPECT_EQ(formatTimestamp(Date::min()), std::nullopt);
    // The 999999 microseconds are lost in writing, so the value read back equals d rounded down to
    // 18:04:05.
    EXPECT_EQ(parseTimestamp(*formatTimestamp(d)), floor<seconds>(d));
}

}  // namespace
}  // namespace qv
