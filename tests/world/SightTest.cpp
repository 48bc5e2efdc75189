#include <gtest/gtest.h>

#include "WorldFixtures.h"
#include "world/FlowField.h"
#include "world/GameWorld.h"

namespace qv {
namespace {

using fixture::setTile;

// The two-room fixture with a pillar in cell (5, 4) of the start room: x 320 to 384, y 256 to 320.
GameWorld pillarWorld() {
    Dungeon d = fixture::twoRooms();
    setTile(d.rooms[0], 5, 4, kTilePillar);
    return GameWorld(d, fixture::config());
}

TEST(LineOfSight, SamplesDivideTheSegmentEvenly) {
    GameWorld world = pillarWorld();
    struct Row {
        Vec2 from, to;
        bool sees;
        const char* why;
    };
    const Row rows[] = {
        {{300, 288}, {300.5, 288}, true, "under 1 point"},
        {{310, 288}, {323.9, 288}, true, "under 14 points: no sample, though the end is in the pillar"},
        {{300, 288}, {320, 288}, true, "length 20: one sample at 310"},
        {{310, 288}, {330, 288}, false, "length 20: one sample at 320, in the pillar"},
        {{300, 288}, {328, 288}, true, "length 28: samples at 309.3 and 318.7"},
        {{296, 288}, {324, 288}, true, "length 28: samples at 305.3 and 314.7"},
        {{300, 288}, {342, 288}, false, "length 42: samples at 310.5, 321, 331.5"},
        {{290, 288}, {332, 288}, false, "length 42: the last sample at 321.5 is in the pillar"},
        {{280, 288}, {322, 288}, true, "length 42: samples at 290.5, 301, 311.5"},
        {{200, 200}, {700, 200}, true, "a clear row"},
        {{200, 288}, {700, 288}, false, "straight through the pillar"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(world.hasLineOfSight(row.from, row.to), row.sees);
    }
}

TEST(LineOfSight, OutsideTheRoomAndWallsBlock) {
    GameWorld world = pillarWorld();
    EXPECT_FALSE(world.hasLineOfSight({100, 100}, {100, -100}));
    EXPECT_FALSE(world.hasLineOfSight({100, 100}, {100, 600}));
    // Two points closer than 14 points see each other across a wall edge.
    EXPECT_TRUE(world.hasLineOfSight({70, 100}, {58, 100}));
}

TEST(LineOfSight, DoorCellsBlockEvenWhenOpen) {
    GameWorld world = pillarWorld();
    ASSERT_FALSE(world.combatLocked);
    EXPECT_FALSE(world.isBlocked(7, 8));
    EXPECT_FALSE(world.hasLineOfSight({480, 480}, {480, 560}));
    EXPECT_TRUE(world.hasLineOfSight({480, 400}, {480, 500}));
}

TEST(PathClear, ThroughAnOpenDoorOnly) {
    GameWorld world = pillarWorld();
    EXPECT_TRUE(world.isPathClear({480, 480}, {480, 600}, 18));
    EXPECT_TRUE(world.isPathClear({480, 400}, {480, 560}, 18));
    // Outside the room, but not beyond a door.
    EXPECT_FALSE(world.isPathClear({900, 100}, {1000, 100}, 18));
    EXPECT_FALSE(world.isPathClear({100, 100}, {100, 700}, 18));
    // The side rays: the centre line passes the pillar, a side ray does not.
    EXPECT_TRUE(world.isPathClear({200, 340}, {500, 340}, 10));
    EXPECT_FALSE(world.isPathClear({200, 340}, {500, 340}, 30));
    // The destination end is sampled.
    EXPECT_FALSE(world.isPathClear({290, 288}, {330, 288}, 0));
    EXPECT_TRUE(world.isPathClear({300, 288}, {300.5, 288}, 0));

    world.combatLocked = true;
    EXPECT_FALSE(world.isPathClear({480, 480}, {480, 600}, 18));
    EXPECT_FALSE(world.isPathClear({480, 400}, {480, 560}, 18));
    EXPECT_TRUE(world.isPathClear({200, 200}, {700, 200}, 18));
}

TEST(ClearShot, AllThreeLinesMustSee) {
    GameWorld world = pillarWorld();
    EXPECT_TRUE(world.hasClearShot({200, 340}, {500, 340}, 10));
    // The centre line clears the pillar's top edge (y 320) but the lower side line does not.
    EXPECT_FALSE(world.hasClearShot({200, 340}, {500, 340}, 30));
    EXPECT_TRUE(world.hasClearShot({200, 200}, {200, 200}, 30));
}

std::vector<std::uint8_t> openRoomTiles() {
    return fixture::boxRoom(0, 0, 0, RoomKind::combat).tiles;
}

TEST(FlowFieldBuild, FromADoorCell) {
    auto tiles = openRoomTiles();
    tiles[static_cast<std::size_t>(tileIndex(7, 8))] = kTileFloor;
    FlowField f;
    f.rebuild(7, 8, tiles);
    EXPECT_TRUE(f.valid);
    EXPECT_EQ(f.targetX, 7);
    EXPECT_EQ(f.targetY, 8);
    EXPECT_EQ(f.distanceAt(7, 8), 0);
    EXPECT_EQ(f.distanceAt(7, 7), 1);
    EXPECT_EQ(f.distanceAt(6, 7), 2);
    EXPECT_EQ(f.distanceAt(8, 7), 2);
    EXPECT_EQ(f.distanceAt(6, 6), 2);
    // The border ring is never entered.
    EXPECT_EQ(f.distanceAt(0, 4), FlowField::kUnreached);
    EXPECT_EQ(f.distanceAt(6, 8), FlowField::kUnreached);
}

TEST(FlowFieldBuild, DiagonalsAndTheCornerRule) {
    auto tiles = openRoomTiles();
    FlowField f;
    f.rebuild(7, 4, tiles);
    EXPECT_EQ(f.distanceAt(9, 6), 2);  // diagonals count 1
    EXPECT_EQ(f.distanceAt(13, 7), 6);

    // Pillars at (5, 5) and (6, 4) touch only at a corner: (5, 4) to (6, 5) is no step.
    tiles[static_cast<std::size_t>(tileIndex(5, 5))] = kTilePillar;
    tiles[static_cast<std::size_t>(tileIndex(6, 4))] = kTilePillar;
    f.rebuild(6, 5, tiles);
    // Neither the corner step from (6, 5) nor the ones from (4, 5) and (6, 3) past a pillar count.
    EXPECT_EQ(f.distanceAt(5, 4), 6);
    auto step = f.nextStep(5, 4);
    ASSERT_TRUE(step.has_value());
    EXPECT_NE(*step, (TileCoord{6, 5}));
}

TEST(FlowFieldNext, TieOrderEastWestNorthSouthThenDiagonals) {
    auto tiles = openRoomTiles();
    FlowField f;
    f.rebuild(7, 4, tiles);
    // South, south-east and south-west are all 1 from (7, 6): south wins over the diagonals.
    EXPECT_EQ(f.nextStep(7, 6), (TileCoord{7, 5}));
    // West, north-west and south-west are all 1 from (9, 4): west wins.
    EXPECT_EQ(f.nextStep(9, 4), (TileCoord{8, 4}));
    // A strictly closer diagonal beats straight neighbours.
    EXPECT_EQ(f.nextStep(9, 6), (TileCoord{8, 5}));
    // North beats the diagonals from below.
    EXPECT_EQ(f.nextStep(7, 2), (TileCoord{7, 3}));

    // East against west: a pillar below (7, 4) leaves (8, 4) and (6, 4) equally close to (7, 2).
    tiles[static_cast<std::size_t>(tileIndex(7, 3))] = kTilePillar;
    f.rebuild(7, 2, tiles);
    EXPECT_EQ(f.distanceAt(8, 4), f.distanceAt(6, 4));
    EXPECT_EQ(f.nextStep(7, 4), (TileCoord{8, 4}));
}

TEST(FlowFieldNext, NoneAtTheTargetCutOffOrOutside) {
    auto tiles = openRoomTiles();
    // Wall off the cell (2, 2) completely.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}})
        tiles[static_cast<std::size_t>(tileIndex(x, y))] = kTilePillar;
    FlowField f;
    f.rebuild(7, 4, tiles);
    EXPECT_FALSE(f.nextStep(7, 4).has_value());
    EXPECT_EQ(f.distanceAt(2, 2), FlowField::kUnreached);
    EXPECT_FALSE(f.nextStep(2, 2).has_value());
    EXPECT_FALSE(f.nextStep(-1, 4).has_value());
    EXPECT_FALSE(f.nextStep(15, 4).has_value());
}

TEST(FlowFieldUpdate, RebuiltOnlyWhenThePlayerChangesTileOrRoom) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    world.player.pos = {480, 288};
    world.updateFlowField();
    ASSERT_TRUE(world.flow.valid);
    EXPECT_EQ(world.flow.targetX, 7);
    EXPECT_EQ(world.flow.targetY, 4);
    // A marker that only a rebuild would wipe out.
    world.flow.distance[0] = 12345;
    world.player.pos = {500, 300};
    world.updateFlowField();
    EXPECT_EQ(world.flow.distance[0], 12345);
    world.player.pos = {520, 300};
    world.updateFlowField();
    EXPECT_EQ(world.flow.targetX, 8);
    EXPECT_EQ(world.flow.distance[0], FlowField::kUnreached);

    // Entering a room invalidates it, even when the player's tile is the same.
    world.flow.distance[0] = 12345;
    world.enterRoom(1);
    world.player.pos = {520, 300};
    EXPECT_FALSE(world.flow.valid);
    world.updateFlowField();
    EXPECT_TRUE(world.flow.valid);
    EXPECT_EQ(world.flow.distance[0], FlowField::kUnreached);
}

TEST(FlowFieldUpdate, ThePlayersCellIsClampedIntoTheRoom) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    world.player.pos = {480, 600};  // beyond the north door
    world.updateFlowField();
    EXPECT_EQ(world.flow.targetX, 7);
    EXPECT_EQ(world.flow.targetY, 8);
    EXPECT_EQ(world.flow.distanceAt(7, 7), 1);
}

}  // namespace
}  // namespace qv
