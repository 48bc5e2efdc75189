#include <gtest/gtest.h>

#include "world/Dungeon.h"
#include "world/GameWorld.h"
#include "WorldFixtures.h"

namespace qv {
namespace {

TEST(GameWorldStart, StandsInTheStartRoom) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    EXPECT_EQ(world.roomIndex, world.dungeon.startRoom);
    EXPECT_EQ(world.player.pos, Vec2(480, 288));
    ASSERT_EQ(world.events.size(), 1u);
    const auto* entered = world.events[0].as<event::RoomEntered>();
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(entered->index, world.dungeon.startRoom);
    EXPECT_EQ(entered->kind, RoomKind::start);
    EXPECT_TRUE(entered->firstVisit);
    EXPECT_FALSE(world.combatLocked);
    EXPECT_TRUE(world.roomStates[0].cleared);
}

}  // namespace
}  // namespace qv
