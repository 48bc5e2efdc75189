/*
 * Provides repeatable run results and a ready set of services for the screens to work on. Sample
 * dates are counted back from one fixed moment and ids are built from small numbers, so neither
 * depends on the real clock or on chance. Results are either filled in by hand or played through
 * by the autopilot. The constructor wires the services with an empty history, and addRuns() fills
 * it afterwards.
 */
#include "ui/screens/ScreenFixture.h"

#include "platform/storage/KeyValueStore.h"
#include "world/HeadlessRun.h"

namespace qv::screens {

namespace {

// The last id byte is n + 1 and the first is 0x5a, while autopilot results start with 0x5b, so the
// two kinds cannot share an id. A won run ignores `deathRoom`.
RunResult sampleRun(int n, int daysAgo, bool daily, PlayerClass cls, bool won, std::int64_t kills, double seconds,
                    int deathRoom) {
    RunResult r;
    r.id.bytes[15] = static_cast<std::uint8_t>(n + 1);
    r.id.bytes[0] = 0x5a;
    // The 37 minutes per index give runs of one day different times. Run 3, one day back, falls
    // 111 minutes earlier, at 16:39 UTC. Even index 11 goes back just 407 minutes, so no sample
    // slips into the previous UTC day.
    r.date = ScreenFixture::sampleToday() - std::chrono::hours(24 * daysAgo) - std::chrono::minutes(37 * n);
    if (daily) {
        const DailyInfo day = DailyInfo::forDate(r.date);
        r.mode = RunMode::daily(day.dayNumber, day.dayKey);
    }
    r.playerClass = cls;
    r.outcome = won ? RunOutcome::victory : RunOutcome::death;
    r.seconds = seconds;
    if (!won) r.stats.deathRoom = deathRoom;
    r.score.kills = kills;
    // Each cleared room counts 150 and a win counts nine rooms: 1350 for a victory, 600 for a
    // death with `deathRoom` 4.
    r.score.rooms = 150 * (won ? 9 : deathRoom);
    r.score.boss = won ? 2500 : 0;
    return r;
}

RunResult autopilotResult(const RunConfig& config, int minutesAgo, std::uint8_t idByte) {
    const HeadlessRun run = HeadlessRun::autopilot(config, false);
    Uuid id;
    id.bytes[0] = 0x5b;
    id.bytes[15] = idByte;
    return run.world->makeResult(ScreenFixture::sampleToday() - std::chrono::minutes(minutesAgo), id);
}

}  // namespace

Date ScreenFixture::sampleToday() { return *parseTimestamp("2026-12-16T18:30:00Z"); }

// The seed comes from the same day as the mode, so the run is played in that day's dungeon. The
// outcome is whatever the autopilot reaches; nothing here sets it.
RunResult ScreenFixture::playedDailyVictory() {
    const DailyInfo day = DailyInfo::forDate(sampleToday());
    RunConfig config;
    config.mode = RunMode::daily(day.dayNumber, day.dayKey);
    config.seed = day.seed;
    config.playerClass = PlayerClass::archer;
    return autopilotResult(config, 5, 1);
}

RunResult ScreenFixture::playedPracticeDeath() {
    RunConfig config;
    config.seed = 0x9E3779B97F4A7C15;
    config.playerClass = PlayerClass::knight;
    return autopilotResult(config, 9, 2);
}

// The list runs from newest to oldest, and addRuns() relies on that order.
std::vector<RunResult> ScreenFixture::sampleRuns() {
    using C = PlayerClass;
    return {
        sampleRun(0, 0, true, C::archer, false, 1840, 191.4, 4),
        sampleRun(1, 0, true, C::knight, true, 9120, 252.33, 0),
        sampleRun(2, 0, false, C::alchemist, false, 620, 88.2, 2),
        sampleRun(3, 1, true, C::alchemist, true, 10480, 231.25, 0),
        sampleRun(4, 1, false, C::knight, false, 2310, 160.5, 6),
        sampleRun(5, 2, true, C::archer, false, 3320, 205.9, 9),
        sampleRun(6, 3, true, C::knight, true, 8740, 298.61, 0),
        sampleRun(7, 3, false, C::archer, true, 7610, 274.1, 0),
        sampleRun(8, 4, true, C::alchemist, false, 990, 71.3, 3),
        sampleRun(9, 5, false, C::knight, false, 450, 40.02, 1),
        sampleRun(10, 5, true, C::archer, true, 11250, 219.5, 0),
        sampleRun(11, 6, true, C::knight, false, 2760, 183.0, 7),
    };
}

// Members are initialised in the order of their declaration, so the clock must be declared before
// the queue that is built from it.
ScreenFixture::ScreenFixture(bool enabledService)
    : queue(clock.clock()),
      settings(std::make_unique<SettingsStore>(std::make_unique<MemoryKeyValueStore>())),
      history(std::make_unique<RunHistoryStore>(std::nullopt)) {
    navigator.day = DailyInfo::forDate(sampleToday());
    if (enabledService) {
        auto owned = std::make_unique<ScriptedLeaderboardBackend>();
        // The raw pointer is taken before ownership moves into the manager. It lets the script be
        // reached later and is valid while the manager keeps the backend.
        backend = owned.get();
        gameCenter = std::make_unique<GameCenterManager>(true, GameCenterManager::kTurnedOff, queue, std::move(owned));
    } else {
        gameCenter = std::make_unique<GameCenterManager>(false, GameCenterManager::kNotInThisVersion, queue);
    }
}

ScreenFixture::~ScreenFixture() = default;

void ScreenFixture::addRuns(const std::vector<RunResult>& runs) {
    // The store puts each new run first: add oldest first to keep the list's order.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) history->add(*it);
}

}  // namespace qv::screens
