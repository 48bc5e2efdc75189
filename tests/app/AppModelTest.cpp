/*
 * Drives the app model through launches, menus, runs and results, and checks what it shows,
 * stores, submits and plays. Each test calls make() first, because the fixture has no model until
 * then and each call starts over with empty stores. Time moves only by hand: the date, the clock
 * and the queue are separate, and work the model posts takes effect at queue.drain(). The outcome
 * is read from the model itself and from what the fixture records, such as sounds, card badges and
 * leaderboard submissions.
 */
#include <gtest/gtest.h>

#include "AppModelFixture.h"
#include "world/Dungeon.h"

namespace qv {
namespace {

using Screen = AppModel::Screen;

class AppModelTest : public ::testing::Test, public AppModelFixture {
protected:
    // Asks the model for the day rather than the fixture's date, so it needs make() first and
    // gives the day the model last took up.
    RunMode todayMode() { return RunMode::daily(model->today().dayNumber, model->today().dayKey); }
    // Finishes a run the way the scene reports it: on the game screen.
    void finish(const RunResult& r) {
        model->startRun(r.mode, PlayerClass::knight, TrailStyle::none);
        model->finishRun(r);
    }
};

TEST_F(AppModelTest, StartsOnTheTitleWithTodaysDaily) {
    make();
    EXPECT_EQ(model->screen(), Screen::title);
    EXPECT_EQ(model->today(), DailyInfo::forDate(date));
    EXPECT_EQ(model->pendingMode(), RunMode::practice());
    EXPECT_EQ(model->session(), nullptr);
}

// A daily is measured against stored runs of its own day, practice against all stored runs, and
// only a strictly higher total wins. So a daily of 1 point is a best despite two stored runs of
// 9000, one practice and one from the day before.
TEST_F(AppModelTest, BestRule) {
    struct Case {
        const char* what;
        std::vector<RunResult> stored;
        RunResult finished;
        bool best;
    };
    const RunMode today = RunMode::daily(11, "2026-12-20");
    const RunMode yesterday = RunMode::daily(10, "2026-12-19");
    const std::vector<Case> cases = {
        {"zero is never a best", {}, result(RunMode::practice(), 0), false},
        {"practice equal to the best of all runs", {result(today, 500)}, result(RunMode::practice(), 500), false},
        {"practice one point higher", {result(today, 500)}, result(RunMode::practice(), 501), true},
        {"daily with no run of its day", {result(RunMode::practice(), 9000), result(yesterday, 9000)}, result(today, 1), true},
        {"daily equal to its day's best", {result(today, 300)}, result(today, 300), false},
        {"daily above its own day's best", {result(today, 300), result(yesterday, 900)}, result(today, 301), true},
    };
    for (const Case& c : cases) {
        // A new model per case empties the history, so one case's runs cannot raise the bar for
        // the next.
        make();
        // Goes straight into the history, past the run flow, so the finished run is the only one
        // the model judges.
        for (const RunResult& r : c.stored) model->history().add(r);
        finish(c.finished);
        EXPECT_EQ(model->lastResultIsBest(), c.best) << c.what;
        EXPECT_EQ(model->lastResult(), c.finished) << c.what;
        EXPECT_EQ(model->screen(), Screen::results) << c.what;
        EXPECT_EQ(model->session(), nullptr) << c.what;
        EXPECT_TRUE(model->shareImage().has_value()) << c.what;
    }
}

TEST_F(AppModelTest, OnlyRunsWithoutAutopilotAssistOrSmokeCount) {
    struct Case {
        const char* what;
        LaunchOptions options;
        bool counts;
    };
    LaunchOptions autopilot, assist, smoke, fragileFast;
    autopilot.autopilot = Autopilot::Style::normal;
    assist.assist = true;
    smoke.smokeRun = true;
    // Fragile and a time scale of 4 alter how a run plays, yet such a run still counts; this case
    // guards against excluding runs for just having a switch set.
    fragileFast.fragile = true;
    fragileFast.timeScale = 4;
    for (const Case& c : std::vector<Case>{{"plain", {}, true},
                                           {"autopilot", autopilot, false},
                                           {"assist", assist, false},
                                           {"smoke", smoke, false},
                                           {"fragile at another speed", fragileFast, true}}) {
        make(c.options);
        // make() builds a new backend each time, so the sign-in is repeated. Without it an empty
        // submission list could mean a missing player instead of a run held back.
        signIn();
        // A daily is needed here: practice runs are not submitted, so they could not show the
        // difference on the leaderboard.
        const RunResult r = result(todayMode(), 120);
        finish(r);
        queue.drain();
        EXPECT_EQ(model->runCounts(), c.counts) << c.what;
        EXPECT_EQ(model->history().runs().size(), c.counts ? 1u : 0u) << c.what;
        EXPECT_EQ(backend->submissions.size(), c.counts ? 1u : 0u) << c.what;
        // A run that is never stored is never a new best, on the results or on its card.
        EXPECT_EQ(model->lastResultIsBest(), c.counts) << c.what;
        // make() clears the badges, so comparing the whole list also checks that one card was
        // drawn for the run.
        EXPECT_EQ(cardBadges, std::vector<bool>{c.counts}) << c.what;
    }
}

TEST_F(AppModelTest, CountedDailyGoesToHistoryAndLeaderboardPracticeOnlyToHistory) {
    make();
    signIn();
    finish(result(todayMode(), 250));
    EXPECT_TRUE(backend->submissions.empty()) << "submitted on a later turn, not inside finishRun";
    queue.drain();
    ASSERT_EQ(backend->submissions.size(), 1u);
    EXPECT_EQ(backend->submissions[0].score, 250);
    EXPECT_EQ(model->history().runs().size(), 1u);

    // The score is higher than the daily's 250, so the submission count staying at 1 is down to
    // the mode and not to a lower score.
    finish(result(RunMode::practice(), 400));
    queue.drain();
    EXPECT_EQ(backend->submissions.size(), 1u);
    EXPECT_EQ(model->history().runs().size(), 2u);
}

TEST_F(AppModelTest, RestartAndPlayAgainAfterMidnightStartTheNewDay) {
    make();
    model->startRun(todayMode(), PlayerClass::archer, TrailStyle::none);
    // Only the date moves, and the model is not told: restartRun has to notice the new day itself.
    // The run began on day 11 and must restart as day 12, with that day's seed but the same class.
    date = utc("2026-12-21T00:00:01Z");
    model->restartRun();
    ASSERT_NE(model->session(), nullptr);
    EXPECT_EQ(model->session()->config.mode, RunMode::daily(12, "2026-12-21"));
    EXPECT_EQ(model->session()->config.seed, DailyInfo::seedForKey("2026-12-21"));
    EXPECT_EQ(model->session()->config.playerClass, PlayerClass::archer);

    model->finishRun(result(RunMode::daily(12, "2026-12-21"), 10));
    date = utc("2026-12-22T00:00:01Z");
    model->refreshToday();
    // The last result belongs to day 12, but playing again takes only its kind, a daily, and
    // starts day 13.
    model->playAgain();
    ASSERT_NE(model->session(), nullptr);
    EXPECT_EQ(model->session()->config.mode, RunMode::daily(13, "2026-12-22"));
}

TEST_F(AppModelTest, PauseAndResumeSounds) {
    make();
    model->pause();
    model->resume();
    EXPECT_TRUE(sounds.empty()) << "no session: nothing at all";

    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    // Drops the sounds of starting the run, so the list at the end holds only those of pausing and
    // resuming.
    sounds.clear();
    model->resume();  // not paused: still the confirm sound
    model->pause();
    model->pause();  // already paused: nothing
    EXPECT_TRUE(model->isPaused());
    EXPECT_TRUE(model->session()->scene->isGamePaused);
    model->resume();
    EXPECT_FALSE(model->session()->scene->isGamePaused);
    // Set by hand to have an ended scene while its session still exists, the state in which a
    // pause must be refused.
    model->session()->scene->hasEnded = true;
    model->pause();  // ended: nothing
    EXPECT_EQ(sounds, (std::vector<std::string>{"uiConfirm", "uiTap", "uiConfirm"}));
}

TEST_F(AppModelTest, SceneCallbacksReachTheModelOnALaterTurn) {
    make();
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    // Do not use this reference after the last drain: finishing the run drops the session through
    // which the scene was reached.
    GameScene& scene = *model->session()->scene;
    scene.onPauseRequested();
    EXPECT_FALSE(model->isPaused());
    queue.drain();
    EXPECT_TRUE(model->isPaused());
    scene.onRunEnded(result(RunMode::practice(), 5));
    EXPECT_EQ(model->screen(), Screen::playing);
    queue.drain();
    EXPECT_EQ(model->screen(), Screen::results);
}

TEST_F(AppModelTest, ALateRunEndReportAfterAbandonIsIgnored) {
    make();
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    // Copies the callback, so it can still be called once abandoning has dropped the session.
    auto report = model->session()->scene->onRunEnded;
    model->abandonRun();
    ASSERT_TRUE(model->lastResult().has_value());
    const RunResult abandoned = *model->lastResult();
    EXPECT_EQ(abandoned.outcome, RunOutcome::death);
    EXPECT_EQ(model->screen(), Screen::results);
    // A victory with a huge score stands out: if it were accepted, the last result would change
    // and the history would hold two runs.
    report(result(RunMode::practice(), 99999, RunOutcome::victory));
    queue.drain();
    EXPECT_EQ(model->lastResult(), abandoned);
    EXPECT_EQ(model->history().runs().size(), 1u);
}

TEST_F(AppModelTest, AbandonAfterTheBossFellRecordsAVictory) {
    make();
    model->startRun(todayMode(), PlayerClass::knight, TrailStyle::none);
    GameWorld& world = model->session()->world();
    // Puts the world in the state after the boss's fall without playing a run. Abandoning must
    // keep this outcome, where an undecided run, as in the test above, is recorded as a death.
    world.outcome = RunOutcome::victory;
    world.stats.bossDefeated = true;
    model->abandonRun();
    ASSERT_TRUE(model->lastResult().has_value());
    EXPECT_EQ(model->lastResult()->outcome, RunOutcome::victory);
    EXPECT_TRUE(model->lastResult()->stats.bossDefeated);
}

TEST_F(AppModelTest, RefreshTodayAnnouncesOnlyANewDay) {
    make();
    int announced = 0;
    auto sub = model->changes().observe([&] { ++announced; });
    model->onLaunch();
    // Leaves out whatever the launch itself announced, so only the timed checks of the day are
    // counted.
    announced = 0;
    for (int i = 0; i < 5; ++i) {
        clock.advance(1.0);
        queue.drain();
    }
    EXPECT_EQ(announced, 0);
    // Advancing the clock does not move the date, so midnight is set here and the next second's
    // step lets the model find it.
    date = utc("2026-12-21T00:00:00Z");
    clock.advance(1.0);
    queue.drain();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(model->today().dayKey, "2026-12-21");
}

TEST_F(AppModelTest, ActionsMoveBetweenScreens) {
    make();
    model->playDaily();
    EXPECT_EQ(model->screen(), Screen::classSelect);
    EXPECT_EQ(model->pendingMode(), todayMode());
    model->settings().setSelectedClass(PlayerClass::alchemist);
    model->startSelectedRun();
    EXPECT_EQ(model->screen(), Screen::playing);
    EXPECT_EQ(model->session()->config.playerClass, PlayerClass::alchemist);
    EXPECT_EQ(model->session()->scene->options.hint,
              "WASD move \u00B7 Mouse aim \u00B7 Click attack \u00B7 Right-click Acid Flask \u00B7 Space dodge \u00B7 Q potion "
              "\u00B7 Esc pause");
    model->backToTitle();
    EXPECT_EQ(model->screen(), Screen::title);
    EXPECT_EQ(model->session(), nullptr);
    EXPECT_TRUE(model->history().runs().empty()) << "back to title records nothing";
    sounds.clear();
    model->playAgain();  // no last result
    EXPECT_EQ(model->screen(), Screen::classSelect);
    // The pending mode was today's daily since playDaily, so this shows that playAgain without a
    // result falls back to practice instead of keeping the old choice.
    EXPECT_EQ(model->pendingMode(), RunMode::practice());
    EXPECT_EQ(sounds, (std::vector<std::string>{"uiConfirm"}));
}

TEST_F(AppModelTest, LaunchStartsTheMenuMusicOnceAndAutoStartsToday) {
    LaunchOptions options;
    options.autoStartClass = PlayerClass::archer;
    options.muted = true;
    make(options);
    model->onLaunch();
    model->onLaunch();
    // The second launch call adds nothing. Muting shows up as "disabled", but later sound calls
    // still reach the recorder; the last two entries come from the automatic start.
    EXPECT_EQ(sounds, (std::vector<std::string>{"disabled", "start", "music:menu", "uiConfirm", "music:dungeon"}));
    ASSERT_NE(model->session(), nullptr);
    EXPECT_EQ(model->session()->config.mode, todayMode());
}

TEST_F(AppModelTest, PracticeSeedsAreNeverZeroAndDiffer) {
    make();
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    // Copied out before the restart, which replaces the session it is read from.
    const auto first = model->session()->config.seed;
    model->restartRun();
    EXPECT_NE(first, 0u);
    EXPECT_NE(model->session()->config.seed, first);
}

TEST_F(AppModelTest, ASeedSwitchGivesEveryPracticeRunItsDungeonButNotTheDaily) {
    LaunchOptions options;
    options.practiceSeed = 424242;
    make(options);
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    EXPECT_EQ(model->session()->config.seed, 424242u);
    model->restartRun();
    EXPECT_EQ(model->session()->config.seed, 424242u);
    // The practice seed is still set in the options here, so the daily must pass over it and take
    // the seed of its day key.
    model->startRun(todayMode(), PlayerClass::knight, TrailStyle::none);
    EXPECT_EQ(model->session()->config.seed, DailyInfo::seedForKey(todayMode().dayKey));
}

}  // namespace
}  // namespace qv
