#pragma once

// The dungeon of a run: nine rooms on a 5 x 5 layout grid, each with its doors, its 15 x 9
// tile grid, its enemy spawns, an optional chest and its decorations. It is one plain value:
// generated once from the run's seed and only ever read afterwards.

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/Fatal.h"
#include "world/Loot.h"
#include "world/Vec2.h"

namespace qv {

// ---- Room grid ------------------------------------------------------------------------

inline constexpr int kRoomColumns = 15;
inline constexpr int kRoomRows = 9;
inline constexpr int kRoomTileCount = kRoomColumns * kRoomRows;  // 135
inline constexpr double kTileSize = 64;
inline constexpr double kRoomWidth = kRoomColumns * kTileSize;   // 960 points
inline constexpr double kRoomHeight = kRoomRows * kTileSize;     // 576 points
inline constexpr Vec2 kRoomCentre{kRoomWidth / 2, kRoomHeight / 2};  // (480, 288)
inline constexpr int kLayoutSize = 5;                            // the layout grid is 5 x 5

// Tile codes as they are stored in `Room::tiles`.
inline constexpr std::uint8_t kTileFloor = 0;
inline constexpr std::uint8_t kTileWall = 1;
inline constexpr std::uint8_t kTilePillar = 2;

struct TileCoord {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(TileCoord, TileCoord) = default;
};

// Row 0 is the south edge; tile (x, y) is element x + 15 * y.
constexpr int tileIndex(int x, int y) { return x + kRoomColumns * y; }
constexpr bool isInsideRoom(int x, int y) { return x >= 0 && x < kRoomColumns && y >= 0 && y < kRoomRows; }
constexpr bool isInsideLayout(int x, int y) { return x >= 0 && x < kLayoutSize && y >= 0 && y < kLayoutSize; }
// The column or row of the cell a coordinate lies in, floor(v / 64), which may be outside the
// room. A coordinate that is not finite or lies far beyond every room can only come from a
// broken rule, and stops the program.
inline int cellOf(double v) {
    if (!std::isfinite(v)) fatal("cellOf: a position is not finite");
    const double c = std::floor(v / kTileSize);
    if (!(c >= -1.0e9 && c <= 1.0e9)) fatal("cellOf: a position lies too far outside every room");
    return static_cast<int>(c);
}
// The cell a point lies in.
inline TileCoord cellOf(Vec2 p) { return {cellOf(p.x), cellOf(p.y)}; }
// The centre of a cell, ((x + 0.5) x 64, (y + 0.5) x 64).
constexpr Vec2 cellCentre(int column, int row) { return {(column + 0.5) * kTileSize, (row + 0.5) * kTileSize}; }

// ---- Enumerations ---------------------------------------------------------------------

enum class Direction { north = 0, east = 1, south = 2, west = 3 };
inline constexpr std::array<Direction, 4> kAllDirections = {Direction::north, Direction::east, Direction::south,
                                                            Direction::west};

constexpr int rawValue(Direction d) { return static_cast<int>(d); }
// 0 ... 3 give the directions in order; anything else gives none.
constexpr std::optional<Direction> directionFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<Direction>(raw);
}
// North and south, east and west: the raw value with its second bit flipped.
constexpr Direction opposite(Direction d) { return static_cast<Direction>(rawValue(d) ^ 2); }

struct GridStep {
    int dx = 0;
    int dy = 0;
};
// One step on the layout grid (y grows northward).
constexpr GridStep gridStep(Direction d) {
    switch (d) {
        case Direction::north: return {0, 1};
        case Direction::east: return {1, 0};
        case Direction::south: return {0, -1};
        case Direction::west: return {-1, 0};
    }
    return {0, 0};
}
// The outer-ring cell a door of this direction opens.
constexpr TileCoord doorCell(Direction d) {
    switch (d) {
        case Direction::north: return {7, 8};
        case Direction::east: return {14, 4};
        case Direction::south: return {7, 0};
        case Direction::west: return {0, 4};
    }
    return {0, 0};
}
// The floor tile just inside a door of this direction.
constexpr TileCoord doorSideTile(Direction d) {
    switch (d) {
        case Direction::north: return {7, 7};
        case Direction::east: return {13, 4};
        case Direction::south: return {7, 1};
        case Direction::west: return {1, 4};
    }
    return {0, 0};
}

enum class RoomKind { start, combat, treasure, key, boss };
inline constexpr std::array<RoomKind, 5> kAllRoomKinds = {RoomKind::start, RoomKind::combat, RoomKind::treasure,
                                                          RoomKind::key, RoomKind::boss};
// The case name ("start", "combat", ...); empty for a value that is no case.
std::string_view rawValue(RoomKind kind);
// Exact, case-sensitive match of the case name.
std::optional<RoomKind> roomKindFromRawValue(std::string_view raw);

