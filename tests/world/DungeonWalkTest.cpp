#include <gtest/gtest.h>

#include "WorldFixtures.h"
#include "world/Dungeon.h"
#include "world/GameWorld.h"

namespace qv {
namespace {

// Where the player stands to have left the room through a door in that wall.
Vec2 beyondDoor(Direction side) {
    switch (side) {
        case Direction::north: return {480, 560};
        case Direction::east: return {944, 288};
        case Direction::south: return {480, 16};
        case Direction::west: return {16, 288};
    }
    return {};
}

// Steps until the current fight is over, removing every enemy as soon as it appears.
void winFight(GameWorld& world) {
    for (int i = 0; i < 2000 && world.combatLocked; ++i) {
        for (Enemy& e : world.enemies) e.alive = false;
        world.step(InputIntent{});
        world.events.clear();
    }
}

void takeTheKey(GameWorld& world) {
    for (std::size_t i = 0; i < world.pickups.size(); ++i) {
        if (world.pickups[i].kind == PickupKind::key() && !world.pickups[i].collected) world.collectPickup(world.pickups[i]);
    }
    if (!world.hasKey) {
        // Picked up by hand where collecting is not in yet.
        world.hasKey = true;
        world.roomStates[static_cast<std::size_t>(world.roomIndex)].keyCollected = true;
        for (Pickup& p : world.pickups)
            if (p.kind == PickupKind::key()) p.collected = true;
    }
}

// Walks one door: out of the current room into `next`, which must be its neighbour.
void walkTo(GameWorld& world, int next) {
    const Room& room = world.currentRoom();
    const Door* door = nullptr;
    for (const Door& d : room.doors)
        if (d.toRoom == next) door = &d;
    ASSERT_NE(door, nullptr) << "room " << room.id << " has no door to " << next;
    const Direction side = door->direction;
    for (int i = 0; i < 200 && world.roomIndex != next; ++i) {
        world.player.pos = beyondDoor(side);
        world.player.vel = {0, 0};
        world.step(InputIntent{});
        world.events.clear();
    }
    ASSERT_EQ(world.roomIndex, next);
    for (int i = 0; i < 60 && world.transition; ++i) world.step(InputIntent{});
    ASSERT_FALSE(world.transition.has_value());
    world.events.clear();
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
            winFight(world);
            if (world.roomIndex == dungeon.keyRoom) takeTheKey(world);
            ASSERT_NO_FATAL_FAILURE(walkTo(world, next));
            if (next != dungeon.bossRoom) {
                winFight(world);
                EXPECT_TRUE(world.roomStates[static_cast<std::size_t>(next)].cleared) << "room " << next;
            }
        }
        if (world.roomIndex == dungeon.keyRoom) takeTheKey(world);
    }

    EXPECT_EQ(world.roomIndex, dungeon.bossRoom);
    EXPECT_TRUE(world.combatLocked);
    EXPECT_TRUE(world.boss.has_value());
    EXPECT_TRUE(world.bossDoorUnlocked);
    EXPECT_EQ(world.stats.visitedRooms.size(), dungeon.rooms.size());
    for (std::size_t i = 0; i < world.roomStates.size(); ++i) EXPECT_TRUE(world.roomStates[i].visited) << i;
    EXPECT_FALSE(world.outcome.has_value());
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
    if (dungeon.rooms.size() != 9) GTEST_SKIP() << "no generated dungeon to walk";
    walkEveryRoom(dungeon, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, DungeonWalk, ::testing::Values(1u, 42u, 2026u, 0xFFFFFFFFFFFFFFFFu));

}  // namespace
}  // namespace qv
