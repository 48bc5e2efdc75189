/*
 * Checks the leaderboard screen's two panels: the player's own daily runs from the history store
 * and the entries loaded from the online service. The row-building helpers are tested as plain
 * functions, the rest through a shown screen. Loading begins with appear, not with show, and takes
 * two replies in turn: the board's identifier, then its entries. The SignedIn fixture scripts
 * those replies, and holdReplies with releaseReplies lets a test stop between them, switch boards
 * or drop the screen. Frames or queue drains then carry the results through.
 */
#include <gtest/gtest.h>

#include "ScreenHarness.h"
#include "ui/screens/HistoryScreen.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/ScreenKit.h"

namespace qv::screens {
namespace {

using testing::ScreenHarness;
using GC = GameCenterManager;

// Folds rank, name and score into one string, so a single comparison covers all three and the
// order as well. The highlight is not included and needs its own check.
std::vector<std::string> names(const std::vector<BoardRow>& rows) {
    std::vector<std::string> out;
    for (const BoardRow& r : rows) out.push_back("#" + std::to_string(r.rank) + " " + r.name + " " + std::to_string(r.score));
    return out;
}

// Gives a history that isn't empty but has nothing for either local board, since practice runs
// don't count there.
std::vector<RunResult> practiceOnly() {
    std::vector<RunResult> runs;
    for (const RunResult& r : ScreenFixture::sampleRuns()) {
        if (!r.mode.isDaily()) runs.push_back(r);
    }
    return runs;
}

// Both boards take daily runs only, and today's board narrows them to the given day key. Ranks are
// counted within the list shown: the Knight's 12970 is #1 today but #3 of all time. A victory is
// described by its time, a death by its headline.
TEST(LeaderboardScreen, LocalRowsForBothBoards) {
    const struct {
        const char* name;
        std::vector<RunResult> runs;
        bool daily;
        std::vector<std::string> rows;
    } cases[] = {
        {"today", ScreenFixture::sampleRuns(), true,
         {"#1 Knight · 04:12.33 12970", "#2 Archer · Fell In Room 4 2440"}},
        {"all-time", ScreenFixture::sampleRuns(), false,
         {"#1 Archer · 03:39.50 15100", "#2 Alchemist · 03:51.25 14330", "#3 Knight · 04:12.33 12970",
          "#4 Knight · 04:58.61 12590", "#5 Archer · Fell To The Boss 4670", "#6 Knight · Fell In Room 7 3810",
          "#7 Archer · Fell In Room 4 2440", "#8 Alchemist · Fell In Room 3 1440"}},
        {"practice only, today", practiceOnly(), true, {}},
        {"practice only, all-time", practiceOnly(), false, {}},
    };
    for (const auto& c : cases) {
        ScreenFixture f;
        f.addRuns(c.runs);
        const std::vector<BoardRow> rows = LeaderboardScreen::localRows(*f.history, c.daily, f.navigator.day.dayKey);
        EXPECT_EQ(names(rows), c.rows) << c.name;
        // Only the best row is highlighted, whichever board is shown.
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].highlighted, i == 0) << c.name;
    }
}

// Ten runs total 500 and the other fifteen total 110 to 124. After the ten ties come 124, 123 and
// so on, so the twentieth row holds 124 - 9 = 115 and the runs from 110 to 114 fall off the end.
TEST(LeaderboardScreen, AllTimeLocalListKeepsTheBest20NewestFirstOnTies) {
    ScreenFixture f;
    std::vector<RunResult> runs;
    for (int i = 0; i < 25; ++i) {
        // This sample is a daily run, as the all-time list requires. All the copies share its
        // date, so tied runs can only be told apart by their place in the history.
        RunResult r = ScreenFixture::sampleRuns()[1];
        // Gives each copy an id of its own, by which the tie order is checked below.
        r.id.bytes[15] = static_cast<std::uint8_t>(100 + i);
        // Clears the sample's other score parts, so that the total equals the kills set next.
        r.score = {};
        r.score.kills = i < 10 ? 500 : 100 + i;  // ten runs share the top total
        runs.push_back(r);                       // newest first
    }
    f.addRuns(runs);
    const std::vector<BoardRow> rows = LeaderboardScreen::localRows(*f.history, false, f.navigator.day.dayKey);
    ASSERT_EQ(rows.size(), 20u);
    // Tied runs must keep the order in which they were added; a sort that shuffles equal totals
    // would fail here.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rows[std::size_t(i)].id, runs[std::size_t(i)].id.uuidString()) << i;
    EXPECT_EQ(rows[10].score, 124);
    EXPECT_EQ(rows[19].score, 115);
}

