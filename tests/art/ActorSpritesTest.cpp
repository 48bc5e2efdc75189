// Enemy, boss, projectile, effect and door textures: keys, sizes and a few picture checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "art/RoomArt.h"
#include "art/Sprites.h"

namespace qv {
namespace {

// One expected texture: its cache key, its size in points and a call that draws it. The call is
// kept as a function so that nothing is drawn while the table is built, and a test can ask for the
// same texture twice and compare the results.
struct Named {
    std::string key;
    double width;
    double height;
    std::function<TextureRef()> make;
};

// The keys are written out as literals instead of being built with the key functions, so a change
// in their spelling makes the lookups below fail. Sizes are in points, half the bitmap's pixels. A
// new sprite needs a row here to be covered by both the cache test and the catalogue test.
std::vector<Named> namedTextures() {
    using Look = RoomArt::DoorLook;
    return {
        {"enemy-chaser-false", 64, 64, [] { return Sprites::enemy(EnemyKind::chaser, false); }},
        {"enemy-chaser-true", 64, 64, [] { return Sprites::enemy(EnemyKind::chaser, true); }},
        {"enemy-ranged-false", 64, 64, [] { return Sprites::enemy(EnemyKind::ranged, false); }},
        {"enemy-ranged-true", 64, 64, [] { return Sprites::enemy(EnemyKind::ranged, true); }},
        {"enemy-charger-false", 64, 64, [] { return Sprites::enemy(EnemyKind::charger, false); }},
        {"enemy-charger-true", 64, 64, [] { return Sprites::enemy(EnemyKind::charger, true); }},
        {"boss-core-1", 128, 128, [] { return Sprites::bossCore("boss-core-1", 1); }},
        {"boss-core-2", 128, 128, [] { return Sprites::bossCore("boss-core-2", 2); }},
        {"boss-core-3", 128, 128, [] { return Sprites::bossCore("boss-core-3", 3); }},
        {"boss-shard-1", 24, 44, [] { return Sprites::bossShard(1); }},
        {"boss-shard-2", 24, 44, [] { return Sprites::bossShard(2); }},
        {"boss-shard-3", 24, 44, [] { return Sprites::bossShard(3); }},
        {"proj-arrow", 40, 12, [] { return Sprites::projectile(ProjectileKind::arrow); }},
        {"proj-flask", 20, 26, [] { return Sprites::projectile(ProjectileKind::flask); }},
        {"proj-orb", 24, 24, [] { return Sprites::projectile(ProjectileKind::orb); }},
        {"proj-boss-orb", 24, 24, [] { return Sprites::projectile(ProjectileKind::bossOrb); }},
        {"proj-reflected", 24, 24, [] { return Sprites::projectile(ProjectileKind::reflected); }},
        {"proj-bomb", 24, 24, [] { return Sprites::projectile(ProjectileKind::bomb); }},
        {"fx-shadow", 48, 20, [] { return Sprites::shadow(); }},
        {"fx-ring", 128, 128, [] { return Sprites::ring(); }},
        {"fx-slash", 128, 128, [] { return Sprites::slash(); }},
        {"fx-cloud", 128, 128, [] { return Sprites::cloud(); }},
        {"fx-rune", 96, 96, [] { return Sprites::rune(); }},
        {"fx-telegraph", 64, 16, [] { return Sprites::telegraph(); }},
        {"fx-spark", 24, 6, [] { return Sprites::spark(); }},
        {"door-open-1.0-0.16862745098039217-0.8392156862745098", 64, 64,
         [] { return Sprites::door(Look::open, Palette::magenta); }},
        {"door-closed-0.13333333333333333-0.9411764705882353-1.0", 64, 64,
         [] { return Sprites::door(Look::closed, Palette::cyan); }},
        {"door-locked-1.0-0.23921568627450981-0.35294117647058826", 64, 64,
         [] { return Sprites::door(Look::locked, Palette::red); }},
    };
}

TEST(ActorSpritesTest, EveryKeyIsCachedAtTwiceItsSize) {
    for (const Named& n : namedTextures()) {
        const TextureRef texture = n.make();
        ASSERT_TRUE(texture) << n.key;
        EXPECT_EQ(texture->bitmap().width(), static_cast<int>(n.width * 2)) << n.key;
        EXPECT_EQ(texture->bitmap().height(), static_cast<int>(n.height * 2)) << n.key;
        // Looked up only after the call above, because a texture enters the cache when it is first
        // asked for. The second call to make must then return the same texture, not an equal copy.
        const auto found = Sprites::textureCache().find(n.key);
        ASSERT_NE(found, Sprites::textureCache().end()) << n.key;
        EXPECT_EQ(found->second, texture) << n.key;
        EXPECT_EQ(n.make(), texture) << n.key;
    }
}

TEST(ActorSpritesTest, TheLabCatalogueListsEveryKey) {
    const std::vector<std::string> keys = Sprites::allKeys();
    // The check goes one way: a key missing from the catalogue fails, while extra keys in the
    // catalogue pass.
    for (const Named& n : namedTextures()) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), n.key), keys.end()) << n.key;
    }
    // Doors are keyed by look and accent colour, so every room kind is combined with all three
    // looks. Kinds that share an accent just find the same key again.
    for (RoomKind kind : kAllRoomKinds) {
        for (auto look : {RoomArt::DoorLook::open, RoomArt::DoorLook::closed, RoomArt::DoorLook::locked}) {
            const std::string key = RoomArt::doorKey(look, RoomArt::accent(kind));
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        }
    }
}

