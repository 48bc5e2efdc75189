#pragma once

// Small hand-made dungeons for world tests: each room is the plain 15 x 9 box (wall ring,
// floor inside) with floor in its door cells, laid out on the 5 x 5 grid as the test says.

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "world/Dungeon.h"
#include "world/GameWorld.h"
#include "world/RunConfig.h"

namespace qv::fixture {

inline Room boxRoom(int id, int gridX, int gridY, RoomKind kind, int depth = 0) {
    Room r;
    r.id = id;
    r.gridX = gridX;
    r.gridY = gridY;
    r.kind = kind;
    r.depth = depth;
    r.tiles.assign(kRoomTileCount, kTileFloor);
    for (int x = 0; x < kRoomColumns; ++x) {
        r.tiles[static_cast<std::size_t>(tileIndex(x, 0))] = kTileWall;
        r.tiles[static_cast<std::size_t>(tileIndex(x, kRoomRows - 1))] = kTileWall;
    }
    for (int y = 0; y < kRoomRows; ++y) {
        r.tiles[static_cast<std::size_t>(tileIndex(0, y))] = kTileWall;
        r.tiles[static_cast<std::size_t>(tileIndex(kRoomColumns - 1, y))] = kTileWall;
    }
    return r;
}

inline void setTile(Room& room, int x, int y, std::uint8_t code) {
    room.tiles[static_cast<std::size_t>(tileIndex(x, y))] = code;
}

// Joins rooms a and b with a pair of doors: a's door in wall `side`, b's in the opposite one.
inline void link(Dungeon& d, int a, int b, Direction side, bool locked = false) {
    Room& ra = d.rooms[static_cast<std::size_t>(a)];
    Room& rb = d.rooms[static_cast<std::size_t>(b)];
    ra.doors.push_back({side, b, locked});
    rb.doors.push_back({opposite(side), a, locked});
    auto sortDoors = [](Room& r) {
        std::stable_sort(r.doors.begin(), r.doors.end(),
                         [](const Door& x, const Door& y) { return rawValue(x.direction) < rawValue(y.direction); });
    };
    sortDoors(ra);
    sortDoors(rb);
    const TileCoord ca = doorCell(side);
    const TileCoord cb = doorCell(opposite(side));
    setTile(ra, ca.x, ca.y, kTileFloor);
    setTile(rb, cb.x, cb.y, kTileFloor);
}

inline RunConfig config(std::uint64_t seed = 7, PlayerClass cls = PlayerClass::knight) {
    RunConfig c;
    c.mode = RunMode::practice();
    c.seed = seed;
    c.playerClass = cls;
    return c;
}

// Start room 0 with a combat room 1 to its north: the smallest walkable dungeon.
inline Dungeon twoRooms() {
    Dungeon d;
    d.seed = 7;
    d.rooms = {boxRoom(0, 2, 2, RoomKind::start), boxRoom(1, 2, 3, RoomKind::combat, 1)};
    d.startRoom = 0;
    d.bossRoom = 1;
    d.keyRoom = 1;
    d.treasureRoom = 1;
    link(d, 0, 1, Direction::north);
    return d;
}

}  // namespace qv::fixture
