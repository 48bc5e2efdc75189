// links: qv_world
// One world step at the height of the boss fight: the Prism Warden in its last phase with four
// minions on the player and its rings, spirals and slams in the air. The player stands still
// under assist, so the fight goes on for as long as the benchmark runs.

#include <benchmark/benchmark.h>

#include "world/Dungeon.h"
#include "world/GameWorld.h"
#include "world/RunConfig.h"

namespace {

using namespace qv;

Dungeon bossRoomOnly() {
    Room room;
    room.id = 0;
    room.kind = RoomKind::boss;
    for (int y = 0; y < kRoomRows; ++y) {
        for (int x = 0; x < kRoomColumns; ++x) {
            const bool ring = x == 0 || y == 0 || x == kRoomColumns - 1 || y == kRoomRows - 1;
            room.tiles[static_cast<std::size_t>(tileIndex(x, y))] = ring ? kTileWall : kTileFloor;
        }
    }
    // A few pillars so that sight lines and the flow field have something to do.
    for (TileCoord p : {TileCoord{3, 2}, TileCoord{11, 2}, TileCoord{3, 6}, TileCoord{11, 6}})
        room.tiles[static_cast<std::size_t>(tileIndex(p.x, p.y))] = kTilePillar;
    Dungeon d;
    d.seed = 1;
    d.rooms.push_back(std::move(room));
    return d;
}

void BM_BossPhase3FourMinions(benchmark::State& state) {
    RunConfig config;
    config.seed = 20261210;
    config.playerClass = PlayerClass::knight;
    config.assist = true;
    GameWorld world(bossRoomOnly(), config);

    // Skip the introduction and the phase shifts: the boss is in phase 3 and ready to attack.
    world.bossIntroTimer = 0;
    Boss& boss = *world.boss;
    boss.hp = 40;
    boss.phase = 3;
    boss.state = BossState::idle;
    boss.attackCooldown = 0;
    world.stats.bossPhaseReached = 3;
    world.player.pos = {480, 140};
    for (int m = 0; m < 4; ++m) {
        Enemy minion;
        minion.id = world.newEntityID();
        minion.kind = EnemyKind::chaser;
        minion.isMinion = true;
        minion.pos = cellCentre(4 + 2 * m, 5);
        minion.radius = 16;
        minion.hp = 4.96;
        minion.maxHP = 4.96;
        minion.speed = 128;
        minion.attackCooldown = 1.5;
        minion.animSeed = 0.25 * m;
        world.enemies.push_back(minion);
    }
    // Settle into the fight so the air is full of orbs before timing starts.
    const InputIntent idle{};
    for (int i = 0; i < 600; ++i) world.step(idle);
    world.events.clear();

    for (auto _ : state) {
        world.step(idle);
        world.events.clear();
        benchmark::DoNotOptimize(world.projectiles.size());
    }
    state.counters["projectiles"] = static_cast<double>(world.projectiles.size());
    state.counters["enemies"] = static_cast<double>(world.enemies.size());
}
BENCHMARK(BM_BossPhase3FourMinions);

}  // namespace