TEST(ActorSpritesTest, KeysSpellKindFlagAndPhase) {
    EXPECT_EQ(Sprites::enemyKey(EnemyKind::chaser, true), "enemy-chaser-true");
    EXPECT_EQ(Sprites::enemyKey(EnemyKind::ranged, false), "enemy-ranged-false");
    EXPECT_EQ(Sprites::bossCoreKey(2), "boss-core-2");
    EXPECT_EQ(Sprites::bossShardKey(3), "boss-shard-3");
    // The accent goes into the key as fractions of 255, with enough digits to restore the exact
    // double: 43 / 255 gives 0.16862745098039217, and a whole value keeps its ".0".
    EXPECT_EQ(RoomArt::doorKey(RoomArt::DoorLook::open, Palette::magenta),
              "door-open-1.0-0.16862745098039217-0.8392156862745098");
    // The locked door is drawn gold but keyed by the room's accent.
    EXPECT_EQ(RoomArt::doorKey(RoomArt::DoorLook::locked, Palette::cyan),
              "door-locked-0.13333333333333333-0.9411764705882353-1.0");
}

TEST(ActorSpritesTest, BossPhaseColours) {
    // Only phases 2 and 3 have colours of their own. Anything else, including zero and negative
    // numbers, gets the colours of phase 1.
    for (int phase : {0, 1, 4, -7}) {
        const BossPalette p = Sprites::bossPalette(phase);
        EXPECT_EQ(p.main, Palette::cyan) << phase;
        EXPECT_EQ(p.accent, Palette::magenta) << phase;
        EXPECT_EQ(p.dark, RGB::fromBytes(42, 14, 90)) << phase;
    }
    EXPECT_EQ(Sprites::bossPalette(2).main, Palette::orange);
    EXPECT_EQ(Sprites::bossPalette(2).accent, Palette::gold);
    EXPECT_EQ(Sprites::bossPalette(2).dark, RGB::fromBytes(90, 30, 8));
    EXPECT_EQ(Sprites::bossPalette(3).main, Palette::red);
    EXPECT_EQ(Sprites::bossPalette(3).accent, RGB::fromBytes(255, 106, 122));
    EXPECT_EQ(Sprites::bossPalette(3).dark, RGB::fromBytes(74, 6, 18));
}

TEST(ActorSpritesTest, FirstRequestFixesTheTexture) {
    const TextureRef core = Sprites::bossCore("boss-core-2", 2, 128, 128);
    // The cache goes by key alone, so the size asked for here is ignored: 32 points would give 64
    // pixels, but the stored texture keeps its 128 * 2 = 256.
    const TextureRef again = Sprites::bossCore("boss-core-2", 2, 32, 32);
    EXPECT_EQ(again, core);
    EXPECT_EQ(again->bitmap().width(), 256);

    // This call comes before the lime one on purpose. If the lime orb were the first to ask for
    // "proj-orb", its picture would be stored and handed to later callers of that key.
    const TextureRef orb = Sprites::projectile(ProjectileKind::orb);
    EXPECT_EQ(Sprites::orb("proj-orb", 24, 24, Palette::lime, Palette::lime), orb);
    EXPECT_NE(Sprites::projectile(ProjectileKind::bossOrb), orb);
    EXPECT_NE(Sprites::projectile(ProjectileKind::reflected), orb);
}

TEST(ActorSpritesTest, ProjectileKinds) {
    EXPECT_EQ(Sprites::projectile(ProjectileKind::bomb), Sprites::bombTexture("proj-bomb"));
    // Same kind of picture, different key: the thrown bomb has its own cache entry, so the two
    // textures are separate objects.
    EXPECT_NE(Sprites::projectile(ProjectileKind::bomb), Sprites::bomb());
    // A kind outside the enum falls back to the arrow.
    EXPECT_EQ(Sprites::projectile(static_cast<ProjectileKind>(42)), Sprites::arrow());
    EXPECT_EQ(Sprites::projectile(ProjectileKind::flask), Sprites::flask());
}

// The straight colour at a point of the texture's grid (points, y up).
Bitmap::Rgba at(const TextureRef& t, double x, double y) {
    // There are two pixels to a point, and bitmap rows count down from the top, so y is flipped.
    // On the 128-point ring, (64, 8) becomes column 128 and row 255 - 16 = 239. Points must lie
    // inside the grid: y = 128 would give row -1.
    const Bitmap& b = t->bitmap();
    return b.straightPixel(static_cast<int>(x * 2), b.height() - 1 - static_cast<int>(y * 2));
}

