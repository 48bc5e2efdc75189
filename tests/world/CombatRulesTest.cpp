/*
 * Pins the numbers behind the fight rules: cooldown, throw reach, wall limits, damage rounding,
 * blast falloff, arc checks, fan directions and ring growth. The tests call free functions with
 * plain values and need no game world, so they share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "world/CombatRules.h"

namespace qv::combat {
namespace {

// The reduction is a fraction taken off a base of 0.7, so 0.35 leaves 0.7 * 0.65, about 0.455.
TEST(CombatRules, DodgeCooldownWithLootReduction) {
    struct Case {
        double reduction;
        double cooldown;
    };
    const Case cases[] = {{0, 0.7}, {0.35, 0.45499999999999996}, {0.6, 0.27999999999999997}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(dodgeCooldown(c.reduction), c.cooldown) << c.reduction;
}

TEST(CombatRules, ThrowDistances) {
    struct Case {
        const char* name;
        std::optional<double> aimDistance;
        double bomb;
        double flask;
    };
    // An aimed distance is held between 80 and the reach, 250 for the bomb and 230 for the flask,
    // so 240 is kept for one and cut for the other. Without an aimed point, 200 and 170 apply.
    const Case cases[] = {
        {"no aimed point", std::nullopt, 200, 170},
        {"close aim throws the shortest", 50, 80, 80},
        {"exactly the shortest", 80, 80, 80},
        {"in range", 120, 120, 120},
        {"between the two reaches", 240, 240, 230},
        {"far aim is held at the reach", 300, 250, 230},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(throwRange(c.aimDistance, kBombThrow), c.bomb) << c.name;
        EXPECT_EQ(throwRange(c.aimDistance, kFlaskThrow), c.flask) << c.name;
    }
}

TEST(CombatRules, ThrowTargetsStayInsideTheWalls) {
    struct Case {
        Vec2 in;
        Vec2 out;
    };
    // x is held to 76..884 and y to 76..500, each axis on its own, so {10, 600} moves on both.
    const Case cases[] = {
        {{480, 288}, {480, 288}}, {{900, 288}, {884, 288}}, {{480, 40}, {480, 76}},
        {{10, 600}, {76, 500}},   {{76, 500}, {76, 500}},
    };
    for (const auto& c : cases) EXPECT_EQ(clampThrowTarget(c.in), c.out);
}

TEST(CombatRules, ShownDamageIsAWholeNumberOfAtLeastOne) {
    struct Case {
        double damage;
        std::int64_t shown;
    };
    // Damage is shown times ten and rounded to nearest: 17.26 gives 172.6, then 173. The minimum
    // of one catches 0.04, which would round to 0.
    const Case cases[] = {
        {0.04, 1}, {0.0, 1}, {0.05, 1}, {0.15, 2}, {0.9, 9}, {2.2, 22}, {3.0 * 2, 60}, {5.5, 55}, {17.26, 173},
    };
    for (const auto& c : cases) EXPECT_EQ(shownDamage(c.damage), c.shown) << c.damage;
}

TEST(CombatRules, HostileShotsCostWholeHalfHearts) {
    struct Case {
        double damage;
        std::int64_t halfHearts;
    };
    // Here the fraction is cut, not rounded: 2.9 costs 2. The minimum of one keeps a 0.4 shot from
    // costing nothing.
    const Case cases[] = {{1.5, 1}, {0.4, 1}, {1, 1}, {2, 2}, {2.9, 2}};
    for (const auto& c : cases) EXPECT_EQ(shotHalfHearts(c.damage), c.halfHearts) << c.damage;
}

TEST(CombatRules, BlastFalloff) {
    struct Case {
        const char* name;
        double d;
        double damage;
    };
    // Damage falls linearly to 60% at the radius: half way is 5 * (1 - 0.4 * 37 / 74) = 4. Past
    // the radius it stays at 3, so this function does not by itself exclude targets out of range.
    const Case cases[] = {
        {"centre", 0, 5},
        {"half way", 37, 4},
        {"at the radius", 74, 3},
        {"beyond the radius", 90, 3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(blastDamage(5, c.d, 74), c.damage) << c.name;
}

TEST(CombatRules, AngleWindow) {
    struct Case {
        Vec2 offset;
        Vec2 aim;
        double halfArc;
        bool inside;
    };
    // In the seam case a plain difference of the two angles is near 6.26, while the true angle
    // between them is about 0.02.
    const Case cases[] = {
        {{1, 0}, {1, 0}, 0.1, true},
        {{0, 1}, {1, 0}, 1.1344640137963142, false},  // 90 degrees off, arc 65
        {{1, 1}, {1, 0}, 1.1344640137963142, true},   // 45 degrees off
        {{-1, 0.01}, {-1, -0.01}, 0.1, true},         // across the +-pi seam
        {{-1, -1}, {1, 0}, 1.3962634015954636, false},
    };
    for (const auto& c : cases) EXPECT_EQ(withinHalfArc(c.offset, c.aim, c.halfArc), c.inside);
}

TEST(CombatRules, FanTurnsGoFromClockwiseToCounterClockwise) {
    const Vec2 aim{1, 0};
    // Lower than any angle atan2 returns, so the first turn passes the order check.
    double lastAngle = -10;
    for (const auto& t : kFanTurns) {
        const Vec2 d = turned(aim, t.c, t.s);
        // With the aim along +x, the measured angle is the turn itself.
        const double angle = std::atan2(d.y, d.x);
        EXPECT_GT(angle, lastAngle);
        EXPECT_NEAR(d.length(), 1, 1e-12);
        lastAngle = angle;
    }
    const Vec2 first = turned(aim, kFanTurns[0].c, kFanTurns[0].s);
    EXPECT_NEAR(std::atan2(first.y, first.x), -0.38, 1e-12);
}

// The first argument is the life left, not the time passed, so it falls as the radius grows: 300 *
// (1 - 0.5) = 150.
TEST(CombatRules, RingsGrowOverTheirLife) {
    EXPECT_DOUBLE_EQ(ringRadius(1, 1, 300), 0);
    EXPECT_DOUBLE_EQ(ringRadius(0.5, 1, 300), 150);
    EXPECT_DOUBLE_EQ(ringRadius(0, 1, 300), 300);
}

}  // namespace
}  // namespace qv::combat
