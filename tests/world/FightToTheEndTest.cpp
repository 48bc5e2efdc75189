// Whole fights played through the world's step with scripted input: a two-wave room of every
// enemy kind until the room is cleared, and the Prism Warden from its introduction to its
// defeat. The script reads the world as a player reads the screen; the recorded input then
// replays into a fresh world to exactly the same end.

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ArenaFixture.h"

namespace qv {
namespace {

using testing::arenaDungeon;
using testing::arenaRoom;
using testing::countEvents;

Dungeon roomFightDungeon() {
    Room room = arenaRoom(RoomKind::combat, {{4, 2}, {10, 6}});
    room.depth = 2;
    room.spawns = {
        {EnemyKind::chaser, false, 2, 6, 0},  {EnemyKind::ranged, false, 12, 2, 0}, {EnemyKind::charger, false, 12, 6, 0},
        {EnemyKind::chaser, true, 2, 2, 1},   {EnemyKind::ranged, true, 12, 4, 1},  {EnemyKind::charger, true, 7, 7, 1},
    };
    return arenaDungeon(std::move(room));
}

Dungeon bossFightDungeon() { return arenaDungeon(arenaRoom(RoomKind::boss)); }

RunConfig archerWithAssist() { return testing::arenaConfig(PlayerClass::archer, /*assist=*/true, 4242); }

// The nearest thing worth shooting: an active enemy, else the boss once it can be hurt.
std::optional<Vec2> nearestTarget(const GameWorld& w) {
    std::optional<Vec2> best;
    double bestD = 0;
    for (const Enemy& e : w.enemies) {
        if (!e.alive || e.spawnTimer > 0) continue;
        const double d = (e.pos - w.player.pos).lengthSquared();
        if (!best || d < bestD) {
            best = e.pos;
            bestD = d;
        }
    }
    if (!best && w.boss && w.boss->alive) best = w.boss->pos;
    return best;
}

// Keep a shooting distance from the target, circling while in the band, and fire at will
// (with the fan too when `fan` is set).
InputIntent archerScript(const GameWorld& w, bool fan) {
    InputIntent in;
    const std::optional<Vec2> target = nearestTarget(w);
    if (!target) {
        in.move = (Vec2(480, 288) - w.player.pos).normalized();  // wait mid-room for the next wave
        return in;
    }
    const Vec2 to = *target - w.player.pos;
    const double d = to.length();
    const Vec2 dir = to.normalized();
    if (d < 180) {
        // Back off toward the room's middle so the walls do not pin us.
        in.move = ((-1 * dir) + (Vec2(480, 288) - w.player.pos).normalized() * 0.5).normalized();
    } else if (d > 320) {
        in.move = dir;
    } else {
        in.move = dir.perpendicular();
    }
    in.aim = dir;
    in.aimDistance = d;
    in.attack = true;
    in.special = fan;
    return in;
}

// Steps the world with the script until `done`, recording each input; false on time-out.
bool play(GameWorld& w, bool fan, const std::function<bool()>& done, double seconds,
          std::vector<InputIntent>& records) {
    const int limit = static_cast<int>(seconds * 60);
    for (int i = 0; i < limit && !done(); ++i) {
        const InputIntent in = archerScript(w, fan);
        records.push_back(in);
        w.step(in);
    }
    return done();
}

void expectSameEnd(const GameWorld& a, const GameWorld& b) {
    EXPECT_EQ(a.stepCount, b.stepCount);
    EXPECT_EQ(a.rng, b.rng);
    EXPECT_EQ(a.player.pos, b.player.pos);
    EXPECT_EQ(a.nextID, b.nextID);
    EXPECT_EQ(a.stats, b.stats);
    ASSERT_EQ(a.enemies.size(), b.enemies.size());
    for (std::size_t i = 0; i < a.enemies.size(); ++i) EXPECT_EQ(a.enemies[i].pos, b.enemies[i].pos);
    ASSERT_EQ(a.projectiles.size(), b.projectiles.size());
    for (std::size_t i = 0; i < a.projectiles.size(); ++i) EXPECT_EQ(a.projectiles[i].pos, b.projectiles[i].pos);
}

TEST(FightToTheEnd, RoomFightOfTwoWavesIsWon) {
    GameWorld w(roomFightDungeon(), archerWithAssist());
    ASSERT_TRUE(w.combatLocked);
    std::vector<InputIntent> records;
    std::size_t shots = 0, windups = 0, impacts = 0, waves = 0;
    auto tally = [&] {
        shots += countEvents<event::EnemyShot>(w);
        windups += countEvents<event::ChargerWindup>(w);
        impacts += countEvents<event::ChargerImpact>(w);
        waves += countEvents<event::WaveIncoming>(w);
        const bool cleared = countEvents<event::RoomCleared>(w) > 0;
        w.events.clear();
        return cleared;
    };
    bool cleared = false;
    ASSERT_TRUE(play(w, true, [&] { return cleared || (cleared = tally()); }, 180, records)) << "the room was not cleared";
    EXPECT_FALSE(w.combatLocked);
    EXPECT_TRUE(w.roomStates[0].cleared);
    EXPECT_EQ(waves, 1u);
    EXPECT_GT(shots, 0u) << "the ranged enemies fought back";
    EXPECT_GT(windups, 0u) << "the chargers charged";
    EXPECT_EQ(w.stats.kills[0] + w.stats.kills[1] + w.stats.kills[2], 3);
    EXPECT_EQ(w.stats.eliteKills[0] + w.stats.eliteKills[1] + w.stats.eliteKills[2], 3);
    (void)impacts;

    GameWorld replay(roomFightDungeon(), archerWithAssist());
    for (const InputIntent& in : records) replay.step(in);
    expectSameEnd(w, replay);
}

TEST(FightToTheEnd, BossFightEndsInVictory) {
    GameWorld w(bossFightDungeon(), archerWithAssist());
    ASSERT_TRUE(w.boss);
    std::vector<InputIntent> records;
    std::vector<std::int64_t> phases;
    std::size_t summons = 0, dashes = 0, slams = 0, maxMinions = 0;
    auto tally = [&] {
        for (const GameEvent& e : w.events) {
            if (const auto* p = e.as<event::BossPhase>()) phases.push_back(p->phase);
        }
        summons += countEvents<event::BossSummon>(w);
        dashes += countEvents<event::BossDash>(w);
        slams += countEvents<event::BossSlam>(w);
        std::size_t minions = 0;
        for (const Enemy& e : w.enemies) minions += (e.alive && e.isMinion) ? 1 : 0;
        maxMinions = std::max(maxMinions, minions);
        w.events.clear();
        return w.outcome.has_value();
    };
    // Arrows alone: a slower fight that lives to see the later attacks.
    ASSERT_TRUE(play(w, false, tally, 240, records)) << "the boss still stands";
    ASSERT_EQ(*w.outcome, RunOutcome::victory);
    EXPECT_FALSE(w.boss->alive);
    EXPECT_TRUE(w.stats.bossDefeated);
    EXPECT_EQ(w.stats.bossPhaseReached, 3);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.back(), 3);
    for (std::size_t i = 1; i < phases.size(); ++i) EXPECT_GT(phases[i], phases[i - 1]);
    EXPECT_GT(summons, 0u);
    EXPECT_GT(dashes, 0u);
    EXPECT_LE(maxMinions, 4u);
    EXPECT_FALSE(w.combatLocked);
    EXPECT_TRUE(w.roomStates[0].cleared);
    (void)slams;

    GameWorld replay(bossFightDungeon(), archerWithAssist());
    for (const InputIntent& in : records) replay.step(in);
    expectSameEnd(w, replay);
    EXPECT_EQ(*replay.outcome, RunOutcome::victory);
}

}  // namespace
}  // namespace qv
