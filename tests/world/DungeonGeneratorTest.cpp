/*
 * Tests dungeon generation in two ways: fixed seeds are compared with pinned values, and 3000
 * seeds are held to rules that must be true of each dungeon. The pinned tests notice a change in
 * the order or number of random draws; the invariant test notices only a broken rule. Smaller
 * tests cover route finding, shuffling, tile building with mirroring, and the connectivity check,
 * which the invariant test then uses on whole dungeons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "world/Dungeon.h"
#include "world/DungeonGenerator.h"

namespace qv {
namespace {

// Expected result for one seed. The vectors are indexed by room id and hold nine entries, except
// those left empty because that seed does not pin them.
struct WorkedExample {
    std::uint64_t seed;
    // Total number of random draws the generator makes. It exposes an added or dropped draw even
    // if the rooms happen to come out the same.
    std::int64_t draws;
    int keyRoom;
    int treasureRoom;
    std::vector<TileCoord> cells;
    std::vector<int> depths;
    std::vector<RoomKind> kinds;       // empty when not pinned
    std::vector<int> templates;        // empty when not pinned
    std::vector<std::size_t> spawnCounts;  // empty when not pinned
};

using K = RoomKind;

// Depth counts doors crossed from room 0, not distance on the grid. With seed 0, room 6 at (0, 1)
// lies beside room 3 at (1, 1), which has depth 2, yet its own depth is 5, because the way there
// runs round through rooms 4 and 5.
const WorkedExample kWorkedExamples[] = {
    {1, 583, 6, 3,
     {{2, 2}, {2, 1}, {2, 3}, {1, 1}, {3, 2}, {4, 2}, {3, 3}, {4, 1}, {4, 0}},
     {0, 1, 1, 2, 1, 2, 2, 3, 4},
     {K::start, K::combat, K::combat, K::treasure, K::combat, K::combat, K::key, K::combat, K::boss},
     {0, 4, 5, 9, 6, 7, 7, 4, 8},
     {0, 3, 3, 2, 3, 4, 5, 5, 0}},
    {0, 614, 6, 7,
     {{2, 2}, {2, 3}, {1, 2}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {2, 4}, {2, 0}},
     {0, 1, 1, 2, 3, 4, 5, 2, 4},
     {},
     {},
     {}},
};

TEST(DungeonGeneratorTest, WorkedExamplesRoomByRoom) {
    for (const WorkedExample& ex : kWorkedExamples) {
        SCOPED_TRACE("seed " + std::to_string(ex.seed));
        std::int64_t draws = 0;
        const Dungeon d = generateDungeon(ex.seed, &draws);
        EXPECT_EQ(draws, ex.draws);
        EXPECT_EQ(d.keyRoom, ex.keyRoom);
        EXPECT_EQ(d.treasureRoom, ex.treasureRoom);
        // Must stop the test on failure, since the loop below indexes nine rooms.
        ASSERT_EQ(d.rooms.size(), 9u);
        for (std::size_t m = 0; m < 9; ++m) {
            SCOPED_TRACE("room " + std::to_string(m));
            const Room& room = d.rooms[m];
            EXPECT_EQ((TileCoord{room.gridX, room.gridY}), ex.cells[m]);
            EXPECT_EQ(room.depth, ex.depths[m]);
            if (!ex.kinds.empty()) { EXPECT_EQ(room.kind, ex.kinds[m]); }
            if (!ex.templates.empty()) { EXPECT_EQ(room.templateIndex, ex.templates[m]); }
            if (!ex.spawnCounts.empty()) { EXPECT_EQ(room.spawns.size(), ex.spawnCounts[m]); }
        }
    }
}

TEST(DungeonGeneratorTest, SeedOneDetails) {
    const Dungeon d = Dungeon::generate(1);
    const EnemySpawn& room5First = d.rooms[5].spawns.at(0);
    // Room 5 is a combat room at depth 2, so an elite in its first spawn is allowed; combat rooms
    // at depth 1 have none.
    EXPECT_TRUE(room5First.elite);
    EXPECT_EQ(room5First.kind, EnemyKind::chaser);
    EXPECT_EQ((TileCoord{room5First.tileX, room5First.tileY}), (TileCoord{9, 3}));
    const EnemySpawn& room6First = d.rooms[6].spawns.at(0);
    EXPECT_TRUE(room6First.elite);
    EXPECT_EQ(room6First.kind, EnemyKind::ranged);
    EXPECT_EQ((TileCoord{room6First.tileX, room6First.tileY}), (TileCoord{3, 1}));

    ASSERT_TRUE(d.rooms[3].chest.has_value());
    EXPECT_EQ(d.rooms[3].chest->rarity, Rarity::rare);
    EXPECT_EQ(d.rooms[3].chest->itemIndex, 3);

    ASSERT_EQ(d.rooms[8].doors.size(), 1u);
    // The boss room sits at (4, 0) and its parent, room 7, at (4, 1), so north means a larger
    // gridY. The single door is the locked one.
    EXPECT_EQ(d.rooms[8].doors[0], (Door{Direction::north, 7, true}));
}

TEST(DungeonGeneratorTest, RoutesThroughSeedOne) {
    const Dungeon d = Dungeon::generate(1);
    using Route = std::optional<std::vector<int>>;
    struct Case {
        std::int64_t from, to;
        bool allowLocked;
        // A route lists both end rooms, so a room to itself is a list of one; nullopt means there
        // is no route.
        Route expected;
    };
    // Only the link between 7 and 8 is locked in seed 1, so 3 to 6 gives the same route with
    // either flag, while 0 to 8 needs allowLocked in both directions. Going from 8 to 8 crosses no
    // door and works regardless. Ids 9 and -1 name no room, and -1 to -1 must still fail, so the
    // id check has to come before any shortcut for equal ends.
    const Case cases[] = {
        {0, 8, true, std::vector<int>{0, 4, 5, 7, 8}},
        {0, 8, false, std::nullopt},
        {3, 6, false, std::vector<int>{3, 1, 0, 2, 6}},
        {3, 6, true, std::vector<int>{3, 1, 0, 2, 6}},
        {0, 9, true, std::nullopt},
        {0, -1, true, std::nullopt},
        {9, 0, true, std::nullopt},
        {-1, -1, true, std::nullopt},
        {8, 8, false, std::vector<int>{8}},
        {8, 0, false, std::nullopt},
        {8, 0, true, std::vector<int>{8, 7, 5, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_EQ(d.path(c.from, c.to, c.allowLocked), c.expected);
    }
}

TEST(DungeonGeneratorTest, SameSeedSameDungeonAtBothEndsOfTheRange) {
    // Zero and all bits set are the two ends of the 64-bit seed range, with an ordinary value
    // between them.
    for (std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{42}, ~std::uint64_t{0}}) {
        const Dungeon a = Dungeon::generate(seed);
        const Dungeon b = Dungeon::generate(seed);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.seed, seed);
        EXPECT_EQ(a.fingerprint(), b.fingerprint());
    }
    EXPECT_NE(Dungeon::generate(1).fingerprint(), Dungeon::generate(2).fingerprint());
}

TEST(DungeonGeneratorTest, ShuffleDrawsOnlyForTwoOrMoreElements) {
    DungeonRandom random(7);
    std::vector<int> one{5};
    seededShuffle(std::span<int>(one), random);
    // One element has nothing to swap, so it must not use up a draw: an extra draw would shift the
    // random numbers for everything generated afterwards.
    EXPECT_EQ(random.draws(), 0);
    std::array<Direction, 4> directions = kAllDirections;
    shuffleDirections(directions, random);
    // Four elements cost three draws, one fewer than their count.
    EXPECT_EQ(random.draws(), 3);
    // A multiset keeps duplicates, so a shuffle that lost one direction and doubled another would
    // not compare equal.
    std::multiset<Direction> seen(directions.begin(), directions.end());
    EXPECT_EQ(seen, std::multiset<Direction>(kAllDirections.begin(), kAllDirections.end()));
}

TEST(DungeonGeneratorTest, RoomTilesMirrorTheTemplate) {
    // Template 7 row 1 ".###........." puts pillars at columns 2..4 of tile row 6.
    const std::vector<Door> doors{{Direction::east, 1, false}};
    // The template text covers only the interior, 13 columns wide. Its characters 1 to 3 land on
    // tile x 2 to 4, moved by one for the wall column at x 0.
    const auto plain = roomTiles(7, false, false, doors);
    EXPECT_EQ(plain[tileIndex(1, 6)], kTileFloor);
    EXPECT_EQ(plain[tileIndex(2, 6)], kTilePillar);
    EXPECT_EQ(plain[tileIndex(4, 6)], kTilePillar);
    EXPECT_EQ(plain[tileIndex(5, 6)], kTileFloor);
    EXPECT_EQ(plain[tileIndex(14, 4)], kTileFloor);  // the east door cell
    EXPECT_EQ(plain[tileIndex(0, 4)], kTileWall);    // no west door

    // Mirroring flips the interior about the room's centre lines.
    for (int t = 0; t < 10; ++t) {
        // Built without doors, so the three versions can differ only in their interiors.
        const auto base = roomTiles(t, false, false, {});
        const auto leftRight = roomTiles(t, true, false, {});
        const auto topBottom = roomTiles(t, false, true, {});
        for (int y = 1; y <= 7; ++y) {
            for (int x = 1; x <= 13; ++x) {
                // 14 - x maps the interior columns 1..13 onto themselves and 8 - y does the same
                // for rows 1..7. Column 2 swaps with 12 and row 1 with 7, while column 7 and row 4
                // stay in place.
                EXPECT_EQ(leftRight[tileIndex(x, y)], base[tileIndex(14 - x, y)]) << t;
                EXPECT_EQ(topBottom[tileIndex(x, y)], base[tileIndex(x, 8 - y)]) << t;
            }
        }
        // The two low bits of mirror are the two flips: 0 is none, 1 left to right, 2 top to
        // bottom, 3 both. Each template must stay connected in all four forms.
        for (int mirror = 0; mirror < 4; ++mirror)
            EXPECT_TRUE(isConnected(roomTiles(t, mirror & 1, mirror & 2, doors))) << "template " << t;
    }
}

TEST(DungeonGeneratorTest, ConnectivityNeedsFloorAndOneRegion) {
    // A room with no floor at all counts as not connected, although it has no separate regions
    // either.
    std::vector<std::uint8_t> allWall(kRoomTileCount, kTileWall);
    EXPECT_FALSE(isConnected(allWall));
    auto split = roomTiles(0, false, false, {});
    // A full column of pillars at x 7 cuts the interior in two; opening the single tile (7, 4)
    // below joins the halves again.
    for (int y = 1; y <= 7; ++y) split[tileIndex(7, y)] = kTilePillar;
    EXPECT_FALSE(isConnected(split));
    split[tileIndex(7, 4)] = kTileFloor;
    EXPECT_TRUE(isConnected(split));
}

// ---- Invariants over many seeds --------------------------------------------------------

int manhattan(TileCoord a, TileCoord b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// Smallest step distance from a tile to the tiles beside the four door positions, whether or not
// the room has a door there. The starting value 1000 is beyond any distance in a 15 by 9 room,
// where the longest is 14 + 8 = 22.
int nearestDoorSide(TileCoord t) {
    int best = 1000;
    for (Direction d : kAllDirections) best = std::min(best, manhattan(t, doorSideTile(d)));
    return best;
}

// Checks the rules that hold for each generated dungeon, whatever the seed. The ASSERT lines guard
// later indexing and leave only this function, so the caller has to look for failures itself.
void checkInvariants(const Dungeon& d) {
    ASSERT_EQ(d.rooms.size(), 9u);
    EXPECT_EQ(d.version, 1);
    EXPECT_EQ(d.startRoom, 0);
    EXPECT_EQ(d.bossRoom, 8);

    std::map<RoomKind, int> kindCounts;
    std::set<std::pair<int, int>> cells;
    // Looks up the room id by layout cell; the boss placement checks further down need it.
    std::map<std::pair<int, int>, int> roomAt;
    int doorCount = 0;
    for (std::size_t m = 0; m < 9; ++m) {
        const Room& r = d.rooms[m];
        EXPECT_EQ(r.id, static_cast<int>(m));
        EXPECT_TRUE(isInsideLayout(r.gridX, r.gridY));
        EXPECT_TRUE(cells.insert({r.gridX, r.gridY}).second) << "two rooms share a cell";
        roomAt[{r.gridX, r.gridY}] = static_cast<int>(m);
        ++kindCounts[r.kind];
        doorCount += static_cast<int>(r.doors.size());
        // Compares two booleans, so it fails both when the key room drops no key and when another
        // room drops one. The chest line works the same way.
        EXPECT_EQ(r.dropsKey, static_cast<int>(m) == d.keyRoom);
        EXPECT_EQ(r.chest.has_value(), static_cast<int>(m) == d.treasureRoom);
    }
    EXPECT_EQ(kindCounts[RoomKind::start], 1);
    EXPECT_EQ(kindCounts[RoomKind::boss], 1);
    EXPECT_EQ(kindCounts[RoomKind::key], 1);
    EXPECT_EQ(kindCounts[RoomKind::treasure], 1);
    EXPECT_EQ(kindCounts[RoomKind::combat], 5);
    EXPECT_EQ(doorCount, 16);  // eight pairs

    // Doors pair up between neighbouring cells; only the boss link is locked.
    for (const Room& r : d.rooms) {
        for (std::size_t i = 0; i < r.doors.size(); ++i) {
            const Door& door = r.doors[i];
            // Strictly rising raw values mean the doors are sorted by direction and no two share a
            // side.
            if (i > 0) { EXPECT_LT(rawValue(r.doors[i - 1].direction), rawValue(door.direction)); }
            // Stops here if the door names no room, because the next line uses toRoom as an index.
            ASSERT_TRUE(d.room(door.toRoom));
            const Room& other = d.rooms[static_cast<std::size_t>(door.toRoom)];
            const GridStep s = gridStep(door.direction);
            EXPECT_EQ(other.gridX, r.gridX + s.dx);
            EXPECT_EQ(other.gridY, r.gridY + s.dy);
            const auto back = other.door(opposite(door.direction));
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->toRoom, r.id);
            EXPECT_EQ(back->locked, door.locked);
            // The lock shows from both sides: on the boss room's own door and on the parent's door
            // to room 8.
            EXPECT_EQ(door.locked, r.id == 8 || door.toRoom == 8);
        }
    }

    // Eight pairs reaching all nine rooms make a tree; depth is the route length.
    for (int m = 0; m < 9; ++m) {
        // Locked doors are allowed here, since room 8 cannot be reached otherwise. A route of five
        // rooms crosses four doors, hence the minus one.
        const auto route = d.path(0, m, true);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(static_cast<int>(route->size()) - 1, d.rooms[static_cast<std::size_t>(m)].depth);
    }
    const auto locked = d.path(0, 8, false);
    EXPECT_FALSE(locked.has_value());

    const Room& start = d.rooms[0];
    EXPECT_EQ((TileCoord{start.gridX, start.gridY}), (TileCoord{2, 2}));
    EXPECT_EQ(start.kind, RoomKind::start);
    EXPECT_EQ(start.templateIndex, 0);
    EXPECT_TRUE(start.spawns.empty());
    const Room& boss = d.rooms[8];
    EXPECT_EQ(boss.kind, RoomKind::boss);
    EXPECT_EQ(boss.templateIndex, 8);
    EXPECT_TRUE(boss.spawns.empty());
    ASSERT_EQ(boss.doors.size(), 1u);
    EXPECT_TRUE(boss.doors[0].locked);
    const int parent = boss.doors[0].toRoom;

    // The boss cell touches only its parent, and the parent is not the start room, whenever
    // some room 1..7 has a free neighbouring cell that touches no other room.
    auto occupied = [&](int x, int y, int ignore) {
        // Passing 8 as ignore treats the boss room as absent, which gives the layout as it stands
        // without the boss.
        auto it = roomAt.find({x, y});
        return it != roomAt.end() && it->second != ignore;
    };
    bool secludedCellExists = false;
    for (int m = 1; m <= 7; ++m) {
        const Room& r = d.rooms[static_cast<std::size_t>(m)];
        for (Direction dir : kAllDirections) {
            const GridStep s = gridStep(dir);
            const int x = r.gridX + s.dx, y = r.gridY + s.dy;
            // Skips cells outside the layout and cells held by rooms 0..7; the boss's own cell
            // still counts as free.
            if (!isInsideLayout(x, y) || occupied(x, y, 8)) continue;
            int touching = 0;
            for (Direction around : kAllDirections) {
                const GridStep a = gridStep(around);
                if (occupied(x + a.dx, y + a.dy, 8)) ++touching;
            }
            // Room r itself is one of the neighbours counted, so exactly one means the cell
            // touches r and nothing else.
            if (touching == 1) secludedCellExists = true;
        }
    }
    // When no such cell exists, the boss may touch several rooms or hang on the start room, so
    // nothing is checked.
    if (secludedCellExists) {
        EXPECT_NE(parent, 0);
        for (Direction around : kAllDirections) {
            const GridStep a = gridStep(around);
            auto it = roomAt.find({boss.gridX + a.dx, boss.gridY + a.dy});
            if (it != roomAt.end()) { EXPECT_EQ(it->second, parent); }
        }
    }

    // Key room: a dead end when one is available; elite first spawn, 4..7 spawns.
    const Room& key = d.rooms[static_cast<std::size_t>(d.keyRoom)];
    EXPECT_EQ(key.kind, RoomKind::key);
    bool deadEndAvailable = false;
    // A room with one door is a dead end. In seed 1 those are rooms 3 and 6 among 1..7, which
    // became the treasure and key rooms.
    for (int m = 1; m <= 7; ++m)
        if (m != parent && d.rooms[static_cast<std::size_t>(m)].doors.size() == 1) deadEndAvailable = true;
    if (deadEndAvailable) { EXPECT_EQ(key.doors.size(), 1u); }
    ASSERT_GE(key.spawns.size(), 4u);
    EXPECT_LE(key.spawns.size(), 7u);
    EXPECT_TRUE(key.spawns[0].elite);

    // Treasure room.
    const Room& treasure = d.rooms[static_cast<std::size_t>(d.treasureRoom)];
    EXPECT_EQ(treasure.kind, RoomKind::treasure);
    EXPECT_EQ(treasure.templateIndex, 9);
    EXPECT_EQ(treasure.spawns.size(), 2u);
    for (const EnemySpawn& s : treasure.spawns) EXPECT_FALSE(s.elite);
    ASSERT_TRUE(treasure.chest.has_value());
    EXPECT_EQ((TileCoord{treasure.chest->tileX, treasure.chest->tileY}), (TileCoord{7, 4}));
    EXPECT_NE(treasure.chest->rarity, Rarity::common);
    EXPECT_GE(treasure.chest->itemIndex, 0);
    EXPECT_LE(treasure.chest->itemIndex, 3);

    // Totals over the whole dungeon, gathered before the room loop because the charger check and
    // the coverage check at the end both need them.
    std::map<EnemyKind, int> enemyKinds;
    bool bigRoom = false;
    for (const Room& r : d.rooms) {
        for (const EnemySpawn& s : r.spawns) ++enemyKinds[s.kind];
        if (r.spawns.size() >= 3) bigRoom = true;
    }
    for (const Room& r : d.rooms) {
        SCOPED_TRACE("room " + std::to_string(r.id));
        if (r.kind == RoomKind::combat) {
            EXPECT_GE(r.templateIndex, 1);
            EXPECT_LE(r.templateIndex, 7);
            if (r.depth == 1) {
                // Combat rooms next to the start have a fixed size of three and no elite; in seed
                // 1 these are rooms 1, 2 and 4.
                EXPECT_EQ(r.spawns.size(), 3u);
                for (const EnemySpawn& s : r.spawns) {
                    EXPECT_FALSE(s.elite);
                    // A charger this shallow can only be the one kind coverage put there.
                    if (s.kind == EnemyKind::charger) { EXPECT_EQ(enemyKinds[EnemyKind::charger], 1); }
                }
            }
        }
        // Waves: six or seven spawns split in two, fewer stay in the first wave.
        const std::size_t n = r.spawns.size();
        // Five spawns give split 5, so all stay in wave 0. Six split into 3 and 3, seven into 4
        // and 3, with the odd one going to the first wave.
        const std::size_t split = n < 6 ? n : (n + 1) / 2;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(r.spawns[i].wave, i >= split ? 1 : 0);
            // Only the first spawn of a room may be elite.
            if (i > 0) { EXPECT_FALSE(r.spawns[i].elite); }
        }

        // Tiles: walls around, doors open, pillars inside, one connected floor.
        ASSERT_EQ(r.tiles.size(), static_cast<std::size_t>(kRoomTileCount));
        for (int y = 0; y < kRoomRows; ++y) {
            for (int x = 0; x < kRoomColumns; ++x) {
                const bool ring = x == 0 || x == 14 || y == 0 || y == 8;
                const std::uint8_t t = r.tileAt(x, y);
                if (!ring) {
                    EXPECT_TRUE(t == kTileFloor || t == kTilePillar);
                    continue;
                }
                bool isDoor = false;
                // A ring tile may be floor only where this room has a door; the other door
                // positions must stay wall.
                for (const Door& door : r.doors) isDoor = isDoor || doorCell(door.direction) == TileCoord{x, y};
                EXPECT_EQ(t, isDoor ? kTileFloor : kTileWall) << x << "," << y;
            }
        }
        EXPECT_TRUE(isConnected(r.tiles));

        std::set<std::pair<int, int>> spawnTiles;
        for (const EnemySpawn& s : r.spawns) {
            EXPECT_EQ(r.tileAt(s.tileX, s.tileY), kTileFloor);
            // Measured against all four door positions, so the distance also holds at sides
            // without a door.
            EXPECT_GE(nearestDoorSide({s.tileX, s.tileY}), 4);
            EXPECT_TRUE(spawnTiles.insert({s.tileX, s.tileY}).second);
        }

        EXPECT_GE(r.decor.size(), 5u);
        EXPECT_LE(r.decor.size(), 9u);
        // Decor has its own set: two pieces may not share a tile, but a piece and a spawn on one
        // tile pass.
        std::set<std::pair<int, int>> decorTiles;
        for (const Decor& item : r.decor) {
            EXPECT_EQ(r.tileAt(item.tileX, item.tileY), kTileFloor);
            EXPECT_TRUE(decorTiles.insert({item.tileX, item.tileY}).second);
            EXPECT_GE(item.kind, 0);
            EXPECT_LE(item.kind, 4);
            EXPECT_GE(item.variant, 0);
            EXPECT_LE(item.variant, 3);
        }
    }
    // Coverage of all enemy kinds is required only if some room has at least three spawns.
    if (bigRoom) {
        for (EnemyKind k : kAllEnemyKinds) EXPECT_GT(enemyKinds[k], 0) << rawValue(k);
    }
}

TEST(DungeonGeneratorTest, InvariantsHoldOverManySeeds) {
    // Consecutive seeds plus a spread across the whole 64-bit range.
    for (std::uint64_t i = 0; i < 3000; ++i) {
        // Seeds 0 to 1499 are used as they are; from 1500 on, splitmix64 scatters the counter over
        // the full range.
        const std::uint64_t seed = i < 1500 ? i : splitmix64(i);
        SCOPED_TRACE("seed " + std::to_string(seed));
        checkInvariants(Dungeon::generate(seed));
        if (::testing::Test::HasFailure()) return;  // one broken seed is enough to read
    }
}

}  // namespace
}  // namespace qv