enum class EnemyKind { chaser, ranged, charger };
inline constexpr std::array<EnemyKind, 3> kAllEnemyKinds = {EnemyKind::chaser, EnemyKind::ranged, EnemyKind::charger};
std::string_view rawValue(EnemyKind kind);
std::optional<EnemyKind> enemyKindFromRawValue(std::string_view raw);

// ---- Records --------------------------------------------------------------------------

struct Door {
    Direction direction = Direction::north;
    int toRoom = 0;
    // Both doors of the link into the boss room are locked.
    bool locked = false;

    friend bool operator==(const Door&, const Door&) = default;
};

struct EnemySpawn {
    EnemyKind kind = EnemyKind::chaser;
    bool elite = false;
    int tileX = 0;
    int tileY = 0;
    int wave = 0;  // 0 first wave, 1 second

    friend bool operator==(const EnemySpawn&, const EnemySpawn&) = default;
};

struct ChestSpawn {
    int tileX = 7;
    int tileY = 4;
    Rarity rarity = Rarity::rare;
    // Taken modulo the size of the rarity's pool when the item is picked.
    std::int64_t itemIndex = 0;

    friend bool operator==(const ChestSpawn&, const ChestSpawn&) = default;
};

struct Decor {
    int kind = 0;     // drawing kind 0 ... 4
    int tileX = 0;
    int tileY = 0;
    int variant = 0;  // 0 ... 3

    friend bool operator==(const Decor&, const Decor&) = default;
};

struct Room {
    int id = 0;
    int gridX = 0;  // layout column, growing eastward
    int gridY = 0;  // layout row, growing northward
    RoomKind kind = RoomKind::combat;
    int depth = 0;  // doors on the route from the start room
    std::vector<Door> doors;  // at most one per direction, north, east, south, west
    std::vector<std::uint8_t> tiles = std::vector<std::uint8_t>(kRoomTileCount, kTileFloor);
    std::vector<EnemySpawn> spawns;  // in spawn order
    std::optional<ChestSpawn> chest;
    bool dropsKey = false;
    std::vector<Decor> decor;
    int templateIndex = 0;  // written as "template"

    // The tile code at (x, y); cells outside the room, or missing from a short tile list,
    // read as wall.
    std::uint8_t tileAt(int x, int y) const {
        if (!isInsideRoom(x, y)) return kTileWall;
        const auto i = static_cast<std::size_t>(tileIndex(x, y));
        return i < tiles.size() ? tiles[i] : kTileWall;
    }
    // Walls and pillars block; whether a door cell is open at the moment is the world's call.
    bool isSolidTile(int x, int y) const { return tileAt(x, y) != kTileFloor; }
    // The door in that wall, if the room has one.
    std::optional<Door> door(Direction d) const {
        for (const Door& door : doors)
            if (door.direction == d) return door;
        return std::nullopt;
    }

    friend bool operator==(const Room&, const Room&) = default;
};

struct Dungeon {
    std::int64_t version = 1;
    std::uint64_t seed = 0;
    std::vector<Room> rooms;  // a room's id is its index
    int startRoom = 0;
    int bossRoom = 8;
    int keyRoom = 0;
    int treasureRoom = 0;

    // The whole dungeon of a seed; equal seeds give equal dungeons on every machine.
    static Dungeon generate(std::uint64_t seed);

    // The room at `index`, or null when there is no such room.
    const Room* room(std::int64_t index) const {
        if (index < 0 || index >= static_cast<std::int64_t>(rooms.size())) return nullptr;
        return &rooms[static_cast<std::size_t>(index)];
    }

    // The route with the fewest doors from `from` to `to`, both included; none when `to`
    // cannot be reached or either index names no room. Locked doors are passed only when
    // `allowLocked`.
    std::optional<std::vector<int>> path(std::int64_t from, std::int64_t to, bool allowLocked) const;

    // 16 lower-case hex digits of FNV-1a 64 over the compact JSON form; none when the
    // dungeon holds a value that has no written form (so a failure never passes for a digest).
    std::optional<std::string> fingerprint() const;

    friend bool operator==(const Dungeon&, const Dungeon&) = default;
};

// ---- JSON form ------------------------------------------------------------------------
// Compact: no white space, members of every object in ascending order of their names, the
// seed as an exact unsigned integer, a room without a chest has no "chest" member. Writing
// gives none only for a value outside its enumeration.

std::optional<std::string> toJson(const Dungeon& dungeon);
std::optional<std::string> toJson(const Room& room);
std::optional<std::string> toJson(const Door& door);
std::optional<std::string> toJson(const EnemySpawn& spawn);
std::optional<std::string> toJson(const ChestSpawn& chest);
std::optional<std::string> toJson(const Decor& decor);

// Strict reading of the written form: every member required except "chest" (missing or
// null), other members ignored. Wrong types, fractions or negatives where a whole number is
// due, values outside their range, unknown kinds, a tile list that is not 135 long and room
// indices that name no room all fail the whole read, with the reason in `error`.
std::optional<Dungeon> dungeonFromJson(std::string_view text, std::string* error = nullptr);

}  // namespace qv
