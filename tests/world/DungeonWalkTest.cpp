#include <gtest/gtest.h>

#include <algorithm>

#include "WorldFixtures.h"
#include "world/Dungeon.h"
#include "world/GameWorld.h"

namespace qv {
namespace {

// One step with the enemies removed first, so the fight never touches the walk.
void stepWithout(GameWorld& world, const InputIntent& input) {
    for (Enemy& e : world.enemies) e.alive = false;
    world.step(input);
    world.events.clear();
}

// Steps until the current fight is over.
void winFight(GameWorld& world) {
    for (int i = 0; i < 2000 && world.combatLocked; ++i) stepWithout(world, InputIntent{});
    ASSERT_FALSE(world.combatLocked);
}

// The cells from the player's cell to `goal`, straight steps only, over the cells the player may
// enter now (the room and the cell beyond an open door); empty when there is no way.
std::vector<TileCoord> tileRoute(const GameWorld& world, TileCoord goal) {
    const TileCoord start = cellOf(world.player.pos);
    auto slot = [](TileCoord c) { return static_cast<std::size_t>((c.x + 1) + 17 * (c.y + 1)); };
    auto inGrid = [](TileCoord c) { return c.x >= -1 && c.x <= 15 && c.y >= -1 && c.y <= 9; };
    std::vector<int> from(17 * 11, -2);
    std::vector<TileCoord> queue{start};
    from[slot(start)] = -1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const TileCoord c = queue[head];
        if (c == goal) break;
        for (TileCoord d : {TileCoord{1, 0}, TileCoord{-1, 0}, TileCoord{0, 1}, TileCoord{0, -1}}) {
            const TileCoord n{c.x + d.x, c.y + d.y};
            if (!inGrid(n) || from[slot(n)] != -2 || world.isBlocked(n.x, n.y)) continue;
            from[slot(n)] = static_cast<int>(head);
            queue.push_back(n);
        }
    }
    if (!inGrid(goal) || from[slot(goal)] == -2) return {};
    std::vector<TileCoord> route;
    for (int at = static_cast<int>(std::find(queue.begin(), queue.end(), goal) - queue.begin()); at >= 0;
         at = from[slot(queue[static_cast<std::size_t>(at)])])
        route.insert(route.begin(), queue[static_cast<std::size_t>(at)]);
    return route;
}

// Walks the player with move input from cell centre to cell centre; stops early when a door
// passage begins. Returns false when the goal cannot be reached.
bool walkToCell(GameWorld& world, TileCoord goal) {
    const std::vector<TileCoord> route = tileRoute(world, goal);
    if (route.empty()) return false;
    for (TileCoord cell : route) {
        const Vec2 target = cellCentre(cell.x, cell.y);
        for (int i = 0; i < 300; ++i) {
            if (world.transition) return true;
            const Vec2 d = target - world.player.pos;
            if (d.length() < 6) break;
            InputIntent input;
            input.move = d.normalized();
            stepWithout(world, input);
        }
    }
    return true;
}

// The key room's key: walk onto it and stand there until it is taken.
void takeTheKey(GameWorld& world) {
    for (int tries = 0; tries < 5 && !world.hasKey; ++tries) {
        const Pickup* key = nullptr;
        for (const Pickup& p : world.pickups)
            if (p.kind == PickupKind::key()) key = &p;
        ASSERT_NE(key, nullptr) << "the key room dropped no key";
        const Vec2 at = key->pos;
        ASSERT_TRUE(walkToCell(world, cellOf(at)));
        for (int i = 0; i < 120 && !world.hasKey; ++i) {
            InputIntent input;
            input.move = (at - world.player.pos).length() > 4 ? (at - world.player.pos).normalized() : Vec2{};
            stepWithout(world, input);
        }
    }
    ASSERT_TRUE(world.hasKey);
    EXPECT_TRUE(world.roomStates[static_cast<std::size_t>(world.roomIndex)].keyCollected);
}

// Walks out of the current room through its door to `next`, and waits out the passage.
void walkTo(GameWorld& world, int next) {
    const Room& room = world.currentRoom();
    const Door* door = nullptr;
    for (const Door& d : room.doors)
        if (d.toRoom == next) door = &d;
    ASSERT_NE(door, nullptr) << "room " << room.id << " has no door to " << next;
    const DoorGeometry& geo = doorGeometry(door->direction);
    // A locked door opens only when the player with the key comes near: go to it first.
    if (!walkToCell(world, geo.beyond)) {
        ASSERT_TRUE(walkToCell(world, doorSideTile(door->direction)));
        stepWithout(world, InputIntent{});
        ASSERT_TRUE(walkToCell(world, geo.beyond)) << "door to room " << next << " stays shut";
    }
    for (int i = 0; i < 30 && !world.transition; ++i) {
        InputIntent input;
        input.move = geo.unit;
        stepWithout(world, input);
    }
    ASSERT_TRUE(world.transition.has_value());
    for (int i = 0; i < 60 && world.transition; ++i) stepWithout(world, InputIntent{});
    ASSERT_FALSE(world.transition.has_value());
    ASSERT_EQ(world.roomIndex, next);
    EXPECT_EQ(world.player.pos, doorGeometry(opposite(door->direction)).entry);
}

// Walks every room but the boss room in index order, each by its shortest route, then the boss
// room, and checks where the walk ends.
void walkEveryRoom(const Dungeon& dungeon, std::uint64_t seed) {
    RunConfig config;
    config.seed = seed;
    config.assist = true;
    GameWorld world(dungeon, config);
    world.events.clear();

    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(dungeon.rooms.size()); ++i)
        if (i != dungeon.bossRoom) order.push_back(i);
    order.push_back(dungeon.bossRoom);

