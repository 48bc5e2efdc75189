/*
 * Shows five screens in turn in one host and counts the layouts its text cache makes, so that a
 * rebuild that lays text out again, or a cache grown past its limit, fails under the screen's
 * name.
 */
#include <gtest/gtest.h>


#include "FullHistory.h"
#include "ScreenHarness.h"
#include "ui/screens/ClassSelectScreen.h"
#include "ui/screens/HistoryScreen.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/ResultsScreen.h"
#include "ui/screens/SettingsScreen.h"

namespace qv::screens {
namespace {

using testing::fullHistory;
using testing::ScreenHarness;

// Every screen's texts fit in the text cache together: a screen rebuilt (its model changed)
// finds every text laid out already, and the cache stays within its bound.
TEST(ScreenTexts, ARebuiltScreenFindsEveryTextInTheCache) {
    ScreenHarness h(true);
    // The runs and the result go in before the first showing, so that the texts they bring belong
    // to the first count.
    h.fixture.addRuns(fullHistory());
    h.fixture.navigator.result = ScreenFixture::sampleRuns()[1];
    ClassSelectScreen classSelect(h.fixture.services());
    ResultsScreen results(h.fixture.services());
    HistoryScreen history(h.fixture.services());
    LeaderboardScreen leaderboard(h.fixture.services());
    SettingsScreen settings(h.fixture.services());
    // The screens have different types and show() is a template, so each call is wrapped in a
    // function of one type for the loop.
    const std::vector<std::pair<const char*, std::function<void()>>> screens = {
        {"history", [&] { h.show(history); }},   {"classSelect", [&] { h.show(classSelect); }},
        {"results", [&] { h.show(results); }},   {"leaderboard", [&] { h.show(leaderboard); }},
        {"settings", [&] { h.show(settings); }},
    };
    view::TextCache& cache = h.host.textCache();
    for (const auto& [name, show] : screens) {
        SCOPED_TRACE(name);
        const std::uint64_t before = cache.layoutsMade();
        show();
        const std::uint64_t made = cache.layoutsMade() - before;
        for (int i = 0; i < 3; ++i) {
            // frame() alone would rebuild just on a refresh request, and without a rebuild the
            // check would prove nothing.
            h.host.invalidate();
            h.frame();
        }
        EXPECT_EQ(cache.layoutsMade() - before, made) << "a rebuild laid out texts again";
        EXPECT_LE(cache.bytes(), cache.byteLimit());
    }
}

}  // namespace
}  // namespace qv::screens
