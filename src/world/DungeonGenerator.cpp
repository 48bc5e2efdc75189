/*
 * Builds a whole dungeon from one seed: it grows a tree of rooms on the layout grid, hangs the
 * boss room off it, picks the key and treasure rooms, then fills each room with tiles, enemies, a
 * chest and decor. A single random stream runs through all steps, so the order and number of draws
 * are part of the result: adding, dropping or moving one changes what follows it for the same
 * seed. Room indices are given out in order of placement and serve as ids throughout.
 */
#include "world/DungeonGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <tuple>

#include "world/Loot.h"

namespace qv {

// Each shape covers the 13 x 7 interior, without the outer ring, and "#" marks a pillar.
// Unmirrored, the first string is the northernmost row, although tile rows count up from the
// south.
const std::array<RoomTemplate, 10> kRoomTemplates = {{
    // 0: the start room, empty
    {".............", ".............", ".............", ".............", ".............", ".............",
     "............."},
    // 1
    {".............", "..#.......#..", ".............", ".............", ".............", "..#.......#..",
     "............."},
    // 2
    {".............", ".............", ".....###.....", ".....###.....", ".....###.....", ".............",
     "............."},
    // 3
    {".............", "...#.....#...", "...#.....#...", ".............", "...#.....#...", "...#.....#...",
     "............."},
    // 4
    {".............", ".#.........#.", "...#.....#...", "......#......", "...#.....#...", ".#.........#.",
     "............."},
    // 5
    {".............", ".##.......##.", ".#.........#.", ".............", ".#.........#.", ".##.......##.",
     "............."},
    // 6
    {".............", "....#####....", ".............", "..#.......#..", ".............", "....#####....",
     "............."},
    // 7
    {".............", ".###.........", ".........###.", ".............", ".###.........", ".........###.",
     "............."},
    // 8: the boss room
    {".............", ".#.........#.", ".............", ".............", ".............", ".#.........#.",
     "............."},
    // 9: the treasure room
    {".............", "....#...#....", "...#.....#...", ".............", "...#.....#...", "....#...#....",
     "............."},
}};

namespace {

constexpr int kRoomCount = 9;
constexpr int kBossRoom = 8;
constexpr int kLayoutRooms = 8;  // the walk and the fill place every room but the boss's
// Bounds the walk, since a try may land on a taken cell or be refused; the fill step places
// whatever is left.
constexpr int kWalkTries = 4000;
constexpr TileCoord kStartCell{2, 2};
constexpr TileCoord kChestTile{7, 4};
// Indexed by the raw value of the rarity, because the picked index goes straight through
// rarityFromRawValue. The weights add up to 100, and the first rarity has no share.
constexpr std::array<std::int64_t, 4> kChestRarityWeights = {0, 55, 35, 10};

using EnemyPool = std::array<EnemyKind, 3>;
// The chaser fills two of the three slots, which doubles its share in shallow rooms.
constexpr EnemyPool kShallowPool = {EnemyKind::chaser, EnemyKind::chaser, EnemyKind::ranged};
constexpr EnemyPool kDeepPool = {EnemyKind::chaser, EnemyKind::ranged, EnemyKind::charger};

// A link runs from the older room to the newer one, and the direction is the one seen from the
// older room.
struct Link {
    int from = 0;
    int to = 0;
    Direction direction = Direction::north;
};

constexpr int layoutIndex(TileCoord cell) { return cell.x + kLayoutSize * cell.y; }

constexpr TileCoord stepped(TileCoord cell, Direction d) {
    const GridStep s = gridStep(d);
    return {cell.x + s.dx, cell.y + s.dy};
}

// The bounds test has to come first, as the index of a cell off the grid could name a different
// cell or none. A value of -1 marks a cell without a room.
bool isFree(TileCoord cell, const LayoutGrid& layout) {
    return isInsideLayout(cell.x, cell.y) && layout[static_cast<std::size_t>(layoutIndex(cell))] == -1;
}

// Manhattan distance counts steps without diagonals; Chebyshev distance counts a diagonal
// neighbour as 1, so a gap of 2 means the tiles do not even touch at a corner.
int manhattan(TileCoord a, TileCoord b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
int chebyshev(TileCoord a, TileCoord b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Pillars and spawns keep away from the tile inside every door position, door or not.
int distanceToNearestDoorSide(TileCoord tile) {
    int nearest = INT32_MAX;
    for (Direction d : kAllDirections) nearest = std::min(nearest, manhattan(tile, doorSideTile(d)));
    return nearest;
}

// No bounds check: the tile must lie inside the room and the list must have its full length.
std::uint8_t& tileRef(std::vector<std::uint8_t>& tiles, TileCoord t) {
    return tiles[static_cast<std::size_t>(tileIndex(t.x, t.y))];
}
std::uint8_t tileOf(const std::vector<std::uint8_t>& tiles, TileCoord t) {
    return tiles[static_cast<std::size_t>(tileIndex(t.x, t.y))];
}

// A few extra pillars in fighting rooms, each taken back when it would split the floor.
void addExtraPillars(std::vector<std::uint8_t>& tiles, DungeonRandom& random) {
    // Between 0 and 2 attempts, not pillars: an attempt that fails is not repeated.
    const std::int64_t count = random.nextInt(3);
    for (std::int64_t i = 0; i < count; ++i) {
        // Columns 2 to 12 and rows 2 to 6, so an extra pillar never stands right against the outer
        // wall. Both draws come before the tests, which keeps the cost of an attempt at two draws
        // whatever the tiles look like.
        const int x = 2 + static_cast<int>(random.nextInt(11));
        const int y = 2 + static_cast<int>(random.nextInt(5));
        const TileCoord tile{x, y};
        // For example (7, 5) is two steps from the north door tile (7, 7) and is skipped, while
        // the centre (7, 4) is three steps away and passes.
        if (distanceToNearestDoorSide(tile) < 3) continue;
        if (tileOf(tiles, tile) != kTileFloor) continue;
        tileRef(tiles, tile) = kTilePillar;
        if (!isConnected(tiles)) tileRef(tiles, tile) = kTileFloor;
    }
}

}  // namespace

// Counts the four side neighbours that hold a room. Cells beyond the edge count as empty, and the
// cell itself is not looked at, so it may be free or taken.
int occupiedNeighbours(int x, int y, const LayoutGrid& layout) {
    int count = 0;
    for (Direction d : kAllDirections) {
        const TileCoord n = stepped({x, y}, d);
        if (isInsideLayout(n.x, n.y) && layout[static_cast<std::size_t>(layoutIndex(n))] != -1) ++count;
    }
    return count;
}

// Lays down the outer wall, opens the door cells in it and then stamps the template's pillars. The
// template index must be 0 to 9, as it is not checked.
std::vector<std::uint8_t> roomTiles(int templateIndex, bool mirrorLeftRight, bool mirrorTopBottom,
                                    const std::vector<Door>& doors) {
    std::vector<std::uint8_t> tiles(kRoomTileCount, kTileFloor);
    for (int y = 0; y < kRoomRows; ++y)
        for (int x = 0; x < kRoomColumns; ++x)
            if (x == 0 || x == kRoomColumns - 1 || y == 0 || y == kRoomRows - 1) tileRef(tiles, {x, y}) = kTileWall;
    // Must follow the wall loop, which would close the doors again. Door cells count as floor
    // here, locked or not, so the connectivity test includes them.
    for (const Door& door : doors) tileRef(tiles, doorCell(door.direction)) = kTileFloor;

    const RoomTemplate& shape = kRoomTemplates[static_cast<std::size_t>(templateIndex)];
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 13; ++c) {
            if (shape[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '#') continue;
            // Adds the outer ring back and flips where asked. For r = 1, c = 2 the pillar goes to
            // (3, 6); mirrored left to right x becomes 11, and mirrored top to bottom y becomes 2.
            const int x = mirrorLeftRight ? 13 - c : c + 1;
            const int y = mirrorTopBottom ? 1 + r : 7 - r;
            tileRef(tiles, {x, y}) = kTilePillar;
        }
    }
    return tiles;
}

// Flood fill from the first floor tile, moving in four directions, then a comparison of the tiles
// reached with all floor tiles. Diagonal contact does not connect. A list without any floor counts
// as not connected.
bool isConnected(const std::vector<std::uint8_t>& tiles) {
    const auto first = std::find(tiles.begin(), tiles.end(), kTileFloor);
    if (first == tiles.end()) return false;
    const auto floorCount = std::count(tiles.begin(), tiles.end(), kTileFloor);

    std::vector<bool> reached(tiles.size(), false);
    std::vector<int> stack{static_cast<int>(first - tiles.begin())};
    reached[static_cast<std::size_t>(stack.back())] = true;
    std::ptrdiff_t reachedCount = 1;
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        const TileCoord here{index % kRoomColumns, index / kRoomColumns};
        for (Direction d : kAllDirections) {
            const TileCoord n = stepped(here, d);
            if (!isInsideRoom(n.x, n.y)) continue;
            const auto ni = static_cast<std::size_t>(tileIndex(n.x, n.y));
            if (reached[ni] || tiles[ni] != kTileFloor) continue;
            // Marked when pushed, not when popped, so a tile with several reached neighbours is
            // counted once.
            reached[ni] = true;
            ++reachedCount;
            stack.push_back(static_cast<int>(ni));
        }
    }
    return reachedCount == floorCount;
}

// Chooses the number of enemies by room kind and depth, picks their tiles, then draws kind and
// elite status one by one. Start and boss rooms return before any draw is made.
std::vector<EnemySpawn> makeSpawns(RoomKind kind, int depth, const std::vector<std::uint8_t>& tiles,
                                   DungeonRandom& random) {
    std::size_t wanted = 0;
    switch (kind) {
        // Combat rooms get 3 enemies at depth 1 and one more per door up to 7 from depth 5; key
        // rooms run one ahead and reach 7 at depth 4.
        case RoomKind::combat: wanted = static_cast<std::size_t>(std::clamp(depth + 2, 3, 7)); break;
        case RoomKind::key: wanted = static_cast<std::size_t>(std::clamp(depth + 3, 4, 7)); break;
        case RoomKind::treasure: wanted = 2; break;
        case RoomKind::start:
        case RoomKind::boss: return {};
    }

    const EnemyPool& pool = depth < 2 ? kShallowPool : kDeepPool;
    // One kind is drawn for the whole room and dominates it; the loop below departs from it at
    // times.
    const EnemyKind primary = pool[static_cast<std::size_t>(random.nextInt(3))];

    // Scanned row by row from the south, so the shuffle starts from the same order for the same
    // tiles. The distance of 4 keeps enemies away from anyone coming through a door.
    std::vector<TileCoord> candidates;
    for (int y = 1; y <= 7; ++y)
        for (int x = 1; x <= 13; ++x)
            if (tileOf(tiles, {x, y}) == kTileFloor && distanceToNearestDoorSide({x, y}) >= 4)
                candidates.push_back({x, y});
    seededShuffle(std::span<TileCoord>(candidates), random);

    // Spread out first; only a crowded room takes tiles next to each other.
    std::vector<TileCoord> chosen;
    for (TileCoord c : candidates) {
        if (chosen.size() >= wanted) break;
        const bool spaced =
            std::all_of(chosen.begin(), chosen.end(), [&](TileCoord other) { return chebyshev(c, other) >= 2; });
        if (spaced) chosen.push_back(c);
    }
    // Goes through the same shuffled order again without the spacing rule. When the candidates run
    // out, the room simply gets fewer enemies than wanted.
    for (TileCoord c : candidates) {
        if (chosen.size() >= wanted) break;
        if (std::find(chosen.begin(), chosen.end(), c) == chosen.end()) chosen.push_back(c);
    }

    const std::size_t n = chosen.size();
    // Up to five enemies come in a single wave. From six on they are split, with the odd one in
    // the first wave: 6 gives 3 and 3, 7 gives 4 and 3.
    const std::size_t split = n < 6 ? n : (n + 1) / 2;
    std::vector<EnemySpawn> spawns;
    for (std::size_t i = 0; i < n; ++i) {
        EnemySpawn spawn;
        spawn.kind = primary;
        // A roll of 60 to 99 draws again from the pool, which can return the primary kind once
        // more, so that kind's real share is above 60 percent.
        if (random.nextInt(100) >= 60) spawn.kind = pool[static_cast<std::size_t>(random.nextInt(3))];
        // Only the first enemy can be elite: always in the key room, by chance in combat rooms
        // from depth 2, with better odds from depth 4. The roll is made only in those combat
        // rooms.
        if (i == 0) {
            if (kind == RoomKind::key) {
                spawn.elite = true;
            } else if (kind == RoomKind::combat && depth >= 4) {
                spawn.elite = random.nextInt(100) < 50;
            } else if (kind == RoomKind::combat && depth >= 2) {
                spawn.elite = random.nextInt(100) < 30;
            }
        }
        spawn.tileX = chosen[i].x;
        spawn.tileY = chosen[i].y;
        spawn.wave = i >= split ? 1 : 0;
        spawns.push_back(spawn);
    }
    return spawns;
}

// Aims for 5 to 9 pieces, each on its own floor tile. The limit of 80 attempts ends the loop if
// free tiles are hard to hit, and the room then keeps what it has. Kind and variant are drawn only
// once a tile is accepted.
std::vector<Decor> makeDecor(const std::vector<std::uint8_t>& tiles, DungeonRandom& random) {
    const std::size_t target = 5 + static_cast<std::size_t>(random.nextInt(5));
    std::vector<Decor> decor;
    for (int attempt = 0; attempt < 80 && decor.size() < target; ++attempt) {
        const int x = 1 + static_cast<int>(random.nextInt(13));
        const int y = 1 + static_cast<int>(random.nextInt(7));
        if (tileOf(tiles, {x, y}) != kTileFloor) continue;
        const bool taken =
            std::any_of(decor.begin(), decor.end(), [&](const Decor& d) { return d.tileX == x && d.tileY == y; });
        if (taken) continue;
        Decor item;
        item.kind = static_cast<int>(random.nextInt(5));
        item.variant = static_cast<int>(random.nextInt(4));
        item.tileX = x;
        item.tileY = y;
        decor.push_back(item);
    }
    return decor;
}

Dungeon generateDungeon(std::uint64_t seed, std::int64_t* draws) {
    // 1. Start: room 0 in the middle of the grid.
    DungeonRandom random(seed);
    LayoutGrid layout;
    layout.fill(-1);
    std::vector<TileCoord> cells{kStartCell};
    layout[static_cast<std::size_t>(layoutIndex(kStartCell))] = 0;
    std::vector<Link> links;

    // Keeps layout, cells and links in step. Each call adds one room and one link, so the links
    // always form a tree rooted at room 0.
    auto addRoom = [&](int parent, TileCoord cell, Direction d) {
        const int index = static_cast<int>(cells.size());
        layout[static_cast<std::size_t>(layoutIndex(cell))] = index;
        cells.push_back(cell);
        links.push_back({parent, index, d});
    };

    // 2. Layout walk, mostly growing from the newest rooms so the dungeon stretches out.
    for (int tries = 0; cells.size() < kLayoutRooms && tries < kWalkTries; ++tries) {
        const auto n = static_cast<std::int64_t>(cells.size());
        const std::int64_t h = random.nextInt(100);
        int base = 0;
        // In 60 of 100 rolls the base is one of the newest three rooms, or of fewer while fewer
        // exist; otherwise it is any room.
        if (h < 60) {
            const std::int64_t back = random.nextInt(std::min<std::int64_t>(n, 3));
            base = static_cast<int>(n - 1 - back);
        } else {
            base = static_cast<int>(random.nextInt(n));
        }
        const Direction d = *directionFromRawValue(random.nextInt(4));
        const TileCoord candidate = stepped(cells[static_cast<std::size_t>(base)], d);
        // A failed try still uses up its draws and one of the allowed tries.
        if (!isFree(candidate, layout)) continue;
        // Cells that would touch two rooms are mostly refused, keeping corridors and loops rare.
        if (occupiedNeighbours(candidate.x, candidate.y, layout) >= 2) {
            const std::int64_t t = random.nextInt(100);
            if (t >= 15) continue;
        }
        addRoom(base, candidate, d);
    }

    // 3. Fill, without draws, should the walk have run out of tries.
    for (std::size_t r = 0; r < cells.size() && cells.size() < kLayoutRooms; ++r) {
        for (Direction d : kAllDirections) {
            if (cells.size() >= kLayoutRooms) break;
            const TileCoord candidate = stepped(cells[r], d);
            if (isFree(candidate, layout)) addRoom(static_cast<int>(r), candidate, d);
        }
    }

    // 4. Depths: the links form a tree, so a breadth-first walk gives each room's door count.
    std::array<std::vector<int>, kRoomCount> neighbours;
    // Each link is entered at both ends, so the list sizes later tell how many doors a room has.
    for (const Link& link : links) {
        neighbours[static_cast<std::size_t>(link.from)].push_back(link.to);
        neighbours[static_cast<std::size_t>(link.to)].push_back(link.from);
    }
    std::array<int, kRoomCount> depth;
    depth.fill(-1);
    depth[0] = 0;
    std::deque<int> queue{0};
    while (!queue.empty()) {
        const int room = queue.front();
        queue.pop_front();
        for (int next : neighbours[static_cast<std::size_t>(room)]) {
            if (depth[static_cast<std::size_t>(next)] != -1) continue;
            depth[static_cast<std::size_t>(next)] = depth[static_cast<std::size_t>(room)] + 1;
            queue.push_back(next);
        }
    }

    // 5. Ranks: the seeded tie-break between otherwise equal rooms.
    std::array<int, kLayoutRooms> shuffled = {0, 1, 2, 3, 4, 5, 6, 7};
    seededShuffle(std::span<int>(shuffled), random);
    // The inverse of the shuffle: rank[r] is the position of room r. If 5 comes first in the
    // shuffled list, room 5 has rank 0 and wins ties.
    std::array<int, kRoomCount> rank{};
    for (int position = 0; position < kLayoutRooms; ++position)
        rank[static_cast<std::size_t>(shuffled[static_cast<std::size_t>(position)])] = position;
    auto depthOf = [&](int r) { return depth[static_cast<std::size_t>(r)]; };
    auto rankOf = [&](int r) { return rank[static_cast<std::size_t>(r)]; };

    // 6. Boss room: hung off a deep room, ideally in a cell that touches nothing else, so the
    // locked door is the one way in.
    std::vector<int> bossOrder = {1, 2, 3, 4, 5, 6, 7};
    std::sort(bossOrder.begin(), bossOrder.end(), [&](int a, int b) {
        // Deepest first, through the negated depth. No two ranks are equal, so the order is
        // complete and does not depend on how the sort treats ties.
        return std::tuple(-depthOf(a), rankOf(a)) < std::tuple(-depthOf(b), rankOf(b));
    });
    // The start room goes last and is accepted only in the second, looser pass.
    bossOrder.push_back(0);
    int bossParent = -1;
    TileCoord bossCell{};
    Direction bossDirection = Direction::north;
    // The first pass wants a cell whose one neighbour is the parent; the second takes any free
    // cell next to a room. The second cannot come up empty, since eight connected rooms never fill
    // a 5 x 5 grid.
    for (const bool strict : {true, false}) {
        for (int c : bossOrder) {
            std::array<Direction, 4> directions = kAllDirections;
            // Drawn afresh for every room tried in each pass, including rooms that turn out
            // unsuitable, so the number of draws depends on the layout.
            shuffleDirections(directions, random);
            for (Direction d : directions) {
                const TileCoord candidate = stepped(cells[static_cast<std::size_t>(c)], d);
                if (!isFree(candidate, layout)) continue;
                if (strict && (occupiedNeighbours(candidate.x, candidate.y, layout) != 1 || c == 0)) continue;
                bossParent = c;
                bossCell = candidate;
                bossDirection = d;
                break;
            }
            if (bossParent != -1) break;
        }
        if (bossParent != -1) break;
    }
    // Eight rooms exist by now, so the new one gets index 8, the value of kBossRoom. Neighbours
    // and depth were worked out before this room existed and are extended by hand below.
    addRoom(bossParent, bossCell, bossDirection);
    neighbours[static_cast<std::size_t>(bossParent)].push_back(kBossRoom);
    neighbours[kBossRoom].push_back(bossParent);
    depth[kBossRoom] = depthOf(bossParent) + 1;

    auto degreeOf = [&](int r) { return static_cast<int>(neighbours[static_cast<std::size_t>(r)].size()); };
    // Returns the room with the smallest key; the list must not be empty. Keys are tuples compared
    // from left to right, and false sorts before true, so "degree is not 1" puts dead ends first.
    auto firstBy = [&](std::vector<int> rooms, auto key) {
        return *std::min_element(rooms.begin(), rooms.end(), [&](int a, int b) { return key(a) < key(b); });
    };
    // The boss's parent is left out, so neither key nor treasure lies in the room before the
    // locked door. Six rooms remain, enough for both picks.
    std::vector<int> others;
    for (int r = 1; r <= 7; ++r)
        if (r != bossParent) others.push_back(r);

    // 7. Key room: preferably a deep dead end.
    const int keyRoom = firstBy(others, [&](int r) { return std::tuple(degreeOf(r) != 1, -depthOf(r), rankOf(r)); });
    // 8. Treasure room: preferably a dead end, at any depth.
    std::erase(others, keyRoom);
    // With depth left out of the key, the shuffled rank alone decides among dead ends.
    const int treasureRoom = firstBy(others, [&](int r) { return std::tuple(degreeOf(r) != 1, rankOf(r)); });

    // 9. Doors, in pairs; the boss link is locked from both sides.
    std::array<std::vector<Door>, kRoomCount> doors;
    for (const Link& link : links) {
        // The boss room is the last one added and starts no link, so checking the far end is
        // enough.
        const bool locked = link.to == kBossRoom;
        doors[static_cast<std::size_t>(link.from)].push_back({link.direction, link.to, locked});
        doors[static_cast<std::size_t>(link.to)].push_back({opposite(link.direction), link.from, locked});
    }
    // The links were recorded in order of placement; sorting gives the north, east, south, west
    // order that a room's door list promises.
    for (auto& list : doors)
        std::stable_sort(list.begin(), list.end(),
                         [](const Door& a, const Door& b) { return rawValue(a.direction) < rawValue(b.direction); });

    // 10. Rooms, each drawing in a fixed order.
    Dungeon dungeon;
    dungeon.version = 1;
    dungeon.seed = seed;
    for (int m = 0; m < kRoomCount; ++m) {
        Room room;
        room.id = m;
        room.gridX = cells[static_cast<std::size_t>(m)].x;
        room.gridY = cells[static_cast<std::size_t>(m)].y;
        room.depth = depthOf(m);
        room.doors = doors[static_cast<std::size_t>(m)];
        room.dropsKey = m == keyRoom;

        // a. Kind and template.
        if (m == 0) {
            room.kind = RoomKind::start;
            room.templateIndex = kStartTemplate;
        } else if (m == kBossRoom) {
            room.kind = RoomKind::boss;
            room.templateIndex = kBossTemplate;
        } else if (m == treasureRoom) {
            room.kind = RoomKind::treasure;
            room.templateIndex = kTreasureTemplate;
        } else {
            room.kind = m == keyRoom ? RoomKind::key : RoomKind::combat;
            // Templates 1 to 7 are the ordinary shapes. The start, boss and treasure rooms have
            // fixed ones and make no draw here.
            room.templateIndex = 1 + static_cast<int>(random.nextInt(7));
        }
        // b. Mirroring, drawn for every room.
        const bool mirrorLeftRight = random.nextInt(100) < 50;
        const bool mirrorTopBottom = random.nextInt(100) < 50;
        // c. Tiles.
        room.tiles = roomTiles(room.templateIndex, mirrorLeftRight, mirrorTopBottom, room.doors);
        // d. Extra pillars where there is fighting.
        if (room.kind == RoomKind::combat || room.kind == RoomKind::key) addExtraPillars(room.tiles, random);
        // e. Spawns.
        room.spawns = makeSpawns(room.kind, room.depth, room.tiles, random);
        // f. The chest.
        if (room.kind == RoomKind::treasure) {
            ChestSpawn chest;
            // The rarity has to be drawn before the item, because the size of its pool sets the
            // range of the second draw.
            const auto rarityIndex = static_cast<std::int64_t>(random.weightedIndex(kChestRarityWeights));
            chest.rarity = *rarityFromRawValue(rarityIndex);
            chest.itemIndex = random.nextInt(static_cast<std::int64_t>(LootItem::pool(chest.rarity).size()));
            // The centre tile (7, 4) maps to itself under both mirrorings and is floor in the
            // treasure template. It is only three steps from the north and south door tiles, so no
            // enemy can spawn on it either.
            chest.tileX = kChestTile.x;
            chest.tileY = kChestTile.y;
            room.chest = chest;
        }
        // g. Decor.
        room.decor = makeDecor(room.tiles, random);
        dungeon.rooms.push_back(std::move(room));
    }

    // 11. Kind coverage: every enemy kind shows up somewhere when a room is big enough to
    // give one up. No draws.
    int forced = 0;
    for (EnemyKind kind : kAllEnemyKinds) {
        const bool present = std::any_of(dungeon.rooms.begin(), dungeon.rooms.end(), [&](const Room& room) {
            return std::any_of(room.spawns.begin(), room.spawns.end(),
                               [&](const EnemySpawn& s) { return s.kind == kind; });
        });
        if (present) continue;
        Room* host = nullptr;
        for (Room& room : dungeon.rooms) {
            // The deepest room with at least three enemies gives one up. The strict comparison
            // keeps the lowest index among equally deep rooms.
            if (room.spawns.size() < 3) continue;
            if (!host || room.depth > host->depth) host = &room;
        }
        if (!host) continue;
        const int count = static_cast<int>(host->spawns.size());
        // Replaces from the end of the list: with five enemies the first missing kind takes index
        // 4 and the next takes index 3. Only the kind changes; tile, wave and elite status stay as
        // drawn.
        host->spawns[static_cast<std::size_t>(std::max(count - 1 - forced, 0))].kind = kind;
        ++forced;
    }

    // 12. Result.
    dungeon.startRoom = 0;
    dungeon.bossRoom = kBossRoom;
    dungeon.keyRoom = keyRoom;
    dungeon.treasureRoom = treasureRoom;
    // The draw count is optional output; a null pointer skips it and leaves the dungeon the same.
    if (draws) *draws = random.draws();
    return dungeon;
}

Dungeon Dungeon::generate(std::uint64_t seed) { return generateDungeon(seed); }

}  // namespace qv