// The history holds practice runs, so the text must depend on the filtered rows being empty, not
// on the store being empty.
TEST(LeaderboardScreen, LocalPanelLabelsAndEmptyTexts) {
    const struct {
        bool daily;
        const char* empty;
    } cases[] = {{true, "No daily run yet today."}, {false, "No daily runs yet."}};
    for (const auto& c : cases) {
        ScreenHarness h;
        h.fixture.addRuns(practiceOnly());
        LeaderboardScreen screen(h.fixture.services());
        h.show(screen);
        screen.appear();
        // Switches the board without a click; the new text is on the screen only after the next
        // frame.
        screen.setDaily(c.daily);
        h.frame();
        EXPECT_EQ(h.textOf("localRunsEmpty"), c.empty);
        EXPECT_FALSE(h.host.find("localRuns"));
    }
}

TEST(LeaderboardScreen, CapitalisedHeadlines) {
    EXPECT_EQ(LeaderboardScreen::capitalizedWords("FELL IN ROOM 4"), "Fell In Room 4");
    EXPECT_EQ(LeaderboardScreen::capitalizedWords("FELL TO THE BOSS"), "Fell To The Boss");
    EXPECT_EQ(LeaderboardScreen::capitalizedWords(""), "");
}

// The service can report the player's own entry apart from the top entries. It gets a separate row
// only when it isn't among them, and the listed rows stay as they are in either case. The
// "outside" case has the same id as a listed entry but rank 57 instead of 2, so the id alone
// doesn't settle it.
TEST(LeaderboardScreen, LocalEntryOutsideTheListGetsAnExtraRow) {
    const GC::Entry ada{"G:ada", 1, "Ada", 900, false};
    const GC::Entry me{"G:me", 2, "Me", 800, true};
    const GC::Entry meFar{"G:me", 57, "Me", 10, true};
    const struct {
        const char* name;
        std::vector<GC::Entry> entries;
        std::optional<GC::Entry> local;
        bool extra;
    } cases[] = {
        {"among them", {ada, me}, me, false},
        {"outside", {ada, me}, meFar, true},
        {"no local entry", {ada}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        GC::Board board;
        board.entries = c.entries;
        board.localEntry = c.local;
        const auto rows = LeaderboardScreen::serviceRows(board);
        EXPECT_EQ(rows.rows.size(), c.entries.size()) << c.name;
        EXPECT_EQ(rows.extraLocal.has_value(), c.extra) << c.name;
        // Most cases have no extra row, and an empty optional must not be read.
        if (rows.extraLocal) {
            EXPECT_TRUE(rows.extraLocal->highlighted);
            EXPECT_EQ(rows.extraLocal->rank, 57);
        }
    }
}

// Until appear is called the panel has its plain empty text; only then does the service's own
// message replace it. The picker and the local panel keep working without the service.
TEST(LeaderboardScreen, DisabledServiceShowsItsMessageAndThePicker) {
    ScreenHarness h;
    LeaderboardScreen screen(h.fixture.services());
    h.show(screen);
    EXPECT_EQ(h.textOf("leaderboardMessage"), "No scores yet.");
    screen.appear();
    h.frame();
    EXPECT_EQ(h.textOf("leaderboardMessage"), GC::kBoardsNotInThisVersion);
    EXPECT_EQ(h.host.find("leaderboardScope")->value, "Today #7");
    EXPECT_EQ(h.textOf("localRunsEmpty"), "No daily run yet today.");
    ASSERT_TRUE(h.host.click("backButton"));
    EXPECT_EQ(h.fixture.navigator.backs, 1);
    EXPECT_EQ(h.fixture.navigator.sounds, std::vector<SFX>{SFX::uiBack});
}

// A harness whose player is signed in and whose boards hold different names, so the entries on
// screen tell which board was loaded. The player is on neither board.
class SignedIn : public ::testing::Test {
protected:
    SignedIn() : h(true) {
        GC& gc = *h.fixture.gameCenter;
        // Sign-in must be started before the backend reports its result, and the local player must
        // be set by then.
        gc.authenticate();
        backend().local = {true, {"G:me", "Me"}};
        backend().reportSignIn({});
        // Runs the queued work that follows the report, so each test starts with the sign-in
        // complete.
        h.fixture.queue.drain();
        backend().boards[GC::kDailyLeaderboard].entries = {{{"G:ada", "Ada"}, 1, 900}};
        backend().boards[GC::kAllTimeLeaderboard].entries = {{{"G:bo", "Bo"}, 1, 99000}, {{"G:cy", "Cy"}, 2, 98000}};
    }
    ScriptedLeaderboardBackend& backend() { return *h.fixture.backend; }
    std::vector<std::string> entryNames(const LeaderboardScreen& screen) {
        std::vector<std::string> out;
        for (const auto& e : screen.board().entries) out.push_back(e.name);
        return out;
    }
    ScreenHarness h;
};

TEST_F(SignedIn, SwitchingShowsTheWaitingIndicatorThenTheNewBoard) {
    LeaderboardScreen screen(h.fixture.services());
    h.show(screen);
    screen.appear();
    h.frame();
    EXPECT_EQ(entryNames(screen), std::vector<std::string>{"Ada"});
    EXPECT_TRUE(h.host.find("leaderboardEntries"));

    // Set after the daily board has loaded, so only the all-time request is held back.
    backend().holdReplies = true;
    const view::Rect picker = h.host.find("leaderboardScope")->rect;
    h.host.clickAt({picker.x + 0.75 * picker.width, picker.midY()});  // the "All-time" segment
    // The choice takes effect in the click itself; the indicator needs the frame that follows.
    EXPECT_FALSE(screen.daily());
    h.frame();
    EXPECT_TRUE(screen.loading());
    EXPECT_TRUE(h.host.find("leaderboardLoading"));
    EXPECT_EQ(h.textOf("localRunsEmpty"), "No daily runs yet.");  // the local panel switched at once
    backend().holdReplies = false;
    // Each round lets one held step through. The load needs the identifier and then the entries,
    // so three rounds are enough with one to spare.
    for (int i = 0; i < 3; ++i) {
        backend().releaseReplies();
        h.frame();
    }
    EXPECT_FALSE(screen.loading());
    EXPECT_EQ(entryNames(screen), (std::vector<std::string>{"Bo", "Cy"}));
}

// A toggle while the first board is still loading: the slow daily reply arrives after the
// newer request was made and must not replace it.
TEST_F(SignedIn, ASupersededReplyIsDropped) {
    LeaderboardScreen screen(h.fixture.services());
    h.show(screen);
    backend().holdReplies = true;
    screen.appear();             // daily: asks for the board's identifier (held)
    backend().releaseReplies();  // the identifier comes; the daily entries are asked for (held)
    h.frame();
    screen.setDaily(false);      // all-time: asks for its identifier (held)
    backend().releaseReplies();  // the daily entries arrive late, with the all-time identifier
    h.frame();
    EXPECT_FALSE(screen.daily());
    // The late reply must not end the waiting state either, as the all-time entries are still to
    // come.
    EXPECT_TRUE(screen.loading());
    EXPECT_TRUE(screen.board().entries.empty()) << "the daily board replaced the all-time request";
    // Releases the all-time entries, the second step of the newer request.
    backend().releaseReplies();
    h.frame();
    EXPECT_FALSE(screen.loading());
    EXPECT_EQ(entryNames(screen), (std::vector<std::string>{"Bo", "Cy"}));
}

// The screen is destroyed while its first request is held, so the reply comes back with no screen
// to receive it. The test passes if nothing crashes on the way.
TEST_F(SignedIn, ARepliedLoadAfterTheScreenIsGoneIsHarmless) {
    backend().holdReplies = true;
    {
        LeaderboardScreen screen(h.fixture.services());
        screen.appear();
    }
    // No screen is shown here, so the queue is drained by hand instead of through frames. The
    // second round covers a follow-up request for the entries, should the first reply lead to one.
    backend().releaseReplies();
    h.fixture.queue.drain();
    backend().releaseReplies();
    h.fixture.queue.drain();
    SUCCEED();
}

}  // namespace
}  // namespace qv::screens

