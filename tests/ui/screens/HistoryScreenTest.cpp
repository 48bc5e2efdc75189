/*
 * Checks the run history screen from its figures up to its pixels. Static helpers such as summary
 * and row are called directly, while the layout tests show a real screen in a ScreenHarness and
 * look up elements by identifier. Runs go into the fixture's history store, and the screen reads
 * them from there when a frame is built. A test that changes the store after show must therefore
 * run a frame before it looks again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ScreenHarness.h"
#include "platform/ui/LayoutHarness.h"
#include "ui/screens/HistoryScreen.h"
#include "world/Date.h"

namespace qv::screens {
namespace {

using testing::ScreenHarness;

// Keeps the values alone, in pill order, so a case can be compared as one list; the titles are
// checked separately.
std::vector<std::string> pillValues(const RunHistoryStore& history, std::string_view today) {
    std::vector<std::string> out;
    for (const SummaryPill& p : HistoryScreen::summary(history, today)) out.push_back(p.value);
    return out;
}

std::vector<RunResult> deathsOnly() {
    std::vector<RunResult> runs;
    for (const RunResult& r : ScreenFixture::sampleRuns()) {
        if (r.outcome == RunOutcome::death) runs.push_back(r);
    }
    return runs;
}

// A dash stands for a figure with no run behind it, while counts fall back to 0. The sample's 12
// runs hold 5 victories, so the deaths-only case has 7 runs: it still has a best score, but no
// fastest win.
TEST(HistoryScreen, SummaryPillsFromTheHistory) {
    const struct {
        const char* name;
        std::vector<RunResult> runs;
        std::vector<std::string> values;
    } cases[] = {
        {"empty", {}, {"0", "0", "—", "—", "0d"}},
        {"sample", ScreenFixture::sampleRuns(), {"12", "5", "15,100", "03:39.50", "7d"}},
        {"deaths only", deathsOnly(), {"7", "0", "4,670", "—", "1d"}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, or the runs of one case would be counted in the next.
        ScreenFixture f;
        f.addRuns(c.runs);
        EXPECT_EQ(pillValues(*f.history, f.navigator.day.dayKey), c.values) << c.name;
    }
    ScreenFixture f;
    std::vector<std::string> titles;
    for (const SummaryPill& p : HistoryScreen::summary(*f.history, "2026-12-16")) titles.push_back(p.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"RUNS", "VICTORIES", "BEST SCORE", "FASTEST WIN", "DAILY STREAK"}));
}

// List and message exclude each other, and one added run is enough to swap them on a screen that
// is already up.
TEST(HistoryScreen, EmptyHistoryShowsTheMessageInsteadOfTheList) {
    ScreenHarness h;
    HistoryScreen screen(h.fixture.services());
    h.show(screen);
    EXPECT_EQ(h.textOf("historyEmpty"), "No runs yet");
    EXPECT_FALSE(h.host.find("historyList"));

    h.fixture.history->add(ScreenFixture::sampleRuns().front());
    h.frame();
    EXPECT_TRUE(h.host.find("historyList"));
    EXPECT_FALSE(h.host.find("historyEmpty"));
}

// The limit itself is already regular: a height of 519 puts the header at 10, and 520 puts it at
// 24.
TEST(HistoryScreen, CompactBelow520) {
    const struct {
        double height;
        double headerTop;
    } cases[] = {{519, 10}, {520, 24}, {800, 24}, {400, 10}};
    for (const auto& c : cases) {
        ScreenHarness h(false, {960, c.height});
        h.fixture.addRuns(ScreenFixture::sampleRuns());
        HistoryScreen screen(h.fixture.services());
        h.show(screen);
        ASSERT_TRUE(h.host.find("historyList")) << c.height;
        EXPECT_NEAR(h.host.find("backButton")->rect.y, c.headerTop, 0.5) << c.height;
    }
}

TEST(HistoryScreen, CompactRowsAreSmaller) {
    view::testing::Harness layout;
    const RunResult run = ScreenFixture::sampleRuns().front();
    // Only the width is given; the height is left open, so the measured height is the row's own.
    const double compact = layout.measure(HistoryScreen::row(run, true), {800, std::nullopt}).height;
    const double regular = layout.measure(HistoryScreen::row(run, false), {800, std::nullopt}).height;
    // The margin makes the regular row more than 8 taller, so a rounding difference can't pass.
    EXPECT_LT(compact + 8, regular);
}

TEST(HistoryScreen, RowTexts) {
    const std::vector<RunResult> runs = ScreenFixture::sampleRuns();
    EXPECT_EQ(modeLabel(runs[0].mode), "DAILY #7");
    EXPECT_EQ(modeLabel(runs[2].mode), "PRACTICE");
    EXPECT_EQ(totalScore(runs[1]), 12970);
    EXPECT_EQ(groupedNumber(totalScore(runs[1])), "12,970");
}

}  // namespace
}  // namespace qv::screens

namespace qv::screens {
namespace {

// The row's date in UTC, for dates across the whole range the history file can hold.
TEST(HistoryScreen, RowDatesHoldForEveryStorableDate) {
    const char* previous = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned. From here on
    // the pointer only tells whether TZ was set.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again after the change.
    tzset();
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"2026-12-10T14:03:22Z", "Dec 10, 2026 at 2:03 PM"},
        {"2262-04-12T00:00:00Z", "Apr 12, 2262 at 12:00 AM"},  // past the system clock's nanosecond range
        {"9999-12-31T23:59:59Z", "Dec 31, 9999 at 11:59 PM"},
        {"1970-01-01T00:00:00Z", "Jan 1, 1970 at 12:00 AM"},
    };
    for (const auto& c : cases) {
        const std::optional<Date> date = parseTimestamp(c.stored);
        ASSERT_TRUE(date) << c.stored;
        EXPECT_EQ(rowDateText(*date), c.shown) << c.stored;
    }
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // An unset TZ means the system's zone but an empty one does not, so the variable is
        // removed rather than set to "".
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace qv::screens

namespace qv::screens {
namespace {

// Each row's glow runs on past the list's sides and above its first row, not cut flat there.
TEST(HistoryScreen, RowGlowsAreNotCutAtTheListsEdges) {
    testing::ScreenHarness h;
    h.fixture.addRuns(ScreenFixture::sampleRuns());
    HistoryScreen screen(h.fixture.services());
    h.show(screen);
    const auto list = h.host.find("historyList");
    ASSERT_TRUE(list);
    const Bitmap picture = h.host.composite();
    EXPECT_TRUE(h.glowsPastBothSides(picture, list->rect, list->rect.y + 20));
    // Samples 3 above the list's top edge at its middle; the shift leaves the pixel's highest
    // byte, which must exceed 8 to count as glow.
    EXPECT_GT(picture.pixel(int(list->rect.midX()), int(list->rect.y) - 3) >> 24, 8u);
}

}  // namespace
}  // namespace qv::screens
