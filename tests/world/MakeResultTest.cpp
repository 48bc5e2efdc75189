/*
 * Checks the record that a world makes of its run: the copied settings and counters, the score,
 * the room lists and the JSON form. Each test starts from playedWorld(), sets the outcome or
 * leaves it open, and calls makeResult with a fixed date and id. The outcome decides which score
 * parts count; without one the run is recorded as a death.
 */
#include <gtest/gtest.h>

#include "WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/RunResult.h"

#include <nlohmann/json.hpp>

namespace qv {
namespace {

const Uuid kId = *Uuid::fromString("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
const Date kDate = *parseTimestamp("2026-12-10T18:04:05Z");

// A world in room 1 of the two-room fixture, with some counters to score.
GameWorld playedWorld() {
    RunConfig c = fixture::config(77, PlayerClass::archer);
    c.mode = RunMode::daily(3, "2026-12-12");
    c.trail = TrailStyle::ember;
    GameWorld world(fixture::twoRooms(), c);
    world.player.pos = {480, 560};
    for (int i = 0; i < 29 + 60; ++i) world.step(InputIntent{});
    // Set after the steps, so that playing cannot change them and the expected counts follow from
    // these numbers.
    world.stats.kills = {2, 1, 0};
    world.stats.eliteKills = {0, 0, 1};
    world.stats.minionKills = 4;
    world.stats.loot = {1, 1, 0, 1};
    world.stats.coins = 12;
    world.stats.roomsCleared = 3;
    world.player.hp = 4;
    return world;
}

TEST(MakeResult, Victory) {
    GameWorld world = playedWorld();
    world.stats.bossDefeated = true;
    world.stats.bossPhaseReached = 3;
    world.outcome = RunOutcome::victory;
    const RunResult r = world.makeResult(kDate, kId);
    EXPECT_EQ(r.id, kId);
    EXPECT_EQ(r.date, kDate);
    EXPECT_EQ(r.mode, RunMode::daily(3, "2026-12-12"));
    EXPECT_EQ(r.seed, 77u);
    EXPECT_EQ(r.playerClass, PlayerClass::archer);
    EXPECT_EQ(r.trail, TrailStyle::ember);
    EXPECT_EQ(r.outcome, RunOutcome::victory);
    EXPECT_EQ(r.seconds, world.elapsed);
    EXPECT_FALSE(r.stats.deathRoom.has_value());
    EXPECT_EQ(r.halfHeartsLeft, 4);
    EXPECT_EQ(r.score.kills, 870);
    EXPECT_EQ(r.score.loot, 1200);
    // 12 coins give 120, 3 rooms give 750 and 4 half hearts give 600: 10, 250 and 150 apiece.
    EXPECT_EQ(r.score.coins, 120);
    EXPECT_EQ(r.score.rooms, 750);
    EXPECT_EQ(r.score.boss, 5000);
    EXPECT_EQ(r.score.time, 5980);  // 61 playing steps: 598 whole seconds left
    EXPECT_EQ(r.score.hearts, 600);
    EXPECT_EQ(r.bossPhaseReached, 3);
    EXPECT_EQ(r.stats, world.stats);
}

TEST(MakeResult, DeathKeepsTheCountsButNotTheEndingParts) {
    GameWorld world = playedWorld();
    world.stats.bossDefeated = true;  // whatever the state says
    world.forceDeath();
    const RunResult r = world.makeResult(kDate, kId);
    EXPECT_EQ(r.outcome, RunOutcome::death);
    // Rooms are counted from 1 here: the player stands in the room with index 1, recorded as 2.
    EXPECT_EQ(r.stats.deathRoom, 2);
    EXPECT_EQ(r.score.kills, 870);
    EXPECT_EQ(r.score.loot, 1200);
    EXPECT_EQ(r.score.coins, 120);
    EXPECT_EQ(r.score.rooms, 750);
    // The outcome decides, not bossDefeated: a death scores nothing for boss, time or hearts,
    // though halfHeartsLeft still keeps the 4.
    EXPECT_EQ(r.score.boss, 0);
    EXPECT_EQ(r.score.time, 0);
    EXPECT_EQ(r.score.hearts, 0);
    EXPECT_EQ(r.halfHeartsLeft, 4);
}

TEST(MakeResult, AnUnfinishedRunIsRecordedAsADeathWhereThePlayerStood) {
    GameWorld world = playedWorld();
    const auto eventsBefore = world.events.size();
    const RunResult r = world.makeResult(kDate, kId);
    EXPECT_EQ(r.outcome, RunOutcome::death);
    EXPECT_EQ(r.stats.deathRoom, 2);
    EXPECT_EQ(r.score.hearts, 0);
    // Building the record changes nothing in the world.
    EXPECT_FALSE(world.outcome.has_value());
    // The death room was filled in on the result alone, so a second call starts from the same
    // state and gives an equal result.
    EXPECT_FALSE(world.stats.deathRoom.has_value());
    EXPECT_EQ(world.events.size(), eventsBefore);
    EXPECT_EQ(world.makeResult(kDate, kId), r);
}

TEST(MakeResult, RoomListsListEveryLinkOnce) {
    GameWorld world = playedWorld();
    const RunResult r = world.makeResult(kDate, kId);
    // Flat lists of pairs: the rooms lie at (2, 2) and (2, 3), and the one link joins rooms 0 and
    // 1.
    EXPECT_EQ(r.roomGrid, (std::vector<std::int64_t>{2, 2, 2, 3}));
    EXPECT_EQ(r.roomKinds, (std::vector<RoomKind>{RoomKind::start, RoomKind::combat}));
    EXPECT_EQ(r.roomLinks, (std::vector<std::int64_t>{0, 1}));
}

TEST(MakeResult, RoundTripsThroughJson) {
    GameWorld world = playedWorld();
    // A death fills the optional deathRoom, so that value goes through the JSON too.
    world.forceDeath();
    const RunResult r = world.makeResult(kDate, kId);
    std::string error;
    auto back = runResultFromJson(toJson(r), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, r);
}

}  // namespace
}  // namespace qv