namespace qv::screens {
namespace {

// Here the screen still exists, so a late reply could change it: disappear alone must be enough to
// make the reply count for nothing.
TEST_F(SignedIn, AReplyAfterTheScreenLeftTheViewIsDropped) {
    LeaderboardScreen screen(h.fixture.services());
    h.show(screen);
    backend().holdReplies = true;
    screen.appear();
    screen.disappear();
    // Taken after disappear, so only refreshes caused by the late replies would show as a
    // difference.
    const int refreshes = h.fixture.navigator.refreshes;
    for (int i = 0; i < 3; ++i) {
        backend().releaseReplies();
        h.frame();
    }
    EXPECT_TRUE(screen.board().entries.empty());
    EXPECT_EQ(h.fixture.navigator.refreshes, refreshes);
}

}  // namespace
}  // namespace qv::screens

namespace qv::screens {
namespace {

bool mentionsTheAppleService(const std::string& text) { return text.find("Game Center") != std::string::npos; }

// The header and the picker stay at the top whatever the panels show, and the picker does
// not move under the pointer when the other board is chosen.
TEST(LeaderboardScreen, HeaderAndPickerStayAtTheTop) {
    // A roomy window and a low one. The expected top comes from ColumnFrame for each size, so the
    // limits below follow the padding in use.
    for (const view::Size size : {view::Size{1280, 800}, view::Size{960, 519}}) {
        ScreenHarness h(false, size);
        LeaderboardScreen screen(h.fixture.services());
        h.show(screen);
        screen.appear();
        h.frame();
        const double top = ColumnFrame::forSize(size).verticalPadding;
        EXPECT_GE(h.host.find("backButton")->rect.y, top - 0.5) << size.width;
        EXPECT_LT(h.host.find("backButton")->rect.y, top + 12) << size.width;
        const view::Rect picker = h.host.find("leaderboardScope")->rect;
        EXPECT_LT(picker.y, top + 20) << size.width;
        h.host.clickAt({picker.x + 0.75 * picker.width, picker.midY()});
        h.frame();
        EXPECT_FALSE(screen.daily());
        const view::Rect after = h.host.find("leaderboardScope")->rect;
        // Compared exactly, without a tolerance: even a small shift would move the segments under
        // the pointer.
        EXPECT_EQ(after.x, picker.x) << size.width;
        EXPECT_EQ(after.y, picker.y) << size.width;
        EXPECT_LT(h.host.find("backButton")->rect.y, top + 12) << size.width;
    }
}

TEST_F(SignedIn, PanelsAreOnlyAsTallAsTheirRowsAndNameNoAppleService) {
    h.fixture.addRuns(ScreenFixture::sampleRuns());
    LeaderboardScreen screen(h.fixture.services());
    h.show(screen);
    screen.appear();
    h.frame();
    const auto service = h.host.find("leaderboardService");
    const auto local = h.host.find("leaderboardLocal");
    ASSERT_TRUE(service && local);
    // rfind with position 0 matches at the start only, so this checks that the panel's text begins
    // with the word.
    EXPECT_EQ(service->text.rfind("ONLINE ", 0), 0u) << service->text;
    EXPECT_FALSE(mentionsTheAppleService(service->text)) << service->text;
    // One entry and two local runs: both panels end well above the window's bottom edge.
    EXPECT_LT(service->rect.height, 160) << service->text;
    EXPECT_LT(local->rect.height, 200) << local->text;
    // The panels differ in height but must line up at the top.
    EXPECT_EQ(service->rect.y, local->rect.y);
}

TEST(LeaderboardScreen, StatusTextsNameOnlineLeaderboards) {
    for (const char* text : {GC::kSigningIn, GC::kTurnedOff, GC::kSignedOut, GC::kUnavailablePrefix, GC::kNotInThisVersion,
                             GC::kBoardsNotInThisVersion}) {
        EXPECT_FALSE(mentionsTheAppleService(text)) << text;
    }
    // STREQ compares the characters, where EQ on C strings would compare pointers. The prefix ends
    // in a space because the reason is joined straight on to it.
    EXPECT_STREQ(GC::kSigningIn, "Signing in to online leaderboards…");
    EXPECT_STREQ(GC::kSignedOut, "Sign in to online leaderboards in Settings to join them.");
    EXPECT_STREQ(GC::kUnavailablePrefix, "Online leaderboards unavailable: ");
    EXPECT_STREQ(GC::kTurnedOff, "Online leaderboards are turned off for this session.");
}

}  // namespace
}  // namespace qv::screens
