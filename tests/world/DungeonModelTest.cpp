/*
 * Checks the small conversions between raw values and the direction, room kind and enemy kind
 * enumerations, and the pairing of opposite directions.
 */
#include <gtest/gtest.h>

#include "world/Dungeon.h"

namespace qv {
namespace {

TEST(DirectionTest, RawValuesAndOpposites) {
    // 0 and 3 are the ends of the valid range; 4 and -1 lie just outside and must give nullopt,
    // not wrap round.
    EXPECT_EQ(directionFromRawValue(0), Direction::north);
    EXPECT_EQ(directionFromRawValue(3), Direction::west);
    EXPECT_EQ(directionFromRawValue(4), std::nullopt);
    EXPECT_EQ(directionFromRawValue(-1), std::nullopt);
    EXPECT_EQ(opposite(Direction::north), Direction::south);
    EXPECT_EQ(opposite(Direction::east), Direction::west);
    EXPECT_EQ(opposite(Direction::south), Direction::north);
    EXPECT_EQ(opposite(Direction::west), Direction::east);
}

TEST(KindTest, RawTextsAreCaseSensitive) {
    EXPECT_EQ(roomKindFromRawValue("boss"), RoomKind::boss);
    EXPECT_EQ(roomKindFromRawValue("Boss"), std::nullopt);
    EXPECT_EQ(enemyKindFromRawValue("charger"), EnemyKind::charger);
    EXPECT_EQ(enemyKindFromRawValue(""), std::nullopt);
    // Writes and reads back each listed kind, so two kinds sharing a text would fail.
    for (RoomKind k : kAllRoomKinds) EXPECT_EQ(roomKindFromRawValue(rawValue(k)), k);
    for (EnemyKind k : kAllEnemyKinds) EXPECT_EQ(enemyKindFromRawValue(rawValue(k)), k);
}

}  // namespace
}  // namespace qv
