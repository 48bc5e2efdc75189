/*
 * Checks how InputRouter chooses a target for automatic aiming. autoAim takes the nearest enemy or
 * boss that may be aimed at and returns its direction and distance, or nothing; aimAtNearest
 * writes that result into an InputIntent. A table of small worlds covers ties, skipped targets and
 * the limits of the range, and two shorter tests cover the caller's range and the clearing of an
 * old aim.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "InputFixtures.h"
#include "scene/input/InputRouter.h"

namespace qv {
namespace {

using namespace inputtest;

struct AimCase {
    const char* name;
    std::vector<Enemy> enemies;
    std::optional<Vec2> boss;  // a live boss here
    // Read just when boss is set; the rows without a boss fill it in to reach the next field.
    bool bossAlive = true;
    // The position that must be aimed at, or nullopt when no aim may come back.
    std::optional<Vec2> expectTarget;
};

// Alive but with time left on its spawn timer, which alone must rule it out.
Enemy spawning(Vec2 pos) {
    Enemy e = enemyAt(pos);
    e.spawnTimer = 0.4;
    return e;
}

Enemy dead(Vec2 pos) {
    Enemy e = enemyAt(pos);
    e.alive = false;
    return e;
}

// Targets are placed as offsets from here, so this must be where emptyWorld puts the player.
const Vec2 P = kPlayer;

TEST(AutoAim, PicksTheNearestTargetWithItsTiesAndBounds) {
    // A distance must be above 1 and below 640, both strict. Equal distances go to the earlier
    // enemy, and to an enemy before the boss, so the boss at 90 loses to an enemy at 90 but wins
    // at 89.
    const std::vector<AimCase> cases = {
        {"nobody", {}, std::nullopt, true, std::nullopt},
        {"one enemy", {enemyAt(P + Vec2{100, 0})}, std::nullopt, true, P + Vec2{100, 0}},
        {"a spawning enemy is skipped", {spawning(P + Vec2{50, 0}), enemyAt(P + Vec2{0, -200})}, std::nullopt, true,
         P + Vec2{0, -200}},
        {"only spawning enemies", {spawning(P + Vec2{50, 0})}, std::nullopt, true, std::nullopt},
        {"a dead enemy is skipped", {dead(P + Vec2{50, 0}), enemyAt(P + Vec2{-300, 0})}, std::nullopt, true,
         P + Vec2{-300, 0}},
        {"nearer enemy later in the list", {enemyAt(P + Vec2{200, 0}), enemyAt(P + Vec2{0, 150})}, std::nullopt, true,
         P + Vec2{0, 150}},
        {"the first of two equally near", {enemyAt(P + Vec2{0, 120}), enemyAt(P + Vec2{120, 0})}, std::nullopt, true,
         P + Vec2{0, 120}},
        {"enemy before boss at equal distance", {enemyAt(P + Vec2{0, 90})}, P + Vec2{90, 0}, true, P + Vec2{0, 90}},
        {"boss when strictly nearer", {enemyAt(P + Vec2{0, 90})}, P + Vec2{89, 0}, true, P + Vec2{89, 0}},
        {"boss alone", {}, P + Vec2{0, 300}, true, P + Vec2{0, 300}},
        {"a felled boss is no target", {enemyAt(P + Vec2{0, 90})}, P + Vec2{10, 0}, false, P + Vec2{0, 90}},
        {"exactly 640 away", {enemyAt(P + Vec2{640, 0})}, std::nullopt, true, std::nullopt},
        {"just inside 640", {enemyAt(P + Vec2{639.5, 0})}, std::nullopt, true, P + Vec2{639.5, 0}},
        {"exactly 1 away", {enemyAt(P + Vec2{0, 1})}, std::nullopt, true, std::nullopt},
        {"on top of the player", {enemyAt(P)}, std::nullopt, true, std::nullopt},
        {"just beyond 1", {enemyAt(P + Vec2{0, 1.5})}, std::nullopt, true, P + Vec2{0, 1.5}},
        // The nearest decides, even when it is too close to aim at: no fallback to the next.
        {"nearest too close, next in range", {enemyAt(P + Vec2{0.5, 0}), enemyAt(P + Vec2{100, 0})}, std::nullopt, true,
         std::nullopt},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world = emptyWorld();
        world.enemies = c.enemies;
        if (c.boss) {
            world.boss = Boss::init(*c.boss);
            world.boss->alive = c.bossAlive;
        }
        const auto aim = InputRouter::autoAim(world, 640);
        // Must stay an ASSERT: it guarantees that expectTarget holds a value when aim does, which
        // the dereference below relies on.
        ASSERT_EQ(aim.has_value(), c.expectTarget.has_value());
        if (!aim) continue;
        // The direction must have length 1: a target at (0, -200) from the player gives (0, -1)
        // and distance 200.
        const Vec2 v = *c.expectTarget - P;
        EXPECT_DOUBLE_EQ(aim->distance, v.length());
        EXPECT_DOUBLE_EQ(aim->direction.x, v.x / v.length());
        EXPECT_DOUBLE_EQ(aim->direction.y, v.y / v.length());
    }
}

TEST(AutoAim, TheRangeIsTheCallersAndStrict) {
    GameWorld world = emptyWorld();
    world.enemies = {enemyAt(P + Vec2{0, 300})};
    // A target exactly at the range is out, and a thousandth more brings it in, so the limit comes
    // from the argument and is not fixed at 640.
    EXPECT_FALSE(InputRouter::autoAim(world, 300).has_value());
    EXPECT_TRUE(InputRouter::autoAim(world, 300.001).has_value());
}

TEST(AutoAim, AimingAtNothingClearsAnEarlierAim) {
    GameWorld world = emptyWorld();
    InputIntent input;
    // Starts with an aim left over from before; without the clearing, the player would go on
    // aiming at a target that is gone.
    input.aim = {0, 1};
    input.aimDistance = 50;
    InputRouter::aimAtNearest(input, world);
    EXPECT_EQ(input.aim, Vec2(0, 0));
    EXPECT_FALSE(input.aimDistance.has_value());
}

}  // namespace
}  // namespace qv
