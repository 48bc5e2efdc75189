/*
 * Drives the leaderboard manager with a scripted backend and a main queue that runs only when a
 * test drains it, so a test decides when a reply lands. The usual path is to build the manager
 * through the fixture, set fields on the backend to script its next answer, trigger a sign-in
 * report, a load or a submit, drain, and then check the status text, board or accepted flag. The
 * manager owns the backend, and the fixture keeps a raw pointer to it for scripting. The tests set
 * the local player before sending the report that announces it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/GameCenterManager.h"
#include "app/ScriptedLeaderboardBackend.h"

namespace qv {
namespace {

using Backend = ScriptedLeaderboardBackend;
using GC = GameCenterManager;

// Splits the total into total - 5 kills and 5 hearts, so a test that expects the full total also
// checks that the parts are summed: 1234 becomes 1229 kills and 5 hearts. Pass at least 5.
RunResult dailyResult(const std::string& dayKey, std::int64_t dayNumber, std::int64_t total) {
    RunResult r;
    r.mode = RunMode::daily(dayNumber, dayKey);
    r.score.kills = total - 5;
    r.score.hearts = 5;
    return r;
}

// Builds the service's form of an entry, with the player as a nested id and name. GC::Entry has
// another order: id, rank, name, score, then the local-player mark.
LeaderboardBackend::Entry rawEntry(const std::string& id, const std::string& name, std::int64_t rank,
                                   std::int64_t score) {
    return {{id, name}, rank, score};
}

// A test starts with no manager. Call makeEnabled() or makeSignedIn() before load(), submit() or
// any use of backend, since these go through pointers that are null until then.
class GameCenterTest : public ::testing::Test {
protected:
    GameCenterTest() : queue(clock.clock()) {}

    // The raw pointer is taken before the move, because owned is empty afterwards. A second call
    // in one test replaces the manager and points backend at the new one, with fresh scripted
    // state. The pointer is valid only as long as that manager lives.
    GC& makeEnabled() {
        auto owned = std::make_unique<Backend>();
        backend = owned.get();
        manager = std::make_unique<GC>(true, GC::kTurnedOff, queue, std::move(owned));
        return *manager;
    }

    // Signed in as Ada through the sign-in handler.
    GC& makeSignedIn() {
        auto& gc = makeEnabled();
        gc.authenticate();
        backend->local = {true, {"G:ada", "Ada"}};
        // An empty report carries neither a sheet nor an error, so the outcome depends on the
        // backend's local player, which is why that is set first.
        backend->reportSignIn({});
        queue.drain();
        return gc;
    }

    // A reply may take several hops through the main queue, one per drain (one per frame in
    // the game): drain until nothing is left.
    void settle() {
        // drain() returns the number of tasks it ran, so the loop ends on the first pass that
        // finds the queue empty.
        while (queue.drain() > 0) {
        }
    }

    // Returns nullopt if the callback never ran, which keeps a missing reply apart from a board
    // with a message. The callback writes to a local by reference, so the queue is settled before
    // returning. Tests that hold replies back call the manager directly instead.
    std::optional<GC::Board> load(bool daily) {
        std::optional<GC::Board> board;
        manager->loadBoard(daily, [&](GC::Board b) { board = std::move(b); });
        settle();
        return board;
    }

    // Has three outcomes: true for accepted, false for refused or failed, and nullopt when no
    // answer came at all.
    std::optional<bool> submit(const RunResult& result, const std::string& today) {
        std::optional<bool> accepted;
        manager->submit(result, today, [&](bool a) { accepted = a; });
        settle();
        return accepted;
    }

    // Declaration order matters here. The queue is built from the clock, so the clock comes first,
    // and the manager comes last so that it is destroyed before the queue it was given.
    ManualClock clock;
    MainQueue queue;
    Backend* backend = nullptr;
    std::unique_ptr<GC> manager;
};

TEST_F(GameCenterTest, ThisPlatformHasNoOnlineServiceSoItStartsDisabledWithItsOwnTexts) {
    EXPECT_FALSE(GC::hasGameCenterEntitlement());
    GC gc(false, GC::kNotInThisVersion, queue);
    EXPECT_FALSE(gc.isEnabled());
    EXPECT_EQ(gc.status(),
              "Online leaderboards are not available in this version. Your runs and bests are saved on this computer.");
    gc.authenticate();
    EXPECT_FALSE(gc.started()) << "no sign-in attempted";
    EXPECT_EQ(gc.status(), GC::kNotInThisVersion);

    for (bool daily : {true, false}) {
        std::optional<GC::Board> board;
        // The queue is not drained in this test, so a disabled manager has to answer before the
        // call returns, for boards and submissions alike.
        gc.loadBoard(daily, [&](GC::Board b) { board = b; });
        ASSERT_TRUE(board);
        // The board carries only the first sentence of the status, without the part about runs
        // saved on this computer.
        EXPECT_EQ(*board, GC::Board::withMessage("Online leaderboards are not available in this version."));
    }
    std::optional<bool> accepted;
    gc.submit(dailyResult("2026-12-16", 7, 100), "2026-12-16", [&](bool a) { accepted = a; });
    EXPECT_EQ(accepted, false);
}

TEST_F(GameCenterTest, TurnedOffForTheSession) {
    auto owned = std::make_unique<Backend>();
    auto* b = owned.get();
    GC gc(false, GC::kTurnedOff, queue, std::move(owned));
    EXPECT_EQ(gc.status(), "Online leaderboards are turned off for this session.");
    // This manager does have a backend, so zero installs shows that being disabled is enough to
    // keep it from being used.
    gc.authenticate();
    EXPECT_EQ(b->handlerInstalls(), 0);
}

TEST_F(GameCenterTest, AnEnabledServiceWithoutABackendCountsAsDisabled) {
    // The text passed for the disabled case is used even though the first argument asks for an
    // enabled service.
    GC gc(true, GC::kTurnedOff, queue, nullptr);
    EXPECT_FALSE(gc.isEnabled());
    EXPECT_EQ(gc.status(), GC::kTurnedOff);
}

TEST_F(GameCenterTest, SignInReportsSetTheStatus) {
    auto& gc = makeEnabled();
    EXPECT_EQ(gc.status(), "Signing in to online leaderboards…");
    EXPECT_FALSE(gc.isAuthenticated());
    gc.authenticate();
    gc.authenticate();
    EXPECT_TRUE(gc.started());
    EXPECT_EQ(backend->handlerInstalls(), 1) << "installed once";

    // The rows run in order on one manager, so each report has to replace what the one before it
    // left. The fourth row shows that a signed-in player outweighs an error in the same report,
    // and the last that the name is cleared again on sign-out.
    const struct {
        const char* what;
        LeaderboardBackend::LocalPlayer local;
        std::optional<LeaderboardBackend::Error> error;
        bool authenticated;
        std::optional<std::string> name;
        std::string status;
    } reports[] = {
        {"signed out", {}, std::nullopt, false, std::nullopt,
         "Sign in to online leaderboards in Settings to join them."},
        {"failed", {}, LeaderboardBackend::Error{"The network is down."}, false, std::nullopt,
         "Online leaderboards unavailable: The network is down."},
        {"signed in", {true, {"G:ada", "Ada"}}, std::nullopt, true, "Ada", "Signed in as Ada"},
        {"signed in despite an error", {true, {"G:bo", "Bo"}}, LeaderboardBackend::Error{"x"}, true, "Bo",
         "Signed in as Bo"},
        {"signed out again", {}, std::nullopt, false, std::nullopt,
         "Sign in to online leaderboards in Settings to join them."},
    };
    int heard = 0;
    // Observing starts after authenticate(), so the count covers the reports alone: five rows,
    // five notifications.
    auto sub = gc.changes().observe([&] { ++heard; });
    for (const auto& r : reports) {
        backend->local = r.local;
        std::string before = gc.status();
        backend->reportSignIn({std::nullopt, r.error});
        EXPECT_EQ(gc.status(), before) << "not before the main queue runs";
        queue.drain();  // the report reaches the manager as a main-queue task
        EXPECT_EQ(gc.isAuthenticated(), r.authenticated) << r.what;
        EXPECT_EQ(gc.playerName(), r.name) << r.what;
        EXPECT_EQ(gc.status(), r.status) << r.what;
    }
    EXPECT_EQ(heard, 5);
}

TEST_F(GameCenterTest, ASignInSheetIsPresentedAndChangesNothingElse) {
    auto& gc = makeEnabled();
    std::vector<std::string> shown;
    gc.authenticate();
    backend->reportSignIn({LeaderboardBackend::SignInSheet{"Sign In"}, std::nullopt});
    queue.drain();
    EXPECT_EQ(gc.status(), GC::kSigningIn) << "no window to show it in: nothing";

    gc.setSheetPresenter([&](const LeaderboardBackend::SignInSheet& s) { shown.push_back(s.title); });
    // A signed-in player and an error accompany the sheet on purpose. The sheet takes precedence,
    // so neither may reach the status.
    backend->local = {true, {"G:ada", "Ada"}};
    backend->reportSignIn({LeaderboardBackend::SignInSheet{"Sign In"}, LeaderboardBackend::Error{"e"}});
    queue.drain();
    EXPECT_EQ(shown, std::vector<std::string>{"Sign In"});
    EXPECT_EQ(gc.status(), GC::kSigningIn);
    EXPECT_FALSE(gc.isAuthenticated());
}

TEST_F(GameCenterTest, RepliesForAManagerThatIsGoneAreDropped) {
    makeEnabled();
    manager->authenticate();
    backend->local = {true, {"G:ada", "Ada"}};
    backend->holdReplies = true;
    backend->reportSignIn({});  // queued for the manager
    // Destroys the backend too, so from here on only the queue may be touched. The count of 1
    // below shows that the queued task still ran.
    manager.reset();
    EXPECT_EQ(queue.drain(), 1);  // runs, finds no manager, does nothing
}

TEST_F(GameCenterTest, RepliesFromAnotherThreadArriveOnTheMainQueue) {
    auto& gc = makeSignedIn();
    // With replies held, submit() gets no answer until releaseReplies() runs on the other thread.
    backend->holdReplies = true;
    std::optional<bool> accepted;
    gc.submit(dailyResult("2026-12-16", 7, 100), "2026-12-16", [&](bool a) { accepted = a; });
    // Joining before the check means accepted can be read here without a race. A callback run
    // directly on that thread would already have set it, and the next line would catch that.
    std::thread([this] { backend->releaseReplies(); }).join();
    EXPECT_FALSE(accepted) << "not before the main queue runs";
    queue.drain();
    EXPECT_EQ(accepted, true);
}

TEST_F(GameCenterTest, ADailyResultOfTodayGoesToBothBoards) {
    makeSignedIn();
    EXPECT_EQ(submit(dailyResult("2026-12-16", 7, 1234), "2026-12-16"), true);
    // One submission names both boards, rather than one submission per board. Its context is the
    // day number, 7 here.
    ASSERT_EQ(backend->submissions.size(), 1u);
    const auto& s = backend->submissions[0];
    EXPECT_EQ(s.score, 1234);
    EXPECT_EQ(s.context, 7);
    EXPECT_EQ(s.leaderboardIDs, (std::vector<std::string>{GC::kDailyLeaderboard, GC::kAllTimeLeaderboard}));
    EXPECT_EQ(manager->status(), "Signed in as Ada");
}

TEST_F(GameCenterTest, SubmitRefusals) {
    // Disabled.
    {
        GC gc(false, GC::kNotInThisVersion, queue);
        std::optional<bool> accepted;
        gc.submit(dailyResult("2026-12-16", 7, 100), "2026-12-16", [&](bool a) { accepted = a; });
        EXPECT_EQ(accepted, false);
    }
    // Signed out.
    makeEnabled();
    manager->authenticate();
    backend->reportSignIn({});
    queue.drain();
    EXPECT_EQ(submit(dailyResult("2026-12-16", 7, 100), "2026-12-16"), false);
    EXPECT_TRUE(backend->submissions.empty());

    // Replaces the signed-out manager and its backend, so the submissions checked below start from
    // an empty list.
    makeSignedIn();
    // Practice.
    RunResult practice;
    // A score above zero, so the refusal can only come from the mode.
    practice.score.kills = 500;
    EXPECT_EQ(submit(practice, "2026-12-16"), false);
    // Yesterday's daily, finished after midnight.
    EXPECT_EQ(submit(dailyResult("2026-12-15", 6, 100), "2026-12-16"), false);
    // Neither refusal gets as far as the backend. They also leave the status alone, unlike a
    // submission that the service itself fails.
    EXPECT_TRUE(backend->submissions.empty());
    EXPECT_EQ(manager->status(), "Signed in as Ada") << "status unchanged";
}

TEST_F(GameCenterTest, AFailedSubmissionSaysSoUntilTheNextSignInReport) {
    makeSignedIn();
    backend->submitError = LeaderboardBackend::Error{"The request timed out."};
    EXPECT_EQ(submit(dailyResult("2026-12-16", 7, 100), "2026-12-16"), false);
    EXPECT_EQ(manager->status(), "Couldn't submit score: The request timed out.");
    // The local player is still Ada, so an empty report rebuilds the signed-in text over the
    // failure message.
    backend->reportSignIn({});
    queue.drain();
    EXPECT_EQ(manager->status(), "Signed in as Ada");
}

TEST_F(GameCenterTest, BoardsWhileSignedOutCarryTheStatusText) {
    makeEnabled();
    // Asked before authenticate(), when the status is still the initial signing-in text.
    EXPECT_EQ(load(true), GC::Board::withMessage("Signing in to online leaderboards…"));
    manager->authenticate();
    backend->reportSignIn({});
    queue.drain();
    for (bool daily : {true, false}) {
        EXPECT_EQ(load(daily), GC::Board::withMessage("Sign in to online leaderboards in Settings to join them."));
    }
    backend->reportSignIn({std::nullopt, LeaderboardBackend::Error{"No network."}});
    queue.drain();
    EXPECT_EQ(load(false), GC::Board::withMessage("Online leaderboards unavailable: No network."));
    // None of the four loads reached the service: a signed-out manager answers from its status
    // alone.
    EXPECT_TRUE(backend->leaderboardRequests.empty());
}

TEST_F(GameCenterTest, BoardLoadingFailures) {
    makeSignedIn();
    backend->leaderboardsError = LeaderboardBackend::Error{"Server busy."};
    EXPECT_EQ(load(true), GC::Board::withMessage("Couldn't load the leaderboard: Server busy."));
    // The failures are scripted one stage at a time: the board lookup fails, then it finds no
    // board, then the entries fail. Each is undone before the next so that it can't hide a later
    // one.
    backend->leaderboardsError.reset();

    backend->leaderboardsSetUp = false;
    EXPECT_EQ(load(true), GC::Board::withMessage("Leaderboard not set up yet."));
    backend->leaderboardsSetUp = true;

    backend->entriesError = LeaderboardBackend::Error{"Lost connection."};
    EXPECT_EQ(load(false), GC::Board::withMessage("Couldn't load the leaderboard: Lost connection."));
}

TEST_F(GameCenterTest, BoardsAskForTheRightBoardAndTheTopFifty) {
    makeSignedIn();
    load(true);
    load(false);
    ASSERT_EQ(backend->leaderboardRequests.size(), 2u);
    EXPECT_EQ(backend->leaderboardRequests[0], std::vector<std::string>{GC::kDailyLeaderboard});
    EXPECT_EQ(backend->leaderboardRequests[1], std::vector<std::string>{GC::kAllTimeLeaderboard});
    ASSERT_EQ(backend->entriesRequests.size(), 2u);
    EXPECT_EQ(backend->entriesRequests[0].leaderboardID, GC::kDailyLeaderboard);
    // Ranks 1 to 50, with the same query for both boards. Only the leaderboard ID tells the daily
    // board from the all-time one, since the time scope is allTime for both.
    LeaderboardBackend::EntryQuery top50{LeaderboardBackend::PlayerScope::global,
                                         LeaderboardBackend::TimeScope::allTime, 1, 50};
    EXPECT_EQ(backend->entriesRequests[0].query, top50);
    EXPECT_EQ(backend->entriesRequests[1].query, top50);
}

TEST_F(GameCenterTest, EmptyBoardsInviteTheFirstScoreOnEitherBoard) {
    makeSignedIn();
    for (bool daily : {true, false}) {
        EXPECT_EQ(load(daily), GC::Board::withMessage("No scores yet today. Be the first.")) << daily;
    }
}

TEST_F(GameCenterTest, ALocalPlayerOutsideTheTopFiftyComesAsTheLocalEntry) {
    makeSignedIn();
    LeaderboardBackend::EntriesReply reply;
    for (int rank = 1; rank <= 50; ++rank) {
        // Scores fall by one per rank, from 9999 at rank 1 to 9950 at rank 50, which gives the
        // values expected at both ends below.
        reply.entries.push_back(rawEntry("G:" + std::to_string(rank), "P" + std::to_string(rank), rank, 10000 - rank));
    }
    // Rank 77 lies outside the fifty entries, so no listed entry may be marked as local and Ada
    // appears only here.
    reply.localEntry = rawEntry("G:ada", "Ada", 77, 120);
    reply.totalPlayers = 312;
    backend->boards[GC::kAllTimeLeaderboard] = reply;

    auto board = load(false);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->entries.size(), 50u);
    EXPECT_EQ(board->entries.front(), (GC::Entry{"G:1", 1, "P1", 9999, false}));
    EXPECT_EQ(board->entries.back(), (GC::Entry{"G:50", 50, "P50", 9950, false}));
    for (const auto& e : board->entries) EXPECT_FALSE(e.isLocalPlayer);
    EXPECT_EQ(board->localEntry, (GC::Entry{"G:ada", 77, "Ada", 120, true}));
    EXPECT_EQ(board->totalPlayers, 312);
    EXPECT_EQ(board->message, std::nullopt);
}

TEST_F(GameCenterTest, EntriesKeepTheServicesOrderAndMarkTheLocalPlayer) {
    makeSignedIn();
    LeaderboardBackend::EntriesReply reply;
    // Ada and Yan tie at rank 2 with 800 points. Both the shared rank and their order have to come
    // through unchanged.
    reply.entries = {rawEntry("G:x", "Xu", 1, 900), rawEntry("G:ada", "Ada", 2, 800), rawEntry("G:y", "Yan", 2, 800)};
    reply.localEntry = reply.entries[1];
    reply.totalPlayers = 3;
    backend->boards[GC::kDailyLeaderboard] = reply;
    auto board = load(true);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->entries,
              (std::vector<GC::Entry>{{"G:x", 1, "Xu", 900, false}, {"G:ada", 2, "Ada", 800, true},
                                      {"G:y", 2, "Yan", 800, false}}));
    EXPECT_EQ(board->localEntry, (GC::Entry{"G:ada", 2, "Ada", 800, true}));
    EXPECT_EQ(manager->makeEntry(rawEntry("G:ada", "Ada", 5, 1)).isLocalPlayer, true);
    // Same display name but another id: the local player is recognized by id, not by name.
    EXPECT_EQ(manager->makeEntry(rawEntry("G:other", "Ada", 5, 1)).isLocalPlayer, false);
}

}  // namespace
}  // namespace qv
