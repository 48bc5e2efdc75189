/*
 * Exercises the sprite caches, their keys and the pictures themselves. A request by key draws a
 * bitmap of two pixels per point and keeps it; later requests with that key get the stored one
 * whatever size they ask for. Textures and portraits are kept in separate caches, which treat a
 * failed bitmap differently. The picture tests read single pixels at positions in points, either
 * from a cached texture or from a drawing rendered through draw, which takes no key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "art/ContactSheet.h"
#include "art/Drawing.h"
#include "art/Sprites.h"

namespace qv {
namespace {

// A pixel of a picture by its position in points (y up), as straight RGBA.
Bitmap::Rgba at(const Bitmap& b, double xPoints, double yPoints) {
    // Two pixels make one point, and rows are stored from the top, so y is turned over. In a
    // picture 28 points high, y = 12 is pixel 24 from the bottom, which is row 56 - 1 - 24 = 31.
    const int x = int(std::floor(xPoints * 2));
    const int yUp = int(std::floor(yPoints * 2));
    return b.straightPixel(x, b.height() - 1 - yUp);
}

Bitmap draw(double w, double h, const Sprites::Drawing& d) {
    // ASSERT macros need a function returning void, so a failed rendering is reported with EXPECT
    // and an empty bitmap goes back to the test.
    auto b = Sprites::renderBitmap(w, h, d);
    EXPECT_TRUE(b.has_value());
    return b.value_or(Bitmap{});
}

// Only the key decides what comes back, so the 64-point request still yields 32 pixels. The cache
// is shared by the whole test program, so the sizes hold only while nothing has asked for these
// keys at another size before.
TEST(SpriteCache, SecondRequestReturnsTheFirstTextureWhateverItsSize) {
    TextureRef first = Sprites::glow("fx-glow", 16, 16);
    TextureRef again = Sprites::glow("fx-glow", 64, 64);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(again->bitmap().width(), 32);
    EXPECT_EQ(again->bitmap().height(), 32);
    EXPECT_EQ(Sprites::textureCache().at("fx-glow").get(), first.get());

    TextureRef dodge = Sprites::dodgeIcon();
    EXPECT_EQ(Sprites::dodgeIcon("icon-dodge", 10, 10).get(), dodge.get());
    EXPECT_EQ(dodge->bitmap().width(), 80);
}

TEST(SpriteCache, PixelSizesFollowTheSizingRule) {
    struct Case {
        double points;
        std::optional<std::int64_t> pixels;
    };
    // The size is twice the points, rounded up and at least 1: 20.25 gives 40.5 and so 41, while
    // 0.25 and -5 both give 1. Minus infinity has no size although -5 has one, so the finite check
    // has to come before the clamp. Doubled, 4.6e18 would still fit in a signed 64-bit integer,
    // yet it counts as too large.
    const Case cases[] = {
        {0, 1},         {-5, 1},         {0.5, 1},       {0.25, 1},       {20.25, 41},
        {26, 52},       {64, 128},       {0.75, 2},      {std::nan(""), std::nullopt},
        {INFINITY, std::nullopt},        {-INFINITY, std::nullopt},       {1e300, std::nullopt},
        {4.6e18, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Sprites::pixelsFor(c.points), c.pixels) << c.points;

    TextureRef t = Sprites::texture("test-sizing", 20.25, 26, [](Canvas&) {});
    EXPECT_EQ(t->bitmap().width(), 41);
    EXPECT_EQ(t->bitmap().height(), 52);
    // Zero and negative sizes are not failures: they give a real bitmap of one pixel, not an empty
    // texture.
    TextureRef tiny = Sprites::texture("test-tiny", 0, -3, [](Canvas&) {});
    EXPECT_FALSE(tiny->empty());
    EXPECT_EQ(tiny->bitmap().width(), 1);
    EXPECT_EQ(tiny->bitmap().height(), 1);
}

TEST(SpriteCache, AFailedBitmapIsStoredEmptyAndNotRetried) {
    int drawn = 0;
    const auto drawing = [&drawn](Canvas&) { ++drawn; };
    for (double huge : {1e6, std::nan(""), double(INFINITY), 1e300}) {
        // The drawing is never run, so drawn stays 0 and it is the size in the key that keeps the
        // four cases apart.
        const std::string key = "test-failed-" + std::to_string(drawn) + "-" + std::to_string(huge);
        TextureRef t = Sprites::texture(key, huge, 10, drawing);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->empty());
        // A size of 10 by 10 could be drawn, so getting the same empty texture back proves that
        // the failure was stored and not tried again.
        TextureRef again = Sprites::texture(key, 10, 10, drawing);
        EXPECT_EQ(again.get(), t.get());
    }
    EXPECT_EQ(drawn, 0);
}

// Portraits follow the opposite rule to textures: a failure leaves no entry, so the same key works
// once it is asked for at a usable size.
TEST(SpriteCache, PortraitFailureCachesNothingAndRetries) {
    const std::string key = "player-img-test-retry";
    EXPECT_FALSE(Sprites::classPortrait(key, PlayerClass::knight, 1e7, 64).has_value());
    EXPECT_EQ(Sprites::portraitCache().count(key), 0u);
    auto image = Sprites::classPortrait(key, PlayerClass::knight, 64, 64);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), 128);
    EXPECT_EQ(Sprites::portraitCache().count(key), 1u);
    // Now cached: the size asked is ignored.
    EXPECT_EQ(Sprites::classPortrait(key, PlayerClass::knight, 1e7, 1)->width(), 128);
}

// Components are written with the fewest digits that read back as the same double, and whole
// numbers keep their \".0\". Two different colours therefore cannot share a key through rounding.
TEST(SpriteKeys, ColourComponentsAreShortestRoundTripReals) {
    EXPECT_EQ(colorKey("", Palette::cyan), "0.13333333333333333-0.9411764705882353-1.0");
    EXPECT_EQ(colorKey("door-open-", Palette::magenta), "door-open-1.0-0.16862745098039217-0.8392156862745098");
    EXPECT_EQ(keyComponent(0.0), "0.0");
    EXPECT_EQ(keyComponent(1.0 / 255.0), "0.00392156862745098");
    EXPECT_EQ(std::stod(keyComponent(7.0 / 255.0)), 7.0 / 255.0);
    EXPECT_EQ(Sprites::touchKnobKey(Palette::cyan), "touch-knob-0.13333333333333333-0.9411764705882353-1.0");
    // Two colours equal in red and green but not in blue need two textures.
    EXPECT_NE(Sprites::touchKnobKey({0.5, 0.5, 0.0}), Sprites::touchKnobKey({0.5, 0.5, 1.0}));
    EXPECT_EQ(Sprites::touchButtonKey(Palette::red), "touch-btn-1.0-0.23921568627450981-0.35294117647058826");
    EXPECT_EQ(Sprites::playerKey(PlayerClass::alchemist), "player-alchemist");
    EXPECT_EQ(Sprites::portraitKey(PlayerClass::archer), "player-img-archer");
    // Rarities enter keys as numbers, from 0 for common to 3 for legendary, while classes enter by
    // name. Reordering the rarities would change these keys.
    EXPECT_EQ(Sprites::gemKey(Rarity::rare), "gem-1");
    EXPECT_EQ(Sprites::chestKey(true, Rarity::legendary), "chest-true-3");
    EXPECT_EQ(Sprites::chestKey(false, Rarity::common), "chest-false-0");
}

// No points give an empty path, one point gives a move and a close, and two give a move, a line
// and a close. Callers can therefore pass a short list without checking its length.
TEST(ClosedPolygonPath, EmptyOneAndTwoPoints) {
    EXPECT_TRUE(closedPolygonPath({}).empty());
    const Path one = closedPolygonPath({{3, 4}});
    ASSERT_EQ(one.elements().size(), 2u);
    EXPECT_EQ(one.elements()[0].op, Path::Op::move);
    EXPECT_EQ(one.elements()[1].op, Path::Op::close);
    const Path two = closedPolygonPath({{0, 0}, {10, 0}});
    ASSERT_EQ(two.elements().size(), 3u);
    EXPECT_EQ(two.elements()[2].op, Path::Op::close);

    // Stroked, a two-point polygon is one line segment.
    Bitmap b = draw(20, 10, [&](Canvas& c) {
        c.setStrokeColor(Color::white());
        c.setLineWidth(2);
        c.stroke(closedPolygonPath({{4, 5}, {16, 5}}));
    });
    EXPECT_EQ(at(b, 10, 5).a, 255);
    EXPECT_EQ(at(b, 10, 8).a, 0);
}

// Walks the whole catalogue, so a new entry is covered without a test of its own. Each entry needs
// a unique key, a size in points that matches its bitmap, and a drawing that agrees with its
// maker.
TEST(SpriteCatalogue, EveryKeyYieldsABitmapOfItsListedSize) {
    const auto entries = Sprites::catalogue();
    std::set<std::string> keys;
    for (const auto& e : entries) {
        EXPECT_TRUE(keys.insert(e.key).second) << "duplicate " << e.key;
        const Bitmap b = e.make();
        EXPECT_EQ(b.width(), int(std::ceil(2 * e.width))) << e.key;
        EXPECT_EQ(b.height(), int(std::ceil(2 * e.height))) << e.key;
        // The drawing alone gives the same pixels as the maker.
        EXPECT_TRUE(draw(e.width, e.height, e.draw).samePixels(b)) << e.key;
        // Nothing is blank.
        bool any = false;
        // Both loops stop at the first pixel that is not fully clear.
        for (int y = 0; y < b.height() && !any; ++y) {
            for (int x = 0; x < b.width() && !any; ++x) any = (b.pixel(x, y) >> 24) != 0;
        }
        EXPECT_TRUE(any) << e.key;
    }
    // The loop above only sees entries that exist; this list catches one that has been dropped or
    // renamed.
    for (const char* k : {"player-knight", "player-img-alchemist", "weapon-sword", "shield", "weapon-bow",
                          "weapon-bomb", "proj-bomb", "pickup-coin", "key", "key-dim", "heart-full", "heart-half",
                          "heart-empty", "potion", "potion-empty", "gem-3", "chest-false-0", "chest-true-3",
                          "fx-chevron", "hud-vignette", "banner-strip", "icon-dodge", "fx-glow", "fx-soft",
                          "scene-backdrop", "hud-plate", "hud-pause", "touch-base"}) {
        EXPECT_EQ(keys.count(k), 1u) << k;
    }
    EXPECT_EQ(Sprites::allKeys().size(), entries.size());
}

// The small pickups glow wider than their bitmaps. Their glow fades out at the bitmap's edge,
// so no square shows around them on the floor; inside, the glow is still there.
TEST(PickupSprites, GlowsFadeOutAtTheBitmapEdge) {
    const std::set<std::string> wanted = {"pickup-coin", "key", "heart-full", "heart-half", "potion",
                                          "gem-0",       "gem-1", "gem-2",    "gem-3",      "shield"};
    // Counts the matches, so that a renamed key fails the test instead of being skipped without
    // notice.
    std::size_t seen = 0;
    for (const auto& e : Sprites::catalogue()) {
        if (!wanted.count(e.key)) continue;
        ++seen;
        const Bitmap b = e.make();
        int edge = 0, inside = 0;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                // Distance in pixels to the nearest edge: 0 is the outermost frame, and 6 is the
                // frame 3 points further in, where the glow must still show.
                const int ring = std::min(std::min(x, b.width() - 1 - x), std::min(y, b.height() - 1 - y));
                const int alpha = int(b.pixel(x, y) >> 24);
                if (ring == 0) edge = std::max(edge, alpha);
                if (ring == 6) inside = std::max(inside, alpha);
            }
        }
        EXPECT_LE(edge, 4) << e.key;     // was up to 62 (the coin) with the glow cut square
        EXPECT_GE(inside, 20) << e.key;  // the glow itself stays
    }
    EXPECT_EQ(seen, wanted.size());
}

TEST(HeroSprites, BodyTextureAndPortraitShowTheSamePicture) {
    auto portrait = Sprites::classPortrait("player-img-alchemist", PlayerClass::alchemist);
    ASSERT_TRUE(portrait.has_value());
    EXPECT_EQ(portrait->width(), 128);
    EXPECT_TRUE(Sprites::player(PlayerClass::alchemist)->bitmap().samePixels(*portrait));

    // The held and the thrown bomb have separate cache entries, so the textures differ while their
    // pixels agree.
    TextureRef held = Sprites::bomb();
    TextureRef thrown = Sprites::bombTexture("proj-bomb");
    EXPECT_NE(held.get(), thrown.get());
    EXPECT_TRUE(held->bitmap().samePixels(thrown->bitmap()));
}

// The fraction picks one of three looks and is not a fill level: zero or less is empty, one or
// more is full, and everything between is the half heart. The samples at x = 9 and x = 21 lie on
// either side of the middle of the 30-point picture.
TEST(PickupSprites, HalfHeartIsTheSameForAnyFractionBelowOne) {
    const auto heart = [](double f) { return draw(30, 28, [f](Canvas& c) { Sprites::drawHeart(c, f); }); };
    const Bitmap half = heart(0.5);
    EXPECT_TRUE(heart(0.25).samePixels(half));
    EXPECT_TRUE(heart(0.99).samePixels(half));
    EXPECT_TRUE(heart(1.5).samePixels(heart(1)));
    EXPECT_TRUE(heart(-1).samePixels(heart(0)));
    // Left half in the bright gradient, right half the dark inner fill.
    EXPECT_GT(at(half, 9, 12).r, 200);
    EXPECT_LT(at(half, 21, 12).r, 80);
    EXPECT_GT(at(heart(1), 21, 12).r, 200);
    // Only the full heart has its shine.
    EXPECT_GT(at(heart(1), 10, 18).g, 200);
    EXPECT_LT(at(half, 10, 18).g, 160);
}

TEST(PickupSprites, DimKeyIsOnlyAnOutline) {
    const Bitmap dim = Sprites::key("key-dim", true)->bitmap();
    EXPECT_EQ(at(dim, 20, 9).a, 0);   // inside the shaft
    EXPECT_EQ(at(dim, 8, 9).a, 0);    // inside the bow
    // This sample is 1.5 points below the one inside the shaft, which is enough to land on the
    // outline.
    EXPECT_GT(at(dim, 21, 7.5).a, 150);  // on the shaft's outline
    const Bitmap lit = Sprites::key("key", false)->bitmap();
    EXPECT_EQ(at(lit, 20, 9).a, 255);
}

// The picture is 256 by 160 points, so (128, 80) is its centre and the corner samples fall in the
// outermost pixels: 255.75 * 2 = 511.5 gives column 511. The clear area reaches at least 55 points
// to the side.
TEST(PickupSprites, VignetteIsClearInTheMiddleAndWhiteInTheCorners) {
    const Bitmap v = Sprites::vignette()->bitmap();
    EXPECT_EQ(at(v, 128, 80).a, 0);
    EXPECT_EQ(at(v, 128 + 55, 80).a, 0);
    EXPECT_GT(at(v, 0.25, 0.25).a, 235);
    EXPECT_GT(at(v, 255.75, 159.75).a, 235);
    EXPECT_EQ(at(v, 1, 1).r, 255);
}

TEST(PickupSprites, BannerStripFadesOutAtBothEnds) {
    const Bitmap b = Sprites::bannerStrip()->bitmap();
    EXPECT_LT(at(b, 0.5, 24).a, 8);
    // An alpha of 230 is about 0.9 of full, so the strip is not quite opaque even in its middle.
    EXPECT_NEAR(at(b, 160, 24).a, 230, 3);
    EXPECT_LT(at(b, 319.5, 24).a, 8);
}

TEST(PickupSprites, SparkleOnlyOnEpicAndLegendaryGems) {
    // The key has to be built from the same rarity that is drawn. With one shared key, the cache
    // would return the first gem for all four.
    const auto sparkle = [](Rarity r) { return at(Sprites::gem(Sprites::gemKey(r), r)->bitmap(), 21, 22.5).a; };
    EXPECT_LT(sparkle(Rarity::common), 150);
    EXPECT_LT(sparkle(Rarity::rare), 150);
    EXPECT_GT(sparkle(Rarity::epic), 230);
    EXPECT_GT(sparkle(Rarity::legendary), 230);
}

TEST(PickupSprites, OnlyTheClosedChestHasALock) {
    // The sampled point lies on the lock of a closed chest and on the box of an open one. Blue
    // against brown lets the balance of the channels tell them apart.
    const auto lock = [](bool opened) { return at(Sprites::chest(opened, Rarity::rare)->bitmap(), 26, 23); };
    EXPECT_GT(lock(false).b, 200);  // the blue rarity colour
    EXPECT_GT(lock(true).r, lock(true).b);  // the brown box behind it
}

TEST(ScenePictures, BackdropIsOpaqueAndTouchBaseArrowsPointOutwards) {
    const Bitmap b = Sprites::backdrop()->bitmap();
    // Every seventh pixel in both directions is enough of a sample here and keeps the loop short.
    for (int y = 0; y < b.height(); y += 7) {
        for (int x = 0; x < b.width(); x += 7) ASSERT_EQ(b.pixel(x, y) >> 24, 255u);
    }
    const Bitmap base = Sprites::touchBase()->bitmap();
    // The right-hand arrow sits at (107, 60): its tip (outwards) at x 111, its base at x 104.
    EXPECT_GT(at(base, 110, 60).a, at(base, 110, 62.5).a);
    // Near its base the arrow is still filled 4 points off its axis, while near the tip it has
    // thinned out 2.5 points off. An arrow pointing inwards would show the reverse.
    EXPECT_GT(at(base, 104.5, 64).a, 80);
}

TEST(ContactSheet, LaysOutEveryPictureWithItsLabel) {
    const Bitmap a = Sprites::coin()->bitmap();
    // An empty bitmap among the entries must not stop the sheet from being made; only a list
    // without entries gives an empty sheet.
    const Bitmap sheet = ContactSheet::make({{"pickup-coin", a}, {"empty", Bitmap{}}}, 400, 2);
    EXPECT_GT(sheet.width(), a.width() * 2);
    EXPECT_GT(sheet.height(), a.height() * 2);
    EXPECT_TRUE(ContactSheet::make({}).empty());
}

}  // namespace
}  // namespace qv
