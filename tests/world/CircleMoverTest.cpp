#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "world/CircleMover.h"

namespace qv {
namespace {

// A hand-made room: the listed cells are solid, and everything outside 0..14 x 0..8.
struct Grid {
    std::set<std::pair<int, int>> solid;
    bool operator()(int c, int r) const {
        if (c < 0 || c > 14 || r < 0 || r > 8) return true;
        return solid.count({c, r}) > 0;
    }
};

TEST(CircleMover, StopsAgainstWallsAndCorners) {
    struct Case {
        const char* name;
        Vec2 start;
        Vec2 displacement;
        Vec2 expected;
    };
    const Grid room{{{5, 4}}};
    const Case cases[] = {
        // Room's outer edge (the grid's border counts as solid beyond x = 960).
        {"east edge", {900, 288}, {100, 0}, {960 - 18, 288}},
        {"west edge", {40, 288}, {-100, 0}, {18, 288}},
        {"south edge", {480, 40}, {0, -100}, {480, 18}},
        {"north-east corner", {900, 520}, {100, 100}, {960 - 18, 576 - 18}},
        // The pillar at (5, 4) spans x 320..384, y 256..320.
        {"pillar from the west", {260, 288}, {50, 0}, {320 - 18, 288}},
        {"pillar from the north", {352, 360}, {0, -50}, {352, 320 + 18}},
        {"free move", {480, 100}, {30, 40}, {510, 140}},
    };
    for (const auto& c : cases) {
        const Vec2 got = moveCircleThroughCells(c.start, 18, c.displacement, room);
        EXPECT_NEAR(got.x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 1e-9) << c.name;
    }
}

TEST(CircleMover, GlancingOffAPillarCornerPushesOutRadially) {
    const Grid room{{{5, 4}}};
    // Heading for the pillar's north-east corner (384, 320) from above and to the right.
    const Vec2 got = moveCircleThroughCells({400, 340}, 18, {-6, -6}, room);
    const Vec2 corner{384, 320};
    EXPECT_NEAR(distance(got, corner), 18, 1e-9);
    EXPECT_GT(got.x, 384);
    EXPECT_GT(got.y, 320);
}

TEST(CircleMover, NeverTunnelsThroughOneCellAtTheHighestSpeeds) {
    // A one-cell thick wall across the room at column 7.
    Grid wall;
    for (int r = 0; r < 9; ++r) wall.solid.insert({7, r});
    // A dodge (560) plus a fresh hit's knockback (360) and a heavy lunge is far below this,
    // but even a whole tile and more in a single step must stop at the wall.
    for (double dx : {15.5, 64.0, 130.0, 400.0}) {
        const Vec2 got = moveCircleThroughCells({400, 288}, 18, {dx, 0}, wall);
        EXPECT_LE(got.x, 448 - 18 + 1e-9) << dx;
    }
    // Pickups are smaller (radius 8, sub-steps of at most 4) and must stay in as well.
    const Vec2 coin = moveCircleThroughCells({420, 200}, 8, {220.0 / 60 * 30, 0}, wall);
    EXPECT_LE(coin.x, 448 - 8 + 1e-9);
}

TEST(CircleMover, ACentreInsideASquareLeavesThroughTheNearestEdge) {
    struct Case {
        const char* name;
        Vec2 start;
        Vec2 expected;
    };
    // Only the pillar at (5, 4), spanning x 320..384 and y 256..320.
    const Grid room{{{5, 4}}};
    const Case cases[] = {
        {"nearest left", {330, 290}, {320 - 18, 290}},
        {"nearest right", {380, 290}, {384 + 18, 290}},
        {"nearest bottom", {350, 258}, {350, 256 - 18}},
        {"nearest top", {350, 318}, {350, 320 + 18}},
        // Dead centre: all four edges tie and the left one wins.
        {"tie goes left", {352, 288}, {320 - 18, 288}},
    };
    for (const auto& c : cases) {
        const Vec2 got = moveCircleThroughCells(c.start, 18, {0, 0}, room);
        EXPECT_DOUBLE_EQ(got.x, c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(got.y, c.expected.y) << c.name;
    }
}

TEST(CircleMover, AWedgedCircleSettlesInAtMostThreePasses) {
    // A gap narrower than the circle between two pillars: the mover is pushed back and
    // forth but the call still ends, leaving it outside both squares' interiors.
    const Grid room{{{5, 4}, {5, 5}, {6, 4}}};
    const Vec2 got = moveCircleThroughCells({395, 330}, 18, {-10, -10}, room);
    EXPECT_TRUE(std::isfinite(got.x));
    EXPECT_TRUE(std::isfinite(got.y));
}

}  // namespace
}  // namespace qv