    for (int target : order) {
        auto route = dungeon.path(world.roomIndex, target, target == dungeon.bossRoom);
        ASSERT_TRUE(route.has_value()) << "no route to room " << target;
        for (std::size_t i = 1; i < route->size(); ++i) {
            const int next = (*route)[i];
            ASSERT_NO_FATAL_FAILURE(winFight(world));
            if (world.roomIndex == dungeon.keyRoom && !world.hasKey) {
                ASSERT_NO_FATAL_FAILURE(takeTheKey(world));
            }
            ASSERT_NO_FATAL_FAILURE(walkTo(world, next));
        }
        if (world.roomIndex != dungeon.bossRoom) {
            ASSERT_NO_FATAL_FAILURE(winFight(world));
            EXPECT_TRUE(world.roomStates[static_cast<std::size_t>(world.roomIndex)].cleared) << world.roomIndex;
        }
        if (world.roomIndex == dungeon.keyRoom && !world.hasKey) {
            ASSERT_NO_FATAL_FAILURE(takeTheKey(world));
        }
    }

    EXPECT_EQ(world.roomIndex, dungeon.bossRoom);
    EXPECT_TRUE(world.combatLocked);
    EXPECT_TRUE(world.boss.has_value());
    EXPECT_TRUE(world.bossDoorUnlocked);
    EXPECT_EQ(world.stats.visitedRooms.size(), dungeon.rooms.size());
    for (std::size_t i = 0; i < world.roomStates.size(); ++i) EXPECT_TRUE(world.roomStates[i].visited) << i;
    EXPECT_FALSE(world.outcome.has_value());
    // Every passage alone takes 28 steps, and the fights take their waves' time.
    EXPECT_GT(world.stepCount, static_cast<std::int64_t>(28 * dungeon.rooms.size()));
}

class DungeonWalk : public ::testing::TestWithParam<std::uint64_t> {};

// Nine rooms in a tree: start 0 at (2, 0); 1 north of it; 2 and 3 west and east of 1; 4 north
// of 1; the key room 5 north of 2; 6 east of 4; 7 north of 4; the boss room 8 north of 7.
Dungeon nineRooms() {
    using fixture::boxRoom;
    Dungeon d;
    d.rooms = {boxRoom(0, 2, 0, RoomKind::start),  boxRoom(1, 2, 1, RoomKind::combat, 1),
               boxRoom(2, 1, 1, RoomKind::combat, 2), boxRoom(3, 3, 1, RoomKind::treasure, 2),
               boxRoom(4, 2, 2, RoomKind::combat, 2), boxRoom(5, 1, 2, RoomKind::key, 3),
               boxRoom(6, 3, 2, RoomKind::combat, 3), boxRoom(7, 2, 3, RoomKind::combat, 3),
               boxRoom(8, 2, 4, RoomKind::boss, 4)};
    d.keyRoom = 5;
    d.treasureRoom = 3;
    fixture::link(d, 0, 1, Direction::north);
    fixture::link(d, 1, 2, Direction::west);
    fixture::link(d, 1, 3, Direction::east);
    fixture::link(d, 1, 4, Direction::north);
    fixture::link(d, 2, 5, Direction::north);
    fixture::link(d, 4, 6, Direction::east);
    fixture::link(d, 4, 7, Direction::north);
    fixture::link(d, 7, 8, Direction::north, true);
    d.rooms[3].chest = ChestSpawn{7, 4, Rarity::rare, 1};
    d.rooms[5].dropsKey = true;
    for (int i : {1, 2, 4, 5, 6, 7}) {
        d.rooms[static_cast<std::size_t>(i)].spawns = {
            {EnemyKind::chaser, false, 3, 3, 0},
            {EnemyKind::ranged, i == 5, 11, 5, 0},
            {EnemyKind::charger, false, 5, 6, i % 2},
        };
    }
    return d;
}

TEST(DungeonWalkFixture, NineHandMadeRooms) { walkEveryRoom(nineRooms(), 5); }

TEST_P(DungeonWalk, EveryGeneratedRoomThroughItsDoors) {
    const Dungeon dungeon = Dungeon::generate(GetParam());
    // Every seed makes nine rooms; a dungeon without them is a generator fault, not a case to skip.
    ASSERT_EQ(dungeon.rooms.size(), 9u);
    walkEveryRoom(dungeon, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, DungeonWalk, ::testing::Values(1u, 42u, 2026u, 0xFFFFFFFFFFFFFFFFu));

}  // namespace
}  // namespace qv
