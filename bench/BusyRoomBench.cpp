// links: qv_world
// A room at its busiest: a dozen enemies, well over a hundred shots, clouds and rings, and a
// floor full of flung coins, stepped as the game steps it.

#include <benchmark/benchmark.h>

#include <cmath>

#include "world/GameWorld.h"

namespace qv {
namespace {

Room pillarRoom() {
    Room room;
    room.id = 0;
    room.kind = RoomKind::start;
    for (int y = 0; y < kRoomRows; ++y)
        for (int x = 0; x < kRoomColumns; ++x) {
            const bool ring = x == 0 || x == kRoomColumns - 1 || y == 0 || y == kRoomRows - 1;
            const bool pillar = (x == 4 || x == 10) && (y == 2 || y == 6);
            room.tiles[static_cast<std::size_t>(tileIndex(x, y))] = ring ? kTileWall : pillar ? kTilePillar : kTileFloor;
        }
    return room;
}

GameWorld busyRoom(PlayerClass cls) {
    Dungeon d;
    d.seed = 5;
    d.rooms = {pillarRoom()};
    RunConfig cfg;
    cfg.mode = RunMode::practice();
    cfg.seed = 5;
    cfg.playerClass = cls;
    cfg.assist = true;
    GameWorld w(d, cfg);
    w.events.clear();

    for (int i = 0; i < 12; ++i) {
        Enemy e;
        e.id = w.newEntityID();
        e.kind = static_cast<EnemyKind>(i % 3);
        e.pos = {160.0 + 56 * i, i % 2 ? 180.0 : 400.0};
        e.radius = 18;
        e.hp = e.maxHP = 1e6;  // they live through the whole benchmark
        e.speed = 100;
        e.attackCooldown = 0.5 + 0.1 * i;
        w.enemies.push_back(e);
    }
    // Shots crossing the room both ways.
    for (int i = 0; i < 120; ++i) {
        Projectile p;
        p.id = w.newEntityID();
        const bool hostile = i % 2 == 0;
        p.kind = hostile ? ProjectileKind::orb : ProjectileKind::arrow;
        p.hostile = hostile;
        const double a = 0.05 * i;
        p.pos = {480 + 300 * std::cos(a), 288 + 180 * std::sin(a)};
        p.vel = Vec2{-std::cos(a), -std::sin(a)} * 60;  // slow, so they stay in flight
        p.radius = hostile ? 8 : 7;
        p.damage = 1;
        p.life = 100;
        p.pierce = 1000;
        w.projectiles.push_back(p);
    }
    for (int i = 0; i < 6; ++i) {
        Hazard h;
        h.id = w.newEntityID();
        h.kind = i < 4 ? HazardKind::poison : HazardKind::shockwave;
        h.pos = {200.0 + 110 * i, 288};
        h.radius = h.maxRadius = i < 4 ? 86 : 360;
        h.life = h.maxLife = i < 4 ? 100 : 1.5;
        h.damagePerSecond = 3.6;
        h.hostile = i >= 4;
        w.hazards.push_back(h);
    }
    for (int i = 0; i < 100; ++i) {
        Pickup p;
        p.id = w.newEntityID();
        p.kind = PickupKind::coin(1);
        const double a = 0.37 * i;
        p.pos = {480 + 200 * std::cos(a), 288 + 150 * std::sin(a)};
        p.vel = Vec2{std::cos(a), std::sin(a)} * 200;
        w.pickups.push_back(p);
    }
    return w;
}

// Sixty steps (one second of play) per iteration, each from a fresh copy of the room.
void BM_BusyRoomSecond(benchmark::State& state) {
    const GameWorld prototype = busyRoom(static_cast<PlayerClass>(state.range(0)));
    InputIntent in;
    in.move = {0.3, 0.2};
    in.aim = {1, 0};
    in.attack = true;
    in.special = true;
    std::size_t shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameWorld w = prototype;
        state.ResumeTiming();
        for (int i = 0; i < 60; ++i) {
            w.step(in);
            w.events.clear();
        }
        shots = w.projectiles.size();
        benchmark::DoNotOptimize(w.player.pos);
    }
    state.SetItemsProcessed(state.iterations() * 60);
    state.counters["shotsLeft"] = static_cast<double>(shots);
}
BENCHMARK(BM_BusyRoomSecond)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The busy room's first step alone: everything at its fullest.
void BM_BusyRoomStep(benchmark::State& state) {
    const GameWorld prototype = busyRoom(PlayerClass::archer);
    InputIntent in;
    in.attack = true;
    for (auto _ : state) {
        state.PauseTiming();
        GameWorld w = prototype;
        state.ResumeTiming();
        w.step(in);
        benchmark::DoNotOptimize(w.events.size());
    }
}
BENCHMARK(BM_BusyRoomStep)->Unit(benchmark::kMicrosecond);

// The collision routine at the fastest player motion (a dodge plus a hit's knockback),
// brushing a pillar.
void BM_MoveCircleFast(benchmark::State& state) {
    const GameWorld w = busyRoom(PlayerClass::knight);
    const Vec2 start{230, 150};
    const Vec2 displacement = Vec2{560 + 360, 300} * kStepDt;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.moveCircle(start, 18, displacement, SolidRule::player));
    }
}
BENCHMARK(BM_MoveCircleFast);

}  // namespace
}  // namespace qv
