// links: qv_world
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "world/Dungeon.h"
#include "world/FlowField.h"
#include "world/GameWorld.h"

namespace qv {
namespace {

// Builds a floor closed in by walls. The far walls sit at the fixed column 14 and row 8, so the
// border fits a room of 15 by 9 tiles and must change with the room's size.
Room boxRoom(int id, int gridX, int gridY, RoomKind kind) {
    Room r;
    r.id = id;
    r.gridX = gridX;
    r.gridY = gridY;
    r.kind = kind;
    r.depth = id;
    r.tiles.assign(kRoomTileCount, kTileFloor);
    for (int x = 0; x < kRoomColumns; ++x) {
        r.tiles[static_cast<std::size_t>(tileIndex(x, 0))] = kTileWall;
        r.tiles[static_cast<std::size_t>(tileIndex(x, 8))] = kTileWall;
    }
    for (int y = 0; y < kRoomRows; ++y) {
        r.tiles[static_cast<std::size_t>(tileIndex(0, y))] = kTileWall;
        r.tiles[static_cast<std::size_t>(tileIndex(14, y))] = kTileWall;
    }
    return r;
}

// A start room and, north of it, a fight room with pillars and a full wave of eight enemies.
Dungeon benchDungeon() {
    Dungeon d;
    d.rooms = {boxRoom(0, 2, 2, RoomKind::start), boxRoom(1, 2, 3, RoomKind::combat)};
    d.rooms[0].doors = {{Direction::north, 1, false}};
    d.rooms[1].doors = {{Direction::south, 0, false}};
    // The door entries do not touch the tiles, and boxRoom has walled the whole border, so the gap
    // is cut by hand: row 8 here and row 0 of the fight room, both at column 7.
    d.rooms[0].tiles[static_cast<std::size_t>(tileIndex(7, 8))] = kTileFloor;
    Room& fight = d.rooms[1];
    fight.tiles[static_cast<std::size_t>(tileIndex(7, 0))] = kTileFloor;
    for (auto [x, y] : {std::pair{4, 3}, {4, 5}, {10, 3}, {10, 5}, {7, 6}})
        fight.tiles[static_cast<std::size_t>(tileIndex(x, y))] = kTilePillar;
    fight.spawns = {
        {EnemyKind::chaser, false, 2, 2, 0},  {EnemyKind::chaser, false, 12, 2, 0},
        {EnemyKind::ranged, false, 2, 6, 0},  {EnemyKind::ranged, true, 12, 6, 0},
        {EnemyKind::charger, false, 6, 7, 0}, {EnemyKind::charger, true, 8, 7, 0},
        {EnemyKind::chaser, true, 3, 4, 0},   {EnemyKind::ranged, false, 11, 4, 0},
    };
    return d;
}

// Sets up the fight from the same dungeon, seed and 119 empty steps on each call, so a world
// rebuilt halfway through a benchmark starts like the first one.
std::unique_ptr<GameWorld> worldInFight() {
    RunConfig config;
    config.seed = 2026;
    config.playerClass = PlayerClass::knight;
    config.assist = true;  // keeps the player alive however long the benchmark runs
    auto world = std::make_unique<GameWorld>(benchDungeon(), config);
    world->player.pos = {480, 560};
    for (int i = 0; i < 29; ++i) world->step(InputIntent{});
    // Past the spawn delays, so every enemy acts.
    for (int i = 0; i < 90; ++i) world->step(InputIntent{});
    world->events.clear();
    return world;
}

// One step of a fight: the player circles the room without attacking, so the wave stays whole
// and the flow field follows the player.
void BM_WorldStepFullWave(benchmark::State& state) {
    auto world = worldInFight();
    std::int64_t n = 0;
    for (auto _ : state) {
        // A fresh world replaces the old one at steps 600, 1200 and so on, with the clock stopped
        // so that its 119 warm-up steps are not counted.
        if (++n % 600 == 0) {
            state.PauseTiming();
            world = worldInFight();
            state.ResumeTiming();
        }
        InputIntent input;
        // Turns the direction by 0.02 radians a step, so a full circle takes about 314 steps and
        // one world sees nearly two. Cosine and sine keep the move at length 1.
        const double a = static_cast<double>(n) * 0.02;
        input.move = {std::cos(a), std::sin(a)};
        world->step(input);
        // Emptied after each step so that events do not pile up and weigh on later steps.
        world->events.clear();
        benchmark::DoNotOptimize(world->player.pos);
    }
    // The count in the last world when the loop ends, not an average.
    state.counters["enemies"] = static_cast<double>(world->enemies.size());
}
BENCHMARK(BM_WorldStepFullWave);

void BM_FlowFieldRebuild(benchmark::State& state) {
    const Dungeon d = benchDungeon();
    const auto& tiles = d.rooms[1].tiles;
    FlowField field;
    int i = 0;
    for (auto _ : state) {
        // Moves the target over columns 1 to 13 and rows 1 to 7. As 13 and 7 share no factor, 91
        // rebuilds visit each pair once, pillars included: i = 16 gives column 4, row 3.
        field.rebuild(1 + (i % 13), 1 + (i % 7), tiles);
        ++i;
        benchmark::DoNotOptimize(field.distance.data());
    }
}
BENCHMARK(BM_FlowFieldRebuild);

void BM_LineOfSight(benchmark::State& state) {
    auto world = worldInFight();
    int i = 0;
    for (auto _ : state) {
        // Slides the start from x = 100 to 799 along y = 100 and then begins again, so the shots
        // cross the room at changing angles.
        const Vec2 from{100 + static_cast<double>(i % 700), 100};
        benchmark::DoNotOptimize(world->hasClearShot(from, {480, 470}, 16));
        ++i;
    }
}
BENCHMARK(BM_LineOfSight);

}  // namespace
}  // namespace qv
