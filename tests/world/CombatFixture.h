#pragma once

// Small hand-made rooms and hand-placed entities for the fight rules' tests.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "world/GameWorld.h"

namespace qv::arena {

// A room walled all round; an east door leads to room 1.
inline Room walledRoom(int id, RoomKind kind) {
    Room room;
    room.id = id;
    room.kind = kind;
    for (int y = 0; y < kRoomRows; ++y) {
        for (int x = 0; x < kRoomColumns; ++x) {
            const bool ring = x == 0 || x == kRoomColumns - 1 || y == 0 || y == kRoomRows - 1;
            room.tiles[static_cast<std::size_t>(tileIndex(x, y))] = ring ? kTileWall : kTileFloor;
        }
    }
    return room;
}

// Room 0 (the start) has a chest at tile (10, 6) holding the prism lens and an east door
// into room 1, which has the way back west. Neither room has spawns: enemies are placed by
// the tests themselves.
inline Dungeon twoRooms(bool withChest = true) {
    Room start = walledRoom(0, RoomKind::start);
    start.doors.push_back(Door{Direction::east, 1, false});
    start.tiles[static_cast<std::size_t>(tileIndex(14, 4))] = kTileFloor;
    if (withChest) start.chest = ChestSpawn{10, 6, Rarity::epic, 1};
    Room next = walledRoom(1, RoomKind::combat);
    next.doors.push_back(Door{Direction::west, 0, false});
    next.tiles[static_cast<std::size_t>(tileIndex(0, 4))] = kTileFloor;
    Dungeon d;
    d.seed = 1;
    d.rooms = {start, next};
    d.startRoom = 0;
    return d;
}

inline RunConfig config(PlayerClass c, std::uint64_t seed = 7) {
    RunConfig cfg;
    cfg.mode = RunMode::practice();
    cfg.seed = seed;
    cfg.playerClass = c;
    cfg.trail = TrailStyle::none;
    return cfg;
}

// A fresh world whose event list is empty (the entry event is dropped) and whose player
// never lands a critical hit unless a test says so.
inline GameWorld world(PlayerClass c, std::uint64_t seed = 7, bool withChest = true) {
    GameWorld w(twoRooms(withChest), config(c, seed));
    w.events.clear();
    w.player.critChance = 0;
    return w;
}

struct EnemyOptions {
    EnemyKind kind = EnemyKind::chaser;
    bool elite = false;
    bool minion = false;
    double hp = 4;
    double radius = 16;
};

// An active enemy (no spawn delay) standing at `pos`; returns its index in the list.
inline std::size_t placeEnemy(GameWorld& w, Vec2 pos, EnemyOptions o = {}) {
    Enemy e;
    e.id = w.newEntityID();
    e.kind = o.kind;
    e.elite = o.elite;
    e.isMinion = o.minion;
    e.pos = pos;
    e.radius = o.radius;
    e.hp = o.hp;
    e.maxHP = o.hp;
    e.speed = 0;
    e.spawnTimer = 0;
    e.attackCooldown = 1000;  // placed enemies do not shoot back during a test
    w.enemies.push_back(e);
    return w.enemies.size() - 1;
}

// A hostile orb at `pos` flying with `vel`.
inline std::size_t placeOrb(GameWorld& w, Vec2 pos, Vec2 vel, double damage = 1) {
    Projectile p;
    p.id = w.newEntityID();
    p.kind = ProjectileKind::orb;
    p.hostile = true;
    p.pos = pos;
    p.vel = vel;
    p.radius = 8;
    p.damage = damage;
    p.life = 3;
    w.projectiles.push_back(p);
    return w.projectiles.size() - 1;
}

// A boss that has finished its introduction.
inline void placeBoss(GameWorld& w, Vec2 pos) {
    Boss b = Boss::init(pos);
    b.state = BossState::idle;
    b.attackCooldown = 1000;
    w.boss = b;
}

template <class T>
std::vector<T> eventsOf(const GameWorld& w) {
    std::vector<T> out;
    for (const GameEvent& e : w.events)
        if (const T* p = e.as<T>()) out.push_back(*p);
    return out;
}

template <class T>
std::size_t countOf(const GameWorld& w) {
    return eventsOf<T>(w).size();
}

inline std::size_t countPickups(const GameWorld& w, PickupKind::Case kind) {
    std::size_t n = 0;
    for (const Pickup& p : w.pickups)
        if (p.kind.type == kind && !p.collected) ++n;
    return n;
}

}  // namespace qv::arena