// Every pixel opaque enough to carry its colour has exactly these components (within the
// rounding of premultiplied bytes); returns how many pixels were checked.
int checkColour(const TextureRef& t, int r, int g, int b) {
    const Bitmap& bm = t->bitmap();
    int checked = 0;
    for (int y = 0; y < bm.height(); ++y) {
        for (int x = 0; x < bm.width(); ++x) {
            const Bitmap::Rgba p = bm.straightPixel(x, y);
            // Turning premultiplied bytes back into straight colour magnifies their rounding as
            // alpha falls. Half a step at alpha 24 grows to about 0.5 * 255 / 24 = 5.3, just
            // inside the tolerance of 6; fainter pixels could miss it.
            if (p.a < 24) continue;
            ++checked;
            EXPECT_NEAR(p.r, r, 6) << x << "," << y;
            EXPECT_NEAR(p.g, g, 6) << x << "," << y;
            EXPECT_NEAR(p.b, b, 6) << x << "," << y;
            // Stops at the first bad pixel instead of printing thousands. HasFailure covers the
            // whole test, so an earlier failure also ends this scan after one pixel, and the count
            // returned is then too low.
            if (::testing::Test::HasFailure()) return checked;
        }
    }
    return checked;
}

TEST(ActorSpritesTest, RingAndSparkArePureWhiteShadowPureBlack) {
    // The lower bounds matter: a blank picture has no pixel to check and would otherwise pass,
    // with a count of 0.
    EXPECT_GT(checkColour(Sprites::ring(), 255, 255, 255), 1000);
    EXPECT_GT(checkColour(Sprites::spark(), 255, 255, 255), 50);
    EXPECT_GT(checkColour(Sprites::shadow(), 0, 0, 0), 500);

    // The ring's line lies on the circle of radius 56 about the centre; inside it is clear.
    EXPECT_GT(at(Sprites::ring(), 64, 8).a, 200);
    EXPECT_EQ(at(Sprites::ring(), 64, 64).a, 0);
    // The shadow is darkest in the middle and fades out to its rim.
    EXPECT_GT(at(Sprites::shadow(), 24, 10).a, at(Sprites::shadow(), 40, 10).a);
    // (1, 1) is in the corner, outside the ellipse that fits the 48 by 20 grid.
    EXPECT_EQ(at(Sprites::shadow(), 1, 1).a, 0);
}

TEST(ActorSpritesTest, EliteWearsAGoldCrown) {
    // The point lies near the top of the 64-point grid, since y runs up. The plain sprite only has
    // to be less than solid there, while the crown must be nearly opaque.
    const Bitmap::Rgba plain = at(Sprites::enemy(EnemyKind::chaser, false), 22, 56);
    const Bitmap::Rgba crowned = at(Sprites::enemy(EnemyKind::chaser, true), 22, 56);
    EXPECT_LT(plain.a, 200);
    EXPECT_GT(crowned.a, 240);
    // Gold is told by its channels: strong red, fairly strong green and little blue.
    EXPECT_GT(crowned.r, 230);
    EXPECT_GT(crowned.g, 170);
    EXPECT_LT(crowned.b, 120);
}

TEST(ActorSpritesTest, PicturesFaceTheirWay) {
    // The slash's crescent opens toward -x; the arrow's lime head points toward +x.
    EXPECT_GT(at(Sprites::slash(), 112, 64).a, 200);
    // Both points are on the middle line of the 128-point picture, 48 to the right of the centre
    // and 24 to the left, so the pair tells one side from the other.
    EXPECT_LT(at(Sprites::slash(), 40, 64).a, 20);
    const Bitmap::Rgba head = at(Sprites::arrow(), 33, 6);
    EXPECT_GT(head.g, 230);
    // The margin over blue tells lime from cyan, which is also strong in green.
    EXPECT_GT(head.g, head.b + 100);
    const Bitmap::Rgba fletching = at(Sprites::arrow(), 6, 6);
    EXPECT_GT(fletching.r, 230);
    EXPECT_GT(fletching.b, 180);
    // The boss core's eye is white under its iris colour; the phase tints the octagon's rim.
    const Bitmap::Rgba rim1 = at(Sprites::bossCore("boss-core-1", 1), 64 + 56 * 0.92388, 64 + 56 * 0.38268);
    // The factors are the cosine and sine of 22.5 degrees, so the point is 56 from the centre,
    // where an octagon with upright sides has a corner. It comes to about (115.7, 85.4), which is
    // column 231 and row 85.
    const Bitmap::Rgba rim3 = at(Sprites::bossCore("boss-core-3", 3), 64 + 56 * 0.92388, 64 + 56 * 0.38268);
    // Comparing channels is enough to tell the phases apart: cyan has more green than red, and the
    // red of phase 3 the reverse.
    EXPECT_GT(rim1.g, rim1.r);
    EXPECT_GT(rim3.r, rim3.g);
}

}  // namespace
}  // namespace qv
