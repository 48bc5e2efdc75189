#pragma once

// Small fight rooms for behaviour tests: a one-room dungeon whose room is walled all round,
// with chosen pillars and doors, and a world standing in it. Enemies are placed by hand with
// the wave table's values so a test controls exactly who stands where.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "world/Dungeon.h"
#include "world/GameWorld.h"
#include "world/RunConfig.h"
#include "WorldFixtures.h"

namespace qv::testing {

inline Room arenaRoom(RoomKind kind, std::initializer_list<TileCoord> pillars = {},
                      std::initializer_list<Direction> doors = {}) {
    Room room = fixture::boxRoom(0, 2, 2, kind);
    for (TileCoord p : pillars) fixture::setTile(room, p.x, p.y, kTilePillar);
    for (Direction d : doors) {
        // A door leads nowhere in a one-room dungeon; it only needs its cell opened.
        room.doors.push_back(Door{d, 0, false});
        const TileCoord cell = doorCell(d);
        fixture::setTile(room, cell.x, cell.y, kTileFloor);
    }
    return room;
}

inline Dungeon arenaDungeon(Room room) {
    Dungeon dungeon;
    dungeon.seed = 77;
    dungeon.rooms.push_back(std::move(room));
    dungeon.startRoom = 0;
    dungeon.bossRoom = 0;
    dungeon.keyRoom = 0;
    dungeon.treasureRoom = 0;
    return dungeon;
}

inline RunConfig arenaConfig(PlayerClass cls, bool assist, std::uint64_t seed = 20261210) {
    RunConfig config;
    config.seed = seed;
    config.playerClass = cls;
    config.assist = assist;
    return config;
}

// An enemy with the wave table's numbers for its kind (depth 1), active at once and ready to attack.
inline Enemy makeEnemy(std::int64_t id, EnemyKind kind, bool elite, Vec2 pos) {
    Enemy e;
    e.id = id;
    e.kind = kind;
    e.elite = elite;
    e.pos = pos;
    switch (kind) {
    case EnemyKind::chaser:
        e.radius = elite ? 22 : 16;
        e.hp = elite ? 11 : 4;
        e.speed = elite ? 150 : 128;
        break;
    case EnemyKind::ranged:
        e.radius = elite ? 21 : 16;
        e.hp = elite ? 9 : 3.5;
        e.speed = elite ? 100 : 92;
        break;
    case EnemyKind::charger:
        e.radius = elite ? 27 : 21;
        e.hp = elite ? 16 : 7;
        e.speed = elite ? 80 : 72;
        break;
    }
    e.maxHP = e.hp;
    e.spawnTimer = 0;
    e.attackCooldown = 0;
    e.animSeed = 0.5;
    return e;
}

// How many whole steps a timer set to `t` runs before it reads zero or less.
inline int stepsToExpire(double t) {
    int n = 0;
    while (t > 0) {
        t -= kStepDt;
        n += 1;
    }
    return n;
}

template <class T>
std::size_t countEvents(const GameWorld& world) {
    std::size_t n = 0;
    for (const GameEvent& e : world.events) n += e.is<T>() ? 1 : 0;
    return n;
}

template <class T>
const T* lastEvent(const GameWorld& world) {
    for (auto it = world.events.rbegin(); it != world.events.rend(); ++it) {
        if (const T* found = it->as<T>()) return found;
    }
    return nullptr;
}

// A world standing in one walled room: a cleared combat room for enemy tests, or the boss's room.
struct Arena {
    GameWorld world;

    explicit Arena(Room room, PlayerClass cls = PlayerClass::knight, bool assist = false)
        : world(arenaDungeon(std::move(room)), arenaConfig(cls, assist)) {
        world.events.clear();
    }

    // Places an enemy and returns its index in the enemy list.
    std::size_t add(EnemyKind kind, bool elite, Vec2 pos) {
        world.enemies.push_back(makeEnemy(world.newEntityID(), kind, elite, pos));
        return world.enemies.size() - 1;
    }
    Enemy& enemy(std::size_t index) { return world.enemies[index]; }

    // The enemies' share of a world step, with the flow field kept current as the step does.
    void enemyStep() {
        world.elapsed += kStepDt;
        world.updateFlowField();
        world.updateEnemies(kStepDt);
    }

    std::size_t hostileShots() const {
        std::size_t n = 0;
        for (const Projectile& p : world.projectiles) n += (p.alive && p.hostile) ? 1 : 0;
        return n;
    }
};

}  // namespace qv::testing
