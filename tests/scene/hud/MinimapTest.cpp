/*
 * Checks when the minimap is redrawn and what the drawing contains. The HUD turns the world's room
 * index, flags and room states into a signature string, and a frame makes a new texture when that
 * string differs from the last one. The first tests pin the string and count redraws through
 * HudFixture::frame; the later ones call minimapTexture directly and read pixels back from its
 * bitmap. Anything new that the map is to show must also enter the signature, or the old picture
 * stays up.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"

namespace qv {
namespace {

TEST(Minimap, SignatureWritesRoomFlagsAndEveryRoomState) {
    HudFixture f;
    GameWorld& w = f.world;
    w.roomIndex = 0;
    w.hasKey = false;
    w.bossDoorUnlocked = false;
    w.combatLocked = false;
    // Cleared first so that what a fresh world has already marked as visited cannot leak into the
    // expected string.
    for (auto& s : w.roomStates) s = RoomState{};
    w.roomStates[0].visited = true;
    w.roomStates[0].cleared = true;
    const std::string sig = HUDNode::minimapSignatureOf(w);
    // rfind at position 0 tests for a prefix, so the number of rooms does not matter. After the
    // four fields each room adds its index and two flags: 011, then 100, then 200.
    EXPECT_EQ(sig.rfind("0|false|false|false011100200", 0), 0u) << sig;
    w.roomIndex = 3;
    w.hasKey = true;
    w.combatLocked = true;
    EXPECT_EQ(HUDNode::minimapSignatureOf(w).rfind("3|true|false|true0111002", 0), 0u);
}

TEST(Minimap, RedrawsOnlyWhenItsSignatureChanges) {
    HudFixture f;
    f.frame();
    EXPECT_EQ(f.hud->minimapRedraws, 1);
    // Holding the texture lets the later comparison prove that the same object is kept, not an
    // equal copy.
    const TextureRef first = f.hud->minimap->texture;
    EXPECT_EQ(f.hud->minimap->alpha, 0.92);
    for (int i = 0; i < 30; ++i) {
        f.world.elapsed += 1.0 / 60;
        f.world.player.pos.x += 1;  // what the minimap does not show
        f.frame();
    }
    EXPECT_EQ(f.hud->minimapRedraws, 1);
    EXPECT_EQ(f.hud->minimap->texture, first);
    const struct {
        const char* what;
        std::function<void(GameWorld&)> change;
    } changes[] = {
        {"key", [](GameWorld& w) { w.hasKey = true; }},
        {"door", [](GameWorld& w) { w.bossDoorUnlocked = true; }},
        {"lock", [](GameWorld& w) { w.combatLocked = true; }},
        {"room", [](GameWorld& w) { w.roomIndex = 1; }},
        {"visit", [](GameWorld& w) { w.roomStates[2].visited = true; }},
        {"clear", [](GameWorld& w) { w.roomStates[2].cleared = true; }},
    };
    // The changes pile up in one world, and each must add exactly one redraw to the first: 2 after
    // the key, 7 after the last.
    std::int64_t redraws = 1;
    for (const auto& c : changes) {
        c.change(f.world);
        f.frame();
        EXPECT_EQ(f.hud->minimapRedraws, ++redraws) << c.what;
        // A second frame without a change shows that the new signature was remembered.
        f.frame();
        EXPECT_EQ(f.hud->minimapRedraws, redraws) << c.what;
    }
}

TEST(Minimap, ANarrowSpriteIsDrawnFortyPointsWide) {
    HudFixture f;
    // Widths under 40 are raised to 40, and the bitmap has two pixels per point: 12 gives 40 and
    // 80, 92 gives 184.
    EXPECT_EQ(HUDNode::minimapTexture(f.world, 12)->width(), 40);
    EXPECT_EQ(HUDNode::minimapTexture(f.world, 12)->bitmap().width(), 80);
    EXPECT_EQ(HUDNode::minimapTexture(f.world, 92)->bitmap().width(), 184);
}

// The colour at a room's box centre (offset by dx, dy cells) in a 100-point minimap drawn at 2x.
Bitmap::Rgba atCell(const Bitmap& b, const Room& room, double fx, double fy) {
    // Fits a 100-point map; a test that draws another width needs another cell size. Grid column 2
    // with fx 0.5 lands on pixel 2 * (40 + 10) = 100.
    const double cell = 20;
    const int px = static_cast<int>(2 * (room.gridX * cell + fx * cell));
    const int py = static_cast<int>(2 * (room.gridY * cell + fy * cell));
    // Grid rows count upwards and bitmap rows downwards, hence the flip: py 20 in a bitmap 200
    // rows high reads row 179.
    return b.straightPixel(px, b.height() - 1 - py);
}

TEST(Minimap, ShowsTheStartRoomItsNeighboursAndThePlayer) {
    HudFixture f;
    const GameWorld& w = f.world;
    const Bitmap b = HUDNode::minimapTexture(w, 100)->bitmap();
    const Room& start = w.dungeon.rooms[static_cast<std::size_t>(w.roomIndex)];
    // The player's dot in the start room is near white.
    const auto dot = atCell(b, start, 0.5, 0.5);
    EXPECT_GT(dot.r, 200);
    EXPECT_GT(dot.g, 200);
    // A neighbour shows as a dark panel box; a room two doors away does not show at all.
    const Room& next = w.dungeon.rooms[static_cast<std::size_t>(start.doors[0].toRoom)];
    const auto panel = atCell(b, next, 0.3, 0.3);
    EXPECT_NEAR(panel.r, 27, 12);
    EXPECT_NEAR(panel.b, 61, 12);
    for (const Room& r : w.dungeon.rooms) {
        // Door targets serve as room ids here and as indices into rooms above, so the two
        // numberings must agree.
        bool near = r.id == start.id;
        for (const Door& d : start.doors) near = near || d.toRoom == r.id;
        if (near) continue;
        const auto corner = atCell(b, r, 0.25, 0.25);
        EXPECT_NEAR(corner.r, 13, 3) << "room " << r.id << " should be unknown";
    }
}

}  // namespace
}  // namespace qv
